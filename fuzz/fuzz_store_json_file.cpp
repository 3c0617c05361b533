// libFuzzer target: JSON text through the stored-file reader and writer.
#include "store/testing/FuzzEntries.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// Larger documents add nothing the reader has not seen and only cost memory.
constexpr std::size_t kMaxInput = 64 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    if (!holta::store::testing::FuzzJsonDocument(std::span(data, size))) {
        std::abort(); // an invariant of the stored format was broken
    }
    return 0;
}
