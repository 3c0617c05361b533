#pragma once

#include "devicelink/discovery/DeviceTables.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace holta::link {

// The interface slots: one copy of every supported-interface row, slot index =
// row index. Discovery claims and frees slots; everyone else reads copies.
class InterfaceSlotList {
public:
    InterfaceSlotList();

    std::size_t Size() const { return m_size; }
    std::optional<DeviceInterfaceInfo> Get(std::size_t index) const;
    std::vector<DeviceInterfaceInfo> Snapshot() const;

    // A slot is free when it is not connected and holds no path.
    bool IsFree(std::size_t index) const;
    bool AnyFree() const;
    // First free slot with these six values, if any.
    std::optional<std::size_t> FindFree(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t interfaceNumber,
                                        std::uint16_t collectionNumber, std::uint16_t usagePage,
                                        std::uint16_t usage) const;
    bool HasFreeMatchingPath(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t interfaceNumber,
                             std::uint16_t collectionNumber) const;

    // Whether a connected slot holds this path.
    bool HoldsPath(const std::string& path) const;

    // `instance` names the plug-in of the device the path led to (see
    // HidInterface); the removal check compares it.
    void Claim(std::size_t index, const std::string& path, const std::string& instance = {});
    void Release(std::size_t index);
    std::string Instance(std::size_t index) const;

private:
    mutable std::mutex m_mutex;
    std::vector<DeviceInterfaceInfo> m_slots;
    std::vector<std::string> m_instances;
    std::size_t m_size = 0;
};

} // namespace holta::link
