#include "devices/keyboard/KeyboardMaps.h"

#include "devicelink/sequences/ReadSequences.h"

#include <algorithm>

namespace holta::devices {

namespace {
constexpr std::size_t kInfoKeyCount = 5;

bool CodeAt(std::span<const std::uint8_t> table, std::size_t position, const store::KeyCode& code) {
    const std::size_t at = 3 * position;
    return at + 3 <= table.size() && table[at] == code.type && table[at + 1] == code.code1 &&
           table[at + 2] == code.code2;
}
} // namespace

KeyboardMaps BuildKeyboardMaps(std::size_t keyCount, std::span<const std::uint8_t> keyTable,
                               std::span<const std::uint8_t> keyLedTable, const KeyPositionMemory& memory) {
    KeyboardMaps maps;
    // A position the map can name must fit in a byte other than the marker
    // and lie inside a 512-byte key table.
    const std::size_t searched = std::min({keyCount, kKeyTablePositions, keyTable.size() / 3});
    const auto& layout = KeyboardDefaultLayout();
    const auto take = [&](std::size_t j, std::size_t k) {
        maps.position[j] = static_cast<std::uint8_t>(k);
        maps.led[j] = k < keyLedTable.size() ? keyLedTable[k] : kNoCounterpart;
    };
    // Where a key was found before and still holds its factory code or the
    // code known to be there, it is that key: this finds keys the user gave
    // other codes, and tells apart two keys that hold the same one.
    std::array<bool, kKeyTablePositions> remembered{};
    for (std::size_t j = 0; j < layout.size(); ++j) {
        const std::size_t k = memory.position[j];
        if (k < searched && (CodeAt(keyTable, k, layout[j]) || CodeAt(keyTable, k, memory.code[j]))) {
            take(j, k);
            remembered[k] = true;
        }
    }
    // The others by their factory code, on positions no remembered key holds.
    for (std::size_t j = 0; j < layout.size(); ++j) {
        if (maps.position[j] != kNoCounterpart) {
            continue;
        }
        for (std::size_t k = 0; k < searched; ++k) {
            if (!remembered[k] && CodeAt(keyTable, k, layout[j])) {
                take(j, k);
                break;
            }
        }
    }
    return maps;
}

KeyboardMaps BuildKeyboardMaps(const link::ReadAllResult& readAll, const KeyPositionMemory& memory) {
    if (!readAll.performed) {
        return KeyboardMaps{};
    }
    return BuildKeyboardMaps(readAll.info[kInfoKeyCount], readAll.keyTable, readAll.keyLedTable, memory);
}

} // namespace holta::devices
