/*
 * Keeps one page record per device and connects the slot list's interface arrivals and removals to
 * those pages. A slot's row leads to its command row. For a receiver whose wired twin points back
 * at it, that twin's row is used instead. Pages are matched on the resulting identity, so a
 * device's wired and receiver interfaces share one page. Command interfaces open the wired or
 * receiver record of the page's CommandChannel. When both paths of a paired device are present,
 * arrivals and removals switch the channel between them. A switch to the receiver may post a
 * worker task that waits for the device before a profile download is requested. m_handlerMutex
 * serialises the handlers, and m_mutex guards the page list and the selection; listener callbacks
 * run outside m_mutex.
 */
#include "devicelink/manager/DeviceManager.h"

#include "devicelink/Log.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace holta::link {

namespace {
// Slot numbers double as row indices of SupportedInterfaces.
const DeviceInterfaceInfo& TableRow(std::size_t index) { return SupportedInterfaces()[index]; }

// The first command row of a device (vendor, product, kind).
std::optional<std::size_t> CommandRowOf(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t kind) {
    // A linear scan; when several rows match, the first wins.
    const auto rows = SupportedInterfaces();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DeviceInterfaceInfo& r = rows[i];
        if (r.role == kRoleCommand && r.vendorId == vendorId && r.productId == productId && r.kind == kind) {
            return i;
        }
    }
    return std::nullopt;
}

bool OpensReceiverRecord(std::uint16_t kind) { return IsReceiverKind(kind); }

bool SetsConnectionMode(std::uint16_t kind) { return IsKeyboardKind(kind) || IsMouseKind(kind); }

std::string KindLabel(std::uint16_t kind) {
    if (IsKeyboardKind(kind)) {
        return "keyboard";
    }
    if (IsMouseKind(kind)) {
        return "mouse";
    }
    return std::string(KindName(kind));
}
} // namespace

// A null listener is replaced by m_silent, so no callback needs a null check.
DeviceManager::DeviceManager(hid::HidTransport& transport, InterfaceSlotList& slots, DeviceManagerListener* listener)
    : m_transport(transport), m_slots(slots), m_listener(listener != nullptr ? listener : &m_silent) {}

DeviceManager::~DeviceManager() {
    // Closing the records wakes a presence query the switch worker waits in.
    m_switchWorker.RequestStop();
    {
        std::lock_guard lock(m_mutex);
        for (auto& page : m_pages) {
            page->channel.SetConnected(false);
            page->channel.Wired().Close();
            page->channel.Receiver().Close();
            page->eventWired.Close();
            page->eventReceiver.Close();
        }
    }
    // Stop runs only after every record is closed, so a task waiting in a query on one of them is
    // woken.
    m_switchWorker.Stop();
}

void DeviceManager::CreateStartupPages() {
    std::lock_guard handler(m_handlerMutex);
    const auto rows = DevicePageTable();
    // At start-up a page is created for only the first two page-table rows, and only when a
    // command row matches their vendor, product and kind.
    for (std::size_t pageRow = 0; pageRow < 2 && pageRow < rows.size(); ++pageRow) {
        if (const auto row = CommandRowOf(rows[pageRow].vendorId, rows[pageRow].productId, rows[pageRow].kind)) {
            CreatePage(TableRow(*row));
        }
    }
}

DevicePageRecord* DeviceManager::CreatePage(const DeviceInterfaceInfo& row) {
    const auto pageRow = FindPageRow(row.vendorId, row.productId, row.kind, 0);
    if (!pageRow) {
        return nullptr;
    }
    const DevicePageRow& p = DevicePageTable()[*pageRow];
    auto page = std::make_unique<DevicePageRecord>();
    page->pageRow = *pageRow;
    page->kind = row.kind;
    page->subKind = 0;
    page->kindName = std::string(p.kindName);
    page->pageNumber = p.pageNumber;
    page->ledCount = p.ledCount;
    page->keyCount = p.keyCount;
    page->powerFlag = p.powerFlag;
    // The page starts detached: connected and path are cleared, and AttachCommand later replaces
    // the identity with the row it attaches through.
    page->identity = row;
    page->identity.connected = 0;
    page->identity.path.clear();
    DevicePageRecord* created = page.get();
    {
        std::lock_guard lock(m_mutex);
        m_pages.push_back(std::move(page));
    }
    // m_pages is only ever appended to, so the returned pointer stays valid while the manager
    // lives.
    m_listener->OnPageCreated(*created);
    return created;
}

// An event slot is mapped to its device's command row, or to itself if there is none. Example:
// receiver command row 5 pairs with wired row 2, and row 2's partnerIndex is 5, so 2 is returned
// and both rows are served by one page.
std::size_t DeviceManager::IdentitySlot(std::size_t slot) const {
    std::size_t command = slot;
    const DeviceInterfaceInfo& row = TableRow(slot);
    if (row.role != kRoleCommand) {
        command = CommandRowOf(row.vendorId, row.productId, row.kind).value_or(slot);
    }
    // A device behind its receiver is served by the page of its wired twin.
    const DeviceInterfaceInfo& c = TableRow(command);
    if (IsReceiverKind(c.kind) && c.hasPartner != 0 && TableRow(c.partnerIndex).partnerIndex == command) {
        return c.partnerIndex;
    }
    return command;
}

// The caller holds m_mutex; the first page whose identity matches wins.
DevicePageRecord* DeviceManager::FindServingPageLocked(std::size_t slot) const {
    const DeviceInterfaceInfo& identity = TableRow(IdentitySlot(slot));
    for (const auto& page : m_pages) {
        if (SameIdentity(page->identity, identity)) {
            return page.get();
        }
    }
    return nullptr;
}

DevicePageRecord* DeviceManager::FindServingPage(std::size_t slot) const {
    std::lock_guard lock(m_mutex);
    return FindServingPageLocked(slot);
}

void DeviceManager::OnInterfaceArrived(std::size_t slot) {
    std::lock_guard handler(m_handlerMutex);
    if (slot >= m_slots.Size()) {
        return;
    }
    const DeviceInterfaceInfo& row = TableRow(slot);
    LogDebug("adding a " + KindLabel(row.kind) + " interface, slot " + std::to_string(slot));
    // The first interface of a device to arrive, of either role, creates the page.
    if (FindServingPage(slot) == nullptr) {
        // Page creation uses the command row of this device.
        if (const auto command = CommandRowOf(row.vendorId, row.productId, row.kind)) {
            CreatePage(TableRow(*command));
        }
    }
    if (row.role == kRoleCommand) {
        AttachCommand(slot);
    } else {
        AttachEvent(slot);
    }
}

void DeviceManager::AttachCommand(std::size_t slot) {
    const DeviceInterfaceInfo& row = TableRow(slot);
    // Both rows must name each other, so a pairing recorded on only one side counts as unpaired.
    if (row.hasPartner != 0 && TableRow(row.partnerIndex).partnerIndex == slot) {
        const auto partner = m_slots.Get(row.partnerIndex);
        if (partner && partner->connected != 0 && !partner->path.empty()) {
            // Already attached the other way: a wired arrival takes over from
            // the receiver; a receiver arrival changes nothing.
            if (!IsReceiverKind(row.kind) && !SwitchConnection(slot)) {
                // A failed takeover gives the slot back so that a later pass tries again.
                m_slots.Release(slot);
            }
            return;
        }
    }
    DevicePageRecord* page = FindServingPage(slot);
    const auto current = m_slots.Get(slot);
    if (page == nullptr || !current) {
        return;
    }
    // If another interface already connected the page, it keeps its record, and only selection and
    // notification follow.
    if (!page->channel.IsConnected()) {
        bool opened = false;
        {
            std::lock_guard exchange(page->channel.ExchangeLock());
            hid::HidDevice& record =
                OpensReceiverRecord(row.kind) ? page->channel.Receiver() : page->channel.Wired();
            opened = record.Open(m_transport, current->path);
            if (opened && SetsConnectionMode(row.kind)) {
                // Mode 2 marks the receiver and 1 the wired path, the same values SwitchConnection
                // sets.
                page->channel.SetConnectionMode(IsReceiverKind(row.kind) ? 2 : 1);
            }
        }
        if (!opened) {
            // Give the slot back so that the next pass tries again, instead of
            // holding a device that no page can talk to until it is replugged.
            LogDebug("could not open command interface " + current->path);
            m_slots.Release(slot);
            return;
        }
        page->channel.SetConnected(true);
        ++page->connectionChanges;
        std::lock_guard lock(m_mutex);
        // The identity changes under m_mutex because FindServingPageLocked reads it there.
        page->identity = TableRow(IdentitySlot(slot));
    }
    bool selected = false;
    if (!IsReceiverKind(row.kind)) {
        std::lock_guard lock(m_mutex);
        // Only a wired or plain command row makes the page visible, and it becomes selected only
        // when nothing visible is selected.
        const bool noneVisible = m_selected == nullptr || !m_selected->optionVisible;
        page->optionVisible = true;
        if (noneVisible) {
            m_selected = page;
            selected = true;
        }
    }
    if (selected) {
        m_listener->OnSelectionChanged(page);
    }
    m_listener->OnPageAttached(*page);
}

// Any earlier event record of the same kind is closed before it is reopened, and the listener
// hears of it first. A failed open leaves the record closed, with no OnEventInterfaceOpened.
void DeviceManager::AttachEvent(std::size_t slot) {
    const DeviceInterfaceInfo& row = TableRow(slot);
    const auto current = m_slots.Get(slot);
    DevicePageRecord* page = FindServingPage(slot);
    if (page == nullptr || !current) {
        return;
    }
    const bool receiver = IsReceiverKind(row.kind);
    if (receiver) {
        m_listener->OnEventInterfaceClosing(*page, true);
        std::lock_guard guard(page->channel.SecondLock());
        page->eventReceiver.Close();
        if (!page->eventReceiver.Open(m_transport, current->path)) {
            return;
        }
    } else {
        m_listener->OnEventInterfaceClosing(*page, false);
        std::lock_guard guard(page->eventWiredLock);
        page->eventWired.Close();
        if (!page->eventWired.Open(m_transport, current->path)) {
            return;
        }
    }
    m_listener->OnEventInterfaceOpened(*page, receiver);
}

// Moves the channel to the other path. From receiver mode it opens the wired record on the
// arriving slot's path. Otherwise it closes the wired record and opens the receiver through the
// partner slot. It expects the wired command slot.
bool DeviceManager::SwitchConnection(std::size_t slot) {
    DevicePageRecord* page = FindServingPage(slot);
    if (page == nullptr) {
        return false;
    }
    const DeviceInterfaceInfo& row = TableRow(slot);
    CommandChannel& channel = page->channel;
    bool toWired = false;
    bool opened = false;
    {
        // The command lock first: a command running on the page's worker
        // (every frame of a paged one) ends on the record it began on.
        std::lock_guard command(channel.CommandLock());
        std::lock_guard exchange(channel.ExchangeLock());
        // The direction follows the channel's current mode, not whether the slot arrived or left.
        toWired = channel.InReceiverMode();
        // The channel reads as disconnected during the swap and stays so if the open fails.
        channel.SetConnected(false);
        if (toWired) {
            const auto arriving = m_slots.Get(slot);
            opened = arriving && channel.Wired().Open(m_transport, arriving->path);
        } else {
            const auto partner = m_slots.Get(row.partnerIndex);
            channel.Wired().Close();
            opened = partner && channel.Receiver().Open(m_transport, partner->path);
        }
        if (opened) {
            channel.SetConnectionMode(toWired ? 1 : 2);
            channel.SetConnected(true);
        }
    }
    if (!opened) {
        return false;
    }
    // The number is captured so the posted task can tell when a later switch or a detach has
    // happened since.
    const unsigned number = ++page->connectionChanges;
    if (toWired) {
        m_listener->OnConnectionSwitched(*page, false);
        // Pages with powerFlag ask for a profile download: at once over the cable, and from the
        // switch worker over the receiver.
        if (page->powerFlag) {
            m_listener->OnProfileDownloadRequested(*page);
        }
        return true;
    }
    m_listener->OnConnectionSwitched(*page, true);
    if (page->powerFlag) {
        m_switchWorker.Post(
            [this, page, number](std::stop_token stop) { AwaitReceiverDevice(*page, number, std::move(stop)); });
    }
    return true;
}

void DeviceManager::AwaitReceiverDevice(DevicePageRecord& page, unsigned switchNumber, std::stop_token stop) {
    CommandChannel& channel = page.channel;
    // Another switch, a removal or shut-down ends the wait.
    const auto stillWanted = [&] {
        // Any change to connectionChanges after the switch, or a change of mode or connection,
        // ends the wait.
        return !stop.stop_requested() && page.connectionChanges == switchNumber && channel.IsConnected() &&
               channel.InReceiverMode();
    };
    for (int attempt = 0; attempt < kPresenceTries; ++attempt) {
        if (!stillWanted()) {
            return;
        }
        if (channel.QueryReceiverLink()) {
            break;
        }
        LogDebug("device behind the receiver not reachable yet");
        // Pause returns false when a stop is requested, which ends the task without a download
        // request.
        if (!TaskWorker::Pause(stop, std::chrono::milliseconds(kPresenceIntervalMs))) {
            return;
        }
    }
    if (stillWanted()) {
        m_listener->OnProfileDownloadRequested(page);
    }
}

void DeviceManager::OnInterfaceRemoved(std::size_t slot) {
    std::lock_guard handler(m_handlerMutex);
    if (slot >= m_slots.Size()) {
        return;
    }
    const DeviceInterfaceInfo& row = TableRow(slot);
    LogDebug("removing a " + KindLabel(row.kind) + " interface, slot " + std::to_string(slot));
    DevicePageRecord* page = FindServingPage(slot);
    // An event row closes only its own record, guarded by the same lock as in AttachEvent.
    if (row.role != kRoleCommand) {
        if (page != nullptr) {
            const bool receiver = IsReceiverKind(row.kind);
            m_listener->OnEventInterfaceClosing(*page, receiver);
            if (receiver) {
                std::lock_guard guard(page->channel.SecondLock());
                page->eventReceiver.Close();
            } else {
                std::lock_guard guard(page->eventWiredLock);
                page->eventWired.Close();
            }
        }
        return;
    }
    if (row.hasPartner != 0 && TableRow(row.partnerIndex).partnerIndex == slot) {
        const auto partner = m_slots.Get(row.partnerIndex);
        // With the partner attached, a wired removal falls back to the receiver, and a failed
        // switch goes on to detach the page.
        if (partner && partner->connected != 0) {
            if (!IsReceiverKind(row.kind)) {
                if (SwitchConnection(slot)) {
                    return;
                }
            } else if (page != nullptr && !page->channel.InReceiverMode()) {
                // The receiver went away while the device is wired: the page
                // keeps working over the cable.
                std::lock_guard exchange(page->channel.ExchangeLock());
                page->channel.Receiver().Close();
                return;
            }
        }
    }
    if (page != nullptr) {
        Detach(*page);
    }
}

// Increasing connectionChanges also ends any AwaitReceiverDevice still waiting for this page.
void DeviceManager::Detach(DevicePageRecord& page) {
    {
        std::lock_guard exchange(page.channel.ExchangeLock());
        page.channel.SetConnected(false);
        page.channel.Wired().Close();
        page.channel.Receiver().Close();
    }
    ++page.connectionChanges;
    page.optionVisible = false;
    m_listener->OnPageDetached(page);
    bool wasSelected = false;
    {
        std::lock_guard lock(m_mutex);
        wasSelected = m_selected == &page;
    }
    if (wasSelected) {
        SelectNextVisible();
    }
}

// The first visible page in creation order, or null; the listener is told even when it is null.
void DeviceManager::SelectNextVisible() {
    DevicePageRecord* next = nullptr;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& p : m_pages) {
            if (p->optionVisible) {
                next = p.get();
                break;
            }
        }
        m_selected = next;
    }
    m_listener->OnSelectionChanged(next);
}

void DeviceManager::OnFirstPassDone() { m_listener->OnFirstPassDone(); }

// The pointers stay valid while the manager lives, because pages are never removed.
std::vector<DevicePageRecord*> DeviceManager::Pages() const {
    std::lock_guard lock(m_mutex);
    std::vector<DevicePageRecord*> pages;
    pages.reserve(m_pages.size());
    for (const auto& p : m_pages) {
        pages.push_back(p.get());
    }
    return pages;
}

DevicePageRecord* DeviceManager::PageForSlot(std::size_t slot) const {
    if (slot >= m_slots.Size()) {
        return nullptr;
    }
    return FindServingPage(slot);
}

DevicePageRecord* DeviceManager::Selected() const {
    std::lock_guard lock(m_mutex);
    return m_selected;
}

// Sets the selection without telling the listener.
void DeviceManager::Select(DevicePageRecord* page) {
    std::lock_guard lock(m_mutex);
    m_selected = page;
}

} // namespace holta::link
