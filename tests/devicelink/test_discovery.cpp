#include "devicelink/discovery/Discovery.h"
#include "devicelink/hid/PathInfo.h"
#include "devicelink/manager/DeviceManager.h"
#include "support/SimFixture.h"

#include <algorithm>
#include <condition_variable>
#include <set>
#include <thread>
#include <mutex>
#include <optional>
#include <string>

namespace holta::test {
namespace {

using namespace std::chrono_literals;

// Records what discovery reports and hands it on to the device manager.
class RecordingListener final : public link::DiscoveryListener {
public:
    explicit RecordingListener(link::DeviceManager& manager) : m_manager(manager) {}

    void OnInterfaceArrived(std::size_t slot) override {
        m_manager.OnInterfaceArrived(slot);
        Record('+', slot);
    }
    void OnInterfaceRemoved(std::size_t slot) override {
        m_manager.OnInterfaceRemoved(slot);
        Record('-', slot);
    }
    void OnFirstPassDone() override { Record('F', 0); }

    std::vector<std::pair<char, std::size_t>> Events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // Waits (up to a generous bound) until an event is recorded.
    bool WaitFor(char kind, std::size_t slot) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [&] {
            return std::find(m_events.begin(), m_events.end(), std::make_pair(kind, slot)) != m_events.end();
        });
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

private:
    void Record(char kind, std::size_t slot) {
        {
            std::lock_guard lock(m_mutex);
            m_events.emplace_back(kind, slot);
        }
        m_changed.notify_all();
    }

    link::DeviceManager& m_manager;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::pair<char, std::size_t>> m_events;
};

// Passes everything to another transport, but refuses the next N opens of a
// command collection for writing (attach), while probes (read only) succeed.
class RefusingWriteOpens final : public hid::HidTransport {
public:
    RefusingWriteOpens(hid::HidTransport& inner, int refusals) : m_inner(inner), m_refusals(refusals) {}
    bool Enumerate(std::vector<hid::HidInterface>& out) override { return m_inner.Enumerate(out); }
    std::unique_ptr<hid::HidConnection> Open(const std::string& path, hid::HidAccess access) override {
        if (access.write && hid::PathCollection(path) == 4 && m_refusals > 0) {
            --m_refusals;
            return nullptr;
        }
        return m_inner.Open(path, access);
    }
    bool IsPresent(const std::string& path) override { return m_inner.IsPresent(path); }
    std::optional<std::string> CurrentInstance(const std::string& path) override {
        return m_inner.CurrentInstance(path);
    }
    int ChangeEventFd() override { return m_inner.ChangeEventFd(); }
    void DrainChangeEvents() override { m_inner.DrainChangeEvents(); }

private:
    hid::HidTransport& m_inner;
    int m_refusals;
};

// A machine with a chosen set of nodes, and the link on top of it.
struct Machine {
    std::shared_ptr<sim::SimTransport> transport = std::make_shared<sim::SimTransport>();
    std::shared_ptr<sim::SimFirmware> keyboard = std::make_shared<sim::SimFirmware>(sim::SimKind::Keyboard);
    std::shared_ptr<sim::SimFirmware> mouse = std::make_shared<sim::SimFirmware>(sim::SimKind::Mouse);
    link::InterfaceSlotList slots;
    link::DeviceManager manager{*transport, slots};
    RecordingListener listener{manager};
    link::Discovery discovery{*transport, slots, listener};

    Machine() { manager.CreateStartupPages(); }
    ~Machine() { discovery.Stop(); }

    int PlugKeyboard() { return transport->Plug(sim::KeyboardCommandNode(false), keyboard); }
    int PlugKeyboardReceiver() { return transport->Plug(sim::KeyboardCommandNode(true), keyboard); }
    link::DevicePageRecord* KeyboardPage() { return manager.PageForSlot(0); }
};

using DiscoveryTest = SimFixture;

TEST_F(DiscoveryTest, DefaultSimulationClaimsEverySlotOnce) {
    link::InterfaceSlotList slots;
    link::DeviceManager manager(*sim.transport, slots);
    manager.CreateStartupPages();
    RecordingListener listener(manager);
    link::Discovery discovery(*sim.transport, slots, listener);
    EXPECT_TRUE(discovery.RunOnce());

    const auto snapshot = slots.Snapshot();
    std::set<std::string> paths;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        EXPECT_EQ(snapshot[i].connected, 1) << "slot " << i;
        paths.insert(snapshot[i].path);
    }
    EXPECT_EQ(paths.size(), snapshot.size()) << "every interface is claimed by one slot only";
    // The keyboard lists its consumer collection before the command collection.
    const auto events = listener.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], std::make_pair('+', std::size_t{1}));
    EXPECT_EQ(events[1], std::make_pair('+', std::size_t{0}));
    EXPECT_EQ(sim.transport->OpenCount(sim.keyboardBootNode), 0) << "an unlisted interface is never opened";

    EXPECT_EQ(manager.Pages().size(), 4u) << "keyboard, mouse, mouse pad, headset";
    for (link::DevicePageRecord* page : manager.Pages()) {
        EXPECT_TRUE(page->channel.IsConnected()) << page->kindName;
        EXPECT_FALSE(page->channel.InReceiverMode()) << page->kindName;
    }
    EXPECT_TRUE(manager.PageForSlot(0)->eventWired.IsOpen());
    EXPECT_EQ(manager.PageForSlot(2), manager.PageForSlot(0)) << "the receiver twin is served by the same page";
    EXPECT_EQ(manager.Selected(), manager.PageForSlot(1)) << "the first attached device is selected";
}

TEST(Discovery, UnknownProductOfTheFamilyIsNeverOpened) {
    Machine m;
    sim::SimNodeConfig stranger = sim::KeyboardCommandNode(false);
    stranger.name = "stranger";
    stranger.productId = 0x1234;
    const int node = m.transport->Plug(stranger, m.keyboard);
    EXPECT_TRUE(m.discovery.RunOnce());
    EXPECT_EQ(m.transport->OpenCount(node), 0);
    EXPECT_TRUE(m.listener.Events().empty());
}

TEST(Discovery, RemovalAndReplugReuseThePage) {
    Machine m;
    const int node = m.PlugKeyboard();
    m.discovery.Start();
    ASSERT_TRUE(m.listener.WaitFor('+', 0));
    ASSERT_TRUE(m.listener.WaitFor('F', 0));
    link::DevicePageRecord* page = m.KeyboardPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->channel.IsConnected());
    const std::size_t pages = m.manager.Pages().size();

    m.transport->Unplug(node);
    ASSERT_TRUE(m.listener.WaitFor('-', 0));
    ASSERT_TRUE(m.listener.WaitFor('-', 1));
    EXPECT_FALSE(page->channel.IsConnected());
    EXPECT_FALSE(page->optionVisible);
    EXPECT_EQ(m.manager.Selected(), nullptr);

    m.listener.Clear();
    m.PlugKeyboard();
    ASSERT_TRUE(m.listener.WaitFor('+', 0));
    EXPECT_EQ(m.KeyboardPage(), page);
    EXPECT_EQ(m.manager.Pages().size(), pages);
    EXPECT_TRUE(page->channel.IsConnected());
    const auto events = m.listener.Events();
    const auto firstPasses = std::count(events.begin(), events.end(), std::make_pair('F', std::size_t{0}));
    EXPECT_EQ(firstPasses, 0) << "the first-pass event comes once";
}

// Unplugged and plugged in again between two passes: the path is the same,
// but the page's records belong to the device that went. Discovery reports
// the removal, then the arrival, and the page works again.
TEST(Discovery, QuickReplugBetweenTwoPassesIsRemovalThenArrival) {
    Machine m;
    const int node = m.PlugKeyboard();
    EXPECT_TRUE(m.discovery.RunOnce());
    link::DevicePageRecord* page = m.KeyboardPage();
    ASSERT_NE(page, nullptr);
    const std::string path = page->channel.Wired().Path();
    ASSERT_EQ(page->channel.BeginTransfer(), link::kOk);
    m.listener.Clear();

    m.transport->Unplug(node);
    m.PlugKeyboard();
    ASSERT_TRUE(m.transport->IsPresent(path)) << "the new device has the old path";
    EXPECT_TRUE(m.discovery.RunOnce());

    const auto events = m.listener.Events();
    const auto at = [&](char kind, std::size_t slot) {
        return std::find(events.begin(), events.end(), std::make_pair(kind, slot)) - events.begin();
    };
    ASSERT_LT(at('-', 0), static_cast<std::ptrdiff_t>(events.size()));
    ASSERT_LT(at('+', 0), static_cast<std::ptrdiff_t>(events.size()));
    EXPECT_LT(at('-', 0), at('+', 0)) << "removal comes before the arrival";
    EXPECT_LT(at('-', 1), at('+', 1));
    EXPECT_EQ(m.KeyboardPage(), page);
    EXPECT_TRUE(page->channel.IsConnected());
    EXPECT_EQ(page->channel.BeginTransfer(), link::kOk) << "the page talks to the device that is there now";
    EXPECT_TRUE(page->eventWired.IsOpen());

    m.listener.Clear();
    EXPECT_TRUE(m.discovery.RunOnce());
    EXPECT_TRUE(m.listener.Events().empty()) << "nothing changes while the device stays";
}

TEST(Discovery, QuickReplugIsSeenByTheRunningThread) {
    Machine m;
    const int node = m.PlugKeyboard();
    m.discovery.Start();
    ASSERT_TRUE(m.listener.WaitFor('+', 0));
    link::DevicePageRecord* page = m.KeyboardPage();
    m.listener.Clear();
    m.transport->Unplug(node);
    m.PlugKeyboard();
    ASSERT_TRUE(m.listener.WaitFor('+', 0));
    EXPECT_TRUE(page->channel.IsConnected());
    EXPECT_EQ(page->channel.BeginTransfer(), link::kOk);
}

TEST(Discovery, IdleDiscoveryDoesNotWakeUp) {
    Machine m;
    m.PlugKeyboard();
    m.discovery.Start();
    ASSERT_TRUE(m.listener.WaitFor('F', 0));
    ASSERT_TRUE(m.listener.WaitFor('+', 0));
    std::this_thread::sleep_for(200ms);
    const auto settled = m.discovery.Wakeups();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(m.discovery.Wakeups(), settled);
}

TEST(Discovery, ReceiverTwinTakesOverWhenTheCableIsPulled) {
    Machine m;
    const int wired = m.PlugKeyboard();
    m.PlugKeyboardReceiver();
    EXPECT_TRUE(m.discovery.RunOnce());
    link::DevicePageRecord* page = m.KeyboardPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->channel.InReceiverMode()) << "a receiver arriving while wired changes nothing";
    EXPECT_FALSE(page->channel.Receiver().IsOpen());

    m.transport->Unplug(wired);
    EXPECT_TRUE(m.discovery.RunOnce());
    EXPECT_TRUE(page->channel.IsConnected());
    EXPECT_TRUE(page->channel.InReceiverMode());
    EXPECT_EQ(page->channel.PacketDataLength(), 24);
    std::array<std::uint8_t, 34> info{};
    EXPECT_EQ(page->channel.ReadDeviceInfo(info), link::kOk);

    m.PlugKeyboard();
    EXPECT_TRUE(m.discovery.RunOnce());
    EXPECT_EQ(m.KeyboardPage(), page);
    EXPECT_TRUE(page->channel.IsConnected());
    EXPECT_FALSE(page->channel.InReceiverMode());
    EXPECT_EQ(page->channel.ReadDeviceInfo(info), link::kOk);
}

TEST(Discovery, PullingTheReceiverKeepsAWiredDeviceWorking) {
    Machine m;
    m.PlugKeyboard();
    const int receiver = m.PlugKeyboardReceiver();
    EXPECT_TRUE(m.discovery.RunOnce());
    link::DevicePageRecord* page = m.KeyboardPage();
    m.transport->Unplug(receiver);
    EXPECT_TRUE(m.discovery.RunOnce());
    EXPECT_TRUE(page->channel.IsConnected());
    EXPECT_EQ(page->channel.BeginTransfer(), link::kOk);
}

TEST(Discovery, FailedEnumerationIsRetried) {
    Machine m;
    m.PlugKeyboard();
    m.transport->FailEnumeration(2);
    m.discovery.Start();
    ASSERT_TRUE(m.listener.WaitFor('F', 0)) << "the window is shown even when the first listing failed";
    ASSERT_TRUE(m.listener.WaitFor('+', 0)) << "discovery keeps going after a failed listing";
    EXPECT_TRUE(m.KeyboardPage()->channel.IsConnected());
}

TEST(Discovery, CommandInterfaceThatFailsToOpenIsOfferedAgain) {
    Machine m;
    m.PlugKeyboard();
    RefusingWriteOpens flaky(*m.transport, 1);
    link::InterfaceSlotList slots;
    link::DeviceManager manager(flaky, slots);
    manager.CreateStartupPages();
    link::Discovery discovery(flaky, slots, manager);

    EXPECT_FALSE(discovery.RunOnce()) << "a pass that could not attach asks to be retried";
    EXPECT_TRUE(slots.IsFree(0));
    EXPECT_FALSE(manager.PageForSlot(0)->channel.IsConnected());

    EXPECT_TRUE(discovery.RunOnce());
    EXPECT_FALSE(slots.IsFree(0));
    EXPECT_TRUE(manager.PageForSlot(0)->channel.IsConnected());
}

TEST(Discovery, MouseSwitchToReceiverAsksForItsProfileAgain) {
    struct Listener : link::DeviceManagerListener {
        int downloads = 0;
        int switches = 0;
        void OnProfileDownloadRequested(link::DevicePageRecord&) override { ++downloads; }
        void OnConnectionSwitched(link::DevicePageRecord&, bool nowReceiver) override { switches += nowReceiver; }
    } events;
    auto transport = std::make_shared<sim::SimTransport>();
    auto mouse = std::make_shared<sim::SimFirmware>(sim::SimKind::Mouse);
    // The mouse's rows come after the keyboard receiver's: something must hold
    // slots 2 and 3 first, as on the default simulation.
    auto keyboard = std::make_shared<sim::SimFirmware>(sim::SimKind::Keyboard);
    transport->Plug(sim::KeyboardCommandNode(true), keyboard);
    const int wired = transport->Plug(sim::MouseNode(false), mouse);
    transport->Plug(sim::MouseNode(true), mouse);
    link::InterfaceSlotList slots;
    link::DeviceManager manager(*transport, slots, &events);
    manager.CreateStartupPages();
    link::Discovery discovery(*transport, slots, manager);
    EXPECT_TRUE(discovery.RunOnce());
    ASSERT_NE(manager.PageForSlot(4), nullptr);
    EXPECT_EQ(manager.PageForSlot(4), manager.PageForSlot(6));

    transport->Unplug(wired);
    EXPECT_TRUE(discovery.RunOnce());
    EXPECT_EQ(events.switches, 1);
    EXPECT_EQ(events.downloads, 1);
    EXPECT_TRUE(manager.PageForSlot(6)->channel.InReceiverMode());
}

} // namespace
} // namespace holta::test
