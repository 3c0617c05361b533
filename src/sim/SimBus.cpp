/*
 * Simulates a bus of HID nodes. Plug gives each node a fresh id and parses its descriptor;
 * Enumerate, IsPresent and Open match plugged nodes by path; Deliver hands command frames to the
 * node's firmware and queues the answers on every open stream of that node. All node state sits in
 * m_nodes under m_mutex, and streams are held weakly so that closed connections drop out.
 * Unplugged nodes stay in the map with plugged set to false, so ids are never reused. Plug and
 * Unplug bump an eventfd that tells a waiting host the set of nodes has changed.
 */
#include "sim/SimBus.h"

#include "devicelink/hid/PathInfo.h"
#include "devicelink/hid/ReportDescriptor.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace holta::sim {

namespace {
// The version reported in the NodeInfo of every connection; it is the same for all nodes.
constexpr std::uint16_t kNodeVersion = 0x0105;
} // namespace

// The fd is non-blocking so that SignalChange and DrainChangeEvents never stall. If eventfd fails,
// m_changeFd is negative and both calls do nothing.
SimBus::SimBus() : m_changeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SimBus::~SimBus() {
    DisconnectAll();
    if (m_changeFd >= 0) {
        ::close(m_changeFd);
    }
}

void SimBus::SignalChange() {
    if (m_changeFd < 0) {
        return;
    }
    // An eventfd write adds to its counter, and any nonzero count makes the fd readable, so one
    // write per change is enough.
    const std::uint64_t one = 1;
    // EAGAIN means the counter is saturated: the fd is readable already.
    if (::write(m_changeFd, &one, sizeof one) < 0 && errno != EAGAIN) {
        return;
    }
}

void SimBus::DrainChangeEvents() {
    if (m_changeFd < 0) {
        return;
    }
    // One eventfd read returns the whole counter and zeroes it, so a single read clears any number
    // of pending changes.
    std::uint64_t count = 0;
    // EAGAIN: nothing was pending.
    if (::read(m_changeFd, &count, sizeof count) < 0 && errno != EAGAIN) {
        return;
    }
}

std::vector<std::uint16_t> SimBus::CollectionNumbersOf(const Node& node) {
    // A descriptor that cannot be parsed still shows up as one interface, as
    // the node would; opening it then fails.
    const std::size_t count = node.descriptor ? node.descriptor->collections.size() : 1;
    std::vector<std::uint16_t> numbers;
    for (std::size_t i = 0; i < count; ++i) {
        numbers.push_back(hid::CollectionNumber(i, count));
    }
    return numbers;
}

// Builds one path per collection from the node name plus a suffix made of vendor, product,
// interface and collection number. Entry i here matches entry i of CollectionNumbersOf, and
// Enumerate and Open rely on that pairing.
std::vector<std::string> SimBus::PathsOf(const Node& node) {
    std::vector<std::string> paths;
    for (std::uint16_t number : CollectionNumbersOf(node)) {
        paths.push_back("sim:" + node.config.name +
                        hid::MakePathSuffix(node.config.vendorId, node.config.productId, node.config.interfaceNumber,
                                            number));
    }
    return paths;
}

// Returns the new node id, or -1 if a plugged node already has this name; the name of an unplugged
// node may be reused. A descriptor that fails to parse still plugs, leaving the descriptor empty.
int SimBus::Plug(const SimNodeConfig& config, std::shared_ptr<SimFirmware> firmware) {
    std::lock_guard lock(m_mutex);
    // Two plugged nodes with one name would share their paths.
    const bool nameTaken = std::any_of(m_nodes.begin(), m_nodes.end(), [&](const auto& entry) {
        return entry.second.plugged && entry.second.config.name == config.name;
    });
    if (nameTaken) {
        return -1;
    }
    Node node;
    node.config = config;
    node.firmware = std::move(firmware);
    node.descriptor = hid::ParseReportDescriptor(config.descriptor);
    const int id = m_nextId++;
    m_nodes.emplace(id, std::move(node));
    SignalChange();
    return id;
}

// The caller holds m_mutex, and each queue's lock is taken after it, in the required order.
// Expired queues are skipped and the list is emptied.
void SimBus::DisconnectLocked(Node& node) {
    for (const auto& weak : node.streams) {
        if (const auto queue = weak.lock()) {
            queue->Disconnect();
        }
    }
    node.streams.clear();
}

void SimBus::Unplug(int nodeId) {
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(nodeId);
    if (it == m_nodes.end() || !it->second.plugged) {
        return;
    }
    // The node stays in m_nodes, so Paths and OpenCount still answer for its id, but it no longer
    // enumerates or opens.
    it->second.plugged = false;
    DisconnectLocked(it->second);
    SignalChange();
}

void SimBus::DisconnectAll() {
    std::lock_guard lock(m_mutex);
    for (auto& entry : m_nodes) {
        DisconnectLocked(entry.second);
    }
}

bool SimBus::IsPlugged(int nodeId) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(nodeId);
    return it != m_nodes.end() && it->second.plugged;
}

std::vector<std::string> SimBus::Paths(int nodeId) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(nodeId);
    return it == m_nodes.end() ? std::vector<std::string>{} : PathsOf(it->second);
}

int SimBus::OpenCount(int nodeId) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(nodeId);
    return it == m_nodes.end() ? 0 : it->second.openCount;
}

// The next `count` Enumerate calls return false with an empty list; a negative count acts as zero.
void SimBus::FailEnumeration(int count) {
    std::lock_guard lock(m_mutex);
    m_failEnumerations = std::max(count, 0);
}

bool SimBus::Enumerate(std::vector<hid::HidInterface>& out) {
    std::lock_guard lock(m_mutex);
    out.clear();
    if (m_failEnumerations > 0) {
        --m_failEnumerations;
        return false;
    }
    // std::map iterates in id order, so interfaces are listed in plug order.
    for (const auto& [id, node] : m_nodes) {
        if (!node.plugged) {
            continue;
        }
        const std::vector<std::string> paths = PathsOf(node);
        const std::vector<std::uint16_t> numbers = CollectionNumbersOf(node);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            out.push_back({paths[i], node.config.vendorId, node.config.productId, node.config.interfaceNumber, numbers[i],
                           std::to_string(id)});
        }
    }
    return true;
}

bool SimBus::IsPresent(const std::string& path) const { return CurrentInstance(path).has_value(); }

// Scans every node and rebuilds its paths on each call; the first plugged node that lists `path`
// wins.
std::optional<std::string> SimBus::CurrentInstance(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    for (const auto& [id, node] : m_nodes) {
        if (!node.plugged) {
            continue;
        }
        const auto paths = PathsOf(node);
        if (std::find(paths.begin(), paths.end(), path) != paths.end()) {
            return std::to_string(id);
        }
    }
    return std::nullopt;
}

std::unique_ptr<hid::HidConnection> SimBus::Open(const std::string& path, hid::HidAccess access) {
    std::lock_guard lock(m_mutex);
    for (auto& [id, node] : m_nodes) {
        if (!node.plugged) {
            continue;
        }
        const auto paths = PathsOf(node);
        const auto at = std::find(paths.begin(), paths.end(), path);
        if (at == paths.end()) {
            continue;
        }
        // Counted before the descriptor check, so a failed Open of an unparsable node still shows
        // in OpenCount.
        ++node.openCount;
        if (!node.descriptor) {
            return nullptr;
        }
        auto queue = std::make_shared<StreamQueue>();
        // Pruning expired queues here keeps the list from growing as connections are opened and
        // closed.
        std::erase_if(node.streams, [](const auto& weak) { return weak.expired(); });
        node.streams.push_back(queue);
        hid::NodeInfo info{node.config.vendorId, node.config.productId, kNodeVersion, node.config.interfaceNumber,
                           *node.descriptor};
        auto stream = std::make_unique<SimStream>(std::move(queue), weak_from_this(), id, access);
        return std::make_unique<hid::HidConnection>(std::move(stream), std::move(info),
                                                    static_cast<std::size_t>(at - paths.begin()));
    }
    return nullptr;
}

void SimBus::QueueLocked(Node& node, std::vector<std::uint8_t> report, StreamQueue::Clock::time_point ready) {
    std::erase_if(node.streams, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : node.streams) {
        if (const auto queue = weak.lock()) {
            queue->Push(report, ready);
        }
    }
}

// The report is the event report id followed by the code, low byte first: 0x1234 gives {id, 0x34,
// 0x12}. A node with eventReportId 0 sends nothing.
void SimBus::SendEvent(int nodeId, std::uint16_t code) {
    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(nodeId);
    if (it == m_nodes.end() || !it->second.plugged || it->second.config.eventReportId == 0) {
        return;
    }
    std::vector<std::uint8_t> report = {it->second.config.eventReportId, static_cast<std::uint8_t>(code & 0xFFu),
                                        static_cast<std::uint8_t>(code >> 8)};
    QueueLocked(it->second, std::move(report), StreamQueue::Clock::now());
}

// The node is checked under the lock, the firmware runs without it, and the lock is taken again to
// queue answers, because the node may have been unplugged in between.
hid::IoResult SimBus::Deliver(int nodeId, std::span<const std::uint8_t> report) {
    std::shared_ptr<SimFirmware> firmware;
    bool viaReceiver = false;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_nodes.find(nodeId);
        if (it == m_nodes.end() || !it->second.plugged) {
            return {hid::IoStatus::Disconnected, 0, ENODEV};
        }
        if (report.empty()) {
            return {hid::IoStatus::Error, 0, EINVAL};
        }
        if (!it->second.firmware || report[0] != it->second.config.commandReportId) {
            return {hid::IoStatus::Ok, report.size(), 0};
        }
        // Copying the shared_ptr keeps the firmware alive for HandleFrame after the lock is
        // released.
        firmware = it->second.firmware;
        viaReceiver = it->second.config.viaReceiver;
    }

    // Without the bus lock: an Unplug fault comes back in through Unplug().
    const SimOutcome outcome = firmware->HandleFrame(report, viaReceiver);
    if (outcome.unplug) {
        Unplug(nodeId);
        return {hid::IoStatus::Ok, report.size(), 0};
    }

    std::lock_guard lock(m_mutex);
    const auto it = m_nodes.find(nodeId);
    // Answers for a node unplugged during HandleFrame are dropped.
    if (it != m_nodes.end() && it->second.plugged) {
        const auto now = StreamQueue::Clock::now();
        for (const SimAnswer& answer : outcome.answers) {
            QueueLocked(it->second, {answer.frame.begin(), answer.frame.end()},
                        now + std::chrono::milliseconds(answer.delayMs));
        }
    }
    return {hid::IoStatus::Ok, report.size(), 0};
}

} // namespace holta::sim
