#pragma once

#include "sim/SimMemory.h"
#include "sim/SimTransport.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace holta::sim {

// The memory of the default simulation's devices as kept between runs of
// `--simulate`: what commands write (settings records, key table, macro
// area, per-key colours, recoil area). The information block, LED table and
// power status always come from the factory.
struct SimState {
    std::optional<SimMemory> keyboard;
    std::optional<SimMemory> mouse;
    std::optional<SimMemory> mousePad;
    std::optional<SimMemory> headset;
};

// Where --sim-state is given or not.
struct SimStateChoice {
    std::filesystem::path file; // empty: factory memory, nothing kept
};

// "--sim-state none" → factory memory; a path → that file; no option →
// $XDG_RUNTIME_DIR/holta-wvn52/sim-state (factory memory when the variable
// is unset or not an absolute path).
[[nodiscard]] SimStateChoice ChooseSimState(const std::optional<std::string>& option);

// A text file: one line "holta-sim-state 1", then lines "DEVICE AREA HEX".
// An area must have exactly its factory size for that device, so a file can
// never resize or grow the simulated memory.
[[nodiscard]] std::string EncodeSimState(const SimState& state);
// Nothing (and `error` says why) for anything that is not such a file.
[[nodiscard]] std::optional<SimState> ParseSimState(std::span<const std::uint8_t> bytes, std::string& error);

// Fills the simulation's devices from `file`. A missing file is factory
// memory without a word; a broken, hostile or unreadable one is factory
// memory too, and `message` says what was wrong. Never throws.
void LoadSimState(const std::filesystem::path& file, const DefaultSimulation& simulation,
                  std::string& message);
// Writes the simulation's memory to `file` through a temporary file in the
// same folder (created when missing), so a crash leaves the old state or the
// new one, never a mix. False (and `message` says why) on failure.
[[nodiscard]] bool SaveSimState(const std::filesystem::path& file, const DefaultSimulation& simulation,
                                std::string& message);

} // namespace holta::sim
