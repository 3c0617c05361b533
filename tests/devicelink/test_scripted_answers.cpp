/*
 * Checks the device command channel against scripted HID answers, each a 64-byte report queued on
 * a transport. Every test builds a channel on the wired or the receiver record and sets its
 * connection mode, connected flag and zero end-transfer delay before any command runs. The tests
 * cover the receiver presence query, the 0xAA marker on each record, a read sequence that goes on
 * after a refused command, and a seeded random run that checks the sizes the read sequences may
 * return.
 */
#include "devicelink/sequences/ReadSequences.h"
#include "devicelink/testing/ScriptedAnswers.h"

#include <gtest/gtest.h>

#include <random>

namespace holta {
namespace {

// Byte 0 is set to 4 in every answer. The command code goes at offset 3, the status at 7 and the
// first data byte at 8.
std::vector<std::uint8_t> Answer(std::uint8_t code, std::uint8_t status = 0, std::uint8_t firstData = 0) {
    std::vector<std::uint8_t> a(64, 0);
    a[0] = 4;
    a[3] = code;
    a[7] = status;
    a[8] = firstData;
    return a;
}

struct Scripted {
    hid::ScriptedAnswerTransport transport;
    link::CommandChannel channel;
    explicit Scripted(std::deque<std::vector<std::uint8_t>> reports, bool receiver = false)
        : transport(std::move(reports)) {
        // Only the opened record is given the transport, so the mode set below must match it: 2
        // for the receiver and 1 for the cable.
        auto& record = receiver ? channel.Receiver() : channel.Wired();
        EXPECT_TRUE(record.Open(transport, hid::ScriptedAnswerTransport::Path()));
        channel.SetConnected(true);
        channel.SetConnectionMode(receiver ? 2 : 1);
        channel.SetEndTransferDelay(std::chrono::milliseconds(0));
    }
};

TEST(ScriptedAnswers, PresenceQueryNeedsThePresentMarker) {
    // The same 0xAA answer gives false with data 0x00 and true with 0xFF, and a 0xFF status turns
    // it back to false.
    Scripted absent({Answer(0xAA, 0, 0x00)}, true);
    EXPECT_FALSE(absent.channel.QueryReceiverLink());
    Scripted present({Answer(0xAA, 0, 0xFF)}, true);
    EXPECT_TRUE(present.channel.QueryReceiverLink());
    Scripted refused({Answer(0xAA, 0xFF, 0xFF)}, true);
    EXPECT_FALSE(refused.channel.QueryReceiverLink());
}

TEST(ScriptedAnswers, NotReachableMarkerEndsTheExchangeAtOnce) {
    // The real answer after the 0xAA marker is never read.
    Scripted s({Answer(0xAA), Answer(0x01)}, true);
    // The 0x01 answer is still queued, so the next BeginTransfer reads it and returns kOk.
    EXPECT_EQ(s.channel.BeginTransfer(), link::kUnreachable);
    EXPECT_EQ(s.channel.BeginTransfer(), link::kOk);
}

TEST(ScriptedAnswers, MarkerOverTheCableIsJustAStaleAnswer) {
    // Over the cable the 0xAA answer is passed over and the queued 0x01 answer is taken, so the
    // first BeginTransfer already gives kOk.
    Scripted s({Answer(0xAA), Answer(0x01)});
    EXPECT_EQ(s.channel.BeginTransfer(), link::kOk);
}

TEST(ScriptedAnswers, ReadAllKeepsGoingAfterAFailedCommand) {
    std::deque<std::vector<std::uint8_t>> answers;
    answers.push_back(Answer(0x01, 0xFE));   // begin refused
    auto info = Answer(0x03);
    // Data starts at offset 8, so this byte is info[5] once read. The test then expects a block
    // length of 6.
    info[8 + 5] = 2;                          // two key positions
    answers.push_back(info);
    answers.push_back(Answer(0x07));
    answers.push_back(Answer(0x1B));
    answers.push_back(Answer(0x02));
    Scripted s(std::move(answers));
    const auto read = link::ReadAll(s.channel, 1);
    EXPECT_EQ(read.result, link::kDeviceError);
    EXPECT_EQ(read.info[5], 2);
    EXPECT_EQ(s.channel.BlockLength(), 6);
}

TEST(ScriptedAnswers, ArbitraryAnswersNeverBreakTheReadSequences) {
    // A fixed seed replays the same 300 rounds on every run. Each round queues 0 to 39 reports of
    // 0 to 69 bytes.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        std::deque<std::vector<std::uint8_t>> answers;
        const int count = byte(random) % 40;
        for (int i = 0; i < count; ++i) {
            std::vector<std::uint8_t> a(static_cast<std::size_t>(byte(random) % 70));
            for (auto& b : a) {
                b = static_cast<std::uint8_t>(byte(random));
            }
            // Often look like an answer, so the sequences get past their first command.
            if (a.size() > 3 && (byte(random) & 1)) {
                a[0] = 4;
            }
            answers.push_back(std::move(a));
        }
        // Odd rounds use the receiver record and even rounds the cable.
        const bool receiver = (round & 1) != 0;
        Scripted s(std::move(answers), receiver);
        for (std::uint16_t kind : {1, 2, 3, 6, 7, 9}) {
            const auto read = link::ReadAll(s.channel, kind);
            EXPECT_LE(s.channel.BlockLength(), 512);
            EXPECT_TRUE(read.keyTable.empty() || read.keyTable.size() == 512);
            const auto settings = link::ReadSettingsRecord(s.channel, kind);
            EXPECT_TRUE(settings.record.empty() || settings.record.size() == 26 || settings.record.size() == 71);
        }
    }
}

} // namespace
} // namespace holta
