#pragma once

#include <cstddef>
#include <cstdint>

namespace holta::hid {

// Passed as a time-out to wait without limit.
inline constexpr int kInfiniteTimeout = -1;

// Outcome of one report transfer. Kept small on purpose: callers of the
// command layer only need to know whether a whole report went through.
enum class IoStatus {
    Ok,           // a whole report was transferred
    Timeout,      // nothing arrived / could be sent within the time-out
    Cancelled,    // the connection was closed or cancelled from another thread
    Disconnected, // the node reported POLLHUP/POLLERR/ENODEV: the device is gone
    Error,        // any other failure; errorCode holds errno
};

struct [[nodiscard]] IoResult {
    IoStatus status = IoStatus::Error;
    std::size_t bytes = 0;
    int errorCode = 0;

    bool ok() const { return status == IoStatus::Ok; }
};

enum class ReportType : std::uint8_t { Input = 0, Output = 1, Feature = 2 };

// What an open asks for. Access "none" is a presence check only.
struct HidAccess {
    bool read = true;
    bool write = true;
    bool exclusive = false;
};

} // namespace holta::hid
