/*
 * Translates in both directions between the key editor's widget choices and the three-byte key
 * code of a key record. BuildKeyRecord starts from the key's current record and replaces its code
 * by the chosen category, reading text fields with ParseDecimal and cutting the values to bytes.
 * ParseKeyRecord reads a code back into a KeyDisplay by its type byte, taking rows and names from
 * the category tables and the platform key code table. CaptureKeyAssignment turns a pressed scan
 * key plus held or selected modifiers into a keyboard code. Throughout, the key code table's first
 * kFirstOrdinaryKeyRow rows count as the modifier keys.
 */
#include "editors/keyassign/KeyRecordCodec.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace holta::editors {

namespace {

using store::KeyAssignment;
using store::KeyCode;

// Keeps the low eight bits of the two's-complement value, so -1 gives 0xFF and 300 gives 44.
std::uint8_t Low8(int value) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFU);
}

// Delay in the high nibble, speed in the low one; larger values wrap.
std::uint8_t DelaySpeedByte(const ScrollChoice& choice) {
    const unsigned delay = static_cast<unsigned>(ParseDecimal(choice.delay)) & 0x0FU;
    const unsigned speed = static_cast<unsigned>(ParseDecimal(choice.speed)) & 0x0FU;
    // Example: delay "3" and speed "5" give 0x35, and a delay of 17 keeps only its low nibble, 1.
    return static_cast<std::uint8_t>((delay << 4) | speed);
}

// The count keeps its low seven bits, and direction 1 sets the top bit of code2, so five steps
// that way give 0x85.
KeyCode SwingCode(const ScrollChoice& choice) {
    const unsigned count = static_cast<unsigned>(ParseDecimal(choice.count)) & 0x7FU;
    const unsigned direction = choice.direction == 1 ? 0x80U : 0U;
    return {keytype::kSwing, DelaySpeedByte(choice), static_cast<std::uint8_t>(count | direction)};
}

// Downwards the count goes to the device as a negative 8-bit number.
KeyCode WheelCode(const ScrollChoice& choice) {
    const int count = ParseDecimal(choice.count);
    // Example: three steps down give 128 - 3 = 125 with the top bit set, which is 0xFD, and
    // ScrollOf reads it back as 128 - 125 = 3.
    const unsigned code2 = choice.direction == 1 ? ((static_cast<unsigned>(128 - count) & 0xFFU) | 0x80U)
                                                 : (static_cast<unsigned>(count) & 0x7FU);
    return {keytype::kWheel, DelaySpeedByte(choice), static_cast<std::uint8_t>(code2)};
}

// A row outside the table, such as -1 for a combo with nothing chosen, leaves the code copied from
// the current record untouched.
void TakeTableRow(KeyAssignment& record, KeyCategory category, int row) {
    const auto rows = RowsOfCategory(category);
    if (row >= 0 && static_cast<std::size_t>(row) < rows.size()) {
        record.code = rows[static_cast<std::size_t>(row)].code;
    }
}

// Reverses DelaySpeedByte, SwingCode and WheelCode: code1 splits into its two nibbles and the top
// bit of code2 gives the direction. Only the wheel turns the low seven bits back into a count, as
// 128 minus them.
ScrollDisplay ScrollOf(KeyCode code, bool wheel) {
    ScrollDisplay shown;
    shown.delay = code.code1 / 16;
    shown.speed = code.code1 % 16;
    const bool second = (code.code2 & 0x80U) != 0;
    const int low = code.code2 & 0x7F;
    shown.direction = second ? 1 : 0;
    shown.count = wheel && second ? 128 - low : low;
    return shown;
}

void ShowTableRow(KeyDisplay& shown, KeyCategory category, KeyCode code) {
    shown.category = category;
    // A code that no row has shows no entry rather than the previous key's.
    shown.tableRow = FindChoiceRow(RowsOfCategory(category), code).value_or(-1);
}

// Three cases are decided by code1. Zero is a plain key, looked up in the whole table. Above 128
// the code goes to the combination table. Anything else is modifier bits shown through the
// modifier option, with the usage named from the ordinary rows.
void ShowKeyboard(KeyDisplay& shown, KeyCode code) {
    const auto& table = platform::KeyCodeTable();
    shown.category = KeyCategory::Keyboard;
    if (code.code1 == 0) {
        for (const platform::KeyCodeRow& row : table) {
            if (row.code.type == keytype::kKeyboard && row.code.code1 == 0 && row.code.code2 == code.code2) {
                shown.modifierOption = 0;
                shown.keyText = KeyTextChange::Name;
                shown.keyNameId = row.nameId;
                return;
            }
        }
        // A usage that no row names shows neither an option nor a text, and the display asks for
        // the current code to become the keyboard type with both bytes zero.
        shown.modifierOption = -1;
        shown.keyText = KeyTextChange::Clear;
        shown.replacesCurrent = KeyCode{code.type, 0, 0};
        return;
    }
    if (code.code1 > 128) {
        ShowTableRow(shown, KeyCategory::Combination, code);
        return;
    }
    // ShownModifierOption needs an exact match with one row, so two bits together give option 0.
    // That option's bit is 0, which differs from code1, so the loop below lists every modifier row
    // that shares a bit.
    shown.modifierOption = ShownModifierOption(code.code1);
    if (ModifierBitOfOption(shown.modifierOption) != code.code1) {
        // More than the option shows: the key text names every modifier.
        for (std::size_t r = 0; r < platform::kFirstOrdinaryKeyRow; ++r) {
            if ((code.code1 & table[r].code.code1) != 0) {
                shown.modifierNameIds.push_back(table[r].nameId);
            }
        }
    }
    if (code.code2 == 0) {
        shown.keyText = KeyTextChange::Clear; // a modifier on its own
        return;
    }
    // Only ordinary rows are searched here. A usage that none of them carries shows as unnamed
    // rather than clearing the text.
    for (std::size_t r = platform::kFirstOrdinaryKeyRow; r < table.size(); ++r) {
        const KeyCode& key = table[r].code;
        if (key.type == keytype::kKeyboard && key.code1 == 0 && key.code2 == code.code2) {
            shown.keyText = KeyTextChange::Name;
            shown.keyNameId = table[r].nameId;
            return;
        }
    }
    shown.keyText = KeyTextChange::Unnamed;
}

// A macro index at or above macroCount counts as unknown, and macro and repeat mode are then left
// unset. On the plain type, repeat modes from 4 up show as -1.
void ShowMacro(KeyDisplay& shown, KeyCode code, int macroCount) {
    shown.category = KeyCategory::Macro;
    const bool known = code.code1 < macroCount;
    if (code.type == keytype::kMacro) {
        if (known) {
            shown.macro = code.code1;
            shown.repeatMode = code.code2 < kRepeatCountedMode ? code.code2 : -1;
        }
        shown.repeatCountVisible = false;
        return;
    }
    // The counted type carries its count even for an unknown macro.
    shown.repeatCount = code.code2;
    if (known) {
        shown.macro = code.code1;
        shown.repeatMode = kRepeatCountedMode;
        shown.repeatCountVisible = true;
    }
}

} // namespace

// Skips leading spaces, reads an optional sign and leading digits, and stops at the first other
// character. So "  +7" gives 7, "12ab" gives 12, "-5" gives -5, and empty or "abc" text gives 0.
int ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX; // saturate; only the low bits are ever used
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// The record is a copy of current, so keyIndex and the other fields pass through. A category that
// builds no code (a row out of range, no macro, no weapon) returns the current code. Category
// numbers outside the enum take the default code.
KeyAssignment BuildKeyRecord(const KeyEditorChoices& choices, const KeyAssignment& current,
                             const KeyAssignment& defaults) {
    KeyAssignment record = current;
    switch (static_cast<KeyCategory>(choices.category)) {
    case KeyCategory::MouseButton:
        TakeTableRow(record, KeyCategory::MouseButton, choices.mouseButtonRow);
        break;
    case KeyCategory::Swing:
        record.code = SwingCode(choices.swing);
        break;
    case KeyCategory::Wheel:
        record.code = WheelCode(choices.wheel);
        break;
    case KeyCategory::Dpi:
        TakeTableRow(record, KeyCategory::Dpi, choices.dpiRow);
        break;
    case KeyCategory::Fire:
        record.code = {keytype::kFire, Low8(ParseDecimal(choices.fireInterval)),
                       Low8(ParseDecimal(choices.fireCount))};
        break;
    case KeyCategory::Keyboard: {
        // The usage comes from key capture; an empty key text means no key.
        // Modifiers the option cannot show (several, right-hand) stay while
        // the option is the one they show as.
        const bool keepModifiers = current.code.type == keytype::kKeyboard && current.code.code1 != 0 &&
                                   current.code.code1 <= 128 && !choices.keyTextEmpty &&
                                   ShownModifierOption(current.code.code1) == choices.modifierOption;
        // If a right-hand modifier shows as option 1 and the option stays 1 with a key set, code1
        // keeps that bit. Picking another option or emptying the key text replaces it with the
        // option's left-hand bit. code2 is the current usage, or 0 when the key text is empty.
        record.code = {keytype::kKeyboard,
                       keepModifiers ? current.code.code1 : ModifierBitOfOption(choices.modifierOption),
                       choices.keyTextEmpty ? std::uint8_t{0} : current.code.code2};
        break;
    }
    case KeyCategory::Media:
        TakeTableRow(record, KeyCategory::Media, choices.mediaRow);
        break;
    case KeyCategory::System:
        TakeTableRow(record, KeyCategory::System, choices.systemRow);
        break;
    case KeyCategory::Macro:
        // A negative macro index means nothing is chosen, so the current code stays. A repeat mode
        // below zero is stored as mode 0.
        if (choices.macro >= 0) {
            if (choices.repeatMode == kRepeatCountedMode) {
                // A count beyond the byte is held at its end, never wrapped (300 must not play 44 times).
                record.code = {keytype::kMacroCounted, Low8(choices.macro),
                               Low8(std::clamp(ParseDecimal(choices.repeatCount), 0, kMaxRepeatCount))};
            } else {
                record.code = {keytype::kMacro, Low8(choices.macro),
                               Low8(choices.repeatMode < 0 ? 0 : choices.repeatMode)};
            }
        }
        break;
    case KeyCategory::Recoil:
        // Weapon -1 keeps the current code; otherwise code1 is the weapon index and code2 is 0.
        if (choices.weapon >= 0) {
            record.code = {keytype::kRecoil, Low8(choices.weapon), 0};
        }
        break;
    case KeyCategory::Combination:
        TakeTableRow(record, KeyCategory::Combination, choices.combinationRow);
        break;
    case KeyCategory::Default:
    default:
        record.code = defaults.code;
        break;
    }
    return record;
}

// A code equal to the default shows only as the default category, whatever its type, so a restored
// default is recognised before any type is decoded.
KeyDisplay ParseKeyRecord(const KeyAssignment& record, const KeyAssignment& defaults, int macroCount) {
    KeyDisplay shown;
    const KeyCode code = record.code;
    if (code == defaults.code) {
        shown.category = KeyCategory::Default;
        return shown;
    }
    switch (code.type) {
    case keytype::kMouseButton:
        ShowTableRow(shown, KeyCategory::MouseButton, code);
        break;
    case keytype::kSwing:
        shown.category = KeyCategory::Swing;
        shown.scroll = ScrollOf(code, false);
        break;
    case keytype::kWheel:
        shown.category = KeyCategory::Wheel;
        shown.scroll = ScrollOf(code, true);
        break;
    case keytype::kDpi:
        ShowTableRow(shown, KeyCategory::Dpi, code);
        break;
    case keytype::kFire:
        shown.category = KeyCategory::Fire;
        shown.fireInterval = code.code1;
        shown.fireCount = code.code2;
        break;
    case keytype::kKeyboard:
        ShowKeyboard(shown, code);
        break;
    case keytype::kMedia:
        ShowTableRow(shown, KeyCategory::Media, code);
        break;
    case keytype::kSystem:
        ShowTableRow(shown, KeyCategory::System, code);
        break;
    case keytype::kMacro:
    case keytype::kMacroCounted:
        ShowMacro(shown, code, macroCount);
        break;
    case keytype::kRecoil:
        shown.category = KeyCategory::Recoil;
        shown.weapon = code.code1 < kWeaponCount ? code.code1 : -1;
        break;
    // Combination codes show in their category but are never matched to a row, so no combo entry
    // is selected.
    case keytype::kCombination:
        shown.category = KeyCategory::Combination;
        shown.tableRow = -1;
        break;
    default:
        break; // no category: the editor hides
    }
    return shown;
}

// Only the first kScanKeyRowCount rows are searched by scan key, and a match that is not of the
// keyboard type yields nothing. A modifier key on its own gives its bit with no usage. Otherwise
// held modifiers take precedence over the selected option.
std::optional<CapturedAssignment> CaptureKeyAssignment(platform::ScanKey key, int selectedModifierOption,
                                                       std::uint8_t heldModifiers) {
    const auto& table = platform::KeyCodeTable();
    std::optional<platform::KeyRow> found;
    for (platform::KeyRow r = 0; r < platform::kScanKeyRowCount; ++r) {
        if (table[r].scan == key) {
            found = r;
            break;
        }
    }
    if (!found || table[*found].code.type != keytype::kKeyboard) {
        return std::nullopt;
    }
    const platform::KeyCodeRow& row = table[*found];
    CapturedAssignment captured;
    captured.row = *found;
    if (*found < platform::kFirstOrdinaryKeyRow) {
        captured.modifierOption = ModifierOptionOfRow(*found);
        captured.clearKeyText = true;
        captured.code = KeyCode{keytype::kKeyboard, row.code.code1, 0};
        return captured;
    }
    if (heldModifiers != 0) {
        std::uint8_t code1 = heldModifiers;
        // Only values above 128 collide, so the top bit on its own (128) is kept. Example: 0x81
        // becomes 0x01 and modifiersDropped is set.
        if (code1 > 128) {
            // Above 128 the byte reads as a combination code.
            code1 = static_cast<std::uint8_t>(code1 & 0x7FU);
            captured.modifiersDropped = true;
        }
        captured.modifierOption = ShownModifierOption(code1);
        captured.code = KeyCode{keytype::kKeyboard, code1, row.code.code2};
        return captured;
    }
    // With nothing held, option -1 gives option 0 with the row's own code1; any other option gives
    // its left-hand bit.
    const bool none = selectedModifierOption < 0;
    captured.modifierOption = none ? 0 : selectedModifierOption;
    const std::uint8_t code1 = none ? row.code.code1 : ModifierBitOfOption(selectedModifierOption);
    captured.code = KeyCode{keytype::kKeyboard, code1, row.code.code2};
    return captured;
}

// Returns the modifier bit of a scan key only when the key is one of the modifier rows; any other
// key gives 0.
std::uint8_t ModifierBitOfKey(platform::ScanKey key) {
    const auto& table = platform::KeyCodeTable();
    for (platform::KeyRow r = 0; r < platform::kFirstOrdinaryKeyRow; ++r) {
        if (table[r].scan == key) {
            return table[r].code.code1;
        }
    }
    return 0;
}

// ModifierOptionOfRow maps rows r and r + 4 to the same option (row 5: n = 6, 6 % 5 + 6 / 5 = 2),
// so a right-hand bit on its own still shows as its option.
int ShownModifierOption(std::uint8_t modifierBits) {
    const auto& table = platform::KeyCodeTable();
    for (std::size_t r = 0; r < platform::kFirstOrdinaryKeyRow; ++r) {
        const KeyCode& modifier = table[r].code;
        if (modifier.type == keytype::kKeyboard && modifier.code2 == 0 && modifier.code1 == modifierBits) {
            return ModifierOptionOfRow(r);
        }
    }
    return 0; // several modifier bits show as "none"
}

} // namespace holta::editors
