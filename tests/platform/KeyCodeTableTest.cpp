/*
 * Checks the shape and lookups of the KeyCodeTable rows. Rows with a scan key come first. The rows
 * before kFirstOrdinaryKeyRow carry one modifier bit each, and later rows carry a usage. Lookups
 * by scan key, virtual key and key code must find the row they came from, or nothing for unknown
 * values. Fixed lists tie names, scan keys, virtual keys and usages together, and check that every
 * key of the keyboard's default layout has a row.
 */
#include "platform/input/KeyCodeTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

namespace holta::platform {
namespace {

TEST(KeyCodeTable, RowGroupsHaveTheirShape) {
    const auto& table = KeyCodeTable();
    for (KeyRow row = 0; row < table.size(); ++row) {
        SCOPED_TRACE(row);
        const auto& entry = table[row];
        // Exactly the rows below kScanKeyRowCount carry a scan key. Every later row has none.
        EXPECT_EQ(entry.scan.has_value(), row < kScanKeyRowCount);
        if (row < kFirstOrdinaryKeyRow) {
            EXPECT_EQ(entry.code.type, 0x20);
            // The bit comes from the row number: row 2 must hold code1 4.
            EXPECT_EQ(entry.code.code1, 1U << row);  // modifier bit
            EXPECT_EQ(entry.code.code2, 0);
        } else if (row <= kScanKeyRowCount) {  // row 113 is the non-US hash key
            EXPECT_EQ(entry.code.type, 0x20);
            EXPECT_EQ(entry.code.code1, 0);
            EXPECT_NE(entry.code.code2, 0);
        }
    }
}

TEST(KeyCodeTable, ScanKeysAndCodesAreUnique) {
    // Scan keys are keyed by scan code together with the extended flag, so one scan code used with
    // both flag values counts as two keys.
    std::set<std::pair<std::uint8_t, bool>> scans;
    std::set<std::uint32_t> codes;
    for (const auto& entry : KeyCodeTable()) {
        SCOPED_TRACE(entry.nameId);
        if (entry.scan) {
            EXPECT_TRUE(scans.emplace(entry.scan->scanCode, entry.scan->extended).second);
        }
        // Codes are compared in their stored form, so two rows whose KeyCodes store the same value
        // count as a duplicate.
        EXPECT_TRUE(codes.insert(entry.code.ToStored()).second);
    }
    // Every scan insert succeeded and the count equals kScanKeyRowCount, so the scan keys of all
    // those rows are distinct.
    EXPECT_EQ(scans.size(), kScanKeyRowCount);
}

TEST(KeyCodeTable, EveryRowIsFoundByItsScanKeyAndCode) {
    const auto& table = KeyCodeTable();
    for (KeyRow row = 0; row < table.size(); ++row) {
        SCOPED_TRACE(row);
        if (table[row].scan) {
            // Because scan keys and codes are unique, each lookup must lead back to exactly this
            // row.
            EXPECT_EQ(RowForScanKey(*table[row].scan), row);
        }
        EXPECT_EQ(RowForKeyCode(table[row].code), row);
    }
}

TEST(KeyCodeTable, LookupsByKnownValues) {
    struct Case {
        std::string_view name;
        std::uint16_t virtualKey;
        ScanKey scan;
        std::uint8_t usage;
    };
    // Pause and Num Lock share scan code 0x45, Enter and Num Enter share 0x1c, and Print Scr and
    // Num * share 0x37. Only the extended flag tells each pair apart.
    constexpr Case cases[] = {
        {"keyboard_key_Esc", 0x1b, {0x01, false}, 0x29},
        {"keyboard_key_A", 0x41, {0x1e, false}, 0x04},
        {"keyboard_key_F1", 0x70, {0x3b, false}, 0x3a},
        {"keyboard_key_Pause", 0x13, {0x45, false}, 0x48},
        {"keyboard_key_Num Lock", 0x90, {0x45, true}, 0x53},
        {"keyboard_key_Num Enter", 0x101, {0x1c, true}, 0x58},
        {"keyboard_key_Enter", 0x0d, {0x1c, false}, 0x28},
        {"keyboard_key_Print Scr", 0x2c, {0x37, true}, 0x46},
        {"keyboard_key_Num *", 0x6a, {0x37, false}, 0x55},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = RowForScanKey(c.scan);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(KeyCodeTable()[*row].nameId, c.name);
        // Each of these keys has the ordinary shape: type 0x20, code1 zero, and its usage in
        // code2.
        EXPECT_EQ(KeyCodeTable()[*row].code, (KeyCode{0x20, 0x00, c.usage}));
        // The virtual key must lead to the same row as the scan key. Values above 0xFF, such as
        // 0x101, are virtual keys too.
        EXPECT_EQ(RowForVirtualKey(c.virtualKey), row);
    }
}

TEST(KeyCodeTable, VirtualKeyLookupSkipsPlaceholdersAndPrefersFirstRow) {
    EXPECT_FALSE(RowForVirtualKey(0x00).has_value());  // M1-M5, FN, GM
    EXPECT_FALSE(RowForVirtualKey(0xFF).has_value());  // several Asian keys
    // 0x102 finds no row, while 0x101 and 0x103 do.
    EXPECT_FALSE(RowForVirtualKey(0x102).has_value());
    // 0xBF names both "/" (row 59) and the non-US hash key (row 113).
    EXPECT_EQ(RowForVirtualKey(0xBF), KeyRow{59});
    EXPECT_EQ(RowForVirtualKey(0x103), KeyRow{132});  // power
}

TEST(KeyCodeTable, UnknownScanKeyAndCodeFindNothing) {
    EXPECT_FALSE(RowForScanKey({0x00, false}).has_value());
    // A's scan code with the extended flag set is not a key: the flag is part of the lookup.
    EXPECT_FALSE(RowForScanKey({0x1e, true}).has_value());
    EXPECT_FALSE(RowForKeyCode({0x20, 0x00, 0x00}).has_value());
    // A type that does occur in the layout (0xA0) still finds nothing when its code is unknown.
    EXPECT_FALSE(RowForKeyCode({0xa0, 0x24, 0x00}).has_value());
}

// The keyboard's default layout names its keys by usage; each must be a key
// the table can name, so that no default assignment shows up nameless.
TEST(KeyCodeTable, NamesEveryKeyOfTheDefaultKeyboardLayout) {
    // Each usage is looked up with type 0x20 and code1 zero, the same shape as the ordinary rows.
    constexpr std::uint8_t kLayoutUsages[] = {
        0x29, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
        0x35, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x2D, 0x2E, 0x2A, 0x49, 0x4A,
        0x4B, 0x53, 0x54, 0x55, 0x56, 0x2B, 0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, 0x0C, 0x12, 0x13,
        0x2F, 0x30, 0x31, 0x4C, 0x4D, 0x4E, 0x5F, 0x60, 0x61, 0x32, 0x39, 0x04, 0x16, 0x07, 0x09, 0x0A,
        0x0B, 0x0D, 0x0E, 0x0F, 0x33, 0x34, 0x28, 0x5C, 0x5D, 0x5E, 0x8A, 0x8B, 0x90, 0x91, 0x88, 0x1D,
        0x1B, 0x06, 0x19, 0x05, 0x11, 0x10, 0x36, 0x37, 0x38, 0x52, 0x59, 0x5A, 0x5B, 0x87, 0x89, 0x64,
        0x85, 0x2C, 0x65, 0x50, 0x51, 0x4F, 0x62, 0x63, 0x58, 0x57};
    for (const auto usage : kLayoutUsages) {
        // The cast makes the trace print the usage as a number, not as a character.
        SCOPED_TRACE(static_cast<int>(usage));
        EXPECT_TRUE(RowForKeyCode({0x20, 0x00, usage}).has_value());
    }
    // The eight {0x20, bit, 0} codes, one for each bit from 0x01 to 0x80, have the modifier-row
    // shape. The last four use types 0xA0 and 0xD0.
    constexpr KeyCode kLayoutOtherCodes[] = {
        {0x20, 0x02, 0x00}, {0x20, 0x20, 0x00}, {0x20, 0x01, 0x00}, {0x20, 0x08, 0x00},
        {0x20, 0x04, 0x00}, {0x20, 0x40, 0x00}, {0x20, 0x10, 0x00}, {0x20, 0x80, 0x00},
        {0xA0, 0x1B, 0x00}, {0xA0, 0x01, 0x00}, {0xD0, 0xA2, 0x01}, {0xD0, 0xA2, 0x05}};
    for (const auto& code : kLayoutOtherCodes) {
        SCOPED_TRACE(code.ToStored());
        EXPECT_TRUE(RowForKeyCode(code).has_value());
    }
}

// Where a layout position and a table row name the same key, they agree.
TEST(KeyCodeTable, UsagesAgreeWithTheDefaultLayoutForNamedKeys) {
    constexpr std::pair<std::string_view, std::uint8_t> cases[] = {
        {"keyboard_key_Esc", 0x29},   {"keyboard_key_F1", 0x3A},   {"keyboard_key_F12", 0x45},
        {"keyboard_key_A", 0x04},     {"keyboard_key_Q", 0x14},    {"keyboard_key_Z", 0x1D},
        {"keyboard_key_1", 0x1E},     {"keyboard_key_0", 0x27},    {"keyboard_key_`", 0x35},
        {"keyboard_key_Space", 0x2C}, {"keyboard_key_App", 0x65},  {"keyboard_key_K45", 0x64},
        {"keyboard_key_Up", 0x52},    {"keyboard_key_Num 0", 0x62}, {"keyboard_key_Num Enter", 0x58},
    };
    for (const auto& [name, usage] : cases) {
        SCOPED_TRACE(name);
        // The lookup is by usage alone. The name check shows that the layout's usage and the
        // table's row stand for the same key.
        const auto row = RowForKeyCode({0x20, 0x00, usage});
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(KeyCodeTable()[*row].nameId, name);
    }
}

}  // namespace
}  // namespace holta::platform
