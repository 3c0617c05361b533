#pragma once

#include "devices/keyboard/KeyboardMaps.h"
#include "store/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace holta::devices {

// What the keyboard's key table becomes for a key list: the bytes to write
// and the macros the keys use, in the order of the device slots they got.
struct KeyTableImage {
    std::array<std::uint8_t, kKeyTableBytes> bytes{};
    std::size_t length = 0;      // 3 × key count, whole codes only
    std::vector<int> slotMacros; // macro number held by device slot 0, 1, …
};

// The code a key falls back to when its macro is gone: its stored default,
// or the factory code of its position when that default is itself a macro.
[[nodiscard]] store::KeyCode FallbackCode(std::size_t layoutPosition, const store::KeyMapEntry& entry);

// Whether a macro code names a macro of a list of `macroCount` macros.
[[nodiscard]] constexpr bool NamesExistingMacro(const store::KeyCode& code, std::size_t macroCount) {
    return code.code1 < macroCount;
}

// Starts from the key table as last read (`keyTableCopy`, 3 bytes per
// keyboard position, rest zero) and writes every mapped key of `keys`
// (element j = layout position j) at its keyboard position. Macro numbers
// become device slots, handed out in order of first use; a macro number not
// below `macroCount` never reaches the device: the key's fallback code goes
// there instead. Layout positions beyond `keys` keep what the keyboard has.
[[nodiscard]] KeyTableImage BuildKeyTableImage(std::span<const std::uint8_t> keyTableCopy,
                                               std::size_t keyCount, const KeyboardMaps& maps,
                                               std::span<const store::KeyMapEntry> keys,
                                               std::size_t macroCount);

// Replaces, in the key list itself, every assignment of a macro that is not
// in a list of `macroCount` macros by the key's fallback code. Returns how
// many assignments changed.
int DropMissingMacroAssignments(std::vector<store::KeyMapEntry>& keys, std::size_t macroCount);

} // namespace holta::devices
