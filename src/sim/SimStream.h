#pragma once

#include "devicelink/hid/HidTransport.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace holta::sim {

class SimBus;

// The input reports waiting for one open stream of a simulated node, each
// readable from its ready time on, in arrival order.
class StreamQueue {
public:
    using Clock = std::chrono::steady_clock;

    void Push(std::vector<std::uint8_t> report, Clock::time_point ready);
    void Disconnect();
    void Cancel();

    // Waits until the first report is ready, the time-out passes (negative:
    // no limit), or the stream is cancelled or disconnected.
    hid::IoResult Pop(std::span<std::uint8_t> buffer, int timeoutMs);

    bool Cancelled() const;
    bool Disconnected() const;

private:
    struct Pending {
        std::vector<std::uint8_t> report;
        Clock::time_point ready;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_pending;
    bool m_cancelled = false;
    bool m_disconnected = false;
};

// One open of a simulated node, as a hidraw fd would be: every input report
// of the node reaches it, writes go to the node's firmware.
class SimStream final : public hid::RawHidStream {
public:
    SimStream(std::shared_ptr<StreamQueue> queue, std::weak_ptr<SimBus> bus, int nodeId, hid::HidAccess access);

    hid::IoResult Read(std::span<std::uint8_t> buffer, int timeoutMs) override;
    hid::IoResult Write(std::span<const std::uint8_t> report, int timeoutMs) override;
    void Cancel() override;

private:
    std::shared_ptr<StreamQueue> m_queue;
    std::weak_ptr<SimBus> m_bus;
    int m_nodeId;
    hid::HidAccess m_access;
};

} // namespace holta::sim
