/*
 * Turns a stored macro event into the labels a list row shows. The event type picks the kind: key
 * and modifier events get a name from the platform key table, mouse-button events a name found by
 * button bit, and horizontal or vertical moves a direction key with the distance as digits. Failed
 * lookups and unknown types fall back to the unknown-key language key.
 */
#include "editors/macro/MacroEventLabels.h"

#include "editors/macro/MacroRecorder.h"
#include "platform/input/KeyCodeTable.h"

#include <array>

namespace holta::editors {

namespace {

constexpr std::uint8_t kKeyboardKeyType = 0x20;

struct MouseName {
    std::uint8_t bit;
    const char* nameId;
};

// Searched by bit, so the order of the rows does not matter.
constexpr std::array<MouseName, 5> kMouseNames{{
    {0x01, "mouse_key_left"},
    {0x02, "mouse_key_right"},
    {0x04, "mouse_key_middle"},
    {0x10, "mouse_key_forward"},
    {0x08, "mouse_key_back"},
}};

// The first key row of a plain key (code1 0) or a modifier (code2 0).
QString KeyName(std::uint8_t type, std::uint8_t button) {
    for (const platform::KeyCodeRow& row : platform::KeyCodeTable()) {
        // Rows of other code types are skipped, so a non-keyboard row with matching codes is never
        // taken as a key name.
        if (row.code.type != kKeyboardKeyType) {
            continue;
        }
        // For example a kKey event with button 5 takes the first keyboard row with code1 0 and
        // code2 5; a modifier with button 5 needs code1 5 and code2 0.
        const bool match = type == macro_type::kKey ? (row.code.code1 == 0 && row.code.code2 == button)
                                                    : (row.code.code2 == 0 && row.code.code1 == button);
        if (match) {
            return QString::fromLatin1(row.nameId.data(), static_cast<qsizetype>(row.nameId.size()));
        }
    }
    return QString::fromLatin1(kMacroUnknownKey);
}

QString ButtonName(std::uint8_t bit) {
    for (const MouseName& name : kMouseNames) {
        if (name.bit == bit) {
            return QString::fromLatin1(name.nameId);
        }
    }
    return QString::fromLatin1(kMacroUnknownKey);
}

QString MoveName(std::uint8_t type, bool down) {
    // Pressed picks left or up, released right or down; any type other than kMoveHorizontal counts
    // as vertical.
    if (type == macro_type::kMoveHorizontal) {
        return QString::fromLatin1(down ? "mouse_move_to_left_text" : "mouse_move_to_right_text");
    }
    return QString::fromLatin1(down ? "mouse_move_to_up_text" : "mouse_move_to_down_text");
}

} // namespace

MacroEventLabels LabelsFor(const store::MacroEvent& event) {
    MacroEventLabels labels;
    labels.down = event.down;
    labels.actionKey = QString::fromLatin1(event.down ? kMacroDownKey : kMacroUpKey);
    switch (event.type) {
    case macro_type::kKey:
    case macro_type::kModifier:
        labels.kind = MacroEventLabels::Kind::Keyboard;
        labels.subject = KeyName(event.type, event.button);
        break;
    case macro_type::kMouseButton:
        labels.kind = MacroEventLabels::Kind::Mouse;
        labels.subject = ButtonName(event.button);
        break;
    case macro_type::kMoveHorizontal:
    case macro_type::kMoveVertical:
        labels.kind = MacroEventLabels::Kind::Distance;
        labels.actionKey = MoveName(event.type, event.down);
        // For a move, button holds the distance, so 12 shows as "12".
        labels.subject = QString::number(event.button);
        break;
    default:
        // The pressed or released action key set above is kept.
        labels.kind = MacroEventLabels::Kind::Keyboard;
        labels.subject = QString::fromLatin1(kMacroUnknownKey);
        break;
    }
    return labels;
}

} // namespace holta::editors
