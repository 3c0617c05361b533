#include "devicelink/manager/DeviceManager.h"

#include "devicelink/Log.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace holta::link {

namespace {
const DeviceInterfaceInfo& TableRow(std::size_t index) { return SupportedInterfaces()[index]; }

// The first command row of a device (vendor, product, kind).
std::optional<std::size_t> CommandRowOf(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t kind) {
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

DeviceManager::DeviceManager(hid::HidTransport& transport, InterfaceSlotList& slots, DeviceManagerListener* listener)
    : m_transport(transport), m_slots(slots), m_listener(listener != nullptr ? listener : &m_silent) {}

DeviceManager::~DeviceManager() {
    std::lock_guard lock(m_mutex);
    for (auto& page : m_pages) {
        page->channel.SetConnected(false);
        page->channel.Wired().Close();
        page->channel.Receiver().Close();
        page->eventWired.Close();
        page->eventReceiver.Close();
    }
}

void DeviceManager::CreateStartupPages() {
    std::lock_guard lock(m_mutex);
    const auto rows = DevicePageTable();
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
    page->identity = row;
    page->identity.connected = 0;
    page->identity.path.clear();
    m_pages.push_back(std::move(page));
    DevicePageRecord* created = m_pages.back().get();
    m_listener->OnPageCreated(*created);
    return created;
}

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

DevicePageRecord* DeviceManager::FindServingPage(std::size_t slot) const {
    const DeviceInterfaceInfo& identity = TableRow(IdentitySlot(slot));
    for (const auto& page : m_pages) {
        if (SameIdentity(page->identity, identity)) {
            return page.get();
        }
    }
    return nullptr;
}

void DeviceManager::OnInterfaceArrived(std::size_t slot) {
    std::lock_guard lock(m_mutex);
    if (slot >= m_slots.Size()) {
        return;
    }
    const DeviceInterfaceInfo& row = TableRow(slot);
    LogDebug("adding a " + KindLabel(row.kind) + " interface, slot " + std::to_string(slot));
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
    if (row.hasPartner != 0 && TableRow(row.partnerIndex).partnerIndex == slot) {
        const auto partner = m_slots.Get(row.partnerIndex);
        if (partner && partner->connected != 0 && !partner->path.empty()) {
            // Already attached the other way: a wired arrival takes over from
            // the receiver; a receiver arrival changes nothing.
            if (!IsReceiverKind(row.kind) && !SwitchConnection(slot)) {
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
    if (!page->channel.IsConnected()) {
        bool opened = false;
        {
            std::lock_guard exchange(page->channel.ExchangeLock());
            hid::HidDevice& record =
                OpensReceiverRecord(row.kind) ? page->channel.Receiver() : page->channel.Wired();
            opened = record.Open(m_transport, current->path);
        }
        if (!opened) {
            // Give the slot back so that the next pass tries again, instead of
            // holding a device that no page can talk to until it is replugged.
            LogDebug("could not open command interface " + current->path);
            m_slots.Release(slot);
            return;
        }
        page->channel.SetConnected(true);
        if (SetsConnectionMode(row.kind)) {
            page->channel.SetConnectionMode(IsReceiverKind(row.kind) ? 2 : 1);
        }
        page->identity = TableRow(IdentitySlot(slot));
    }
    const bool noneVisible = m_selected == nullptr || !m_selected->optionVisible;
    if (!IsReceiverKind(row.kind)) {
        page->optionVisible = true;
        if (noneVisible) {
            m_selected = page;
            m_listener->OnSelectionChanged(page);
        }
    }
    m_listener->OnPageAttached(*page);
}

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

bool DeviceManager::SwitchConnection(std::size_t slot) {
    DevicePageRecord* page = FindServingPage(slot);
    if (page == nullptr) {
        return false;
    }
    const DeviceInterfaceInfo& row = TableRow(slot);
    CommandChannel& channel = page->channel;
    const bool toWired = channel.InReceiverMode();
    bool opened = false;
    {
        std::lock_guard exchange(channel.ExchangeLock());
        channel.SetConnected(false);
        if (toWired) {
            const auto arriving = m_slots.Get(slot);
            opened = arriving && channel.Wired().Open(m_transport, arriving->path);
        } else {
            const auto partner = m_slots.Get(row.partnerIndex);
            channel.Wired().Close();
            opened = partner && channel.Receiver().Open(m_transport, partner->path);
        }
    }
    if (!opened) {
        return false;
    }
    channel.SetConnected(true);
    if (toWired) {
        channel.SetConnectionMode(1);
        m_listener->OnConnectionSwitched(*page, false);
        if (page->powerFlag) {
            m_listener->OnProfileDownloadRequested(*page);
        }
        return true;
    }
    channel.SetConnectionMode(2);
    if (page->powerFlag) {
        bool present = false;
        for (int attempt = 0; attempt < kPresenceTries && !present; ++attempt) {
            present = channel.QueryReceiverLink();
            if (!present) {
                LogDebug("device behind the receiver not reachable yet");
                std::this_thread::sleep_for(std::chrono::milliseconds(kPresenceIntervalMs));
            }
        }
        m_listener->OnProfileDownloadRequested(*page);
    }
    m_listener->OnConnectionSwitched(*page, true);
    return true;
}

void DeviceManager::OnInterfaceRemoved(std::size_t slot) {
    std::lock_guard lock(m_mutex);
    if (slot >= m_slots.Size()) {
        return;
    }
    const DeviceInterfaceInfo& row = TableRow(slot);
    LogDebug("removing a " + KindLabel(row.kind) + " interface, slot " + std::to_string(slot));
    DevicePageRecord* page = FindServingPage(slot);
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

void DeviceManager::Detach(DevicePageRecord& page) {
    {
        std::lock_guard exchange(page.channel.ExchangeLock());
        page.channel.SetConnected(false);
        page.channel.Wired().Close();
        page.channel.Receiver().Close();
    }
    page.optionVisible = false;
    m_listener->OnPageDetached(page);
    if (m_selected == &page) {
        SelectNextVisible();
    }
}

void DeviceManager::SelectNextVisible() {
    m_selected = nullptr;
    for (const auto& p : m_pages) {
        if (p->optionVisible) {
            m_selected = p.get();
            break;
        }
    }
    m_listener->OnSelectionChanged(m_selected);
}

void DeviceManager::OnFirstPassDone() { m_listener->OnFirstPassDone(); }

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
    std::lock_guard lock(m_mutex);
    if (slot >= m_slots.Size()) {
        return nullptr;
    }
    return FindServingPage(slot);
}

DevicePageRecord* DeviceManager::Selected() const {
    std::lock_guard lock(m_mutex);
    return m_selected;
}

} // namespace holta::link
