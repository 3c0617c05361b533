#pragma once

#include "devicelink/manager/DeviceManager.h"

#include <QObject>
#include <QPointer>

namespace holta::shell {

class MainWindow;

// Receives the device manager's reports on the discovery thread and hands
// them to the main window as queued calls, so no worker touches a widget.
class DeviceBridge final : public link::DeviceManagerListener {
public:
    explicit DeviceBridge(MainWindow* window);

    void OnPageCreated(link::DevicePageRecord& page) override;
    void OnPageAttached(link::DevicePageRecord& page) override;
    void OnPageDetached(link::DevicePageRecord& page) override;
    void OnEventInterfaceOpened(link::DevicePageRecord& page, bool receiver) override;
    void OnConnectionSwitched(link::DevicePageRecord& page, bool nowReceiver) override;
    void OnSelectionChanged(link::DevicePageRecord* selected) override;
    void OnFirstPassDone() override;

private:
    template <typename Call>
    void Post(Call&& call);

    QPointer<MainWindow> m_window;
};

} // namespace holta::shell
