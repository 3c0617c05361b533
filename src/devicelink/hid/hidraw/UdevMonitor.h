#pragma once

#include <memory>
#include <string>

struct udev;
struct udev_monitor;

namespace holta::hid {

// A udev monitor for one subsystem: its descriptor becomes readable when a
// device of that subsystem is added or removed.
class UdevMonitor {
public:
    // Nothing when udev cannot be reached (no daemon, no netlink permission).
    static std::unique_ptr<UdevMonitor> Create(const std::string& subsystem);
    ~UdevMonitor();
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    int Fd() const;
    // Receives and drops every event waiting on the descriptor.
    void Drain();

private:
    struct UdevUnref {
        void operator()(udev* u) const;
    };
    struct MonitorUnref {
        void operator()(udev_monitor* m) const;
    };
    UdevMonitor() = default;

    std::unique_ptr<udev, UdevUnref> m_udev;
    std::unique_ptr<udev_monitor, MonitorUnref> m_monitor;
};

} // namespace holta::hid
