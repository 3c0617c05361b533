#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace holta::link {

// Device kinds as the tables and the pages use them.
enum class DeviceKind : std::uint16_t {
    Keyboard = 1,
    Mouse = 2,
    MousePad = 3,
    MouseViaReceiver = 6,
    Headset = 7,
    KeyboardViaReceiver = 9,
};

inline constexpr std::uint16_t kRoleCommand = 0;
inline constexpr std::uint16_t kRoleEvent = 255;

bool IsReceiverKind(std::uint16_t kind);
bool IsKeyboardKind(std::uint16_t kind);
bool IsMouseKind(std::uint16_t kind);
// "keyboard", "keyboard-receiver", "mouse", "mouse-receiver", "mousepad", "headset", "unknown".
std::string_view KindName(std::uint16_t kind);

// One supported interface; also one entry of the interface slot list.
struct DeviceInterfaceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t interfaceNumber = 0;
    std::uint16_t collectionNumber = 0;
    std::uint16_t kind = 0;
    std::uint16_t role = kRoleCommand;
    std::uint16_t connected = 0;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::uint16_t hasPartner = 0;
    std::uint16_t partnerIndex = 0;
    std::string path;
};

// Identity: vendor, product, interface, collection, kind, role, usage page and
// usage; the connected flag, partner fields and path are not compared.
bool SameIdentity(const DeviceInterfaceInfo& a, const DeviceInterfaceInfo& b);

std::span<const DeviceInterfaceInfo> SupportedInterfaces();

// One row of the device page table.
struct DevicePageRow {
    std::string_view kindName;      // also the user device folder name
    std::uint16_t vendorId;
    std::uint16_t productId;
    std::uint16_t kind;
    std::uint16_t subKind;
    int pageNumber;
    std::string_view pageLayout;
    int ledCount;
    int keyCount;
    bool powerFlag;                 // reports battery power through its receiver
    std::string_view lightConfiguration;
};

std::span<const DevicePageRow> DevicePageTable();
inline constexpr std::string_view kDeviceOptionLayout = "XML\\CustomControlXML\\DeviceOption.xml";
inline constexpr std::string_view kPowerPanelLayout = "XML\\CustomControlXML\\MpDevicePower.xml";
inline constexpr std::string_view kTabHeaderControl = "tab_header_device";
inline constexpr std::string_view kPowerContainer = "device_power_switch";

// Page row by vendor, product, kind and sub-kind; nothing when none matches.
std::optional<std::size_t> FindPageRow(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t kind,
                                       std::uint16_t subKind);

// Firmware list of the settings and update windows; the last row is the application.
struct ProductInfoRow {
    int type;
    int second;
    int third;
    std::string_view vendor;
    std::string_view firmwareCode;
    std::string_view name1;
    std::string_view name2;
    std::string_view version;
};
std::span<const ProductInfoRow> ProductInfoTable();

inline constexpr std::string_view kApplicationKey = "HOLTA-wvn52";

} // namespace holta::link
