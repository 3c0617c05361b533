/*
 * Checks the engine's timing and setup across effects. It covers how many ticks each effect and
 * speed needs per step, how Advance turns clock readings into ticks and steps, and that Advance
 * reports only steps that change colours. It also covers which effects stream frames, what Select
 * keeps or resets, and the hues and phases seeded on entry. Further tests cover out-of-range
 * settings, which must play like clamped ones, and how the LED list is packed into a byte frame.
 * The last two tests check the shared geometry tables and the pulse curve.
 */
#include "devices/effects/PulseCurve.h"
#include "devices/effects/keyboard/KeyboardLightGeometry.h"
#include "test_keyboard_effects_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace holta::devices {
namespace {

using namespace kbtest;
namespace geo = kbgeometry;

TEST(KeyboardEffectsEngine, TicksPerStepByEffectAndSpeed) {
    const struct {
        std::uint8_t m_effect;
        std::array<std::uint8_t, 5> m_ticks; // speeds 0 to 4
    } cases[] = {
        {1, {10, 8, 5, 3, 1}},
        {5, {10, 8, 5, 3, 1}},
        {26, {10, 8, 5, 3, 1}},
        {23, {10, 8, 5, 3, 1}},
        {27, {10, 8, 5, 3, 1}},
        {16, {3, 3, 3, 3, 3}},
        {18, {3, 3, 3, 3, 3}},
        {29, {2, 2, 2, 2, 2}},
        {30, {1, 0, 0, 0, 0}},
        {10, {10, 8, 5, 3, 1}},
        // Custom playback runs once per tick and paces its own steps.
        {0, {1, 1, 1, 1, 1}},
        {19, {1, 1, 1, 1, 1}},
        {31, {1, 1, 1, 1, 1}},
        {255, {1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        for (std::uint8_t speed = 0; speed < 5; ++speed) {
            auto engine = Started({.m_effect = c.m_effect, .m_speed = speed});
            EXPECT_EQ(engine.TicksPerStep(), c.m_ticks[speed])
                << "effect " << int{c.m_effect} << " speed " << int{speed};
        }
    }
}

// A tick needs the clock to move by more than 1 ms; the step runs on the
// tick that reaches the threshold.
TEST(KeyboardEffectsEngine, AdvanceStepsOnTheThresholdTick) {
    auto engine = Started({.m_effect = 4, .m_speed = 0}); // 10 ticks a step
    // The first reading only sets the reference time and never steps.
    EXPECT_FALSE(engine.Advance(0));
    std::int64_t now = 0;
    // Each pass moves the clock by 1 ms, which is not a tick, and then by another 1 ms, which is:
    // nine ticks and no step.
    for (int tick = 1; tick < 10; ++tick) {
        now += 1;
        EXPECT_FALSE(engine.Advance(now)) << "1 ms is no tick";
        now += 1;
        EXPECT_FALSE(engine.Advance(now)) << "tick " << tick;
    }
    EXPECT_EQ(engine.State().m_light.m_step, 0);
    // Two more milliseconds make tick 10, which runs step 1; the wheel sweep then shows hue 1 on
    // LED 0.
    now += 2;
    EXPECT_TRUE(engine.Advance(now));
    EXPECT_EQ(engine.State().m_light.m_step, 1);
    EXPECT_EQ(engine.Leds()[0], With(Wheel(1), 255));
}

TEST(KeyboardEffectsEngine, AdvanceReportsOnlyStepsThatChangeTheColours) {
    auto engine = Started({.m_effect = 6, .m_speed = 4}); // static: one tick a step
    (void)engine.Advance(0);
    EXPECT_TRUE(engine.Advance(2));
    EXPECT_FALSE(engine.Advance(4)) << "the same static colours again";
    // The new brightness changes every colour, so the next step reports a change; brightness 1
    // shows as level 80.
    engine.Select(Record({.m_effect = 6, .m_brightness = 1}));
    EXPECT_TRUE(engine.Advance(6));
    EXPECT_EQ(engine.Leds()[0], With(Rgb{10, 20, 30}, 80));
}

TEST(KeyboardEffectsEngine, HostColourAboveSpeedZeroStepsOnEveryPass) {
    auto engine = Started({.m_effect = kHostColourEffect, .m_speed = 2});
    const std::int32_t values[] = {1, 2, 3};
    engine.SetHostValues(values);
    // The timestamp stays at 5, so the clock does not move. Each pass still steps, and it reports
    // true only when the host values change the colour.
    EXPECT_TRUE(engine.Advance(5));
    EXPECT_FALSE(engine.Advance(5)) << "the same colour again changes nothing";
    const std::int32_t next[] = {4, 5, 6};
    engine.SetHostValues(next);
    EXPECT_TRUE(engine.Advance(5));
    // The three values become red, green and blue at full level.
    EXPECT_EQ(engine.Leds()[7], (LedColour{4, 5, 6, 255}));
}

TEST(KeyboardEffectsEngine, AudioStepsEveryTwoTicks) {
    auto engine = Started({.m_effect = 29});
    int steps = 0;
    // 21 readings 2 ms apart. The first sets the reference and the other 20 are ticks, which at 2
    // ticks a step give 10 steps.
    for (std::int64_t now = 0; now <= 40; now += 2) {
        const auto before = engine.State().m_light.m_step;
        (void)engine.Advance(now);
        steps += engine.State().m_light.m_step != before ? 1 : 0;
    }
    EXPECT_EQ(steps, 10);
}

TEST(KeyboardEffectsEngine, OnlyTheHostDrawnEffectsStreamFrames) {
    for (int effect = 0; effect <= 40; ++effect) {
        auto engine = Started({.m_effect = static_cast<std::uint8_t>(effect)});
        EXPECT_EQ(engine.StreamsFrames(), effect == 29 || effect == 30) << effect;
    }
}

TEST(KeyboardEffectsEngine, SameEffectKeepsItsCountersNewEffectStartsOver) {
    auto engine = Started({.m_effect = 1});
    // Reselecting effect 1 with a new brightness keeps step 5 and takes brightness 2. Selecting a
    // different number resets the step and clears the LEDs.
    Steps(engine, 5);
    engine.Select(Record({.m_effect = 1, .m_brightness = 2}));
    EXPECT_EQ(engine.State().m_light.m_step, 5);
    EXPECT_EQ(engine.State().m_light.m_brightness, 2);
    engine.Select(Record({.m_effect = 2}));
    EXPECT_EQ(engine.State().m_light.m_step, 0);
    EXPECT_EQ(engine.Leds()[0], LedColour{}) << "a new effect starts from a dark keyboard";
}

TEST(KeyboardEffectsEngine, EntrySpreadsHuesInsideTheWheel) {
    auto engine = Started({.m_effect = 1});
    // The expected hues fit 33 × (i + 1) less whole multiples of 192. LED 5 gives 198, which
    // becomes 6; LED 62 gives 2079, which becomes 159. LED 63's 2112 and LED 127's 4224 land on
    // 192, which the test expects as 0.
    const auto& hue = engine.State().m_light.m_hue;
    EXPECT_EQ(hue[0], 33);
    EXPECT_EQ(hue[4], 165);
    EXPECT_EQ(hue[5], 6);
    EXPECT_EQ(hue[62], 159);
    EXPECT_EQ(hue[63], 0) << "the spread lands on 192, one past the wheel";
    EXPECT_EQ(hue[127], 0);
    EXPECT_TRUE(std::all_of(hue.begin(), hue.end(), [](std::uint8_t h) { return h < kWheelSize; }));
}

TEST(KeyboardEffectsEngine, EntrySeedsTheRipplesAndBreathingPhases) {
    // Effect 13 seeds bit 6 of column 9, and effect 16 bit 0 of column 1. Free breathing (15)
    // gives LED 51 intensity 52 and hue 70. Set breathing (22) starts LEDs 51 and 120 at second
    // phases 7 and 122.
    EXPECT_EQ(Started({.m_effect = 13}).State().m_masks.Column(9), 1U << 6U);
    EXPECT_EQ(Started({.m_effect = 16}).State().m_masks.Column(1), 1U);
    const auto breath = Started({.m_effect = 15});
    EXPECT_EQ(IntensityOf(breath, 51), 52); // cell (10, 2): phase entry 62
    EXPECT_EQ(breath.State().m_light.m_hue[51], 70);
    const auto set = Started({.m_effect = 22});
    EXPECT_EQ(set.State().m_secondPhase[51], 7);
    EXPECT_EQ(set.State().m_secondPhase[120], 122);
}

TEST(KeyboardEffectsEngine, CustomEffectNumbersPlayTheCustomSteps) {
    for (const std::uint8_t effect : {0, 19, 31, 255}) {
        SCOPED_TRACE(int{effect});
        auto engine = Started({.m_effect = effect});
        // A steady step (mode 1) at brightness and speed 4, with a time long enough to outlast the
        // test.
        store::LedEffectStep steady;
        steady.mode = 1;
        steady.brightness = 4;
        steady.speed = 4;
        steady.red = 9;
        steady.green = 8;
        steady.blue = 7;
        steady.time = 100000;
        engine.SetCustomEffect({steady});
        for (std::int64_t now = 0; now <= 16; now += 2) { // 8 ticks: one steady step at 7
            (void)engine.Advance(now);
        }
        EXPECT_EQ(engine.Leds()[3], (LedColour{9, 8, 7, 255}));
        engine.SetCustomEffect({});
        (void)engine.Advance(18);
        EXPECT_EQ(engine.Leds()[3], LedColour{}) << "an empty custom effect is dark";
    }
}

// Settings from a hand-edited profile: every effect plays exactly like the
// nearest valid setting and never reads outside a table.
TEST(KeyboardEffectsEngine, OutOfRangeSettingsPlayLikeTheClampedOnes) {
    const struct {
        // Each wild setting is paired with the clamped one it must match. Brightness and speed
        // above 4 fall to 4, and direction above 1 falls to 1. Variant 250 is the same on both
        // engines.
        std::uint8_t m_brightness, m_speed, m_direction, m_validBrightness, m_validSpeed, m_validDirection;
    } settings[] = {{5, 5, 2, 4, 4, 1}, {255, 255, 255, 4, 4, 1}, {9, 0, 0, 4, 0, 0}};
    std::vector<int> effects;
    for (int e = 0; e <= 40; ++e) {
        effects.push_back(e);
    }
    effects.push_back(255);
    for (const int effect : effects) {
        for (const auto& s : settings) {
            for (const bool multi : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "effect " << effect << " brightness " << int{s.m_brightness} << " speed "
                             << int{s.m_speed} << " multi " << multi);
                const auto e = static_cast<std::uint8_t>(effect);
                auto wild = Started({.m_effect = e,
                                     .m_brightness = s.m_brightness,
                                     .m_speed = s.m_speed,
                                     .m_direction = s.m_direction,
                                     .m_multi = multi,
                                     .m_variant = 250});
                auto valid = Started({.m_effect = e,
                                      .m_brightness = s.m_validBrightness,
                                      .m_speed = s.m_validSpeed,
                                      .m_direction = s.m_validDirection,
                                      .m_multi = multi,
                                      .m_variant = 250});
                EXPECT_EQ(wild.TicksPerStep(), valid.TicksPerStep());
                // 200 readings 2 ms apart. Every Advance result, and then the final LEDs, must
                // match between the two engines.
                for (std::int64_t now = 0; now < 400; now += 2) {
                    EXPECT_EQ(wild.Advance(now), valid.Advance(now));
                }
                EXPECT_TRUE(std::equal(wild.Leds().begin(), wild.Leds().end(), valid.Leds().begin()));
            }
        }
    }
}

TEST(KeyboardEffectsEngine, FramePlacesEachLedAtItsKeyboardPosition) {
    // Only the first five LEDs are mapped. Each mapped LED takes 3 bytes starting at 3 × its
    // device index.
    auto map = IdentityMap();
    map.fill(kNoDeviceLed);
    map[0] = 2;
    map[1] = 169;
    map[2] = 170; // would end one byte past the frame: dropped
    map[3] = 200; // past the frame: dropped
    map[4] = 254;
    KeyboardLightEngine engine(geo::kLedCount, map);
    engine.Select(Record({.m_effect = 6, .m_brightness = 2, .m_colour = {200, 100, 255}}));
    engine.Step(0);
    const LightFrame frame = engine.Frame();
    // 200 × 135 ÷ 256 = 105.47, giving 105. 100 gives 52.7, giving 52. 255 gives 134.5, giving
    // 134.
    const std::uint8_t r = 105, g = 52, b = 134; // component × 135 ÷ 256
    EXPECT_EQ(frame[6], r);
    EXPECT_EQ(frame[7], g);
    EXPECT_EQ(frame[8], b);
    // Device 169 fills bytes 507 to 509, the last whole slot in the 512-byte frame. Device 170
    // would need bytes 510 to 512, so it is left out, and so are 200 and 254.
    EXPECT_EQ(frame[3 * 169], r);
    EXPECT_EQ(frame[510], 0);
    // Only the six bytes of devices 2 and 169 are non-zero.
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), 512 - 6);
}

TEST(KeyboardEffectsEngine, ShortLedCountShowsOnlyItsLeds) {
    // The engine draws only LEDs 0 to 19. The default red of 10 at full level shows as 9 in LED
    // 19's slot, and byte 60 onward stays 0.
    KeyboardLightEngine engine(20, IdentityMap());
    engine.Select(Record({.m_effect = 6}));
    engine.Step(0);
    EXPECT_EQ(engine.Leds().size(), 20U);
    const LightFrame frame = engine.Frame();
    EXPECT_EQ(frame[3 * 19], 9);
    EXPECT_EQ(frame[3 * 20], 0);
    // An LED count above the grid is limited to kLedCount.
    KeyboardLightEngine oversized(1000, IdentityMap());
    EXPECT_EQ(oversized.Leds().size(), geo::kLedCount);
}

TEST(KeyboardEffectsGeometry, WalksAndScriptsStayOnTheGrid) {
    // Collects the LED at every grid cell and fails if any LED sits at two cells.
    std::set<int> grid;
    for (std::size_t c = 0; c < geo::kColumns; ++c) {
        for (std::size_t r = 0; r < geo::kRows; ++r) {
            if (geo::LedAt(c, r) != geo::kNoLed) {
                EXPECT_TRUE(grid.insert(geo::LedAt(c, r)).second) << "LED " << geo::LedAt(c, r) << " twice";
            }
        }
    }
    // The serpentine walk visits distinct grid LEDs. Rings hold only walk LEDs or kNoLed gaps, the
    // fill order covers all kLedCount LEDs, and trail frames stay on the grid.
    const std::set<int> serpentine(geo::kSerpentine.begin(), geo::kSerpentine.end());
    EXPECT_EQ(serpentine.size(), geo::kSerpentineCount);
    for (const int led : serpentine) {
        EXPECT_TRUE(grid.count(led)) << "serpentine LED " << led;
    }
    for (const auto& ring : geo::kRings) {
        for (const int led : ring) {
            EXPECT_TRUE(led == geo::kNoLed || serpentine.count(led)) << "ring LED " << led;
        }
    }
    const std::set<int> fill(geo::kFillOrder.begin(), geo::kFillOrder.end());
    EXPECT_EQ(fill.size(), geo::kLedCount);
    for (const auto& frame : geo::kTrail) {
        for (const int led : frame) {
            EXPECT_TRUE(led == geo::kNoLed || grid.count(led)) << "trail LED " << led;
        }
    }
    for (const auto& pair : geo::kShowPairList) {
        EXPECT_TRUE(grid.count(pair[0]) && grid.count(pair[1]));
    }
    EXPECT_EQ(geo::kShowPairList.back()[1], geo::kShowPairsDoneLed);
    // Every initial phase is even and lies inside the pulse curve.
    EXPECT_TRUE(std::all_of(geo::kInitialPhases.begin(), geo::kInitialPhases.end(),
                            [](std::uint8_t p) { return p < kPulseSize && p % 2 == 0; }));
}

TEST(KeyboardEffectsGeometry, PulseCurve) {
    const struct {
        std::size_t m_index;
        std::uint8_t m_value;
    } cases[] = {{0, 0},  {1, 4},  {24, 255}, {25, 248}, {86, 2},
                 {87, 1}, {88, 0}, {191, 0},  {192, 0},  {100000, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Pulse(c.m_index), c.m_value) << c.m_index;
    }
}

} // namespace
} // namespace holta::devices
