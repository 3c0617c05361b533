#pragma once

#include "store/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace holta::devices {

// Key positions of the keyboard page layout ("key_0" … "key_169").
inline constexpr std::size_t kKeyboardLayoutKeys = 170;
// Marker for "no counterpart" in the position and LED maps.
inline constexpr std::uint8_t kNoCounterpart = 0xFF;

// Modifier bits of a type 0x20 code (code1).
namespace modifier {
inline constexpr std::uint8_t kLeftCtrl = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kLeftAlt = 0x04;
inline constexpr std::uint8_t kLeftWin = 0x08;
inline constexpr std::uint8_t kRightCtrl = 0x10;
inline constexpr std::uint8_t kRightShift = 0x20;
inline constexpr std::uint8_t kRightAlt = 0x40;
inline constexpr std::uint8_t kRightWin = 0x80;
} // namespace modifier

// Code types the keyboard model treats specially.
namespace codetype {
inline constexpr std::uint8_t kKeyboardKey = 0x20;
inline constexpr std::uint8_t kMacro = 0x70;
inline constexpr std::uint8_t kMacroRepeated = 0x71;
} // namespace codetype

[[nodiscard]] constexpr bool IsMacroCode(const store::KeyCode& code) {
    return code.type == codetype::kMacro || code.type == codetype::kMacroRepeated;
}

// The factory code of every layout position. The keyboard stores the same
// codes at positions of its own; the position map is found by matching them.
[[nodiscard]] const std::array<store::KeyCode, kKeyboardLayoutKeys>& KeyboardDefaultLayout();

// The factory code of one layout position; 20 00 00 outside the layout.
[[nodiscard]] store::KeyCode KeyboardDefaultCode(std::size_t layoutPosition);

} // namespace holta::devices
