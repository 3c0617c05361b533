#pragma once

#include "devicelink/hid/HidTransport.h"
#include "sim/SimStream.h"
#include "sim/SimTransport.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace holta::sim {

// The simulated machine behind SimTransport: plugged nodes, their open
// streams and the change eventfd. Streams keep a weak reference to it, so a
// connection that outlives the transport fails cleanly.
//
// Locks: the bus lock may be held while a stream queue's lock is taken, never
// the other way round, and never while a firmware handles a frame.
class SimBus : public std::enable_shared_from_this<SimBus> {
public:
    SimBus();
    ~SimBus();
    SimBus(const SimBus&) = delete;
    SimBus& operator=(const SimBus&) = delete;

    int Plug(const SimNodeConfig& config, std::shared_ptr<SimFirmware> firmware);
    void Unplug(int nodeId);
    bool IsPlugged(int nodeId) const;
    void SendEvent(int nodeId, std::uint16_t code);
    std::vector<std::string> Paths(int nodeId) const;
    int OpenCount(int nodeId) const;

    bool Enumerate(std::vector<hid::HidInterface>& out);
    std::unique_ptr<hid::HidConnection> Open(const std::string& path, hid::HidAccess access);
    bool IsPresent(const std::string& path) const;
    // The id of the plugged node that has `path`: a node plugged in again gets a new one.
    std::optional<std::string> CurrentInstance(const std::string& path) const;
    int ChangeEventFd() const { return m_changeFd; }
    void DrainChangeEvents();
    void FailEnumeration(int count);

    // A report written on one of the node's streams: command frames go to
    // the firmware (on the caller's thread) and its answers to every stream
    // of the node; other reports are taken and dropped.
    hid::IoResult Deliver(int nodeId, std::span<const std::uint8_t> report);

    // Every open stream fails from now on (the transport is going away).
    void DisconnectAll();

private:
    struct Node {
        SimNodeConfig config;
        std::shared_ptr<SimFirmware> firmware;
        std::optional<hid::ReportDescriptor> descriptor;
        bool plugged = true;
        int openCount = 0;
        std::vector<std::weak_ptr<StreamQueue>> streams;
    };

    static std::vector<std::string> PathsOf(const Node& node);
    static std::vector<std::uint16_t> CollectionNumbersOf(const Node& node);
    void QueueLocked(Node& node, std::vector<std::uint8_t> report, StreamQueue::Clock::time_point ready);
    void DisconnectLocked(Node& node);
    void SignalChange();

    mutable std::mutex m_mutex;
    std::map<int, Node> m_nodes;   // ids grow with each plug, so this is plug order
    int m_nextId = 1;
    int m_failEnumerations = 0;
    int m_changeFd = -1;
};

} // namespace holta::sim
