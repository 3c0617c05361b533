#pragma once

#include <array>
#include <cstdint>
#include <json/value.h>

namespace holta::store {

// One step of a macro or recoil sequence. In a macro file it is
// {"Type": n, "Button": n, "Action": "down"|"up", "Delay": "decimal text"}.
struct MacroEvent {
    std::uint8_t type = 0;   // 1 mouse button, 4/5 mouse move, 9 modifier, 10 key
    std::uint8_t button = 0; // button bit, distance, modifier bit or HID usage
    bool down = false;       // "Action" is "down"
    std::uint32_t delay = 0; // milliseconds before the next step

    bool operator==(const MacroEvent&) const = default;
};

// Device form: delay low, delay high, type with bit 7 set for "down", button.
using MacroDeviceEvent = std::array<std::uint8_t, 4>;

[[nodiscard]] MacroDeviceEvent EncodeMacroEvent(const MacroEvent& event);
// Straight from the JSON object of a macro file; wrong types read as 0.
[[nodiscard]] MacroDeviceEvent EncodeMacroEvent(const Json::Value& event);
[[nodiscard]] MacroEvent DecodeMacroEvent(const MacroDeviceEvent& bytes);

[[nodiscard]] MacroEvent MacroEventFromJson(const Json::Value& event);
[[nodiscard]] Json::Value MacroEventToJson(const MacroEvent& event);

// "Delay" as written: decimal text read like atoi (leading digits, text that
// is not a number is 0). A JSON number is accepted too. The value as written,
// negative or beyond 16 bits included (saturating far beyond).
[[nodiscard]] std::int64_t MacroDelayValue(const Json::Value& delay);
// The delay as played: MacroDelayValue held to 0-65535, never wrapped, so a
// damaged file cannot turn a long pause into a short one.
[[nodiscard]] std::uint32_t ParseMacroDelay(const Json::Value& delay);

} // namespace holta::store
