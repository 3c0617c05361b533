/*
 * Exercises the key editor panel through its named child widgets, as a user would, against the
 * fixture's page, which records every code stored. MousePanel loads key 64 with a left-button
 * record and an A default; KeyboardPanel loads nothing, so its tests set and select keys
 * themselves. Choosing a category or editing its controls stores on the page at once. The default
 * and cancel buttons change only what is shown until apply or save. Further tests cover which
 * categories a keyboard offers and hides, the repeat count's range, the macro list, save results
 * and text lookup.
 */
#include "test_key_editor_support.h"

#include <QLabel>
#include <QStackedWidget>
#include <functional>

namespace holta::editors {
namespace {

using store::KeyCode;
using testing::Choose;
using testing::Click;
using testing::Control;
using testing::Focus;
using testing::KeyEditorFixture;
using testing::Type;

// Position MousePanel loads; kLeftButton is its current record and kKeyA its default.
constexpr std::uint16_t kKey = 64;
constexpr KeyCode kKeyA{0x20, 0x00, 0x04};
constexpr KeyCode kLeftButton{0x10, 0x01, 0x00};

// Every MousePanel test starts with the mouse-button category shown and nothing stored.
struct MousePanel : KeyEditorFixture {
    MousePanel() : KeyEditorFixture(KeyEditorDeviceKind::Mouse) {
        page.SetKey(kKey, kLeftButton, kKeyA);
        EXPECT_TRUE(editor.SelectKey(kKey));
    }
};

struct KeyboardPanel : KeyEditorFixture {
    // No key is selected here, so the editor starts hidden and stores nothing until a test calls
    // SelectKey.
    KeyboardPanel() : KeyEditorFixture(KeyEditorDeviceKind::Keyboard) {}
};

// Selecting only shows the key: stack page 1, combo entry 0 for the left button, buttons disabled,
// no store.
TEST_F(MousePanel, SelectingAKeyShowsItsCategoryWithoutStoringAnything) {
    EXPECT_TRUE(editor.IsEditorShown());
    EXPECT_EQ(editor.ShownCategory(), 1);
    EXPECT_EQ(Control<QStackedWidget>(editor, "function_switch_tablayout")->currentIndex(), 1);
    EXPECT_EQ(Control<QComboBox>(editor, "keyset_mousekey_combo")->currentIndex(), 0);
    EXPECT_TRUE(page.stored.empty());
    EXPECT_FALSE(editor.ButtonsEnabled());
    EXPECT_FALSE(editor.SelectKey(999)) << "a position the page has no key for";
}

// Every category through its controls, as a user would choose it; each
// choice is stored on the page at once.
TEST_F(MousePanel, EachCategoryStoresWhatItsControlsSay) {
    // act drives the category's controls on the editor; stored is the code expected after its last
    // control changes.
    struct Case {
        const char* name;
        KeyCategory category;
        std::function<void(QWidget&)> act;
        KeyCode stored;
        int shownAs = -1; // category shown when the key is selected again; -1: the same
    };
    // Worked: swing direction 1 with count 3 gives 0x83, with direction in the top bit and count
    // below it; delay 20 with speed 6 gives 0x46, delay stored as 4 in the high nibble and speed
    // in the low. Wheel down 3 gives 0xFD, and delay 1 with speed 2 gives 0x12. Fire count 260
    // keeps its low byte, 4. DPI entry 2 is stored as 3.
    const std::vector<Case> cases{
        {"mouse button",
         KeyCategory::MouseButton,
         [](QWidget& p) { Choose(p, "keyset_mousekey_combo", 2); },
         {0x10, 0x02, 0x00}},
        {"swing",
         KeyCategory::Swing,
         [](QWidget& p) {
             Choose(p, "keyset_mouseswing_combo", 1);
             Type(p, "keyset_mouseswing_num_edit", QStringLiteral("3"));
             Type(p, "keyset_mouseswing_delay_edit", QStringLiteral("20"));
             Type(p, "keyset_mouseswing_speed_edit", QStringLiteral("6"));
         },
         {0x11, 0x46, 0x83}},
        {"wheel",
         KeyCategory::Wheel,
         [](QWidget& p) {
             Choose(p, "keyset_mousewheel_combo", 1);
             Type(p, "keyset_mousewheel_num_edit", QStringLiteral("3"));
             Type(p, "keyset_mousewheel_delay_edit", QStringLiteral("1"));
             Type(p, "keyset_mousewheel_speed_edit", QStringLiteral("2"));
         },
         {0x12, 0x12, 0xFD}},
        {"dpi", KeyCategory::Dpi, [](QWidget& p) { Choose(p, "keyset_mousedpi_combo", 2); }, {0x13, 3, 0}},
        {"fire",
         KeyCategory::Fire,
         [](QWidget& p) {
             Type(p, "keyset_mousefire_interval_edit", QStringLiteral("40"));
             Type(p, "keyset_mousefire_num_edit", QStringLiteral("260"));
         },
         {0x14, 40, 4}},
        {"media",
         KeyCategory::Media,
         [](QWidget& p) { Choose(p, "keyset_media_combo", 7); },
         {0x30, 0xE2, 0x00}},
        {"system",
         KeyCategory::System,
         [](QWidget& p) { Choose(p, "keyset_system_combo", 1); },
         {0x40, 0x02, 0}},
        {"macro counted",
         KeyCategory::Macro,
         [](QWidget& p) {
             // Repeat mode 4 is the counted one: it gives type 0x71 with the count in the last
             // byte. Mode 3 below gives type 0x70 with the mode in that byte instead.
             Choose(p, "keyset_macro_combo", 2);
             Choose(p, "keyset_macro_over_combo", 4);
             Type(p, "keyset_macro_cycle_edit", QStringLiteral("5"));
         },
         {0x71, 2, 5}},
        {"macro mode",
         KeyCategory::Macro,
         [](QWidget& p) {
             Choose(p, "keyset_macro_combo", 1);
             Choose(p, "keyset_macro_over_combo", 3);
         },
         {0x70, 1, 3}},
        {"recoil",
         KeyCategory::Recoil,
         [](QWidget& p) { Choose(p, "keyset_gunkey_combo", 3); },
         {0x72, 3, 0}},
        // Ctrl+C is a keyboard key with Ctrl once stored.
        {"shortcut",
         KeyCategory::Combination,
         [](QWidget& p) { Choose(p, "keyset_combokey_combo", 4); },
         {0x20, 0x01, 0x06},
         static_cast<int>(KeyCategory::Keyboard)},
        {"default", KeyCategory::Default, [](QWidget&) {}, kKeyA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stack page index equals the category's enum value, so the cast doubles as the
        // expected page.
        ChooseCategory(c.category);
        EXPECT_EQ(Control<QStackedWidget>(editor, "function_switch_tablayout")->currentIndex(),
                  static_cast<int>(c.category));
        c.act(editor);
        EXPECT_EQ(page.LastStored(), c.stored);
        // Every store carries the loaded key's index, and the default record never changes.
        EXPECT_EQ(page.stored.back().current.keyIndex, kKey);
        EXPECT_EQ(page.stored.back().defaults.code, kKeyA) << "the default never changes";
        // Any stored change leaves the buttons enabled until the next SelectKey reloads the key.
        EXPECT_TRUE(editor.ButtonsEnabled());

        // Shown again from the page, the key looks the way it was set.
        ASSERT_TRUE(editor.SelectKey(kKey));
        // The shortcut case comes back as Keyboard because what it stored is an ordinary keyboard
        // code with Ctrl.
        EXPECT_EQ(editor.ShownCategory(), c.shownAs < 0 ? static_cast<int>(c.category) : c.shownAs);
    }
}

// The count layout is visible only while over combo entry 4 is chosen. Going back to 0 hides it
// and stores macro 0, mode 0 as type 0x70.
TEST_F(MousePanel, TheCountFieldShowsOnlyForCountedRepeats) {
    QWidget* cycle = Control<QWidget>(editor, "keyset_macro_cycle_layout");
    ChooseCategory(KeyCategory::Macro);
    Choose(editor, "keyset_macro_combo", 0);
    Choose(editor, "keyset_macro_over_combo", 4);
    EXPECT_FALSE(cycle->isHidden());
    Choose(editor, "keyset_macro_over_combo", 0);
    EXPECT_TRUE(cycle->isHidden());
    EXPECT_EQ(page.LastStored(), (KeyCode{0x70, 0, 0}));
}

// Choosing Keyboard stores an empty keyboard code at once, resets the modifier choice to -1 even
// after SelectModifier(2), and empties the key text.
TEST_F(MousePanel, ChoosingTheKeyboardCategoryClearsTheKeyAtOnce) {
    editor.SelectModifier(2);
    ChooseCategory(KeyCategory::Keyboard);
    EXPECT_EQ(page.LastStored(), (KeyCode{0x20, 0x00, 0x00}));
    EXPECT_EQ(editor.SelectedModifier(), -1);
    EXPECT_TRUE(Control<QLineEdit>(editor, "keyset_keyboard_text_edit")->text().isEmpty());
}

// The options act as radio buttons: option 3 adds bit 0x04, clicking it again does not uncheck it,
// and option 0 removes every bit, giving plain A back.
TEST_F(MousePanel, ModifierOptionsAreOneExclusiveChoice) {
    page.SetKey(kKey, {0x20, 0x00, 0x04}, kLeftButton);
    ASSERT_TRUE(editor.SelectKey(kKey));
    EXPECT_EQ(editor.SelectedModifier(), 0);
    EXPECT_EQ(Control<QLineEdit>(editor, "keyset_keyboard_text_edit")->text(),
              QStringLiteral("[keyboard_key_A]"));
    Click(editor, "key_ComBox_check_3");
    EXPECT_EQ(editor.SelectedModifier(), 3);
    EXPECT_EQ(page.LastStored(), (KeyCode{0x20, 0x04, 0x04}));
    Click(editor, "key_ComBox_check_3"); // clicking the chosen one again keeps it
    EXPECT_EQ(editor.SelectedModifier(), 3);
    Click(editor, "key_ComBox_check_0");
    EXPECT_EQ(page.LastStored(), kKeyA);
}

// A window router listens to the options' toggles; showing a key must not
// look like the user's choice to it.
TEST_F(MousePanel, ShowingAKeyTogglesNoModifierOptionAudibly) {
    // Key 1 selects option 3 and key 2 (right Shift alone) selects option 2, so the choice moves
    // between options, yet no toggled signal may fire and nothing may be stored.
    int toggles = 0;
    for (int n = 0; n < kModifierOptionCount; ++n) {
        auto* option = Control<QAbstractButton>(
            editor, QStringLiteral("key_ComBox_check_%1").arg(n).toLatin1().constData());
        QObject::connect(option, &QAbstractButton::toggled, [&toggles] { ++toggles; });
    }
    page.SetKey(1, {0x20, 0x04, 0x04}, kLeftButton);
    page.SetKey(2, {0x20, 0x20, 0x00}, kLeftButton);
    ASSERT_TRUE(editor.SelectKey(1));
    ASSERT_TRUE(editor.SelectKey(2));
    EXPECT_EQ(editor.SelectedModifier(), 2);
    EXPECT_EQ(toggles, 0);
    EXPECT_TRUE(page.stored.empty());
}

// The 0xCD record shows as category 7 (media). The default button only shows category 0 and
// enables the buttons; apply then stores the default exactly once.
TEST_F(MousePanel, DefaultShowsTheDefaultAndApplyStoresIt) {
    page.SetKey(kKey, {0x30, 0xCD, 0x00}, kKeyA);
    ASSERT_TRUE(editor.SelectKey(kKey));
    EXPECT_EQ(editor.ShownCategory(), 7);

    Click(editor, "key_butt_keydefalut");
    EXPECT_EQ(editor.ShownCategory(), 0);
    EXPECT_TRUE(editor.ButtonsEnabled());
    EXPECT_TRUE(page.stored.empty()) << "nothing is stored before apply";

    Click(editor, "key_butt_keysave");
    ASSERT_EQ(page.stored.size(), 1U);
    EXPECT_EQ(page.LastStored(), kKeyA);
}

// Cancel after default shows the page's current record again: media entry 1, buttons disabled,
// still nothing stored.
TEST_F(MousePanel, CancelShowsTheCurrentAgain) {
    page.SetKey(kKey, {0x30, 0xCD, 0x00}, kKeyA);
    ASSERT_TRUE(editor.SelectKey(kKey));
    Click(editor, "key_butt_keydefalut");
    Click(editor, "key_butt_keycancel");
    EXPECT_EQ(editor.ShownCategory(), 7);
    EXPECT_EQ(Control<QComboBox>(editor, "keyset_media_combo")->currentIndex(), 1);
    EXPECT_FALSE(editor.ButtonsEnabled());
    EXPECT_TRUE(page.stored.empty());
}

// "key_butt_prosave": the page's result decides the message and whether the
// changes still count as pending.
TEST_F(MousePanel, SaveToDeviceReportsThePageResult) {
    // result is what the page's save returns. messages are the texts collected by the fixture; in
    // the last case the second field, 12, is appended after a colon.
    struct Case {
        const char* name;
        KeySaveResult result;
        std::vector<QString> messages;
        bool buttonsAfter;
    };
    const std::vector<Case> cases{
        {"success", {1, 0}, {}, false},
        {"device did not answer", {0, 0}, {QStringLiteral("message_text_7")}, true},
        {"write failed", {-1, 0}, {QStringLiteral("message_text_7")}, true},
        {"macros too large", {1, 12}, {QStringLiteral("message_text_16:12")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        page.saveResult = c.result;
        Choose(editor, "keyset_mousekey_combo", 1); // a pending change enables the buttons
        ASSERT_TRUE(editor.ButtonsEnabled());
        const int saves = page.saves;
        // Every click saves through the page exactly once; only the success case ends the pending
        // state.
        Click(editor, "key_butt_prosave");
        EXPECT_EQ(page.saves, saves + 1);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(editor.ButtonsEnabled(), c.buttonsAfter);
    }
}

// Entries for categories 4 and 10 are missing from a keyboard's list, while category 9 is offered.
TEST_F(KeyboardPanel, KeyboardsOfferNoDpiOrRecoilAndHideKeysAssignedToThem) {
    EXPECT_EQ(editor.EntryOfCategory(4), -1);
    EXPECT_EQ(editor.EntryOfCategory(10), -1);
    EXPECT_GE(editor.EntryOfCategory(9), 0);

    page.SetKey(1, {0x13, 1, 0}, kKeyA);
    page.SetKey(2, {0x72, 0, 0}, kKeyA);
    page.SetKey(3, {0x40, 0x02, 0x00}, kKeyA);
    page.SetKey(4, {0xA0, 0x01, 0x00}, kKeyA);
    // Shown and hidden keys alternate, so each hide is followed by a show. Key 4 holds a keyboard
    // function type, which has no category at all.
    const std::pair<int, bool> shown[] = {{3, true}, {1, false}, {3, true}, {2, false}, {4, false}};
    for (const auto& [key, visible] : shown) {
        ASSERT_TRUE(editor.SelectKey(key));
        EXPECT_EQ(editor.IsEditorShown(), visible) << "key " << key;
    }
    // A current record equal to its default shows category 0, even when its type is one that
    // keyboards hide.
    page.SetKey(5, {0x13, 1, 0}, {0x13, 1, 0});
    ASSERT_TRUE(editor.SelectKey(5));
    EXPECT_TRUE(editor.IsEditorShown()) << "a key at its default shows the default category";
    EXPECT_EQ(editor.ShownCategory(), 0);
}

// The count is one byte in the key record: typing 300 must neither be stored
// as 44 nor pass unseen. The edit holds it at 255 and shows its range.
TEST_F(MousePanel, RepeatCountIsHeldToWhatTheRecordKeeps) {
    // Macro entry 1 with over entry 4 selects the counted mode, which shows the count edit and its
    // range label.
    ChooseCategory(KeyCategory::Macro);
    Choose(editor, "keyset_macro_combo", 1);
    Choose(editor, "keyset_macro_over_combo", 4);
    auto* count = Control<QLineEdit>(editor, "keyset_macro_cycle_edit");
    auto* range = Control<QLabel>(editor, "keyset_macro_cycle_range");
    EXPECT_FALSE(range->isHidden());
    EXPECT_EQ(range->text(), QStringLiteral("0-255"));
    for (const QString& typed : {QStringLiteral("300"), QStringLiteral("999999")}) {
        SCOPED_TRACE(typed.toStdString());
        count->clear();
        // While focused, the edit accepts any run of digits, so 300 stays as typed; on focus out
        // it is held to 255 and the record is stored.
        Focus(*count, true);
        QTest::keyClicks(count, typed);
        QTest::keyClicks(count, QStringLiteral("x-")); // not digits: refused as typed
        EXPECT_EQ(count->text(), typed);
        Focus(*count, false);
        EXPECT_EQ(count->text(), QStringLiteral("255"));
        EXPECT_EQ(page.LastStored(), (KeyCode{0x71, 1, 255}));
    }
    // The edit no longer has focus after the loop; a value in range is stored unchanged on focus
    // out.
    count->clear();
    QTest::keyClicks(count, QStringLiteral("7"));
    Focus(*count, false);
    EXPECT_EQ(page.LastStored(), (KeyCode{0x71, 1, 7}));
}

// The combo starts from the page's three macros with none chosen. Indices -1 and 7 are ignored.
// Item 1 shows macro_2 after the empty rename, and removing index 2 leaves the added macro last.
TEST_F(KeyboardPanel, MacroListFollowsTheMacroEditor) {
    auto* macros = Control<QComboBox>(editor, "keyset_macro_combo");
    EXPECT_EQ(macros->count(), 3) << "filled from the page's macro store";
    EXPECT_EQ(macros->currentIndex(), -1);
    editor.AddMacro("recoil");
    editor.RenameMacro(0, "first");
    editor.RenameMacro(-1, "ignored");
    editor.RenameMacro(1, "");
    editor.RemoveMacro(2);
    editor.RemoveMacro(7);
    ASSERT_EQ(macros->count(), 3);
    EXPECT_EQ(macros->itemText(0), QStringLiteral("first"));
    EXPECT_EQ(macros->itemText(1), QStringLiteral("macro_2"));
    EXPECT_EQ(macros->itemText(2), QStringLiteral("recoil"));
}

// Without a loaded key, both the category choice and save do nothing, and the editor stays hidden.
TEST_F(KeyboardPanel, NothingIsStoredBeforeAKeyIsLoaded) {
    Choose(editor, "keyset_function_combo", 1);
    Click(editor, "key_butt_keysave");
    EXPECT_TRUE(page.stored.empty());
    EXPECT_FALSE(editor.IsEditorShown());
}

// The fixture's lookup wraps text keys in brackets. SetTextLookup relabels text that is already
// shown, including the loaded key's text and the media entries.
TEST_F(KeyboardPanel, TextsFollowTheLanguage) {
    auto* function = Control<QComboBox>(editor, "keyset_function_combo");
    EXPECT_EQ(function->itemText(0), QStringLiteral("[keyset_category_default_text]"));
    EXPECT_EQ(Control<QAbstractButton>(editor, "key_butt_prosave")->text(),
              QStringLiteral("[keyset_download_text]"));
    page.SetKey(kKey, {0x20, 0x00, 0x04}, kLeftButton);
    ASSERT_TRUE(editor.SelectKey(kKey));
    editor.SetTextLookup([](const QString& key) { return QStringLiteral("<%1>").arg(key); });
    EXPECT_EQ(Control<QLineEdit>(editor, "keyset_keyboard_text_edit")->text(),
              QStringLiteral("<keyboard_key_A>"));
    EXPECT_EQ(Control<QComboBox>(editor, "keyset_media_combo")->itemText(1),
              QStringLiteral("<keyboard_key_Media Play Pause>"));
}

} // namespace
} // namespace holta::editors
