/*
 * Exercises SimTransport, which presents simulated devices through the hid connection interface.
 * Plug adds a node from a config and a shared SimFirmware and returns its id, and Enumerate lists
 * every collection of every plugged node as a path. Open gives a connection whose Write passes a
 * frame to the firmware and whose Read returns answers or event reports. Unplug, injected firmware
 * faults, Cancel and the transport's own lifetime all show up as IoStatus values on those
 * connections. Plug changes make ChangeEventFd readable until DrainChangeEvents is called.
 */
#include "SimTestFrames.h"

#include "devicelink/hid/PathInfo.h"
#include "sim/SimTransport.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <future>
#include <thread>

namespace holta::sim {
namespace {

using hid::IoStatus;
using test::Bytes;
using test::Frame64;
using test::Request;

// Generous: nothing here measures speed, a wait only has to end.
constexpr int kWaitMs = 2000;

bool Readable(int fd) {
    // A zero timeout makes poll only look, never wait.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

class SimTransportTest : public ::testing::Test {
protected:
    SimTransport transport;
    // Shared so tests can inspect the firmware's memory and counters while the transport holds it
    // too.
    std::shared_ptr<SimFirmware> keyboard = std::make_shared<SimFirmware>(SimKind::Keyboard);

    std::string PathOf(int node, std::uint16_t collection) { return transport.CollectionPath(node, collection); }

    std::unique_ptr<hid::HidConnection> OpenCollection(int node, std::uint16_t collection) {
        auto c = transport.Open(PathOf(node, collection), {});
        EXPECT_NE(c, nullptr);
        return c;
    }

    static void Send(hid::HidConnection& c, const Frame64& request) {
        const hid::IoResult w = c.Write(request, kWaitMs);
        // A fatal assertion inside a void helper returns only from the helper. The calling test
        // keeps running but is marked failed.
        ASSERT_EQ(w.status, IoStatus::Ok);
        EXPECT_EQ(w.bytes, 64u);
    }

    static Frame64 Receive(hid::HidConnection& c, int timeoutMs = kWaitMs) {
        Frame64 answer{};
        // Only the status is checked; on a timeout the returned frame is all zeros.
        const hid::IoResult r = c.Read(answer, timeoutMs);
        EXPECT_EQ(r.status, IoStatus::Ok);
        return answer;
    }
};

TEST_F(SimTransportTest, EnumeratesCollectionsInPlugAndDescriptorOrder) {
    // The boot node has no firmware and is still listed.
    const int boot = transport.Plug(KeyboardBootNode(), nullptr);
    const int function = transport.Plug(KeyboardCommandNode(false), keyboard);
    const int headset = transport.Plug(HeadsetNode(), std::make_shared<SimFirmware>(SimKind::Headset));
    ASSERT_GT(boot, 0);
    ASSERT_GT(function, 0);
    ASSERT_GT(headset, 0);

    std::vector<hid::HidInterface> list;
    ASSERT_TRUE(transport.Enumerate(list));
    // That is one boot collection, four collections of the command node and one of the headset, in
    // plug order.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].path, "sim:keyboard-if0?vid_320f&pid_5055&mi_00&col00");
    EXPECT_EQ(list[0].collectionNumber, 0);
    for (std::uint16_t i = 1; i <= 4; ++i) {
        const auto& entry = list[i];
        EXPECT_EQ(entry.path, "sim:keyboard-if1" + hid::MakePathSuffix(0x320F, 0x5055, 1, i));
        EXPECT_EQ(entry.vendorId, 0x320F);
        EXPECT_EQ(entry.productId, 0x5055);
        EXPECT_EQ(entry.interfaceNumber, 1);
        EXPECT_EQ(entry.collectionNumber, i);
        EXPECT_TRUE(transport.IsPresent(entry.path));
    }
    EXPECT_EQ(list[5].path, "sim:headset-if3?vid_0c76&pid_0000&mi_03&col00");
    // Paths gives the four collection paths of the command node.
    EXPECT_EQ(transport.Paths(function).size(), 4u);
}

TEST_F(SimTransportTest, OpenGivesTheCollectionsCaps) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto command = OpenCollection(node, 4);
    const auto events = OpenCollection(node, 3);
    ASSERT_TRUE(command && events);
    // Collection 4 is on a vendor-defined usage page with 64-byte reports both ways. Collection 3
    // is on the Consumer page and carries events.
    EXPECT_EQ(command->Caps().usagePage, 0xFF1C);
    EXPECT_EQ(command->Caps().usage, 0x92);
    EXPECT_EQ(command->Caps().inputReportLength, 64u);
    EXPECT_EQ(command->Caps().outputReportLength, 64u);
    EXPECT_EQ(command->CollectionNumber(), 4);
    EXPECT_EQ(command->Node().vendorId, 0x320F);
    EXPECT_EQ(command->Node().interfaceNumber, 1);
    EXPECT_EQ(events->Caps().usagePage, 0x000C);
    EXPECT_EQ(events->Caps().usage, 0x01);
    // Each successful open counts.
    EXPECT_EQ(transport.OpenCount(node), 2);
}

TEST_F(SimTransportTest, UnknownPathOpensNothing) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    // col05 names a collection the node does not have.
    EXPECT_EQ(transport.Open("sim:keyboard-if1?vid_320f&pid_5055&mi_01&col05", {}), nullptr);
    EXPECT_EQ(transport.Open("sim:nothing", {}), nullptr);
    EXPECT_FALSE(transport.IsPresent("sim:nothing"));
    // Opens of unknown paths are not counted, unlike the parse failure in a later test.
    EXPECT_EQ(transport.OpenCount(node), 0);
}

TEST_F(SimTransportTest, CommandExchangeReachesTheFirmware) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto c = OpenCollection(node, 4);
    // Three bytes sent at offset 0x38 land at the same offset of MacroArea, and the answer echoes
    // code 0x15 with status 0.
    Send(*c, Request(0x15, 3, 0x38, {0x10, 0x20, 0x30}));
    const Frame64 answer = Receive(*c);
    EXPECT_EQ(answer[3], 0x15);
    EXPECT_EQ(answer[7], 0x00);
    EXPECT_EQ(test::Slice(keyboard->MacroArea(), 0x38, 3), (Bytes{0x10, 0x20, 0x30}));

    Send(*c, Request(0x03, 34, 0));
    EXPECT_EQ(Receive(*c)[8 + 5], 170);
}

TEST_F(SimTransportTest, EveryOpenStreamGetsItsOwnCopy) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto first = OpenCollection(node, 4);
    const auto second = OpenCollection(node, 4);
    // Only the first stream writes, yet both streams on collection 4 get the same answer.
    Send(*first, Request(0x1A, 6, 0));
    const Frame64 a = Receive(*first);
    const Frame64 b = Receive(*second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[3], 0x1A);
    Frame64 none{};
    EXPECT_EQ(first->Read(none, 50).status, IoStatus::Timeout) << "one copy per stream, not more";
}

TEST_F(SimTransportTest, EventsReachEventStreamsButNotTheCommandCollection) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto events1 = OpenCollection(node, 3);
    const auto events2 = OpenCollection(node, 3);
    const auto command = OpenCollection(node, 4);
    // 0x1123 goes out little endian after report ID 3, giving the three bytes 3, 0x23, 0x11.
    transport.SendEvent(node, 0x1123);
    for (auto* c : {events1.get(), events2.get()}) {
        std::array<std::uint8_t, 64> report{};
        const hid::IoResult r = c->Read(report, kWaitMs);
        ASSERT_EQ(r.status, IoStatus::Ok);
        EXPECT_EQ(r.bytes, 3u);
        EXPECT_EQ(report[0], 3);
        EXPECT_EQ(report[1], 0x23);
        EXPECT_EQ(report[2], 0x11);
    }
    Frame64 none{};
    // The command collection gets no copy of the event.
    EXPECT_EQ(command->Read(none, 50).status, IoStatus::Timeout);
}

// A stream nobody reads keeps only the newest reports: an event reader that
// falls behind still sees the latest event.
TEST_F(SimTransportTest, UnreadStreamKeepsTheNewestReports) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto command = OpenCollection(node, 4);
    const auto events = OpenCollection(node, 3);
    // A thousand exchanges run on the command stream before the event is sent, and the event still
    // arrives on the event stream that was never read.
    for (int i = 0; i < 1000; ++i) {
        Send(*command, Request(0x02));
        (void)Receive(*command);
    }
    transport.SendEvent(node, 0x0401);
    std::array<std::uint8_t, 64> report{};
    ASSERT_EQ(events->Read(report, kWaitMs).status, IoStatus::Ok);
    EXPECT_EQ(report[1], 0x01);
    EXPECT_EQ(report[2], 0x04);
}

TEST_F(SimTransportTest, HeadsetEventsAndAnswersShareTheCollection) {
    auto headset = std::make_shared<SimFirmware>(SimKind::Headset);
    const int node = transport.Plug(HeadsetNode(), headset);
    const auto c = OpenCollection(node, 0);
    // On the headset, the event (report ID 1) and the answer share collection 0 and arrive in the
    // order they were made.
    transport.SendEvent(node, 0x0401);
    Send(*c, Request(0x05, 1, 0));
    std::array<std::uint8_t, 64> report{};
    ASSERT_EQ(c->Read(report, kWaitMs).status, IoStatus::Ok);
    EXPECT_EQ(report[0], 1);
    EXPECT_EQ(report[1], 0x01);
    EXPECT_EQ(report[2], 0x04);
    EXPECT_EQ(Receive(*c)[3], 0x05);
}

TEST_F(SimTransportTest, UnplugFailsStreamsAndSignalsChange) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    // Clears the change signal left by Plug so the later check sees only the unplug.
    transport.DrainChangeEvents();
    EXPECT_FALSE(Readable(transport.ChangeEventFd()));
    const auto command = OpenCollection(node, 4);
    const auto events = OpenCollection(node, 3);
    const std::string path = PathOf(node, 4);

    // A reader blocked with no timeout on the event stream. The short sleep lets it start waiting
    // before the unplug.
    auto blocked = std::async(std::launch::async, [&] {
        std::array<std::uint8_t, 64> report{};
        return events->Read(report, hid::kInfiniteTimeout).status;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    transport.Unplug(node);

    // Unplug must wake the blocked reader with Disconnected.
    ASSERT_EQ(blocked.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
    EXPECT_EQ(blocked.get(), IoStatus::Disconnected);
    Frame64 answer{};
    // Every later call on the open connections fails, and the paths vanish from Open, IsPresent
    // and Enumerate.
    EXPECT_EQ(command->Read(answer, 10).status, IoStatus::Disconnected);
    EXPECT_EQ(command->Write(Request(0x01), 10).status, IoStatus::Disconnected);
    EXPECT_FALSE(transport.IsPresent(path));
    EXPECT_FALSE(transport.IsPlugged(node));
    EXPECT_EQ(transport.Open(path, {}), nullptr);
    std::vector<hid::HidInterface> list;
    ASSERT_TRUE(transport.Enumerate(list));
    EXPECT_TRUE(list.empty());

    EXPECT_TRUE(Readable(transport.ChangeEventFd()));
    transport.DrainChangeEvents();
    EXPECT_FALSE(Readable(transport.ChangeEventFd()));

    // Plugged back, the same paths come back under a new node.
    const int again = transport.Plug(KeyboardCommandNode(false), keyboard);
    // Node ids are not reused.
    EXPECT_NE(again, node);
    EXPECT_TRUE(transport.IsPresent(path));
    EXPECT_TRUE(Readable(transport.ChangeEventFd()));
}

TEST_F(SimTransportTest, NameMustBeUniqueWhilePlugged) {
    ASSERT_GT(transport.Plug(KeyboardCommandNode(false), keyboard), 0);
    // Plugging a second node under the same name returns -1 while the first is still plugged.
    EXPECT_EQ(transport.Plug(KeyboardCommandNode(false), keyboard), -1);
}

TEST_F(SimTransportTest, CancelIsStickyAndWakesAReader) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto c = OpenCollection(node, 4);
    auto blocked = std::async(std::launch::async, [&] {
        Frame64 answer{};
        return c->Read(answer, hid::kInfiniteTimeout).status;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Cancel wakes the blocked Read with Cancelled, and every later Read and Write also returns
    // Cancelled. BeginTransferCount 0 shows the refused write never reached the firmware.
    c->Cancel();
    ASSERT_EQ(blocked.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
    EXPECT_EQ(blocked.get(), IoStatus::Cancelled);
    Frame64 answer{};
    EXPECT_EQ(c->Read(answer, 10).status, IoStatus::Cancelled);
    EXPECT_EQ(c->Write(Request(0x01), 10).status, IoStatus::Cancelled);
    EXPECT_EQ(keyboard->BeginTransferCount(), 0);
}

TEST_F(SimTransportTest, SlowAnswerArrivesAfterAShortTimeout) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto c = OpenCollection(node, 4);
    // A 300 ms delay against a 20 ms read means the first read times out and the answer comes on
    // the next one.
    keyboard->InjectFault({.kind = SimFault::Kind::SlowAnswer, .command = 0x01, .delayMs = 300});
    Send(*c, Request(0x01));
    Frame64 answer{};
    EXPECT_EQ(c->Read(answer, 20).status, IoStatus::Timeout);
    EXPECT_EQ(Receive(*c)[3], 0x01);
}

TEST_F(SimTransportTest, SlowAnswerHoldsBackWhatFollows) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto c = OpenCollection(node, 4);
    // Answers stay in order, so the 0x02 answer waits behind the delayed 0x01 answer.
    keyboard->InjectFault({.kind = SimFault::Kind::SlowAnswer, .command = 0x01, .delayMs = 200});
    Send(*c, Request(0x01));
    Send(*c, Request(0x02));
    Frame64 answer{};
    EXPECT_EQ(c->Read(answer, 20).status, IoStatus::Timeout);
    EXPECT_EQ(Receive(*c)[3], 0x01);
    EXPECT_EQ(Receive(*c)[3], 0x02);
}

TEST_F(SimTransportTest, StaleAnswerIsReadFirst) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto c = OpenCollection(node, 4);
    // The stale 0x07 frame is read first, then the real 0x03 answer.
    keyboard->InjectFault({.kind = SimFault::Kind::StaleAnswer, .command = 0x03, .staleCode = 0x07});
    Send(*c, Request(0x03, 1, 5));
    EXPECT_EQ(Receive(*c)[3], 0x07);
    const Frame64 real = Receive(*c);
    EXPECT_EQ(real[3], 0x03);
    EXPECT_EQ(real[8], 170);
}

TEST_F(SimTransportTest, NoAnswerLeavesTheReaderWaiting) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto c = OpenCollection(node, 4);
    keyboard->InjectFault({.kind = SimFault::Kind::NoAnswer, .command = 0x02});
    Send(*c, Request(0x02));
    Frame64 answer{};
    EXPECT_EQ(c->Read(answer, 30).status, IoStatus::Timeout);
    // The firmware still counts the transfer as ended even though no answer was queued.
    EXPECT_EQ(keyboard->EndTransferCount(), 1);
}

// The device vanishes as the third frame of a macro write arrives: that write
// still goes out, the reads after it fail, a reader blocked on the event
// collection wakes, and the first two frames stay stored.
TEST_F(SimTransportTest, UnplugInTheMiddleOfAPagedWrite) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    const auto command = OpenCollection(node, 4);
    const auto events = OpenCollection(node, 3);
    transport.DrainChangeEvents();
    // The third 0x15 frame triggers the unplug.
    keyboard->InjectFault({.kind = SimFault::Kind::Unplug, .command = 0x15, .onFrame = 3});

    auto eventReader = std::async(std::launch::async, [&] {
        std::array<std::uint8_t, 64> report{};
        return events->Read(report, hid::kInfiniteTimeout).status;
    });

    for (std::uint8_t frame = 0; frame < 2; ++frame) {
        Send(*command, Request(0x15, 4, static_cast<std::uint16_t>(4 * frame), Bytes(4, frame + 1)));
        EXPECT_EQ(Receive(*command)[7], 0x00);
    }
    // The write itself returns Ok inside Send; only the read that follows fails.
    Send(*command, Request(0x15, 4, 8, Bytes(4, 3)));
    Frame64 answer{};
    EXPECT_EQ(command->Read(answer, kWaitMs).status, IoStatus::Disconnected);
    EXPECT_EQ(command->Write(Request(0x15, 4, 12, Bytes(4, 4)), 10).status, IoStatus::Disconnected);

    ASSERT_EQ(eventReader.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
    EXPECT_EQ(eventReader.get(), IoStatus::Disconnected);
    EXPECT_FALSE(transport.IsPlugged(node));
    EXPECT_TRUE(Readable(transport.ChangeEventFd()));
    // Bytes 8..11 stay zero because the third frame was not stored.
    EXPECT_EQ(test::Slice(keyboard->MacroArea(), 0, 12), (Bytes{1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0}));
}

TEST_F(SimTransportTest, ReceiverAnswersForASleepingDevice) {
    const int wired = transport.Plug(KeyboardCommandNode(false), keyboard);
    // Two nodes share one firmware, the second with the receiver flag set.
    const int receiver = transport.Plug(KeyboardCommandNode(true), keyboard);
    const auto viaCable = OpenCollection(wired, 4);
    const auto viaReceiver = OpenCollection(receiver, 4);
    // While the device is asleep, a request through the receiver gets code 0xAA with data byte
    // 0x00. The cable path still reaches the firmware and gets a 0x03 answer.
    keyboard->SetAsleep(true);

    Send(*viaReceiver, Request(0x03, 24, 0));
    Frame64 answer = Receive(*viaReceiver);
    EXPECT_EQ(answer[3], 0xAA);
    EXPECT_EQ(answer[8], 0x00);
    Send(*viaCable, Request(0x03, 24, 0));
    EXPECT_EQ(Receive(*viaCable)[3], 0x03);

    keyboard->SetAsleep(false);
    // After waking, an 0xAA request through the receiver returns data byte 0xFF.
    Send(*viaReceiver, Request(0xAA));
    answer = Receive(*viaReceiver);
    EXPECT_EQ(answer[3], 0xAA);
    EXPECT_EQ(answer[8], 0xFF);
}

TEST_F(SimTransportTest, FailedEnumerationsThenRecovery) {
    (void)transport.Plug(KeyboardCommandNode(false), keyboard);
    // The next two Enumerate calls fail and empty the list. The third lists the four command
    // collections again; no boot node is plugged here.
    transport.FailEnumeration(2);
    std::vector<hid::HidInterface> list = {hid::HidInterface{}};
    EXPECT_FALSE(transport.Enumerate(list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(transport.Enumerate(list));
    EXPECT_TRUE(transport.Enumerate(list));
    EXPECT_EQ(list.size(), 4u);
}

TEST_F(SimTransportTest, UnparsableDescriptorListsButDoesNotOpen) {
    SimNodeConfig config = KeyboardCommandNode(false);
    config.name = "broken";
    config.descriptor = {0xA1, 0x01};   // a collection that never ends
    const int node = transport.Plug(config, keyboard);
    std::vector<hid::HidInterface> list;
    ASSERT_TRUE(transport.Enumerate(list));
    // The node still lists as one collection 0, but Open cannot parse its descriptor and returns
    // null.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].collectionNumber, 0);
    EXPECT_EQ(transport.Open(list[0].path, {}), nullptr);
    EXPECT_EQ(transport.OpenCount(node), 1) << "the attempt counts as an open";
}

TEST_F(SimTransportTest, ReadOnlyOpenRefusesWrites) {
    const int node = transport.Plug(KeyboardCommandNode(false), keyboard);
    // A read-only open succeeds, but Write returns Error and never reaches the firmware.
    const auto probe = transport.Open(PathOf(node, 4), {.read = true, .write = false});
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Write(Request(0x01), 10).status, IoStatus::Error);
    EXPECT_EQ(keyboard->BeginTransferCount(), 0);
}

TEST_F(SimTransportTest, BootInterfaceTakesLedReportsQuietly) {
    const int node = transport.Plug(KeyboardBootNode(), nullptr);
    const auto c = OpenCollection(node, 0);
    ASSERT_NE(c, nullptr);
    // A two-byte write to the firmware-less boot node is accepted and answered with nothing.
    const std::array<std::uint8_t, 2> leds = {0x00, 0x02};
    EXPECT_EQ(c->Write(leds, 10).status, IoStatus::Ok);
    Frame64 answer{};
    EXPECT_EQ(c->Read(answer, 20).status, IoStatus::Timeout);
}

TEST(SimTransportLifetime, ConnectionOutlivingTheTransportFails) {
    auto fw = std::make_shared<SimFirmware>(SimKind::Keyboard);
    std::unique_ptr<hid::HidConnection> c;
    {
        SimTransport transport;
        const int node = transport.Plug(KeyboardCommandNode(false), fw);
        // The last path is collection 4. After the transport is destroyed, the connection reports
        // Disconnected.
        c = transport.Open(transport.Paths(node).back(), {});
        ASSERT_NE(c, nullptr);
    }
    Frame64 answer{};
    EXPECT_EQ(c->Read(answer, kWaitMs).status, IoStatus::Disconnected);
    EXPECT_EQ(c->Write(Request(0x01), 10).status, IoStatus::Disconnected);
}

TEST(DefaultSimulationTest, PlugsEveryDeviceInDiscoveryOrder) {
    const DefaultSimulation sim = MakeDefaultSimulation();
    ASSERT_NE(sim.transport, nullptr);
    std::vector<hid::HidInterface> list;
    ASSERT_TRUE(sim.transport->Enumerate(list));
    struct Identity {
        std::uint16_t vid, pid, interfaceNumber, collection;
    };
    // The list is the boot collection, then four collections each for five nodes (the keyboard,
    // then four with product 0), then the headset: 22 entries in all.
    std::vector<Identity> expected = {{0x320F, 0x5055, 0, 0}};
    for (std::uint16_t pid : {0x5055, 0x0000, 0x0000, 0x0000, 0x0000}) {
        for (std::uint16_t col = 1; col <= 4; ++col) {
            expected.push_back({0x320F, pid, 1, col});
        }
    }
    expected.push_back({0x0C76, 0x0000, 3, 0});
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].vendorId, expected[i].vid) << i;
        EXPECT_EQ(list[i].productId, expected[i].pid) << i;
        EXPECT_EQ(list[i].interfaceNumber, expected[i].interfaceNumber) << i;
        EXPECT_EQ(list[i].collectionNumber, expected[i].collection) << i;
    }
    const std::vector<int> order = {sim.keyboardBootNode, sim.keyboardNode,      sim.keyboardReceiverNode,
                                    sim.mouseNode,        sim.mouseReceiverNode, sim.mousePadNode,
                                    sim.headsetNode};
    // Node ids rise in the order the nodes were plugged.
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(order[i - 1], order[i]);
        EXPECT_TRUE(sim.transport->IsPlugged(order[i]));
    }

    // The keyboard and its receiver are one device: a write through either
    // lands in the same memory.
    auto receiver = sim.transport->Open(sim.transport->Paths(sim.keyboardReceiverNode)[3], {});
    ASSERT_NE(receiver, nullptr);
    ASSERT_EQ(receiver->Write(Request(0x15, 2, 0, {9, 9}), 10).status, IoStatus::Ok);
    Frame64 answer{};
    ASSERT_EQ(receiver->Read(answer, kWaitMs).status, IoStatus::Ok);
    EXPECT_EQ(test::Slice(sim.keyboard->MacroArea(), 0, 2), (Bytes{9, 9}));
    EXPECT_EQ(sim.mousePad->Kind(), SimKind::MousePad);
    EXPECT_EQ(sim.headset->Kind(), SimKind::Headset);
}

} // namespace
} // namespace holta::sim
