#pragma once

#include "store/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace holta::platform {

using KeyCode = holta::store::KeyCode;

// A key as a low-level keyboard hook reports it: set-1 scan code plus the
// extended (E0-prefix) flag.
struct ScanKey {
    std::uint8_t scanCode = 0;
    bool extended = false;

    bool operator==(const ScanKey&) const = default;
};

// One nameable key: its language name key, its virtual key (values 0x101 and
// above exist only in this table), its scan key when a keyboard can produce
// it, and the assignment code it stands for.
struct KeyCodeRow {
    std::string_view nameId;
    std::uint16_t virtualKey = 0;
    std::optional<ScanKey> scan;
    KeyCode code;
};

inline constexpr std::size_t kKeyCodeRowCount = 142;
// Rows 0-7 are the modifiers, 8-112 ordinary keys; only these carry a scan key.
inline constexpr std::size_t kFirstOrdinaryKeyRow = 8;
inline constexpr std::size_t kScanKeyRowCount = 113;

// Row index into KeyCodeTable().
using KeyRow = std::size_t;

[[nodiscard]] const std::array<KeyCodeRow, kKeyCodeRowCount>& KeyCodeTable();

// Lookups return the first matching row, or nothing.
[[nodiscard]] std::optional<KeyRow> RowForScanKey(ScanKey key);
// 0x00 and 0xFF are shared placeholders in the table, not keys: never found.
[[nodiscard]] std::optional<KeyRow> RowForVirtualKey(std::uint16_t virtualKey);
[[nodiscard]] std::optional<KeyRow> RowForKeyCode(KeyCode code);

}  // namespace holta::platform
