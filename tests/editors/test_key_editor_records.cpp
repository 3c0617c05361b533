/*
 * Checks the codec between the editor's choices and three-byte key codes, with no widgets
 * involved. Each kCases row may build a record with BuildKeyRecord from the current and default
 * records. The result, or the current record when nothing is built, is parsed with ParseKeyRecord,
 * and only the display fields that belong to the shown category are compared. Separate tests cover
 * fire and recoil parsing, how ParseDecimal reads typed text, and how CaptureKeyAssignment turns a
 * scan key and the selected modifier option into a code.
 */
#include "editors/keyassign/KeyRecordCodec.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace holta::editors {
namespace {

using store::KeyAssignment;
using store::KeyCode;

// Number of macros the parser treats as existing, so macro indices 3 and up lie beyond the list.
constexpr int kMacroCount = 3;
constexpr std::uint16_t kKeyIndex = 42;
// Differs from the defaults' reserved byte 0, so the check below tells which record the built byte
// came from.
constexpr std::uint8_t kReserved = 0x5A;

// What the display parser should make of a record.
struct Shown {
    int category = -1; // -1: no category, the editor hides
    int tableRow = -1;
    int modifier = -1;
    KeyTextChange keyText = KeyTextChange::Keep;
    std::string_view nameId{};
    // Direction, count, delay and speed as the editor shows them; compared only when a case sets
    // this.
    std::optional<ScrollDisplay> scroll{};
    int macro = -1;
    int repeatMode = -1;
    // Can be set while the count field stays hidden, as for a counted macro beyond the list.
    std::optional<int> repeatCount{};
    bool repeatCountVisible = false;
    // Set when parsing yields a record that replaces the current one, as {0x20,0,0} does for a
    // usage no key has and no modifier.
    std::optional<KeyCode> replacesCurrent{};
};

// One row: the key's records, optionally the editor's choices to build from,
// then what the build gives and how the result (or the current record when
// nothing is built) is shown again.
struct RecordCase {
    const char* name;
    KeyCode current;
    KeyCode defaults;
    // Without choices nothing is built, and the current record is parsed directly.
    std::optional<KeyEditorChoices> choices;
    std::optional<KeyCode> built;
    Shown shown;
};

// Base for the builders below: only the category is set, and every other choice stays as
// KeyEditorChoices starts it.
KeyEditorChoices Category(KeyCategory category) {
    KeyEditorChoices choices;
    choices.category = static_cast<int>(category);
    return choices;
}

// Count, delay and speed are passed as text, as the edits hold them; delay and speed default to
// "0".
KeyEditorChoices Wheel(int direction, const char* count, const char* delay = "0", const char* speed = "0") {
    KeyEditorChoices choices = Category(KeyCategory::Wheel);
    choices.wheel = {direction, count, delay, speed};
    return choices;
}

KeyEditorChoices Swing(int direction, const char* count, const char* delay = "0", const char* speed = "0") {
    KeyEditorChoices choices = Category(KeyCategory::Swing);
    choices.swing = {direction, count, delay, speed};
    return choices;
}

// The empty count is for modes that have no count.
KeyEditorChoices Macro(int macro, int mode, const char* count = "") {
    KeyEditorChoices choices = Category(KeyCategory::Macro);
    choices.macro = macro;
    choices.repeatMode = mode;
    choices.repeatCount = count;
    return choices;
}

KeyEditorChoices Fire(const char* interval, const char* count) {
    KeyEditorChoices choices = Category(KeyCategory::Fire);
    choices.fireInterval = interval;
    choices.fireCount = count;
    return choices;
}

// keyTextEmpty tells the build whether the captured usage is kept; when it is true the usage byte
// becomes 0.
KeyEditorChoices Keyboard(int modifier, bool keyTextEmpty) {
    KeyEditorChoices choices = Category(KeyCategory::Keyboard);
    choices.modifierOption = modifier;
    choices.keyTextEmpty = keyTextEmpty;
    return choices;
}

KeyEditorChoices Media(int row) {
    KeyEditorChoices choices = Category(KeyCategory::Media);
    choices.mediaRow = row;
    return choices;
}

constexpr KeyCode kKeyA{0x20, 0x00, 0x04};
constexpr KeyCode kLeftButton{0x10, 0x01, 0x00};
constexpr int kKeyboardCategory = static_cast<int>(KeyCategory::Keyboard);

// Worked: wheel up with count 130 keeps 130 & 0x7F = 2, and delay 2 with speed 5 pack as 0x25.
// Fire interval "300" keeps 300 & 0xFF = 0x2C, and "abc" reads as 0. Keyboard(4) adds bit 0x08. A
// macro or table choice of -1 returns the current record unchanged.
const RecordCase kCases[] = {
    {"current equal to default shows the default category, whatever the type",
     {0x70, 2, 1},
     {0x70, 2, 1},
     std::nullopt,
     std::nullopt,
     {.category = 0}},
    {"a keyboard key equal to its default shows the default category",
     kKeyA,
     kKeyA,
     std::nullopt,
     std::nullopt,
     {.category = 0}},
    {"choosing the keyboard category gives a key that does nothing",
     kLeftButton,
     kKeyA,
     Keyboard(-1, true),
     KeyCode{0x20, 0x00, 0x00},
     {.category = kKeyboardCategory,
      .keyText = KeyTextChange::Clear,
      .replacesCurrent = KeyCode{0x20, 0, 0}}},
    {"a modifier option keeps the captured usage",
     {0x20, 0x00, 0x04},
     kLeftButton,
     Keyboard(1, false),
     KeyCode{0x20, 0x01, 0x04},
     {.category = kKeyboardCategory,
      .modifier = 1,
      .keyText = KeyTextChange::Name,
      .nameId = "keyboard_key_A"}},
    {"an empty key text drops the usage",
     {0x20, 0x00, 0x04},
     kLeftButton,
     Keyboard(4, true),
     KeyCode{0x20, 0x08, 0x00},
     {.category = kKeyboardCategory, .modifier = 4, .keyText = KeyTextChange::Clear}},
    {"wheel down 3 stores 0xFD and shows down 3 again",
     kLeftButton,
     kKeyA,
     Wheel(1, "3"),
     KeyCode{0x12, 0x00, 0xFD},
     {.category = 3, .scroll = ScrollDisplay{1, 3, 0, 0}}},
    {"wheel up keeps the count in 7 bits",
     kLeftButton,
     kKeyA,
     Wheel(0, "130", "2", "5"),
     KeyCode{0x12, 0x25, 0x02},
     {.category = 3, .scroll = ScrollDisplay{0, 2, 2, 5}}},
    {"swing right 3 stores 0x83",
     kLeftButton,
     kKeyA,
     Swing(1, "3"),
     KeyCode{0x11, 0x00, 0x83},
     {.category = 2, .scroll = ScrollDisplay{1, 3, 0, 0}}},
    {"swing delay 20 is stored as 4",
     kLeftButton,
     kKeyA,
     Swing(0, "1", "20", "7"),
     KeyCode{0x11, 0x47, 0x01},
     {.category = 2, .scroll = ScrollDisplay{0, 1, 4, 7}}},
    {"swing with no direction chosen goes left",
     kLeftButton,
     kKeyA,
     Swing(-1, "2"),
     KeyCode{0x11, 0x00, 0x02},
     {.category = 2, .scroll = ScrollDisplay{0, 2, 0, 0}}},
    {"two modifier bits show as no single modifier",
     {0x20, 0x03, 0x04},
     kLeftButton,
     std::nullopt,
     std::nullopt,
     {.category = kKeyboardCategory,
      .modifier = 0,
      .keyText = KeyTextChange::Name,
      .nameId = "keyboard_key_A"}},
    {"Ctrl+O from the shortcut table shows as a keyboard key with Ctrl",
     {0x20, 0x01, 0x12},
     kLeftButton,
     [] {
         // Combination row 0 builds Ctrl+O, which the parser shows as an ordinary keyboard key
         // with option 1.
         KeyEditorChoices c = Category(KeyCategory::Combination);
         c.combinationRow = 0;
         return c;
     }(),
     KeyCode{0x20, 0x01, 0x12},
     {.category = kKeyboardCategory,
      .modifier = 1,
      .keyText = KeyTextChange::Name,
      .nameId = "keyboard_key_O"}},
    {"right Shift alone shows Shift and no key name",
     {0x20, 0x20, 0x00},
     kLeftButton,
     std::nullopt,
     std::nullopt,
     {.category = kKeyboardCategory, .modifier = 2, .keyText = KeyTextChange::Clear}},
    {"a usage no key has with a modifier shows a neutral name",
     {0x20, 0x04, 0xE5},
     kLeftButton,
     std::nullopt,
     std::nullopt,
     {.category = kKeyboardCategory, .modifier = 3, .keyText = KeyTextChange::Unnamed}},
    {"a usage no key has without modifier becomes no key",
     {0x20, 0x00, 0xE5},
     kLeftButton,
     std::nullopt,
     std::nullopt,
     {.category = kKeyboardCategory,
      .keyText = KeyTextChange::Clear,
      .replacesCurrent = KeyCode{0x20, 0, 0}}},
    {"modifier bits above 128 select the shortcut category with no entry",
     {0x20, 0x90, 0x04},
     kLeftButton,
     std::nullopt,
     std::nullopt,
     {.category = 11, .tableRow = -1}},
    {"repeat mode 4 with count 5 on macro 2",
     kLeftButton,
     kKeyA,
     Macro(2, 4, "5"),
     KeyCode{0x71, 2, 5},
     {.category = 9, .macro = 2, .repeatMode = 4, .repeatCount = 5, .repeatCountVisible = true}},
    {"repeat mode 1 on macro 2",
     kLeftButton,
     kKeyA,
     Macro(2, 1),
     KeyCode{0x70, 2, 1},
     {.category = 9, .macro = 2, .repeatMode = 1}},
    {"no macro chosen keeps the current record",
     kLeftButton,
     kKeyA,
     Macro(-1, 1),
     kLeftButton,
     {.category = 1, .tableRow = 0}},
    {"a macro beyond the list shows no macro",
     {0x70, 7, 1},
     kKeyA,
     std::nullopt,
     std::nullopt,
     {.category = 9}},
    {"a counted macro beyond the list shows no macro and no count field",
     {0x71, 3, 9},
     kKeyA,
     std::nullopt,
     std::nullopt,
     {.category = 9, .repeatCount = 9}},
    {"fire values keep their low 8 bits; text that is no number is 0",
     kLeftButton,
     kKeyA,
     Fire("300", "abc"),
     KeyCode{0x14, 0x2C, 0x00},
     {.category = 5}},
    {"a media row is taken whole",
     kLeftButton,
     kKeyA,
     Media(1),
     KeyCode{0x30, 0xCD, 0x00},
     {.category = 7, .tableRow = 1}},
    {"a table category with no entry chosen keeps the current record",
     {0x40, 0x02, 0x00},
     kKeyA,
     Media(-1),
     KeyCode{0x40, 0x02, 0x00},
     {.category = 8, .tableRow = 1}},
    {"a media code outside the table shows no entry",
     {0x30, 0x55, 0x01},
     kKeyA,
     std::nullopt,
     std::nullopt,
     {.category = 7, .tableRow = -1}},
    {"the default category builds the default code",
     {0x30, 0xCD, 0x00},
     kKeyA,
     Category(KeyCategory::Default),
     kKeyA,
     {.category = 0}},
    {"no category chosen builds the default code",
     {0x30, 0xCD, 0x00},
     kKeyA,
     KeyEditorChoices{},
     kKeyA,
     {.category = 0}},
    {"a recoil key shows its weapon", {0x72, 3, 0}, kKeyA, std::nullopt, std::nullopt, {.category = 10}},
    {"type 0xB0 shows the shortcut category",
     {0xB0, 1, 2},
     kKeyA,
     std::nullopt,
     std::nullopt,
     {.category = 11, .tableRow = -1}},
    {"keyboard functions have no category",
     {0xA0, 0x01, 0x00},
     kKeyA,
     std::nullopt,
     std::nullopt,
     {.category = -1}},
    {"an unknown type has no category",
     {0x55, 0x01, 0x02},
     kKeyA,
     std::nullopt,
     std::nullopt,
     {.category = -1}},
};

class KeyRecordTable : public ::testing::TestWithParam<RecordCase> {};

// Parsing always runs. The build and its checks run only when a case carries choices.
TEST_P(KeyRecordTable, BuildsAndShows) {
    const RecordCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Only the current record carries kReserved, so a matching reserved byte shows it was taken
    // from current and not from defaults.
    const KeyAssignment current{kKeyIndex, c.current, kReserved};
    const KeyAssignment defaults{kKeyIndex, c.defaults, 0};

    KeyAssignment record = current;
    if (c.choices) {
        record = BuildKeyRecord(*c.choices, current, defaults);
        ASSERT_TRUE(c.built.has_value());
        EXPECT_EQ(record.code, *c.built);
        EXPECT_EQ(record.keyIndex, kKeyIndex) << "the key index is the loaded key's";
        EXPECT_EQ(record.reserved, kReserved) << "the reserved byte is carried over";
    }

    const KeyDisplay shown = ParseKeyRecord(record, defaults, kMacroCount);
    const Shown& want = c.shown;
    // A missing category compares as -1; in that case the editor hides and no other field is
    // checked.
    EXPECT_EQ(shown.category ? static_cast<int>(*shown.category) : -1, want.category);
    if (want.category < 0) {
        return;
    }
    const auto category = static_cast<KeyCategory>(want.category);
    // tableRow is checked only for categories backed by a row table.
    if (!RowsOfCategory(category).empty()) {
        EXPECT_EQ(shown.tableRow, want.tableRow);
    }
    if (category == KeyCategory::Keyboard) {
        EXPECT_EQ(shown.modifierOption, want.modifier);
        EXPECT_EQ(shown.keyText, want.keyText);
        EXPECT_EQ(shown.keyNameId, want.nameId);
    }
    if (want.scroll) {
        EXPECT_EQ(shown.scroll.direction, want.scroll->direction);
        EXPECT_EQ(shown.scroll.count, want.scroll->count);
        EXPECT_EQ(shown.scroll.delay, want.scroll->delay);
        EXPECT_EQ(shown.scroll.speed, want.scroll->speed);
    }
    if (category == KeyCategory::Macro) {
        EXPECT_EQ(shown.macro, want.macro);
        EXPECT_EQ(shown.repeatMode, want.repeatMode);
        EXPECT_EQ(shown.repeatCount, want.repeatCount);
        EXPECT_EQ(shown.repeatCountVisible, want.repeatCountVisible);
    }
    // Checked for every shown category, so an unexpected replacement fails any case.
    EXPECT_EQ(shown.replacesCurrent, want.replacesCurrent);
}

// The case names hold spaces and punctuation, which gtest does not accept in parameter names, so
// the index names each case; SCOPED_TRACE still prints the text.
INSTANTIATE_TEST_SUITE_P(EdgeCases, KeyRecordTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RecordCase>& param) {
                             return "case_" + std::to_string(param.index);
                         });

// Fire shows its two bytes as interval and count. Recoil byte 3 shows weapon 3, while 9 has no
// weapon and shows -1.
TEST(KeyRecordCodec, FireShowsItsValuesAndRecoilItsWeapon) {
    const KeyAssignment defaults{0, kKeyA, 0};
    const KeyDisplay fire = ParseKeyRecord({0, {0x14, 12, 200}, 0}, defaults, 0);
    EXPECT_EQ(fire.fireInterval, 12);
    EXPECT_EQ(fire.fireCount, 200);
    EXPECT_EQ(ParseKeyRecord({0, {0x72, 3, 0}, 0}, defaults, 0).weapon, 3);
    EXPECT_EQ(ParseKeyRecord({0, {0x72, 9, 0}, 0}, defaults, 0).weapon, -1);
}

// Leading spaces are skipped, reading stops at the first non-digit, a minus sign is kept, text
// without digits gives 0, and a value beyond int's range stops at 2147483647.
TEST(KeyRecordCodec, DecimalTextReadsLikeTyped) {
    EXPECT_EQ(ParseDecimal(""), 0);
    EXPECT_EQ(ParseDecimal("abc"), 0);
    EXPECT_EQ(ParseDecimal(" 42"), 42);
    EXPECT_EQ(ParseDecimal("12ab"), 12);
    EXPECT_EQ(ParseDecimal("-3"), -3);
    EXPECT_EQ(ParseDecimal("99999999999999999999"), 2147483647);
}

// Key capture on its own: which record a key gives with a modifier option.
TEST(KeyRecordCodec, CapturedKeysFollowTheModifierOption) {
    // selected is the option chosen before the key, option the one the capture selects, and clears
    // whether the key text is emptied.
    struct Case {
        platform::ScanKey key;
        int selected;
        int option;
        bool clears;
        KeyCode code;
    };
    const Case cases[] = {
        {{0x36, true}, -1, 2, true, {0x20, 0x20, 0x00}},  // right Shift alone keeps its own bit until applied
        {{0x1d, true}, 3, 1, true, {0x20, 0x10, 0x00}},   // right Ctrl selects Ctrl
        {{0x1e, false}, 1, 1, false, {0x20, 0x01, 0x04}}, // A with Ctrl selected
        {{0x1e, false}, -1, 0, false, {0x20, 0x00, 0x04}}, {{0x1e, false}, 0, 0, false, {0x20, 0x00, 0x04}},
        {{0x1c, true}, 4, 4, false, {0x20, 0x08, 0x58}}, // keypad Enter with Super
    };
    // Worked: A with option 1 selected gives 0x20, 0x01, 0x04. The same key with -1 or 0 selected
    // gives option 0 and no bits.
    for (const Case& c : cases) {
        const auto captured = CaptureKeyAssignment(c.key, c.selected);
        ASSERT_TRUE(captured.has_value());
        EXPECT_EQ(captured->modifierOption, c.option);
        EXPECT_EQ(captured->clearKeyText, c.clears);
        EXPECT_EQ(captured->code, c.code);
    }
    EXPECT_FALSE(CaptureKeyAssignment({0x7f, true}, -1).has_value()) << "a key outside the table is ignored";
}

} // namespace
} // namespace holta::editors
