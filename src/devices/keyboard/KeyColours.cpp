/*
 * Builds a per-key colour bank by placing the colour of each layout position at the keyboard key
 * position the maps give it, then sends the leading 3 × key count bytes of that bank as one custom
 * colour group. Positions that no colour reaches stay black, so a short colour list darkens the
 * remaining keys instead of keeping their old colours.
 */
#include "devices/keyboard/KeyColours.h"

#include <algorithm>

namespace holta::devices {

KeyColourBank BuildKeyColourBank(const KeyboardMaps& maps, std::span<const store::CustomColour> colours) {
    KeyColourBank bank{};
    // Only layout positions present in both the colour list and the position map are placed, so
    // extra colours are ignored.
    const std::size_t count = std::min(colours.size(), maps.position.size());
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t k = maps.position[j];
        // Unmapped keys and key positions whose three bytes would run past the bank are skipped.
        if (k == kNoCounterpart || 3 * k + 3 > bank.size()) {
            continue;
        }
        bank[3 * k] = colours[j].red;
        bank[3 * k + 1] = colours[j].green;
        bank[3 * k + 2] = colours[j].blue;
    }
    return bank;
}

int WriteKeyColours(link::CommandChannel& channel, const KeyboardMaps& maps, std::size_t keyCount,
                    std::span<const store::CustomColour> colours, int group) {
    if (group < 0) {
        return link::kInvalidArgument;
    }
    if (!channel.IsConnected()) {
        return link::kNoAnswer;
    }
    const KeyColourBank bank = BuildKeyColourBank(maps, colours);
    // The send length counts whole keys only, capped at the table size; for example, 104 keys send
    // 312 bytes.
    const std::size_t length = 3 * std::min(keyCount, kKeyTablePositions);
    return channel.WriteKeyColours(std::span<const std::uint8_t>(bank.data(), length), group,
                                   link::kKeyColourBankSize);
}

} // namespace holta::devices
