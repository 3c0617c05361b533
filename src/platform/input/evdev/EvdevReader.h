#pragma once

#include "platform/input/evdev/EvdevDevices.h"
#include "platform/input/evdev/EvdevEvent.h"
#include "platform/input/evdev/UniqueFd.h"

#include <functional>
#include <thread>
#include <vector>

namespace holta::platform::evdev {

// Reads opened evdev nodes (or any stream of input_event records, such as a
// pipe) on a worker thread and hands each decoded event to a handler there.
// Only listens: a node is never grabbed, and every node is closed when the
// reader stops, so nothing of the user's input is held after that.
class EvdevReader {
public:
    // Called on the worker thread, one event at a time.
    using Handler = std::function<void(const InputEvent& event)>;

    EvdevReader() = default;
    EvdevReader(const EvdevReader&) = delete;
    EvdevReader& operator=(const EvdevReader&) = delete;
    ~EvdevReader();

    // False, and nothing started, when there is no source or no worker could
    // be set up. A running reader is stopped first.
    [[nodiscard]] bool Start(std::vector<Source> sources, Handler handler);
    // Wakes the worker, waits for it and closes every source.
    void Stop();
    [[nodiscard]] bool IsRunning() const { return m_worker.joinable(); }

private:
    UniqueFd m_stopFd;
    std::jthread m_worker;
};

} // namespace holta::platform::evdev
