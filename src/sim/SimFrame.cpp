/*
 * Firmware-side handling of the 64-byte command frame. ToFrame turns a host write into a fixed
 * frame and RequestIsSound checks it. AnswerFor builds the reply skeleton, and Seal stamps the
 * checksum once the data bytes are filled in, so Seal must come last.
 */
#include "sim/SimFrame.h"

#include <algorithm>

namespace holta::sim {

// The sum starts at byte 3, so the report ID and checksum bytes 1-2 never feed into their own
// checksum.
std::uint16_t FrameChecksum(const Frame& f) {
    unsigned sum = 0;
    for (std::size_t i = frame::kCode; i < frame::kSize; ++i) {
        sum += f[i];
    }
    return static_cast<std::uint16_t>(sum & 0xFFFFu);
}

bool RequestIsSound(const Frame& f) {
    const std::uint16_t sum = FrameChecksum(f);
    return f[0] == frame::kReportId && f[frame::kChecksumLow] == (sum & 0xFFu) &&
           f[frame::kChecksumHigh] == (sum >> 8);
}

Frame ToFrame(std::span<const std::uint8_t> bytes) {
    Frame f{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), f.size()), f.begin());
    return f;
}

Frame AnswerFor(const Frame& request, std::uint8_t status) {
    Frame a{};
    a[0] = frame::kReportId;
    // Copies bytes 3-6 (code, length and offset) so the host can match a reply to its request.
    for (std::size_t i = frame::kCode; i <= frame::kOffsetHigh; ++i) {
        a[i] = request[i];
    }
    a[frame::kStatus] = status;
    return a;
}

void Seal(Frame& f) {
    const std::uint16_t sum = FrameChecksum(f);
    f[frame::kChecksumLow] = static_cast<std::uint8_t>(sum & 0xFFu);
    f[frame::kChecksumHigh] = static_cast<std::uint8_t>(sum >> 8);
}

// Little-endian: byte 5 = 0x10 and byte 6 = 0x02 give 0x0210, offset 528.
std::uint16_t FrameOffset(const Frame& f) {
    return static_cast<std::uint16_t>(f[frame::kOffsetLow] | (f[frame::kOffsetHigh] << 8));
}

} // namespace holta::sim
