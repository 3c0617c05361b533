#pragma once

#include <cstdint>
#include <variant>

namespace holta::platform::evdev {

enum class KeyAction : std::uint8_t { Up, Down, Repeat };

// A key of a keyboard (an evdev KEY_* code below the button range or above it).
struct KeyEvent {
    std::uint16_t code = 0;
    KeyAction action = KeyAction::Up;
    std::int64_t timeUs = 0;

    bool operator==(const KeyEvent&) const = default;
};

// The mouse buttons a macro can hold. Side is the back button, Extra the
// forward button.
enum class MouseButton : std::uint8_t { Left, Right, Middle, Side, Extra };

struct ButtonEvent {
    MouseButton button = MouseButton::Left;
    bool down = false;
    std::int64_t timeUs = 0;

    bool operator==(const ButtonEvent&) const = default;
};

// Relative motion of one report, summed over its EV_REL records.
struct MotionEvent {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t wheel = 0;
    std::int32_t hWheel = 0;
    std::int64_t timeUs = 0;

    bool operator==(const MotionEvent&) const = default;
};

using InputEvent = std::variant<KeyEvent, ButtonEvent, MotionEvent>;

} // namespace holta::platform::evdev
