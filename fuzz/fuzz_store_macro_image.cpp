// libFuzzer target: macro files through the macro area image builder.
#include "store/testing/FuzzEntries.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!holta::store::testing::FuzzMacroImage(std::span(data, size))) {
        std::abort(); // an invariant of the stored format was broken
    }
    return 0;
}
