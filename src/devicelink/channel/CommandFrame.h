#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace holta::link {

inline constexpr std::size_t kFrameSize = 64;
inline constexpr std::size_t kFrameDataOffset = 8;
inline constexpr std::size_t kFrameDataCapacity = kFrameSize - kFrameDataOffset;   // 56
inline constexpr std::uint8_t kCommandReportId = 4;

using Frame = std::array<std::uint8_t, kFrameSize>;

// Frame byte positions.
namespace frame {
inline constexpr std::size_t kReportId = 0;
inline constexpr std::size_t kChecksumLow = 1;
inline constexpr std::size_t kChecksumHigh = 2;
inline constexpr std::size_t kCode = 3;
inline constexpr std::size_t kLength = 4;
inline constexpr std::size_t kOffsetLow = 5;
inline constexpr std::size_t kOffsetHigh = 6;
inline constexpr std::size_t kStatus = 7;
} // namespace frame

inline constexpr std::uint8_t kStatusRejected = 0xFF;
inline constexpr std::uint8_t kStatusDeviceError = 0xFE;
inline constexpr std::uint8_t kCodeNotReachable = 0xAA;

// Sum of bytes 3..63 as unsigned bytes.
std::uint16_t FrameChecksum(std::span<const std::uint8_t, kFrameSize> frame);

// A request: report ID 4, code, byte 4 = length or parameter, bytes 5-6 =
// offset, data from byte 8 (cut at 56 bytes), checksum in bytes 1-2.
Frame BuildRequest(std::uint8_t code, std::uint8_t length = 0, std::uint16_t offset = 0,
                   std::span<const std::uint8_t> data = {});

// Puts the checksum of the other bytes into bytes 1-2.
void SealFrame(Frame& frame);

} // namespace holta::link
