/*
 * Tests the keyboard settings record. BuildSettingsRecord packs light and system settings, a
 * profile number and a mode-code list into a fixed SettingsRecord. DownloadSettings writes that
 * record to the profile's slot in the simulator. ReadKeyboardSettings and DecodeSettingsRecord
 * turn a record back into settings, starting from the settings passed in. Round trips over wired
 * and receiver links, a profile other than 0, host-driven modes 29 and 30, an unknown mode code, a
 * refused write and a lost connection are each checked.
 */
#include "devices/keyboard/KeyboardSettings.h"
#include "sim/SimFaults.h"
#include "test_keyboard_model_fixture.h"

#include <gtest/gtest.h>
#include <numeric>

namespace holta::devices::test {
namespace {

constexpr std::uint8_t kWriteSettingsCode = 0x06;

// Mode codes deliberately unlike the mode indices: index i sends 0x40 + i.
std::vector<std::uint8_t> ModeCodes() {
    // There are 31 codes, one per mode index 0 to 30, and iota fills them 0x40, 0x41 and onward.
    std::vector<std::uint8_t> codes(31);
    std::iota(codes.begin(), codes.end(), std::uint8_t{0x40});
    return codes;
}

// flags carries three system bits: bit 0 is wFlag, bit 1 key6Flag and bit 2 winFlag. Every other
// field is fixed, so tests vary only mode, speed, red and those bits.
KeyboardSettings Settings(std::uint8_t mode, std::uint8_t speed, std::uint8_t red, std::uint16_t flags) {
    KeyboardSettings s;
    s.light.selectItem = mode;
    s.light.light = 3;
    s.light.speed = speed;
    s.light.fx = 1;
    s.light.multiColor = 1;
    s.light.red = red;
    s.light.green = 0x22;
    s.light.blue = 0x33;
    s.light.zzccLedMode = 2;
    s.light.customGroup = 4;
    s.system.wFlag = flags & 1u;
    s.system.key6Flag = (flags >> 1) & 1u;
    s.system.winFlag = (flags >> 2) & 1u;
    s.system.pollingRate = 3;
    return s;
}

TEST(KeyboardSettingsRecord, BytesFollowTheRecordLayout) {
    // Traced: byte 0 is profile 2 and byte 1 is 0x45 for mode 5. Bytes 2 and 3 are brightness 3
    // and speed 1 sent as 3, followed by fx, multi-colour and the colour channels. Byte 18 is
    // variant 2, bytes 19 to 21 are the flags 1, 0, 1, byte 22 is polling rate 3, and byte 25 is
    // custom group 4.
    const SettingsRecord record = BuildSettingsRecord(Settings(5, 1, 0x11, 0b101), 2, ModeCodes());
    const SettingsRecord expected = {2, 0x45, 3, 3, 1, 1, 0x11, 0x22, 0x33, 0, 0, 0, 0,
                                     0, 0,    0, 0, 0, 2, 1,    0,    1,    3, 0, 0, 4};
    EXPECT_EQ(record, expected);
}

TEST(KeyboardSettingsRecord, OutOfRangeValuesStayMeaningful) {
    // Host-driven modes send 0xFE whatever the list says; an unknown mode index
    // sends mode 0's code; a speed above 4 is sent as the fastest.
    EXPECT_EQ(BuildSettingsRecord(Settings(29, 0, 0, 0), 0, ModeCodes())[1], kHostDrivenModeCode);
    EXPECT_EQ(BuildSettingsRecord(Settings(30, 0, 0, 0), 0, ModeCodes())[1], kHostDrivenModeCode);
    EXPECT_EQ(BuildSettingsRecord(Settings(200, 0, 0, 0), 0, ModeCodes())[1], 0x40);
    // With an empty code list, mode 3 sends 0.
    EXPECT_EQ(BuildSettingsRecord(Settings(3, 0, 0, 0), 0, {})[1], 0);
    // Byte 3 carries speed inverted: speed 1 was sent as 3 above, and speed 9 goes as 0, the
    // fastest.
    EXPECT_EQ(BuildSettingsRecord(Settings(3, 9, 0, 0), 0, ModeCodes())[3], 0);
}

struct RoundTripCase {
    const char* name;
    KeyboardSettings settings;
    bool receiver;
};

class SettingsRoundTripTest : public KeyboardModelFixture,
                              public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SettingsRoundTripTest, WhatIsWrittenReadsBackTheSame) {
    Attach(GetParam().receiver);
    const KeyboardSettings& written = GetParam().settings;
    ASSERT_EQ(DownloadSettings(channel, written, 0, ModeCodes()), link::kOk);
    EXPECT_EQ(Begins(), 1);
    EXPECT_EQ(Ends(), 1);

    // Start from something else so that every decoded field is seen to change.
    KeyboardSettings current = Settings(1, 4, 0xEE, 0);
    // Copying these three fields from `written` keeps the equality check independent of whether
    // the read decodes them or keeps them from `current`.
    current.light.zzccLedMode = written.light.zzccLedMode;
    current.light.customGroup = written.light.customGroup;
    current.system.pollingRate = written.system.pollingRate;
    const SettingsRead read = ReadKeyboardSettings(channel, current, ModeCodes());

    ASSERT_EQ(read.result, link::kOk);
    EXPECT_EQ(read.activeProfile, 0);
    EXPECT_EQ(read.settings, written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRoundTripTest,
    ::testing::Values(RoundTripCase{"Wired", Settings(5, 1, 0x11, 0b101), false},
                      RoundTripCase{"Receiver", Settings(12, 4, 0x80, 0b010), true},
                      RoundTripCase{"SlowestSpeedAllFlags", Settings(0, 0, 0xFF, 0b111), false}),
    [](const ::testing::TestParamInfo<RoundTripCase>& param) { return std::string(param.param.name); });

TEST_F(KeyboardModelFixture, SettingsOfAnotherProfileGoToItsOwnRecord) {
    Attach();
    // Snapshots the records of profiles 0 and 1, two strides long, to show they are untouched.
    const auto before = sim.keyboard->Settings(0, 2 * kSettingsRecordStride);
    ASSERT_EQ(DownloadSettings(channel, Settings(7, 2, 0x10, 0), 2, ModeCodes()), link::kOk);
    // Profile 2's record starts at 2 * kSettingsRecordStride.
    const auto record = sim.keyboard->Settings(2 * kSettingsRecordStride, kSettingsRecordSize);
    const SettingsRecord expected = BuildSettingsRecord(Settings(7, 2, 0x10, 0), 2, ModeCodes());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), record.begin()));
    EXPECT_EQ(sim.keyboard->Settings(0, 2 * kSettingsRecordStride), before);
}

class HostDrivenModeTest : public KeyboardModelFixture, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(HostDrivenModeTest, KeyboardReportingTheHostModeKeepsThePageMode) {
    Attach();
    ASSERT_EQ(DownloadSettings(channel, Settings(GetParam(), 2, 0x10, 0), 0, ModeCodes()), link::kOk);
    // The record holds kHostDrivenModeCode, which names no single index, so the read keeps the
    // mode passed in but still decodes speed 2.
    const SettingsRead read = ReadKeyboardSettings(channel, Settings(GetParam(), 0, 0, 0), ModeCodes());
    ASSERT_EQ(read.result, link::kOk);
    EXPECT_EQ(read.settings.light.selectItem, GetParam());
    EXPECT_EQ(read.settings.light.speed, 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, HostDrivenModeTest, ::testing::Values(std::uint8_t{29}, std::uint8_t{30}));

TEST(KeyboardSettingsRecord, UnknownModeCodeKeepsTheCurrentMode) {
    SettingsRecord record = BuildSettingsRecord(Settings(5, 1, 0x11, 0), 0, ModeCodes());
    record[1] = 0x20; // no mode sends this
    // The current mode 9 is kept while other fields, such as red, are still decoded from the
    // record.
    const KeyboardSettings decoded = DecodeSettingsRecord(record, Settings(9, 0, 0, 0), ModeCodes());
    EXPECT_EQ(decoded.light.selectItem, 9);
    EXPECT_EQ(decoded.light.red, 0x11);
}

TEST_F(KeyboardModelFixture, RefusedSettingsWriteIsReportedAndTheTransferClosed) {
    Attach();
    // onFrame 1 refuses the first settings write frame.
    sim.keyboard->InjectFault(
        {.kind = sim::SimFault::Kind::Status, .command = kWriteSettingsCode, .onFrame = 1, .status = 0xFE});
    EXPECT_EQ(DownloadSettings(channel, Settings(5, 1, 0x11, 0), 0, ModeCodes()), link::kDeviceError);
    EXPECT_EQ(Ends(), 1);
}

TEST_F(KeyboardModelFixture, SettingsWithoutConnectionSendNothing) {
    Attach();
    channel.SetConnected(false);
    EXPECT_EQ(DownloadSettings(channel, Settings(5, 1, 0x11, 0), 0, ModeCodes()), link::kNoAnswer);
    const SettingsRead read = ReadKeyboardSettings(channel, Settings(5, 1, 0x11, 0), ModeCodes());
    EXPECT_EQ(read.result, link::kNoAnswer);
    // On failure the read returns the passed-in settings unchanged.
    EXPECT_EQ(read.settings, Settings(5, 1, 0x11, 0));
    EXPECT_TRUE(sim.keyboard->ReceivedFrames().empty());
}

} // namespace
} // namespace holta::devices::test
