#pragma once

#include <cstddef>
#include <cstdint>
#include <json/value.h>
#include <vector>

namespace holta::store {

enum class MacroImageStatus {
    Built,         // `bytes` holds the image
    NothingToSend, // no macro list, or no macros asked for
    TooLarge,      // `surplusEvents` tells how many events too many
    OutOfMemory,
};

struct MacroImage {
    MacroImageStatus status = MacroImageStatus::NothingToSend;
    std::vector<std::uint8_t> bytes;
    int surplusEvents = 0;
};

// The largest image the 16-bit length field can describe.
inline constexpr std::size_t kMaxMacroImageSize = 0xFFFF;

// Lays out blocks of events as the device's macro area: header 0xAA 0x55,
// total length, block count, 10 reserved bytes, one 16-bit offset per block,
// then per block its event count, two zero bytes and 4 bytes per event
// (little-endian fields). `eventLists` holds each block's "Events" array
// (anything else counts as no events). When the image would exceed
// `areaSize`, nothing is built and the surplus is (total - area) / 4 + 1.
[[nodiscard]] MacroImage BuildEventImage(const std::vector<Json::Value>& eventLists,
                                         std::size_t areaSize = kMaxMacroImageSize);

} // namespace holta::store
