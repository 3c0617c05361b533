/*
 * Sends 64-byte frames straight to SimFirmware and checks its answers. Request lays out report ID
 * 4, a little-endian checksum in bytes 1 and 2, then code, length and a two-byte offset in bytes 3
 * to 6, status in 7 and data from byte 8. Answers must echo the header, set the status and
 * checksum, and return data. Writes must land in their area, spoilt frames get 0xFF and
 * out-of-area ones 0xFE with nothing changed. Multi-frame paging, device state and the
 * asleep-over-receiver path are covered too.
 */
#include "SimTestFrames.h"

#include "sim/FactoryLayout.h"
#include "sim/SimFirmware.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace holta::sim {
namespace {

using test::Bytes;
using test::Data;
using test::Frame64;
using test::Request;

// Exactly one answer and no unplug are expected; a zero frame is returned when there is none, so
// the caller's checks fail instead of reading an empty vector.
Frame64 OnlyAnswer(const SimOutcome& out) {
    EXPECT_EQ(out.answers.size(), 1u);
    EXPECT_FALSE(out.unplug);
    return out.answers.empty() ? Frame64{} : out.answers.front().frame;
}

// viaReceiver defaults to false, the wired path.
Frame64 Exchange(SimFirmware& fw, const Frame64& request, bool viaReceiver = false) {
    return OnlyAnswer(fw.HandleFrame(request, viaReceiver));
}

struct CommandCase {
    std::string name;
    SimKind kind;
    std::uint8_t code;
    std::uint8_t length;
    std::uint16_t offset;
    Bytes data;
    std::uint8_t status;
    Bytes answerData;   // expected bytes from answer byte 8 on
};

class FirmwareAnswers : public ::testing::TestWithParam<CommandCase> {};

TEST_P(FirmwareAnswers, StatusDataAndEcho) {
    const CommandCase& c = GetParam();
    SimFirmware fw(c.kind);
    const Frame64 request = Request(c.code, c.length, c.offset, c.data);
    const Frame64 answer = Exchange(fw, request);
    EXPECT_EQ(answer[0], 4);
    // Bytes 3 to 6 (code, length and offset) must come back unchanged.
    for (std::size_t i = 3; i <= 6; ++i) {
        EXPECT_EQ(answer[i], request[i]) << "byte " << i << " is not echoed";
    }
    EXPECT_EQ(answer[7], c.status);
    EXPECT_TRUE(test::ChecksumMatches(answer));
    // Only answerData's length is compared, so an empty list checks nothing past the status.
    EXPECT_EQ(Data(answer, c.answerData.size()), c.answerData);
}

Bytes KeyboardInfoPrefix() { return {0x55, 0x50, 5, 1, 1, 170, 32}; }

// KeyOffset is the byte offset of a layout key's entry: three times its permuted position.
std::uint16_t KeyOffset(std::size_t layoutPosition) {
    return static_cast<std::uint16_t>(3 * KeyboardPositionOfLayout(layoutPosition));
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, FirmwareAnswers,
    ::testing::Values(
        CommandCase{"BeginTransfer", SimKind::Keyboard, 0x01, 0, 0, {}, 0x00, {}},
        CommandCase{"EndTransfer", SimKind::Mouse, 0x02, 0, 0, {}, 0x00, {}},
        CommandCase{"ReadDeviceInfo", SimKind::Keyboard, 0x03, 34, 0, {}, 0x00, KeyboardInfoPrefix()},
        CommandCase{"ReadDeviceInfoSecondPage", SimKind::Keyboard, 0x03, 10, 24, {}, 0x00, Bytes(10, 0)},
        CommandCase{"ReadMouseDpiCaps", SimKind::Mouse, 0x03, 7, 9, {}, 0x00, {0x43, 0x0D, 50, 0x07, 0x02, 50, 0}},
        CommandCase{"ReadActiveProfile", SimKind::Keyboard, 0x05, 1, 0, {}, 0x00, {0}},
        CommandCase{"ReadKeyboardRecord1", SimKind::Keyboard, 0x05, 9, 25, {}, 0x00, {0, 2, 4, 2, 0, 0, 0, 255, 0}},
        CommandCase{"ReadMouseRecordStages", SimKind::Mouse, 0x05, 9, 14, {}, 0x00, {1, 0, 7, 0, 7, 0, 255, 0, 0}},
        CommandCase{"WriteSettings", SimKind::MousePad, 0x06, 3, 64, {1, 2, 3}, 0x00, {}},
        CommandCase{"ReadKeyTableEsc", SimKind::Keyboard, 0x07, 3, KeyOffset(0), {}, 0x00, {0x20, 0x00, 0x29}},
        CommandCase{"ReadKeyTableLeftWin", SimKind::Keyboard, 0x07, 3, KeyOffset(106), {}, 0x00, {0x20, 0x08, 0x00}},
        CommandCase{"ReadMouseLeftButton", SimKind::Mouse, 0x07, 3, 0, {}, 0x00, {0x10, 0x01, 0x00}},
        CommandCase{"WriteKeyTable", SimKind::Keyboard, 0x09, 3, 0, {0x20, 0, 4}, 0x00, {}},
        CommandCase{"WriteKeyColours", SimKind::Keyboard, 0x0B, 3, 512, {9, 8, 7}, 0x00, {}},
        CommandCase{"StreamLightFrame", SimKind::MousePad, 0x12, 3, 0, {9, 8, 7}, 0x00, {}},
        CommandCase{"WriteMacroData", SimKind::Mouse, 0x15, 2, 0, {0xAA, 0x55}, 0x00, {}},
        CommandCase{"WriteRecoilData", SimKind::Mouse, 0x17, 2, 0, {0xAA, 0x55}, 0x00, {}},
        CommandCase{"ReadPowerStatus", SimKind::Keyboard, 0x1A, 6, 0, {}, 0x00, {85, 2, 0, 0, 0, 0}},
        CommandCase{"ReadPadPhone", SimKind::MousePad, 0x1A, 1, 5, {}, 0x00, {1}},
        CommandCase{"ReadKeyLedTable", SimKind::Keyboard, 0x1B, 2, 0, {}, 0x00,
                    {KeyboardLedOfPosition(0), KeyboardLedOfPosition(1)}},
        CommandCase{"HostLightControl", SimKind::Keyboard, 0x1C, 0, 0, {}, 0x00, {}},
        CommandCase{"PresenceWired", SimKind::Keyboard, 0xAA, 0, 0, {}, 0x00, {0xFF}},
        CommandCase{"UnknownCode", SimKind::Keyboard, 0x04, 0, 0, {}, 0xFF, {}},
        CommandCase{"NoRecoilOnKeyboard", SimKind::Keyboard, 0x17, 2, 0, {1, 2}, 0xFF, {}},
        CommandCase{"NoKeyTableOnHeadset", SimKind::Headset, 0x07, 3, 0, {}, 0xFF, {0, 0, 0}},
        CommandCase{"NoHostLightOnMouse", SimKind::Mouse, 0x1C, 0, 0, {}, 0xFF, {}}),
    [](const auto& p) { return p.param.name; });

// Where a write must land, read back through the firmware's accessors.
struct WriteCase {
    // area reads the whole target area back, and areaOffset is where the four written bytes must
    // appear in it.
    std::string name;
    SimKind kind;
    std::uint8_t code;
    std::uint16_t offset;
    std::function<Bytes(const SimFirmware&)> area;
    std::size_t areaOffset;
};

class FirmwareWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FirmwareWrites, ReachTheirArea) {
    const WriteCase& c = GetParam();
    SimFirmware fw(c.kind);
    const Bytes data = {0x11, 0x22, 0x33, 0x44};
    const Frame64 answer = Exchange(fw, Request(c.code, 4, c.offset, data));
    ASSERT_EQ(answer[7], 0x00);
    EXPECT_EQ(test::Slice(c.area(fw), c.areaOffset, data.size()), data);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWrite, FirmwareWrites,
    ::testing::Values(
        WriteCase{"KeyboardSettings", SimKind::Keyboard, 0x06, 100,
                  [](const SimFirmware& f) { return f.Settings(0, 128); }, 100},
        WriteCase{"HeadsetSettings", SimKind::Headset, 0x06, 4 * 64,
                  [](const SimFirmware& f) { return f.Settings(0, 320); }, 256},
        WriteCase{"KeyTable", SimKind::Keyboard, 0x09, 504, [](const SimFirmware& f) { return f.KeyTable(); }, 504},
        WriteCase{"ColourBank3", SimKind::Keyboard, 0x0B, 3 * 512 + 6,
                  [](const SimFirmware& f) { return f.KeyColours(3); }, 6},
        WriteCase{"LightFrame", SimKind::Keyboard, 0x12, 448, [](const SimFirmware& f) { return f.LightFrame(); },
                  448},
        WriteCase{"MacroAreaEnd", SimKind::Keyboard, 0x15, 32 * 128 - 4,
                  [](const SimFirmware& f) { return f.MacroArea(); }, 32 * 128 - 4},
        WriteCase{"Recoil", SimKind::Mouse, 0x17, 1000, [](const SimFirmware& f) { return f.RecoilArea(); }, 1000}),
    [](const auto& p) { return p.param.name; });

TEST(FirmwareChecksum, AcceptsTheWorkedExamples) {
    SimFirmware fw(SimKind::Keyboard);
    const Frame64 begin{0x04, 0x01, 0x00, 0x01};
    EXPECT_EQ(Exchange(fw, begin)[7], 0x00);
    EXPECT_EQ(fw.BeginTransferCount(), 1);

    // Checksum traced: 0x15 + 0x03 + 0x38 + 0x10 + 0x20 + 0x30 = 0xB0, stored low byte first.
    const Frame64 macro{0x04, 0xB0, 0x00, 0x15, 0x03, 0x38, 0x00, 0x00, 0x10, 0x20, 0x30};
    EXPECT_EQ(Exchange(fw, macro)[7], 0x00);
    EXPECT_EQ(test::Slice(fw.MacroArea(), 0x38, 3), (Bytes{0x10, 0x20, 0x30}));

    // Length 0x38 = 56 with 56 bytes of 0xFF: 0x12 + 0x38 + 56 * 0xFF = 14354 = 0x3812, so the low
    // byte is 0x12 and the high byte 0x38.
    Frame64 light{0x04, 0x12, 0x38, 0x12, 0x38, 0x00, 0x00, 0x00};
    std::fill(light.begin() + 8, light.end(), 0xFF);
    EXPECT_EQ(Exchange(fw, light)[7], 0x00);
    // The 56 written bytes are 0xFF and byte 56 of the light frame stays zero.
    EXPECT_EQ(test::Slice(fw.LightFrame(), 0, 57), [] {
        Bytes b(56, 0xFF);
        b.push_back(0x00);
        return b;
    }());
}

struct BadRequestCase {
    std::string name;
    std::function<void(Frame64&)> spoil;
};

class FirmwareBadRequests : public ::testing::TestWithParam<BadRequestCase> {};

TEST_P(FirmwareBadRequests, AreRejectedAndChangeNothing) {
    SimFirmware fw(SimKind::Keyboard);
    const Bytes before = fw.MacroArea();
    Frame64 request = Request(0x15, 4, 0, {1, 2, 3, 4});
    // The frame is spoilt after Request has set the checksum. The answer still echoes the code and
    // carries its own valid checksum, and the macro area stays as it was.
    GetParam().spoil(request);
    const Frame64 answer = Exchange(fw, request);
    EXPECT_EQ(answer[0], 4);
    EXPECT_EQ(answer[3], request[3]);
    EXPECT_EQ(answer[7], 0xFF);
    EXPECT_TRUE(test::ChecksumMatches(answer));
    EXPECT_EQ(fw.MacroArea(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Spoilt, FirmwareBadRequests,
    ::testing::Values(BadRequestCase{"LowChecksumByte", [](Frame64& f) { f[1] ^= 0x01; }},
                      BadRequestCase{"HighChecksumByte", [](Frame64& f) { f[2] = 0x01; }},
                      BadRequestCase{"DataChangedAfterChecksum", [](Frame64& f) { f[63] = 0x01; }},
                      BadRequestCase{"ReportId", [](Frame64& f) { f[0] = 3; }}),
    [](const auto& p) { return p.param.name; });

struct BoundsCase {
    std::string name;
    SimKind kind;
    std::uint8_t code;
    std::uint8_t length;
    std::uint16_t offset;
};

class FirmwareBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(FirmwareBounds, RefusedWithDeviceErrorNothingTouched) {
    const BoundsCase& c = GetParam();
    SimFirmware fw(c.kind);
    const Bytes settings = fw.Settings(0, 1024);
    const Bytes keys = fw.KeyTable();
    const Bytes macros = fw.MacroArea();
    const Bytes colours = fw.KeyColours(7);
    // The data is 0x5A, non-zero, so a write that partly landed would show in the areas compared
    // below.
    const Frame64 answer = Exchange(fw, Request(c.code, c.length, c.offset, Bytes(56, 0x5A)));
    EXPECT_EQ(answer[7], 0xFE);
    EXPECT_EQ(Data(answer, 56), Bytes(56, 0)) << "a refused read returns no data";
    EXPECT_EQ(fw.Settings(0, 1024), settings);
    EXPECT_EQ(fw.KeyTable(), keys);
    EXPECT_EQ(fw.MacroArea(), macros);
    EXPECT_EQ(fw.KeyColours(7), colours);
}

INSTANTIATE_TEST_SUITE_P(
    OutOfArea, FirmwareBounds,
    ::testing::Values(BoundsCase{"InfoPastEnd", SimKind::Keyboard, 0x03, 24, 24},
                      BoundsCase{"InfoFarOffset", SimKind::Keyboard, 0x03, 1, 0xFFFF},
                      BoundsCase{"LengthOver56", SimKind::Keyboard, 0x03, 57, 0},
                      BoundsCase{"KeyboardRecord5", SimKind::Keyboard, 0x05, 26, 125},
                      BoundsCase{"KeyboardSettingsWrite", SimKind::Keyboard, 0x06, 26, 110},
                      BoundsCase{"KeyTablePastEnd", SimKind::Keyboard, 0x09, 8, 508},
                      BoundsCase{"KeyTableBank1", SimKind::Keyboard, 0x09, 8, 512},
                      BoundsCase{"ColourBank8", SimKind::Keyboard, 0x0B, 3, 8 * 512},
                      BoundsCase{"ColourStraddlesEnd", SimKind::Keyboard, 0x0B, 56, 8 * 512 - 8},
                      BoundsCase{"MacroPastEnd", SimKind::Keyboard, 0x15, 56, 32 * 128 - 55},
                      BoundsCase{"MouseMacroPastEnd", SimKind::Mouse, 0x15, 1, 16 * 128},
                      BoundsCase{"PowerSeventhByte", SimKind::Keyboard, 0x1A, 7, 0},
                      BoundsCase{"KeyLedPastEnd", SimKind::Keyboard, 0x1B, 2, 511},
                      BoundsCase{"WriteLengthOver56", SimKind::Keyboard, 0x15, 200, 0}),
    [](const auto& p) { return p.param.name; });

// A whole key table written in 56-byte frames and read back in 24-byte frames,
// as the host does wired and through the receiver.
TEST(FirmwarePaging, KeyTableRoundTripsAcrossFrameSizes) {
    // 510 bytes of a pattern, i * 7 + 1, that differs between neighbours. They are written as nine
    // 56-byte frames plus 6 at offset 504, then read back as 21 frames of 24 plus 6, through the
    // receiver.
    SimFirmware fw(SimKind::Keyboard);
    Bytes table(510);
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    for (std::size_t pos = 0; pos < table.size(); pos += 56) {
        const std::size_t n = std::min<std::size_t>(56, table.size() - pos);
        const Bytes chunk(table.begin() + static_cast<std::ptrdiff_t>(pos),
                          table.begin() + static_cast<std::ptrdiff_t>(pos + n));
        ASSERT_EQ(Exchange(fw, Request(0x09, static_cast<std::uint8_t>(n), static_cast<std::uint16_t>(pos), chunk))[7],
                  0x00);
    }
    Bytes back;
    for (std::size_t pos = 0; pos < table.size(); pos += 24) {
        const std::size_t n = std::min<std::size_t>(24, table.size() - pos);
        const Frame64 a = Exchange(fw, Request(0x07, static_cast<std::uint8_t>(n), static_cast<std::uint16_t>(pos)),
                                   true);
        ASSERT_EQ(a[7], 0x00);
        const Bytes part = Data(a, n);
        back.insert(back.end(), part.begin(), part.end());
    }
    EXPECT_EQ(back, table);
    // Only bytes 0 to 509 are compared, since the last two are never written.
    EXPECT_EQ(test::Slice(fw.KeyTable(), 0, 510), table);
}

TEST(FirmwareState, HostLightControlIsRemembered) {
    SimFirmware fw(SimKind::Keyboard);
    EXPECT_FALSE(fw.HostLightControlled());
    ASSERT_EQ(Exchange(fw, Request(0x1C))[7], 0x00);
    EXPECT_TRUE(fw.HostLightControlled());
}

// Info byte 6 sizes the macro area in 128-byte blocks: 2 gives 256 bytes. Earlier data is kept,
// offset 256 is refused, and reading info byte 6 returns 2.
TEST(FirmwareState, InfoByteSixResizesTheMacroArea) {
    SimFirmware fw(SimKind::Keyboard);
    ASSERT_EQ(Exchange(fw, Request(0x15, 2, 0, {7, 8}))[7], 0x00);
    fw.SetInfoByte(6, 2);
    EXPECT_EQ(fw.MacroArea().size(), 256u);
    EXPECT_EQ(test::Slice(fw.MacroArea(), 0, 2), (Bytes{7, 8}));
    EXPECT_EQ(Exchange(fw, Request(0x15, 1, 256, {1}))[7], 0xFE);
    EXPECT_EQ(Exchange(fw, Request(0x03, 1, 6))[8], 2);
}

TEST(FirmwareState, PowerStatusCanBeSet) {
    SimFirmware fw(SimKind::Mouse);
    const Bytes status = {15, 1, 0, 1, 9, 0};
    fw.SetPowerStatus(status);
    EXPECT_EQ(Data(Exchange(fw, Request(0x1A, 6, 0)), 6), status);
}

// Transfers are counted per code, and every frame is logged in arrival order until cleared.
TEST(FirmwareState, CountsTransfersAndKeepsFrames) {
    SimFirmware fw(SimKind::Keyboard);
    (void)fw.HandleFrame(Request(0x01), false);
    (void)fw.HandleFrame(Request(0x03, 34, 0), false);
    (void)fw.HandleFrame(Request(0x02), false);
    EXPECT_EQ(fw.BeginTransferCount(), 1);
    EXPECT_EQ(fw.EndTransferCount(), 1);
    const auto frames = fw.ReceivedFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], Request(0x03, 34, 0));
    fw.ClearReceivedFrames();
    EXPECT_TRUE(fw.ReceivedFrames().empty());
}

// While asleep, every request through the receiver gets code 0xAA with data byte 0 and reaches
// nothing: macros stay zero and no transfer is counted.
TEST(FirmwareReceiver, AsleepDeviceAnswersWithReceiverCode) {
    SimFirmware fw(SimKind::Mouse);
    fw.SetAsleep(true);
    EXPECT_TRUE(fw.Asleep());
    for (std::uint8_t code : {0x01, 0x03, 0x15, 0xAA}) {
        const Frame64 a = Exchange(fw, Request(code, 4, 0, {1, 2, 3, 4}), true);
        EXPECT_EQ(a[3], 0xAA) << int{code};
        EXPECT_EQ(a[8], 0x00) << int{code};
        EXPECT_TRUE(test::ChecksumMatches(a));
    }
    EXPECT_EQ(fw.MacroArea(), Bytes(16 * 128, 0)) << "nothing reached the sleeping device";
    EXPECT_EQ(fw.BeginTransferCount(), 0);

    // The cable still reaches it.
    EXPECT_EQ(Exchange(fw, Request(0x03, 1, 5))[8], 16);

    fw.SetAsleep(false);
    const Frame64 presence = Exchange(fw, Request(0xAA), true);
    EXPECT_EQ(presence[3], 0xAA);
    EXPECT_EQ(presence[7], 0x00);
    // Once awake, the receiver's presence answer carries 0xFF, and other codes are echoed again.
    EXPECT_EQ(presence[8], 0xFF);
    EXPECT_EQ(Exchange(fw, Request(0x03, 1, 5), true)[3], 0x03);
}

} // namespace
} // namespace holta::sim
