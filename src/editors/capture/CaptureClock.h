#pragma once

#include <chrono>
#include <cstdint>

namespace holta::editors {

// The time base of captured events: the steady clock, which on Linux is the
// CLOCK_MONOTONIC that evdev nodes are switched to as well.
inline std::int64_t CaptureNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace holta::editors
