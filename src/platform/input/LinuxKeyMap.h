#pragma once

#include "platform/input/KeyCodeTable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace holta::platform {

// Links a Linux evdev key code (KEY_* of linux/input-event-codes.h) to the
// scan key of one KeyCodeTable row.
struct EvdevScanKey {
    std::uint16_t evdev = 0;
    ScanKey scan;
};

// A scan-key row that no evdev code reaches, and why.
struct UnmappedKeyRow {
    KeyRow row = 0;
    std::string_view reason;
};

// Qt's nativeScanCode() on X11/xcb (and Wayland) is the XKB keycode, which is
// the evdev code plus this offset.
inline constexpr std::uint32_t kXkbKeycodeOffset = 8;

[[nodiscard]] std::span<const EvdevScanKey> EvdevScanKeys();
[[nodiscard]] std::span<const UnmappedKeyRow> RowsWithoutEvdevKey();

// evdev code → table row (rows 0-112 only); nothing for keys the table lacks.
[[nodiscard]] std::optional<KeyRow> RowForEvdev(std::uint16_t evdev);
// table row → evdev code; nothing for rows without a scan key or Linux key.
[[nodiscard]] std::optional<std::uint16_t> EvdevForRow(KeyRow row);

// Qt native scan code (XKB keycode) ↔ table row.
[[nodiscard]] std::optional<KeyRow> RowForQtNativeScanCode(std::uint32_t nativeScanCode);
[[nodiscard]] std::optional<std::uint32_t> QtNativeScanCodeForRow(KeyRow row);

}  // namespace holta::platform
