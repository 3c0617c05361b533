/*
 * Checks how evdev nodes are judged. ClassifyDevice maps a node's capability bits to keyboard and
 * mouse roles. SummariseAccess folds per-node open results and the wanted roles into one status
 * with a reason. CheckAccess and OpenInputDevices are run against a temporary folder standing in
 * for the device directory. The table cases fix which mixes of denied, failed and opened nodes
 * give each AccessStatus.
 */
#include "platform/input/evdev/EvdevDevices.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace holta::platform::evdev {
namespace {

// Builds a Capabilities from plain bit lists; relative bits default to none for devices without
// motion.
Capabilities Caps(std::initializer_list<int> events, std::initializer_list<int> keys,
                  std::initializer_list<int> relative = {}) {
    Capabilities caps;
    for (const int bit : events)
        caps.events.set(static_cast<std::size_t>(bit));
    for (const int bit : keys)
        caps.keys.set(static_cast<std::size_t>(bit));
    for (const int bit : relative)
        caps.relative.set(static_cast<std::size_t>(bit));
    return caps;
}

TEST(EvdevDevices, Classify) {
    struct Case {
        const char* name;
        Capabilities caps;
        DeviceRoles roles;
    };
    // Roles read as keyboard then mouse. A touchpad counts as a mouse, and a mouse exposing KEY_1
    // is both. KEY_POWER alone, joystick buttons, or key bits without EV_KEY give neither role.
    const Case cases[] = {
        {"keyboard",
         Caps({EV_SYN, EV_KEY, EV_MSC, EV_LED}, {KEY_ESC, KEY_A, KEY_Z, KEY_ENTER}),
         {true, false}},
        {"mouse",
         Caps({EV_KEY, EV_REL}, {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE}, {REL_X, REL_Y, REL_WHEEL}),
         {false, true}},
        {"mouse with a keyboard interface",
         Caps({EV_KEY, EV_REL}, {KEY_1, BTN_LEFT}, {REL_X, REL_Y}),
         {true, true}},
        {"mouse naming its thumb button back", Caps({EV_KEY, EV_REL}, {BTN_BACK}, {REL_X}), {false, true}},
        {"touchpad", Caps({EV_KEY, EV_ABS}, {BTN_LEFT, BTN_TOUCH, BTN_TOOL_FINGER}), {false, true}},
        {"power button", Caps({EV_KEY}, {KEY_POWER}), {false, false}},
        {"joystick", Caps({EV_KEY, EV_ABS}, {BTN_TRIGGER, BTN_THUMB}), {false, false}},
        {"key bits without EV_KEY", Caps({EV_SW}, {KEY_A, BTN_LEFT}), {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassifyDevice(c.caps), c.roles);
    }
}

// Opened nodes carry error 0; Failed ones are marked not input and have no roles.
NodeOutcome Opened(const char* path, DeviceRoles roles, bool isInput = true) {
    return NodeOutcome{path, 0, isInput, roles};
}
NodeOutcome Failed(const char* path, int error) {
    return NodeOutcome{path, error, false, {}};
}

TEST(EvdevDevices, SummariseAccess) {
    constexpr DeviceRoles kKeyboard{true, false};
    constexpr DeviceRoles kMouse{false, true};
    constexpr DeviceRoles kBoth{true, true};
    struct Case {
        const char* name;
        std::vector<NodeOutcome> nodes;
        DeviceRoles wanted;
        AccessStatus status;
    };
    // A mouse alone is Readable when both roles are wanted. When a keyboard is wanted but only a
    // mouse opens, the denial on the other node wins and the status is PermissionDenied. A
    // non-permission errno such as EIO gives Unreadable.
    const Case cases[] = {
        {"no nodes", {}, kBoth, AccessStatus::NoDevices},
        {"a readable keyboard",
         {Failed("e0", EACCES), Opened("e1", kKeyboard)},
         kKeyboard,
         AccessStatus::Readable},
        {"a readable mouse when recording", {Opened("e0", kMouse)}, kBoth, AccessStatus::Readable},
        {"every node denied",
         {Failed("e0", EACCES), Failed("e1", EPERM)},
         kBoth,
         AccessStatus::PermissionDenied},
        {"the keyboard is denied, only the mouse opens",
         {Failed("e0", EACCES), Opened("e1", kMouse)},
         kKeyboard,
         AccessStatus::PermissionDenied},
        {"readable, but no keyboard",
         {Opened("e0", kMouse), Opened("e1", {})},
         kKeyboard,
         AccessStatus::NoWantedDevice},
        {"files that are no input devices", {Opened("e0", {}, false)}, kBoth, AccessStatus::NoWantedDevice},
        {"another error", {Failed("e0", EIO)}, kBoth, AccessStatus::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = SummariseAccess(c.nodes, c.wanted);
        EXPECT_EQ(report.status, c.status);
        // Every status, even success, must carry a reason text.
        EXPECT_FALSE(report.reason.empty());
    }
    // A denial reason names the failing path and the 'input' group.
    const auto denied = SummariseAccess(std::vector{Failed("/dev/input/event3", EACCES)}, kBoth);
    EXPECT_NE(denied.reason.find("/dev/input/event3"), std::string::npos);
    EXPECT_NE(denied.reason.find("'input'"), std::string::npos);
}

TEST(EvdevDevices, OpenInAFolder) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "evdev-folder";
    std::filesystem::remove_all(folder);
    // A folder that does not exist reports NoDevices rather than an error.
    EXPECT_EQ(CheckAccess(folder, {true, true}).status, AccessStatus::NoDevices);

    std::filesystem::create_directories(folder / "by-id");
    std::ofstream(folder / "mouse0") << "x";
    // Neither the by-id subfolder nor the file mouse0 counts as a device node.
    EXPECT_EQ(CheckAccess(folder, {true, true}).status, AccessStatus::NoDevices);

    // A node that opens but answers no evdev query is not a device to read.
    std::ofstream(folder / "event0") << "not an input device";
    // The fake event0 is counted as a node, so the status moves past NoDevices to NoWantedDevice,
    // and no source is opened.
    const auto result = OpenInputDevices(folder, {true, true});
    EXPECT_EQ(result.access.status, AccessStatus::NoWantedDevice);
    EXPECT_TRUE(result.sources.empty());
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace holta::platform::evdev
