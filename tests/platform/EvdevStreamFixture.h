/*
 * Builds raw evdev byte streams for the reader tests. Record fills one input_event whose time is
 * given in milliseconds, Report makes the SYN_REPORT record that closes a group, and Bytes lays
 * records end to end as a single read() would return them.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <linux/input.h>
#include <vector>

namespace holta::platform::evdev::test {

// One input_event record at `ms` milliseconds.
inline input_event Record(std::uint16_t type, std::uint16_t code, std::int32_t value, std::int64_t ms = 0) {
    input_event record{};
    // The milliseconds are split into seconds and microseconds: 1500 ms gives 1 s and 500'000 µs.
    record.input_event_sec = ms / 1000;
    record.input_event_usec = (ms % 1000) * 1000;
    record.type = type;
    record.code = code;
    record.value = value;
    return record;
}

inline input_event Report(std::int64_t ms = 0) {
    return Record(EV_SYN, SYN_REPORT, 0, ms);
}

// The bytes the kernel would hand to read() for these records.
inline std::vector<std::byte> Bytes(std::initializer_list<input_event> records) {
    // The buffer is sized exactly: three records take 3 * sizeof(input_event) bytes, with no
    // padding between them.
    std::vector<std::byte> bytes(records.size() * sizeof(input_event));
    std::size_t offset = 0;
    for (const auto& record : records) {
        std::memcpy(bytes.data() + offset, &record, sizeof record);
        offset += sizeof record;
    }
    return bytes;
}

} // namespace holta::platform::evdev::test
