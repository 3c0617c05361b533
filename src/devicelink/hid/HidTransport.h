#pragma once

#include "devicelink/hid/HidTypes.h"
#include "devicelink/hid/ReportDescriptor.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace holta::hid {

// One enumerated HID interface: one top-level collection of one node.
// The path is unique per collection and carries the identity as text
// ("...?vid_320f&pid_5055&mi_01&col04"), so the path helpers of PathInfo.h
// read it back without opening anything.
struct HidInterface {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t interfaceNumber = 0;
    std::uint16_t collectionNumber = 0;
    // Which plug-in of the device this is: a node name and path are reused
    // when a device is unplugged and plugged in again, this never is. Empty
    // when the backend cannot tell.
    std::string instance;
};

// One open of a node (a hidraw file descriptor or a simulated node). Like a
// hidraw fd it sees every input report of the node; byte 0 of a report is its
// report ID when the node's descriptor uses IDs. Read and Write are called by
// one thread at a time each; Cancel may be called from any thread, is sticky
// and makes pending and later Read/Write calls return Cancelled at once.
class RawHidStream {
public:
    virtual ~RawHidStream() = default;
    virtual IoResult Read(std::span<std::uint8_t> buffer, int timeoutMs) = 0;
    virtual IoResult Write(std::span<const std::uint8_t> report, int timeoutMs) = 0;
    virtual void Cancel() = 0;
};

// What a backend knows about a node once it is open.
struct NodeInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;
    std::uint16_t interfaceNumber = 0;
    ReportDescriptor descriptor;
};

// Capabilities of the collection a connection was opened on.
struct HidCaps {
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::size_t inputReportLength = 0;
    std::size_t outputReportLength = 0;
    std::size_t featureReportLength = 0;
};

// A stream bound to one top-level collection: reads return only reports with
// that collection's report IDs (byte 0 always holds the ID, 0 when the node
// uses none), writes are refused unless byte 0 is one of them.
class HidConnection {
public:
    HidConnection(std::unique_ptr<RawHidStream> stream, NodeInfo node, std::size_t collectionIndex);

    IoResult Read(std::span<std::uint8_t> buffer, int timeoutMs);
    IoResult Write(std::span<const std::uint8_t> report, int timeoutMs);
    void Cancel();

    const NodeInfo& Node() const { return m_node; }
    const HidCaps& Caps() const { return m_caps; }
    std::size_t CollectionIndex() const { return m_collection; }
    std::uint16_t CollectionNumber() const;

private:
    bool AcceptsReportId(std::uint8_t id) const;

    std::unique_ptr<RawHidStream> m_stream;
    NodeInfo m_node;
    std::size_t m_collection;
    HidCaps m_caps;
    std::vector<std::uint8_t> m_scratch;   // holds reports of other collections while filtering
};

// A backend: the hidraw nodes of this machine or the built-in simulator.
class HidTransport {
public:
    virtual ~HidTransport() = default;

    // Lists every HID interface present. False when the list could not be
    // made (then `out` is left empty).
    [[nodiscard]] virtual bool Enumerate(std::vector<HidInterface>& out) = 0;

    // Opens the collection named by `path`. Null when the path is unknown,
    // cannot be opened or its descriptor cannot be parsed.
    [[nodiscard]] virtual std::unique_ptr<HidConnection> Open(const std::string& path, HidAccess access) = 0;

    // Whether the interface behind `path` is still present (the removal check).
    [[nodiscard]] virtual bool IsPresent(const std::string& path) = 0;

    // The instance (see HidInterface) now behind `path`; nothing when the
    // interface is gone, empty when the backend cannot tell instances apart.
    [[nodiscard]] virtual std::optional<std::string> CurrentInstance(const std::string& path) {
        return IsPresent(path) ? std::optional<std::string>(std::string()) : std::nullopt;
    }

    // A file descriptor that becomes readable when interfaces may have come or
    // gone, or -1 when the backend cannot tell (callers then poll every 100 ms).
    virtual int ChangeEventFd() { return -1; }
    // Consumes what made ChangeEventFd() readable.
    virtual void DrainChangeEvents() {}
};

} // namespace holta::hid
