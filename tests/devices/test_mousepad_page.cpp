/*
 * Drives the mouse-pad device page against a simulated pad through the shared DevicePageFixture.
 * Tests read the pad, change light settings through the page, then check the bytes the pad holds,
 * the profile file on disk and what a later read gives back. Further tests cover streamed LED
 * frames when the pad is unplugged, pad events, the power report, the picture's zone buttons, a
 * screenshot render, and MousePadLightEngine's effect steps from a fixed start.
 */
#include "controls/CDeviceKeyButtonUI.h"
#include "devicelink/discovery/Discovery.h"
#include "devicelink/manager/DeviceManager.h"
#include "devices/effects/LightTables.h"
#include "devices/mousepad/CQuillonMousePadDevice.h"
#include "devices/mousepad/MousePadLightEngine.h"
#include "devices/mousepad/MousePadPicture.h"
#include "devices/mousepad/MousePadScreenshot.h"
#include "devices/mousepad/MousePadSettings.h"
#include "sim/SimTransport.h"
#include "device_page_fixture.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using test::FileBytes;

// PadBlock reads the pad's settings from offset 0. As these tests use it, byte 1 is the mode code,
// 2 the brightness, 3 the speed byte, 4 the fx and 6 to 8 red, green and blue.
struct MousePadPageFixture : test::DevicePageFixture<CQuillonMousePadDevice, link::DeviceKind::MousePad> {
    std::vector<std::uint8_t> PadBlock() const { return sim.mousePad->Settings(0, kPadSettingsSize); }
    // The pad's code of a light mode, from the shipped effect list.
    std::uint8_t CodeOf(std::uint8_t mode) const { return page->ModeCodes().at(mode); }
};

// After ReadAll, the page's info block matches the pad's and the profile holds the pad's light,
// saved to the profile file. The page's settings block matches the pad's byte for byte.
TEST_F(MousePadPageFixture, ReadAllFillsTheInformationAndTakesThePadsLightIntoTheProfile) {
    ReadAll();
    const auto info = sim.mousePad->InfoBlock();
    EXPECT_TRUE(std::equal(info.begin(), info.end(), page->Info().begin()));
    // The simulated pad's onboard profile 0: mode code 1 (the wave), full
    // brightness, 4 - speed = 2, multi-colour, red.
    EXPECT_EQ(page->ActiveOnboardProfile(), 0);
    const store::LightInfoRecord light = page->LightInfo();
    EXPECT_EQ(light.selectItem, 0);
    EXPECT_EQ(light.light, 4);
    EXPECT_EQ(light.speed, 2);
    EXPECT_EQ(light.multiColor, 1);
    EXPECT_EQ((std::array{light.red, light.green, light.blue}), (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_TRUE(FileBytes(ProfilePath()).contains("\"Red\" : 255"));
    const auto block = page->SettingsBlock();
    const auto pad = PadBlock();
    EXPECT_TRUE(std::equal(block.begin(), block.end(), pad.begin()));
}

// Each case gives the mode, brightness, speed and fx to apply, then what the pad should hold and
// what a later read should restore.
struct RoundTripCase {
    const char* name;
    std::uint8_t mode, brightness, speed, fx;
    // What the pad holds afterwards (mode as an index into the code list)…
    std::uint8_t sentMode, sentBrightness, sentSpeedByte, sentFx;
    // …and what a read of it gives back.
    std::uint8_t readMode, readSpeed;
};

TEST_F(MousePadPageFixture, SettingsRoundTripThroughThePad) {
    ReadAll();
    // Speed goes out as 4 − speed: 4 sends 0, 1 sends 3 and 0 sends 4. Modes 9 and 120 go out as
    // mode 0. Brightness 250 and speed 77 run as 4, so speed 77 sends 0, and fx 9 runs as 1.
    const RoundTripCase cases[] = {
        {"mode 9 goes out as mode 0, speed 0 as 4", 9, 2, 0, 0, 0, 2, 4, 0, 0, 0},
        {"static at top speed", 3, 4, 4, 1, 3, 4, 0, 1, 3, 4},
        {"off", 8, 1, 2, 0, 8, 1, 2, 0, 8, 2},
        {"paired pulse", 7, 3, 1, 1, 7, 3, 3, 1, 7, 1},
        {"hand-edited values out of range", 120, 250, 77, 9, 0, 4, 0, 1, 0, 4},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        store::LightInfoRecord light = page->LightInfo();
        light.selectItem = c.mode;
        light.light = c.brightness;
        light.speed = c.speed;
        light.fx = c.fx;
        light.red = 10;
        light.green = 20;
        light.blue = 30;
        page->ApplyLightInfo(light);
        ASSERT_TRUE(WaitIdle());
        const auto block = PadBlock();
        EXPECT_EQ(block[1], CodeOf(c.sentMode));
        EXPECT_EQ(block[2], c.sentBrightness);
        EXPECT_EQ(block[3], c.sentSpeedByte);
        EXPECT_EQ(block[4], c.sentFx);
        EXPECT_EQ((std::array{block[6], block[7], block[8]}), (std::array<std::uint8_t, 3>{10, 20, 30}));

        // Forget the values locally, then read them back from the pad.
        store::LightInfoRecord other = light;
        // Overwriting the profile with other values means the checks below can only pass if the
        // values come back from the pad read.
        other.selectItem = 1;
        other.speed = 3;
        page->Profile().WriteLightInfo(other);
        int result = link::kNoAnswer;
        // The result starts at kNoAnswer, so a callback that never runs fails the check.
        page->ReadSettingsFromDevice([&](int r) { result = r; });
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(result, link::kOk);
        const store::LightInfoRecord back = page->LightInfo();
        EXPECT_EQ(back.selectItem, c.readMode);
        EXPECT_EQ(back.speed, c.readSpeed);
    }
}

TEST_F(MousePadPageFixture, SettingsWriteCarriesTheFurtherBytesAndReportsARefusal) {
    // Bytes 9-20 hold values the page does not edit; they go back unchanged.
    PadSettingsBlock seeded = PadSettingsFromRecord(PadBlock());
    for (std::size_t i = 9; i < seeded.size(); ++i) {
        seeded[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    ASSERT_EQ(WritePadSettings(record->channel, seeded, 0), link::kOk);
    ReadAll();
    store::LightInfoRecord light = page->LightInfo();
    light.selectItem = 4;
    page->ApplyLightInfo(light);
    ASSERT_TRUE(WaitIdle());
    const auto block = PadBlock();
    EXPECT_EQ(block[1], CodeOf(4));
    for (std::size_t i = 9; i < kPadSettingsSize; ++i) {
        EXPECT_EQ(block[i], 0xA0 + i) << "byte " << i;
    }

    // A refused write is reported, not taken for success.
    sim.mousePad->InjectFault({.kind = sim::SimFault::Kind::Status, .command = 0x06, .onFrame = 1});
    QSignalSpy failures(page.get(), &CQuillonUSBDevice::commandFailed);
    int result = link::kOk;
    page->DownloadSettings([&](int r) { result = r; });
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(result, link::kOk);
    EXPECT_EQ(failures.count(), 1);
}

TEST_F(MousePadPageFixture, LightChangeIsSavedSentAndStreamed) {
    ReadAll();
    store::LightInfoRecord light = page->LightInfo();
    light.selectItem = 3; // static
    light.light = 4;
    light.multiColor = 0;
    light.red = 0;
    light.green = 200;
    light.blue = 100;
    page->ApplyLightInfo(light);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(PadBlock()[1], CodeOf(3));
    EXPECT_TRUE(FileBytes(ProfilePath()).contains("\"SelectItem\" : 3"));
    EXPECT_TRUE(FileBytes(ProfilePath()).contains("\"Green\" : 200"));

    // Every one of the 15 LEDs streams the colour scaled by full brightness.
    // The frame reaches the pad in several packets: wait for its last LED.
    ASSERT_TRUE(QTest::qWaitFor([this] {
        const auto streamed = sim.mousePad->LightFrame();
        return streamed[1] == 199 && streamed[3 * (kPadLedCount - 1) + 1] == 199;
    }, 5000));
    const auto frame = sim.mousePad->LightFrame();
    for (int led = 0; led < kPadLedCount; ++led) {
        EXPECT_EQ(frame[3 * led], 0) << "LED " << led;
        EXPECT_EQ(frame[3 * led + 1], 199) << "LED " << led;
        EXPECT_EQ(frame[3 * led + 2], 99) << "LED " << led;
    }
    // The byte right after the last LED's three bytes stays 0.
    EXPECT_EQ(frame[3 * kPadLedCount], 0);
}

TEST_F(MousePadPageFixture, RemovalWhileStreamingStopsTheFramesAtOnce) {
    ReadAll();
    store::LightInfoRecord light = page->LightInfo();
    light.selectItem = 0; // the wave changes every frame
    light.speed = 4;
    page->ApplyLightInfo(light);
    ASSERT_TRUE(WaitIdle());
    // More than five sent frames shows that streaming is running before the unplug.
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->FrameCounts().sent > 5; }, 5000));

    // Unplugged but not yet noticed: frames fail, and each failure rests the
    // thread 200 ms instead of spinning.
    sim.transport->Unplug(sim.mousePadNode);
    const PadFrameCounts unplugged = page->FrameCounts();
    QTest::qWait(500);
    const PadFrameCounts failing = page->FrameCounts();
    EXPECT_EQ(failing.sent, unplugged.sent);
    // Over the 500 ms wait no frame counts as sent, and the failure count must rise by between 1
    // and 4.
    EXPECT_GE(failing.failed - unplugged.failed, 1U);
    EXPECT_LE(failing.failed - unplugged.failed, 4U);

    // Once the removal is seen nothing more is tried.
    Pass();
    ASSERT_FALSE(page->IsConnected());
    QTest::qWait(50);
    const PadFrameCounts removed = page->FrameCounts();
    QTest::qWait(400);
    EXPECT_EQ(page->FrameCounts().sent, removed.sent);
    EXPECT_EQ(page->FrameCounts().failed, removed.failed);

    // The pad comes back and is lit again after its read.
    sim.transport->Plug(sim::MousePadNode(), sim.mousePad);
    Pass();
    ASSERT_TRUE(page->IsConnected());
    ReadAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->FrameCounts().sent > removed.sent; }, 5000));
    // Destroying the page while it may still be streaming runs its teardown inside the test;
    // SUCCEED records that the test got this far.
    page.reset();
    SUCCEED();
}

// The event wire is open but the receiver is not until StartEventReader. Events 0x0403 and 0x1123
// must not raise synchronisationRequested within 150 ms. Event 0x0401, sent after a brightness
// change written straight to the pad, must raise it and lead the page to the new value.
TEST_F(MousePadPageFixture, SyncEventAsksForSynchronisationAndOtherCodesAreIgnored) {
    ASSERT_TRUE(record->eventWired.IsOpen());
    EXPECT_FALSE(record->eventReceiver.IsOpen());
    page->StartEventReader(false);
    QSignalSpy sync(page.get(), &CQuillonUSBDevice::synchronisationRequested);
    sim.transport->SendEvent(sim.mousePadNode, 0x0403);
    sim.transport->SendEvent(sim.mousePadNode, 0x1123);
    QTest::qWait(150);
    EXPECT_EQ(sync.count(), 0);

    // The brightness changed on the pad itself; the pad asks to be read
    // again, and the page takes the change.
    ReadAll();
    PadSettingsBlock changed = PadSettingsFromRecord(PadBlock());
    // Picks 2 if the current brightness is 1 and 1 otherwise, so the later wait can only pass on a
    // fresh read.
    changed[2] = page->LightInfo().light == 1 ? 2 : 1;
    ASSERT_EQ(WritePadSettings(record->channel, changed, 0), link::kOk);
    sim.transport->SendEvent(sim.mousePadNode, 0x0401);
    EXPECT_TRUE(sync.wait(5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->LightInfo().light == changed[2]; }, 5000));
    EXPECT_EQ(page->LightInfo().light, changed[2]);
    page->StopEventReader(false);
}

// powerStatusRead carries the pad's report as a byte array, and all six bytes are compared.
TEST_F(MousePadPageFixture, PowerStatusIsReadAsThePadReportsIt) {
    QSignalSpy power(page.get(), &CQuillonUSBDevice::powerStatusRead);
    page->ReadPowerFromDevice();
    ASSERT_TRUE(power.wait(5000));
    const QByteArray bytes = power.at(0).at(0).toByteArray();
    EXPECT_EQ(bytes, QByteArray("\x64\x00\x00\x00\x00\x01", 6));
}

TEST_F(MousePadPageFixture, HandEditedProfileValuesAreClampedBeforeUse) {
    // A profile with every light value out of range, loaded as a user might
    // import it; the page must neither read outside a table nor send it.
    const auto file = ProfilePath().parent_path() / "odd.Json";
    {
        std::ofstream out(file);
        // Every light value is out of range: mode 77, brightness 200, speed 99, fx 5 and
        // multi-colour 3.
        out << R"({"Device":[{"LightInfo":{"SelectItem":77,"Light":200,"Speed":99,"Fx":5,"MultiColor":3,)"
            << R"("Red":1,"Green":2,"Blue":3}}]})";
    }
    ReadAll();
    page->LoadProfile(file);
    int result = link::kNoAnswer;
    page->DownloadSettings([&](int r) { result = r; });
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(result, link::kOk);
    const auto block = PadBlock();
    // The download must send mode 0, brightness 4 and speed byte 0, which is speed 4, with bytes 4
    // and 5 both at 1.
    EXPECT_EQ(block[1], CodeOf(0));
    EXPECT_EQ(block[2], 4);
    EXPECT_EQ(block[3], 0);
    EXPECT_EQ(block[4], 1);
    EXPECT_EQ(block[5], 1);
}

// LoadDefaultProfile must replace the changed values with mode 0 and colour 0/255/128, save them
// to the profile file and emit lightInfoChanged exactly once.
TEST_F(MousePadPageFixture, DefaultProfileReplacesTheValuesAndIsSaved) {
    store::LightInfoRecord light = page->LightInfo();
    light.selectItem = 4;
    light.green = 17;
    page->ApplyLightInfo(light);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(FileBytes(ProfilePath()).contains("\"Green\" : 17"));
    QSignalSpy shown(page.get(), &CQuillonMousePadDevice::lightInfoChanged);
    page->LoadDefaultProfile();
    const store::LightInfoRecord back = page->LightInfo();
    EXPECT_EQ(back.selectItem, 0);
    EXPECT_EQ((std::array{back.red, back.green, back.blue}), (std::array<std::uint8_t, 3>{0, 255, 128}));
    EXPECT_TRUE(FileBytes(ProfilePath()).contains("\"Green\" : 255"));
    EXPECT_EQ(shown.count(), 1);
}

// SwitchProfile must adopt the new file and send its light: mode 2, brightness 3, speed 1 as byte
// 4 − 1 = 3, and colour 9/8/7.
TEST_F(MousePadPageFixture, SwitchingProfilesSendsTheNewLight) {
    ReadAll();
    const auto other = ProfilePath().parent_path() / "other.Json";
    {
        std::ofstream out(other);
        out << R"({"Device":[{"LightInfo":{"SelectItem":2,"Light":3,"Speed":1,"Red":9,"Green":8,"Blue":7}}]})";
    }
    int result = link::kNoAnswer;
    page->SwitchProfile(other, [&](int r) { result = r; });
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(result, link::kOk);
    EXPECT_EQ(page->ProfileFile(), other);
    const auto block = PadBlock();
    EXPECT_EQ(block[1], CodeOf(2));
    EXPECT_EQ(block[2], 3);
    EXPECT_EQ(block[3], 3);
    EXPECT_EQ((std::array{block[6], block[7], block[8]}), (std::array<std::uint8_t, 3>{9, 8, 7}));
}

// Each light button is found in SelectPanel by the name light_N and must be the one LightButton(N)
// returns; the index one past the last LED gives null.
TEST_F(MousePadPageFixture, PictureZonesAreTheLightButtonsAndShowTheLeds) {
    MousePadPicture* picture = page->Picture();
    auto* panel = page->findChild<QWidget*>(QStringLiteral("SelectPanel"));
    ASSERT_NE(panel, nullptr);
    for (int led = 0; led < kPadLedCount; ++led) {
        auto* button = panel->findChild<controls::CDeviceKeyButtonUI*>(QStringLiteral("light_%1").arg(led));
        ASSERT_NE(button, nullptr) << "LED " << led;
        EXPECT_EQ(page->LightButton(led), button);
    }
    EXPECT_EQ(page->LightButton(kPadLedCount), nullptr);

    // Shows the page off screen at 900 × 440, so the picture lays out its zones; processEvents
    // runs that layout before any geometry is read.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(900, 440);
    page->show();
    QCoreApplication::processEvents();
    const QRectF pad = picture->PadRect();
    // Zones lie on the pad, apart, and mirrored LEDs face each other.
    for (int a = 0; a < kPadLedCount; ++a) {
        const QRect zone = picture->ZoneButton(a)->geometry();
        EXPECT_TRUE(pad.contains(QRectF(zone))) << "LED " << a;
        for (int b = a + 1; b < kPadLedCount; ++b) {
            EXPECT_FALSE(zone.intersects(picture->ZoneButton(b)->geometry())) << a << " and " << b;
        }
    }
    // LEDs i and kPadLedCount − i (1 with 14 up to 7 with 8) must sit mirrored about the pad's
    // vertical centre line, at the same height, within 2 pixels.
    for (int i = 1; i <= 7; ++i) {
        const QPointF one = QRectF(picture->ZoneButton(i)->geometry()).center();
        const QPointF two = QRectF(picture->ZoneButton(kPadLedCount - i)->geometry()).center();
        EXPECT_NEAR(one.x() + two.x(), 2 * pad.center().x(), 2.0) << "pair " << i;
        EXPECT_NEAR(one.y(), two.y(), 2.0) << "pair " << i;
    }

    // After SendLightFrame the zone button splits the colour word back into colour 0x00FF00 and
    // level 200.
    page->SetLedColour(5, 0xC8'00FF'00u); // green at 200
    page->SetLedColour(6, 0x00'FF00'00u); // brightness 0: unlit
    ASSERT_TRUE(page->SendLightFrame());
    EXPECT_TRUE(picture->ZoneButton(5)->IsLit());
    EXPECT_EQ(picture->ZoneButton(5)->LightColour(), 0x00FF00u);
    EXPECT_EQ(picture->ZoneButton(5)->LightLevel(), 200);
    EXPECT_FALSE(picture->ZoneButton(6)->IsLit());
    page->hide();
}

// Renders the page from the default data into a temporary folder and checks that a non-empty image
// was written; if HOLTA_KEEP_SCREENSHOT is set, a copy is also saved to that path.
TEST(MousePadScreenshot, RendersThePage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mousepad.png"));
    const store::DataFolders folders(HOLTA_SOURCE_DATA_DIR "/DefaultData", dir.filePath("user").toStdString(),
                                     dir.filePath("config").toStdString());
    ASSERT_TRUE(RenderMousePadPageScreenshot(file, folders));
    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 0);
    if (const char* keep = std::getenv("HOLTA_KEEP_SCREENSHOT")) {
        image.save(QString::fromUtf8(keep));
    }
}

// The pad's own effect steps, from a fixed start.

TEST(MousePadLightEngine, WaveRunsRoundTheEdgeSevenHuesPerLed) {
    // Wave mode at full level with multi-colour: LEDs are 7 hues apart, so LED 14 sits at 14 × 7 =
    // 98.
    MousePadLightEngine engine;
    store::LightInfoRecord light;
    light.selectItem = 0;
    light.light = 4;
    light.fx = 1;
    light.multiColor = 1;
    engine.Select(light);
    // 191 steps: the counter is at its last value, so LED 0 starts again at hue 0.
    for (int i = 0; i < 191; ++i) {
        engine.Step(0);
    }
    const auto leds = engine.Leds();
    const struct {
        int led;
        std::size_t hue;
    } expected[] = {{0, 0}, {1, 7}, {14, 98}};
    for (const auto& e : expected) {
        const Rgb hue = Wheel(e.hue);
        EXPECT_EQ(leds[e.led], (LedColour{hue.m_red, hue.m_green, hue.m_blue, 255})) << "LED " << e.led;
    }

    // One colour: brightness along the first 89 entries of the wave curve,
    // level × curve ÷ 256; an index past them goes back by 89.
    light.multiColor = 0;
    light.red = 255;
    light.light = 4;
    const struct {
        // In the 81-step case LED 14 reads 82 + 14 × 7 = 180, which comes back by 89 twice to
        // reach 2.
        int steps;   // the counter ends one below; LED 0 reads one above it
        std::array<std::pair<int, std::size_t>, 4> ledCurve;
    } singleCases[] = {
        {95, {{{0, 7}, {1, 14}, {12, 2}, {14, 16}}}},    // counter 95: index 96 is 7
        {81, {{{0, 82}, {1, 0}, {2, 7}, {14, 2}}}},      // 89 is 0 again, never 89-95
        {88, {{{0, 0}, {1, 7}, {12, 84}, {13, 2}}}},
    };
    for (const auto& c : singleCases) {
        MousePadLightEngine single;
        single.Select(light);
        for (int i = 0; i < c.steps; ++i) {
            single.Step(0);
        }
        for (const auto& [led, index] : c.ledCurve) {
            EXPECT_EQ(single.Leds()[led].m_brightness, Scaled(255, Wave(index)))
                << c.steps << " steps, LED " << led;
        }
    }
}

// The paired pulse lights LEDs 1 and 14 together at the fade level for 7, and LED 0 belongs to no
// pair. The single-LED pulse lights LED 0 alone at the fade level for 6 after three steps.
TEST(MousePadLightEngine, PulsesLightMirroredPairsAndSingleLeds) {
    store::LightInfoRecord light;
    light.light = 4;
    light.fx = 1;
    light.red = 255;

    light.selectItem = 7; // paired pulse: the first pair lights on the third step
    MousePadLightEngine paired;
    paired.Select(light);
    paired.Step(0);
    paired.Step(0);
    EXPECT_EQ(paired.Leds()[1].m_brightness, 0);
    paired.Step(0);
    const std::uint8_t lit = Scaled(255, FadeIntensity(255, 7));
    EXPECT_EQ(paired.Leds()[1].m_brightness, lit);
    EXPECT_EQ(paired.Leds()[14].m_brightness, lit);
    EXPECT_EQ(paired.Leds()[2].m_brightness, 0);
    EXPECT_EQ(paired.Leds()[0], LedColour{});

    light.selectItem = 6; // LED pulse: LED 0 on its own
    MousePadLightEngine single;
    single.Select(light);
    for (int i = 0; i < 3; ++i) {
        single.Step(0);
    }
    EXPECT_EQ(single.Leds()[0].m_brightness, Scaled(255, FadeIntensity(255, 6)));
    EXPECT_EQ(single.Leds()[14].m_brightness, 0);
}

// Mode 77 runs as the wave and speed 99 as speed 4, with a step period of twice Interval(4).
// Brightness 200 runs as full and multi-colour 9 as on, so after 400 steps every LED is at 255.
TEST(MousePadLightEngine, OutOfRangeValuesRunAsTheNearestValidOnes) {
    store::LightInfoRecord light;
    light.selectItem = 77;
    light.light = 200;
    light.speed = 99;
    light.fx = 5;
    light.multiColor = 9;
    MousePadLightEngine engine;
    engine.Select(light);
    EXPECT_EQ(engine.Mode(), PadMode::Wave);
    EXPECT_EQ(engine.StepPeriodMs(), 2 * Interval(4));
    for (int i = 0; i < 400; ++i) {
        engine.Step(i);
    }
    for (const LedColour& led : engine.Leds()) {
        EXPECT_EQ(led.m_brightness, 255);
    }
}

} // namespace
} // namespace holta::devices
