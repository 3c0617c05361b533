/*
 * Lays out the device's macro area from one event list per block. BuildEventImage first computes
 * the full size and refuses when it exceeds the area or the 16-bit limit. It then allocates zeroed
 * bytes and fills the header, the offset table and each block in order. Events are encoded one by
 * one with EncodeMacroEvent.
 */
#include "store/MacroImage.h"

#include "store/JsonAccess.h"
#include "store/MacroEvent.h"

#include <algorithm>
#include <new>

namespace holta::store {

namespace {

constexpr std::size_t kHeaderSize = 16;

// Stores the low 16 bits little-endian. Callers only pass values bounded by the size limit.
void PutWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFFU);
    bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFFU);
}

} // namespace

MacroImage BuildEventImage(const std::vector<Json::Value>& eventLists, std::size_t areaSize) {
    MacroImage result;
    if (eventLists.empty()) {
        return result;
    }
    const std::size_t blocks = eventLists.size();
    // Header, one 2-byte offset per block, a 4-byte count field per block, then 4 bytes per event.
    // For example, two blocks with 3 and 0 events give 16 + 4 + 8 + 12 = 40.
    std::size_t total = kHeaderSize + 2 * blocks + 4 * blocks;
    for (const Json::Value& events : eventLists) {
        total += 4 * std::size_t{json::Count(events)};
    }
    // The length and offsets are 16-bit fields: nothing larger can be described.
    const std::size_t limit = std::min(areaSize, kMaxMacroImageSize);
    if (total > limit) {
        result.status = MacroImageStatus::TooLarge;
        // For example, total 70 against limit 64 gives (6 / 4) + 1 = 2 surplus events.
        const std::size_t surplus = (total - limit) / 4 + 1;
        result.surplusEvents = static_cast<int>(std::min<std::size_t>(surplus, 0x7FFFFFFF));
        return result;
    }
    try {
        // Zero fill leaves the reserved header bytes and the two bytes after each count at 0.
        result.bytes.assign(total, 0);
    } catch (const std::bad_alloc&) {
        result.status = MacroImageStatus::OutOfMemory;
        return result;
    }
    std::vector<std::uint8_t>& image = result.bytes;
    image[0] = 0xAA;
    image[1] = 0x55;
    PutWord(image, 2, total);
    PutWord(image, 4, blocks);
    std::size_t position = kHeaderSize + 2 * blocks;
    for (std::size_t i = 0; i < blocks; ++i) {
        const Json::Value& events = eventLists[i];
        const Json::ArrayIndex count = json::Count(events);
        // Each table entry holds the absolute byte offset of its block, starting right after the
        // table.
        PutWord(image, kHeaderSize + 2 * i, position);
        PutWord(image, position, count);
        position += 4;
        for (Json::ArrayIndex e = 0; e < count; ++e) {
            const MacroDeviceEvent encoded = EncodeMacroEvent(events[e]);
            std::copy(encoded.begin(), encoded.end(), image.begin() + static_cast<std::ptrdiff_t>(position));
            position += encoded.size();
        }
    }
    result.status = MacroImageStatus::Built;
    return result;
}

} // namespace holta::store
