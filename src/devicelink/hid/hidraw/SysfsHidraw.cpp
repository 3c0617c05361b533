/*
 * Reads the identity of hidraw nodes from a sysfs tree. ListNodes keeps the class folder's entries
 * that pass IsHidrawNodeName and sorts them by number. ReadNode resolves the node's device link to
 * the HID device folder. The folder's name is the instance, and its uevent's HID_ID line gives
 * bus, vendor and product. The report descriptor is read when asked for, and the USB interface
 * number and device version come from the two parent folders. Attribute files go through
 * ReadAttribute, which caps their size, and hex values through ParseHex.
 */
#include "devicelink/hid/hidraw/SysfsHidraw.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace holta::hid {

namespace fs = std::filesystem;

namespace {

// Report descriptors are at most 4 KiB on Linux; a sysfs attribute is at most a page.
constexpr std::size_t kMaxAttributeBytes = 64 * 1024;

// Reading stops at end of file or at the cap: a 70000-byte file stops after 16 chunks of 4096, at
// 65536 bytes. End of file sets failbit, which is expected here; only badbit gives nothing.
std::optional<std::string> ReadAttribute(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string data;
    char chunk[4096];
    while (in && data.size() < kMaxAttributeBytes) {
        in.read(chunk, sizeof chunk);
        data.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    data.resize(std::min(data.size(), kMaxAttributeBytes));
    return data;
}

std::optional<std::uint32_t> ParseHex(std::string_view text) {
    // sysfs values end in a newline, so trailing newlines and spaces are dropped; a leading space
    // still fails.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The whole rest must be hex digits: "0003\n" gives 3, "0x03" stops at 'x' and fails, and a
    // value beyond 32 bits fails with a range error.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// "HID_ID=0003:0000320F:00005055" -> bus, vendor, product.
bool ParseHidId(std::string_view uevent, HidrawNodeIdentity& out) {
    constexpr std::string_view kKey = "HID_ID=";
    std::size_t start = 0;
    // Lines are scanned in order, and the first HID_ID= line decides: if it is malformed the
    // result is false, and no later line is looked at.
    while (start < uevent.size()) {
        std::size_t end = uevent.find('\n', start);
        if (end == std::string_view::npos) {
            end = uevent.size();
        }
        const std::string_view line = uevent.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(kKey)) {
            continue;
        }
        const std::string_view value = line.substr(kKey.size());
        const std::size_t c1 = value.find(':');
        // c2 stays npos when either colon is missing.
        const std::size_t c2 = c1 == std::string_view::npos ? c1 : value.find(':', c1 + 1);
        if (c2 == std::string_view::npos) {
            return false;
        }
        const auto bus = ParseHex(value.substr(0, c1));
        const auto vendor = ParseHex(value.substr(c1 + 1, c2 - c1 - 1));
        const auto product = ParseHex(value.substr(c2 + 1));
        if (!bus || !vendor || !product) {
            return false;
        }
        // Each part is cut to 16 bits: "0003:0000320F:00005055" gives bus 3, vendor 0x320F and
        // product 0x5055.
        out.bus = static_cast<std::uint16_t>(*bus & 0xFFFFu);
        out.vendorId = static_cast<std::uint16_t>(*vendor & 0xFFFFu);
        out.productId = static_cast<std::uint16_t>(*product & 0xFFFFu);
        return true;
    }
    return false;
}

// A missing or unreadable attribute gives 0, the value the identity uses for unknown.
std::uint16_t ReadHexAttribute(const fs::path& path) {
    const auto text = ReadAttribute(path);
    const auto value = text ? ParseHex(*text) : std::nullopt;
    return value ? static_cast<std::uint16_t>(*value & 0xFFFFu) : 0;
}

unsigned long NodeNumber(const std::string& name) {
    // "hidraw" is 6 characters, and IsHidrawNodeName allows at most 6 digits, so stoul always has
    // digits to parse and never overflows.
    return std::stoul(name.substr(6));   // only called on names that passed IsHidrawNodeName
}

} // namespace

bool IsHidrawNodeName(std::string_view name) {
    constexpr std::string_view kPrefix = "hidraw";
    // "hidraw" alone and names with more than 6 digits are rejected; "hidraw12" passes and
    // "hidraw1a" fails below.
    if (!name.starts_with(kPrefix) || name.size() == kPrefix.size() || name.size() > kPrefix.size() + 6) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

SysfsHidraw::SysfsHidraw(std::string sysRoot) : m_classDir(std::move(sysRoot) + "/class/hidraw") {}

std::optional<std::vector<std::string>> SysfsHidraw::ListNodes() const {
    std::error_code ec;
    std::vector<std::string> names;
    fs::directory_iterator it(m_classDir, ec);
    if (ec) {
        // A missing class folder means the hidraw module is not loaded, which counts as no devices
        // rather than an error.
        if (ec == std::errc::no_such_file_or_directory) {
            return names;   // no hidraw support loaded: no devices
        }
        return std::nullopt;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            return std::nullopt;
        }
        std::string name = it->path().filename().string();
        if (IsHidrawNodeName(name)) {
            names.push_back(std::move(name));
        }
    }
    // The sort is by number, so "hidraw10" comes after "hidraw9"; a string sort would put it
    // before "hidraw2".
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NodeNumber(a) < NodeNumber(b); });
    return names;
}

std::optional<HidrawNodeIdentity> SysfsHidraw::ReadNode(const std::string& name, bool withDescriptor) const {
    if (!IsHidrawNodeName(name)) {
        return std::nullopt;
    }
    std::error_code ec;
    // canonical follows the device link and fails once the node is gone, which ends the read with
    // nothing.
    const fs::path hidDevice = fs::canonical(fs::path(m_classDir) / name / "device", ec);
    if (ec) {
        return std::nullopt;
    }
    HidrawNodeIdentity id;
    id.name = name;
    // The kernel numbers HID devices in sequence and never reuses a number
    // while it runs, unlike hidraw node names and numbers.
    id.instance = hidDevice.filename().string();
    const auto uevent = ReadAttribute(hidDevice / "uevent");
    if (!uevent || !ParseHidId(*uevent, id)) {
        return std::nullopt;
    }
    // A missing descriptor fails the whole read only when the caller asked for it.
    if (withDescriptor) {
        const auto descriptor = ReadAttribute(hidDevice / "report_descriptor");
        if (!descriptor) {
            return std::nullopt;
        }
        id.descriptor.assign(descriptor->begin(), descriptor->end());
    }
    // On USB the HID device sits in its USB interface's folder, which sits in
    // the USB device's folder. Other buses have neither attribute: 0.
    const fs::path usbInterface = hidDevice.parent_path();
    // Off USB these files are missing, so both fields become 0.
    id.interfaceNumber = ReadHexAttribute(usbInterface / "bInterfaceNumber");
    id.version = ReadHexAttribute(usbInterface.parent_path() / "bcdDevice");
    return id;
}

} // namespace holta::hid
