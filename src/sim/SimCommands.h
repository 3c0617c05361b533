#pragma once

#include "sim/SimFrame.h"
#include "sim/SimMemory.h"

namespace holta::sim {

// Command codes the firmware knows.
namespace code {
inline constexpr std::uint8_t kBeginTransfer = 0x01;
inline constexpr std::uint8_t kEndTransfer = 0x02;
inline constexpr std::uint8_t kReadDeviceInfo = 0x03;
inline constexpr std::uint8_t kReadSettings = 0x05;
inline constexpr std::uint8_t kWriteSettings = 0x06;
inline constexpr std::uint8_t kReadKeyTable = 0x07;
inline constexpr std::uint8_t kWriteKeyTable = 0x09;
inline constexpr std::uint8_t kWriteKeyColours = 0x0B;
inline constexpr std::uint8_t kStreamLightFrame = 0x12;
inline constexpr std::uint8_t kWriteMacroData = 0x15;
inline constexpr std::uint8_t kWriteRecoilData = 0x17;
inline constexpr std::uint8_t kReadPowerStatus = 0x1A;
inline constexpr std::uint8_t kReadKeyLedTable = 0x1B;
inline constexpr std::uint8_t kHostLightControl = 0x1C;
inline constexpr std::uint8_t kQueryReceiverLink = 0xAA;
} // namespace code

// Carries out one sound request on the device memory and fills the answer's
// status and data. Reads and writes address one area with byte 4 = length and
// bytes 5-6 = offset; a transfer that does not fit the area (or the 56 data
// bytes of a frame) is refused with 0xFE and changes nothing; a command the
// device does not have is refused with 0xFF.
void ExecuteCommand(SimMemory& memory, const Frame& request, Frame& answer);

} // namespace holta::sim
