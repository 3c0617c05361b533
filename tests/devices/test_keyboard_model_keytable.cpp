/*
 * Drives the key-table and macro downloads against the simulated keyboard. Each test edits entries
 * of the fixture's key list and calls DownloadKeyTable, DownloadMacros or DownloadKeyAssignments
 * with the maps and key table read in Attach. It then compares the simulator's key table, macro
 * area and received frames with what the edit should produce. Codes beginning 0x70 or 0x71 carry a
 * store macro number, which is renumbered to a slot in order of first use; a number the store
 * lacks falls back to the key's default. Injected faults check that a refused frame stops the
 * transfer but still closes it, and that a refused information read stops everything before any
 * write.
 */
#include "devices/keyboard/KeyTableImage.h"
#include "devices/keyboard/KeyboardDownloads.h"
#include "sim/SimFaults.h"
#include "test_keyboard_model_fixture.h"

#include <gtest/gtest.h>

namespace holta::devices::test {
namespace {

constexpr std::uint8_t kWriteKeyTableCode = 0x09;
constexpr std::uint8_t kWriteMacroCode = 0x15;
// These are layout positions. The keyboard orders keys differently, so results are always looked
// up through KeyboardPositionOfLayout or DeviceCodeOfLayout.
constexpr std::size_t kKeyA = 64;
constexpr std::size_t kKeyS = 65;
constexpr std::size_t kKeyD = 66;
constexpr std::size_t kEsc = 0;

// Positions where two byte images differ, in 3-byte keyboard positions.
std::vector<std::size_t> ChangedPositions(const std::vector<std::uint8_t>& before,
                                          const std::vector<std::uint8_t>& after) {
    std::vector<std::size_t> changed;
    // The loop walks only whole 3-byte groups, so a trailing partial group is ignored; `after`
    // must be at least as long as `before`.
    for (std::size_t k = 0; 3 * k + 2 < before.size(); ++k) {
        if (!std::equal(before.begin() + static_cast<std::ptrdiff_t>(3 * k),
                        before.begin() + static_cast<std::ptrdiff_t>(3 * k + 3),
                        after.begin() + static_cast<std::ptrdiff_t>(3 * k))) {
            changed.push_back(k);
        }
    }
    return changed;
}

struct KeyTableDownloadTest : KeyboardModelFixture, ::testing::WithParamInterface<bool> {};

TEST_P(KeyTableDownloadTest, EditingOneKeyChangesExactlyItsKeyboardPosition) {
    Attach(GetParam());
    const auto before = sim.keyboard->KeyTable();
    // Only one key is edited, so exactly one keyboard position may differ afterwards.
    keys[kKeyA].current.code = {0x20, modifier::kLeftCtrl, 0x06}; // Ctrl+C

    const KeyTableDownload download = DownloadKeyTable(channel, maps, readAll.keyTable, keys, macros);

    EXPECT_EQ(download.result, link::kOk);
    EXPECT_EQ(ChangedPositions(before, sim.keyboard->KeyTable()),
              std::vector<std::size_t>{sim::KeyboardPositionOfLayout(kKeyA)});
    EXPECT_EQ(DeviceCodeOfLayout(kKeyA), (store::KeyCode{0x20, modifier::kLeftCtrl, 0x06}));
    // Begins and Ends count from Attach, so one of each means the download used a single transfer.
    EXPECT_EQ(Begins(), 1);
    EXPECT_EQ(Ends(), 1);
    // 510 bytes: 10 frames wired, 22 through the receiver.
    EXPECT_EQ(FramesWithCode(*sim.keyboard, kWriteKeyTableCode).size(), GetParam() ? 22u : 10u);
}

INSTANTIATE_TEST_SUITE_P(WiredAndReceiver, KeyTableDownloadTest, ::testing::Bool());

TEST_F(KeyboardModelFixture, MacroUsedOnTwoKeysOccupiesOneSlot) {
    Attach();
    const int first = AddMacro(2);
    const int second = AddMacro(3);
    // Key D reuses `second`, so two distinct macros serve three keys. The third byte of each code
    // differs, which shows it is passed through untouched.
    keys[kKeyA].current.code = {0x70, static_cast<std::uint8_t>(second), 2};
    keys[kKeyS].current.code = {0x71, static_cast<std::uint8_t>(first), 5};
    keys[kKeyD].current.code = {0x70, static_cast<std::uint8_t>(second), 1};

    const KeyTableDownload download = DownloadKeyTable(channel, maps, readAll.keyTable, keys, macros);

    ASSERT_EQ(download.result, link::kOk);
    // Key A comes first in layout order, so `second` takes slot 0 and `first` slot 1. Key D's
    // reuse of `second` adds no third slot.
    EXPECT_EQ(download.image.slotMacros, (std::vector<int>{second, first}));
    // Only the middle byte is rewritten from the macro number to the slot; the first and third
    // bytes pass through.
    EXPECT_EQ(DeviceCodeOfLayout(kKeyA), (store::KeyCode{0x70, 0, 2}));
    EXPECT_EQ(DeviceCodeOfLayout(kKeyS), (store::KeyCode{0x71, 1, 5}));
    EXPECT_EQ(DeviceCodeOfLayout(kKeyD), (store::KeyCode{0x70, 0, 1}));
}

struct FallbackCase {
    const char* name;
    store::KeyCode current;
    store::KeyCode defaults;
    store::KeyCode expected;
};

class MissingMacroTest : public KeyboardModelFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(MissingMacroTest, MacroBeyondTheListFallsBackToTheDefaultCode) {
    Attach();
    AddMacro(1);
    AddMacro(1); // two macros: numbers 0 and 1
    const FallbackCase& c = GetParam();
    // Esc gets a macro number the store lacks (2, 200 or 5 against macros 0 and 1), with the
    // default chosen by the case.
    keys[kEsc].current.code = c.current;
    keys[kEsc].defaults.code = c.defaults;

    const KeyTableDownload download = DownloadKeyTable(channel, maps, readAll.keyTable, keys, macros);

    ASSERT_EQ(download.result, link::kOk);
    EXPECT_EQ(DeviceCodeOfLayout(kEsc), c.expected);
    // A missing macro takes no slot, so no macro needs sending.
    EXPECT_TRUE(download.image.slotMacros.empty());

    // The page's own clean-up of the key list agrees with what was sent.
    std::vector<store::KeyMapEntry> list = keys;
    // Exactly one entry, Esc, is dropped, and the code left behind matches the code the download
    // sent.
    EXPECT_EQ(DropMissingMacroAssignments(list, macros.Macros().size()), 1);
    EXPECT_EQ(list[kEsc].current.code, c.expected);
}

// In DefaultIsMacroToo the stored default also names a missing macro, so Esc falls past both to
// {0x20, 0x00, 0x29}, the layout's own code for Esc.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingMacroTest,
    ::testing::Values(FallbackCase{"StoredDefault", {0x70, 2, 0}, {0x30, 0xE9, 0x00}, {0x30, 0xE9, 0x00}},
                      FallbackCase{"RepeatedMacro", {0x71, 200, 3}, {0x20, 0x00, 0x29}, {0x20, 0x00, 0x29}},
                      FallbackCase{"DefaultIsMacroToo", {0x70, 5, 0}, {0x70, 9, 0}, {0x20, 0x00, 0x29}}),
    [](const ::testing::TestParamInfo<FallbackCase>& param) { return std::string(param.param.name); });

TEST_F(KeyboardModelFixture, WithoutAnyMacroListEveryMacroFallsBack) {
    Attach();
    // No AddMacro was called, so the store is empty, even macro 0 is missing, and key A reverts to
    // its layout default.
    keys[kKeyA].current.code = {0x70, 0, 0};
    const KeyTableDownload download = DownloadKeyTable(channel, maps, readAll.keyTable, keys, macros);
    ASSERT_EQ(download.result, link::kOk);
    EXPECT_EQ(DeviceCodeOfLayout(kKeyA), KeyboardDefaultCode(kKeyA));
}

TEST_F(KeyboardModelFixture, RefusedMiddleFrameReturnsTheRefusalAndStops) {
    Attach();
    // onFrame counts from 1, so the fourth key-table write frame is answered with a failing
    // status.
    sim.keyboard->InjectFault(
        {.kind = sim::SimFault::Kind::Status, .command = kWriteKeyTableCode, .onFrame = 4, .status = 0xFE});
    keys[kKeyA].current.code = {0x20, 0x00, 0x05};

    const KeyTableDownload download = DownloadKeyTable(channel, maps, readAll.keyTable, keys, macros);

    EXPECT_EQ(download.result, link::kDeviceError);
    // The refused fourth frame is counted, and no frame after it is sent.
    EXPECT_EQ(FramesWithCode(*sim.keyboard, kWriteKeyTableCode).size(), 4u);
    // The refused transfer is still closed on the device.
    EXPECT_EQ(Ends(), 1);
}

TEST_F(KeyboardModelFixture, KeyTableBankOtherThanZeroSendsNothing) {
    Attach();
    // Only bank 0 is accepted for the key table; bank 1 is rejected before any frame goes out.
    const KeyTableDownload download = DownloadKeyTable(channel, maps, readAll.keyTable, keys, macros, 1);
    EXPECT_EQ(download.result, link::kInvalidArgument);
    EXPECT_TRUE(sim.keyboard->ReceivedFrames().empty());
}

TEST_F(KeyboardModelFixture, KeyTableWithoutConnectionSendsNothing) {
    Attach();
    // Dropping the connection after Attach makes the download answer kNoAnswer without sending.
    channel.SetConnected(false);
    const KeyTableDownload download = DownloadKeyTable(channel, maps, readAll.keyTable, keys, macros);
    EXPECT_EQ(download.result, link::kNoAnswer);
    EXPECT_TRUE(sim.keyboard->ReceivedFrames().empty());
}

TEST_F(KeyboardModelFixture, MacroAreaHoldsTheImageTheStoreBuilds) {
    Attach();
    const int first = AddMacro(4);
    const int second = AddMacro(7);
    keys[kKeyA].current.code = {0x70, static_cast<std::uint8_t>(second), 0};
    keys[kKeyS].current.code = {0x70, static_cast<std::uint8_t>(first), 0};
    // Info byte 6 counts units of kMacroAreaUnit; a value of 1 gives the 128-byte area noted in a
    // later test.
    const std::size_t area = std::size_t{readAll.info[6]} * kMacroAreaUnit;

    // The image is built only to learn slotMacros in the order the key-table download would use;
    // no channel is involved, so nothing is sent here.
    const KeyTableImage image =
        BuildKeyTableImage(readAll.keyTable, readAll.info[5], maps, keys, macros.Macros().size());
    const MacroDownload download = DownloadMacros(channel, macros, image.slotMacros, readAll.info[6]);

    ASSERT_EQ(download.result, link::kOk);
    EXPECT_TRUE(download.sent);
    // {second, first} follows slot order, because key A, which uses `second`, comes before key S.
    const store::MacroImage expected = macros.BuildMacroImage({second, first}, area);
    ASSERT_EQ(expected.status, store::MacroImageStatus::Built);
    const auto deviceArea = sim.keyboard->MacroArea();
    ASSERT_GE(deviceArea.size(), expected.bytes.size());
    // Only the built bytes are compared, since the device area may be longer than the image.
    EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(), deviceArea.begin()));
    EXPECT_EQ(Begins(), 1);
    EXPECT_EQ(Ends(), 1);
}

TEST_F(KeyboardModelFixture, MacrosTooLargeForTheAreaSendNothingAndTellTheSurplus) {
    Attach();
    const int big = AddMacro(40); // 16 header + 2 offset + 4 + 160 bytes > 128
    // An area of one unit is passed directly rather than info byte 6, so the 40-event macro cannot
    // fit.
    const MacroDownload download = DownloadMacros(channel, macros, {big}, 1);
    EXPECT_NE(download.result, link::kOk);
    EXPECT_FALSE(download.sent);
    EXPECT_GT(download.surplusEvents, 0);
    // Not even a begin frame reaches the keyboard when the macros do not fit.
    EXPECT_TRUE(sim.keyboard->ReceivedFrames().empty());
}

TEST_F(KeyboardModelFixture, NoMacrosInUseSendsNoMacroArea) {
    Attach();
    AddMacro(3);
    // An empty slot list means no macro is in use, so the stored macro stays unsent and the result
    // is still kOk.
    const MacroDownload download = DownloadMacros(channel, macros, {}, readAll.info[6]);
    EXPECT_EQ(download.result, link::kOk);
    EXPECT_FALSE(download.sent);
    EXPECT_TRUE(FramesWithCode(*sim.keyboard, kWriteMacroCode).empty());
}

} // namespace
} // namespace holta::devices::test

namespace holta::devices::test {
namespace {

constexpr std::uint8_t kReadInfoCode = 0x03;

TEST_F(KeyboardModelFixture, KeyAssignmentsSendTheMacrosThenTheKeysThatUseThem) {
    Attach();
    const int first = AddMacro(3);
    const int second = AddMacro(5);
    keys[kKeyA].current.code = {0x71, static_cast<std::uint8_t>(second), 4};
    keys[kKeyS].current.code = {0x70, static_cast<std::uint8_t>(first), 0};
    keys[kKeyD].current.code = {0x70, 7, 0}; // deleted macro

    const KeyAssignmentDownload download =
        DownloadKeyAssignments(channel, maps, readAll.keyTable, keys, macros);

    ASSERT_EQ(download.result, link::kOk);
    EXPECT_EQ(download.surplusEvents, 0);
    EXPECT_EQ(DeviceCodeOfLayout(kKeyA), (store::KeyCode{0x71, 0, 4}));
    EXPECT_EQ(DeviceCodeOfLayout(kKeyS), (store::KeyCode{0x70, 1, 0}));
    // Macro 7 is not in the store, so key D gets its layout default here as it does in
    // DownloadKeyTable.
    EXPECT_EQ(DeviceCodeOfLayout(kKeyD), KeyboardDefaultCode(kKeyD));
    const store::MacroImage expected =
        macros.BuildMacroImage({second, first}, std::size_t{readAll.info[6]} * kMacroAreaUnit);
    const auto area = sim.keyboard->MacroArea();
    EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(), area.begin()));
    // Macro area first, key table after it.
    const auto frames = sim.keyboard->ReceivedFrames();
    const auto firstKeyFrame =
        std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f[3] == kWriteKeyTableCode; });
    const auto lastMacroFrame =
        std::find_if(frames.rbegin(), frames.rend(), [](const auto& f) { return f[3] == kWriteMacroCode; });
    ASSERT_NE(firstKeyFrame, frames.end());
    ASSERT_NE(lastMacroFrame, frames.rend());
    // base() points one past the last macro frame, so this strict check needs every macro frame
    // before the first key-table frame, with at least one other frame between them.
    EXPECT_LT(lastMacroFrame.base() - frames.begin(), firstKeyFrame - frames.begin());
}

TEST_F(KeyboardModelFixture, MacrosThatDoNotFitKeepTheKeyTableUnsent) {
    sim.keyboard->SetInfoByte(6, 1); // a 128-byte macro area
    Attach();
    keys[kKeyA].current.code = {0x70, static_cast<std::uint8_t>(AddMacro(40)), 0};
    const auto before = sim.keyboard->KeyTable();

    const KeyAssignmentDownload download =
        DownloadKeyAssignments(channel, maps, readAll.keyTable, keys, macros);

    EXPECT_NE(download.result, link::kOk);
    EXPECT_GT(download.surplusEvents, 0);
    // The key table is unchanged because the size check fails before either area is written.
    EXPECT_EQ(sim.keyboard->KeyTable(), before);
    EXPECT_TRUE(FramesWithCode(*sim.keyboard, kWriteKeyTableCode).empty());
    EXPECT_TRUE(FramesWithCode(*sim.keyboard, kWriteMacroCode).empty());
}

TEST_F(KeyboardModelFixture, RefusedInformationReadStopsTheDownloadBeforeAnyWrite) {
    Attach();
    // repeat refuses every information read, so both downloads below meet the refusal, not just
    // the first.
    sim.keyboard->InjectFault({.kind = sim::SimFault::Kind::Status,
                               .command = kReadInfoCode,
                               .onFrame = 1,
                               .repeat = true,
                               .status = 0xFE});
    keys[kKeyA].current.code = {0x20, 0x00, 0x05};
    EXPECT_EQ(DownloadKeyTable(channel, maps, readAll.keyTable, keys, macros).result, link::kDeviceError);
    EXPECT_EQ(DownloadKeyAssignments(channel, maps, readAll.keyTable, keys, macros).result,
              link::kDeviceError);
    // No begin frame was counted, which shows the refusal comes from a read made before any
    // transfer opens.
    EXPECT_EQ(Begins(), 0);
    EXPECT_TRUE(FramesWithCode(*sim.keyboard, kWriteKeyTableCode).empty());
}

} // namespace
} // namespace holta::devices::test
