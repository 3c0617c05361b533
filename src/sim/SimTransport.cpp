/*
 * Puts a SimBus behind the HidTransport interface and forwards every call to it. The bus is held
 * through a shared_ptr so that streams can refer to it weakly. Helpers such as CollectionPath
 * build on the forwarded calls, and the destructor disconnects everything on the bus while it is
 * still held here.
 */
#include "sim/SimTransport.h"

#include "devicelink/hid/PathInfo.h"

#include "sim/SimBus.h"

namespace holta::sim {

struct SimTransport::Impl {
    std::shared_ptr<SimBus> bus = std::make_shared<SimBus>();
};

SimTransport::SimTransport() : m_impl(std::make_unique<Impl>()) {}

// DisconnectAll runs while Impl still holds the bus, before that reference is released.
SimTransport::~SimTransport() { m_impl->bus->DisconnectAll(); }

int SimTransport::Plug(const SimNodeConfig& config, std::shared_ptr<SimFirmware> firmware) {
    return m_impl->bus->Plug(config, std::move(firmware));
}

void SimTransport::Unplug(int nodeId) { m_impl->bus->Unplug(nodeId); }

bool SimTransport::IsPlugged(int nodeId) const { return m_impl->bus->IsPlugged(nodeId); }

void SimTransport::SendEvent(int nodeId, std::uint16_t code) { m_impl->bus->SendEvent(nodeId, code); }

std::vector<std::string> SimTransport::Paths(int nodeId) const { return m_impl->bus->Paths(nodeId); }

// Searches the node's paths in order, comparing the collection number parsed from each path. The
// first match wins, and an empty string means no collection has that number.
std::string SimTransport::CollectionPath(int nodeId, std::uint16_t collectionNumber) const {
    for (const std::string& path : Paths(nodeId)) {
        if (hid::PathCollection(path) == collectionNumber) {
            return path;
        }
    }
    return {};
}

int SimTransport::OpenCount(int nodeId) const { return m_impl->bus->OpenCount(nodeId); }

bool SimTransport::Enumerate(std::vector<hid::HidInterface>& out) { return m_impl->bus->Enumerate(out); }

std::unique_ptr<hid::HidConnection> SimTransport::Open(const std::string& path, hid::HidAccess access) {
    return m_impl->bus->Open(path, access);
}

bool SimTransport::IsPresent(const std::string& path) { return m_impl->bus->IsPresent(path); }

std::optional<std::string> SimTransport::CurrentInstance(const std::string& path) {
    return m_impl->bus->CurrentInstance(path);
}

int SimTransport::ChangeEventFd() { return m_impl->bus->ChangeEventFd(); }

void SimTransport::DrainChangeEvents() { m_impl->bus->DrainChangeEvents(); }

void SimTransport::FailEnumeration(int count) { m_impl->bus->FailEnumeration(count); }

} // namespace holta::sim
