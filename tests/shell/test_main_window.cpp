/*
 * Drives a MainWindow built from the shipped skin and default data over a simulated transport. The
 * tests check that device entries appear and vanish as simulated nodes are found or unplugged,
 * that the selected entry always shows its page, that closing hides into the tray or ends the
 * program when there is no tray, and that an open dialog is closed before the window hides or the
 * program ends. WindowFixture::Build wires up the window, DeviceBridge, DeviceManager and
 * Discovery in that order. Pass runs one discovery pass and then delivers queued events. TearDown
 * takes everything down in reverse, stopping device pages before the manager goes.
 */
#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "shell/dialogs/ColorSelectWnd.h"
#include "shell/dialogs/MsgWnd.h"
#include "editors/devicelist/CDeviceOptionUI.h"
#include "shell/main/DeviceBridge.h"
#include "shell/pages/DevicePageView.h"
#include "shell/main/MainWindow.h"
#include "shell/main/TrayController.h"
#include "shell/main/WindowFitting.h"
#include "shell/ui/UiLoader.h"
#include "sim/SimTransport.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace holta::shell {
namespace {

// A main window over a device manager and the default simulation; discovery
// passes run on the test's thread.
struct WindowFixture : ::testing::Test {
    // User data and config are written under this temporary folder, which is removed when the
    // fixture ends.
    QTemporaryDir userData;
    controls::ControlRegistry registry;
    sim::DefaultSimulation sim = sim::MakeDefaultSimulation();
    // Shared by the manager and discovery, which are both built over it.
    link::InterfaceSlotList slotList;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DeviceBridge> bridge;
    std::unique_ptr<link::DeviceManager> manager;
    std::unique_ptr<link::Discovery> discovery;

    // Every test must call this first. trayAvailable decides whether closing hides the window or
    // asks the program to exit.
    void Build(bool trayAvailable) {
        UiLoader::SetSkinFolder(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/skin"));
        controls::RegisterCustomControls(registry);
        MainWindowServices services;
        services.registry = &registry;
        services.trayAvailable = trayAvailable;
        // The default data comes from the source tree, while user data and the config folder point
        // inside the temporary folder.
        services.folders.emplace(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/DefaultData").toStdString(),
                                 userData.path().toStdString(), userData.filePath(QStringLiteral("config")).toStdString());
        services.profilePrompts.emplace();
        window = std::make_unique<MainWindow>(std::move(services));
        ASSERT_TRUE(window->IsValid());
        bridge = std::make_unique<DeviceBridge>(window.get());
        manager = std::make_unique<link::DeviceManager>(*sim.transport, slotList, bridge.get());
        window->SetDeviceManager(manager.get());
        // Startup pages are created before Discovery exists, so the first Pass works on an already
        // populated manager.
        manager->CreateStartupPages();
        discovery = std::make_unique<link::Discovery>(*sim.transport, slotList, *manager);
    }
    void Pass() {
        // The settle result is ignored. processEvents delivers signals queued during the pass so
        // the window is up to date before the test checks it.
        [[maybe_unused]] const bool settled = discovery->RunOnce();
        QCoreApplication::processEvents();
    }
    // Returns the first page of the given kind whose option is visible, or nullptr if there is
    // none. The kind is compared as its std::uint16_t value.
    link::DevicePageRecord* PageOfKind(link::DeviceKind kind) const {
        for (link::DevicePageRecord* record : manager->Pages()) {
            if (record->kind == static_cast<std::uint16_t>(kind) && record->optionVisible) {
                return record;
            }
        }
        return nullptr;
    }
    // Looks up the button named device_select inside the page's option widget. The page must have
    // an option, because the result of OptionFor is used without a null check.
    QAbstractButton* EntryOf(const link::DevicePageRecord* record) const {
        return window->OptionFor(record)->findChild<QAbstractButton*>(QStringLiteral("device_select"));
    }
    // The selected entries, each checked that its page is the one in front.
    std::vector<link::DevicePageRecord*> SelectedShown() const {
        std::vector<link::DevicePageRecord*> selected;
        for (link::DevicePageRecord* record : manager->Pages()) {
            if (window->OptionFor(record) != nullptr && window->OptionFor(record)->Selected()) {
                selected.push_back(record);
                EXPECT_TRUE(window->OptionFor(record)->Visible());
                // The selected page's view must be the current widget of the device_switch stack,
                // so selection and the page shown agree.
                EXPECT_EQ(window->Control<QStackedWidget>(QStringLiteral("device_switch"))->currentWidget(),
                          static_cast<QWidget*>(window->ViewFor(record)));
            }
        }
        return selected;
    }
    // Discovery goes first so no pass can reach a manager that is being torn down. Device pages
    // are stopped while the manager still exists. The bridge and window go last because the
    // manager was built over the bridge, and the bridge over the window.
    void TearDown() override {
        discovery.reset();
        if (window) {
            window->StopDevicePages();
        }
        manager.reset();
        bridge.reset();
        window.reset();
    }
};

// Unplugging all six simulated nodes takes the visible count from 4 to 0 and brings the no-device
// banner back.
TEST_F(WindowFixture, DevicesFillTheListAndTheBannerComesBackWhenAllAreGone) {
    Build(true);
    EXPECT_TRUE(window->NoDeviceBannerShown());
    Pass();
    EXPECT_EQ(window->VisibleDeviceCount(), 4);
    EXPECT_FALSE(window->NoDeviceBannerShown());
    for (int node : {sim.keyboardNode, sim.keyboardReceiverNode, sim.mouseNode, sim.mouseReceiverNode,
                     sim.mousePadNode, sim.headsetNode}) {
        sim.transport->Unplug(node);
    }
    Pass();
    EXPECT_EQ(window->VisibleDeviceCount(), 0);
    EXPECT_TRUE(window->NoDeviceBannerShown());
}

// Only entries whose option is visible in the window are clicked. Each click must check its own
// entry and uncheck every other one.
TEST_F(WindowFixture, ClickingAnEntryShowsItsDevice) {
    Build(true);
    Pass();
    QList<QAbstractButton*> entries;
    for (auto* entry : window->findChildren<QAbstractButton*>(QStringLiteral("device_select"))) {
        if (entry->parentWidget()->isVisibleTo(window.get())) {
            entries.push_back(entry);
        }
    }
    ASSERT_EQ(entries.size(), 4);
    for (QAbstractButton* entry : entries) {
        QTest::mouseClick(entry, Qt::LeftButton);
        EXPECT_TRUE(entry->isChecked());
        for (QAbstractButton* other : entries) {
            EXPECT_EQ(other->isChecked(), other == entry);
        }
    }
}

// The click on the pad entry must reach the manager's selection. When the shown device goes away,
// exactly one other entry must become selected and shown, and the manager must follow.
TEST_F(WindowFixture, RemovingTheShownDeviceShowsAnotherAndTheBannerWhenNoneIsLeft) {
    Build(true);
    Pass();
    link::DevicePageRecord* pad = PageOfKind(link::DeviceKind::MousePad);
    ASSERT_NE(pad, nullptr);
    QTest::mouseClick(EntryOf(pad), Qt::LeftButton);
    EXPECT_EQ(manager->Selected(), pad);   // the click reached the device manager
    ASSERT_EQ(SelectedShown(), std::vector<link::DevicePageRecord*>{pad});

    sim.transport->Unplug(sim.mousePadNode);
    Pass();
    auto selected = SelectedShown();
    ASSERT_EQ(selected.size(), 1U);
    EXPECT_NE(selected.front(), pad);
    EXPECT_EQ(manager->Selected(), selected.front());
    EXPECT_FALSE(window->NoDeviceBannerShown());

    // A receiver device that stops answering leaves the same way.
    link::DevicePageRecord* shown = selected.front();
    // A reachability value of 0 for the shown page removes it the same way an unplug does, so a
    // third, different entry takes its place.
    window->DeviceReachability(shown->pageNumber, 0);
    selected = SelectedShown();
    ASSERT_EQ(selected.size(), 1U);
    EXPECT_NE(selected.front(), shown);
    EXPECT_NE(selected.front(), pad);

    // The pad node was unplugged above, so these five are the rest. Afterwards nothing is selected
    // and the banner is shown.
    for (int node : {sim.keyboardNode, sim.keyboardReceiverNode, sim.mouseNode, sim.mouseReceiverNode,
                     sim.headsetNode}) {
        sim.transport->Unplug(node);
    }
    Pass();
    EXPECT_TRUE(SelectedShown().empty());
    EXPECT_EQ(manager->Selected(), nullptr);
    EXPECT_TRUE(window->NoDeviceBannerShown());
}

// With a tray, neither the title close button nor a window close event ends the program: both hide
// the window. Both the tray toggle and the show_menu action bring it back, not minimized, and
// exitRequested is never emitted.
TEST_F(WindowFixture, CloseHidesIntoTheTrayAndTheTrayBringsItBack) {
    Build(true);
    window->ShowFromInstanceMessage();
    ASSERT_TRUE(window->isVisible());
    QSignalSpy exiting(window.get(), &MainWindow::exitRequested);
    window->Control<QPushButton>(QStringLiteral("closebtn"))->click();
    EXPECT_FALSE(window->isVisible());
    window->ToggleFromTray();
    EXPECT_TRUE(window->isVisible());
    window->close();   // the window manager's close button
    EXPECT_FALSE(window->isVisible());
    QAction* show = window->Tray()->Action(QStringLiteral("show_menu"));
    ASSERT_NE(show, nullptr);
    show->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(exiting.count(), 0);
}

// Without a tray, the close button must emit exitRequested exactly once and hide the window.
TEST_F(WindowFixture, WithoutATrayCloseEndsTheProgram) {
    Build(false);
    window->ShowFromInstanceMessage();
    QSignalSpy exiting(window.get(), &MainWindow::exitRequested);
    window->Control<QPushButton>(QStringLiteral("closebtn"))->click();
    EXPECT_EQ(exiting.count(), 1);
    EXPECT_FALSE(window->isVisible());
}

// name becomes the suffix of the generated test name.
struct BannerCase {
    const char* name;
    bool tray;
};

class BannerOk : public WindowFixture, public ::testing::WithParamInterface<BannerCase> {};

// The banner's OK button may hide the window only when a tray can bring it back. Without a tray
// the window stays visible, and neither case asks to exit.
TEST_P(BannerOk, NeverHidesAWindowThatCannotComeBack) {
    Build(GetParam().tray);
    window->ShowFromInstanceMessage();
    ASSERT_TRUE(window->NoDeviceBannerShown());
    QSignalSpy exiting(window.get(), &MainWindow::exitRequested);
    window->Control<QPushButton>(QStringLiteral("nodevice_ok_btn"))->click();
    if (GetParam().tray) {
        EXPECT_FALSE(window->isVisible());
        window->ToggleFromTray();
        EXPECT_TRUE(window->isVisible());
    } else {
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(exiting.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, BannerOk,
                         ::testing::Values(BannerCase{"WithTray", true}, BannerCase{"WithoutTray", false}),
                         [](const auto& p) { return p.param.name; });

// What the user does while a dialog is open over the window.
enum class Action { TrayClick, CloseButton, Exit };
enum class Dialog { MessageBox, Palette };

struct OpenDialogCase {
    const char* name;
    Dialog dialog;
    Action action;
};

class OpenDialog : public WindowFixture, public ::testing::WithParamInterface<OpenDialogCase> {};

// The shown hook fires the user action while the dialog is open. The dialog must then return
// without an answer, the window and every child dialog must be hidden, and exitRequested, if the
// action is Exit, must come only after the dialog has returned.
TEST_P(OpenDialog, IsClosedBeforeTheWindowHidesOrTheProgramEnds) {
    Build(true);
    window->ShowFromInstanceMessage();
    bool dialogReturned = false;
    bool exitedAfterDialog = false;
    QSignalSpy exiting(window.get(), &MainWindow::exitRequested);
    // Records, at the moment of emission, whether the dialog call had already returned.
    QObject::connect(window.get(), &MainWindow::exitRequested, window.get(), [&] { exitedAfterDialog = dialogReturned; });
    // The hook is static on CDialogBase, so it is cleared once the dialog returns. Otherwise later
    // dialogs in other tests would run it too.
    CDialogBase::SetShownHook([&](CDialogBase&) {
        switch (GetParam().action) {
        case Action::TrayClick: window->ToggleFromTray(); break;
        case Action::CloseButton: window->Control<QPushButton>(QStringLiteral("closebtn"))->click(); break;
        case Action::Exit: window->Tray()->Action(QStringLiteral("exit"))->trigger(); break;
        }
    });
    bool answered = false;
    if (GetParam().dialog == Dialog::MessageBox) {
        answered = CMsgWnd::ShowMessage(window.get(), QString(), QStringLiteral("message_text_22"), 96) != 0;
    } else {
        answered = CColorSelectWnd::PickColour(window.get(), 96, qRgb(1, 2, 3)).has_value();
    }
    dialogReturned = true;
    CDialogBase::SetShownHook({});
    EXPECT_FALSE(answered);
    EXPECT_FALSE(window->isVisible());
    for (QDialog* dialog : window->findChildren<QDialog*>()) {
        EXPECT_FALSE(dialog->isVisible());
    }
    if (GetParam().action == Action::Exit) {
        // QTRY_COMPARE keeps processing events until the count reaches 1, so an exit request that
        // arrives through a queued event is still caught.
        QTRY_COMPARE(exiting.count(), 1);
        EXPECT_TRUE(exitedAfterDialog);
    } else {
        // Queued events are delivered before checking, so a late exit request would be counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(exiting.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OpenDialog,
    ::testing::Values(OpenDialogCase{"TrayClickOverMessageBox", Dialog::MessageBox, Action::TrayClick},
                      OpenDialogCase{"CloseOverPalette", Dialog::Palette, Action::CloseButton},
                      OpenDialogCase{"ExitOverMessageBox", Dialog::MessageBox, Action::Exit},
                      OpenDialogCase{"ExitOverPalette", Dialog::Palette, Action::Exit}),
    [](const auto& p) { return p.param.name; });

// The strongest alpha of an icon's pixmap in one mode.
int MaxAlpha(const QIcon& icon, QSize size, QIcon::Mode mode) {
    const QImage image = icon.pixmap(size, 1.0, mode).toImage();
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            alpha = std::max(alpha, qAlpha(image.pixel(x, y)));
        }
    }
    return alpha;
}

// Both buttons start disabled. Their normal icon must be nearly opaque somewhere, above 200, while
// the disabled icon's peak alpha must be under half of that.
TEST_F(WindowFixture, TitleButtonsWithoutAWindowLookDisabled) {
    Build(true);
    for (const char* name : {"skinbtn", "setbtn"}) {
        auto* button = window->Control<QPushButton>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
        const int normal = MaxAlpha(button->icon(), button->iconSize(), QIcon::Normal);
        EXPECT_GT(normal, 200) << name;
        EXPECT_LT(MaxAlpha(button->icon(), button->iconSize(), QIcon::Disabled), normal / 2) << name;
    }
}

// Light control starts on. Each click flips it, and turning it off also sets the button's textKey
// property to the off key.
TEST_F(WindowFixture, LightControlToggles) {
    Build(true);
    EXPECT_TRUE(window->LightControl());
    auto* button = window->Control<QPushButton>(QStringLiteral("control_light_status"));
    button->click();
    EXPECT_FALSE(window->LightControl());
    EXPECT_EQ(button->property("textKey").toString(), QStringLiteral("light_control_off_text"));
    button->click();
    EXPECT_TRUE(window->LightControl());
}

// CheckedDpi maps 100 to 96 and keeps 144. DpiForScale gives 96 × scale for 1.0, 1.5 and 2.0; 1.1,
// which is 105.6, comes back as 96, and 1.3, which is 124.8, comes back as 120.
TEST(WindowFitting, DpiSnapsToTheLayoutValues) {
    EXPECT_EQ(CheckedDpi(100), 96);
    EXPECT_EQ(CheckedDpi(144), 144);
    EXPECT_EQ(DpiForScale(1.0), 96);
    EXPECT_EQ(DpiForScale(1.5), 144);
    EXPECT_EQ(DpiForScale(2.0), 192);
    EXPECT_EQ(DpiForScale(1.1), 96);
    EXPECT_EQ(DpiForScale(1.3), 120);
}

} // namespace
} // namespace holta::shell
