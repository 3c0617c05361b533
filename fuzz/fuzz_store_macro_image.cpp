// libFuzzer target: macro files through the macro area image builder.
#include "store/testing/FuzzEntries.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// Every macro copies the input's events: the input size bounds the memory.
constexpr std::size_t kMaxInput = 16 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    if (!holta::store::testing::FuzzMacroImage(std::span(data, size))) {
        std::abort(); // an invariant of the stored format was broken
    }
    return 0;
}
