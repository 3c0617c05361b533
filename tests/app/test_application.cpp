#include "app/Application.h"
#include "shell/main/TrayController.h"

#include <QAbstractButton>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QSystemTrayIcon>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace holta::app {
namespace {

// Processes events until `condition` holds or a generous limit passes.
template <typename Condition>
bool WaitUntil(Condition condition, int limitMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > limitMs) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

TEST(Application, WithoutDevicesTheWindowShowsTheBannerAfterTheFirstPass) {
    QTemporaryDir folder;
    Application app(AppOptions{}, folder.path(), std::make_shared<sim::SimTransport>());
    ASSERT_TRUE(app.Start());
    shell::MainWindow* window = app.Window();
    EXPECT_FALSE(window->isVisible()) << "hidden until discovery's first pass";
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    EXPECT_TRUE(window->NoDeviceBannerShown());
    EXPECT_EQ(window->VisibleDeviceCount(), 0);
}

TEST(Application, SimulatedDevicesAppearAndLeave) {
    QTemporaryDir folder;
    AppOptions options;
    options.simulate = true;
    options.simState = std::string("none"); // factory memory, and nothing written to the runtime folder
    Application app(options, folder.path());
    ASSERT_TRUE(app.Start());
    shell::MainWindow* window = app.Window();
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible() && window->VisibleDeviceCount() == 4; }))
        << window->VisibleDeviceCount();
    EXPECT_FALSE(window->NoDeviceBannerShown());

    app.Simulation()->transport->Unplug(app.Simulation()->mousePadNode);
    ASSERT_TRUE(WaitUntil([&] { return window->VisibleDeviceCount() == 3; }));

    for (int node : {app.Simulation()->keyboardNode, app.Simulation()->keyboardReceiverNode,
                     app.Simulation()->mouseNode, app.Simulation()->mouseReceiverNode, app.Simulation()->headsetNode}) {
        app.Simulation()->transport->Unplug(node);
    }
    ASSERT_TRUE(WaitUntil([&] { return window->NoDeviceBannerShown(); }));
}

// The window's simulated devices start from what an earlier run (holtactl's
// or the window's) left in the state file, and leave theirs there at exit.
TEST(Application, SimulatedDevicesKeepTheirMemoryBetweenRuns) {
    QTemporaryDir folder;
    const std::filesystem::path stateFile = folder.filePath(QStringLiteral("sim-state")).toStdString();
    std::vector<std::uint8_t> macros;
    {
        const sim::DefaultSimulation earlier = sim::MakeDefaultSimulation();
        sim::SimMemory memory = earlier.keyboard->Memory();
        memory.macros[0] = 0xAA;
        memory.macros[1] = 0x55;
        earlier.keyboard->RestoreMemory(memory);
        macros = earlier.keyboard->MacroArea();
        std::string message;
        ASSERT_TRUE(sim::SaveSimState(stateFile, earlier, message)) << message;
    }
    AppOptions options;
    options.simulate = true;
    options.simState = stateFile.string();
    {
        Application app(options, folder.path());
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.Simulation()->keyboard->MacroArea(), macros);
        sim::SimMemory memory = app.Simulation()->keyboard->Memory();
        memory.macros[2] = 0x42;
        app.Simulation()->keyboard->RestoreMemory(memory);
        macros = app.Simulation()->keyboard->MacroArea();
        app.Shutdown();
    }
    const sim::DefaultSimulation later = sim::MakeDefaultSimulation();
    std::string message;
    sim::LoadSimState(stateFile, later, message);
    EXPECT_TRUE(message.empty()) << message;
    EXPECT_EQ(later.keyboard->MacroArea(), macros);
}

TEST(Application, SecondCopyExitsAndTheFirstComesToTheFront) {
    QTemporaryDir folder;
    Application app(AppOptions{}, folder.path(), std::make_shared<sim::SimTransport>());
    ASSERT_TRUE(app.Start());
    shell::MainWindow* window = app.Window();
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    window->hide();

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(HOLTA_PROGRAM), {QStringLiteral("--simulate")});
    ASSERT_TRUE(second.waitForStarted(5000));
    // The event loop must run meanwhile so the first copy can take the request.
    ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(WaitUntil([&] { return window->isVisible(); }));
}

// With a tray the close button only hides the window and Exit in the tray
// menu ends the program; without one (as offscreen) close itself ends it.
// Either way the same shut-down stops every thread and closes every device.
TEST(Application, CloseOrTrayExitEndsEverything) {
    QTemporaryDir folder;
    AppOptions options;
    options.simulate = true;
    options.simState = std::string("none"); // factory memory, and nothing written to the runtime folder
    Application app(options, folder.path());
    ASSERT_TRUE(app.Start());
    shell::MainWindow* window = app.Window();
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));

    QSignalSpy exiting(&app, &Application::exitRequested);
    auto* close = window->Control<QAbstractButton>(QStringLiteral("closebtn"));
    ASSERT_NE(close, nullptr);
    close->click();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(exiting.count(), 0);
        EXPECT_TRUE(app.Threads().Occupied(ThreadSlotTable::kDiscoverySlot)) << "closing only hides";
        QAction* exit = window->Tray()->Action(QStringLiteral("exit"));
        ASSERT_NE(exit, nullptr);
        exit->trigger();
    }
    EXPECT_EQ(exiting.count(), 1);
    EXPECT_FALSE(app.Threads().Occupied(ThreadSlotTable::kDiscoverySlot));
    EXPECT_EQ(app.Devices(), nullptr) << "the device manager closed every device";
}

} // namespace
} // namespace holta::app

namespace holta::app {
namespace {

// The whole program over a user folder where files were replaced by a
// folder or a pipe: it starts, runs and ends normally, and a screenshot run
// leaves no temporary folder behind.
TEST(Application, HostileUserFilesDoNotStopTheProgramAndScreenshotsCleanUp) {
    QTemporaryDir home;
    const QDir root(home.path());
    for (const char* folder : {"tmp", "run", "shots", "data/HOLTA-wvn52/keyboard", "config/HOLTA-wvn52"}) {
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
    }
    // A runtime folder that others can read is refused, and Qt falls back to one in TMPDIR.
    ASSERT_TRUE(QFile::setPermissions(root.filePath(QStringLiteral("run")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(root.mkpath(QStringLiteral("data/HOLTA-wvn52/keyboard/ProfileList.ini")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("data/HOLTA-wvn52/color_option_info.config")));
    const QString language = root.filePath(QStringLiteral("config/HOLTA-wvn52/HOLTA-wvn52.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(language).constData(), 0600), 0);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(HOLTA_PROGRAM),
                  {QStringLiteral("--simulate"), QStringLiteral("--screenshot"), root.filePath(QStringLiteral("shots"))});
    ASSERT_TRUE(program.waitForStarted(5000));
    ASSERT_TRUE(program.waitForFinished(90000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("shots"))).entryList({QStringLiteral("*.png")}).isEmpty());
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(root.filePath(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    // What stood in the way is kept under another name, never deleted.
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("data/HOLTA-wvn52/keyboard/ProfileList.ini.unreadable"))).isDir());
    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("data/HOLTA-wvn52/keyboard/ProfileList.ini"))).isFile());
}

} // namespace
} // namespace holta::app
