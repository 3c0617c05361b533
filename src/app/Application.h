#pragma once

#include "app/AppOptions.h"
#include "app/SingleInstance.h"
#include "app/ThreadSlotTable.h"
#include "controls/ControlRegistry.h"
#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "shell/main/DeviceBridge.h"
#include "shell/main/MainWindow.h"
#include "shell/notices/StoreNoticeRoute.h"
#include "sim/SimStateFile.h"
#include "sim/SimTransport.h"

#include <QObject>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

namespace holta::app {

// Everything the running program is made of, built and torn down in order:
// the control factory, the single-instance guard, the device transport (real
// or simulated), the device manager and discovery thread, and the main window.
class Application final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    // `instanceFolder`: where the single-instance lock lives (tests use their
    // own). `transport`: devices to use instead of hidraw or the default
    // simulation (tests).
    explicit Application(AppOptions options, QString instanceFolder = {},
                         std::shared_ptr<hid::HidTransport> transport = nullptr, QObject* parent = nullptr);
    ~Application() override;

    // False when another copy runs: it has been asked to show itself and this
    // copy should exit with 0.
    [[nodiscard]] bool Start();
    // Stops every worker, then closes the devices and the window. Safe twice.
    void Shutdown();

    shell::MainWindow* Window() const { return m_window.get(); }
    link::DeviceManager* Devices() const { return m_manager.get(); }
    sim::DefaultSimulation* Simulation() { return m_simulation ? &*m_simulation : nullptr; }
    ThreadSlotTable& Threads() { return m_threads; }

signals:
    // The user chose exit: the event loop may end.
    void exitRequested();

private:
    std::chrono::system_clock::time_point m_started;
    AppOptions m_options;
    QString m_instanceFolder;
    controls::ControlRegistry m_registry;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<shell::StoreNoticeRoute> m_notices;
    std::optional<sim::DefaultSimulation> m_simulation;
    std::filesystem::path m_simStateFile; // empty: factory memory, nothing kept
    std::shared_ptr<hid::HidTransport> m_transport;
    link::InterfaceSlotList m_slots;
    std::unique_ptr<shell::MainWindow> m_window;
    std::unique_ptr<shell::DeviceBridge> m_bridge;
    std::unique_ptr<link::DeviceManager> m_manager;
    std::unique_ptr<link::Discovery> m_discovery;
    ThreadSlotTable m_threads;
    bool m_stopped = false;
};

} // namespace holta::app
