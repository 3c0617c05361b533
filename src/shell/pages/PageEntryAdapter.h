#pragma once

#include "devicelink/manager/DevicePageRecord.h"
#include "devices/page/CQuillonUSBDevice.h"
#include "editors/devicelist/DeviceEntryPage.h"

namespace holta::shell {

// Lets a device list entry drive a device page: the entry's timers call
// these on the user-interface thread; the page queues the device work.
class PageEntryAdapter final : public editors::DeviceEntryPage {
public:
    explicit PageEntryAdapter(devices::CQuillonUSBDevice& page) : m_page(page) {}

    [[nodiscard]] bool IsConnected() const override { return m_page.IsConnected(); }
    [[nodiscard]] bool InReceiverMode() const override { return m_page.InReceiverMode(); }
    [[nodiscard]] link::ReceiverLink ReceiverLinkState() override { return m_page.ReceiverLinkState(); }
    void ReadAllFromDevice() override { m_page.ReadAllFromDevice(); }
    void SendLightFrame() override { m_repaint = m_page.SendLightFrame(); }
    [[nodiscard]] bool WantsRepaint() const override { return m_repaint; }
    void ReadPowerFromDevice() override { m_page.ReadPowerFromDevice(); }
    [[nodiscard]] bool PowerStatusFlag() const override { return m_page.Record().powerFlag; }
    [[nodiscard]] int PageNumber() const override { return m_page.PageNumber(); }

private:
    devices::CQuillonUSBDevice& m_page;
    bool m_repaint = false;
};

} // namespace holta::shell
