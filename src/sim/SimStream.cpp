/*
 * Gives each open stream of a simulated node its own queue of input reports. Producers call Push
 * with a ready time, and Read drains the queue through Pop, which blocks on a condition variable
 * until the head report is ready, the time-out passes, or the queue is cancelled or disconnected.
 * Writes skip the queue and reach the bus through a weak reference, addressed by node id. The
 * cancel and disconnect flags share the reports' mutex, nothing here clears them, and every change
 * notifies all waiters so that a blocked Pop checks again.
 */
#include "sim/SimStream.h"

#include "sim/SimBus.h"

#include <algorithm>
#include <cerrno>

namespace holta::sim {

namespace {
// A reader that stops reading must not make the simulation grow without
// bound; like a hidraw fd's ring the oldest reports are dropped then.
constexpr std::size_t kMaxPending = 256;
} // namespace

void StreamQueue::Push(std::vector<std::uint8_t> report, Clock::time_point ready) {
    {
        std::lock_guard lock(m_mutex);
        // Once disconnected the queue stays empty, because later pushes are dropped.
        if (m_disconnected) {
            return;
        }
        // With 256 reports already queued, the next push drops the oldest one, ready or not, so
        // only the newest 256 are kept.
        if (m_pending.size() >= kMaxPending) {
            m_pending.pop_front();
        }
        m_pending.push_back({std::move(report), ready});
    }
    // Notifying after the lock is released lets a woken Pop take the mutex at once.
    m_changed.notify_all();
}

void StreamQueue::Disconnect() {
    {
        std::lock_guard lock(m_mutex);
        m_disconnected = true;
        m_pending.clear();
    }
    m_changed.notify_all();
}

void StreamQueue::Cancel() {
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_changed.notify_all();
}

bool StreamQueue::Cancelled() const {
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

bool StreamQueue::Disconnected() const {
    std::lock_guard lock(m_mutex);
    return m_disconnected;
}

hid::IoResult StreamQueue::Pop(std::span<std::uint8_t> buffer, int timeoutMs) {
    if (buffer.empty()) {
        return {hid::IoStatus::Error, 0, EINVAL};
    }
    const bool unlimited = timeoutMs < 0;
    // A negative time-out is clamped to zero here, but the deadline is then never consulted
    // because unlimited skips every deadline check.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Cancellation wins over disconnection and over reports that are ready, so a cancelled
        // stream returns Cancelled even with reports still queued.
        if (m_cancelled) {
            return {hid::IoStatus::Cancelled, 0, 0};
        }
        if (m_disconnected) {
            return {hid::IoStatus::Disconnected, 0, ENODEV};
        }
        const Clock::time_point now = Clock::now();
        if (!m_pending.empty() && m_pending.front().ready <= now) {
            const std::vector<std::uint8_t> report = std::move(m_pending.front().report);
            m_pending.pop_front();
            // A report longer than the buffer is cut short and the rest is lost: a 65-byte report
            // read into a 64-byte buffer returns 64.
            const std::size_t n = std::min(report.size(), buffer.size());
            std::copy_n(report.begin(), n, buffer.begin());
            return {hid::IoStatus::Ok, n, 0};
        }
        if (!unlimited && now >= deadline) {
            return {hid::IoStatus::Timeout, 0, 0};
        }
        // A report not yet ready holds back the ones behind it, as a slow
        // device would.
        bool timed = !unlimited;
        Clock::time_point wake = deadline;
        if (!m_pending.empty()) {
            // Sleeps only until the sooner of the deadline and the head report's ready time: with
            // the deadline 100 ms away and the head ready in 30 ms, Pop wakes at 30 ms and
            // delivers it. With no limit and nothing queued, the wait has no time limit and ends
            // only on a notify.
            wake = timed ? std::min(wake, m_pending.front().ready) : m_pending.front().ready;
            timed = true;
        }
        if (timed) {
            m_changed.wait_until(lock, wake);
        } else {
            m_changed.wait(lock);
        }
    }
}

SimStream::SimStream(std::shared_ptr<StreamQueue> queue, std::weak_ptr<SimBus> bus, int nodeId,
                     hid::HidAccess access)
    : m_queue(std::move(queue)), m_bus(std::move(bus)), m_nodeId(nodeId), m_access(access) {}

hid::IoResult SimStream::Read(std::span<std::uint8_t> buffer, int timeoutMs) {
    // Read permission is checked before the queue, so a write-only stream fails with EBADF even
    // after a cancel or disconnect.
    if (!m_access.read) {
        return {hid::IoStatus::Error, 0, EBADF};
    }
    return m_queue->Pop(buffer, timeoutMs);
}

hid::IoResult SimStream::Write(std::span<const std::uint8_t> report, int /*timeoutMs: never blocks*/) {
    if (m_queue->Cancelled()) {
        return {hid::IoStatus::Cancelled, 0, 0};
    }
    if (m_queue->Disconnected()) {
        return {hid::IoStatus::Disconnected, 0, ENODEV};
    }
    if (!m_access.write) {
        return {hid::IoStatus::Error, 0, EBADF};
    }
    // The stream holds the bus only weakly, so a stream that outlives the bus reports
    // Disconnected.
    const std::shared_ptr<SimBus> bus = m_bus.lock();
    if (!bus) {
        return {hid::IoStatus::Disconnected, 0, ENODEV};
    }
    return bus->Deliver(m_nodeId, report);
}

void SimStream::Cancel() { m_queue->Cancel(); }

} // namespace holta::sim
