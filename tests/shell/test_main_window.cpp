#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "shell/main/DeviceBridge.h"
#include "shell/main/MainWindow.h"
#include "shell/main/WindowFitting.h"
#include "shell/ui/UiLoader.h"
#include "sim/SimTransport.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace holta::shell {
namespace {

// A main window over a device manager and the default simulation; discovery
// passes run on the test's thread.
struct WindowFixture : ::testing::Test {
    QTemporaryDir userData;
    controls::ControlRegistry registry;
    sim::DefaultSimulation sim = sim::MakeDefaultSimulation();
    link::InterfaceSlotList slotList;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DeviceBridge> bridge;
    std::unique_ptr<link::DeviceManager> manager;
    std::unique_ptr<link::Discovery> discovery;

    void Build(bool trayAvailable) {
        UiLoader::SetSkinFolder(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/skin"));
        controls::RegisterCustomControls(registry);
        MainWindowServices services;
        services.registry = &registry;
        services.trayAvailable = trayAvailable;
        services.folders.emplace(QStringLiteral(HOLTA_SOURCE_DATA_DIR "/DefaultData").toStdString(),
                                 userData.path().toStdString(), userData.filePath(QStringLiteral("config")).toStdString());
        services.profilePrompts.emplace();
        window = std::make_unique<MainWindow>(std::move(services));
        ASSERT_TRUE(window->IsValid());
        bridge = std::make_unique<DeviceBridge>(window.get());
        manager = std::make_unique<link::DeviceManager>(*sim.transport, slotList, bridge.get());
        manager->CreateStartupPages();
        discovery = std::make_unique<link::Discovery>(*sim.transport, slotList, *manager);
    }
    void Pass() {
        [[maybe_unused]] const bool settled = discovery->RunOnce();
        QCoreApplication::processEvents();
    }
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

struct CloseCase {
    const char* name;
    bool tray;
};

class CloseButton : public WindowFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseButton, NeverEndsTheProgram) {
    Build(GetParam().tray);
    window->ShowFromInstanceMessage();
    ASSERT_TRUE(window->isVisible());
    QSignalSpy exiting(window.get(), &MainWindow::exitRequested);
    window->Control<QPushButton>(QStringLiteral("closebtn"))->click();
    if (GetParam().tray) {
        EXPECT_FALSE(window->isVisible());
        window->ToggleFromTray();
        EXPECT_TRUE(window->isVisible());
    } else {
        // Without a tray there would be no way back from a hidden window.
        EXPECT_TRUE(window->isMinimized());
    }
    EXPECT_EQ(exiting.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, CloseButton,
                         ::testing::Values(CloseCase{"WithTray", true}, CloseCase{"WithoutTray", false}),
                         [](const auto& p) { return p.param.name; });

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
