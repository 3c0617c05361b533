/*
 * Drives the key editor's key capture through a capture source that the tests feed by hand, and
 * checks what each captured key stores on the page and shows in the key text. CapturePanel links
 * the capture first, then loads a keyboard key and focuses its key text edit; the focus is what
 * starts single-key capture. Losing that focus or unlinking the page stops capture. Each test
 * feeds press and release events with FeedKey, then reads page.LastStored(), the selected modifier
 * option and the key text. The last test renders the editor's screenshots into a temporary
 * directory and checks that both images load.
 */
#include "editors/keyassign/KeyEditorScreenshot.h"
#include "platform/input/KeyCodeTable.h"
#include "test_key_editor_support.h"

#include <QDir>
#include <QImage>

namespace holta::editors {
namespace {

using store::KeyCode;
using testing::Click;
using testing::Control;
using testing::Focus;
using testing::KeyEditorFixture;

constexpr std::uint16_t kKey = 30;
constexpr KeyCode kKeyW{0x20, 0x00, 0x1A};

// The same code with a different flag is a different key: the records test pairs 0x1d with false
// for left Ctrl and with true for right Ctrl.
constexpr platform::ScanKey kLeftCtrl{0x1d, false};
constexpr platform::ScanKey kRightShift{0x36, true};
constexpr platform::ScanKey kKeyA{0x1e, false};

// Builds a non-repeating event for key, and a release when down is false. The third field is the
// repeat flag, which KeysOutsideTheTableAndRepeatsAreIgnored sets to show that repeats are
// dropped.
CapturedKey Press(platform::ScanKey key, bool down = true) {
    return CapturedKey{key, down, false, 0};
}

// The editor on a keyboard key with its key text edit focused, so that key
// capture runs.
struct CapturePanel : KeyEditorFixture {
    // The capture is linked before the key text gains focus, because focusing is what starts
    // capture. The page's current record is a media code with W as default, so the Keyboard
    // category choice stores {0x20,0,0} at once, before any key is fed.
    CapturePanel() : KeyEditorFixture(KeyEditorDeviceKind::Keyboard) {
        editor.SetInputCapture(&capture);
        page.SetKey(kKey, {0x30, 0xCD, 0x00}, kKeyW);
        EXPECT_TRUE(editor.SelectKey(kKey));
        ChooseCategory(KeyCategory::Keyboard);
        keyText = Control<QLineEdit>(editor, "keyset_keyboard_text_edit");
        Focus(*keyText, true);
    }
    // The capture goes before the editor does.
    ~CapturePanel() override { editor.SetInputCapture(nullptr); }

    // Nothing reaches the editor from this source except what a test passes to FeedKey.
    ManualInputCapture capture;
    // Found among the editor's widgets by object name; the fixture only points at it.
    QLineEdit* keyText = nullptr;
};

// Focus in starts capture and focus out stops it, and editor.IsCapturing() follows the capture's
// running state both ways.
TEST_F(CapturePanel, FocusOnTheKeyTextRunsSingleKeyCapture) {
    EXPECT_TRUE(capture.IsRunning());
    EXPECT_EQ(capture.Kind(), CaptureKind::SingleKey);
    EXPECT_TRUE(editor.IsCapturing());
    Focus(*keyText, false);
    EXPECT_FALSE(capture.IsRunning());
    EXPECT_FALSE(editor.IsCapturing());
}

// Right Shift alone is stored with bit 0x02, not the 0x20 that CaptureKeyAssignment returns for it
// in the records test. It selects option 2 and leaves the key text empty because no ordinary key
// came.
TEST_F(CapturePanel, AModifierAloneBecomesItsLeftHandBit) {
    capture.FeedKey(Press(kRightShift));
    EXPECT_EQ(page.LastStored(), (KeyCode{0x20, 0x02, 0x00}));
    EXPECT_EQ(editor.SelectedModifier(), 2);
    EXPECT_TRUE(keyText->text().isEmpty());
}

// Option 1 is chosen before the key. The stored code joins that option's bit 0x01 with A's usage
// 0x04, and the key text names A only.
TEST_F(CapturePanel, AKeyWithTheModifierOptionChosen) {
    Click(editor, "key_ComBox_check_1");
    capture.FeedKey(Press(kKeyA));
    EXPECT_EQ(page.LastStored(), (KeyCode{0x20, 0x01, 0x04}));
    EXPECT_EQ(keyText->text(), QStringLiteral("[keyboard_key_A]"));
}

// Option -1 is left by the Keyboard category choice; capturing A then selects option 0 and stores
// no modifier bits.
TEST_F(CapturePanel, AKeyWithNoOptionChosenSelectsNone) {
    capture.FeedKey(Press(kKeyA));
    EXPECT_EQ(page.LastStored(), (KeyCode{0x20, 0x00, 0x04}));
    EXPECT_EQ(editor.SelectedModifier(), 0);
}

// Ctrl held, A pressed, both let go in the usual order: the releases must not
// turn the combination back into Ctrl alone.
TEST_F(CapturePanel, ACombinationTypedAsUsualSurvivesItsReleases) {
    // Ctrl alone is stored at once as bit 0x01 with no usage; A then completes the combination.
    capture.FeedKey(Press(kLeftCtrl));
    EXPECT_EQ(page.LastStored(), (KeyCode{0x20, 0x01, 0x00}));
    capture.FeedKey(Press(kKeyA));
    // The releases arrive after the combination is stored; the checks below show they change
    // neither the code nor the key index.
    capture.FeedKey(Press(kKeyA, false));
    capture.FeedKey(Press(kLeftCtrl, false));
    EXPECT_EQ(page.LastStored(), (KeyCode{0x20, 0x01, 0x04}));
    EXPECT_EQ(keyText->text(), QStringLiteral("[keyboard_key_A]"));
    EXPECT_EQ(editor.CurrentAssignment().keyIndex, kKey);
}

// The scan key of the modifier with this bit (0x01 left Ctrl … 0x80 right Windows key).
platform::ScanKey ModifierKey(std::uint8_t bit) {
    // Only rows before kFirstOrdinaryKeyRow are searched, and rows without a scan key are skipped.
    // A bit that has no row records a test failure and returns a default ScanKey.
    const auto& table = platform::KeyCodeTable();
    for (std::size_t r = 0; r < platform::kFirstOrdinaryKeyRow; ++r) {
        if (table[r].code.code1 == bit && table[r].scan) {
            return *table[r].scan;
        }
    }
    ADD_FAILURE() << "no modifier row for bit " << int{bit};
    return {};
}

// Each case presses its modifiers in order, taps A, releases the modifiers in the same order, then
// applies again. The last case stores only 0x01 when Ctrl and the right Windows key are held, and
// a message is expected.
TEST_F(CapturePanel, EveryHeldModifierTheRecordCanHoldIsKept) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> held;
        std::uint8_t code1;
        int option;
        int plusSigns; // modifiers named in the key text beyond the option
        // True when a message is expected because a held modifier was not stored.
        bool dropped;
    };
    const Case cases[] = {
        {"Ctrl+Shift", {0x01, 0x02}, 0x03, 0, 2, false},
        {"Ctrl+Shift+Alt", {0x01, 0x02, 0x04}, 0x07, 0, 3, false},
        {"right Ctrl", {0x10}, 0x10, 1, 1, false},
        {"right Windows key alone", {0x80}, 0x80, 4, 1, false},
        {"Ctrl with the right Windows key", {0x01, 0x80}, 0x01, 1, 0, true},
    };
    // The cases run one after another on the same panel, so each starts from the record the one
    // before it stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this case's messages count. page.stored keeps earlier entries, which does not
        // matter because only LastStored is read.
        messages.clear();
        for (const std::uint8_t bit : c.held) {
            capture.FeedKey(Press(ModifierKey(bit)));
        }
        capture.FeedKey(Press(kKeyA));
        capture.FeedKey(Press(kKeyA, false));
        for (const std::uint8_t bit : c.held) {
            capture.FeedKey(Press(ModifierKey(bit), false));
        }
        EXPECT_EQ(page.LastStored(), (KeyCode{0x20, c.code1, 0x04}));
        EXPECT_EQ(editor.SelectedModifier(), c.option);
        EXPECT_TRUE(keyText->text().endsWith(QStringLiteral("[keyboard_key_A]")))
            << keyText->text().toStdString();
        // Worked: Ctrl+Shift holds two bits, so option 0 and two plus signs; right Ctrl keeps 0x10
        // under option 1 and still adds one; Ctrl with the right Windows key keeps only the
        // option's own bit, so none.
        EXPECT_EQ(keyText->text().count(QLatin1Char('+')), c.plusSigns) << keyText->text().toStdString();
        EXPECT_EQ(!messages.empty(), c.dropped);
        // Applying again (another edit in the panel) keeps them.
        Click(editor, "key_butt_keysave");
        EXPECT_EQ(page.LastStored(), (KeyCode{0x20, c.code1, 0x04}));
    }
    // Choosing another modifier replaces the held ones.
    editor.SelectModifier(2);
    Click(editor, "key_butt_keysave");
    EXPECT_EQ(page.LastStored(), (KeyCode{0x20, 0x02, 0x04}));
}

// Scan code 0x7f with the flag set has no table row, and a repeat of A is dropped; neither adds an
// entry to page.stored.
TEST_F(CapturePanel, KeysOutsideTheTableAndRepeatsAreIgnored) {
    const std::size_t before = page.stored.size();
    capture.FeedKey(Press({0x7f, true}));
    capture.FeedKey(CapturedKey{kKeyA, true, true, 0});
    EXPECT_EQ(page.stored.size(), before);
}

// LinkPage(nullptr) stops capture, so the A fed afterwards changes nothing.
TEST_F(CapturePanel, ChangingPagesStopsCapture) {
    editor.LinkPage(nullptr);
    EXPECT_FALSE(capture.IsRunning());
    capture.FeedKey(Press(kKeyA));
    EXPECT_EQ(page.LastStored(), (KeyCode{0x20, 0x00, 0x00})) << "only the category choice was stored";
}

// The identity lookup passes text keys through unchanged. Each picture must load as an image at
// least 600 pixels wide.
TEST(KeyEditorScreenshots, WritesBothPictures) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(RenderKeyEditorScreenshots(dir.path(), [](const QString& key) { return key; }));
    for (const char* file : {"key_editor_keyboard.png", "key_editor_macro.png"}) {
        const QImage image(QDir(dir.path()).filePath(QString::fromLatin1(file)));
        EXPECT_FALSE(image.isNull()) << file;
        EXPECT_GE(image.width(), 600) << file;
    }
}

} // namespace
} // namespace holta::editors
