/*
 * Builds and inspects the 64-byte frames of the simulator tests. Request lays out a host request
 * and its checksum, and ChecksumMatches checks any frame by the same rule. Data and Slice cut byte
 * runs out of an answer or a memory area so tests can compare them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace holta::sim::test {

using Bytes = std::vector<std::uint8_t>;
using Frame64 = std::array<std::uint8_t, 64>;

// A request the way the host builds it: report ID 4, code, length, offset,
// data from byte 8, checksum of bytes 3..63 in bytes 1-2.
inline Frame64 Request(std::uint8_t code, std::uint8_t length = 0, std::uint16_t offset = 0, const Bytes& data = {}) {
    // The frame starts zeroed, so unused bytes are 0 and add nothing to the sum.
    Frame64 f{};
    f[0] = 4;
    f[3] = code;
    f[4] = length;
    f[5] = static_cast<std::uint8_t>(offset & 0xFF);
    // The offset is little endian, so 0x0138 gives byte 5 = 0x38 and byte 6 = 0x01.
    f[6] = static_cast<std::uint8_t>(offset >> 8);
    // Data past byte 63 is dropped, so at most 56 bytes fit.
    for (std::size_t i = 0; i < data.size() && 8 + i < f.size(); ++i) {
        f[8 + i] = data[i];
    }
    // Sixty-one bytes of at most 255 each sum to at most 15555, which fits in two bytes.
    // Request(0x01) sums to 1, giving bytes 1-2 = 0x01, 0x00.
    unsigned sum = 0;
    for (std::size_t i = 3; i < f.size(); ++i) {
        sum += f[i];
    }
    f[1] = static_cast<std::uint8_t>(sum & 0xFF);
    f[2] = static_cast<std::uint8_t>((sum >> 8) & 0xFF);
    return f;
}

inline bool ChecksumMatches(const Frame64& f) {
    unsigned sum = 0;
    for (std::size_t i = 3; i < f.size(); ++i) {
        sum += f[i];
    }
    return f[1] == (sum & 0xFF) && f[2] == ((sum >> 8) & 0xFF);
}

inline Bytes Data(const Frame64& answer, std::size_t length) {
    // length must be at most 56. In Slice, offset + length must not run past the end of v.
    return Bytes(answer.begin() + 8, answer.begin() + 8 + static_cast<std::ptrdiff_t>(length));
}

inline Bytes Slice(const Bytes& v, std::size_t offset, std::size_t length) {
    return Bytes(v.begin() + static_cast<std::ptrdiff_t>(offset),
                 v.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

} // namespace holta::sim::test
