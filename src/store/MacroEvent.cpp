/*
 * Converts macro steps between three forms: the JSON object of a macro file, the in-memory
 * MacroEvent, and the 4-byte device record. Reading JSON goes through MacroEventFromJson, where
 * the delay passes MacroDelayValue and then ParseMacroDelay, which clamps it to 0-65535 so the
 * 16-bit device field never wraps. EncodeMacroEvent packs the delay little-endian and folds the
 * down flag into bit 7 of the type byte, and DecodeMacroEvent reverses this. Writing JSON stores
 * the delay back as decimal text.
 */
#include "store/MacroEvent.h"

#include "store/JsonAccess.h"

#include <algorithm>
#include <string>

namespace holta::store {

namespace {

constexpr std::uint8_t kDownBit = 0x80;
constexpr std::int64_t kMaxPlayedDelay = 0xFFFF;

// Skips leading blanks, takes one optional sign, then reads digits up to the first non-digit. For
// example, "  -12ms" gives -12, while "abc" and "" give 0.
std::int64_t LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = 0x7FFFFFFF; // like atoi, but saturating instead of undefined
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping on every digit keeps value at or below 0x7FFFFFFF before the next multiply, so
        // the int64 never overflows. For example, "99999999999" yields 2147483647.
        if (value > kLimit) {
            value = kLimit;
        }
    }
    return negative ? -value : value;
}

} // namespace

std::int64_t MacroDelayValue(const Json::Value& delay) {
    // Only strings take the atoi-like path; any other JSON value goes through json::ToInt.
    return delay.isString() ? LeadingInteger(delay.asString()) : json::ToInt(delay);
}

std::uint32_t ParseMacroDelay(const Json::Value& delay) {
    // For example, "70000" plays as 65535 and "-5" plays as 0.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(MacroDelayValue(delay), 0, kMaxPlayedDelay));
}

MacroDeviceEvent EncodeMacroEvent(const MacroEvent& event) {
    // A delay of 300 (0x012C) becomes bytes 0x2C, 0x01. Type 10 held down becomes 0x8A, because
    // the type is masked to 7 bits so it cannot spill into the down bit.
    return MacroDeviceEvent{
        static_cast<std::uint8_t>(event.delay & 0xFFU), static_cast<std::uint8_t>((event.delay >> 8) & 0xFFU),
        static_cast<std::uint8_t>((event.type & 0x7FU) | (event.down ? kDownBit : 0U)), event.button};
}

MacroDeviceEvent EncodeMacroEvent(const Json::Value& event) {
    return EncodeMacroEvent(MacroEventFromJson(event));
}

MacroEvent DecodeMacroEvent(const MacroDeviceEvent& bytes) {
    MacroEvent event;
    event.delay = static_cast<std::uint32_t>(bytes[0] | (bytes[1] << 8));
    event.type = static_cast<std::uint8_t>(bytes[2] & 0x7FU);
    event.down = (bytes[2] & kDownBit) != 0;
    event.button = bytes[3];
    return event;
}

MacroEvent MacroEventFromJson(const Json::Value& event) {
    MacroEvent result;
    result.type = json::ToByte(json::Get(event, "Type"));
    result.button = json::ToByte(json::Get(event, "Button"));
    // Any Action other than exactly "down", including a missing one, reads as up.
    result.down = json::ToText(json::Get(event, "Action")) == "down";
    result.delay = ParseMacroDelay(json::Get(event, "Delay"));
    return result;
}

Json::Value MacroEventToJson(const MacroEvent& event) {
    Json::Value value(Json::objectValue);
    value["Type"] = event.type;
    value["Button"] = event.button;
    value["Action"] = event.down ? "down" : "up";
    // Written as text because that is the form the file format stores and LeadingInteger reads
    // back.
    value["Delay"] = std::to_string(event.delay);
    return value;
}

} // namespace holta::store
