#include "devicelink/discovery/Discovery.h"

#include "devicelink/Log.h"
#include "devicelink/hid/HidDevice.h"
#include "devicelink/hid/PathInfo.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace holta::link {

namespace {
constexpr auto kPollPeriod = std::chrono::milliseconds(100);
constexpr auto kMaxRetryDelay = std::chrono::milliseconds(2000);
} // namespace

Discovery::Discovery(hid::HidTransport& transport, InterfaceSlotList& slots, DiscoveryListener& listener)
    : m_transport(transport), m_slots(slots), m_listener(listener),
      m_stopFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Discovery::~Discovery() {
    Stop();
    if (m_stopFd >= 0) {
        close(m_stopFd);
    }
}

void Discovery::Start() {
    if (m_thread.joinable()) {
        return;
    }
    std::uint64_t drain = 0;
    if (m_stopFd >= 0) {
        [[maybe_unused]] const auto n = read(m_stopFd, &drain, sizeof drain);
    }
    {
        std::lock_guard lock(m_endMutex);
        m_finished = false;
    }
    m_thread = std::jthread([this](std::stop_token stop) {
        Loop(stop);
        std::lock_guard lock(m_endMutex);
        m_finished = true;
        m_ended.notify_all();
    });
}

void Discovery::RequestStop() {
    if (!m_thread.joinable()) {
        return;
    }
    m_thread.request_stop();
    if (m_stopFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = write(m_stopFd, &one, sizeof one);
    }
}

bool Discovery::Join(std::chrono::milliseconds bound) {
    if (!m_thread.joinable()) {
        return true;
    }
    {
        std::unique_lock lock(m_endMutex);
        if (!m_ended.wait_for(lock, bound, [this] { return m_finished; })) {
            return false;
        }
    }
    m_thread.join();
    return true;
}

void Discovery::Stop() {
    RequestStop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool Discovery::RunOnce() {
    bool settled = true;
    if (m_slots.AnyFree()) {
        settled = ArrivalPass();
    }
    // A device unplugged and plugged in again since the last pass is removed
    // here and arrives again at once: the change that woke us is used up.
    if (RemovalCheck() && m_slots.AnyFree()) {
        settled = ArrivalPass() && settled;
    }
    return settled;
}

bool Discovery::ArrivalPass() {
    std::vector<hid::HidInterface> interfaces;
    if (!m_transport.Enumerate(interfaces)) {
        LogDebug("discovery: listing HID interfaces failed; retrying");
        return false;
    }
    bool settled = true;
    for (const hid::HidInterface& found : interfaces) {
        // Stage one, from the path text alone.
        const std::uint16_t vid = hid::PathVendorId(found.path);
        const std::uint16_t pid = hid::PathProductId(found.path);
        const std::uint16_t mi = hid::PathInterface(found.path);
        const std::uint16_t col = hid::PathCollection(found.path);
        if (!m_slots.HasFreeMatchingPath(vid, pid, mi, col)) {
            continue;
        }
        // Several rows share an identity (the family's product 0x0000): an
        // interface already held by one slot must not be claimed by another.
        if (m_slots.HoldsPath(found.path)) {
            continue;
        }
        // Stage two, from what the opened interface says about itself.
        hid::HidDevice probe;
        if (!probe.Open(m_transport, found.path, hid::HidAccess{.read = true, .write = false})) {
            settled = false;
            continue;
        }
        const hid::HidCaps caps = probe.Caps();
        const auto slot = m_slots.FindFree(probe.VendorId(), probe.ProductId(), mi, col, caps.usagePage, caps.usage);
        probe.Close();
        if (!slot) {
            continue;
        }
        m_slots.Claim(*slot, found.path, found.instance);
        m_listener.OnInterfaceArrived(*slot);
        // The listener may have given the slot back (its interface could not
        // be opened): try again soon rather than waiting for the next change.
        if (m_slots.IsFree(*slot)) {
            settled = false;
        }
    }
    return settled;
}

bool Discovery::RemovalCheck() {
    const auto snapshot = m_slots.Snapshot();
    bool removed = false;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (snapshot[i].connected == 0) {
            continue;
        }
        // The same path may lead to a new plug-in of the device (the kernel
        // reuses node names): the records opened on the old one are dead.
        const auto now = m_transport.CurrentInstance(snapshot[i].path);
        const std::string claimed = m_slots.Instance(i);
        const bool replaced = now && !now->empty() && !claimed.empty() && *now != claimed;
        if (!now || replaced) {
            if (replaced) {
                LogDebug("discovery: " + snapshot[i].path + " was plugged in again");
            }
            m_slots.Release(i);
            m_listener.OnInterfaceRemoved(i);
            removed = true;
        }
    }
    return removed;
}

void Discovery::WaitForChange(std::stop_token stop, std::chrono::milliseconds timeout, bool waitForever) {
    if (stop.stop_requested()) {
        return;
    }
    pollfd fds[2] = {{m_stopFd, POLLIN, 0}, {m_transport.ChangeEventFd(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    const int ms = waitForever ? -1 : static_cast<int>(timeout.count());
    int ready = 0;
    do {
        ready = poll(fds, count, ms);
    } while (ready < 0 && errno == EINTR && !stop.stop_requested());
    if (ready > 0 && count == 2 && (fds[1].revents & POLLIN) != 0) {
        m_transport.DrainChangeEvents();
    }
}

void Discovery::Loop(std::stop_token stop) {
    bool firstPass = true;
    auto retryDelay = kPollPeriod;
    while (!stop.stop_requested()) {
        ++m_wakeups;
        const bool settled = RunOnce();
        if (firstPass) {
            firstPass = false;
            m_listener.OnFirstPassDone();
        }
        const bool canWait = m_transport.ChangeEventFd() >= 0;
        if (settled) {
            retryDelay = kPollPeriod;
            WaitForChange(stop, kPollPeriod, canWait);
        } else {
            WaitForChange(stop, retryDelay, false);
            retryDelay = std::min(retryDelay * 2, kMaxRetryDelay);
        }
    }
    LogDebug("discovery thread stopped");
}

} // namespace holta::link
