#pragma once

#include "devicelink/channel/ReceiverLink.h"

namespace holta::editors {

// What a device list entry needs from the device page it drives. The entry's
// timers call these on the user-interface thread; the page takes its own
// device locks inside them.
class DeviceEntryPage {
public:
    virtual ~DeviceEntryPage() = default;

    // The page's command channel is open.
    [[nodiscard]] virtual bool IsConnected() const = 0;
    // The channel talks to the device through its wireless receiver.
    [[nodiscard]] virtual bool InReceiverMode() const = 0;
    // Whether the device behind the receiver answers, as far as known on the
    // current connection; asks the receiver again.
    [[nodiscard]] virtual link::ReceiverLink ReceiverLinkState() = 0;
    virtual void ReadAllFromDevice() = 0;
    virtual void SendLightFrame() = 0;
    // The last light frame changed what the repaint control shows.
    [[nodiscard]] virtual bool WantsRepaint() const = 0;
    virtual void ReadPowerFromDevice() = 0;
    // The device reports battery state and its power panel is wanted.
    [[nodiscard]] virtual bool PowerStatusFlag() const = 0;
    // The page's number in the main window's page list (wParam of the reachability message).
    [[nodiscard]] virtual int PageNumber() const = 0;
};

} // namespace holta::editors
