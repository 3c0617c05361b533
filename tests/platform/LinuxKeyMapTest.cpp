/*
 * Checks how the Linux key map links evdev key codes, Qt native scan codes and KeyCodeTable rows.
 * Each row must be reached by exactly one listed evdev code, unless it appears in
 * RowsWithoutEvdevKey with a reason. The Qt native code is always the evdev code plus 8. Round
 * trips, known keys and out-of-range values are checked in both directions.
 */
#include "platform/input/LinuxKeyMap.h"

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string_view>

namespace holta::platform {
namespace {

TEST(LinuxKeyMap, EveryRowIsReachedByExactlyOneEvdevCodeOrListedWithAReason) {
    std::map<KeyRow, int> hits;
    std::set<std::uint16_t> evdevSeen;
    for (const auto& entry : EvdevScanKeys()) {
        SCOPED_TRACE(entry.evdev);
        // The same evdev code listed twice would map one physical key twice.
        EXPECT_TRUE(evdevSeen.insert(entry.evdev).second) << "evdev code listed twice";
        const auto row = RowForEvdev(entry.evdev);
        ASSERT_TRUE(row.has_value()) << "scan key matches no table row";
        // operator[] starts each row's count at zero, so rows that no code reaches show up as 0 in
        // the check below.
        ++hits[*row];
    }
    std::set<KeyRow> unmapped;
    for (const auto& entry : RowsWithoutEvdevKey()) {
        EXPECT_FALSE(entry.reason.empty());
        // Each listed row needs a non-empty reason and may appear only once.
        EXPECT_TRUE(unmapped.insert(entry.row).second);
    }
    for (KeyRow row = 0; row < kKeyCodeRowCount; ++row) {
        SCOPED_TRACE(row);
        const bool listed = unmapped.contains(row);
        // A listed row must have no evdev code. Any other row must be hit exactly once, neither
        // missed nor shared.
        EXPECT_EQ(hits[row], listed ? 0 : 1);
        // EvdevForRow must agree with the list: it has a value exactly for rows that are not
        // listed.
        EXPECT_NE(listed, EvdevForRow(row).has_value());
    }
}

TEST(LinuxKeyMap, RowsRoundTripThroughEvdevAndQtNativeScanCode) {
    for (KeyRow row = 0; row < kKeyCodeRowCount; ++row) {
        SCOPED_TRACE(row);
        const auto evdev = EvdevForRow(row);
        if (!evdev) {
            continue;
        }
        EXPECT_EQ(RowForEvdev(*evdev), row);
        const auto native = QtNativeScanCodeForRow(row);
        ASSERT_TRUE(native.has_value());
        // Native codes are offset by 8: KEY_A, which is 30, gives 38.
        EXPECT_EQ(*native, std::uint32_t{*evdev} + 8);
        EXPECT_EQ(RowForQtNativeScanCode(*native), row);
    }
}

TEST(LinuxKeyMap, KnownKeys) {
    struct Case {
        std::uint16_t evdev;
        std::string_view name;
    };
    constexpr Case cases[] = {
        {KEY_ESC, "keyboard_key_Esc"},          {KEY_A, "keyboard_key_A"},
        {KEY_F1, "keyboard_key_F1"},            {KEY_LEFTMETA, "keyboard_key_LWin"},
        {KEY_RIGHTALT, "keyboard_key_RAlt"},    {KEY_PAUSE, "keyboard_key_Pause"},
        {KEY_NUMLOCK, "keyboard_key_Num Lock"}, {KEY_KPENTER, "keyboard_key_Num Enter"},
        {KEY_SYSRQ, "keyboard_key_Print Scr"},  {KEY_KPASTERISK, "keyboard_key_Num *"},
        {KEY_COMPOSE, "keyboard_key_App"},      {KEY_102ND, "keyboard_key_K45"},
        {KEY_HANGEUL, "keyboard_key_K151"},     {KEY_BACKSLASH, "keyboard_key_xiegang"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = RowForEvdev(c.evdev);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(KeyCodeTable()[*row].nameId, c.name);
        // KEY_BACKSLASH must lead to the same row through the native code KEY_BACKSLASH + 8.
        EXPECT_EQ(RowForQtNativeScanCode(c.evdev + 8U), row);
    }
}

TEST(LinuxKeyMap, UnknownCodesFindNothing) {
    EXPECT_FALSE(RowForEvdev(KEY_RESERVED).has_value());
    EXPECT_FALSE(RowForEvdev(KEY_VOLUMEUP).has_value());
    EXPECT_FALSE(RowForEvdev(0xFFFF).has_value());
    EXPECT_FALSE(RowForQtNativeScanCode(0).has_value());
    // Native codes below 8 have no evdev code under them.
    EXPECT_FALSE(RowForQtNativeScanCode(7).has_value());
    EXPECT_FALSE(RowForQtNativeScanCode(8).has_value());  // KEY_RESERVED
    // Taking 8 off this value and cutting it to 16 bits would give KEY_A, so the lookup must not
    // truncate.
    EXPECT_FALSE(RowForQtNativeScanCode(0x10000U + 8U + KEY_A).has_value());
    EXPECT_FALSE(EvdevForRow(kKeyCodeRowCount).has_value());
    // Rows at or past kKeyCodeRowCount have neither an evdev code nor a native code.
    EXPECT_FALSE(QtNativeScanCodeForRow(kKeyCodeRowCount + 5).has_value());
}

}  // namespace
}  // namespace holta::platform
