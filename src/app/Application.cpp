/*
 * Builds the running program and takes it apart again. Start first claims the single-instance
 * lock, and a second copy stops there. It then routes device-link and store logging to Qt
 * categories and picks a transport: the one given, a simulation with its saved state, or hidraw.
 * It builds the main window with its services, then the bridge, device manager and discovery
 * thread, and hands discovery's stop to the thread slot table. Shutdown undoes this in a fixed
 * order and saves the simulation state. m_stopped makes it run once, whether reached from the
 * destructor, the window's exit request or main.
 */
#include "app/Application.h"

#include "devicelink/Log.h"
#include "devicelink/hid/hidraw/HidrawTransport.h"
#include "app/Screenshots.h"
#include "controls/SkinImage.h"
#include "editors/keyassign/KeyEditorScreenshot.h"
#include "editors/macro/MacroEditorScreenshot.h"
#include "shell/dialogs/AboutWnd.h"
#include "shell/dialogs/DialogScreenshots.h"
#include "shell/language/LanguageService.h"
#include "shell/main/SleepWatcher.h"
#include "shell/ui/UiLoader.h"
#include "store/ProcessGuards.h"
#include "store/StoreLog.h"

#include <QLoggingCategory>
#include <QCoreApplication>
#include <QDir>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <string>

namespace holta::app {

// All four categories fall under the holta.* rule that main uses to turn off their debug output
// unless QT_LOGGING_RULES is set.
Q_LOGGING_CATEGORY(lcApp, "holta.app")
Q_LOGGING_CATEGORY(lcDeviceLink, "holta.devicelink")
Q_LOGGING_CATEGORY(lcFrames, "holta.devicelink.frames")
Q_LOGGING_CATEGORY(lcStore, "holta.store")

namespace {
// Names both SingleInstance files, key plus ".lock" and key plus ".socket".
const QString kApplicationKey = QStringLiteral("HOLTA-wvn52");

// Lets ThreadSlotTable::StopAll signal discovery, join it with a bound, then wait without one. It
// only holds a reference, so Shutdown empties the slot table before it destroys m_discovery.
class DiscoveryWorker final : public StoppableWorker {
public:
    explicit DiscoveryWorker(link::Discovery& discovery) : m_discovery(discovery) {}
    void RequestStop() override { m_discovery.RequestStop(); }
    bool Join(std::chrono::milliseconds bound) override { return m_discovery.Join(bound); }
    void JoinUnbounded() override { m_discovery.Stop(); }

private:
    link::Discovery& m_discovery;
};

// The device link's diagnostics and frame trace go to logging categories.
void RouteDeviceLinkLog() {
    // Warnings stay warnings; every other level becomes debug output, hidden by default.
    link::SetLogSink([](link::LogLevel level, std::string_view message) {
        const QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
        if (level == link::LogLevel::Warning) {
            qCWarning(lcDeviceLink).noquote() << text;
        } else {
            qCDebug(lcDeviceLink).noquote() << text;
        }
    });
    // The frame sink is installed only if frame debugging is on when Start runs. Turning it on
    // later traces nothing, and frames are not formatted to hex otherwise.
    if (lcFrames().isDebugEnabled()) {
        link::SetFrameTraceSink([](link::FrameDirection direction, std::span<const std::uint8_t, 64> frame) {
            qCDebug(lcFrames).noquote() << (direction == link::FrameDirection::Request ? ">" : "<") << '\n'
                                        << QString::fromStdString(link::FormatFrameHex(frame));
        });
    }
}
} // namespace

// The custom controls are registered before any window builds from the layouts that use them.
Application::Application(AppOptions options, QString instanceFolder, std::shared_ptr<hid::HidTransport> transport,
                         QObject* parent)
    : QObject(parent), m_started(std::chrono::system_clock::now()), m_options(std::move(options)),
      m_instanceFolder(std::move(instanceFolder)),
      m_transport(std::move(transport)) {
    controls::RegisterCustomControls(m_registry);
    // The controls find their images in the same skin folder as the layouts.
    controls::SetSkinFolderResolver([] { return shell::UiLoader::SkinFolder(); });
}

// A no-op when Shutdown already ran, for example after the exit request or main's own call.
Application::~Application() { Shutdown(); }

bool Application::Start() {
    // A second copy asks the first one to show itself and returns false, and main then exits with
    // 0. Whether the request got through is not checked.
    m_instance = std::make_unique<SingleInstance>(kApplicationKey, m_instanceFolder);
    if (!m_instance->TryAcquire()) {
        m_instance->AskRunningCopyToShow();
        return false;
    }
    // Sinks are installed only after the lock is held, so a copy that exits early never installs
    // them.
    RouteDeviceLinkLog();
    store::SetStoreLogSink([](std::string_view line) {
        qCDebug(lcStore).noquote() << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    });
    // Before anything reads a stored file: the language setting comes first.
    m_notices = std::make_unique<shell::StoreNoticeRoute>();
    // Saves cut short by a crash or kill left their temporary files behind.
    (void)store::RemoveStaleTempFiles(
        store::DataFolders::FromEnvironment(QCoreApplication::applicationDirPath().toStdString()), m_started);

    // A transport passed to the constructor wins over both --simulate and hidraw.
    if (!m_transport && m_options.simulate) {
        m_simulation = sim::MakeDefaultSimulation();
        // The simulated devices remember what earlier runs (this program's or
        // holtactl's) wrote to them, as real ones do.
        m_simStateFile = sim::ChooseSimState(m_options.simState).file;
        std::string message;
        sim::LoadSimState(m_simStateFile, *m_simulation, message);
        // Problems loading the state are only warned about; the simulation still runs.
        if (!message.empty()) {
            qCWarning(lcApp).noquote() << QString::fromStdString(message);
        }
        m_transport = m_simulation->transport;
    } else if (!m_transport) {
        m_transport = std::make_shared<hid::HidrawTransport>();
    }

    // Applied before the window exists, so the window is built with the chosen language's texts.
    shell::LanguageService& language = shell::LanguageService::Instance();
    language.EnsureApplied();

    shell::MainWindowServices services;
    services.registry = &m_registry;
    // Both lambdas capture the LanguageService singleton by reference.
    services.text = [&language](const QString& key) { return language.Text(key); };
    services.applyTexts = [&language](QWidget* root) { language.ApplyTo(root); };
    services.showAbout = [](QWidget* parent) {
        auto* window = qobject_cast<shell::MainWindow*>(parent);
        // Falls back to 96 DPI when the parent is not a MainWindow.
        shell::CAboutWnd::ShowAbout(parent, window != nullptr ? window->WindowDpi() : 96);
    };
    services.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    m_window = std::make_unique<shell::MainWindow>(std::move(services));
    // main also returns 0 here, because Start's false does not tell this case apart from the
    // second-copy case.
    if (!m_window->IsValid()) {
        qCCritical(lcApp) << "no main window; ending";
        return false;
    }
    m_notices->AttachBar(m_window->NoticeBar());
    // Parented to the window, so it is deleted along with it.
    auto* sleep = new shell::SleepWatcher(m_window.get());
    connect(sleep, &shell::SleepWatcher::awakeChanged, m_window.get(), &shell::MainWindow::SetAwake);
    connect(&language, &shell::LanguageService::LanguageApplied, m_window.get(), &shell::MainWindow::Retranslate);
    // Stored globally and called only at the end of TakeScreenshots. Any picture that fails makes
    // it return false, which gives exit code 1.
    SetDialogScreenshotRenderer([&language](const QString& dir) {
        shell::RenderDialogScreenshots(dir);
        const auto text = [&language](const QString& key) { return language.Text(key); };
        bool ok = editors::RenderKeyEditorScreenshots(dir, text);
        // The macro editor fills a folder of its own with its sample macros.
        QTemporaryDir macros;
        const QImage macroEditor = editors::RenderMacroEditorScreenshot(macros.path().toStdString(), text);
        ok &= !macroEditor.isNull() && macroEditor.save(QDir(dir).filePath(QStringLiteral("macro_editor.png")));
        return ok;
    });
    connect(m_instance.get(), &SingleInstance::showRequested, m_window.get(),
            &shell::MainWindow::ShowFromInstanceMessage);
    // Shutdown runs before the signal, so the quit and main's later Shutdown find everything
    // already stopped.
    connect(m_window.get(), &shell::MainWindow::exitRequested, this, [this] {
        Shutdown();
        emit exitRequested();
    });

    // Created in dependency order: the manager takes the bridge, and discovery takes the manager
    // and the shared slot list.
    m_bridge = std::make_unique<shell::DeviceBridge>(m_window.get());
    m_manager = std::make_unique<link::DeviceManager>(*m_transport, m_slots, m_bridge.get());
    m_window->SetDeviceManager(m_manager.get());
    m_manager->CreateStartupPages();
    m_discovery = std::make_unique<link::Discovery>(*m_transport, m_slots, *m_manager);
    m_discovery->Start();
    // The table owns only the wrapper; m_discovery still owns the thread object.
    m_threads.Install(ThreadSlotTable::kDiscoverySlot, std::make_unique<DiscoveryWorker>(*m_discovery));
    // The window stays hidden until discovery's first pass has been seen.
    return true;
}

void Application::Shutdown() {
    if (m_stopped) {
        return;
    }
    m_stopped = true;
    if (m_window) {
        m_window->hide();
    }
    // Worker threads stop first, since discovery uses the transport and the manager.
    m_threads.StopAll();
    m_discovery.reset();
    // Page workers use the manager's device records: they end first.
    if (m_window) {
        // Must come before the manager is destroyed, as the header comment above explains.
        m_window->StopDevicePages();
    }
    if (m_window) {
        // The window loses its pointer before the manager it points to is destroyed.
        m_window->SetDeviceManager(nullptr);
    }
    m_manager.reset();   // closes every device record
    m_bridge.reset();
    if (m_simulation) {
        std::string message;
        // Saved only after the workers and device records are gone. A save error is only warned
        // about.
        if (!sim::SaveSimState(m_simStateFile, *m_simulation, message)) {
            qCWarning(lcApp).noquote() << QString::fromStdString(message);
        }
    }
    // The sinks are cleared last, so messages written during teardown still reach the categories.
    link::SetLogSink(nullptr);
    store::SetStoreLogSink(nullptr);
    link::SetFrameTraceSink(nullptr);
    m_notices.reset();
}

} // namespace holta::app
