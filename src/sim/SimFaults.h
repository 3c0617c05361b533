#pragma once

#include <cstdint>

namespace holta::sim {

// One planned misbehaviour of a simulated device. Frames are counted per
// firmware from the moment the fault is injected, only those whose command
// code matches (0 = any code); the fault fires on matching frame `onFrame`
// (1-based) and, when `repeat` is true, on every matching frame after it.
struct SimFault {
    enum class Kind {
        NoAnswer,     // the frame is taken (and acted on) but no answer is sent
        Status,       // the answer carries `status` (0xFF or 0xFE) in byte 7; nothing is stored
        StaleAnswer,  // an answer with another command code (`staleCode`) is sent before the real one
        SlowAnswer,   // the answer becomes readable only after `delayMs`
        Unplug,       // the device is unplugged when the frame arrives; no answer
        BadChecksum,  // the answer's checksum bytes are wrong (the host does not check them)
    };
    Kind kind = Kind::NoAnswer;
    std::uint8_t command = 0;
    int onFrame = 1;
    bool repeat = false;
    std::uint8_t status = 0xFF;
    std::uint8_t staleCode = 0x7E;
    int delayMs = 0;
};

} // namespace holta::sim
