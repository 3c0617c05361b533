/*
 * Forwards each device manager report to the matching main window method as a queued call that
 * runs on the window's thread; the page is passed on as a pointer.
 */
#include "shell/main/DeviceBridge.h"

#include "shell/main/MainWindow.h"

#include <QMetaObject>

namespace holta::shell {

DeviceBridge::DeviceBridge(MainWindow* window) : m_window(window) {}

template <typename Call>
void DeviceBridge::Post(Call&& call) {
    // The window is checked once before posting and again when the call runs, because it may be
    // destroyed in between; a call for a window that no longer exists is dropped.
    QPointer<MainWindow> window = m_window;
    if (!window) {
        return;
    }
    QMetaObject::invokeMethod(
        window.data(),
        [window, call = std::forward<Call>(call)]() {
            if (window) {
                call(*window);
            }
        },
        Qt::QueuedConnection);
}

void DeviceBridge::OnPageCreated(link::DevicePageRecord& page) {
    Post([record = &page](MainWindow& w) { w.AddDevicePage(record); });
}

void DeviceBridge::OnPageAttached(link::DevicePageRecord& page) {
    Post([record = &page](MainWindow& w) { w.DevicePageAttached(record); });
}

void DeviceBridge::OnPageDetached(link::DevicePageRecord& page) {
    Post([record = &page](MainWindow& w) { w.DevicePageDetached(record); });
}

void DeviceBridge::OnEventInterfaceOpened(link::DevicePageRecord& page, bool receiver) {
    Post([record = &page, receiver](MainWindow& w) { w.EventInterfaceOpened(record, receiver); });
}

// A switched connection is handled like an attach, and the new role is not passed on.
void DeviceBridge::OnConnectionSwitched(link::DevicePageRecord& page, bool /*nowReceiver*/) {
    Post([record = &page](MainWindow& w) { w.DevicePageAttached(record); });
}

void DeviceBridge::OnSelectionChanged(link::DevicePageRecord* selected) {
    Post([selected](MainWindow& w) { w.SelectDevicePage(selected); });
}

void DeviceBridge::OnFirstPassDone() {
    Post([](MainWindow& w) { w.ShowFromInstanceMessage(); });
}

} // namespace holta::shell
