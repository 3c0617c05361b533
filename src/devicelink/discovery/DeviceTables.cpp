/*
 * Holds the static tables read by discovery and the device pages: the supported HID interfaces,
 * one page row per device family and the firmware product list, plus small tests and names for
 * DeviceKind values. Interfaces builds its rows once, on the first call, through Row.
 * SupportedInterfaces, DevicePageTable and ProductInfoTable hand out read-only spans over these
 * tables, and FindPageRow searches the page rows by exact field match.
 */
#include "devicelink/discovery/DeviceTables.h"

namespace holta::link {

namespace {
constexpr std::uint16_t kFamilyVendor = 0x320F;
constexpr std::uint16_t kHeadsetVendor = 0x0C76;
constexpr std::uint16_t kVendorPage = 0xFF1C;
constexpr std::uint16_t kVendorUsage = 0x92;
constexpr std::uint16_t kConsumerPage = 0x000C;
constexpr std::uint16_t kConsumerUsage = 0x01;

// Copies each positional argument into its named field. connected stays 0 and path stays empty, as
// in an unclaimed slot.
DeviceInterfaceInfo Row(std::uint16_t vid, std::uint16_t pid, std::uint16_t mi, std::uint16_t col, DeviceKind kind,
                        std::uint16_t role, std::uint16_t page, std::uint16_t usage, std::uint16_t hasPartner,
                        std::uint16_t partner) {
    DeviceInterfaceInfo info;
    info.vendorId = vid;
    info.productId = pid;
    info.interfaceNumber = mi;
    info.collectionNumber = col;
    info.kind = static_cast<std::uint16_t>(kind);
    info.role = role;
    info.usagePage = page;
    info.usage = usage;
    info.hasPartner = hasPartner;
    info.partnerIndex = partner;
    return info;
}

// Product ID 0x0000 is matched literally. Row and partner indices are the
// slot indices, so rows keep their places even where no product uses them.
const std::array<DeviceInterfaceInfo, 11>& Interfaces() {
    using K = DeviceKind;
    // Partners link the same role across the wired and receiver kinds: rows 0 and 2 name each
    // other, as do rows 1 and 3, 4 and 6, and 5 and 7. The pad and headset rows have none. Command
    // rows use collection 4 and the vendor page, and event rows use collection 3 and the consumer
    // page.
    static const std::array<DeviceInterfaceInfo, 11> rows = {
        Row(kFamilyVendor, 0x5055, 1, 4, K::Keyboard, kRoleCommand, kVendorPage, kVendorUsage, 1, 2),
        Row(kFamilyVendor, 0x5055, 1, 3, K::Keyboard, kRoleEvent, kConsumerPage, kConsumerUsage, 1, 3),
        Row(kFamilyVendor, 0x0000, 1, 4, K::KeyboardViaReceiver, kRoleCommand, kVendorPage, kVendorUsage, 1, 0),
        Row(kFamilyVendor, 0x0000, 1, 3, K::KeyboardViaReceiver, kRoleEvent, kConsumerPage, kConsumerUsage, 1, 1),
        Row(kFamilyVendor, 0x0000, 1, 4, K::Mouse, kRoleCommand, kVendorPage, kVendorUsage, 1, 6),
        Row(kFamilyVendor, 0x0000, 1, 3, K::Mouse, kRoleEvent, kConsumerPage, kConsumerUsage, 1, 7),
        Row(kFamilyVendor, 0x0000, 1, 4, K::MouseViaReceiver, kRoleCommand, kVendorPage, kVendorUsage, 1, 4),
        Row(kFamilyVendor, 0x0000, 1, 3, K::MouseViaReceiver, kRoleEvent, kConsumerPage, kConsumerUsage, 1, 5),
        Row(kFamilyVendor, 0x0000, 1, 4, K::MousePad, kRoleCommand, kVendorPage, kVendorUsage, 0, 0),
        Row(kFamilyVendor, 0x0000, 1, 3, K::MousePad, kRoleEvent, kConsumerPage, kConsumerUsage, 0, 0),
        Row(kHeadsetVendor, 0x0000, 3, 0, K::Headset, kRoleCommand, kConsumerPage, kConsumerUsage, 0, 0),
    };
    return rows;
}

// Only the keyboard row names a product, so FindPageRow needs 0x5055 for it and 0x0000 for the
// others. The receiver kinds 6 and 9 have no row here, so lookups for them find nothing.
constexpr std::array<DevicePageRow, 4> kPageRows = {{
    {"mouse", kFamilyVendor, 0x0000, 2, 0, 1, "XML\\DeviceXml\\mousedevice.xml", 15, 11, true, "tilmo_light"},
    {"keyboard", kFamilyVendor, 0x5055, 1, 0, 0, "XML\\DeviceXml\\keyboarddevice.xml", 170, 170, false,
     "tilmo_light"},
    {"MousePad", kFamilyVendor, 0x0000, 3, 0, 2, "XML\\DeviceXml\\mousepaddevice.xml", 15, 0, false, "tilmo_light"},
    {"HD", kHeadsetVendor, 0x0000, 7, 0, 3, "XML\\DeviceXml\\hs6533device.xml", 13, 0, false, "tilmo_light"},
}};

// The three firmware rows come before the application row of type 0, which the header expects to
// be last.
constexpr std::array<ProductInfoRow, 4> kProductRows = {{
    {1, 1, 0, "TILMO", "RT40B52C", "MS", "MS", ""},
    {1, 1, 0, "TILMO", "RT40B51C", "HOLTA-wvn52", "HOLTA-wvn52", ""},
    {2, 1, 0, "TILMO", "RT40B44C_1", "P77", "P77", ""},
    {0, 1, 0, "TILMO", "ALL", "HOLTA-wvn52", "AP", "1.0.0.0"},
}};
} // namespace

// True for kinds 6 and 9 only.
bool IsReceiverKind(std::uint16_t kind) {
    return kind == static_cast<std::uint16_t>(DeviceKind::KeyboardViaReceiver) ||
           kind == static_cast<std::uint16_t>(DeviceKind::MouseViaReceiver);
}

bool IsKeyboardKind(std::uint16_t kind) {
    return kind == static_cast<std::uint16_t>(DeviceKind::Keyboard) ||
           kind == static_cast<std::uint16_t>(DeviceKind::KeyboardViaReceiver);
}

bool IsMouseKind(std::uint16_t kind) {
    return kind == static_cast<std::uint16_t>(DeviceKind::Mouse) ||
           kind == static_cast<std::uint16_t>(DeviceKind::MouseViaReceiver);
}

// A value outside the enum reaches the fallback after the switch; kind 4, for example, gives
// "unknown".
std::string_view KindName(std::uint16_t kind) {
    switch (static_cast<DeviceKind>(kind)) {
    case DeviceKind::Keyboard:
        return "keyboard";
    case DeviceKind::KeyboardViaReceiver:
        return "keyboard-receiver";
    case DeviceKind::Mouse:
        return "mouse";
    case DeviceKind::MouseViaReceiver:
        return "mouse-receiver";
    case DeviceKind::MousePad:
        return "mousepad";
    case DeviceKind::Headset:
        return "headset";
    }
    return "unknown";
}

bool SameIdentity(const DeviceInterfaceInfo& a, const DeviceInterfaceInfo& b) {
    return a.vendorId == b.vendorId && a.productId == b.productId && a.interfaceNumber == b.interfaceNumber &&
           a.collectionNumber == b.collectionNumber && a.kind == b.kind && a.role == b.role &&
           a.usagePage == b.usagePage && a.usage == b.usage;
}

std::span<const DeviceInterfaceInfo> SupportedInterfaces() { return Interfaces(); }

std::span<const DevicePageRow> DevicePageTable() { return kPageRows; }

// Returns the first match in table order. Every field must be equal, so a product of 0x0000 in the
// table matches only a lookup that passes 0x0000.
std::optional<std::size_t> FindPageRow(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t kind,
                                       std::uint16_t subKind) {
    for (std::size_t i = 0; i < kPageRows.size(); ++i) {
        const DevicePageRow& row = kPageRows[i];
        if (row.vendorId == vendorId && row.productId == productId && row.kind == kind && row.subKind == subKind) {
            return i;
        }
    }
    return std::nullopt;
}

std::span<const ProductInfoRow> ProductInfoTable() { return kProductRows; }

} // namespace holta::link
