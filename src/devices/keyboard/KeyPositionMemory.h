#pragma once

#include "devices/keyboard/KeyboardDefaultLayout.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

namespace holta::devices {

struct KeyboardMaps;

// Where each layout key was last found on the keyboard and the code known to
// be there (as read, or as this program last wrote it). The factory codes
// alone cannot find a key the user gave another code, and two keys holding
// the same code cannot be told apart; this memory can, so a remapped key
// keeps its place across restarts and replugs.
struct KeyPositionMemory {
    std::array<std::uint8_t, kKeyboardLayoutKeys> position{};   // kNoCounterpart: never found
    std::array<store::KeyCode, kKeyboardLayoutKeys> code{};

    KeyPositionMemory() { position.fill(kNoCounterpart); }
    bool operator==(const KeyPositionMemory&) const = default;

    // After a whole read: every key the maps found, with what it holds now.
    void Learn(const KeyboardMaps& maps, std::span<const std::uint8_t> keyTable);
    // After a key table write the keyboard took: what went to each mapped key.
    void Written(const KeyboardMaps& maps, std::span<const std::uint8_t> image);
};

// The memory kept in `file` (JSON: "Positions" and "Codes", one per layout
// key); empty when the file is missing or unusable.
[[nodiscard]] KeyPositionMemory LoadKeyPositionMemory(const std::filesystem::path& file);
// False when the file could not be written.
[[nodiscard]] bool SaveKeyPositionMemory(const std::filesystem::path& file, const KeyPositionMemory& memory);

// Its file in the keyboard's user folder.
inline constexpr const char* kKeyPositionFileName = "KeyPositions.config";

} // namespace holta::devices
