/*
 * Tests `WindowInputCapture`, which filters one application window. It turns keys into scan keys
 * by their native code and hands them, and while recording mouse buttons too, to a sink, while
 * swallowing the keys so neither widgets nor shortcuts see them. The fixture shows a panel with a
 * focused key-counting widget and a push button. Each test starts the capture with the fixture
 * sink or a second sink, sends events to the window, and checks what was delivered and what still
 * reached the widgets. Lock keys, clicks on real buttons and any input after `Stop` or destruction
 * must get through untouched.
 */
#include "editors/capture/WindowInputCapture.h"
#include "test_input_capture_support.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <memory>

namespace holta::editors {
namespace {

using test::CollectingSink;
using test::KeyCountingWidget;
using test::SendButton;
using test::SendKey;

// The scan code without the extended flag; `Extended` sets it. Left and right variants of a key
// differ only by that flag.
constexpr platform::ScanKey Plain(std::uint8_t scan) {
    return {scan, false};
}
constexpr platform::ScanKey Extended(std::uint8_t scan) {
    return {scan, true};
}

// A shown window with a focused widget that counts the keys reaching it and
// a button, as an editor panel would have.
class WindowCaptureTest : public ::testing::Test {
protected:
    // A parent widget is needed so the counting widget can take focus while the button sits beside
    // it in the same window.
    void SetUp() override {
        m_panel = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_panel.get());
        m_keys = new KeyCountingWidget;
        m_keys->setFocusPolicy(Qt::StrongFocus);
        m_keys->setMinimumSize(200, 40);
        m_button = new QPushButton("stop");
        m_button->setObjectName("macro_btn_stopredio");
        layout->addWidget(m_keys);
        layout->addWidget(m_button);
        m_panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
        // The window is activated and the widget focused, so key events sent to the window reach
        // `m_keys`.
        m_panel->activateWindow();
        m_keys->setFocus();
        m_window = m_panel->windowHandle();
        ASSERT_NE(m_window, nullptr);
    }

    void Press(int qtKey, std::uint32_t evdev, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        SendKey(m_window, QEvent::KeyPress, qtKey, evdev, modifiers);
    }
    void Release(int qtKey, std::uint32_t evdev, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        SendKey(m_window, QEvent::KeyRelease, qtKey, evdev, modifiers);
    }

    std::unique_ptr<QWidget> m_panel;
    KeyCountingWidget* m_keys = nullptr;
    QPushButton* m_button = nullptr;
    QWindow* m_window = nullptr;
    CollectingSink m_sink;
    // Declared last, so it is destroyed first, while the sink and the window it filters still
    // exist.
    WindowInputCapture m_capture;
};

struct KeyStep {
    QEvent::Type type;
    int qtKey;
    std::uint32_t evdev;
    Qt::KeyboardModifiers modifiers;
};

struct CapturedStep {
    platform::ScanKey scan;
    bool down;
};

TEST_F(WindowCaptureTest, KeysBecomeScanKeysOfTheTable) {
    constexpr auto P = QEvent::KeyPress;
    constexpr auto R = QEvent::KeyRelease;
    struct Case {
        const char* name;
        std::vector<KeyStep> steps;
        std::vector<CapturedStep> captured;
    };
    const Case cases[] = {
        {"left Ctrl alone",
         {{P, Qt::Key_Control, KEY_LEFTCTRL, {}}, {R, Qt::Key_Control, KEY_LEFTCTRL, Qt::ControlModifier}},
         {{Plain(0x1d), true}, {Plain(0x1d), false}}},
        {"right Shift alone",
         {{P, Qt::Key_Shift, KEY_RIGHTSHIFT, {}}, {R, Qt::Key_Shift, KEY_RIGHTSHIFT, Qt::ShiftModifier}},
         {{Extended(0x36), true}, {Extended(0x36), false}}},
        {"right Alt alone",
         {{P, Qt::Key_AltGr, KEY_RIGHTALT, {}}, {R, Qt::Key_AltGr, KEY_RIGHTALT, {}}},
         {{Extended(0x38), true}, {Extended(0x38), false}}},
        {"Ctrl+A",
         {{P, Qt::Key_Control, KEY_LEFTCTRL, {}},
          {P, Qt::Key_A, KEY_A, Qt::ControlModifier},
          {R, Qt::Key_A, KEY_A, Qt::ControlModifier},
          {R, Qt::Key_Control, KEY_LEFTCTRL, Qt::ControlModifier}},
         {{Plain(0x1d), true}, {Plain(0x1e), true}, {Plain(0x1e), false}, {Plain(0x1d), false}}},
        {"Shift+right Ctrl+F5",
         {{P, Qt::Key_Shift, KEY_LEFTSHIFT, {}},
          {P, Qt::Key_Control, KEY_RIGHTCTRL, Qt::ShiftModifier},
          {P, Qt::Key_F5, KEY_F5, Qt::ShiftModifier | Qt::ControlModifier}},
         {{Plain(0x2a), true}, {Extended(0x1d), true}, {Plain(0x3f), true}}},
        {"keypad Enter is not Enter",
         {{P, Qt::Key_Enter, KEY_KPENTER, Qt::KeypadModifier}, {P, Qt::Key_Return, KEY_ENTER, {}}},
         {{Extended(0x1c), true}, {Plain(0x1c), true}}},
        {"keys the table lacks, or without a native code, are not delivered",
         {{P, Qt::Key_VolumeUp, KEY_VOLUMEUP, {}}, {P, Qt::Key_B, 0, {}}},
         {}},
    };
    // A single `Start` serves every case. The capture stays running, and only the sink is cleared
    // between cases.
    ASSERT_TRUE(m_capture.Start(m_sink, CaptureKind::SingleKey));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sink.keys.clear();
        for (const auto& step : c.steps) {
            SendKey(m_window, step.type, step.qtKey, step.evdev, step.modifiers);
        }
        ASSERT_EQ(m_sink.keys.size(), c.captured.size());
        for (std::size_t i = 0; i < c.captured.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(m_sink.keys[i].scan, c.captured[i].scan);
            EXPECT_EQ(m_sink.keys[i].down, c.captured[i].down);
            EXPECT_FALSE(m_sink.keys[i].autoRepeat);
        }
    }
}

TEST_F(WindowCaptureTest, AutoRepeatPressesAreMarkedAndRepeatReleasesLeftOut) {
    ASSERT_TRUE(m_capture.Start(m_sink, CaptureKind::Recording));
    // Press, repeat release, repeat press, repeat release, repeat press, release: the repeat
    // releases are dropped, leaving four deliveries.
    SendKey(m_window, QEvent::KeyPress, Qt::Key_A, KEY_A);
    SendKey(m_window, QEvent::KeyRelease, Qt::Key_A, KEY_A, {}, true);
    SendKey(m_window, QEvent::KeyPress, Qt::Key_A, KEY_A, {}, true);
    SendKey(m_window, QEvent::KeyRelease, Qt::Key_A, KEY_A, {}, true);
    SendKey(m_window, QEvent::KeyPress, Qt::Key_A, KEY_A, {}, true);
    SendKey(m_window, QEvent::KeyRelease, Qt::Key_A, KEY_A);
    ASSERT_EQ(m_sink.keys.size(), 4U);
    EXPECT_TRUE(m_sink.keys[0].down);
    EXPECT_FALSE(m_sink.keys[0].autoRepeat);
    EXPECT_TRUE(m_sink.keys[1].down && m_sink.keys[1].autoRepeat);
    EXPECT_TRUE(m_sink.keys[2].down && m_sink.keys[2].autoRepeat);
    EXPECT_FALSE(m_sink.keys[3].down);
    EXPECT_FALSE(m_sink.keys[3].autoRepeat);
    // Times come from the events, so only their order is checked, not their values.
    EXPECT_LE(m_sink.keys[0].timeMs, m_sink.keys[3].timeMs);
}

TEST_F(WindowCaptureTest, KeysAreSwallowedExceptTheLockKeys) {
    struct Case {
        CaptureKind kind;
        int qtKey;
        std::uint32_t evdev;
        bool reachesWidget;
    };
    const Case cases[] = {
        {CaptureKind::SingleKey, Qt::Key_A, KEY_A, false},
        {CaptureKind::SingleKey, Qt::Key_Tab, KEY_TAB, false},
        {CaptureKind::SingleKey, Qt::Key_Escape, KEY_ESC, false},
        {CaptureKind::SingleKey, Qt::Key_VolumeUp, KEY_VOLUMEUP, false},
        {CaptureKind::SingleKey, Qt::Key_CapsLock, KEY_CAPSLOCK, true},
        {CaptureKind::SingleKey, Qt::Key_NumLock, KEY_NUMLOCK, true},
        {CaptureKind::SingleKey, Qt::Key_ScrollLock, KEY_SCROLLLOCK, true},
        {CaptureKind::SingleKey, Qt::Key_CapsLock, 0, true},
        {CaptureKind::Recording, Qt::Key_Space, KEY_SPACE, false},
        {CaptureKind::Recording, Qt::Key_NumLock, KEY_NUMLOCK, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qtKey);
        // Restarted for each case, because the kind changes between rows and `Stop` ends every
        // iteration.
        ASSERT_TRUE(m_capture.Start(m_sink, c.kind));
        m_keys->presses = 0;
        m_keys->releases = 0;
        m_sink.keys.clear();
        Press(c.qtKey, c.evdev);
        Release(c.qtKey, c.evdev);
        EXPECT_EQ(m_keys->presses, c.reachesWidget ? 1 : 0);
        EXPECT_EQ(m_keys->releases, c.reachesWidget ? 1 : 0);
        // A key that goes on to the widget is still delivered once, not again
        // on its way through the widgets.
        const bool known = c.evdev != 0 && c.evdev != KEY_VOLUMEUP;
        EXPECT_EQ(m_sink.keys.size(), known ? 2U : 0U);
        m_capture.Stop();
    }
}

TEST_F(WindowCaptureTest, ShortcutsDoNotFireWhileCapturing) {
    auto* save = new QAction(m_panel.get());
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_panel->addAction(save);
    QSignalSpy triggered(save, &QAction::triggered);
    // A window shortcut only fires in the active window, so without this the `count() == 1` check
    // after `Stop` would fail for the wrong reason.
    QApplication::setActiveWindow(m_panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_panel.get()));

    ASSERT_TRUE(m_capture.Start(m_sink, CaptureKind::SingleKey));
    // `keyClick` goes through the widget like real input, which is the path shortcuts are matched
    // on.
    QTest::keyClick(m_keys, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 0);

    m_capture.Stop();
    QTest::keyClick(m_keys, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(WindowCaptureTest, MouseButtonsWhileRecordingWithTheirScreenPosition) {
    struct Case {
        Qt::MouseButton qt;
        CapturedButton button;
    };
    const Case cases[] = {
        {Qt::LeftButton, CapturedButton::Left},       {Qt::RightButton, CapturedButton::Right},
        {Qt::MiddleButton, CapturedButton::Middle},   {Qt::BackButton, CapturedButton::Back},
        {Qt::ForwardButton, CapturedButton::Forward},
    };
    // Buttons are only delivered while recording, so the capture is started as `Recording`.
    ASSERT_TRUE(m_capture.Start(m_sink, CaptureKind::Recording));
    const QPoint local(7, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        m_sink.buttons.clear();
        SendButton(m_window, QEvent::MouseButtonPress, c.qt, local);
        SendButton(m_window, QEvent::MouseButtonRelease, c.qt, local);
        ASSERT_EQ(m_sink.buttons.size(), 2U);
        EXPECT_EQ(m_sink.buttons[0].button, c.button);
        EXPECT_TRUE(m_sink.buttons[0].down);
        EXPECT_FALSE(m_sink.buttons[1].down);
        EXPECT_TRUE(m_sink.buttons[0].positionKnown);
        // The position is the screen position of the click, mapped from the window point (7, 9).
        EXPECT_EQ(m_sink.buttons[0].globalPosition, m_window->mapToGlobal(local));
    }
}

TEST_F(WindowCaptureTest, ClicksStillWorkAndAreDeliveredOnce) {
    ASSERT_TRUE(m_capture.Start(m_sink, CaptureKind::Recording));
    QSignalSpy clicked(m_button, &QPushButton::clicked);
    // The centre of the button, expressed in panel coordinates, since `SendButton` takes
    // coordinates local to the window.
    const QPoint inButton = m_button->mapTo(m_panel.get(), m_button->rect().center());
    SendButton(m_window, QEvent::MouseButtonPress, Qt::LeftButton, inButton);
    SendButton(m_window, QEvent::MouseButtonRelease, Qt::LeftButton, inButton);
    // Unlike keys, mouse events go on to the widgets, so the button still emits `clicked` once
    // while both press and release are delivered.
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_EQ(m_sink.buttons.size(), 2U);
    EXPECT_EQ(m_sink.buttons[0].globalPosition, m_button->mapToGlobal(m_button->rect().center()));
}

TEST_F(WindowCaptureTest, KeyCaptureLeavesTheMouseAlone) {
    ASSERT_TRUE(m_capture.Start(m_sink, CaptureKind::SingleKey));
    SendButton(m_window, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    SendButton(m_window, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    EXPECT_TRUE(m_sink.buttons.empty());
}

TEST_F(WindowCaptureTest, StopLeavesNoFilterBehind) {
    ASSERT_TRUE(m_capture.Start(m_sink, CaptureKind::SingleKey));
    EXPECT_TRUE(m_capture.IsRunning());
    // A window capture never reports itself as system-wide.
    EXPECT_FALSE(m_capture.IsSystemWide());
    m_capture.Stop();
    EXPECT_FALSE(m_capture.IsRunning());
    Press(Qt::Key_A, KEY_A);
    EXPECT_EQ(m_keys->presses, 1);
    EXPECT_TRUE(m_sink.keys.empty());
    // A second `Stop` on a stopped capture must do nothing.
    m_capture.Stop();
}

TEST_F(WindowCaptureTest, DestroyingARunningCaptureLeavesNoFilterBehind) {
    {
        // A local capture on the same window: its destructor must remove the filter, or the key
        // below would not reach `m_keys`.
        WindowInputCapture capture;
        ASSERT_TRUE(capture.Start(m_sink, CaptureKind::Recording));
    }
    Press(Qt::Key_A, KEY_A);
    EXPECT_EQ(m_keys->presses, 1);
    EXPECT_TRUE(m_sink.keys.empty());
}

TEST_F(WindowCaptureTest, ASecondStartReplacesTheSink) {
    CollectingSink second;
    ASSERT_TRUE(m_capture.Start(m_sink, CaptureKind::SingleKey));
    // The second `Start` runs without a `Stop` in between, and the first sink gets nothing
    // afterwards.
    ASSERT_TRUE(m_capture.Start(second, CaptureKind::SingleKey));
    Press(Qt::Key_A, KEY_A);
    EXPECT_TRUE(m_sink.keys.empty());
    EXPECT_EQ(second.keys.size(), 1U);
    m_capture.Stop();
    Press(Qt::Key_A, KEY_A);
    // After `Stop` the second sink also stops receiving, so its count stays at 1.
    EXPECT_EQ(second.keys.size(), 1U);
}

TEST_F(WindowCaptureTest, DeliveryOffStillSwallows) {
    // With both delivery flags off the capture still filters, so keys are still kept from the
    // widget while nothing goes to the sink.
    m_capture.SetDelivery({false, false});
    ASSERT_TRUE(m_capture.Start(m_sink, CaptureKind::Recording));
    Press(Qt::Key_A, KEY_A);
    // This click at (5, 5) lands on the counting widget; with delivery off, the sink gets no
    // button.
    SendButton(m_window, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    EXPECT_EQ(m_keys->presses, 0);
    EXPECT_TRUE(m_sink.keys.empty());
    EXPECT_TRUE(m_sink.buttons.empty());
}

} // namespace
} // namespace holta::editors
