/*
 * Drives SimFirmware directly through HandleFrame to check each injected fault kind: a status byte
 * in the answer, a missing, stale or slow answer, an unplug, and a spoilt checksum. InjectFault
 * arms a fault for a command code, and onFrame picks the Nth counted frame of that code. The fault
 * fires once unless repeat is set, and ClearFaults disarms it. Each SimOutcome holds the answers,
 * with the status in frame byte 7 and data from byte 8. MacroArea shows the stored macro bytes, so
 * a test can tell whether the faulted frame was acted on.
 */
#include "SimTestFrames.h"

#include "sim/SimFirmware.h"

#include <gtest/gtest.h>

namespace holta::sim {
namespace {

using test::Bytes;
using test::Frame64;
using test::Request;

// Writes `frames` macro frames of 4 bytes each at offsets 0, 4, 8, ...
std::vector<SimOutcome> WriteMacroFrames(SimFirmware& fw, int frames) {
    std::vector<SimOutcome> outcomes;
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<std::uint8_t>(i + 1);
        // Frame i carries the value i + 1 in all four bytes. So frame 0 writes 1,1,1,1 at offset 0
        // and frame 2 writes 3,3,3,3 at offset 8, and a zero slot in MacroArea means that frame
        // stored nothing.
        outcomes.push_back(fw.HandleFrame(Request(0x15, 4, static_cast<std::uint16_t>(4 * i), {v, v, v, v}), false));
    }
    return outcomes;
}

// Four copies of v, the shape one macro frame leaves in MacroArea.
Bytes Filled(std::uint8_t v) { return {v, v, v, v}; }

TEST(FirmwareFaults, DeviceErrorOnThirdMacroFrameKeepsTheFirstTwo) {
    SimFirmware fw(SimKind::Keyboard);
    // onFrame counts only frames with code 0x15, so the fault lands on the third write, at offset
    // 8, even though a 0x01 frame comes first.
    fw.InjectFault({.kind = SimFault::Kind::Status, .command = 0x15, .onFrame = 3, .status = 0xFE});
    (void)fw.HandleFrame(Request(0x01), false);   // other codes do not count
    const auto outcomes = WriteMacroFrames(fw, 4);
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0].answers.at(0).frame[7], 0x00);
    EXPECT_EQ(outcomes[1].answers.at(0).frame[7], 0x00);
    EXPECT_EQ(outcomes[2].answers.at(0).frame[7], 0xFE);
    // The refused answer still passes the checksum, unlike the BadChecksum case below.
    EXPECT_TRUE(test::ChecksumMatches(outcomes[2].answers.at(0).frame));
    EXPECT_EQ(outcomes[3].answers.at(0).frame[7], 0x00) << "the fault fires once";

    const Bytes macros = fw.MacroArea();
    EXPECT_EQ(test::Slice(macros, 0, 4), Filled(1));
    EXPECT_EQ(test::Slice(macros, 4, 4), Filled(2));
    EXPECT_EQ(test::Slice(macros, 8, 4), Filled(0)) << "the refused frame stored nothing";
    // Once the fault has fired, the fourth frame at offset 12 is stored normally.
    EXPECT_EQ(test::Slice(macros, 12, 4), Filled(4));
}

TEST(FirmwareFaults, RejectionOnReadCarriesNoData) {
    SimFirmware fw(SimKind::Keyboard);
    // With no onFrame given, the first 0x03 frame takes the fault.
    fw.InjectFault({.kind = SimFault::Kind::Status, .command = 0x03, .status = 0xFF});
    const SimOutcome out = fw.HandleFrame(Request(0x03, 34, 0), false);
    ASSERT_EQ(out.answers.size(), 1u);
    EXPECT_EQ(out.answers[0].frame[7], 0xFF);
    // All 34 requested data bytes are zero, so a refused read returns no memory contents.
    EXPECT_EQ(test::Data(out.answers[0].frame, 34), Bytes(34, 0));
}

TEST(FirmwareFaults, RepeatedFaultFiresFromItsFrameOn) {
    SimFirmware fw(SimKind::Keyboard);
    // With command 0 the fault also counts the 0x15 frames, and repeat keeps it firing on frame 2
    // and every frame after.
    fw.InjectFault({.kind = SimFault::Kind::Status, .command = 0, .onFrame = 2, .repeat = true, .status = 0xFF});
    const auto outcomes = WriteMacroFrames(fw, 4);
    EXPECT_EQ(outcomes[0].answers.at(0).frame[7], 0x00);
    for (std::size_t i = 1; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].answers.at(0).frame[7], 0xFF) << i;
    }
    // ClearFaults disarms even a repeating fault, so the next write answers with status 0x00.
    fw.ClearFaults();
    EXPECT_EQ(WriteMacroFrames(fw, 1)[0].answers.at(0).frame[7], 0x00);
}

TEST(FirmwareFaults, NoAnswerStillActsOnTheFrame) {
    SimFirmware fw(SimKind::Keyboard);
    // The first 0x15 frame gets no answer and no unplug, yet its bytes land in MacroArea. The
    // second frame is answered again, because the fault fires only once.
    fw.InjectFault({.kind = SimFault::Kind::NoAnswer, .command = 0x15});
    const auto outcomes = WriteMacroFrames(fw, 2);
    EXPECT_TRUE(outcomes[0].answers.empty());
    EXPECT_FALSE(outcomes[0].unplug);
    EXPECT_EQ(outcomes[1].answers.size(), 1u);
    EXPECT_EQ(test::Slice(fw.MacroArea(), 0, 4), Filled(1));
}

TEST(FirmwareFaults, StaleAnswerComesFirst) {
    SimFirmware fw(SimKind::Keyboard);
    // The stale answer, with code 0x05 and a valid checksum, is placed ahead of the real 0x03
    // answer in the same outcome.
    fw.InjectFault({.kind = SimFault::Kind::StaleAnswer, .command = 0x03, .staleCode = 0x05});
    const SimOutcome out = fw.HandleFrame(Request(0x03, 1, 5), false);
    ASSERT_EQ(out.answers.size(), 2u);
    EXPECT_EQ(out.answers[0].frame[3], 0x05);
    EXPECT_TRUE(test::ChecksumMatches(out.answers[0].frame));
    EXPECT_EQ(out.answers[1].frame[3], 0x03);
    EXPECT_EQ(out.answers[1].frame[8], 170);
}

TEST(FirmwareFaults, SlowAnswerCarriesItsDelay) {
    SimFirmware fw(SimKind::Keyboard);
    // The delay travels on the answer as delayMs, and the transport applies it. A second 0x01
    // frame gets delay 0 because the fault has already fired.
    fw.InjectFault({.kind = SimFault::Kind::SlowAnswer, .command = 0x01, .delayMs = 1500});
    const SimOutcome out = fw.HandleFrame(Request(0x01), false);
    ASSERT_EQ(out.answers.size(), 1u);
    EXPECT_EQ(out.answers[0].delayMs, 1500);
    EXPECT_EQ(fw.HandleFrame(Request(0x01), false).answers.at(0).delayMs, 0);
}

TEST(FirmwareFaults, UnplugActsOnNothingAndAnswersNothing) {
    SimFirmware fw(SimKind::Keyboard);
    // On the second frame the device unplugs before acting, so it produces no answer and bytes
    // 4..7 stay zero while the first frame's bytes are kept.
    fw.InjectFault({.kind = SimFault::Kind::Unplug, .command = 0x15, .onFrame = 2});
    const auto outcomes = WriteMacroFrames(fw, 2);
    EXPECT_FALSE(outcomes[0].unplug);
    EXPECT_TRUE(outcomes[1].unplug);
    EXPECT_TRUE(outcomes[1].answers.empty());
    EXPECT_EQ(test::Slice(fw.MacroArea(), 0, 8), (Bytes{1, 1, 1, 1, 0, 0, 0, 0}));
}

TEST(FirmwareFaults, BadChecksumSpoilsOnlyTheChecksum) {
    SimFirmware fw(SimKind::Keyboard);
    // No command or frame is given, and the first frame, code 0x1A, takes the fault. Only bytes
    // 1-2 are wrong, while the code, status and data match a normal answer.
    fw.InjectFault({.kind = SimFault::Kind::BadChecksum});
    const SimOutcome out = fw.HandleFrame(Request(0x1A, 6, 0), false);
    ASSERT_EQ(out.answers.size(), 1u);
    const Frame64& a = out.answers[0].frame;
    EXPECT_FALSE(test::ChecksumMatches(a));
    EXPECT_EQ(a[3], 0x1A);
    EXPECT_EQ(a[7], 0x00);
    EXPECT_EQ(test::Data(a, 6), (Bytes{85, 2, 0, 0, 0, 0}));
}

TEST(FirmwareFaults, MalformedFramesAreNotCounted) {
    SimFirmware fw(SimKind::Keyboard);
    fw.InjectFault({.kind = SimFault::Kind::NoAnswer, .command = 0x01});
    Frame64 spoilt = Request(0x01);
    // Flipping the low checksum byte makes the frame malformed. It is answered with status 0xFF
    // and does not trigger the NoAnswer fault, which then hits the next good 0x01 frame.
    spoilt[1] ^= 0xFF;
    EXPECT_EQ(fw.HandleFrame(spoilt, false).answers.at(0).frame[7], 0xFF);
    EXPECT_TRUE(fw.HandleFrame(Request(0x01), false).answers.empty());
}

TEST(FirmwareFaults, SleepingDeviceSeesNoFrameToCount) {
    SimFirmware fw(SimKind::Keyboard);
    fw.InjectFault({.kind = SimFault::Kind::Unplug, .command = 0x01});
    // While the device is asleep the frame is not seen, so the Unplug fault stays armed and fires
    // on the first frame after waking.
    fw.SetAsleep(true);
    EXPECT_FALSE(fw.HandleFrame(Request(0x01), true).unplug);
    fw.SetAsleep(false);
    EXPECT_TRUE(fw.HandleFrame(Request(0x01), true).unplug);
}

} // namespace
} // namespace holta::sim
