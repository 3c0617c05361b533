/*
 * Checks the effects whose keys light up and then fade. These are the ripples, the serpentine
 * fill, breathing with per-key phases, the scripted trail, key-press reactions, twinkle and the
 * five-act show. Golden frames run a record for a set number of steps and compare chosen LEDs. The
 * other tests step by hand and read intensities, phases and step counters from State, following
 * keys down the fade ladder.
 */
#include "devices/effects/keyboard/KeyboardLightGeometry.h"
#include "test_keyboard_effects_support.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using namespace kbtest;

// Single-colour frames compare against this colour.
constexpr Rgb kUser{10, 20, 30};

// The key fade ladder from 255: 215, 175, 135, 95, 65, 35, 25 ...; shown at
// level 255 as 214, 174, 134.
std::vector<GoldenFrame> FadingFrames() {
    // Each entry holds a description, the record fields, the number of steps to run and the LEDs
    // to check.
    return {
        {"slow ripple: seeded below column 9, lights LED 129 on the second move",
         {.m_effect = 13},
         4,
         {{129, With(kUser, 214)}, {128, With(kUser, 0)}, {91, With(kUser, 0)}}},
        {"slow ripple: third move lights the diamond around it",
         {.m_effect = 13},
         6,
         {{129, With(kUser, 134)}, {91, With(kUser, 214)}, {128, With(kUser, 214)}, {109, With(kUser, 214)}}},
        {"corner ripple: the seed in column 1 reaches LEDs 0 and 21 on the second move",
         {.m_effect = 16},
         2,
         {{0, With(kUser, 214)}, {21, With(kUser, 214)}, {42, With(kUser, 0)}}},
        {"serpentine fill: the walk's first LED first, then the next",
         {.m_effect = 21},
         2,
         {{15, With(kUser, 173)}, {14, With(kUser, 213)}, {13, With(kUser, 0)}}},
        {"free breathing: LED 51 from phase 52, LED 21 from phase 74, hue 7 per column; column 0 is off the "
         "walk",
         {.m_effect = 15, .m_multi = true},
         1,
         {{51, With(Wheel(70), 80)}, {21, With(Wheel(7), 11)}, {120, {}}}},
        {"set breathing: LED 51 from second phase 7, LED 63 from 44",
         {.m_effect = 22, .m_multi = true},
         1,
         {{51, With(Wheel(70), 76)}, {63, With(Wheel(7), 123)}, {120, {}}}},
        {"scripted trail, single colour: frame 1 is columns 1 and 21",
         {.m_effect = 24},
         1,
         {{21, With(kUser, 249)}, {117, With(kUser, 249)}, {0, With(kUser, 0)}}},
        {"scripted trail, multi-colour: lit keys start red, the rest keep climbing",
         {.m_effect = 24, .m_multi = true},
         2,
         {{21, With(Wheel(6), 255)}, {43, With(Wheel(3), 255)}, {1, With(Wheel(72), 255)}}},
    };
}

TEST(KeyboardEffectsFading, GoldenFrames) {
    for (const auto& frame : FadingFrames()) {
        ExpectFrame(frame);
    }
}

TEST(KeyboardEffectsFading, ReactiveEffectsStayDarkWithoutKeyPresses) {
    // Reactive effects 7, 8, 9 and 25 keep every LED at brightness 0 through five steps when
    // nothing is pressed.
    for (const std::uint8_t effect : {7, 8, 9, 25}) {
        SCOPED_TRACE(int{effect});
        auto engine = Started({.m_effect = effect});
        Steps(engine, 5);
        EXPECT_TRUE(std::all_of(engine.Leds().begin(), engine.Leds().end(),
                                [](const LedColour& led) { return led.m_brightness == 0; }));
    }
}

TEST(KeyboardEffectsFading, AKeyPressLightsItsKeyUntilReleasedThenFades) {
    auto engine = Started({.m_effect = 7});
    engine.PressKey(51);
    Steps(engine, 3);
    EXPECT_EQ(engine.Leds()[51], With(kUser, 254));
    engine.ReleaseKey(51);
    const std::uint8_t expected[] = {214, 174, 134};
    // After release, each step moves the key one rung down the ladder.
    for (const auto brightness : expected) {
        engine.Step(0);
        EXPECT_EQ(engine.Leds()[51], With(kUser, brightness));
    }
    // Forty more steps run past the bottom of the ladder, leaving intensity 0 and the key's press
    // state back at None.
    Steps(engine, 40);
    EXPECT_EQ(IntensityOf(engine, 51), 0);
    EXPECT_EQ(engine.State().m_press[51], KeyPress::None);
    engine.PressKey(400); // off the layout: ignored
    engine.ReleaseKey(400);
}

TEST(KeyboardEffectsFading, TwinkleLightsUpToSixCandidateKeysPerStep) {
    auto engine = Started({.m_effect = 10});
    // Twinkle steps on every tick. Each step lights between one and six keys at 215, all taken
    // from the first kTwinkleCandidates entries of the walk.
    EXPECT_EQ(engine.TicksPerStep(), 1);
    engine.Step(0);
    const auto& serpentine = kbgeometry::kSerpentine;
    int lit = 0;
    for (std::size_t led = 0; led < kbgeometry::kLedCount; ++led) {
        if (IntensityOf(engine, led) == 0) {
            continue;
        }
        ++lit;
        EXPECT_EQ(IntensityOf(engine, led), 215);
        const auto end = serpentine.begin() + kbgeometry::kTwinkleCandidates;
        EXPECT_NE(std::find(serpentine.begin(), end, led), end) << "LED " << led << " is no candidate";
    }
    EXPECT_GE(lit, 1);
    EXPECT_LE(lit, 6);
}

// The show's ripple starts at LED 52: lit on the move after the seed, then a
// diamond one cell further out per move.
TEST(KeyboardEffectsFading, ShowRippleGrowsFromLed52) {
    auto engine = Started({.m_effect = 14});
    int steps = 0;
    // Steps until the show enters act 3, where the ripple is seeded. The loop stops at 1000 steps,
    // so a show that never gets there fails the assert instead of looping.
    while (engine.State().m_phase != 3 && steps < 1000) {
        engine.Step(0);
        ++steps;
    }
    ASSERT_EQ(engine.State().m_phase, 3) << "the show never seeded its ripple";
    engine.Step(0);
    EXPECT_EQ(IntensityOf(engine, 52), 215);
    EXPECT_EQ(IntensityOf(engine, 51), 0);
    // On the next move, 52 drops one rung to 175 and its four neighbours 51, 53, 31 and 73 light
    // at 215. LED 50, two cells away, stays dark.
    engine.Step(0);
    EXPECT_EQ(IntensityOf(engine, 52), 175);
    for (const std::size_t ring : {51U, 53U, 31U, 73U}) {
        EXPECT_EQ(IntensityOf(engine, ring), 215) << "LED " << ring;
    }
    EXPECT_EQ(IntensityOf(engine, 50), 0);
}

TEST(KeyboardEffectsFading, ShowPlaysItsFiveActsInOrderAndRepeats) {
    auto engine = Started({.m_effect = 14});
    std::vector<std::uint8_t> acts{0};
    // Records each change of act. Seven entries cover acts 0 to 4 and then the restart at 0 and 1.
    for (int i = 0; i < 2000 && acts.size() < 7; ++i) {
        engine.Step(0);
        if (engine.State().m_phase != acts.back()) {
            acts.push_back(engine.State().m_phase);
        }
    }
    EXPECT_EQ(acts, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 0, 1}));
}

TEST(KeyboardEffectsFading, SerpentineFillBackwardsRestartsFrom170) {
    auto engine = Started({.m_effect = 21, .m_direction = 0});
    // Backwards, the first step wraps the counter to 170. The next step moves it to 169 and lights
    // kFillOrder[169] at 254.
    engine.Step(0);
    EXPECT_EQ(engine.State().m_light.m_step, 170);
    engine.Step(0);
    EXPECT_EQ(engine.State().m_light.m_step, 169);
    EXPECT_EQ(IntensityOf(engine, kbgeometry::kFillOrder[169]), 254);
}

TEST(KeyboardEffectsFading, SerpentineFillForwardRestartsAfter170Keys) {
    auto engine = Started({.m_effect = 21});
    // After 170 steps the counter sits at 170. The next step wraps it to 0, and one more shows LED
    // 15, the start of the walk, at 214.
    Steps(engine, 170);
    EXPECT_EQ(engine.State().m_light.m_step, 170);
    engine.Step(0);
    EXPECT_EQ(engine.State().m_light.m_step, 0);
    engine.Step(0);
    EXPECT_EQ(IntensityOf(engine, 15), 214);
}

// The start phases of the set breathing wrap by 193, which puts two keys on
// phase 192, one past the curve; they start their next breath at once.
TEST(KeyboardEffectsFading, SetBreathingPhasePastTheCurveStartsOver) {
    auto engine = Started({.m_effect = 22});
    // LED 52 is one of the keys on phase 192. One step moves it to 0, where the curve is dark.
    EXPECT_EQ(engine.State().m_secondPhase[52], 192);
    engine.Step(0);
    EXPECT_EQ(engine.State().m_secondPhase[52], 0);
    EXPECT_EQ(engine.Leds()[52], With(kUser, 0));
}

TEST(KeyboardEffectsFading, FreeBreathingNewBreathTakesANewHue) {
    auto engine = Started({.m_effect = 15, .m_multi = true});
    // LED 21 starts at phase 74: 59 steps of 2 end its breath.
    Steps(engine, 58);
    // Just before its breath ends, LED 21 is at intensity 190, still on hue 7. The next step
    // reaches the end of the curve, turns it dark and gives it a new hue inside the wheel.
    EXPECT_EQ(IntensityOf(engine, 21), 190);
    EXPECT_EQ(engine.State().m_light.m_hue[21], 7);
    engine.Step(0);
    EXPECT_EQ(IntensityOf(engine, 21), 0);
    EXPECT_LT(engine.State().m_light.m_hue[21], kWheelSize);
}

} // namespace
} // namespace holta::devices
