#include "devicelink/hid/hidraw/UdevMonitor.h"

#include <libudev.h>

namespace holta::hid {

void UdevMonitor::UdevUnref::operator()(udev* u) const { udev_unref(u); }
void UdevMonitor::MonitorUnref::operator()(udev_monitor* m) const { udev_monitor_unref(m); }

UdevMonitor::~UdevMonitor() = default;

std::unique_ptr<UdevMonitor> UdevMonitor::Create(const std::string& subsystem) {
    std::unique_ptr<UdevMonitor> monitor(new UdevMonitor());
    monitor->m_udev.reset(udev_new());
    if (!monitor->m_udev) {
        return nullptr;
    }
    // "udev": events after the rules ran, so the node's permissions are final.
    monitor->m_monitor.reset(udev_monitor_new_from_netlink(monitor->m_udev.get(), "udev"));
    if (!monitor->m_monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor->m_monitor.get(), subsystem.c_str(), nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor->m_monitor.get()) < 0) {
        return nullptr;
    }
    return monitor;
}

int UdevMonitor::Fd() const { return udev_monitor_get_fd(m_monitor.get()); }

void UdevMonitor::Drain() {
    // The monitor's socket is non-blocking: this ends when nothing is left.
    while (udev_device* device = udev_monitor_receive_device(m_monitor.get())) {
        udev_device_unref(device);
    }
}

} // namespace holta::hid
