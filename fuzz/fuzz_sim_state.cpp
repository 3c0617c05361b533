// libFuzzer target: the simulator's state file, which --simulate reads from
// the user's runtime folder at every start.
#include "sim/SimStateFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto state = holta::sim::ParseSimState(std::span(data, size), error);
    if (!state) {
        if (error.empty()) {
            std::abort(); // a refusal always says why
        }
        return 0;
    }
    // What was accepted writes back to what reads as the same memory.
    const std::string text = holta::sim::EncodeSimState(*state);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto again = holta::sim::ParseSimState(std::span(bytes, text.size()), error);
    if (!again || holta::sim::EncodeSimState(*again) != text) {
        std::abort();
    }
    return 0;
}
