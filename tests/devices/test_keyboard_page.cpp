/*
 * Tests drive a CQuillonKeyboardDevice page against a simulated keyboard reached over a simulated
 * transport, both set up by DevicePageFixture. Most tests first read the keyboard with ReadAll,
 * then edit keys, macros, lights or profiles through the page and wait for its worker to go idle.
 * They then check the simulator's key table, macro area or received frames, or the bytes of the
 * profile file. Faults injected into the simulator (refused status, slow answers) and unplugged
 * nodes show how the page handles failure and removal. Byte 3 of a received frame is read as its
 * command code throughout.
 */
#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "devices/keyboard/CQuillonKeyboardDevice.h"
#include "devices/keyboard/KeyboardDefaultLayout.h"
#include "sim/FactoryLayout.h"
#include "sim/SimTransport.h"
#include "store/MacroImage.h"
#include "store/MacroStore.h"
#include "store/ProfileList.h"
#include "device_page_fixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using test::FileBytes;

struct KeyboardPageFixture : test::DevicePageFixture<CQuillonKeyboardDevice, link::DeviceKind::Keyboard> {
    // Counts the received frames whose command byte equals code; the light tests pass 0x12 to
    // count light frames.
    int FramesOf(std::uint8_t code) const {
        int count = 0;
        for (const auto& f : sim.keyboard->ReceivedFrames()) {
            count += f[3] == code ? 1 : 0;
        }
        return count;
    }
    // The key table holds three bytes per device position, so layout index j is first turned into
    // device position k by the simulator's factory mapping; for k = 10 the code is bytes 30, 31
    // and 32.
    store::KeyCode DeviceCodeOfLayout(std::size_t j) const {
        const auto table = sim.keyboard->KeyTable();
        const std::size_t k = sim::KeyboardPositionOfLayout(j);
        return {table[3 * k], table[3 * k + 1], table[3 * k + 2]};
    }
};

TEST_F(KeyboardPageFixture, ReadAllFillsTheInformationKeyTableAndMaps) {
    ReadAll();
    const auto info = sim.keyboard->InfoBlock();
    EXPECT_TRUE(std::equal(info.begin(), info.end(), page->Info().begin()));
    const auto table = sim.keyboard->KeyTable();
    ASSERT_EQ(page->KeyTableCopy().size(), table.size());
    EXPECT_TRUE(std::equal(table.begin(), table.end(), page->KeyTableCopy().begin()));
    // Every layout key the keyboard has is found at the simulator's position.
    for (std::size_t j : {0U, 22U, 64U, 84U, 108U, 125U}) {
        EXPECT_EQ(page->Maps().position[j], sim::KeyboardPositionOfLayout(j)) << "layout " << j;
    }
}

TEST_F(KeyboardPageFixture, EditedKeyReachesExactlyItsPositionAndIsSaved) {
    ReadAll();
    const auto before = sim.keyboard->KeyTable();
    auto keys = page->KeyList();
    ASSERT_GT(keys.size(), 64U);
    store::KeyMapEntry edited = keys[64];
    edited.current.code = {0x20, 0x00, 0x05};   // A becomes B
    page->SetKeyEntry(64, edited);
    int result = 0;
    page->SaveKeys([&](int r, int) { result = r; });
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(result, link::kOk);

    const auto after = sim.keyboard->KeyTable();
    const std::size_t k = sim::KeyboardPositionOfLayout(64);
    // i / 3 is the device position that byte i belongs to, so only the three bytes of the edited
    // key may differ from the table read before the save.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i / 3 == k) {
            continue;
        }
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    EXPECT_EQ(DeviceCodeOfLayout(64), (store::KeyCode{0x20, 0x00, 0x05}));
    // 2097157 is 0x200005, the stored form 0x20 × 65536 + 0x00 × 256 + 0x05 of the new code.
    EXPECT_TRUE(FileBytes(ProfilePath()).contains("\"Assignment\" : 2097157"));
}

TEST_F(KeyboardPageFixture, MacroKeysSendTheStoreImageAndDanglingMacrosFallBack) {
    ReadAll();
    store::CMacroStore macros(page->UserFolder());
    const auto index = macros.NewMacro();
    ASSERT_TRUE(index.has_value());
    ASSERT_TRUE(macros.SaveMacro(*index, {{10, 0x04, true, 30}, {10, 0x04, false, 40}}));

    auto keys = page->KeyList();
    // The key carries the store's macro index, but the keyboard is expected to receive {0x70, 0,
    // 0}: the macro's place in the image built from the single macro that is in use.
    keys[22].current.code = {0x70, static_cast<std::uint8_t>(*index), 0};
    keys[23].current.code = {0x70, 7, 0};   // no macro 7: the key's default goes out
    page->SetKeyEntry(22, keys[22]);
    page->SetKeyEntry(23, keys[23]);
    int result = 0;
    page->SaveKeys([&](int r, int) { result = r; });
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(result, link::kOk);

    EXPECT_EQ(DeviceCodeOfLayout(22), (store::KeyCode{0x70, 0, 0}));
    EXPECT_EQ(DeviceCodeOfLayout(23), KeyboardDefaultCode(23));
    // Rebuilds the image from that one macro, sized to the simulator's macro area, so its bytes
    // can be compared with the start of the area.
    const auto image = macros.BuildMacroImage(std::vector<int>{*index}, sim.keyboard->MacroArea().size());
    ASSERT_EQ(image.status, store::MacroImageStatus::Built);
    const auto area = sim.keyboard->MacroArea();
    ASSERT_GE(area.size(), image.bytes.size());
    EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.end(), area.begin()));
}

TEST_F(KeyboardPageFixture, RefusalHalfwayThroughASwitchLeavesTheProfileFileAlone) {
    ReadAll();
    // A second profile with other settings to switch to.
    const auto other = std::filesystem::path(userData.path().toStdString()) / "keyboard" / "other.Json";
    std::filesystem::copy_file(ProfilePath(), other);
    const QByteArray before = FileBytes(other);

    // The key table write is refused on its third frame.
    sim.keyboard->InjectFault({.kind = sim::SimFault::Kind::Status, .command = 0x09, .onFrame = 3});
    int result = link::kOk;
    QSignalSpy failures(page.get(), &CQuillonUSBDevice::commandFailed);
    page->SwitchProfile(other, [&](int r, int) { result = r; });
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(result, link::kOk);
    // Exactly one failure is reported, the target file's bytes stay unchanged, the page keeps the
    // other file as its profile and is no longer busy.
    EXPECT_EQ(failures.count(), 1);
    EXPECT_EQ(FileBytes(other), before);
    EXPECT_EQ(page->ProfileFile(), other);
    EXPECT_FALSE(page->IsBusy());
}

TEST_F(KeyboardPageFixture, RemovalDuringReadAllEndsTheWorkerAndThePageGoesCleanly) {
    // Every answer of the keyboard is slow: the read-all is still running
    // when the keyboard goes.
    sim.keyboard->InjectFault({.kind = sim::SimFault::Kind::SlowAnswer, .onFrame = 1, .repeat = true, .delayMs = 50});
    page->ReadAllFromDevice();
    // Waiting for the first frame makes sure the unplug lands after the read has started.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sim.keyboard->ReceivedFrames().empty(); }, 5000));
    // Both the wired and the receiver node go, so no path to the keyboard remains.
    sim.transport->Unplug(sim.keyboardNode);
    sim.transport->Unplug(sim.keyboardReceiverNode);
    Pass();
    EXPECT_FALSE(page->IsConnected());
    ASSERT_TRUE(WaitIdle());
    // The page goes while nothing may still arrive for it.
    page->ReadAllFromDevice();
    page.reset();
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(KeyboardPageFixture, EventReportsSetTheDeviceStateValues) {
    page->StartEventReader(false);
    sim.transport->SendEvent(sim.keyboardNode, 0x1123);
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->DeviceStateValues()[0] == 3; }, 5000));
    EXPECT_EQ(page->DeviceStateValues()[1], 2);

    QSignalSpy sync(page.get(), &CQuillonUSBDevice::synchronisationRequested);
    // 0x0401 is one of the keyboard's requests to be read again, which the page answers with
    // synchronisationRequested.
    sim.transport->SendEvent(sim.keyboardNode, 0x0401);
    EXPECT_TRUE(sync.wait(5000));
    page->StopEventReader(false);
}

TEST_F(KeyboardPageFixture, StreamedEffectSendsFramesOnlyWhenWired) {
    ReadAll();
    store::LightInfoRecord light = page->LightInfo();
    light.selectItem = 30;
    light.multiColor = 0;
    light.red = 255;
    light.light = 4;
    page->ApplyLightInfo(light);
    const std::array<std::int32_t, 6> hostColour{255, 40, 0, 0, 0, 0};
    // Host colour values drive the streamed effect; the wait below ends once the simulator's light
    // frame holds any nonzero byte.
    page->SetHostValues(hostColour);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(QTest::qWaitFor([this] {
        const auto frame = sim.keyboard->LightFrame();
        return std::any_of(frame.begin(), frame.end(), [](std::uint8_t b) { return b != 0; });
    }, 5000));

    // Through the receiver no frame goes out.
    sim.transport->Unplug(sim.keyboardNode);
    Pass();
    ASSERT_TRUE(page->InReceiverMode());
    // Clearing first means only frames sent after the switch to the receiver are examined during
    // the 200 ms wait.
    sim.keyboard->ClearReceivedFrames();
    QTest::qWait(200);
    for (const auto& f : sim.keyboard->ReceivedFrames()) {
        EXPECT_NE(f[3], 0x12) << "light frame through the receiver";
    }
}

TEST_F(KeyboardPageFixture, RemovedKeyboardGetsNoMoreFrames) {
    ReadAll();
    store::LightInfoRecord light = page->LightInfo();
    light.selectItem = 30;
    page->ApplyLightInfo(light);
    const std::array<std::int32_t, 6> hostColour{0, 255, 0, 0, 0, 0};
    page->SetHostValues(hostColour);
    ASSERT_TRUE(WaitIdle());
    auto lightFrames = [this] { return FramesOf(0x12); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return lightFrames() > 0; }, 5000));

    sim.transport->Unplug(sim.keyboardNode);
    sim.transport->Unplug(sim.keyboardReceiverNode);
    Pass();
    ASSERT_FALSE(page->IsConnected());
    // Clearing after the unplug means any light frame counted during the 300 ms wait was sent
    // after removal.
    sim.keyboard->ClearReceivedFrames();
    QTest::qWait(300);
    EXPECT_EQ(lightFrames(), 0);
}

} // namespace
} // namespace holta::devices
