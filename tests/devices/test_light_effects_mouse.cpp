/*
 * Tests the mouse wave, rhythm and reactive effects on a 15-LED state built through the shared
 * EffectState helper. The wave and rhythm tests set a counter or per-LED intensities, run one step
 * and compare chosen LEDs, and the rhythm pulse is followed over many steps with
 * ExpectPulseFrames. The reactive tests first call MouseReactiveTrigger with a seeded generator,
 * then MouseReactiveStep, which raises or lowers each LED's intensity according to its phase.
 */
#include "devices/effects/MouseEffects.h"

#include "devices/light_effects_test_support.h"

#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using namespace testing_support;

constexpr std::size_t kMouseLeds = 15;

// Brightness defaults to 4, the full level; a lower value such as 2 gives level 135.
LightEffectState MouseState(std::uint8_t effect, std::uint8_t direction, bool multi,
                            std::uint8_t brightness = 4) {
    return EffectState(effect, direction, multi, kMouseLeds, brightness);
}

// LEDs are grouped in mirrored pairs (0 with 13, 1 with 12) and the groups are 7 hues apart. LED 0
// starts the wheel at hue 0, LED 1 shows hue 7, and LEDs 6, 7 and 14 share the group at 6 × 7 =
// 42.
TEST(MouseWave, MultiColourCounterReaching191StartsTheWheelAtGroupZero) {
    auto state = MouseState(kMouseWaveEffect, 1, true);
    state.m_step = 190;
    MouseWaveStep{}(state);
    EXPECT_EQ(state.m_step, 191);
    ExpectLeds(state, {{0, {255, 1, 0, 255}},
                       {13, {255, 1, 0, 255}},
                       {1, {255, 36, 0, 255}},
                       {12, {255, 36, 0, 255}},
                       {6, With(Wheel(42), 255)},
                       {14, With(Wheel(42), 255)},
                       {7, With(Wheel(42), 255)}});
}

// Level 2 is 135, so each LED shows 135 × curve entry ÷ 256. LEDs 14 and 7 read the same entry and
// match at 116.
TEST(MouseWave, SingleColourFollowsTheWaveCurve) {
    auto state = MouseState(kMouseWaveEffect, 0, false, 2);
    state.m_colour = {10, 20, 30};
    MouseWaveStep{}(state); // 0 steps back to 95, so the curve starts at entry 0
    EXPECT_EQ(state.m_step, 95);
    ExpectLeds(state, {{0, {10, 20, 30, 11}},   // 135 × 22 ÷ 256
                       {1, {10, 20, 30, 22}},   // 135 × 42 ÷ 256
                       {14, {10, 20, 30, 116}}, // 135 × 220 ÷ 256
                       {7, {10, 20, 30, 116}}});
}

// After RestartRing the head lights LED 0 and its partner 13 at 214 on step 1. It moves to LED 1
// on step 2 while LED 0 falls to 174, and reaches group 6 and 14 on step 7. It comes back to LED 0
// on step 24, by which point LED 0 has faded to 0.
TEST(MouseRhythm, PulseWalksTheGroupsAndReturnsAfter23Steps) {
    auto state = MouseState(kMouseRhythmEffect, 1, false);
    state.m_colour = {100, 0, 0};
    state.RestartRing();
    const PulseFrame frames[] = {
        {1, 0, 214},  {1, 13, 214}, {1, 1, 0},   {2, 1, 214}, {2, 0, 174},  {7, 6, 214},
        {7, 14, 214}, {7, 0, 24},   {10, 6, 94}, {23, 0, 0},  {24, 0, 214}, {24, 13, 214},
    };
    ExpectPulseFrames<MouseRhythmStep>(state, frames, Rgb{100, 0, 0});
}

// LED 3, the fourth group, sits at 13 + 3 × 12 = 49 and is the only group with intensity, so it
// and its mirror LED 10 show 214. The other groups take their new hue at level 0.
TEST(MouseRhythm, MultiColourTakesTheNextHuePerGroupWhileTheHeadIsDark) {
    auto state = MouseState(kMouseRhythmEffect, 1, true);
    state.m_intensity[3] = 255;
    MouseRhythmStep{}(state);
    EXPECT_EQ(state.m_step, 85);              // 0 + 1, then 12 per group
    ExpectLeds(state, {{0, {255, 66, 0, 0}},  // hue 13
                       {1, {255, 126, 0, 0}}, // hue 25
                       {3, With(Wheel(49), 214)},
                       {10, With(Wheel(49), 214)}});
}

// The lit head keeps LED 0's existing 9/9/9 and copies it to partner 13 at 214, while LED 1 stays
// black and unlit.
TEST(MouseRhythm, GroupsKeepTheirColourWhileTheHeadIsLit) {
    auto state = MouseState(kMouseRhythmEffect, 1, true);
    state.RestartRing();
    state.m_leds[0] = {9, 9, 9, 0};
    MouseRhythmStep{}(state);
    ExpectLeds(state, {{0, {9, 9, 9, 214}}, {13, {9, 9, 9, 214}}, {1, {0, 0, 0, 0}}});
}

// On a 5-LED state, groups whose first LED lies past LED 4 are skipped without writing beyond the
// state. The counter still reaches 85, as it does on 15 LEDs.
TEST(MouseRhythm, GroupsWhoseFirstLedIsMissingAreSkipped) {
    LightEffectState state(5);
    state.m_effect = kMouseRhythmEffect;
    state.m_direction = 1;
    state.m_multiColour = true;
    state.m_brightness = 4;
    state.m_intensity.fill(255);
    MouseRhythmStep{}(state);
    EXPECT_EQ(state.LedCount(), 5U);
    EXPECT_EQ(state.m_step, 85); // the counter still moves for skipped groups
}

// Triggering while the wave effect runs leaves every LED Idle, with intensity and hue 0.
TEST(MouseReactive, TriggerOutsideTheEffectChangesNothing) {
    auto state = MouseState(kMouseWaveEffect, 1, true);
    std::mt19937 random(7);
    MouseReactiveTrigger{}(state, random);
    for (std::size_t i = 0; i < kMouseLeds; ++i) {
        EXPECT_EQ(state.m_reactive[i], ReactivePhase::Idle);
        EXPECT_EQ(state.m_intensity[i], 0);
        EXPECT_EQ(state.m_hue[i], 0);
    }
}

// The trigger sets every LED Rising at 255 with a random hue below kWheelSize. Since the intensity
// is already at the top, the first step turns the LED Falling and shows 255 × 255 ÷ 256 = 254.
TEST(MouseReactive, TriggerLightsEveryLedThenFades) {
    auto state = MouseState(kMouseReactiveEffect, 1, false);
    state.m_colour = {1, 2, 3};
    std::mt19937 random(7);
    MouseReactiveTrigger{}(state, random);
    for (std::size_t i = 0; i < kMouseLeds; ++i) {
        EXPECT_EQ(state.m_reactive[i], ReactivePhase::Rising);
        EXPECT_EQ(state.m_intensity[i], 255);
        EXPECT_LT(state.m_hue[i], kWheelSize);
    }
    MouseReactiveStep{}(state); // triggered at the top: turns at once
    EXPECT_EQ(state.m_reactive[4], ReactivePhase::Falling);
    ExpectLeds(state, {{4, {1, 2, 3, 254}}});
    MouseReactiveStep{}(state);
    ExpectLeds(state, {{4, {1, 2, 3, 239}}}); // 255 × 240 ÷ 256
}

// Level 3 is 195. Rising 200 gains 15 to 215 and stays Rising, Falling 10 drops to 0, and Idle LED
// 5 keeps 50, shown as 38. Rising 250 tops out at 255, shown as 194, and turns Falling.
TEST(MouseReactive, EachPhaseMovesItsIntensity) {
    auto state = MouseState(kMouseReactiveEffect, 1, true, 3);
    state.m_reactive[2] = ReactivePhase::Rising;
    state.m_intensity[2] = 200;
    state.m_hue[2] = 16;
    state.m_reactive[3] = ReactivePhase::Falling;
    state.m_intensity[3] = 10;
    state.m_intensity[5] = 50;
    state.m_hue[6] = 250; // out of range: reads the last hue
    state.m_reactive[6] = ReactivePhase::Rising;
    state.m_intensity[6] = 250;
    MouseReactiveStep{}(state);
    EXPECT_EQ(state.m_intensity[2], 215);
    EXPECT_EQ(state.m_reactive[2], ReactivePhase::Rising);
    EXPECT_EQ(state.m_intensity[3], 0);
    EXPECT_EQ(state.m_intensity[5], 50);
    EXPECT_EQ(state.m_reactive[6], ReactivePhase::Falling);
    ExpectLeds(state, {{2, {255, 81, 0, 163}}, // 195 × 215 ÷ 256
                       {3, {255, 1, 0, 0}},
                       {5, {255, 1, 0, 38}}, // idle keeps its intensity
                       {6, With(Wheel(191), 194)}});
}

} // namespace
} // namespace holta::devices
