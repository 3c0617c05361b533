// libFuzzer target: macro files through the macro area image builder.
#include "store/testing/FuzzEntries.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

// Every macro copies the input's events: the input size bounds the memory.
constexpr std::size_t kMaxInput = 16 * 1024;

// The JSON reader recurses, so nearly every input allocates from a new call
// stack; AddressSanitizer keeps each such stack for ever and the process
// grows by gigabytes in minutes. Without allocation stacks memory stays flat;
// run a finding again with ASAN_OPTIONS=malloc_context_size=30 to see them.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=0";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    if (!holta::store::testing::FuzzMacroImage(std::span(data, size))) {
        std::abort(); // an invariant of the stored format was broken
    }
    return 0;
}
