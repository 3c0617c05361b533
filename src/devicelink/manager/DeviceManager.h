#pragma once

#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DevicePageRecord.h"
#include "devicelink/threads/TaskWorker.h"

#include <memory>
#include <mutex>
#include <vector>

namespace holta::link {

// What the manager tells the window layer. Called on the thread that drove
// the manager (the discovery thread), after the manager's state has changed.
class DeviceManagerListener {
public:
    virtual ~DeviceManagerListener() = default;
    virtual void OnPageCreated(DevicePageRecord& /*page*/) {}
    // The command interface was opened: start the page's first read.
    virtual void OnPageAttached(DevicePageRecord& /*page*/) {}
    virtual void OnPageDetached(DevicePageRecord& /*page*/) {}
    // An event record was opened: start its reader.
    virtual void OnEventInterfaceOpened(DevicePageRecord& /*page*/, bool /*receiver*/) {}
    // An event record is about to close: stop its reader now.
    virtual void OnEventInterfaceClosing(DevicePageRecord& /*page*/, bool /*receiver*/) {}
    // The page now talks through the other way (receiver or wired).
    virtual void OnConnectionSwitched(DevicePageRecord& /*page*/, bool /*nowReceiver*/) {}
    // The device may have lost its settings: download the profile again.
    virtual void OnProfileDownloadRequested(DevicePageRecord& /*page*/) {}
    // The selected page changed; null means no device (show the banner).
    virtual void OnSelectionChanged(DevicePageRecord* /*selected*/) {}
    virtual void OnFirstPassDone() {}
};

// Turns discovery's arrivals and removals into attached and detached device
// pages: finds or creates the page record, opens command and event interfaces,
// switches between wired and receiver, detaches on removal.
//
// The handlers run on discovery's thread, one at a time. The lock that the
// window's calls (Pages, PageForSlot, Selected) take guards only the page
// list and the selection and is never held while anything waits for a device.
// A switch to a record takes the page's command lock, so it never lands
// between the frames of a command; waiting for the device behind the receiver
// afterwards runs on a worker of its own, which ends when the manager does.
class DeviceManager final : public DiscoveryListener {
public:
    DeviceManager(hid::HidTransport& transport, InterfaceSlotList& slots, DeviceManagerListener* listener = nullptr);
    ~DeviceManager() override;

    // The hidden pages made before any device is seen (mouse and keyboard).
    void CreateStartupPages();

    void OnInterfaceArrived(std::size_t slot) override;
    void OnInterfaceRemoved(std::size_t slot) override;
    void OnFirstPassDone() override;

    // Pages in creation order; records live as long as the manager.
    std::vector<DevicePageRecord*> Pages() const;
    // The page serving a slot (command or event), or null.
    DevicePageRecord* PageForSlot(std::size_t slot) const;
    DevicePageRecord* Selected() const;
    // The user chose a page (or none is left to show); no listener call.
    void Select(DevicePageRecord* page);

    // How often and how far apart the receiver is asked whether its device is
    // present after a switch to it.
    static constexpr int kPresenceTries = 26;
    static constexpr int kPresenceIntervalMs = 50;

private:
    DevicePageRecord* CreatePage(const DeviceInterfaceInfo& row);
    DevicePageRecord* FindServingPage(std::size_t slot) const;
    DevicePageRecord* FindServingPageLocked(std::size_t slot) const;
    std::size_t IdentitySlot(std::size_t slot) const;
    void AttachCommand(std::size_t slot);
    void AttachEvent(std::size_t slot);
    bool SwitchConnection(std::size_t slot);
    // Asks the receiver until its device answers, then for the profile again.
    void AwaitReceiverDevice(DevicePageRecord& page, unsigned switchNumber, std::stop_token stop);
    void Detach(DevicePageRecord& page);
    void SelectNextVisible();

    hid::HidTransport& m_transport;
    InterfaceSlotList& m_slots;
    DeviceManagerListener* m_listener;
    DeviceManagerListener m_silent;
    std::mutex m_handlerMutex;   // one handler at a time; never taken by the window
    mutable std::mutex m_mutex;  // the page list, identities and the selection
    std::vector<std::unique_ptr<DevicePageRecord>> m_pages;
    DevicePageRecord* m_selected = nullptr;
    TaskWorker m_switchWorker;   // last member: stopped before the rest goes
};

} // namespace holta::link
