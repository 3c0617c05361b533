/*
 * Exercises link::CommandChannel against the simulated keyboard from KeyboardChannelFixture, over
 * either the cable or the receiver. The tests check that transfers split into frames whose length
 * byte and 16-bit offset follow the connection's packet size, and that reads and writes match the
 * simulated memory. They also map injected faults to result codes and show how light frames, which
 * expect no answer, share the channel with commands from other threads. The last tests open the
 * keyboard's event path with hid::HidDevice for blocking reads and report decoding.
 */
#include "devicelink/Log.h"
#include "support/SimFixture.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace holta::test {
namespace {

using link::CommandChannel;
using sim::SimFault;

using ChannelTest = KeyboardChannelFixture;

// Bytes 5 and 6 hold the offset, low byte first. For example, f[5] = 0x38 and f[6] = 0x01 give
// 0x0138 = 312.
std::uint16_t Offset(const std::array<std::uint8_t, 64>& f) { return static_cast<std::uint16_t>(f[5] | (f[6] << 8)); }

// frames lists the expected (length, offset) of each frame in the order sent, for command code
// `code`.
struct PagingCase {
    const char* name;
    bool receiver;
    std::uint8_t code;
    std::vector<std::pair<std::uint8_t, std::uint16_t>> frames;   // (length, offset) per frame
};

class PagingTest : public KeyboardChannelFixture, public ::testing::WithParamInterface<PagingCase> {};

// This gives full packets and then a short last one. For example, Pages(170, 56) yields (56,0),
// (56,56), (56,112) and (2,168).
std::vector<std::pair<std::uint8_t, std::uint16_t>> Pages(std::size_t total, std::size_t packet) {
    std::vector<std::pair<std::uint8_t, std::uint16_t>> out;
    for (std::size_t p = 0; p < total; p += packet) {
        out.emplace_back(static_cast<std::uint8_t>(std::min(packet, total - p)), static_cast<std::uint16_t>(p));
    }
    return out;
}

TEST_P(PagingTest, SplitsTransfersIntoPacketSizedFrames) {
    const PagingCase& c = GetParam();
    // The connection decides the packet size, which is 56 data bytes over the cable and 24 through
    // the receiver, as BlockLengthAndModes shows.
    if (c.receiver) {
        ConnectReceiver();
    } else {
        ConnectWired();
    }
    std::array<std::uint8_t, 512> buffer{};
    int result = 0;
    switch (c.code) {
    case 0x03:
        result = channel.ReadDeviceInfo(std::span<std::uint8_t, 34>(buffer.data(), 34));
        break;
    case 0x07:
        result = channel.ReadKeyTable(buffer);
        break;
    case 0x1B:
        // With a block length of 510 the case expects 170 bytes of code 0x1B, a third of the
        // block.
        ASSERT_EQ(channel.SetBlockLength(510), 1);
        result = channel.ReadKeyLedTable(buffer);
        break;
    default:
        // An unexpected code fails at once, so a mistyped case cannot pass without sending
        // anything.
        FAIL();
    }
    ASSERT_EQ(result, link::kOk);
    // Only frames carrying this case's code are compared, so other traffic does not shift the
    // indices.
    const auto frames = FramesWithCode(*sim.keyboard, c.code);
    ASSERT_EQ(frames.size(), c.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Byte 4 of each frame is compared with the expected data length.
        EXPECT_EQ(frames[i][4], c.frames[i].first) << "frame " << i;
        EXPECT_EQ(Offset(frames[i]), c.frames[i].second) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PagingTest,
                         ::testing::Values(PagingCase{"InfoWired", false, 0x03, {{34, 0}}},
                                           PagingCase{"InfoReceiver", true, 0x03, {{24, 0}, {10, 24}}},
                                           PagingCase{"KeyTableWired", false, 0x07, Pages(512, 56)},
                                           PagingCase{"KeyTableReceiver", true, 0x07, Pages(512, 24)},
                                           PagingCase{"KeyLedTableWired", false, 0x1B, Pages(170, 56)}),
                         [](const auto& p) { return p.param.name; });

TEST_F(ChannelTest, KeyTableFrameCountsMatchPacketSizes) {
    // 512 bytes in 56-byte packets make nine full frames (504 bytes) plus one of 8. In 24-byte
    // packets they make twenty-one full frames (504 bytes) plus one of 8, so 22 frames in all.
    EXPECT_EQ(Pages(512, 56).size(), 10u);
    EXPECT_EQ(Pages(512, 56).back().first, 8);
    EXPECT_EQ(Pages(512, 24).size(), 22u);
    EXPECT_EQ(Pages(512, 24).back().first, 8);
}

TEST_F(ChannelTest, ReadsWhatTheDeviceHolds) {
    ConnectWired();
    std::array<std::uint8_t, 34> info{};
    ASSERT_EQ(channel.ReadDeviceInfo(info), link::kOk);
    const auto expected = sim.keyboard->InfoBlock();
    EXPECT_TRUE(std::equal(info.begin(), info.end(), expected.begin()));
    // The simulated info reports 170 here, and three times that, 510, becomes the block length for
    // the key table read.
    EXPECT_EQ(info[5], 170);

    ASSERT_EQ(channel.SetBlockLength(static_cast<std::uint16_t>(3 * info[5])), 1);
    // Pre-filling with 0xEE makes any byte the read leaves alone visible, here bytes 510 and 511.
    std::vector<std::uint8_t> table(512, 0xEE);
    ASSERT_EQ(channel.ReadKeyTable(table), link::kOk);
    const auto device = sim.keyboard->KeyTable();
    EXPECT_TRUE(std::equal(table.begin(), table.begin() + 510, device.begin()));
    EXPECT_EQ(table[510], 0xEE) << "nothing beyond the block length is written";
}

TEST_F(ChannelTest, WritesReachTheDeviceMemory) {
    ConnectReceiver();
    std::vector<std::uint8_t> macro(300);
    for (std::size_t i = 0; i < macro.size(); ++i) {
        // Writing i * 7 (mod 256) makes each byte depend on its position, so a wrong offset shows
        // as a mismatch. Through the receiver, 300 bytes take 13 frames (12 × 24 = 288, plus 12).
        macro[i] = static_cast<std::uint8_t>(i * 7);
    }
    ASSERT_EQ(channel.WriteMacroData(macro), link::kOk);
    const auto area = sim.keyboard->MacroArea();
    EXPECT_TRUE(std::equal(macro.begin(), macro.end(), area.begin()));

    std::vector<std::uint8_t> colours(510, 0x5A);
    // 510 bytes go to colour bank 2 and are read back from that bank in the simulation.
    ASSERT_EQ(channel.WriteKeyColours(colours, 2), link::kOk);
    const auto bank = sim.keyboard->KeyColours(2);
    EXPECT_TRUE(std::equal(colours.begin(), colours.end(), bank.begin()));
}

struct FaultCase {
    const char* name;
    SimFault fault;
    int expected;
};

class FaultResultTest : public KeyboardChannelFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultResultTest, MapsToTheResultCode) {
    ConnectWired();
    sim.keyboard->InjectFault(GetParam().fault);
    std::array<std::uint8_t, 34> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), GetParam().expected);
}

// Status 0xFF maps to kRejected and 0xFE to kDeviceError. One stale answer is skipped and the
// command still succeeds, and a 200-ms delay stays within the 1000-ms wired timeout. A bad answer
// checksum is accepted, while an unplug gives kNoAnswer.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultResultTest,
    ::testing::Values(
        FaultCase{"Rejected", {.kind = SimFault::Kind::Status, .status = 0xFF}, link::kRejected},
        FaultCase{"DeviceError", {.kind = SimFault::Kind::Status, .status = 0xFE}, link::kDeviceError},
        FaultCase{"StaleAnswerSkippedOnce", {.kind = SimFault::Kind::StaleAnswer}, link::kOk},
        FaultCase{"SlowButInTime", {.kind = SimFault::Kind::SlowAnswer, .delayMs = 200}, link::kOk},
        FaultCase{"BadAnswerChecksumIsNotChecked", {.kind = SimFault::Kind::BadChecksum}, link::kOk},
        FaultCase{"UnpluggedMidCommand", {.kind = SimFault::Kind::Unplug}, link::kNoAnswer}),
    [](const auto& p) { return p.param.name; });

TEST_F(ChannelTest, RefusalOnTheThirdMacroFrameKeepsTheFirstTwo) {
    ConnectWired();
    const auto before = sim.keyboard->MacroArea();
    // The fault hits the third 0x15 frame. Over the cable, 200 bytes are sent as 56-byte frames,
    // so only the first two (112 bytes) are accepted.
    sim.keyboard->InjectFault({.kind = SimFault::Kind::Status, .command = 0x15, .onFrame = 3, .status = 0xFE});
    std::vector<std::uint8_t> macro(200, 0x42);
    EXPECT_EQ(channel.WriteMacroData(macro), link::kDeviceError);
    EXPECT_EQ(FramesWithCode(*sim.keyboard, 0x15).size(), 3u) << "nothing is sent after the refused frame";
    const auto area = sim.keyboard->MacroArea();
    EXPECT_TRUE(std::all_of(area.begin(), area.begin() + 112, [](auto b) { return b == 0x42; }));
    // Bytes 112 to 199 match their earlier contents, so the refused frame's data was not stored.
    EXPECT_TRUE(std::equal(area.begin() + 112, area.begin() + 200, before.begin() + 112));
}

TEST_F(ChannelTest, AnAnswerForAnotherCommandIsNeverHandedOn) {
    ConnectWired();
    // Two abandoned requests leave two answers with code 0x01 queued. After
    // two reads without its own code a command reports no answer instead of
    // working on another command's data.
    const link::Frame begin = link::BuildRequest(0x01);
    for (int i = 0; i < 2; ++i) {
        std::size_t written = 0;
        // Writing straight to the wired device skips the channel's exchange, so these answers stay
        // queued unread.
        ASSERT_TRUE(channel.Wired().WriteReport(begin, &written, 1000));
    }
    std::array<std::uint8_t, 64> answer{};
    // The 0xCC fill shows that the channel zeroes the whole answer when it gives up.
    answer.fill(0xCC);
    EXPECT_EQ(channel.ExchangeCommand(link::BuildRequest(0x03, 34, 0), answer), link::kNoAnswer);
    EXPECT_TRUE(std::all_of(answer.begin(), answer.end(), [](auto b) { return b == 0; }));
}

TEST_F(ChannelTest, UnplugInTheMiddleOfAPagedReadEndsItAtOnce) {
    ConnectWired();
    // The unplug hits the third 0x07 frame; the read stops there, and the next command fails to
    // write because the device path is gone.
    sim.keyboard->InjectFault({.kind = SimFault::Kind::Unplug, .command = 0x07, .onFrame = 3});
    std::vector<std::uint8_t> table(512);
    EXPECT_EQ(channel.ReadKeyTable(table), link::kNoAnswer);
    EXPECT_EQ(FramesWithCode(*sim.keyboard, 0x07).size(), 3u);
    EXPECT_FALSE(sim.transport->IsPresent(channel.Wired().Path()));
    EXPECT_EQ(channel.BeginTransfer(), link::kWriteFailed);
}

TEST_F(ChannelTest, SilentDeviceGivesNoAnswerAfterTwoReads) {
    ConnectWired();
    sim.keyboard->InjectFault({.kind = SimFault::Kind::NoAnswer});
    EXPECT_EQ(channel.BeginTransfer(), link::kNoAnswer);
    // The busy state is released even when the exchange ends without an answer.
    EXPECT_FALSE(channel.IsBusy());
}

TEST_F(ChannelTest, SleepingDeviceBehindReceiverIsUnreachable) {
    ConnectReceiver();
    // While the keyboard sleeps behind the receiver, both the presence query and commands fail;
    // waking it makes both succeed again.
    sim.keyboard->SetAsleep(true);
    EXPECT_EQ(channel.BeginTransfer(), link::kUnreachable);
    EXPECT_FALSE(channel.QueryReceiverLink());
    sim.keyboard->SetAsleep(false);
    EXPECT_TRUE(channel.QueryReceiverLink());
    EXPECT_EQ(channel.BeginTransfer(), link::kOk);
}

TEST_F(ChannelTest, PresenceQueryIsNotSentOverTheCable) {
    ConnectWired();
    EXPECT_TRUE(channel.QueryReceiverLink());
    EXPECT_TRUE(sim.keyboard->ReceivedFrames().empty());
}

TEST_F(ChannelTest, NothingIsSentWhileNotConnected) {
    ConnectWired();
    channel.SetConnected(false);
    std::array<std::uint8_t, 34> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), link::kNoAnswer);
    EXPECT_TRUE(sim.keyboard->ReceivedFrames().empty());
}

TEST_F(ChannelTest, KeyTableBankOtherThanZeroIsRefusedUnsent) {
    ConnectWired();
    std::vector<std::uint8_t> table(512);
    // Bank 1 is refused with kInvalidArgument before any frame goes out, while bank 0 is accepted.
    EXPECT_EQ(channel.WriteKeyTable(table, 1), link::kInvalidArgument);
    EXPECT_TRUE(sim.keyboard->ReceivedFrames().empty());
    EXPECT_EQ(channel.WriteKeyTable(table, 0), link::kOk);
}

TEST_F(ChannelTest, LightFramesAreNotSentThroughTheReceiver) {
    ConnectReceiver();
    std::vector<std::uint8_t> frame(510, 0x10);
    // Through the receiver a light frame reports kOk but sends nothing.
    EXPECT_EQ(channel.StreamLightFrame(frame), link::kOk);
    EXPECT_TRUE(sim.keyboard->ReceivedFrames().empty());
}

TEST_F(ChannelTest, LightFramesTravelQuietlyOverTheCable) {
    ConnectWired();
    std::vector<std::uint8_t> frame(510);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<std::uint8_t>(i);
    }
    int traced = 0;
    // The sink counts traced frames. It is removed before traced leaves scope, because the lambda
    // captures it by reference.
    link::SetFrameTraceSink([&](link::FrameDirection, std::span<const std::uint8_t, 64>) { ++traced; });
    EXPECT_EQ(channel.StreamLightFrame(frame), link::kOk);
    link::SetFrameTraceSink(nullptr);
    EXPECT_EQ(traced, 0);
    // 510 bytes in 56-byte packets need 10 frames of code 0x12, and none of them is traced.
    EXPECT_EQ(FramesWithCode(*sim.keyboard, 0x12).size(), 10u);
    const auto shown = sim.keyboard->LightFrame();
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), shown.begin()));
}

TEST_F(ChannelTest, LightFramesAreDroppedWhileAnotherExchangeRuns) {
    ConnectWired();
    // Only code 0x03 is slowed, by 400 ms, which keeps the channel busy while the light frame is
    // offered.
    sim.keyboard->InjectFault({.kind = SimFault::Kind::SlowAnswer, .command = 0x03, .delayMs = 400});
    // The starting value of 99 is no result code the test expects, so it shows whether the thread
    // stored a result.
    std::atomic<int> slowResult{99};
    std::thread slow([&] {
        std::array<std::uint8_t, 34> info{};
        slowResult = channel.ReadDeviceInfo(info);
    });
    // The light frame must arrive while the exchange is running, so the test spins until the
    // channel reports busy.
    while (!channel.IsBusy()) {
        std::this_thread::yield();
    }
    std::vector<std::uint8_t> frame(510, 0x77);
    EXPECT_EQ(channel.StreamLightFrame(frame), link::kOk);
    slow.join();
    EXPECT_EQ(slowResult, link::kOk);
    // The light frame reported kOk yet no 0x12 frame reached the device, so it was dropped rather
    // than queued.
    EXPECT_TRUE(FramesWithCode(*sim.keyboard, 0x12).empty());
}

// A host effect streams light frames while the page's worker sends commands:
// no light frame may go out between a command's request and its answer and
// take that answer, so not one command fails.
TEST_F(ChannelTest, CommandsWhileLightFramesStreamAllSucceed) {
    ConnectWired();
    const auto lightBefore = sim.keyboard->LightFrame();
    std::atomic<bool> stop{false};
    std::atomic<int> streamFailures{0};
    std::thread streamer([&] {
        std::vector<std::uint8_t> frame(510);
        // The value cycles 1..250 (250 wraps to 1), so each frame differs from the one before it.
        for (std::uint8_t value = 1; !stop; value = static_cast<std::uint8_t>(value % 250 + 1)) {
            std::fill(frame.begin(), frame.end(), value);
            if (channel.StreamLightFrame(frame) != link::kOk) {
                ++streamFailures;
            }
        }
    });
    int commands = 0;
    std::vector<std::string> failures;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The loop runs for up to three seconds and stops early after five failures, which keeps the
    // report short.
    while (std::chrono::steady_clock::now() < end && failures.size() < 5) {
        std::array<std::uint8_t, 34> info{};
        std::array<std::uint8_t, 6> power{};
        std::array<std::uint8_t, 26> settings{};
        // Each round runs four commands, each with a fixed-size answer buffer, and counts every
        // result.
        const int results[] = {channel.BeginTransfer(), channel.ReadDeviceInfo(info),
                               channel.ReadPowerStatus(power, 0), channel.ReadSettings(settings, 0)};
        for (int r : results) {
            ++commands;
            if (r != link::kOk) {
                failures.push_back("command " + std::to_string(commands) + " gave " + std::to_string(r));
            }
        }
    }
    // The flag is atomic, so the streamer sees it and leaves its loop before join.
    stop = true;
    streamer.join();
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << commands << " commands failed, first: "
                                  << (failures.empty() ? "" : failures.front());
    EXPECT_EQ(streamFailures, 0);
    // At least 100 commands make real interleaving with the streamer likely. A changed light frame
    // proves that the streamer's frames did get through.
    EXPECT_GT(commands, 100);
    EXPECT_NE(sim.keyboard->LightFrame(), lightBefore) << "light frames went out between the commands";
}

TEST_F(ChannelTest, TraceShowsEachRequestAndItsAnswer) {
    ConnectWired();
    std::vector<std::pair<link::FrameDirection, std::uint8_t>> seen;
    link::SetFrameTraceSink([&](link::FrameDirection d, std::span<const std::uint8_t, 64> f) {
        // Byte 3 of a frame is its command code; only the direction and that code are kept.
        seen.emplace_back(d, f[3]);
    });
    EXPECT_EQ(channel.BeginTransfer(), link::kOk);
    link::SetFrameTraceSink(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    // BeginTransfer sends code 0x01 and sees its answer, with exactly one traced frame each way.
    EXPECT_EQ(seen[0], std::make_pair(link::FrameDirection::Request, std::uint8_t{0x01}));
    EXPECT_EQ(seen[1], std::make_pair(link::FrameDirection::Answer, std::uint8_t{0x01}));
}

TEST_F(ChannelTest, ShortRequestsArePaddedToAFullFrame) {
    ConnectWired();
    // A three-byte request is padded with zeros to a full 64-byte frame. Its code byte is then 0,
    // which the device refuses.
    const std::uint8_t request[3] = {0x04, 0x00, 0x00};
    std::array<std::uint8_t, 64> answer{};
    EXPECT_EQ(channel.ExchangeCommand(request, answer), link::kOk);
    EXPECT_EQ(link::StatusResult(answer), link::kRejected) << "code 0 is no command";
    const auto frames = sim.keyboard->ReceivedFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][0], 0x04);
    EXPECT_TRUE(std::all_of(frames[0].begin() + 1, frames[0].end(), [](auto b) { return b == 0; }));
}

TEST(CommandChannelSettings, BlockLengthAndModes) {
    // A fresh channel uses 24-byte packets and accepts block lengths up to 512. A refused 513
    // returns 0 and keeps 512.
    CommandChannel channel;
    EXPECT_EQ(channel.PacketDataLength(), 24);
    EXPECT_EQ(channel.SetBlockLength(512), 1);
    EXPECT_EQ(channel.SetBlockLength(513), 0);
    EXPECT_EQ(channel.BlockLength(), 512);
    // Mode 2 is receiver mode, with 24-byte packets and a 5000-ms timeout. Mode 3 switches back to
    // 56-byte packets and a 1000-ms timeout.
    channel.SetConnectionMode(2);
    EXPECT_TRUE(channel.InReceiverMode());
    EXPECT_EQ(channel.PacketDataLength(), 24);
    EXPECT_EQ(channel.TimeoutMs(), 5000);
    channel.SetConnectionMode(3);
    EXPECT_FALSE(channel.InReceiverMode());
    EXPECT_EQ(channel.PacketDataLength(), 56);
    EXPECT_EQ(channel.TimeoutMs(), 1000);
}

TEST_F(ChannelTest, ClosingTheRecordWakesABlockedReader) {
    hid::HidDevice events;
    ASSERT_TRUE(events.Open(*sim.transport, EventPath(sim.keyboardNode)));
    std::atomic<bool> returned{false};
    // It starts as true, so a false afterwards proves that the read itself reported failure.
    bool readResult = true;
    std::thread reader([&] {
        std::array<std::uint8_t, 64> report{};
        std::size_t n = 0;
        readResult = events.ReadReport(report, &n, hid::kInfiniteTimeout);
        returned = true;
    });
    // Give the reader time to block; the result does not depend on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Closing from another thread must wake the read waiting with no timeout and make it return
    // false.
    events.Close();
    reader.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(readResult);
}

TEST_F(ChannelTest, EventReportsDecodeToTheirCode) {
    hid::HidDevice events;
    ASSERT_TRUE(events.Open(*sim.transport, EventPath(sim.keyboardNode)));
    // The simulation sends an event with usage code 0x1123 on the keyboard's event path.
    sim.transport->SendEvent(sim.keyboardNode, 0x1123);
    std::array<std::uint8_t, 64> report{};
    std::size_t n = 0;
    ASSERT_TRUE(events.ReadReport(report, &n, 1000));
    // Only the n bytes actually read are unpacked, and the first usage decodes back to the code
    // that was sent.
    ASSERT_TRUE(events.UnpackReport(std::span<const std::uint8_t>(report.data(), n)));
    EXPECT_EQ(hid::FirstUsage(events.Elements()), 0x1123);
}

} // namespace
} // namespace holta::test
