/*
 * Builds the 64-byte request frames. BuildRequest fills in the header and up to 56 data bytes,
 * then SealFrame stores the 16-bit sum from FrameChecksum, low byte in byte 1 and high byte in
 * byte 2.
 */
#include "devicelink/channel/CommandFrame.h"

#include <algorithm>

namespace holta::link {

std::uint16_t FrameChecksum(std::span<const std::uint8_t, kFrameSize> frame) {
    unsigned sum = 0;
    // The sum starts at the code byte, so the report ID and the checksum bytes themselves are left
    // out, and resealing a frame gives the same value.
    for (std::size_t i = frame::kCode; i < kFrameSize; ++i) {
        sum += frame[i];
    }
    // This cannot overflow 16 bits: 61 bytes of at most 255 add up to at most 15555.
    return static_cast<std::uint16_t>(sum);
}

void SealFrame(Frame& f) {
    const std::uint16_t sum = FrameChecksum(f);
    f[frame::kChecksumLow] = static_cast<std::uint8_t>(sum & 0xFF);
    f[frame::kChecksumHigh] = static_cast<std::uint8_t>(sum >> 8);
}

Frame BuildRequest(std::uint8_t code, std::uint8_t length, std::uint16_t offset, std::span<const std::uint8_t> data) {
    Frame f{};
    f[frame::kReportId] = kCommandReportId;
    f[frame::kCode] = code;
    f[frame::kLength] = length;
    f[frame::kOffsetLow] = static_cast<std::uint8_t>(offset & 0xFF);
    f[frame::kOffsetHigh] = static_cast<std::uint8_t>(offset >> 8);
    // Data beyond 56 bytes is dropped without notice, and the status byte 7 stays zero in
    // requests.
    const std::size_t n = std::min(data.size(), kFrameDataCapacity);
    std::copy_n(data.begin(), n, f.begin() + kFrameDataOffset);
    SealFrame(f);
    return f;
}

} // namespace holta::link
