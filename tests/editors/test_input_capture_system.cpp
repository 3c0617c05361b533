/*
 * Tests `SystemInputCapture`, which reads input devices on a worker and hands keys and buttons to
 * a sink on the UI thread. `FakeDevices` stands behind the capture's device opener with pipes, so
 * a test writes evdev records into a pipe and waits for them to reach the sink. The tests fix:
 * which device roles each capture kind asks for, how records become scan keys, which source
 * (device or window) supplies each kind of input, and that stopping, restarting or destroying the
 * capture closes the devices and drops what is still queued. They also cover the fall back to
 * window capture, with or without a hint, when no devices can be read.
 */
#include "../platform/EvdevStreamFixture.h"
#include "editors/capture/MakeInputCapture.h"
#include "editors/capture/SystemInputCapture.h"
#include "test_input_capture_support.h"

#include <QCursor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace holta::editors {
namespace {

namespace evdev = platform::evdev;
using evdev::test::Bytes;
using evdev::test::Record;
using evdev::test::Report;
using test::CollectingSink;
using test::KeyCountingWidget;
using test::SendButton;
using test::SendKey;

// Stands in for /dev/input: every call opens a fresh pipe whose read end is
// handed out as a device with the given roles; the test writes into the
// latest write end.
class FakeDevices {
public:
    FakeDevices(evdev::AccessStatus status, evdev::DeviceRoles roles) : m_status(status), m_roles(roles) {}

    SystemInputCapture::DeviceOpener Opener() {
        // The lambda keeps `this`, so the `FakeDevices` must outlive every capture that uses the
        // opener.
        return [this](evdev::DeviceRoles wanted) {
            m_wanted.push_back(wanted);
            evdev::OpenResult result;
            result.access = {m_status, "fake"};
            // Any status other than `Readable`, or roles that do not overlap the request, gives a
            // result with no sources, which is the case where the capture falls back to the
            // window.
            if (m_status != evdev::AccessStatus::Readable || !m_roles.Shares(wanted)) {
                return result;
            }
            int ends[2] = {-1, -1};
            if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
                ADD_FAILURE() << "pipe";
                return result;
            }
            // Only the newest write end is kept, so `Write` and `ReaderClosed` always act on the
            // pipe handed out by the latest `Start`.
            m_writeEnd.Reset(ends[1]);
            result.sources.push_back(evdev::Source{evdev::UniqueFd(ends[0]), "fake", m_roles, true});
            return result;
        };
    }

    void Write(const std::vector<std::byte>& bytes) {
        ASSERT_EQ(::write(m_writeEnd.Get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    bool ReaderClosed() {
        const char byte = 0;
        // The write fails with `EPIPE` only once no read end is open anywhere. This needs
        // `SIGPIPE` ignored, as `SetUp` does, or the write would end the process instead.
        return ::write(m_writeEnd.Get(), &byte, 1) < 0 && errno == EPIPE;
    }

    const std::vector<evdev::DeviceRoles>& Wanted() const { return m_wanted; }

private:
    evdev::AccessStatus m_status;
    evdev::DeviceRoles m_roles;
    evdev::UniqueFd m_writeEnd;
    std::vector<evdev::DeviceRoles> m_wanted;
};

class SystemCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        m_panel = std::make_unique<KeyCountingWidget>();
        m_panel->setFocusPolicy(Qt::StrongFocus);
        m_panel->resize(200, 100);
        m_panel->show();
        // Waiting for the window to be exposed makes sure `windowHandle()` below returns a window
        // that can receive the sent events.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
        m_panel->setFocus();
        m_window = m_panel->windowHandle();
    }

    std::unique_ptr<KeyCountingWidget> m_panel;
    QWindow* m_window = nullptr;
    CollectingSink m_sink;
};

constexpr evdev::DeviceRoles kKeyboardAndMouse{true, true};

TEST_F(SystemCaptureTest, DeviceKeysReachTheSinkOnTheUiThreadAsScanKeys) {
    FakeDevices devices(evdev::AccessStatus::Readable, kKeyboardAndMouse);
    SystemInputCapture capture(devices.Opener());
    EXPECT_TRUE(capture.IsSystemWide());
    EXPECT_TRUE(capture.SystemWideHintKey().isEmpty());
    ASSERT_TRUE(capture.Start(m_sink, CaptureKind::Recording));
    EXPECT_TRUE(capture.IsSystemWide());

    // `KEY_VOLUMEUP` and the `REL_X` motion must produce nothing, so eight key records become five
    // deliveries. Value 2 is the evdev repeat value, which is why the 1700 press arrives marked as
    // auto-repeat.
    devices.Write(
        Bytes({Record(EV_KEY, KEY_RIGHTCTRL, 1, 1000), Report(1000), Record(EV_KEY, KEY_VOLUMEUP, 1, 1100),
               Report(1100), Record(EV_KEY, KEY_KPENTER, 1, 1200), Report(1200),
               Record(EV_KEY, KEY_KPENTER, 2, 1700), Report(1700), Record(EV_KEY, KEY_KPENTER, 0, 1800),
               Report(1800), Record(EV_REL, REL_X, 5, 1850), Report(1850),
               Record(EV_KEY, KEY_RIGHTCTRL, 0, 1900), Report(1900)}));
    // Delivery runs through the UI thread's event loop, which `qWaitFor` keeps running while it
    // polls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sink.keys.size() >= 5; }, 5000));
    EXPECT_TRUE(m_sink.onUiThread);

    struct Expected {
        platform::ScanKey scan;
        bool down;
        bool autoRepeat;
        std::int64_t timeMs;
    };
    const Expected expected[] = {
        {{0x1d, true}, true, false, 1000},  {{0x1c, true}, true, false, 1200},
        {{0x1c, true}, true, true, 1700},   {{0x1c, true}, false, false, 1800},
        {{0x1d, true}, false, false, 1900},
    };
    ASSERT_EQ(m_sink.keys.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_sink.keys[i].scan, expected[i].scan);
        EXPECT_EQ(m_sink.keys[i].down, expected[i].down);
        EXPECT_EQ(m_sink.keys[i].autoRepeat, expected[i].autoRepeat);
        EXPECT_EQ(m_sink.keys[i].timeMs, expected[i].timeMs);
    }
}

TEST_F(SystemCaptureTest, DeviceButtonsWhileRecordingOnly) {
    FakeDevices devices(evdev::AccessStatus::Readable, kKeyboardAndMouse);
    SystemInputCapture capture(devices.Opener());

    ASSERT_TRUE(capture.Start(m_sink, CaptureKind::Recording));
    // Recording asks for keyboards and mice; the `SingleKey` start below asks for keyboards only.
    EXPECT_EQ(devices.Wanted().back(), kKeyboardAndMouse);
    // The device gives no position; the pointer's, where the click lands,
    // lets the recorder tell a click on its own stop button.
    QCursor::setPos(321, 123);
    devices.Write(
        Bytes({Record(EV_KEY, BTN_SIDE, 1, 10), Report(10), Record(EV_KEY, BTN_SIDE, 0, 20), Report(20)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sink.buttons.size() >= 2; }, 5000));
    EXPECT_EQ(m_sink.buttons[0].button, CapturedButton::Back);
    EXPECT_TRUE(m_sink.buttons[0].down);
    EXPECT_FALSE(m_sink.buttons[1].down);
    EXPECT_TRUE(m_sink.buttons[0].positionKnown);
    EXPECT_EQ(m_sink.buttons[0].globalPosition, QPoint(321, 123));
    EXPECT_EQ(m_sink.buttons[1].timeMs, 20);

    // Key capture asks for keyboards only and never hands on a button.
    ASSERT_TRUE(capture.Start(m_sink, CaptureKind::SingleKey));
    EXPECT_EQ(devices.Wanted().back(), (evdev::DeviceRoles{true, false}));
    // The fake still hands out a device with both roles, so the `BTN_LEFT` record really reaches
    // the capture. `KEY_X` is written after it in the same stream, so once the key arrives, the
    // button has been read and dropped.
    devices.Write(Bytes({Record(EV_KEY, BTN_LEFT, 1), Report(), Record(EV_KEY, KEY_X, 1), Report()}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_sink.keys.empty(); }, 5000));
    EXPECT_EQ(m_sink.buttons.size(), 2U);
}

TEST_F(SystemCaptureTest, EachKindComesFromOneSourceOnly) {
    // The devices cover the keyboard but no mouse: keys come from the device
    // (and are still kept from the window), clicks from the window.
    FakeDevices devices(evdev::AccessStatus::Readable, {true, false});
    SystemInputCapture capture(devices.Opener());
    ASSERT_TRUE(capture.Start(m_sink, CaptureKind::Recording));

    // The device covers keys, so window keys are swallowed (no press reaches the panel) but not
    // delivered, which keeps each key from being recorded twice.
    SendKey(m_window, QEvent::KeyPress, Qt::Key_A, KEY_A);
    SendKey(m_window, QEvent::KeyRelease, Qt::Key_A, KEY_A);
    // The device has no mouse role, so the window supplies clicks, with the position mapped from
    // window coordinates.
    SendButton(m_window, QEvent::MouseButtonPress, Qt::LeftButton, {3, 4});
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_sink.keys.empty());
    EXPECT_EQ(m_panel->presses, 0);
    ASSERT_EQ(m_sink.buttons.size(), 1U);
    EXPECT_EQ(m_sink.buttons[0].globalPosition, m_window->mapToGlobal(QPoint(3, 4)));

    devices.Write(Bytes({Record(EV_KEY, KEY_A, 1), Report()}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_sink.keys.empty(); }, 5000));
    EXPECT_EQ(m_sink.keys.size(), 1U);
}

TEST_F(SystemCaptureTest, NothingArrivesAfterStopAndTheDevicesAreClosed) {
    FakeDevices devices(evdev::AccessStatus::Readable, kKeyboardAndMouse);
    SystemInputCapture capture(devices.Opener());
    ASSERT_TRUE(capture.Start(m_sink, CaptureKind::Recording));
    // Written before the stop: whether or not the worker has read it yet, it
    // must not reach a sink that was detached.
    devices.Write(Bytes({Record(EV_KEY, KEY_A, 1), Report(), Record(EV_KEY, BTN_LEFT, 1), Report()}));
    capture.Stop();
    EXPECT_FALSE(capture.IsRunning());
    EXPECT_TRUE(devices.ReaderClosed());
    // Runs the event loop for 50 ms, so any delivery still queued from the worker would have
    // arrived before the sink is checked.
    QTest::qWait(50);
    EXPECT_TRUE(m_sink.keys.empty());
    EXPECT_TRUE(m_sink.buttons.empty());

    SendKey(m_window, QEvent::KeyPress, Qt::Key_A, KEY_A);
    // Once stopped, the window is no longer filtered, so the key reaches the panel and not the
    // sink.
    EXPECT_EQ(m_panel->presses, 1);
    EXPECT_TRUE(m_sink.keys.empty());
}

TEST_F(SystemCaptureTest, ARestartDropsWhatTheFormerSessionQueued) {
    FakeDevices devices(evdev::AccessStatus::Readable, kKeyboardAndMouse);
    SystemInputCapture capture(devices.Opener());
    ASSERT_TRUE(capture.Start(m_sink, CaptureKind::Recording));
    devices.Write(Bytes({Record(EV_KEY, KEY_A, 1), Report()}));
    // Give the worker time to read and queue the key before the restart.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CollectingSink second;
    ASSERT_TRUE(capture.Start(second, CaptureKind::Recording));
    QTest::qWait(50);
    EXPECT_TRUE(m_sink.keys.empty());
    EXPECT_TRUE(second.keys.empty());
}

TEST_F(SystemCaptureTest, DestructionClosesTheDevices) {
    FakeDevices devices(evdev::AccessStatus::Readable, kKeyboardAndMouse);
    {
        SystemInputCapture capture(devices.Opener());
        ASSERT_TRUE(capture.Start(m_sink, CaptureKind::Recording));
    }
    // Leaving the scope must close the read end just as `Stop` does, and also remove the window
    // filter.
    EXPECT_TRUE(devices.ReaderClosed());
    SendKey(m_window, QEvent::KeyPress, Qt::Key_A, KEY_A);
    EXPECT_EQ(m_panel->presses, 1);
}

TEST_F(SystemCaptureTest, WithoutReadableDevicesTheWindowCaptures) {
    struct Case {
        const char* name;
        evdev::AccessStatus status;
        bool hint;
    };
    // Only a permission failure sets the system-wide hint; every other failure falls back to the
    // window silently.
    const Case cases[] = {
        {"not in the input group", evdev::AccessStatus::PermissionDenied, true},
        {"no devices at all", evdev::AccessStatus::NoDevices, false},
        {"no keyboard or mouse", evdev::AccessStatus::NoWantedDevice, false},
        {"another error", evdev::AccessStatus::Unreadable, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevices devices(c.status, kKeyboardAndMouse);
        SystemInputCapture capture(devices.Opener());
        EXPECT_FALSE(capture.IsSystemWide());
        EXPECT_EQ(capture.SystemWideHintKey(), c.hint ? QString(kSystemWideCaptureHintKey) : QString());
        // `m_sink` is shared by all cases, so it is cleared so that each case counts only its own
        // key.
        m_sink.keys.clear();
        ASSERT_TRUE(capture.Start(m_sink, CaptureKind::Recording));
        EXPECT_FALSE(capture.IsSystemWide());
        EXPECT_EQ(capture.SystemWideHintKey().isEmpty(), !c.hint);
        SendKey(m_window, QEvent::KeyPress, Qt::Key_A, KEY_A);
        // Window capture both delivers the key and swallows it, so the panel counts no press.
        EXPECT_EQ(m_sink.keys.size(), 1U);
        EXPECT_EQ(m_panel->presses, 0);
    }
}

TEST_F(SystemCaptureTest, FactoryFallsBackToTheWindowWhereThereAreNoDevices) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // An empty directory holds no devices, so the factory must return a capture that reads the
    // window.
    const auto capture = MakeInputCapture(empty.path().toStdString());
    EXPECT_FALSE(capture->IsSystemWide());
    EXPECT_TRUE(capture->SystemWideHintKey().isEmpty());
    ASSERT_TRUE(capture->Start(m_sink, CaptureKind::SingleKey));
    SendKey(m_window, QEvent::KeyPress, Qt::Key_F1, KEY_F1);
    ASSERT_EQ(m_sink.keys.size(), 1U);
    // F1 comes out as plain scan code 0x3b, worked out from `KEY_F1` as `SendKey` sends it.
    EXPECT_EQ(m_sink.keys[0].scan, (platform::ScanKey{0x3b, false}));
    capture->Stop();
}

TEST(SystemCaptureHint, EveryLanguageHasTheText) {
    for (const char* language : {"en", "zh_CN", "de"}) {
        SCOPED_TRACE(language);
        QFile file(QString(HOLTA_SOURCE_DATA_DIR) + "/lang/" + language + ".json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto texts = QJsonDocument::fromJson(file.readAll()).object();
        // The hint text in each language must contain both words, whatever else it says.
        const QString text = texts.value(kSystemWideCaptureHintKey).toString();
        EXPECT_TRUE(text.contains("input"));
        EXPECT_TRUE(text.contains("usermod"));
    }
}

} // namespace
} // namespace holta::editors
