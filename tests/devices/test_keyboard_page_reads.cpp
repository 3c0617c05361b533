#include "devices/keyboard/CQuillonKeyboardDevice.h"
#include "sim/FactoryLayout.h"
#include "device_page_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using test::FileBytes;

constexpr std::uint8_t kReadKeyTable = 0x07;
constexpr std::uint8_t kReadKeyLedTable = 0x1B;
constexpr std::uint8_t kReadSettings = 0x05;
constexpr std::size_t kLayoutA = 64;
constexpr store::KeyCode kCodeB{0x20, 0x00, 0x05};

// Everything of the keyboard's memory that a download could change.
struct KeyboardMemory {
    std::vector<std::uint8_t> keys;
    std::vector<std::uint8_t> settings;
    std::vector<std::uint8_t> colours;
    std::vector<std::uint8_t> macros;
    bool operator==(const KeyboardMemory&) const = default;
};

struct KeyboardReadFixture : test::DevicePageFixture<CQuillonKeyboardDevice, link::DeviceKind::Keyboard> {
    KeyboardMemory Memory() const {
        return {sim.keyboard->KeyTable(), sim.keyboard->Settings(0, 5 * 25 + 26), sim.keyboard->KeyColours(0),
                sim.keyboard->MacroArea()};
    }
    // The user gives A another code and saves; returns the save's result.
    int EditAndSaveA(const store::KeyCode& code) {
        auto keys = page->KeyList();
        keys[kLayoutA].current.code = code;
        page->SetKeyEntry(kLayoutA, keys[kLayoutA]);
        int result = link::kOk;
        page->SaveKeys([&](int r, int) { result = r; });
        EXPECT_TRUE(WaitIdle());
        return result;
    }
    int Switch() {
        const auto other = std::filesystem::path(userData.path().toStdString()) / "keyboard" / "other.Json";
        std::filesystem::remove(other);
        std::filesystem::copy_file(ProfilePath(), other);
        int result = link::kOk;
        page->SwitchProfile(other, [&](int r, int) { result = r; });
        EXPECT_TRUE(WaitIdle());
        return result;
    }
};

struct FailedReadCase {
    const char* name;
    sim::SimFault fault;
    bool readBefore;   // a good read came first
};

struct FailedRead : KeyboardReadFixture, ::testing::WithParamInterface<FailedReadCase> {};

// A read-all that fails half-way, in any of the ways a keyboard can fail,
// leaves the keyboard exactly as it was however the user goes on.
TEST_P(FailedRead, NeverReachesTheKeyboard) {
    const FailedReadCase& c = GetParam();
    std::vector<std::uint8_t> tableBefore;
    KeyboardMaps mapsBefore;
    if (c.readBefore) {
        ReadAll();
        ASSERT_TRUE(page->IsRead());
        tableBefore = page->KeyTableCopy();
        mapsBefore = page->Maps();
    }
    const KeyboardMemory before = Memory();

    sim.keyboard->InjectFault(c.fault);
    QSignalSpy failures(page.get(), &CQuillonUSBDevice::commandFailed);
    ReadAll();
    EXPECT_FALSE(page->IsRead());
    EXPECT_EQ(page->KeyTableCopy(), tableBefore);
    EXPECT_EQ(page->Maps(), mapsBefore);
    ASSERT_FALSE(failures.isEmpty());
    EXPECT_EQ(failures.first().at(1).toString(), QStringLiteral("read"));
    if (c.fault.kind == sim::SimFault::Kind::Unplug) {
        Pass();
        sim.keyboardNode = sim.transport->Plug(sim::KeyboardCommandNode(false), sim.keyboard);
        Pass();
        ASSERT_TRUE(page->IsConnected());
    }

    // Key save, profile switch, light and key colours: all refused, and
    // the edits stay in the profile file.
    failures.clear();
    EXPECT_EQ(EditAndSaveA(kCodeB), kNotRead);
    EXPECT_TRUE(FileBytes(ProfilePath()).contains("\"Assignment\" : 2097157"));
    EXPECT_EQ(Switch(), kNotRead);
    store::LightInfoRecord light = page->LightInfo();
    light.selectItem = 2;
    light.red = 17;
    page->ApplyLightInfo(light);
    page->ApplyCustomColours(0, std::vector<store::CustomColour>(170, store::CustomColour{200, 0, 0, 255}));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Memory(), before);
    ASSERT_GE(failures.size(), 4);
    for (const auto& failure : failures) {
        EXPECT_EQ(failure.at(0).toInt(), kNotRead);
    }

    // Once read again, the same save goes through.
    sim.keyboard->ClearFaults();
    ReadAll();
    ASSERT_TRUE(page->IsRead());
    EXPECT_EQ(EditAndSaveA(kCodeB), link::kOk);
    const auto table = sim.keyboard->KeyTable();
    const std::size_t k = sim::KeyboardPositionOfLayout(kLayoutA);
    EXPECT_EQ((store::KeyCode{table[3 * k], table[3 * k + 1], table[3 * k + 2]}), kCodeB);
}

using Kind = sim::SimFault::Kind;
INSTANTIATE_TEST_SUITE_P(
    KeyboardPage, FailedRead,
    ::testing::Values(
        FailedReadCase{"NoAnswerInTheKeyTable", {.kind = Kind::NoAnswer, .command = kReadKeyTable, .onFrame = 3}, false},
        FailedReadCase{"KeyTableRefused", {.kind = Kind::Status, .command = kReadKeyTable, .onFrame = 2}, false},
        FailedReadCase{"KeyLedTableRefused", {.kind = Kind::Status, .command = kReadKeyLedTable, .onFrame = 1}, true},
        FailedReadCase{"SettingsUnanswered", {.kind = Kind::NoAnswer, .command = kReadSettings, .onFrame = 2}, true},
        FailedReadCase{"UnpluggedInTheKeyTable", {.kind = Kind::Unplug, .command = kReadKeyTable, .onFrame = 4}, true}),
    [](const ::testing::TestParamInfo<FailedReadCase>& param) { return std::string(param.param.name); });

TEST_F(KeyboardReadFixture, NothingIsSentBeforeTheFirstRead) {
    const KeyboardMemory before = Memory();
    EXPECT_FALSE(page->IsRead());
    EXPECT_EQ(EditAndSaveA(kCodeB), kNotRead);
    EXPECT_EQ(Switch(), kNotRead);
    EXPECT_EQ(Memory(), before);
}

// Keys the keyboard did not take are kept in the profile file, so a later
// switch or restart does not lose them.
TEST_F(KeyboardReadFixture, RefusedKeySaveKeepsTheEditsInTheProfileFile) {
    ReadAll();
    sim.keyboard->InjectFault({.kind = sim::SimFault::Kind::Status, .command = 0x09, .onFrame = 2});
    QSignalSpy failures(page.get(), &CQuillonUSBDevice::commandFailed);
    EXPECT_NE(EditAndSaveA(kCodeB), link::kOk);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(FileBytes(ProfilePath()).contains("\"Assignment\" : 2097157"));

    // A fresh page on the same file shows the edit.
    page.reset();
    page = std::make_unique<CQuillonKeyboardDevice>(*record, Folders());
    page->LoadProfile(ProfilePath());
    EXPECT_EQ(page->KeyList()[kLayoutA].current.code, kCodeB);
}


// A change made on the keyboard itself reaches the page: the keyboard asks to
// be read again (0x0401 or 0x0402) and the page reads it.
TEST_F(KeyboardReadFixture, SyncRequestReadsTheKeyboardAgain) {
    ReadAll();
    page->StartEventReader(false);
    for (const std::uint16_t request : {0x0401, 0x0402}) {
        SCOPED_TRACE(request);
        const std::uint16_t offset = static_cast<std::uint16_t>(page->ActiveOnboardProfile() * 25);
        auto settings = sim.keyboard->Settings(offset, 26);
        settings[2] = page->LightInfo().light == 1 ? 2 : 1;   // brightness
        ASSERT_EQ(record->channel.BeginTransfer(), link::kOk);
        ASSERT_EQ(record->channel.WriteSettings(settings, offset), link::kOk);
        ASSERT_EQ(record->channel.EndTransfer(), link::kOk);
        sim.transport->SendEvent(sim.keyboardNode, request);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->LightInfo().light == settings[2]; }, 5000));
        ASSERT_TRUE(WaitIdle());
        EXPECT_TRUE(page->IsRead());
    }
    page->StopEventReader(false);
}

struct RemapCase {
    std::size_t key;        // layout position the user remaps
    std::size_t codeOf;     // layout position whose factory code it gets
};

struct Remap : KeyboardReadFixture, ::testing::WithParamInterface<RemapCase> {};

// A key given another key's code is found again when the keyboard is read
// by a new page (restart, replug), shows what the user gave it, and can be
// set back. Neither it nor the key whose code it took moves.
TEST_P(Remap, KeysKeepTheirPlaceAcrossReads) {
    const RemapCase& c = GetParam();
    const auto factory = sim.keyboard->KeyTable();
    ReadAll();
    const store::KeyCode given = KeyboardDefaultCode(c.codeOf);
    auto keys = page->KeyList();
    keys[c.key].current.code = given;
    page->SetKeyEntry(static_cast<int>(c.key), keys[c.key]);
    int result = 0;
    page->SaveKeys([&](int r, int) { result = r; });
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(result, link::kOk);

    page.reset();
    page = std::make_unique<CQuillonKeyboardDevice>(*record, Folders());
    page->LoadProfile(ProfilePath());
    ReadAll();
    ASSERT_TRUE(page->IsRead());
    EXPECT_EQ(page->Maps().position[c.key], sim::KeyboardPositionOfLayout(c.key));
    EXPECT_EQ(page->Maps().position[c.codeOf], sim::KeyboardPositionOfLayout(c.codeOf));
    EXPECT_EQ(page->KeyList()[c.key].current.code, given);

    keys = page->KeyList();
    keys[c.key].current = keys[c.key].defaults;
    page->SetKeyEntry(static_cast<int>(c.key), keys[c.key]);
    page->SaveKeys([&](int r, int) { result = r; });
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(result, link::kOk);
    EXPECT_EQ(sim.keyboard->KeyTable(), factory);
}

INSTANTIATE_TEST_SUITE_P(KeyboardPage, Remap,
                         ::testing::Values(RemapCase{kLayoutA, 89},   // A gets B's code; B lies before A
                                           RemapCase{43, 22}));       // Q gets 1's code; 1 lies after Q

} // namespace
} // namespace holta::devices
