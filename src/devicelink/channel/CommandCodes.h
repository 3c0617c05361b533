/*
 * Names the command codes written into frame byte 3 and the fixed lengths used by the paged
 * transfers. Code turns an enum value into the raw byte that BuildRequest takes.
 */
#pragma once

#include <cstdint>

namespace holta::link {

// Frame byte 3 of every command the program sends.
enum class CommandCode : std::uint8_t {
    BeginTransfer = 0x01,
    EndTransfer = 0x02,
    ReadDeviceInfo = 0x03,
    ReadSettings = 0x05,
    WriteSettings = 0x06,
    ReadKeyTable = 0x07,
    WriteKeyTable = 0x09,
    WriteKeyColours = 0x0B,
    StreamLightFrame = 0x12,
    WriteMacroData = 0x15,
    WriteRecoilData = 0x17,
    ReadPowerStatus = 0x1A,
    ReadKeyLedTable = 0x1B,
    HostLightControl = 0x1C,
    QueryReceiverLink = 0xAA,
};

inline constexpr std::uint8_t Code(CommandCode c) { return static_cast<std::uint8_t>(c); }

// ReadDeviceInfo pages through exactly this many bytes, starting at offset 0.
inline constexpr std::size_t kDeviceInfoLength = 34;
inline constexpr std::uint16_t kMaxBlockLength = 512;
inline constexpr std::size_t kKeyColourBankSize = 512;

} // namespace holta::link
