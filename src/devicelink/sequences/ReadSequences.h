#pragma once

#include "devicelink/channel/CommandChannel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace holta::link {

// The read sequences of each device kind, shared by the device pages and holtactl.

struct ReadAllResult {
    int result = kNoAnswer;                 // first command result other than kOk, or kOk
    bool performed = false;                 // false: not connected, or receiver link down
    std::array<std::uint8_t, kDeviceInfoLength> info{};
    std::vector<std::uint8_t> keyTable;     // 512 bytes (keyboard, mouse)
    std::vector<std::uint8_t> keyLedTable;  // 512 bytes (keyboard)
};

// Keyboard: begin, information block, block length 3 x key count (stops when
// refused), key table, key-LED table, end. Mouse: the same without the key-LED
// table, after a receiver presence check in receiver mode. Mouse pad: begin,
// information block, end. Headset: nothing (its data comes from the audio chip).
// Like the pages, the sequence goes on after a failed command; `result`
// reports the first failure.
ReadAllResult ReadAll(CommandChannel& channel, std::uint16_t kind);

struct SettingsReadResult {
    int result = kNoAnswer;
    std::uint8_t activeProfile = 0;
    std::uint16_t offset = 0;
    std::vector<std::uint8_t> record;   // 26 bytes (71 for the mouse)
};

// Active onboard profile (1 byte at offset 0), then that profile's record.
SettingsReadResult ReadSettingsRecord(CommandChannel& channel, std::uint16_t kind);

} // namespace holta::link
