#pragma once

#include "platform/input/evdev/EvdevDecoder.h"
#include "platform/input/evdev/UniqueFd.h"

#include <bitset>
#include <filesystem>
#include <linux/input.h>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace holta::platform::evdev {

inline constexpr const char* kDefaultInputFolder = "/dev/input";

struct DeviceRoles {
    bool keyboard = false;
    bool mouse = false;

    bool operator==(const DeviceRoles&) const = default;
    [[nodiscard]] bool Any() const { return keyboard || mouse; }
    [[nodiscard]] bool Shares(const DeviceRoles& other) const {
        return (keyboard && other.keyboard) || (mouse && other.mouse);
    }
};

// What an evdev node says it can report.
struct Capabilities {
    std::bitset<EV_CNT> events;
    KeyBits keys;
    std::bitset<REL_CNT> relative;
};

// A keyboard reports at least one key of the key code table; a mouse at least
// one mouse button. Power buttons, lid switches and joysticks are neither.
[[nodiscard]] DeviceRoles ClassifyDevice(const Capabilities& capabilities);

// Nothing when `fd` is not an evdev node.
[[nodiscard]] std::optional<Capabilities> ReadCapabilities(int fd);
// The keys and buttons the node holds down now; nothing when it cannot say.
[[nodiscard]] std::optional<KeyBits> ReadKeysDown(int fd);

enum class AccessStatus : std::uint8_t {
    Readable,         // at least one wanted device can be read
    NoDevices,        // no event nodes at all
    NoWantedDevice,   // nodes can be read, but none is a keyboard or mouse we want
    PermissionDenied, // the user is not allowed to read the nodes
    Unreadable,       // the nodes failed to open for another reason
};

struct AccessReport {
    AccessStatus status = AccessStatus::NoDevices;
    std::string reason; // English, for the diagnostic log
};

// How opening one node went.
struct NodeOutcome {
    std::string path;
    int openError = 0;          // errno of open(), 0 when it opened
    bool isInputDevice = false; // answered the evdev queries
    DeviceRoles roles;
};

[[nodiscard]] AccessReport SummariseAccess(std::span<const NodeOutcome> nodes, DeviceRoles wanted);

// One opened node, read-only and never grabbed: other programs keep
// receiving everything it reports.
struct Source {
    UniqueFd fd;
    std::string path;
    DeviceRoles roles;
    bool monotonicTime = false; // event times are CLOCK_MONOTONIC (else stamp on read)
};

struct OpenResult {
    AccessReport access;
    std::vector<Source> sources;
};

// Opens every event node under `folder` that has one of the `wanted` roles.
[[nodiscard]] OpenResult OpenInputDevices(const std::filesystem::path& folder, DeviceRoles wanted);

// "May I read any?": opens and closes again, and says why not.
[[nodiscard]] AccessReport CheckAccess(const std::filesystem::path& folder, DeviceRoles wanted);

} // namespace holta::platform::evdev
