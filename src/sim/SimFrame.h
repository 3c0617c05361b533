#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace holta::sim {

// Layout of the 64-byte command frame as the firmware sees it. Kept apart
// from the host's frame code on purpose: the simulator checks what the host
// builds, so it must not share the host's checksum or layout constants.
namespace frame {
inline constexpr std::size_t kSize = 64;
inline constexpr std::uint8_t kReportId = 4;
inline constexpr std::size_t kChecksumLow = 1;
inline constexpr std::size_t kChecksumHigh = 2;
inline constexpr std::size_t kCode = 3;
inline constexpr std::size_t kLength = 4;
inline constexpr std::size_t kOffsetLow = 5;
inline constexpr std::size_t kOffsetHigh = 6;
inline constexpr std::size_t kStatus = 7;
inline constexpr std::size_t kData = 8;
inline constexpr std::size_t kMaxData = kSize - kData;   // 56

inline constexpr std::uint8_t kStatusOk = 0x00;
inline constexpr std::uint8_t kStatusRejected = 0xFF;
inline constexpr std::uint8_t kStatusDeviceError = 0xFE;

inline constexpr std::uint8_t kReceiverCode = 0xAA;   // presence query, and the receiver's "device asleep"
inline constexpr std::uint8_t kPresent = 0xFF;
} // namespace frame

using Frame = std::array<std::uint8_t, frame::kSize>;

// Sum of bytes 3..63 as unsigned bytes, kept to 16 bits.
std::uint16_t FrameChecksum(const Frame& f);

// Whether a request carries report ID 4 and a matching checksum.
bool RequestIsSound(const Frame& f);

// Copies what the host wrote into a 64-byte frame: zero-padded when shorter,
// cut when longer.
Frame ToFrame(std::span<const std::uint8_t> bytes);

// The answer skeleton for a request: report ID, code and bytes 4-6 echoed,
// the given status, no data. Seal it once the data is in place.
Frame AnswerFor(const Frame& request, std::uint8_t status);

// Writes the checksum into bytes 1-2.
void Seal(Frame& f);

std::uint16_t FrameOffset(const Frame& f);

} // namespace holta::sim
