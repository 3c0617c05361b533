#pragma once

#include "devicelink/hid/HidTransport.h"
#include "devicelink/hid/hidraw/SysfsHidraw.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace holta::hid {

class UdevMonitor;

// The HID interfaces of this machine through the kernel's hidraw nodes. A
// node is one USB HID interface; each top-level collection of its report
// descriptor is listed as an interface of its own, with the path
// "<devRoot>/hidrawN?vid_vvvv&pid_pppp&mi_ii&colcc".
class HidrawTransport final : public HidTransport {
public:
    // Opens a node: returns a descriptor, or -1 with errno set. Tests stand a
    // socket in for the node through it.
    using NodeOpener = std::function<int(const std::string& node, int flags)>;

    struct Options {
        std::string sysRoot = "/sys";
        std::string devRoot = "/dev";
        // Present while the udev daemon runs; without it there is no monitor.
        std::string udevControl = "/run/udev/control";
        NodeOpener opener;   // empty: open(2)
    };

    HidrawTransport();
    explicit HidrawTransport(Options options);
    ~HidrawTransport() override;
    HidrawTransport(const HidrawTransport&) = delete;
    HidrawTransport& operator=(const HidrawTransport&) = delete;

    [[nodiscard]] bool Enumerate(std::vector<HidInterface>& out) override;
    [[nodiscard]] std::unique_ptr<HidConnection> Open(const std::string& path, HidAccess access) override;
    // Present while the node still belongs to the device the path names and
    // its descriptor still has the collection the path numbers.
    [[nodiscard]] bool IsPresent(const std::string& path) override;
    // The node's HID device folder name, which changes when the device is
    // plugged in again even if it gets the same node.
    [[nodiscard]] std::optional<std::string> CurrentInstance(const std::string& path) override;
    int ChangeEventFd() override;
    void DrainChangeEvents() override;

private:
    // The node name ("hidraw3") of a path under our device folder; empty otherwise.
    std::string NodeName(const std::string& path) const;
    // Whether the node still belongs to the device the path names.
    static bool SameDevice(const HidrawNodeIdentity& node, const std::string& path);
    void ReportOpenFailure(const std::string& node, int errorCode);

    Options m_options;
    SysfsHidraw m_sysfs;

    std::mutex m_mutex;   // guards the members below
    std::set<std::string> m_reportedNodes;   // nodes whose open failure was already reported
    std::unique_ptr<UdevMonitor> m_monitor;
    bool m_monitorTried = false;
};

} // namespace holta::hid
