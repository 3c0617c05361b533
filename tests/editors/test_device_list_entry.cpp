/*
 * Tests CDeviceOptionUI, the device list entry, against a FakeEntryPage whose answers are plain
 * fields and whose calls are counted. Most tests fire the entry's four timers by hand through
 * FireTimer, then check which timers are armed and at what interval; one test lets real timers
 * run. The reachability callback in EntryFixture records each page number and reachable pair and
 * shows or hides the entry, so later timer runs see that visibility. Other tests cover images and
 * names by device kind, selection with tab switching, registration by name, and preview repaints.
 */
#include "controls/ControlRegistry.h"
#include "editors/devicelist/CDeviceOptionUI.h"
#include "editors/devicelist/CMpDevicePowerUI.h"
#include "editors/devicelist/DeviceEntryPage.h"
#include "editors/devicelist/RegisterDeviceListControls.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace holta::editors {
namespace {

using Entry = CDeviceOptionUI;

// A device page whose answers the test sets and whose calls it counts.
struct FakeEntryPage final : DeviceEntryPage {
    bool connected = true;
    bool receiver = false;
    bool linkUp = true;
    // Checked before linkUp, so while this is false the value of linkUp does not matter.
    bool linkKnown = true;   // false: the receiver has not answered yet
    bool powerFlag = false;
    bool wantsRepaint = false;
    // Returned as the first value of every recorded message, hence the 4 in every expectation.
    int pageNumber = 4;

    int linkChecks = 0;
    int readAlls = 0;
    int frames = 0;
    int powerReads = 0;

    bool IsConnected() const override { return connected; }
    bool InReceiverMode() const override { return receiver; }
    link::ReceiverLink ReceiverLinkState() override {
        // Counted even when the answer is Unknown, so linkChecks shows whether the entry asked at
        // all.
        ++linkChecks;
        if (!linkKnown) {
            return link::ReceiverLink::Unknown;
        }
        return linkUp ? link::ReceiverLink::Up : link::ReceiverLink::Down;
    }
    void ReadAllFromDevice() override { ++readAlls; }
    void SendLightFrame() override { ++frames; }
    bool WantsRepaint() const override { return wantsRepaint; }
    void ReadPowerFromDevice() override { ++powerReads; }
    bool PowerStatusFlag() const override { return powerFlag; }
    int PageNumber() const override { return pageNumber; }
};

// An entry linked to a fake page; message 3331 is recorded and, like the
// main window, shows or hides the entry.
struct EntryFixture : ::testing::Test {
    FakeEntryPage page;
    Entry entry;
    std::vector<std::pair<int, int>> messages;

    EntryFixture() {
        entry.LinkPage(&page);
        // Visibility follows the last message sent: 0 hides the entry and any other value shows
        // it, which decides whether the next timer run must report a change.
        entry.SetReachabilityCallback([this](int pageNumber, int reachable) {
            messages.emplace_back(pageNumber, reachable);
            entry.SetVisible(reachable != 0);
        });
    }
};

// Start only arms the first-run timer at 500 ms; the device is not read until that timer fires.
TEST_F(EntryFixture, StartArmsTheFirstRunHalfASecondLater) {
    entry.Start();
    EXPECT_EQ(entry.TimerInterval(Entry::kFirstRunTimer), 500);
    EXPECT_EQ(page.readAlls, 0);
}

// On a wired page the first run never asks about the link. It reads the device once, stops itself,
// and arms animation at 5 ms and power at 50 ms, but not the receiver check.
TEST_F(EntryFixture, WiredFirstRunReadsTheDeviceAndStartsFramesAndPower) {
    page.powerFlag = true;
    entry.FireTimer(Entry::kFirstRunTimer);
    EXPECT_EQ(page.readAlls, 1);
    EXPECT_EQ(page.linkChecks, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(entry.IsTimerActive(Entry::kFirstRunTimer));
    EXPECT_EQ(entry.TimerInterval(Entry::kAnimationTimer), 5);
    EXPECT_EQ(entry.TimerInterval(Entry::kPowerTimer), 50);
    EXPECT_FALSE(entry.IsTimerActive(Entry::kReceiverTimer));
}

TEST_F(EntryFixture, WiredFirstRunWithoutPowerFlagLeavesPowerPollingOff) {
    entry.FireTimer(Entry::kFirstRunTimer);
    EXPECT_FALSE(entry.IsTimerActive(Entry::kPowerTimer));
}

// Traced run. With the link down the entry sends {4,0}, hides, retries at 3000 ms, and the failure
// count becomes 1. While it is still down, the entry is already hidden, so no message is sent and
// the count reaches 2. Once the link is up it sends {4,1}, reads once, resets the count to 0, and
// arms animation at 5, power at 50 and the receiver check at 2000.
TEST_F(EntryFixture, ReceiverLinkDownAtStartHidesRetriesEveryThreeSecondsAndShowsWhenUp) {
    page.receiver = true;
    page.linkUp = false;
    page.powerFlag = true;
    entry.FireTimer(Entry::kFirstRunTimer);
    EXPECT_FALSE(entry.Visible());
    EXPECT_EQ(messages, (std::vector<std::pair<int, int>>{{4, 0}}));
    EXPECT_EQ(entry.TimerInterval(Entry::kFirstRunTimer), 3000);
    EXPECT_EQ(page.readAlls, 0);
    EXPECT_FALSE(entry.IsTimerActive(Entry::kAnimationTimer));
    EXPECT_EQ(entry.FailureCount(), 1);

    // Still down: already hidden, so no second message.
    entry.FireTimer(Entry::kFirstRunTimer);
    EXPECT_EQ(messages.size(), 1U);
    EXPECT_EQ(entry.FailureCount(), 2);
    EXPECT_EQ(entry.TimerInterval(Entry::kFirstRunTimer), 3000);

    page.linkUp = true;
    entry.FireTimer(Entry::kFirstRunTimer);
    EXPECT_EQ(messages.back(), std::make_pair(4, 1));
    EXPECT_TRUE(entry.Visible());
    EXPECT_EQ(page.readAlls, 1);
    EXPECT_EQ(entry.FailureCount(), 0);
    EXPECT_FALSE(entry.IsTimerActive(Entry::kFirstRunTimer));
    EXPECT_EQ(entry.TimerInterval(Entry::kAnimationTimer), 5);
    EXPECT_EQ(entry.TimerInterval(Entry::kPowerTimer), 50);
    EXPECT_EQ(entry.TimerInterval(Entry::kReceiverTimer), 2000);
}

// At start nothing is known about the device behind the receiver: the entry
// neither reads it nor hides it, and looks again soon.
TEST_F(EntryFixture, ReceiverFirstRunWaitsForTheReceiversFirstAnswer) {
    page.receiver = true;
    page.linkKnown = false;
    // Hidden beforehand, so the later up-answer has to send {4,1} to show the entry again.
    entry.SetVisible(false);
    entry.FireTimer(Entry::kFirstRunTimer);
    EXPECT_EQ(page.readAlls, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(entry.FailureCount(), 0);
    // An Unknown answer neither counts as a failure nor sends a message; it only retries after 100
    // ms.
    EXPECT_EQ(entry.TimerInterval(Entry::kFirstRunTimer), 100);
    EXPECT_FALSE(entry.IsTimerActive(Entry::kAnimationTimer));

    page.linkKnown = true;
    entry.FireTimer(Entry::kFirstRunTimer);
    EXPECT_EQ(page.readAlls, 1);
    EXPECT_EQ(messages, (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_TRUE(entry.Visible());
}

// The device fell asleep after it was read; when it answers again it is
// shown and read again, since it may have been changed meanwhile.
TEST_F(EntryFixture, DeviceWakingBehindTheReceiverIsReadAgain) {
    page.receiver = true;
    entry.FireTimer(Entry::kFirstRunTimer);
    ASSERT_EQ(page.readAlls, 1);

    page.linkKnown = false;   // an answer on its way changes nothing
    entry.FireTimer(Entry::kReceiverTimer);
    EXPECT_TRUE(entry.Visible());
    EXPECT_EQ(page.readAlls, 1);

    page.linkKnown = true;
    page.linkUp = false;
    // Down after a successful read: the entry hides without reading. The next down run reads
    // nothing either.
    entry.FireTimer(Entry::kReceiverTimer);
    EXPECT_FALSE(entry.Visible());
    entry.FireTimer(Entry::kReceiverTimer);
    EXPECT_EQ(page.readAlls, 1);

    page.linkUp = true;
    // The first up after a down shows the entry and reads the device again. Later up runs do not
    // read again, because the entry is already visible.
    entry.FireTimer(Entry::kReceiverTimer);
    EXPECT_TRUE(entry.Visible());
    EXPECT_EQ(page.readAlls, 2);
    entry.FireTimer(Entry::kReceiverTimer);
    EXPECT_EQ(page.readAlls, 2) << "read once per wake";
}

// Nineteen failed first runs leave the count at 19; the twentieth brings it back to 0 rather than
// 20.
TEST_F(EntryFixture, ReceiverFailureCounterWrapsAtTwenty) {
    page.receiver = true;
    page.linkUp = false;
    for (int i = 0; i < 19; ++i) {
        entry.FireTimer(Entry::kFirstRunTimer);
    }
    EXPECT_EQ(entry.FailureCount(), 19);
    entry.FireTimer(Entry::kFirstRunTimer);
    EXPECT_EQ(entry.FailureCount(), 0);
}

// A receiver page that is not connected is read as if it were wired, without a link check or
// message. Power polling is still not armed even though the flag is set.
TEST_F(EntryFixture, DisconnectedReceiverPageSkipsTheLinkCheck) {
    page.receiver = true;
    page.connected = false;
    page.powerFlag = true;
    entry.FireTimer(Entry::kFirstRunTimer);
    EXPECT_EQ(page.linkChecks, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(page.readAlls, 1);
    EXPECT_FALSE(entry.IsTimerActive(Entry::kPowerTimer));
}

struct AnimationCase {
    bool connected;
    bool receiver;
    int nextInterval; // -1: not restarted
};

class AnimationTimer : public EntryFixture, public ::testing::WithParamInterface<AnimationCase> {};

// A frame is sent on every firing. The timer is rearmed at 5 ms on wired pages and 500 ms behind a
// receiver, and only while connected.
TEST_P(AnimationTimer, SendsAFrameAndRearmsOnlyWhileConnected) {
    const AnimationCase c = GetParam();
    page.connected = c.connected;
    page.receiver = c.receiver;
    entry.FireTimer(Entry::kAnimationTimer);
    EXPECT_EQ(page.frames, 1);
    EXPECT_EQ(entry.TimerInterval(Entry::kAnimationTimer), c.nextInterval);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationTimer,
                         ::testing::Values(AnimationCase{true, false, 5}, AnimationCase{true, true, 500},
                                           AnimationCase{false, false, -1}, AnimationCase{false, true, -1}));

struct PowerCase {
    bool connected;
    bool powerFlag;
    int nextInterval;
};

class PowerTimer : public EntryFixture, public ::testing::WithParamInterface<PowerCase> {};

// Power is read on every firing. The timer is rearmed at 5000 ms only while both the flag and the
// connection hold, so after the first 50 ms read it slows down.
TEST_P(PowerTimer, ReadsPowerAndRearmsWhileFlagSetAndConnected) {
    const PowerCase c = GetParam();
    page.connected = c.connected;
    page.powerFlag = c.powerFlag;
    entry.FireTimer(Entry::kPowerTimer);
    EXPECT_EQ(page.powerReads, 1);
    EXPECT_EQ(entry.TimerInterval(Entry::kPowerTimer), c.nextInterval);
}

INSTANTIATE_TEST_SUITE_P(Cases, PowerTimer,
                         ::testing::Values(PowerCase{true, true, 5000}, PowerCase{true, false, -1},
                                           PowerCase{false, true, -1}));

struct ReceiverCheckCase {
    bool receiver;
    bool connected;
    bool linkUp;
    bool visible;
    bool powerFlag;
    std::vector<int> messages; // lParam values of 3331
    int powerReads;
    int nextInterval;
};

class ReceiverCheck : public EntryFixture, public ::testing::WithParamInterface<ReceiverCheckCase> {};

// Only a change between the link state and the current visibility sends a message. A hidden entry
// coming back reads power once, and only when the power flag is set.
TEST_P(ReceiverCheck, ReportsReachabilityChangesOnly) {
    const ReceiverCheckCase c = GetParam();
    page.receiver = c.receiver;
    page.connected = c.connected;
    page.linkUp = c.linkUp;
    page.powerFlag = c.powerFlag;
    entry.SetVisible(c.visible);
    entry.FireTimer(Entry::kReceiverTimer);
    std::vector<int> sent;
    for (const auto& [pageNumber, reachable] : messages) {
        EXPECT_EQ(pageNumber, 4);
        sent.push_back(reachable);
    }
    EXPECT_EQ(sent, c.messages);
    EXPECT_EQ(page.powerReads, c.powerReads);
    EXPECT_EQ(entry.TimerInterval(Entry::kReceiverTimer), c.nextInterval);
}

// A connected receiver page rearms this check at 3000 ms, although the first run arms it at 2000.
// Wired or disconnected pages leave it stopped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiverCheck,
    ::testing::Values(
        // receiver, connected, link up, visible, power flag → messages, power reads, next
        ReceiverCheckCase{true, true, true, false, true, {1}, 1, 3000},  // came back: shown, power read once
        ReceiverCheckCase{true, true, true, false, false, {1}, 0, 3000}, // came back without power panel
        ReceiverCheckCase{true, true, true, true, true, {}, 0, 3000},    // still there
        ReceiverCheckCase{true, true, false, true, true, {0}, 0, 3000},  // went away
        ReceiverCheckCase{true, true, false, false, true, {}, 0, 3000},  // still away
        ReceiverCheckCase{false, true, true, true, true, {}, 0, -1},     // wired page: nothing
        ReceiverCheckCase{true, false, false, true, true, {}, 0, -1}));  // channel closed: stops

// An entry with no page arms nothing, even on Start, and its timer handlers must not reach for a
// page.
TEST_F(EntryFixture, WithoutAPageTimersDoNothing) {
    Entry lonely;
    lonely.Start();
    lonely.FireTimer(Entry::kFirstRunTimer);
    lonely.FireTimer(Entry::kAnimationTimer);
    EXPECT_FALSE(lonely.IsTimerActive(Entry::kFirstRunTimer));
    EXPECT_FALSE(lonely.IsTimerActive(Entry::kAnimationTimer));
}

TEST_F(EntryFixture, UnlinkingThePageStopsItsTimers) {
    page.powerFlag = true;
    entry.FireTimer(Entry::kFirstRunTimer);
    // Unlinking the page stops all four timers, so none of them can run against a page that is
    // gone.
    entry.LinkPage(nullptr);
    for (int id :
         {Entry::kAnimationTimer, Entry::kFirstRunTimer, Entry::kPowerTimer, Entry::kReceiverTimer}) {
        EXPECT_FALSE(entry.IsTimerActive(id)) << id;
    }
}

// Uses the event loop instead of FireTimer: the first run comes after about 500 ms, frames every 5
// ms, and the first power read at 50 ms, each well inside its 3000 ms wait.
TEST_F(EntryFixture, RealTimersDriveThePage) {
    page.powerFlag = true;
    entry.Start();
    QTRY_COMPARE_WITH_TIMEOUT(page.readAlls, 1, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(page.frames >= 3, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(page.powerReads, 1, 3000);
}

// --- kind, images, texts ---

struct KindCase {
    int kind;
    int subKind;
    const char* stem;
};

class EntryKind : public ::testing::TestWithParam<KindCase> {};

// Every image path is common/device_ico/<stem>_<state>.png and the name text id is
// <stem>_name_text. The device_select button's tooltip is that same id.
TEST_P(EntryKind, PicksImagesAndNameText) {
    const KindCase c = GetParam();
    Entry entry;
    entry.SetKind(c.kind, c.subKind);
    const QString stem = QString::fromLatin1(c.stem);
    EXPECT_EQ(entry.NameTextId(), stem + QStringLiteral("_name_text"));
    EXPECT_EQ(entry.ImagePath(Entry::Image::Normal),
              QStringLiteral("common/device_ico/") + stem + "_normal.png");
    EXPECT_EQ(entry.ImagePath(Entry::Image::Selected),
              QStringLiteral("common/device_ico/") + stem + "_selected.png");
    EXPECT_EQ(entry.ImagePath(Entry::Image::SynchroNormal),
              QStringLiteral("common/device_ico/") + stem + "_synchro_normal.png");
    EXPECT_EQ(entry.ImagePath(Entry::Image::SynchroSelected),
              QStringLiteral("common/device_ico/") + stem + "_synchro_selected.png");
    auto* option = entry.findChild<QAbstractButton*>(QStringLiteral("device_select"));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->toolTip(), entry.NameTextId());
}

// Kind 3 splits on sub kind (0 hard, 1 soft); kinds 4 and 7 share hd_device; kinds 0, 6 and 9 fall
// back to unknow_device.
INSTANTIATE_TEST_SUITE_P(Table, EntryKind,
                         ::testing::Values(KindCase{1, 0, "kb_device"}, KindCase{2, 0, "ms_device"},
                                           KindCase{3, 0, "hard_mp_device"}, KindCase{3, 1, "soft_mp_device"},
                                           KindCase{4, 0, "hd_device"}, KindCase{7, 0, "hd_device"},
                                           KindCase{5, 0, "hub_device"}, KindCase{0, 0, "unknow_device"},
                                           KindCase{6, 0, "unknow_device"}, KindCase{9, 0, "unknow_device"}));

TEST(EntryKindRules, NewEntryShowsTheUnknownDevice) {
    Entry entry;
    EXPECT_EQ(entry.CurrentImage(), QStringLiteral("common/device_ico/unknow_device_normal.png"));
    EXPECT_EQ(entry.NameTextId(), QStringLiteral("unknow_device_name_text"));
}

// Sub kind 2 has no row in the table, so the images and name stay those of (3, 1), while Kind and
// SubKind still report the new values.
TEST(EntryKindRules, MousePadOfUnknownSubKindKeepsItsImages) {
    Entry entry;
    entry.SetKind(3, 1);
    entry.SetKind(3, 2);
    EXPECT_EQ(entry.NameTextId(), QStringLiteral("soft_mp_device_name_text"));
    EXPECT_EQ(entry.Kind(), 3);
    EXPECT_EQ(entry.SubKind(), 2);
}

TEST(EntryKindRules, NameFollowsTheLanguageUntilSetExplicitly) {
    Entry entry;
    // The name comes from the text lookup only until SetName is called. After that, SetKind with
    // the same kind keeps the explicit name.
    entry.SetTextLookup(
        [](const QString& key) { return key == "kb_device_name_text" ? QString("Keyboard") : QString(); });
    entry.SetKind(1, 0);
    EXPECT_EQ(entry.Name(), QStringLiteral("Keyboard"));
    entry.SetName(QStringLiteral("My board"));
    entry.SetKind(1, 0);
    EXPECT_EQ(entry.Name(), QStringLiteral("My board"));
}

// --- selection, synchronised images, tabs ---

TEST(EntrySelection, ImagesFollowSelectionAndSynchronisedState) {
    Entry entry;
    entry.SetKind(2, 0);
    // The spy shows that one change of the synchronised state emits exactly one signal.
    QSignalSpy synchro(&entry, &Entry::synchronisedChanged);
    EXPECT_EQ(entry.CurrentImage(), QStringLiteral("common/device_ico/ms_device_normal.png"));
    entry.Select(true);
    EXPECT_EQ(entry.CurrentImage(), QStringLiteral("common/device_ico/ms_device_selected.png"));
    entry.SetSynchronised(true);
    EXPECT_TRUE(entry.Synchronised());
    EXPECT_EQ(synchro.count(), 1);
    // With both states set, the synchro variant takes precedence over the plain one and keeps its
    // selected or normal suffix.
    EXPECT_EQ(entry.CurrentImage(), QStringLiteral("common/device_ico/ms_device_synchro_selected.png"));
    entry.Select(false);
    EXPECT_EQ(entry.CurrentImage(), QStringLiteral("common/device_ico/ms_device_synchro_normal.png"));
    entry.SetSynchronised(false);
    EXPECT_EQ(entry.CurrentImage(), QStringLiteral("common/device_ico/ms_device_normal.png"));
}

TEST(EntrySelection, SynchronisedOptionHiddenUntilAsked) {
    QWidget window;
    auto* entry = new Entry(&window);
    // The window is shown so that isVisible reflects the toggle's own state and not just an
    // unshown parent.
    window.show();
    auto* toggle = entry->findChild<QAbstractButton*>(QStringLiteral("synchro_device_select"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isVisible());
    entry->ShowSynchronisedOption(true);
    EXPECT_TRUE(toggle->isVisible());
    entry->ShowSynchronisedOption(false);
    EXPECT_FALSE(toggle->isVisible());
}

TEST(EntrySelection, SelectingNotifiesSwitchesTheBoundTabAndClearsTheGroup) {
    QWidget window;
    auto* tabs = new QStackedWidget(&window);
    // The entries find the tab widget by this object name among the window's widgets, through
    // BindTab.
    tabs->setObjectName(QStringLiteral("main_tab"));
    for (int i = 0; i < 3; ++i) {
        tabs->addWidget(new QWidget);
    }
    auto* first = new Entry(&window);
    auto* second = new Entry(&window);
    for (Entry* e : {first, second}) {
        e->SetGroup(QStringLiteral("device_group"));
        // Sized so that the click point (150, 30) used below falls inside the card.
        e->resize(300, 60);
    }
    first->BindTab(QStringLiteral("main_tab"), 1);
    second->BindTab(QStringLiteral("main_tab"), 2);
    EXPECT_EQ(second->BoundTabName(), QStringLiteral("main_tab"));
    EXPECT_EQ(second->BoundTabIndex(), 2);
    QStringList notes;
    first->SetNotifier([&](const QString& type, const QVariant&, const QVariant&) { notes << type; });

    first->Select(true);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(notes, QStringList{QStringLiteral("selectchanged")});
    // Both entries share device_group, so selecting the second one clears the first and switches
    // the tab to index 2.
    second->Select(true);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_FALSE(first->Selected());
    EXPECT_TRUE(second->Selected());

    // A click on the card selects it; a click on a selected card keeps it selected.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_TRUE(first->Selected());
    EXPECT_FALSE(second->Selected());
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_TRUE(first->Selected());
    // Only the first entry has a notifier, and over this whole sequence it gets exactly two notes.
    EXPECT_EQ(notes.size(), 2);
}

TEST(EntrySelection, SecondTabKeepsItsIndexForNegativeValues) {
    // With no second tab set, the index starts at -1.
    Entry entry;
    EXPECT_EQ(entry.SecondTabIndex(), -1);
    entry.SetSecondTab(QStringLiteral("light_tab"), 3);
    // A negative index replaces the name but keeps the earlier index 3.
    entry.SetSecondTab(QStringLiteral("other_tab"), -1);
    EXPECT_EQ(entry.SecondTabName(), QStringLiteral("other_tab"));
    EXPECT_EQ(entry.SecondTabIndex(), 3);
}

TEST(EntrySelection, SetVisibleStoresTheFlagAndHides) {
    QWidget window;
    auto* entry = new Entry(&window);
    window.show();
    // A new entry reports Visible() as true; SetVisible(false) clears that flag and also hides the
    // widget.
    EXPECT_TRUE(entry->Visible());
    entry->SetVisible(false);
    EXPECT_FALSE(entry->Visible());
    EXPECT_FALSE(entry->isVisible());
}

TEST(DeviceListRegistration, CreatesBothControlsByClassAndElementName) {
    controls::ControlRegistry registry;
    RegisterDeviceListControls(registry);
    QWidget parent;
    // The entry is created under its class name and both spellings of the element name, including
    // lowercase.
    for (const char* name : {"CDeviceOptionUI", "DeviceOption", "deviceoption"}) {
        EXPECT_NE(qobject_cast<Entry*>(registry.Create(QString::fromLatin1(name), &parent)), nullptr) << name;
    }
    for (const char* name : {"CMpDevicePowerUI", "MpDevicePower"}) {
        EXPECT_NE(qobject_cast<CMpDevicePowerUI*>(registry.Create(QString::fromLatin1(name), &parent)),
                  nullptr)
            << name;
    }
}

} // namespace
} // namespace holta::editors

namespace holta::editors {
namespace {

// Counts how often it is painted.
class PaintCounter final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* /*event*/) override { ++paints; }
};

struct RepaintCase {
    bool selected;
    bool wantsRepaint;
    bool repainted;
};

class AnimationRepaint : public EntryFixture, public ::testing::WithParamInterface<RepaintCase> {};

// A repaint is expected only when the entry is selected and the page asks for it. Deselected
// entries leave the preview alone even when the page asks.
TEST_P(AnimationRepaint, RepaintsThePreviewOnlyForTheSelectedEntryWhenThePageAsks) {
    const RepaintCase c = GetParam();
    PaintCounter preview;
    preview.resize(50, 50);
    preview.show();
    // Lets the first show-time paint happen; paints is then reset, so only repaints caused by the
    // timer are counted.
    QCoreApplication::processEvents();
    preview.paints = 0;
    entry.SetRepaintControl(&preview);
    entry.Select(c.selected);
    page.wantsRepaint = c.wantsRepaint;
    entry.FireTimer(Entry::kAnimationTimer);
    // Repaints are delivered through the event loop, so they are flushed before counting.
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.paints > 0, c.repainted);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationRepaint,
                         ::testing::Values(RepaintCase{true, true, true}, RepaintCase{true, false, false},
                                           RepaintCase{false, true, false}));

} // namespace
} // namespace holta::editors
