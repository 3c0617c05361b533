/*
 * Maps Linux evdev key codes, and Qt's native scan codes derived from them, to rows of the key
 * code table. The one table here pairs each evdev code with a set-1 scan key; a lookup goes from
 * evdev to scan key and then to the first KeyCodeTable row with that scan key, and back the same
 * way. A second, computed list names each row that no evdev code reaches and gives the reason.
 * Qt's native scan code differs from the evdev code by kXkbKeycodeOffset, which the Qt functions
 * add or subtract.
 */
#include "platform/input/LinuxKeyMap.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <array>

namespace holta::platform {

namespace {

// Shorthands that keep the table's entries on one line each and show the extended flag at a
// glance.
constexpr ScanKey Plain(std::uint8_t scan) { return ScanKey{scan, false}; }
constexpr ScanKey Extended(std::uint8_t scan) { return ScanKey{scan, true}; }

// The single evdev ↔ scan key table. Most non-extended keys share their set-1
// scan code with evdev; the extended keys, Pause and the Asian keys do not.
constexpr std::array kEvdevScanKeys{
    // Modifiers.
    EvdevScanKey{KEY_LEFTCTRL, Plain(0x1d)},
    EvdevScanKey{KEY_LEFTSHIFT, Plain(0x2a)},
    EvdevScanKey{KEY_LEFTALT, Plain(0x38)},
    EvdevScanKey{KEY_LEFTMETA, Extended(0x5b)},
    EvdevScanKey{KEY_RIGHTCTRL, Extended(0x1d)},
    // The hook reports right Shift with the extended flag set.
    EvdevScanKey{KEY_RIGHTSHIFT, Extended(0x36)},
    EvdevScanKey{KEY_RIGHTALT, Extended(0x38)},
    EvdevScanKey{KEY_RIGHTMETA, Extended(0x5c)},
    // Letters.
    EvdevScanKey{KEY_A, Plain(0x1e)},
    EvdevScanKey{KEY_B, Plain(0x30)},
    EvdevScanKey{KEY_C, Plain(0x2e)},
    EvdevScanKey{KEY_D, Plain(0x20)},
    EvdevScanKey{KEY_E, Plain(0x12)},
    EvdevScanKey{KEY_F, Plain(0x21)},
    EvdevScanKey{KEY_G, Plain(0x22)},
    EvdevScanKey{KEY_H, Plain(0x23)},
    EvdevScanKey{KEY_I, Plain(0x17)},
    EvdevScanKey{KEY_J, Plain(0x24)},
    EvdevScanKey{KEY_K, Plain(0x25)},
    EvdevScanKey{KEY_L, Plain(0x26)},
    EvdevScanKey{KEY_M, Plain(0x32)},
    EvdevScanKey{KEY_N, Plain(0x31)},
    EvdevScanKey{KEY_O, Plain(0x18)},
    EvdevScanKey{KEY_P, Plain(0x19)},
    EvdevScanKey{KEY_Q, Plain(0x10)},
    EvdevScanKey{KEY_R, Plain(0x13)},
    EvdevScanKey{KEY_S, Plain(0x1f)},
    EvdevScanKey{KEY_T, Plain(0x14)},
    EvdevScanKey{KEY_U, Plain(0x16)},
    EvdevScanKey{KEY_V, Plain(0x2f)},
    EvdevScanKey{KEY_W, Plain(0x11)},
    EvdevScanKey{KEY_X, Plain(0x2d)},
    EvdevScanKey{KEY_Y, Plain(0x15)},
    EvdevScanKey{KEY_Z, Plain(0x2c)},
    // Digits.
    EvdevScanKey{KEY_1, Plain(0x02)},
    EvdevScanKey{KEY_2, Plain(0x03)},
    EvdevScanKey{KEY_3, Plain(0x04)},
    EvdevScanKey{KEY_4, Plain(0x05)},
    EvdevScanKey{KEY_5, Plain(0x06)},
    EvdevScanKey{KEY_6, Plain(0x07)},
    EvdevScanKey{KEY_7, Plain(0x08)},
    EvdevScanKey{KEY_8, Plain(0x09)},
    EvdevScanKey{KEY_9, Plain(0x0a)},
    EvdevScanKey{KEY_0, Plain(0x0b)},
    // Editing and punctuation.
    EvdevScanKey{KEY_ENTER, Plain(0x1c)},
    EvdevScanKey{KEY_ESC, Plain(0x01)},
    EvdevScanKey{KEY_BACKSPACE, Plain(0x0e)},
    EvdevScanKey{KEY_TAB, Plain(0x0f)},
    EvdevScanKey{KEY_SPACE, Plain(0x39)},
    EvdevScanKey{KEY_MINUS, Plain(0x0c)},
    EvdevScanKey{KEY_EQUAL, Plain(0x0d)},
    EvdevScanKey{KEY_LEFTBRACE, Plain(0x1a)},
    EvdevScanKey{KEY_RIGHTBRACE, Plain(0x1b)},
    EvdevScanKey{KEY_BACKSLASH, Plain(0x2b)},
    EvdevScanKey{KEY_SEMICOLON, Plain(0x27)},
    EvdevScanKey{KEY_APOSTROPHE, Plain(0x28)},
    EvdevScanKey{KEY_GRAVE, Plain(0x29)},
    EvdevScanKey{KEY_COMMA, Plain(0x33)},
    EvdevScanKey{KEY_DOT, Plain(0x34)},
    EvdevScanKey{KEY_SLASH, Plain(0x35)},
    EvdevScanKey{KEY_CAPSLOCK, Plain(0x3a)},
    // Function keys.
    EvdevScanKey{KEY_F1, Plain(0x3b)},
    EvdevScanKey{KEY_F2, Plain(0x3c)},
    EvdevScanKey{KEY_F3, Plain(0x3d)},
    EvdevScanKey{KEY_F4, Plain(0x3e)},
    EvdevScanKey{KEY_F5, Plain(0x3f)},
    EvdevScanKey{KEY_F6, Plain(0x40)},
    EvdevScanKey{KEY_F7, Plain(0x41)},
    EvdevScanKey{KEY_F8, Plain(0x42)},
    EvdevScanKey{KEY_F9, Plain(0x43)},
    EvdevScanKey{KEY_F10, Plain(0x44)},
    EvdevScanKey{KEY_F11, Plain(0x57)},
    EvdevScanKey{KEY_F12, Plain(0x58)},
    // Navigation block.
    EvdevScanKey{KEY_SYSRQ, Extended(0x37)},
    EvdevScanKey{KEY_SCROLLLOCK, Plain(0x46)},
    // Pause is reported as plain 0x45; extended 0x45 is Num Lock.
    EvdevScanKey{KEY_PAUSE, Plain(0x45)},
    EvdevScanKey{KEY_INSERT, Extended(0x52)},
    EvdevScanKey{KEY_HOME, Extended(0x47)},
    EvdevScanKey{KEY_PAGEUP, Extended(0x49)},
    EvdevScanKey{KEY_DELETE, Extended(0x53)},
    EvdevScanKey{KEY_END, Extended(0x4f)},
    EvdevScanKey{KEY_PAGEDOWN, Extended(0x51)},
    EvdevScanKey{KEY_RIGHT, Extended(0x4d)},
    EvdevScanKey{KEY_LEFT, Extended(0x4b)},
    EvdevScanKey{KEY_DOWN, Extended(0x50)},
    EvdevScanKey{KEY_UP, Extended(0x48)},
    // Keypad.
    EvdevScanKey{KEY_NUMLOCK, Extended(0x45)},
    EvdevScanKey{KEY_KPSLASH, Extended(0x35)},
    EvdevScanKey{KEY_KPASTERISK, Plain(0x37)},
    EvdevScanKey{KEY_KPMINUS, Plain(0x4a)},
    EvdevScanKey{KEY_KPPLUS, Plain(0x4e)},
    EvdevScanKey{KEY_KPENTER, Extended(0x1c)},
    EvdevScanKey{KEY_KP1, Plain(0x4f)},
    EvdevScanKey{KEY_KP2, Plain(0x50)},
    EvdevScanKey{KEY_KP3, Plain(0x51)},
    EvdevScanKey{KEY_KP4, Plain(0x4b)},
    EvdevScanKey{KEY_KP5, Plain(0x4c)},
    EvdevScanKey{KEY_KP6, Plain(0x4d)},
    EvdevScanKey{KEY_KP7, Plain(0x47)},
    EvdevScanKey{KEY_KP8, Plain(0x48)},
    EvdevScanKey{KEY_KP9, Plain(0x49)},
    EvdevScanKey{KEY_KP0, Plain(0x52)},
    EvdevScanKey{KEY_KPDOT, Plain(0x53)},
    // Menu key and the international keys, by their HID usage.
    EvdevScanKey{KEY_COMPOSE, Extended(0x5d)},
    EvdevScanKey{KEY_102ND, Plain(0x56)},             // usage 0x64
    EvdevScanKey{KEY_RO, Plain(0x73)},                // usage 0x87
    EvdevScanKey{KEY_YEN, Plain(0x7d)},               // usage 0x89
    EvdevScanKey{KEY_KPCOMMA, Plain(0x7e)},           // usage 0x85
    EvdevScanKey{KEY_MUHENKAN, Plain(0x7b)},          // usage 0x8b
    EvdevScanKey{KEY_HENKAN, Plain(0x79)},            // usage 0x8a
    EvdevScanKey{KEY_KATAKANAHIRAGANA, Plain(0x70)},  // usage 0x88
    EvdevScanKey{KEY_HANJA, Plain(0x71)},             // usage 0x91
    EvdevScanKey{KEY_HANGEUL, Plain(0x72)},           // usage 0x90
};

// One entry per scan-key row, so a table that gains or loses an entry no longer compiles.
static_assert(kEvdevScanKeys.size() == kScanKeyRowCount);

// Rows that a captured key can never produce on Linux.
constexpr auto kRowsWithoutEvdevKey = [] {
    // 142 - 113 = 29 rows, the indices 113 to 141, the ones past the scan-key rows.
    std::array<UnmappedKeyRow, kKeyCodeRowCount - kScanKeyRowCount> rows{};
    // The first of these rows gets its own reason; its index is kScanKeyRowCount, 113.
    rows[0] = {kScanKeyRowCount,
               "no scan key; Linux reports the non-US hash key as KEY_BACKSLASH, which is row 53"};
    // Every further row gets the shared reason, with indices 114 up to 141.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        rows[i] = {kScanKeyRowCount + i,
                   "media, system or keyboard-function code: no scan key, so key capture never yields it"};
    }
    return rows;
}();

}  // namespace

// Both tables are constexpr arrays at namespace scope, so the returned spans stay valid for the
// whole program.
std::span<const EvdevScanKey> EvdevScanKeys() {
    return kEvdevScanKeys;
}

std::span<const UnmappedKeyRow> RowsWithoutEvdevKey() {
    return kRowsWithoutEvdevKey;
}

// An evdev code missing from the table, such as 0, gives nothing. Otherwise the row is found
// through the scan key, so two rows with the same scan key both resolve to the first of them.
std::optional<KeyRow> RowForEvdev(std::uint16_t evdev) {
    const auto it = std::find_if(kEvdevScanKeys.begin(), kEvdevScanKeys.end(),
                                 [evdev](const EvdevScanKey& entry) { return entry.evdev == evdev; });
    if (it == kEvdevScanKeys.end()) {
        return std::nullopt;
    }
    return RowForScanKey(it->scan);
}

// The inverse of RowForEvdev: row, then its scan key, then the first table entry with that scan
// key.
std::optional<std::uint16_t> EvdevForRow(KeyRow row) {
    // An index past the table gives nothing rather than reading outside the array.
    if (row >= kKeyCodeRowCount) {
        return std::nullopt;
    }
    const auto& scan = KeyCodeTable()[row].scan;
    // Rows without a scan key cannot be produced by a keyboard, so they have no evdev code.
    if (!scan) {
        return std::nullopt;
    }
    const auto it = std::find_if(kEvdevScanKeys.begin(), kEvdevScanKeys.end(),
                                 [&scan](const EvdevScanKey& entry) { return entry.scan == *scan; });
    if (it == kEvdevScanKeys.end()) {
        return std::nullopt;
    }
    return it->evdev;
}

// Removes kXkbKeycodeOffset from Qt's native scan code to get the evdev code. For example, offset
// + KEY_A gives KEY_A, whose entry is Plain(0x1e), and then the first table row with that scan
// key.
std::optional<KeyRow> RowForQtNativeScanCode(std::uint32_t nativeScanCode) {
    // Below the offset lie no keys; above 16 bits lies no evdev code.
    if (nativeScanCode < kXkbKeycodeOffset || nativeScanCode - kXkbKeycodeOffset > 0xFFFFU) {
        return std::nullopt;
    }
    return RowForEvdev(static_cast<std::uint16_t>(nativeScanCode - kXkbKeycodeOffset));
}

// A round trip through RowForQtNativeScanCode gives back the same row only when it is the first
// row with its scan key.
std::optional<std::uint32_t> QtNativeScanCodeForRow(KeyRow row) {
    const auto evdev = EvdevForRow(row);
    if (!evdev) {
        return std::nullopt;
    }
    // The evdev code is widened to 32 bits before the offset is added, so the result has the type
    // of Qt's native scan code.
    return std::uint32_t{*evdev} + kXkbKeycodeOffset;
}

}  // namespace holta::platform
