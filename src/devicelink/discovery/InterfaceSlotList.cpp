/*
 * Keeps one mutable copy of each supported-interface row, plus an instance string at the same
 * index, all behind one mutex. FindFree, Claim and Release let discovery take a slot and give it
 * back; connected flag, path and instance change together under the lock. Readers get copies
 * through Get and Snapshot, so no reference into the list escapes the lock. An out-of-range index
 * gives nullopt, false or an empty string, or does nothing.
 */
#include "devicelink/discovery/InterfaceSlotList.h"

namespace holta::link {

namespace {
// Both conditions are needed, so a slot that is connected with an empty path still counts as
// taken. Claim sets both and Release clears both.
bool Free(const DeviceInterfaceInfo& slot) { return slot.connected == 0 && slot.path.empty(); }
} // namespace

InterfaceSlotList::InterfaceSlotList() {
    const auto rows = SupportedInterfaces();
    m_slots.assign(rows.begin(), rows.end());
    // Parallel to m_slots index for index; Claim, Release and Instance rely on the two vectors
    // having the same length.
    m_instances.assign(m_slots.size(), std::string());
    // Size() reads this copy without the mutex; none of the methods here resize m_slots after
    // construction.
    m_size = m_slots.size();
}

std::optional<DeviceInterfaceInfo> InterfaceSlotList::Get(std::size_t index) const {
    std::lock_guard lock(m_mutex);
    if (index >= m_slots.size()) {
        return std::nullopt;
    }
    return m_slots[index];
}

std::vector<DeviceInterfaceInfo> InterfaceSlotList::Snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_slots;
}

bool InterfaceSlotList::IsFree(std::size_t index) const {
    std::lock_guard lock(m_mutex);
    return index < m_slots.size() && Free(m_slots[index]);
}

bool InterfaceSlotList::AnyFree() const {
    std::lock_guard lock(m_mutex);
    for (const auto& slot : m_slots) {
        if (Free(slot)) {
            return true;
        }
    }
    return false;
}

// Returns the lowest matching index, so rows are filled in SupportedInterfaces order. With two
// identical rows where slot 3 is claimed, slot 5 is returned.
std::optional<std::size_t> InterfaceSlotList::FindFree(std::uint16_t vendorId, std::uint16_t productId,
                                                       std::uint16_t interfaceNumber, std::uint16_t collectionNumber,
                                                       std::uint16_t usagePage, std::uint16_t usage) const {
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const auto& s = m_slots[i];
        if (Free(s) && s.vendorId == vendorId && s.productId == productId && s.interfaceNumber == interfaceNumber &&
            s.collectionNumber == collectionNumber && s.usagePage == usagePage && s.usage == usage) {
            return i;
        }
    }
    return std::nullopt;
}

// Ignores usage page and usage, so it is true when any free row shares the other four values,
// whatever its usage.
bool InterfaceSlotList::HasFreeMatchingPath(std::uint16_t vendorId, std::uint16_t productId,
                                            std::uint16_t interfaceNumber, std::uint16_t collectionNumber) const {
    std::lock_guard lock(m_mutex);
    for (const auto& s : m_slots) {
        if (Free(s) && s.vendorId == vendorId && s.productId == productId && s.interfaceNumber == interfaceNumber &&
            s.collectionNumber == collectionNumber) {
            return true;
        }
    }
    return false;
}

// Unlike Free, this looks only at connected slots; a disconnected slot that still holds the path
// does not count.
bool InterfaceSlotList::HoldsPath(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    for (const auto& s : m_slots) {
        if (s.connected != 0 && s.path == path) {
            return true;
        }
    }
    return false;
}

// Does not check that the slot is free; claiming a taken slot overwrites its path and instance.
void InterfaceSlotList::Claim(std::size_t index, const std::string& path, const std::string& instance) {
    std::lock_guard lock(m_mutex);
    if (index < m_slots.size()) {
        m_slots[index].connected = 1;
        m_slots[index].path = path;
        m_instances[index] = instance;
    }
}

void InterfaceSlotList::Release(std::size_t index) {
    std::lock_guard lock(m_mutex);
    if (index < m_slots.size()) {
        m_slots[index].connected = 0;
        m_slots[index].path.clear();
        m_instances[index].clear();
    }
}

std::string InterfaceSlotList::Instance(std::size_t index) const {
    std::lock_guard lock(m_mutex);
    return index < m_instances.size() ? m_instances[index] : std::string();
}

} // namespace holta::link
