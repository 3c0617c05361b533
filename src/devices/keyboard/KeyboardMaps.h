#pragma once

#include "devices/keyboard/KeyPositionMemory.h"
#include "devices/keyboard/KeyboardDefaultLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace holta::link {
struct ReadAllResult;
}

namespace holta::devices {

// Key tables hold at most this many bytes, so at most 170 whole 3-byte codes.
inline constexpr std::size_t kKeyTableBytes = 512;
inline constexpr std::size_t kKeyTablePositions = kKeyTableBytes / 3;

// Layout position → keyboard key position, and layout position → LED index,
// both kNoCounterpart where the keyboard has nothing.
struct KeyboardMaps {
    std::array<std::uint8_t, kKeyboardLayoutKeys> position{};
    std::array<std::uint8_t, kKeyboardLayoutKeys> led{};

    KeyboardMaps() {
        position.fill(kNoCounterpart);
        led.fill(kNoCounterpart);
    }
    [[nodiscard]] bool HasPosition(std::size_t layoutPosition) const {
        return layoutPosition < position.size() && position[layoutPosition] != kNoCounterpart;
    }
    bool operator==(const KeyboardMaps&) const = default;
};

// Each layout position takes its remembered keyboard position when that
// position (below `keyCount`) still holds the key's factory code or the code
// remembered there; the others take the first keyboard position below
// `keyCount` that no remembered key holds and whose 3 key-table bytes equal
// the position's factory code. Its LED is the key-to-LED entry of that
// keyboard position. Positions past either table are never matched, so
// short or truncated tables give "no counterpart". With nothing remembered
// this is the plain factory-code search.
[[nodiscard]] KeyboardMaps BuildKeyboardMaps(std::size_t keyCount, std::span<const std::uint8_t> keyTable,
                                             std::span<const std::uint8_t> keyLedTable,
                                             const KeyPositionMemory& memory = {});

// The same from a keyboard read-all (key count = information byte 5). A
// read-all that did not reach the device gives empty maps.
[[nodiscard]] KeyboardMaps BuildKeyboardMaps(const link::ReadAllResult& readAll,
                                             const KeyPositionMemory& memory = {});

} // namespace holta::devices
