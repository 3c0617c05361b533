/*
 * Builds the device link in dependency order: the transport first, then a DeviceManager over the
 * transport and the slot list, then a Discovery over all three. With simulate, the default
 * simulation is created and its saved state loaded before its transport is taken. The destructor
 * takes down Discovery and the manager explicitly before the transport is released.
 */
#include "cli/CliSession.h"

#include "devicelink/hid/hidraw/HidrawTransport.h"

namespace holta::cli {

namespace {
std::shared_ptr<hid::HidTransport> MakeHardwareTransport() { return std::make_shared<hid::HidrawTransport>(); }
} // namespace

CliSession::CliSession(bool simulate, sim::SimStateChoice state) : m_state(std::move(state)) {
    if (simulate) {
        m_simulation = sim::MakeDefaultSimulation();
        // A problem reading the state file is kept in m_stateMessage for the caller rather than
        // ending construction.
        sim::LoadSimState(m_state.file, *m_simulation, m_stateMessage);
        m_transport = m_simulation->transport;
    } else {
        m_transport = MakeHardwareTransport();
    }
    m_manager = std::make_unique<link::DeviceManager>(*m_transport, m_slots);
    m_discovery = std::make_unique<link::Discovery>(*m_transport, m_slots, *m_manager);
}

CliSession::CliSession(std::shared_ptr<hid::HidTransport> transport) : m_transport(std::move(transport)) {
    m_manager = std::make_unique<link::DeviceManager>(*m_transport, m_slots);
    m_discovery = std::make_unique<link::Discovery>(*m_transport, m_slots, *m_manager);
}

CliSession::~CliSession() {
    // The discovery and the pages hold references into the transport.
    m_discovery.reset();
    m_manager.reset();
}

bool CliSession::SaveSimulationState(std::string& message) const {
    message.clear();
    // Without a simulation nothing is written and the result is true.
    return !m_simulation || sim::SaveSimState(m_state.file, *m_simulation, message);
}

void CliSession::Discover() {
    // Startup pages are created before each pass, and the pass's settled result is not used.
    m_manager->CreateStartupPages();
    [[maybe_unused]] const bool settled = m_discovery->RunOnce();
}

} // namespace holta::cli
