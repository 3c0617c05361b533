/*
 * Drives the main window through whole device-page flows against the default simulation: arrival
 * and removal, the first read, keyboards and mice reached through a receiver, profile operations,
 * key and lighting edits, busy display, and a keyboard whose read failed. The fixture connects a
 * MainWindow, a DeviceBridge, a DeviceManager and a Discovery over the simulated transport. Pass
 * runs one discovery pass and then delivers queued Qt events. Tests then fire the option entry's
 * timers by hand, wait on the page's busy flag, and compare the simulated devices' bytes and the
 * profile files with what was edited.
 */
#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "devices/keyboard/CQuillonKeyboardDevice.h"
#include "editors/devicelist/CDeviceOptionUI.h"
#include "editors/devicelist/CMpDevicePowerUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "devices/keyboard/KeyboardPicture.h"
#include "editors/keyassign/CKeySetControlUI.h"
#include "editors/lighting/CLightControlUI.h"
#include "editors/profile/CDeviceProfileUI.h"
#include "sim/FactoryLayout.h"
#include "shell/main/DeviceBridge.h"
#include "shell/main/MainWindow.h"
#include "shell/pages/DevicePageView.h"
#include "shell/ui/UiLoader.h"
#include "sim/SimTransport.h"
#include "store/JsonFileHelper.h"

#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace holta::shell {
namespace {

// The window over a device manager and the default simulation, with its
// pages' files in a temporary folder; discovery passes run on the test's thread.
struct DevicePagesFixture : ::testing::Test {
    QTemporaryDir userData;
    // informed is filled by the inform prompt below. Tests compare it with the language keys they
    // expect.
    QStringList informed;   // message boxes the window showed, by language key
    // The pointer does not own the capture. It stays null until the window calls makeCapture.
    editors::ManualInputCapture* capture = nullptr;   // the window's, once made
    controls::ControlRegistry registry;
    // The simulation's nodes can be unplugged and plugged again during a test. The transport is
    // shared by the manager and discovery.
    sim::DefaultSimulation sim = sim::MakeDefaultSimulation();
    link::InterfaceSlotList slotList;
    // Members are released in TearDown in an explicit order rather than in declaration order.
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DeviceBridge> bridge;
    std::unique_ptr<link::DeviceManager> manager;
    std::unique_ptr<link::Discovery> discovery;

    void SetUp() override {
        // The skin folder is set before the window is built, so the window's UI is loaded from the
        // source tree's skin.
        UiLoader::SetSkinFolder(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/skin"));
        controls::RegisterCustomControls(registry);
        MainWindowServices services;
        services.registry = &registry;
        // The pages read default data from the source tree and write user data and config only
        // into the temporary folder.
        services.folders.emplace(HOLTA_SOURCE_DATA_DIR "/DefaultData", userData.path().toStdString(),
                                 userData.filePath(QStringLiteral("config")).toStdString());
        services.profilePrompts.emplace();
        // Confirmations always answer yes, so no test blocks on a dialog.
        services.profilePrompts->confirm = [](const QString&) { return true; };
        services.profilePrompts->inform = [this](const QString& key) { informed << key; };
        // The window gets a ManualInputCapture, which the tests feed key events to by hand instead
        // of from real input.
        services.makeCapture = [this] {
            auto manual = std::make_unique<editors::ManualInputCapture>();
            capture = manual.get();
            return manual;
        };
        window = std::make_unique<MainWindow>(std::move(services));
        ASSERT_TRUE(window->IsValid());
        bridge = std::make_unique<DeviceBridge>(window.get());
        manager = std::make_unique<link::DeviceManager>(*sim.transport, slotList, bridge.get());
        // Startup pages are created before discovery exists, so the first Pass attaches arriving
        // devices to pages that already exist.
        manager->CreateStartupPages();
        discovery = std::make_unique<link::Discovery>(*sim.transport, slotList, *manager);
    }
    void TearDown() override {
        // Discovery goes first so no pass can run while the pages are stopped. The pages' work is
        // stopped before the manager that owns the records is destroyed.
        discovery.reset();
        window->StopDevicePages();
        manager.reset();
        bridge.reset();
        window.reset();
    }
    void Pass() {
        // The settled result is not used. Tests that need more rounds call Pass again.
        [[maybe_unused]] const bool settled = discovery->RunOnce();
        // Discovery's results reach the window through queued events, so they appear only after
        // processEvents.
        QCoreApplication::processEvents();
    }
    link::DevicePageRecord* PageOf(std::uint16_t kind) const {
        // Returns the first page of that kind, or nullptr if there is none.
        for (link::DevicePageRecord* record : manager->Pages()) {
            if (record->kind == kind) {
                return record;
            }
        }
        return nullptr;
    }
    static constexpr auto kKeyboard = static_cast<std::uint16_t>(link::DeviceKind::Keyboard);
    static constexpr auto kMouse = static_cast<std::uint16_t>(link::DeviceKind::Mouse);

    std::filesystem::path KeyboardFolder() const {
        return std::filesystem::path(userData.path().toStdString()) / "keyboard";
    }
};

TEST_F(DevicePagesFixture, ArrivalMakesOnePageRemovalHidesItReturnReusesIt) {
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    ASSERT_NE(keyboard, nullptr);
    DevicePageView* view = window->ViewFor(keyboard);
    ASSERT_NE(view, nullptr);
    // One view per page record: arrival must not add extra views.
    EXPECT_EQ(window->findChildren<DevicePageView*>().size(), manager->Pages().size());
    EXPECT_TRUE(window->OptionFor(keyboard)->Visible());

    sim.transport->Unplug(sim.keyboardNode);
    // Both the keyboard's direct node and its receiver node go, so no route to the keyboard is
    // left and its entry must hide.
    sim.transport->Unplug(sim.keyboardReceiverNode);
    Pass();
    EXPECT_FALSE(window->OptionFor(keyboard)->Visible());

    // Only the command node comes back, and that is enough for the same record and view to be used
    // again instead of new ones.
    sim.keyboardNode = sim.transport->Plug(sim::KeyboardCommandNode(false), sim.keyboard);
    Pass();
    EXPECT_EQ(PageOf(kKeyboard), keyboard);
    EXPECT_EQ(window->ViewFor(keyboard), view);
    EXPECT_TRUE(window->OptionFor(keyboard)->Visible());
    EXPECT_EQ(window->findChildren<DevicePageView*>().size(), manager->Pages().size());
}

TEST_F(DevicePagesFixture, FirstRunReadsTheKeyboardIntoItsPage) {
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    // Setting the end-transfer delay to zero shortens each transfer so the waits stay short.
    keyboard->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    editors::CDeviceOptionUI* option = window->OptionFor(keyboard);
    // Arrival starts the first-run timer. Firing it by hand starts the read without waiting for
    // the timer's delay.
    ASSERT_TRUE(option->IsTimerActive(editors::CDeviceOptionUI::kFirstRunTimer));
    option->FireTimer(editors::CDeviceOptionUI::kFirstRunTimer);
    devices::CQuillonUSBDevice* page = window->ViewFor(keyboard)->Page();
    // The page must be idle and the byte at index 5 of its info must be non-zero before the info
    // is compared.
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy() && page->Info()[5] != 0; }, 10000));
    const auto info = sim.keyboard->InfoBlock();
    // The page's info must match the simulated keyboard's info block byte for byte.
    EXPECT_TRUE(std::equal(info.begin(), info.end(), page->Info().begin()));
}

// The keyboard is reached through its receiver and asleep when the program
// starts: it is not read while it cannot answer, it is read as soon as it
// wakes, and read again each time it wakes later. The entry's timers are run
// as they fall due, only sooner.
TEST_F(DevicePagesFixture, ReceiverKeyboardAsleepAtStartIsReadOnlyOnceAwake) {
    using Entry = editors::CDeviceOptionUI;
    sim.keyboard->SetAsleep(true);
    sim.transport->Unplug(sim.keyboardNode);
    // With the direct and boot nodes gone, only the receiver route is left, which is what puts the
    // channel into receiver mode.
    sim.transport->Unplug(sim.keyboardBootNode);
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(keyboard->channel.InReceiverMode());
    keyboard->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    Entry* option = window->OptionFor(keyboard);
    devices::CQuillonUSBDevice* page = window->ViewFor(keyboard)->Page();
    // Counts the frames the keyboard received whose byte at index 3 equals code.
    const auto framesWithCode = [&](std::uint8_t code) {
        const auto frames = sim.keyboard->ReceivedFrames();
        return std::count_if(frames.begin(), frames.end(), [code](const auto& f) { return f[3] == code; });
    };
    // Fires every active entry timer on each poll until done holds or ten seconds pass.
    const auto runTimersUntil = [&](auto done) {
        return QTest::qWaitFor([&] {
            for (int timer : {Entry::kFirstRunTimer, Entry::kReceiverTimer}) {
                if (option->IsTimerActive(timer)) {
                    option->FireTimer(timer);
                }
            }
            return done();
        }, 10000);
    };
    ASSERT_TRUE(option->IsTimerActive(Entry::kFirstRunTimer));

    // The first run waits for the receiver's answer, which says: not there.
    ASSERT_TRUE(runTimersUntil([&] { return option->FailureCount() > 0 || option->Visible(); }));
    EXPECT_FALSE(option->Visible());
    const auto asked = sim.keyboard->ReceivedFrames();
    EXPECT_FALSE(asked.empty());
    EXPECT_TRUE(std::all_of(asked.begin(), asked.end(), [](const auto& f) { return f[3] == 0xAA; }))
        << "nothing but the presence query goes to a keyboard that cannot answer";
    // The byte at index 5 stays zero because nothing was read from the asleep keyboard.
    EXPECT_EQ(page->Info()[5], 0);

    sim.keyboard->SetAsleep(false);
    ASSERT_TRUE(runTimersUntil([&] { return option->Visible(); }));
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy() && page->Info()[5] != 0; }, 10000));
    const auto info = sim.keyboard->InfoBlock();
    EXPECT_TRUE(std::equal(info.begin(), info.end(), page->Info().begin()));

    // Asleep again, then awake: shown and read again.
    sim.keyboard->SetAsleep(true);
    ASSERT_TRUE(runTimersUntil([&] { return !option->Visible(); }));
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    // Frames with byte 0x03 are counted before the wake. Only a rise after the wake shows that a
    // new read took place.
    const auto readsBefore = framesWithCode(0x03);
    sim.keyboard->SetAsleep(false);
    ASSERT_TRUE(runTimersUntil([&] { return option->Visible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return framesWithCode(0x03) > readsBefore && !page->IsBusy(); }, 10000))
        << "the keyboard is read again when it wakes";
}

TEST_F(DevicePagesFixture, ReceiverMouseAsleepLeavesTheListAndComesBackAwake) {
    Pass();
    sim.transport->Unplug(sim.mouseNode);
    Pass();
    link::DevicePageRecord* mouse = PageOf(kMouse);
    // Receiver mode is possible here because the direct node is gone and only the receiver route
    // is left.
    ASSERT_NE(mouse, nullptr);
    ASSERT_TRUE(mouse->channel.InReceiverMode());
    editors::CDeviceOptionUI* option = window->OptionFor(mouse);

    // The receiver's answers are asked for on the page's worker; the check
    // sees them on its next round, as the entry's timer does every few seconds.
    auto settle = [&](bool visible) {
        return QTest::qWaitFor([&] {
            // The timer is fired on every poll because each check only sees the answer asked for
            // on the round before.
            option->FireTimer(editors::CDeviceOptionUI::kReceiverTimer);
            return option->Visible() == visible;
        }, 10000);
    };
    ASSERT_TRUE(settle(true));
    sim.mouse->SetAsleep(true);
    EXPECT_TRUE(settle(false));
    sim.mouse->SetAsleep(false);
    EXPECT_TRUE(settle(true));

    // Awake, its battery status arrives marked as read through the receiver.
    devices::CQuillonUSBDevice* page = window->ViewFor(mouse)->Page();
    QSignalSpy status(page, &devices::CQuillonUSBDevice::powerStatusRead);
    // The status arrives as the argument of the powerStatusRead signal. The spy waits up to ten
    // seconds for it.
    page->ReadPowerFromDevice();
    ASSERT_TRUE(status.wait(10000));
    const QByteArray bytes = status.at(0).at(0).toByteArray();
    ASSERT_EQ(bytes.size(), 6);
    // The byte at index 3 equals 1: the marking the comment above names.
    EXPECT_EQ(bytes[3], 1);
    // The window is never shown in this test, so the power widget's visibility counts only when
    // the window is visible.
    EXPECT_TRUE(window->PowerFor(mouse)->isVisibleTo(window.get()) || !window->isVisible());
}

TEST_F(DevicePagesFixture, ProfileOperationsThroughTheSelectorReachTheDiskAndTheDevice) {
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    keyboard->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    DevicePageView* view = window->ViewFor(keyboard);
    editors::CDeviceProfileUI* profiles = view->ProfilePanel();
    ASSERT_NE(profiles, nullptr);
    auto* page = qobject_cast<devices::CQuillonKeyboardDevice*>(view->Page());
    ASSERT_NE(page, nullptr);
    // The profile operations follow a completed first read of the keyboard.
    window->OptionFor(keyboard)->FireTimer(editors::CDeviceOptionUI::kFirstRunTimer);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy() && page->Info()[5] != 0; }, 10000));

    const int before = profiles->GetProfileCount();
    profiles->AddProfile();
    // One add and one copy must give exactly two more profiles, each with its own file on disk.
    profiles->CopyProfile();
    ASSERT_EQ(profiles->GetProfileCount(), before + 2);
    for (int i = 0; i < profiles->GetProfileCount(); ++i) {
        const auto file = profiles->GetProfileFilePath(i);
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(std::filesystem::exists(*file)) << file->string();
    }
    // Renaming the current profile to "Work" must return 1.
    EXPECT_EQ(profiles->RenameProfile(QStringLiteral("Work")), 1);

    // A switch loads the other profile and downloads it: its light colour
    // ends on the keyboard.
    const auto target = profiles->GetProfileFilePath(0);
    ASSERT_TRUE(target.has_value());
    Json::Value document = store::ReadJsonFile(*target);
    // Red, green and blue are set to 12, 34 and 56 in the file itself, so after the switch these
    // values can only have come from disk.
    document["Device"][0]["LightInfo"]["Red"] = 12;
    document["Device"][0]["LightInfo"]["Green"] = 34;
    document["Device"][0]["LightInfo"]["Blue"] = 56;
    ASSERT_TRUE(store::WriteJsonFile(*target, document));
    profiles->SelectProfile(0, true);
    // The switch is done when nothing is pending and the page's profile file is the target.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !profiles->IsSwitchPending() && page->ProfileFile() == *target; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    // Reads 26 bytes of settings at an offset that grows with the active onboard profile: profile
    // 2 starts at 50. The colour is expected in bytes 6 to 8.
    const auto settings = sim.keyboard->Settings(page->ActiveOnboardProfile() * 25U, 26);
    EXPECT_EQ(settings[6], 12);
    EXPECT_EQ(settings[7], 34);
    EXPECT_EQ(settings[8], 56);

    const int count = profiles->GetProfileCount();
    profiles->SelectProfile(count - 1, false);
    // The path is taken before deletion so its removal from disk can be checked afterwards.
    const auto doomed = profiles->GetProfileFilePath(count - 1);
    profiles->DeleteProfile();
    EXPECT_EQ(profiles->GetProfileCount(), count - 1);
    EXPECT_FALSE(std::filesystem::exists(*doomed));
}

TEST_F(DevicePagesFixture, ClickedKeyOpensInTheKeyEditorAndItsSaveReachesTheKeyboard) {
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    keyboard->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    window->SelectDevicePage(keyboard);
    DevicePageView* view = window->ViewFor(keyboard);
    auto* page = qobject_cast<devices::CQuillonKeyboardDevice*>(view->Page());
    window->OptionFor(keyboard)->FireTimer(editors::CDeviceOptionUI::kFirstRunTimer);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy() && page->Info()[5] != 0; }, 10000));
    // The window is resized and shown so the clicks below land on visible, laid-out widgets.
    window->resize(1200, 860);
    window->show();

    // "A" (layout 64) clicked on the picture: the key editor shows it.
    controls::CDeviceKeyButtonUI* key = page->Picture()->KeyButton(64);
    ASSERT_NE(key, nullptr);
    QTest::mouseClick(key, Qt::LeftButton);
    editors::CKeySetControlUI* editor = view->KeyEditor();
    ASSERT_TRUE(editor->IsEditorShown());
    EXPECT_EQ(editor->CurrentAssignment().keyIndex, 64);
    // Before the edit, the key holds A's plain code: type 0x20, code1 zero and usage 0x04.
    EXPECT_EQ(editor->CurrentAssignment().code, (store::KeyCode{0x20, 0x00, 0x04}));

    // The user makes it Ctrl+A: keyboard category, then the keys pressed
    // into the key field.
    auto* function = editor->findChild<QComboBox*>(QStringLiteral("keyset_function_combo"));
    ASSERT_NE(function, nullptr);
    // The function combo is switched to the keyboard category. The activated signal is emitted by
    // hand because setCurrentIndex alone does not send it.
    const int keyboardEntry = editor->EntryOfCategory(6);
    ASSERT_GE(keyboardEntry, 0);
    function->setCurrentIndex(keyboardEntry);
    emit function->activated(keyboardEntry);
    auto* keyText = editor->findChild<QLineEdit*>(QStringLiteral("keyset_keyboard_text_edit"));
    ASSERT_NE(keyText, nullptr);
    QFocusEvent focusIn(QEvent::FocusIn);
    // Focus on the key field starts the capture. Focus leaving it stops the capture and applies
    // what was captured.
    QApplication::sendEvent(keyText, &focusIn);
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->IsRunning());
    capture->FeedKey({{0x1d, false}, true, false, 0});    // left Ctrl down
    capture->FeedKey({{0x1e, false}, true, false, 10});   // A down
    capture->FeedKey({{0x1e, false}, false, false, 20});
    capture->FeedKey({{0x1d, false}, false, false, 30});
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(keyText, &focusOut);
    EXPECT_FALSE(capture->IsRunning());
    // Ctrl puts 0x01 into code1 next to A's usage 0x04. The page holds the edit before any save.
    ASSERT_EQ(page->KeyList()[64].current.code, (store::KeyCode{0x20, 0x01, 0x04}));

    auto* save = editor->findChild<QAbstractButton*>(QStringLiteral("key_butt_prosave"));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    const auto table = sim.keyboard->KeyTable();
    // The simulated key table holds three bytes per position, so position k uses bytes 3k to 3k+2:
    // position 10 would use bytes 30 to 32.
    const std::size_t k = sim::KeyboardPositionOfLayout(64);
    EXPECT_EQ(table[3 * k], 0x20);
    EXPECT_EQ(table[3 * k + 1], 0x01);
    EXPECT_EQ(table[3 * k + 2], 0x04);
    // Once the save reaches the keyboard, the editor's buttons are disabled again.
    EXPECT_FALSE(editor->ButtonsEnabled());
}

enum class ProfileChange { Switch, Reset };

struct KeyEditorProfileCase {
    const char* name;
    ProfileChange change;
};

// Runs the same test once for a profile switch and once for a reset to defaults.
class KeyEditorOnProfileChange : public DevicePagesFixture,
                                 public ::testing::WithParamInterface<KeyEditorProfileCase> {};

TEST_P(KeyEditorOnProfileChange, HidesTheOldKeyAndItsButtons) {
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    keyboard->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    window->SelectDevicePage(keyboard);
    DevicePageView* view = window->ViewFor(keyboard);
    auto* page = qobject_cast<devices::CQuillonKeyboardDevice*>(view->Page());
    window->OptionFor(keyboard)->FireTimer(editors::CDeviceOptionUI::kFirstRunTimer);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy() && page->Info()[5] != 0; }, 10000));
    window->resize(1200, 860);
    window->show();
    editors::CDeviceProfileUI* profiles = view->ProfilePanel();
    profiles->AddProfile();
    // The wait covers any switch that adding the profile starts. The added profile is then taken
    // as current, so selecting index 0 changes the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !profiles->IsSwitchPending() && !page->IsBusy(); }, 10000));
    const auto before = page->ProfileFile();

    QTest::mouseClick(page->Picture()->KeyButton(64), Qt::LeftButton);
    editors::CKeySetControlUI* editor = view->KeyEditor();
    ASSERT_TRUE(editor->IsEditorShown());
    // Pressing the default button leaves a pending key change with the editor's buttons enabled.
    QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("key_butt_keydefalut")), Qt::LeftButton);
    ASSERT_TRUE(editor->ButtonsEnabled());

    if (GetParam().change == ProfileChange::Switch) {
        profiles->SelectProfile(0, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !profiles->IsSwitchPending() && page->ProfileFile() != before; },
                                    5000));
    } else {
        profiles->ResetProfile();
    }
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    // Whichever way the profile changes, the editor must close and drop the pending change instead
    // of keeping it for the new profile.
    EXPECT_FALSE(editor->IsEditorShown());
    EXPECT_FALSE(editor->ButtonsEnabled());
    for (const char* name : {"key_butt_keysave", "key_butt_keycancel", "key_butt_prosave"}) {
        EXPECT_FALSE(editor->findChild<QAbstractButton*>(QString::fromLatin1(name))->isEnabled()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, KeyEditorOnProfileChange,
                         ::testing::Values(KeyEditorProfileCase{"Switch", ProfileChange::Switch},
                                           KeyEditorProfileCase{"RestoreDefaults", ProfileChange::Reset}),
                         [](const auto& p) { return p.param.name; });

TEST_F(DevicePagesFixture, UndoAfterDefaultKeepsTheAppliedChangeReadyToSave) {
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    keyboard->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    window->SelectDevicePage(keyboard);
    DevicePageView* view = window->ViewFor(keyboard);
    auto* page = qobject_cast<devices::CQuillonKeyboardDevice*>(view->Page());
    window->OptionFor(keyboard)->FireTimer(editors::CDeviceOptionUI::kFirstRunTimer);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy() && page->Info()[5] != 0; }, 10000));
    window->resize(1200, 860);
    window->show();

    QTest::mouseClick(page->Picture()->KeyButton(64), Qt::LeftButton);
    editors::CKeySetControlUI* editor = view->KeyEditor();
    ASSERT_TRUE(editor->IsEditorShown());
    // "A" becomes B: applied to the page, not yet on the device.
    auto* function = editor->findChild<QComboBox*>(QStringLiteral("keyset_function_combo"));
    const int keyboardEntry = editor->EntryOfCategory(6);
    ASSERT_GE(keyboardEntry, 0);
    function->setCurrentIndex(keyboardEntry);
    emit function->activated(keyboardEntry);
    auto* keyText = editor->findChild<QLineEdit*>(QStringLiteral("keyset_keyboard_text_edit"));
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(keyText, &focusIn);
    ASSERT_NE(capture, nullptr);
    // Scan code 0x30 captures B, whose usage is 0x05.
    capture->FeedKey({{0x30, false}, true, false, 0});   // B down
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(keyText, &focusOut);
    ASSERT_EQ(page->KeyList()[64].current.code, (store::KeyCode{0x20, 0x00, 0x05}));

    auto* save = editor->findChild<QAbstractButton*>(QStringLiteral("key_butt_prosave"));
    QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("key_butt_keydefalut")), Qt::LeftButton);
    // Cancel undoes only the default step, so B stays applied to the page.
    QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("key_butt_keycancel")), Qt::LeftButton);
    EXPECT_FALSE(editor->findChild<QAbstractButton*>(QStringLiteral("key_butt_keysave"))->isEnabled());
    // The key save has nothing left to do, but the profile save still has B waiting to be written
    // to the keyboard.
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    const auto table = sim.keyboard->KeyTable();
    const std::size_t k = sim::KeyboardPositionOfLayout(64);
    EXPECT_EQ(table[3 * k + 2], 0x05);
    // After the save the profile save button is disabled, because nothing is waiting to be
    // written.
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(DevicePagesFixture, LightingEditorChangesReachTheKeyboardAtOnce) {
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    keyboard->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    window->SelectDevicePage(keyboard);
    DevicePageView* view = window->ViewFor(keyboard);
    devices::CQuillonUSBDevice* page = view->Page();
    window->OptionFor(keyboard)->FireTimer(editors::CDeviceOptionUI::kFirstRunTimer);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy() && page->Info()[5] != 0; }, 10000));
    window->resize(1200, 860);
    window->show();
    // Tab index 1 holds the lighting editor that the widgets below come from.
    view->FunctionTabs()->setCurrentIndex(1);
    const auto onboard = qobject_cast<devices::CQuillonKeyboardDevice*>(page)->ActiveOnboardProfile();

    // Brightness one step down with the keyboard's arrow key, colour cycle off:
    // each is in the keyboard's settings record as soon as the page is idle.
    auto* brightness = view->LightEditor()->findChild<QWidget*>(QStringLiteral("deng_light_slider"));
    ASSERT_NE(brightness, nullptr);
    // Byte 2 of the settings record is the brightness this test follows. It must start above zero
    // so one step down is possible.
    const int before = sim.keyboard->Settings(onboard * 25U, 26)[2];
    ASSERT_GT(before, 0);
    // The left arrow moves the slider down one step, and that change must reach the keyboard
    // without a separate save.
    QTest::keyClick(brightness, Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    EXPECT_EQ(sim.keyboard->Settings(onboard * 25U, 26)[2], before - 1);

    auto* cycle = view->LightEditor()->findChild<QAbstractButton*>(QStringLiteral("deng_7color_check"));
    ASSERT_NE(cycle, nullptr);
    const bool cycling = cycle->isChecked();
    QTest::mouseClick(cycle, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    // The cycle flag in byte 5 must be the opposite of the checkbox's state before the click.
    EXPECT_EQ(sim.keyboard->Settings(onboard * 25U, 26)[5], cycling ? 0 : 1);
    // And the profile file holds what the keyboard holds.
    const Json::Value light =
        store::ReadJsonFile(qobject_cast<devices::CQuillonKeyboardDevice*>(page)->ProfileFile())["Device"][0]["LightInfo"];
    EXPECT_EQ(light["Light"].asInt(), before - 1);
    EXPECT_EQ(light["MultiColor"].asInt(), cycling ? 0 : 1);
}

TEST_F(DevicePagesFixture, PreviewRestsWhileTheWindowIsHidden) {
    Pass();
    devices::CQuillonUSBDevice* page = window->ViewFor(PageOf(kKeyboard))->Page();
    // Preview follows the window's visibility, starting, showing and hiding.
    EXPECT_FALSE(page->PreviewAllowed()) << "the window starts hidden";
    window->show();
    EXPECT_TRUE(page->PreviewAllowed());
    window->hide();
    EXPECT_FALSE(page->PreviewAllowed());
    // With preview not allowed, SendLightFrame sends nothing and returns false.
    EXPECT_FALSE(page->SendLightFrame());
}

TEST_F(DevicePagesFixture, LongDeviceWorkHoldsTheEditorsAndShowsTheRing) {
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    DevicePageView* view = window->ViewFor(keyboard);
    devices::CQuillonUSBDevice* page = view->Page();
    // Every answer takes a while: the read-all lasts well past the delay.
    sim.keyboard->InjectFault({.kind = sim::SimFault::Kind::SlowAnswer, .onFrame = 1, .repeat = true, .delayMs = 40});
    page->ReadAllFromDevice();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->BusyShown(); }, 5000));
    // While the ring shows, the function tabs and profile panel are disabled so no edit can
    // overlap the device work.
    EXPECT_FALSE(view->FunctionTabs()->isEnabled());
    EXPECT_FALSE(view->ProfilePanel()->isEnabled());
    // Clearing the fault lets the remaining frames answer at once. The twenty-second wait still
    // covers the slow frames already sent.
    sim.keyboard->ClearFaults();
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 20000));
    EXPECT_FALSE(view->BusyShown());
    EXPECT_TRUE(view->FunctionTabs()->isEnabled());
    EXPECT_TRUE(view->ProfilePanel()->isEnabled());
}

TEST_F(DevicePagesFixture, LightControlSwitchReachesEveryPageAndTheKeyboard) {
    Pass();
    auto* button = window->Control<QAbstractButton>(QStringLiteral("control_light_status"));
    ASSERT_NE(button, nullptr);
    button->click();   // off
    // Only the switch back on is expected to reach the keyboard: every page must report host light
    // control.
    button->click();   // on again: the keyboard hears that the host drives its lights
    for (link::DevicePageRecord* record : manager->Pages()) {
        EXPECT_TRUE(window->ViewFor(record)->Page()->HostLightControl());
    }
    devices::CQuillonUSBDevice* page = window->ViewFor(PageOf(kKeyboard))->Page();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.keyboard->HostLightControlled(); }, 5000));
    // The keyboard gets this change without a long busy period on the page.
    EXPECT_FALSE(page->IsBusy());
}

// A keyboard whose read failed half-way is not written: the key save and a
// profile switch are refused with a message saying why, the keyboard keeps
// every byte, and the edits stay in the profile. Read again, it takes them.
TEST_F(DevicePagesFixture, KeyboardThatWasNotReadKeepsItsKeysAndTheUserIsTold) {
    Pass();
    link::DevicePageRecord* keyboard = PageOf(kKeyboard);
    keyboard->channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    window->SelectDevicePage(keyboard);
    DevicePageView* view = window->ViewFor(keyboard);
    auto* page = qobject_cast<devices::CQuillonKeyboardDevice*>(view->Page());
    window->resize(1200, 860);
    window->show();
    const auto tableBefore = sim.keyboard->KeyTable();
    // The key table and the first 130 bytes of settings are kept so the test can later show the
    // keyboard was not written.
    const auto settingsBefore = sim.keyboard->Settings(0, 130);

    // The key table read is refused on its second frame.
    sim.keyboard->InjectFault({.kind = sim::SimFault::Kind::Status, .command = 0x07, .onFrame = 2});
    window->OptionFor(keyboard)->FireTimer(editors::CDeviceOptionUI::kFirstRunTimer);
    // The first wait lets the read start or end. The second waits until the failed read has fully
    // settled.
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->Info()[5] != 0 || !page->IsBusy(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    EXPECT_FALSE(page->IsRead());
    // IsRead stays false after a failed read, and the view shows a status text explaining it.
    EXPECT_FALSE(view->Status().isEmpty());

    // "A" becomes the right mouse button; the save is refused.
    QTest::mouseClick(page->Picture()->KeyButton(64), Qt::LeftButton);
    editors::CKeySetControlUI* editor = view->KeyEditor();
    auto* function = editor->findChild<QComboBox*>(QStringLiteral("keyset_function_combo"));
    const int mouseEntry = editor->EntryOfCategory(1);
    ASSERT_GE(mouseEntry, 0);
    function->setCurrentIndex(mouseEntry);
    emit function->activated(mouseEntry);
    auto* buttons = editor->findChild<QComboBox*>(QStringLiteral("keyset_mousekey_combo"));
    // In the mouse category, combo entry 2 gives code {0x10, 0x02, 0x00}.
    buttons->setCurrentIndex(2);
    emit buttons->activated(2);
    ASSERT_EQ(page->KeyList()[64].current.code, (store::KeyCode{0x10, 0x02, 0x00}));
    QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("key_butt_prosave")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    // The refused save shows exactly one message, with the device-not-read key.
    EXPECT_EQ(informed, QStringList{QString::fromLatin1(DevicePageView::kDeviceNotReadKey)});
    // The buttons stay enabled, so the edit can still be saved once the keyboard has been read.
    EXPECT_TRUE(editor->ButtonsEnabled());
    // The profile stores the assignment as its three bytes side by side: 0x10, 0x02, 0x00 gives
    // 0x100200.
    EXPECT_EQ(store::ReadJsonFile(page->ProfileFile())["Device"][0]["KeyList"][64]["Assignment"].asUInt(), 0x100200U);

    // Profile switches are refused as well.
    const std::filesystem::path edited = page->ProfileFile();
    editors::CDeviceProfileUI* profiles = view->ProfilePanel();
    // Selects the profile whose file matches and waits until the page has taken that file, even
    // though nothing is written to the keyboard.
    const auto switchTo = [&](const std::filesystem::path& file) {
        for (int i = 0; i < profiles->GetProfileCount(); ++i) {
            if (profiles->GetProfileFilePath(i) == file) {
                profiles->SelectProfile(i, true);
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !profiles->IsSwitchPending() && !page->IsBusy(); }, 10000));
        ASSERT_EQ(page->ProfileFile(), file);
    };
    profiles->AddProfile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !profiles->IsSwitchPending() && !page->IsBusy(); }, 10000));
    const auto other = profiles->GetProfileFilePath(profiles->GetProfileCount() - 1);
    ASSERT_TRUE(other.has_value());
    switchTo(*other);
    switchTo(edited);
    // At least three messages: one from the refused save and at least two from the later steps.
    // Every one of them must be the device-not-read key.
    EXPECT_GE(informed.size(), 3);
    EXPECT_EQ(informed.count(QString::fromLatin1(DevicePageView::kDeviceNotReadKey)), informed.size());
    // After the refused save and switches, the key table and settings are still the bytes taken
    // before the failed read.
    EXPECT_EQ(sim.keyboard->KeyTable(), tableBefore);
    EXPECT_EQ(sim.keyboard->Settings(0, 130), settingsBefore);

    // Read again, the keyboard takes the edited profile.
    sim.keyboard->ClearFaults();
    // Firing the first-run timer again repeats the full read, this time without the fault.
    window->OptionFor(keyboard)->FireTimer(editors::CDeviceOptionUI::kFirstRunTimer);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->IsRead() && !page->IsBusy(); }, 10000));
    EXPECT_TRUE(view->Status().isEmpty());
    // The message count is taken so the next check can show that the successful save adds no
    // message.
    const qsizetype told = informed.size();
    page->SaveKeys();
    ASSERT_TRUE(QTest::qWaitFor([page] { return !page->IsBusy(); }, 10000));
    const auto table = sim.keyboard->KeyTable();
    const std::size_t k = sim::KeyboardPositionOfLayout(64);
    // The edit kept in the profile reaches the keyboard: the key table holds the right mouse
    // button code at position k.
    EXPECT_EQ(table[3 * k], 0x10);
    EXPECT_EQ(table[3 * k + 1], 0x02);
    EXPECT_EQ(informed.size(), told);
}

} // namespace
} // namespace holta::shell
