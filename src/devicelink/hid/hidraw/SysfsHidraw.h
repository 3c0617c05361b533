#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holta::hid {

// What sysfs tells about one hidraw node.
struct HidrawNodeIdentity {
    std::string name;                      // "hidraw3"
    std::string instance;                  // the HID device folder ("0003:320F:5055.000A"), new on every plug-in
    std::uint16_t bus = 0;                 // 0x0003 USB, 0x0005 Bluetooth, ...
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;             // bcdDevice of the USB device; 0 when unknown
    std::uint16_t interfaceNumber = 0;     // bInterfaceNumber; 0 when not on USB
    std::vector<std::uint8_t> descriptor;  // raw report descriptor, when asked for
};

// True for "hidraw" followed by decimal digits only: the names a node path
// may carry, so that no other file under the device folder is ever opened.
bool IsHidrawNodeName(std::string_view name);

// Reads hidraw nodes from a sysfs tree rooted at `sysRoot` ("/sys", or a
// fixture folder with the same layout):
//   class/hidraw/<node>/device   -> the HID device folder (uevent, report_descriptor)
//   <HID device folder>/..        = the USB interface folder (bInterfaceNumber)
//   <USB interface folder>/..     = the USB device folder (bcdDevice)
class SysfsHidraw {
public:
    explicit SysfsHidraw(std::string sysRoot);

    // Node names in ascending number order. Empty when the machine has no
    // hidraw class at all; nothing when the folder exists but cannot be read.
    [[nodiscard]] std::optional<std::vector<std::string>> ListNodes() const;

    // The node's identity; nothing when the node is gone or its HID device
    // folder does not say who it is.
    [[nodiscard]] std::optional<HidrawNodeIdentity> ReadNode(const std::string& name, bool withDescriptor) const;

private:
    std::string m_classDir;
};

} // namespace holta::hid
