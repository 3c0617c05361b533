#pragma once

#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "sim/SimStateFile.h"
#include "sim/SimTransport.h"

#include <memory>
#include <optional>
#include <string>

namespace holta::cli {

// The device link as holtactl uses it: one transport (hidraw or the built-in
// simulator), the slot list, the device manager, and one discovery pass.
class CliSession {
public:
    // simulate: the default simulation, in factory memory unless `state`
    // names a file to start from (see SaveSimulationState); otherwise the
    // machine's hidraw nodes.
    explicit CliSession(bool simulate, sim::SimStateChoice state = {});
    // Over a given transport (tests hand in their own simulator).
    explicit CliSession(std::shared_ptr<hid::HidTransport> transport);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Runs one discovery pass, attaching what it finds.
    void Discover();

    link::InterfaceSlotList& Slots() { return m_slots; }
    link::DeviceManager& Manager() { return *m_manager; }
    hid::HidTransport& Transport() { return *m_transport; }
    // The simulation behind --simulate, when there is one.
    const std::optional<sim::DefaultSimulation>& Simulation() const { return m_simulation; }
    // What went wrong reading the state file (empty when nothing did).
    const std::string& SimulationStateMessage() const { return m_stateMessage; }
    // Keeps the simulated memory in the state file for the next run. False
    // (and `message` says why) when it could not be written.
    [[nodiscard]] bool SaveSimulationState(std::string& message) const;

private:
    std::optional<sim::DefaultSimulation> m_simulation;
    sim::SimStateChoice m_state;
    std::string m_stateMessage;
    std::shared_ptr<hid::HidTransport> m_transport;
    link::InterfaceSlotList m_slots;
    std::unique_ptr<link::DeviceManager> m_manager;
    std::unique_ptr<link::Discovery> m_discovery;
};

} // namespace holta::cli
