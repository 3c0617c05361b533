#pragma once

#include "devicelink/discovery/InterfaceSlotList.h"
#include "devicelink/hid/HidTransport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace holta::link {

// Receives discovery's reports, on the discovery thread, synchronously: the
// slot already holds its new state and discovery waits until the call returns.
class DiscoveryListener {
public:
    virtual ~DiscoveryListener() = default;
    virtual void OnInterfaceArrived(std::size_t slot) = 0;
    virtual void OnInterfaceRemoved(std::size_t slot) = 0;
    // Once, after the first pass since Start().
    virtual void OnFirstPassDone() = 0;
};

// Finds supported interfaces and notices their removal. A pass enumerates the
// transport only while some slot is free and opens a path only when its
// identity already matches a free slot, so unrelated devices are never opened.
// Between passes the thread sleeps until the transport reports a change or it
// is stopped; it polls every 100 ms only when the transport cannot report
// changes, and retries sooner (backing off) after a failure.
class Discovery {
public:
    Discovery(hid::HidTransport& transport, InterfaceSlotList& slots, DiscoveryListener& listener);
    ~Discovery();
    Discovery(const Discovery&) = delete;
    Discovery& operator=(const Discovery&) = delete;

    void Start();
    // Stops and joins the thread; safe to call twice.
    void Stop();
    // The two halves of Stop, so that an owner can signal every worker
    // before it waits for any: RequestStop returns at once; Join waits up to
    // `bound` and is true when the thread has ended (and been joined).
    void RequestStop();
    [[nodiscard]] bool Join(std::chrono::milliseconds bound);
    bool Running() const { return m_thread.joinable(); }

    // One arrival pass and one removal check on the calling thread. Returns
    // false when the pass should be retried soon (enumeration failed, or a
    // matching interface could not be probed or claimed).
    bool RunOnce();

    // Loop iterations so far (benchmarks count idle wakeups with it).
    std::uint64_t Wakeups() const { return m_wakeups.load(); }

private:
    bool ArrivalPass();
    // True when a slot was released.
    bool RemovalCheck();
    void Loop(std::stop_token stop);
    void WaitForChange(std::stop_token stop, std::chrono::milliseconds timeout, bool waitForever);

    hid::HidTransport& m_transport;
    InterfaceSlotList& m_slots;
    DiscoveryListener& m_listener;
    int m_stopFd = -1;
    std::atomic<std::uint64_t> m_wakeups{0};
    std::mutex m_endMutex;
    std::condition_variable m_ended;
    bool m_finished = false;
    std::jthread m_thread;
};

} // namespace holta::link
