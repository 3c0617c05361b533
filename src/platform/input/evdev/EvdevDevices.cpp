#include "platform/input/evdev/EvdevDevices.h"

#include "platform/input/LinuxKeyMap.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <system_error>

namespace holta::platform::evdev {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

constexpr std::uint16_t kMouseButtonCodes[] = {BTN_LEFT,  BTN_RIGHT,   BTN_MIDDLE, BTN_SIDE,
                                               BTN_EXTRA, BTN_FORWARD, BTN_BACK};

// `request` makes the ioctl request for a buffer of the given size, so the
// kernel never writes past it.
template <std::size_t N, typename Request> bool ReadBits(int fd, Request request, std::bitset<N>& bits) {
    std::array<unsigned char, (N + 7) / 8> bytes{};
    if (::ioctl(fd, request(bytes.size()), bytes.data()) < 0) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        bits.set(i, ((bytes[i / 8] >> (i % 8)) & 1U) != 0);
    }
    return true;
}

auto BitsOf(unsigned type) {
    return [type](std::size_t size) { return EVIOCGBIT(type, size); };
}

bool IsPermissionError(int error) {
    return error == EACCES || error == EPERM;
}

std::vector<std::filesystem::path> EventNodes(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> nodes;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename().string().starts_with("event")) {
            nodes.push_back(it->path());
        }
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

bool UseMonotonicClock(int fd) {
    int clock = CLOCK_MONOTONIC;
    return ::ioctl(fd, EVIOCSCLOCKID, &clock) == 0;
}

} // namespace

DeviceRoles ClassifyDevice(const Capabilities& capabilities) {
    DeviceRoles roles;
    if (!capabilities.events.test(EV_KEY)) {
        return roles;
    }
    const auto& keys = capabilities.keys;
    roles.keyboard = std::ranges::any_of(EvdevScanKeys(), [&keys](const EvdevScanKey& entry) {
        return entry.evdev < keys.size() && keys.test(entry.evdev);
    });
    roles.mouse =
        std::ranges::any_of(kMouseButtonCodes, [&keys](std::uint16_t code) { return keys.test(code); });
    return roles;
}

std::optional<Capabilities> ReadCapabilities(int fd) {
    Capabilities capabilities;
    if (!ReadBits(fd, BitsOf(0), capabilities.events)) {
        return std::nullopt;
    }
    if (capabilities.events.test(EV_KEY) && !ReadBits(fd, BitsOf(EV_KEY), capabilities.keys)) {
        return std::nullopt;
    }
    if (capabilities.events.test(EV_REL) && !ReadBits(fd, BitsOf(EV_REL), capabilities.relative)) {
        return std::nullopt;
    }
    return capabilities;
}

std::optional<KeyBits> ReadKeysDown(int fd) {
    KeyBits down;
    if (!ReadBits(
            fd, [](std::size_t size) { return EVIOCGKEY(size); }, down)) {
        return std::nullopt;
    }
    return down;
}

AccessReport SummariseAccess(std::span<const NodeOutcome> nodes, DeviceRoles wanted) {
    if (nodes.empty()) {
        return {AccessStatus::NoDevices, "no input event nodes"};
    }
    const auto readable = std::ranges::find_if(nodes, [&wanted](const NodeOutcome& node) {
        return node.openError == 0 && node.roles.Shares(wanted);
    });
    if (readable != nodes.end()) {
        return {AccessStatus::Readable, readable->path + " can be read"};
    }
    const auto denied = std::ranges::find_if(
        nodes, [](const NodeOutcome& node) { return IsPermissionError(node.openError); });
    if (denied != nodes.end()) {
        return {AccessStatus::PermissionDenied,
                denied->path + ": " + std::strerror(denied->openError) +
                    "; the user is not in the group that may read input devices (usually 'input')"};
    }
    const auto failed =
        std::ranges::find_if(nodes, [](const NodeOutcome& node) { return node.openError != 0; });
    const bool anyInput =
        std::ranges::any_of(nodes, [](const NodeOutcome& node) { return node.isInputDevice; });
    if (anyInput || failed == nodes.end()) {
        return {AccessStatus::NoWantedDevice, "no readable input node is a wanted keyboard or mouse"};
    }
    return {AccessStatus::Unreadable, failed->path + ": " + std::strerror(failed->openError)};
}

OpenResult OpenInputDevices(const std::filesystem::path& folder, DeviceRoles wanted) {
    OpenResult result;
    std::vector<NodeOutcome> outcomes;
    for (const auto& node : EventNodes(folder)) {
        NodeOutcome outcome;
        outcome.path = node.string();
        UniqueFd fd(::open(node.c_str(), kOpenFlags));
        if (!fd.IsOpen()) {
            outcome.openError = errno;
            outcomes.push_back(std::move(outcome));
            continue;
        }
        if (const auto capabilities = ReadCapabilities(fd.Get())) {
            outcome.isInputDevice = true;
            outcome.roles = ClassifyDevice(*capabilities);
        }
        if (outcome.roles.Shares(wanted)) {
            const bool monotonic = UseMonotonicClock(fd.Get());
            result.sources.push_back(Source{std::move(fd), outcome.path, outcome.roles, monotonic});
        }
        outcomes.push_back(std::move(outcome));
    }
    result.access = SummariseAccess(outcomes, wanted);
    return result;
}

AccessReport CheckAccess(const std::filesystem::path& folder, DeviceRoles wanted) {
    return OpenInputDevices(folder, wanted).access;
}

} // namespace holta::platform::evdev
