/*
 * Drives Discovery over a simulated HID transport and checks what the slot list, the DeviceManager
 * pages and the listener callbacks show afterwards. Tests either call RunOnce for one synchronous
 * pass, or call Start for a background thread and block in RecordingListener::WaitFor until an
 * expected event is recorded. Machine and MouseMachine build transport, slots, manager and
 * discovery so that each part refers only to parts built before it, and they stop or destroy
 * discovery before what it reports to. Replugs, receiver twins, refused opens, failed listings and
 * silent or slow firmware are staged through SimTransport and SimFirmware faults.
 */
#include "devicelink/discovery/Discovery.h"
#include "devicelink/hid/PathInfo.h"
#include "devicelink/manager/DeviceManager.h"
#include "support/SimFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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
    // The manager must outlive the listener; in Machine it is declared first, so it does.
    explicit RecordingListener(link::DeviceManager& manager) : m_manager(manager) {}

    // The manager is told before the event is recorded, so a test woken by WaitFor already sees
    // the updated pages.
    void OnInterfaceArrived(std::size_t slot) override {
        m_manager.OnInterfaceArrived(slot);
        Record('+', slot);
    }
    void OnInterfaceRemoved(std::size_t slot) override {
        m_manager.OnInterfaceRemoved(slot);
        Record('-', slot);
    }
    // The first-pass event has no slot, so 0 is stored and tests wait for ('F', 0).
    void OnFirstPassDone() override { Record('F', 0); }

    std::vector<std::pair<char, std::size_t>> Events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    // Waits (up to a generous bound) until an event is recorded.
    bool WaitFor(char kind, std::size_t slot) {
        std::unique_lock lock(m_mutex);
        // The predicate scans the whole history, so an event recorded before the call also
        // satisfies it; after five seconds without a match the call returns false.
        return m_changed.wait_for(lock, 5s, [&] {
            return std::find(m_events.begin(), m_events.end(), std::make_pair(kind, slot)) != m_events.end();
        });
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

private:
    // Notifying after the lock is released lets waiters take the mutex at once, and the predicate
    // check under the lock still catches the new event.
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
    // inner must outlive this wrapper; refusals counts down to zero, and from then on every open
    // is forwarded.
    RefusingWriteOpens(hid::HidTransport& inner, int refusals) : m_inner(inner), m_refusals(refusals) {}
    bool Enumerate(std::vector<hid::HidInterface>& out) override { return m_inner.Enumerate(out); }
    std::unique_ptr<hid::HidConnection> Open(const std::string& path, hid::HidAccess access) override {
        // Only write opens of collection-4 paths use up a refusal; read-only opens and other paths
        // always reach the inner transport.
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
    // Members are built in declaration order: the manager needs transport and slots, the listener
    // needs the manager, and discovery needs the listener.
    std::shared_ptr<sim::SimTransport> transport = std::make_shared<sim::SimTransport>();
    std::shared_ptr<sim::SimFirmware> keyboard = std::make_shared<sim::SimFirmware>(sim::SimKind::Keyboard);
    std::shared_ptr<sim::SimFirmware> mouse = std::make_shared<sim::SimFirmware>(sim::SimKind::Mouse);
    link::InterfaceSlotList slots;
    link::DeviceManager manager{*transport, slots};
    RecordingListener listener{manager};
    link::Discovery discovery{*transport, slots, listener};

    Machine() { manager.CreateStartupPages(); }
    // Stop runs while every member is still alive, because member destructors run only after this
    // body.
    ~Machine() { discovery.Stop(); }

    // Plug returns the node id that the tests later pass to Unplug and OpenCount.
    int PlugKeyboard() { return transport->Plug(sim::KeyboardCommandNode(false), keyboard); }
    int PlugKeyboardReceiver() { return transport->Plug(sim::KeyboardCommandNode(true), keyboard); }
    link::DevicePageRecord* KeyboardPage() { return manager.PageForSlot(0); }
};

using DiscoveryTest = SimFixture;

// Wraps the fixture's static helper so the plain TEST cases, which have no SimFixture, can read
// recorded frames.
std::vector<std::array<std::uint8_t, 64>> FramesWithCodeOf(const sim::SimFirmware& firmware, std::uint8_t code) {
    return SimFixture::FramesWithCode(firmware, code);
}

// Builds its own slot list, manager and discovery over the fixture's default simulation, then
// checks a single synchronous pass.
TEST_F(DiscoveryTest, DefaultSimulationClaimsEverySlotOnce) {
    link::InterfaceSlotList slots;
    link::DeviceManager manager(*sim.transport, slots);
    manager.CreateStartupPages();
    RecordingListener listener(manager);
    link::Discovery discovery(*sim.transport, slots, listener);
    EXPECT_TRUE(discovery.RunOnce());

    const auto snapshot = slots.Snapshot();
    std::set<std::string> paths;
    // Checking connected == 1 per slot and collecting distinct paths shows that every slot is
    // filled and no two slots share an interface.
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

// With discovery running, unplugging reports removal of slots 0 and 1; replugging must give back
// the same page pointer, and the page count must not grow.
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

    // After this Clear, any 'F' counted below would be a second first-pass event.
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
    // A transfer begun with the old device shows the page was in use; the same call after the pass
    // must succeed against the new device.
    ASSERT_EQ(page->channel.BeginTransfer(), link::kOk);
    m.listener.Clear();

    m.transport->Unplug(node);
    m.PlugKeyboard();
    ASSERT_TRUE(m.transport->IsPresent(path)) << "the new device has the old path";
    // Unplug and Plug both happen before this pass, so it meets the same path with a different
    // device behind it.
    EXPECT_TRUE(m.discovery.RunOnce());

    const auto events = m.listener.Events();
    // at returns events.size() when the event is missing, hence the ASSERT_LT guards before
    // positions are compared.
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
    // A second pass with nothing changed must record no event.
    EXPECT_TRUE(m.discovery.RunOnce());
    EXPECT_TRUE(m.listener.Events().empty()) << "nothing changes while the device stays";
}

// The replug is the same as above, but the background thread must notice it; waiting for '+' after
// Clear proves a fresh arrival was reported.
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

// The 200 ms sleep lets startup activity finish; after that, Wakeups must stay fixed for 500 ms
// with nothing plugged or unplugged.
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

// The wired keyboard and its receiver twin are both present; the page stays on the cable until the
// cable goes.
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
    // In receiver mode a frame carries 24 data bytes.
    EXPECT_EQ(page->channel.PacketDataLength(), 24);
    std::array<std::uint8_t, 34> info{};
    EXPECT_EQ(page->channel.ReadDeviceInfo(info), link::kOk);

    // Plugging the cable back must move the same page out of receiver mode.
    m.PlugKeyboard();
    EXPECT_TRUE(m.discovery.RunOnce());
    EXPECT_EQ(m.KeyboardPage(), page);
    EXPECT_TRUE(page->channel.IsConnected());
    EXPECT_FALSE(page->channel.InReceiverMode());
    EXPECT_EQ(page->channel.ReadDeviceInfo(info), link::kOk);
}

// Removing the receiver while the cable is in must leave the wired channel working.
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
    // The first two listings fail; the 'F' event must still arrive, and a later listing must
    // attach the keyboard.
    m.transport->FailEnumeration(2);
    m.discovery.Start();
    ASSERT_TRUE(m.listener.WaitFor('F', 0)) << "the window is shown even when the first listing failed";
    ASSERT_TRUE(m.listener.WaitFor('+', 0)) << "discovery keeps going after a failed listing";
    EXPECT_TRUE(m.KeyboardPage()->channel.IsConnected());
}

TEST(Discovery, CommandInterfaceThatFailsToOpenIsOfferedAgain) {
    Machine m;
    m.PlugKeyboard();
    // One write open of the command collection is refused; here the manager itself is the
    // discovery listener.
    RefusingWriteOpens flaky(*m.transport, 1);
    link::InterfaceSlotList slots;
    link::DeviceManager manager(flaky, slots);
    manager.CreateStartupPages();
    link::Discovery discovery(flaky, slots, manager);

    // The refused attach leaves slot 0 free, so the next pass offers the interface again and
    // attaches it.
    EXPECT_FALSE(discovery.RunOnce()) << "a pass that could not attach asks to be retried";
    EXPECT_TRUE(slots.IsFree(0));
    EXPECT_FALSE(manager.PageForSlot(0)->channel.IsConnected());

    EXPECT_TRUE(discovery.RunOnce());
    EXPECT_FALSE(slots.IsFree(0));
    EXPECT_TRUE(manager.PageForSlot(0)->channel.IsConnected());
}

// Counts switches and profile requests; the requests come from the
// manager's switch worker.
struct SwitchEvents final : link::DeviceManagerListener {
    std::atomic<int> downloads{0};
    std::atomic<int> switches{0};
    std::mutex mutex;
    std::condition_variable changed;

    void OnProfileDownloadRequested(link::DevicePageRecord&) override {
        {
            std::lock_guard lock(mutex);
            // The increment is made under the mutex so WaitForDownloads cannot miss it between its
            // check and its wait.
            ++downloads;
        }
        changed.notify_all();
    }
    // Adding the bool counts only switches to the receiver; switches back to the cable add zero.
    void OnConnectionSwitched(link::DevicePageRecord&, bool nowReceiver) override { switches += nowReceiver; }
    bool WaitForDownloads(int count) {
        std::unique_lock lock(mutex);
        // The bound is ten seconds because the request comes from the manager's worker thread, not
        // from the caller.
        return changed.wait_for(lock, 10s, [&] { return downloads >= count; });
    }
};

// A mouse reachable by cable and through its receiver. The mouse's rows come
// after the keyboard receiver's: something must hold slots 2 and 3 first, as
// on the default simulation.
struct MouseMachine {
    std::shared_ptr<sim::SimTransport> transport = std::make_shared<sim::SimTransport>();
    std::shared_ptr<sim::SimFirmware> mouse = std::make_shared<sim::SimFirmware>(sim::SimKind::Mouse);
    std::shared_ptr<sim::SimFirmware> keyboard = std::make_shared<sim::SimFirmware>(sim::SimKind::Keyboard);
    SwitchEvents events;
    link::InterfaceSlotList slots;
    // Held by unique_ptr so ShutDown can destroy both explicitly and in order; events is declared
    // earlier, so it outlives them.
    std::unique_ptr<link::DeviceManager> manager = std::make_unique<link::DeviceManager>(*transport, slots, &events);
    std::unique_ptr<link::Discovery> discovery = std::make_unique<link::Discovery>(*transport, slots, *manager);
    int wired = -1;

    MouseMachine() {
        // The keyboard receiver is plugged first so it holds slots 2 and 3, and the mouse's rows
        // get the slot numbers the tests read, 4 and 6.
        transport->Plug(sim::KeyboardCommandNode(true), keyboard);
        wired = transport->Plug(sim::MouseNode(false), mouse);
        transport->Plug(sim::MouseNode(true), mouse);
        manager->CreateStartupPages();
    }
    // Running ShutDown again after a test already did does nothing more, because reset on an empty
    // unique_ptr does nothing.
    ~MouseMachine() { ShutDown(); }
    // As the application ends: discovery first, then the manager.
    void ShutDown() {
        // Discovery goes first because it holds a reference to the manager as its listener.
        discovery.reset();
        manager.reset();
    }
};

// Slots 4 and 6 share one page; pulling the cable switches it to the receiver once, and the worker
// sends the 0xAA query before the profile is requested.
TEST(Discovery, MouseSwitchToReceiverAsksForItsProfileAgain) {
    MouseMachine m;
    EXPECT_TRUE(m.discovery->RunOnce());
    ASSERT_NE(m.manager->PageForSlot(4), nullptr);
    EXPECT_EQ(m.manager->PageForSlot(4), m.manager->PageForSlot(6));

    m.transport->Unplug(m.wired);
    EXPECT_TRUE(m.discovery->RunOnce());
    EXPECT_EQ(m.events.switches, 1);
    ASSERT_TRUE(m.events.WaitForDownloads(1));
    EXPECT_TRUE(m.manager->PageForSlot(6)->channel.InReceiverMode());
    EXPECT_FALSE(FramesWithCodeOf(*m.mouse, 0xAA).empty()) << "the receiver was asked whether the mouse is there";
}

// The device behind the receiver does not answer: the switch waits for it on
// a worker of the manager, so discovery goes on and the window's calls
// return; shutting down ends the wait, and no profile is sent afterwards.
TEST(Discovery, WaitingForASilentReceiverDeviceBlocksNeitherDiscoveryNorTheWindow) {
    MouseMachine m;
    EXPECT_TRUE(m.discovery->RunOnce());
    // Every 0xAA frame goes unanswered, so the switch worker keeps waiting.
    m.mouse->InjectFault({.kind = sim::SimFault::Kind::NoAnswer, .command = 0xAA, .repeat = true});
    m.transport->Unplug(m.wired);
    EXPECT_TRUE(m.discovery->RunOnce()) << "the pass that switched has ended";
    link::DevicePageRecord* page = m.manager->PageForSlot(6);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->channel.InReceiverMode());

    // The presence query is on its way and cannot be answered.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls until the query is recorded, so the checks below run while the worker is blocked.
    while (FramesWithCodeOf(*m.mouse, 0xAA).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(FramesWithCodeOf(*m.mouse, 0xAA).empty());

    // What the window calls, while the wait goes on.
    EXPECT_EQ(m.manager->PageForSlot(4), page);
    EXPECT_FALSE(m.manager->Pages().empty());
    (void)m.manager->Selected();
    EXPECT_TRUE(m.discovery->RunOnce()) << "discovery is free for other devices";
    EXPECT_EQ(m.events.downloads, 0) << "still waiting for the mouse";

    // Destroying discovery and the manager ends the worker's wait; downloads staying at zero shows
    // that no profile request followed.
    m.ShutDown();
    EXPECT_EQ(m.events.downloads, 0) << "an ended wait sends nothing";
}

// A switch from the receiver to the cable that arrives in the middle of a
// paged write waits for it: every frame travels the way the write began.
TEST(Discovery, SwitchDoesNotSplitAPagedCommand) {
    // Built by hand: the keyboard is first reachable only through the receiver, and a separate
    // firmware serves the cable, so frames on each route can be told apart.
    auto transport = std::make_shared<sim::SimTransport>();
    auto overCable = std::make_shared<sim::SimFirmware>(sim::SimKind::Keyboard);
    auto throughReceiver = std::make_shared<sim::SimFirmware>(sim::SimKind::Keyboard);
    transport->Plug(sim::KeyboardCommandNode(true), throughReceiver);
    link::InterfaceSlotList slots;
    link::DeviceManager manager(*transport, slots);
    manager.CreateStartupPages();
    link::Discovery discovery(*transport, slots, manager);
    EXPECT_TRUE(discovery.RunOnce());
    link::DevicePageRecord* page = manager.PageForSlot(0);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->channel.InReceiverMode());

    // The second frame's answer comes late, so the write is surely under way
    // when the cable is plugged in.
    throughReceiver->InjectFault({.kind = sim::SimFault::Kind::SlowAnswer, .command = 0x15, .onFrame = 2,
                                  .delayMs = 300});
    // The worker thread writes this and the test reads it after join.
    std::atomic<int> result{99};
    std::thread worker([&] {
        const std::vector<std::uint8_t> macro(200, 0x42);
        // 200 bytes at 24 per frame gives nine frames: eight full ones carry 192 bytes and the
        // last carries 8.
        result = page->channel.WriteMacroData(macro);
    });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Waits until the second 0x15 frame, whose answer is held for 300 ms, is recorded, then plugs
    // in the cable during the write.
    while (FramesWithCodeOf(*throughReceiver, 0x15).size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    transport->Plug(sim::KeyboardCommandNode(false), overCable);
    // This pass sees the cable while the write is still using the receiver route.
    EXPECT_TRUE(discovery.RunOnce());
    worker.join();

    EXPECT_EQ(result, link::kOk);
    EXPECT_EQ(FramesWithCodeOf(*throughReceiver, 0x15).size(), 9u) << "200 bytes in 24-byte frames";
    EXPECT_TRUE(FramesWithCodeOf(*overCable, 0x15).empty());
    EXPECT_FALSE(page->channel.InReceiverMode()) << "the switch happened after the write";
    EXPECT_EQ(page->channel.BeginTransfer(), link::kOk);
    // Exactly one 0x01 frame went over the cable, from the BeginTransfer just above.
    EXPECT_EQ(FramesWithCodeOf(*overCable, 0x01).size(), 1u);
}

} // namespace
} // namespace holta::test
