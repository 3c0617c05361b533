/*
 * Records, for each layout key, the keyboard position it was found at and the three-byte code held
 * there, taken either from a read key table or from an image that was written. The record is saved
 * as a JSON object holding two parallel arrays. On load every entry is checked on its own, so a
 * damaged entry is left as never found while the others are kept.
 */
#include "devices/keyboard/KeyPositionMemory.h"

#include "devices/keyboard/KeyboardMaps.h"
#include "store/JsonFileHelper.h"

#include <json/value.h>

namespace holta::devices {

namespace {
constexpr const char* kPositions = "Positions";
constexpr const char* kCodes = "Codes";
// A stored code above this value cannot be a code; on load such an entry is left unknown.
constexpr std::uint32_t kLargestCode = 0xFFFFFF;

// Only layout keys that the maps place inside the table are overwritten, so a key missing from
// this table keeps its earlier position and code.
void Note(const KeyboardMaps& maps, std::span<const std::uint8_t> table,
          std::array<std::uint8_t, kKeyboardLayoutKeys>& position, std::array<store::KeyCode, kKeyboardLayoutKeys>& code) {
    for (std::size_t j = 0; j < kKeyboardLayoutKeys; ++j) {
        const std::size_t k = maps.position[j];
        if (k == kNoCounterpart || 3 * k + 3 > table.size()) {
            continue;
        }
        position[j] = static_cast<std::uint8_t>(k);
        code[j] = {table[3 * k], table[3 * k + 1], table[3 * k + 2]};
    }
}
} // namespace

void KeyPositionMemory::Learn(const KeyboardMaps& maps, std::span<const std::uint8_t> keyTable) {
    Note(maps, keyTable, position, code);
}

// This records the same way as Learn, but from the bytes that went to the keyboard, so the
// remembered codes match what was written and not what was last read.
void KeyPositionMemory::Written(const KeyboardMaps& maps, std::span<const std::uint8_t> image) {
    Note(maps, image, position, code);
}

KeyPositionMemory LoadKeyPositionMemory(const std::filesystem::path& file) {
    KeyPositionMemory memory;
    const Json::Value root = store::ReadJsonFile(file);
    // Anything that is not a JSON object gives the empty memory, in which every position is never
    // found.
    if (!root.isObject()) {
        return memory;
    }
    const Json::Value& positions = root[kPositions];
    const Json::Value& codes = root[kCodes];
    // Arrays of the wrong length are refused whole, because entry j must mean layout key j.
    if (!positions.isArray() || !codes.isArray() || positions.size() != kKeyboardLayoutKeys ||
        codes.size() != kKeyboardLayoutKeys) {
        return memory;
    }
    for (Json::ArrayIndex j = 0; j < kKeyboardLayoutKeys; ++j) {
        const Json::Value& k = positions[j];
        const Json::Value& c = codes[j];
        // An entry that is not a position and a code is left unknown.
        if (!k.isUInt() || !c.isUInt() || k.asUInt() >= kNoCounterpart || c.asUInt() > kLargestCode) {
            continue;
        }
        // The cast cannot truncate, since k is below kNoCounterpart (255).
        memory.position[j] = static_cast<std::uint8_t>(k.asUInt());
        memory.code[j] = store::KeyCode::FromStored(c.asUInt());
    }
    return memory;
}

bool SaveKeyPositionMemory(const std::filesystem::path& file, const KeyPositionMemory& memory) {
    Json::Value root(Json::objectValue);
    Json::Value& positions = root[kPositions] = Json::Value(Json::arrayValue);
    Json::Value& codes = root[kCodes] = Json::Value(Json::arrayValue);
    // Keys that were never found are saved as 255; on load they fail the kNoCounterpart check and
    // stay never found, so a save and load round trip keeps them as they were.
    for (std::size_t j = 0; j < kKeyboardLayoutKeys; ++j) {
        positions.append(Json::UInt{memory.position[j]});
        codes.append(Json::UInt{memory.code[j].ToStored()});
    }
    return store::WriteJsonFile(file, root);
}

} // namespace holta::devices
