#pragma once

#include "store/MacroEvent.h"

#include <QString>

namespace holta::editors {

// What a row of the event list shows for an event: the action (a language
// key: pressed, released or the move direction) and what acted (a language
// key naming the key or button, or the move distance as plain digits).
struct MacroEventLabels {
    enum class Kind : std::uint8_t { Keyboard, Mouse, Distance };

    QString actionKey;
    QString subject; // a language key unless kind is Distance
    Kind kind = Kind::Keyboard;
    bool down = false;
};

[[nodiscard]] MacroEventLabels LabelsFor(const store::MacroEvent& event);

// Language keys of the action column.
inline constexpr const char* kMacroDownKey = "macro_action_down_text";
inline constexpr const char* kMacroUpKey = "macro_action_up_text";
inline constexpr const char* kMacroUnknownKey = "macro_action_unknown_text";

} // namespace holta::editors
