// libFuzzer target: JSON text through the stored-file reader and writer.
#include "store/testing/FuzzEntries.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!holta::store::testing::FuzzJsonDocument(std::span(data, size))) {
        std::abort(); // an invariant of the stored format was broken
    }
    return 0;
}
