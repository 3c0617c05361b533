/*
 * Tests the three headset effects (wave, paired pulse and single-LED pulse). Each test builds a
 * state through the shared EffectState helper, runs one or a few steps, and compares LED colours
 * and the step counter with known values. The pulse tests hand a fixed list of frames to
 * ExpectPulseFrames, which runs the step and checks the listed LEDs as it goes.
 */
#include "devices/effects/HeadsetEffects.h"

#include "devices/light_effects_test_support.h"

#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using namespace testing_support;

// Uses 15 LEDs unless the 13-LED size is asked for.
LightEffectState HeadsetState(std::uint8_t effect, std::uint8_t direction, bool multi,
                              std::size_t leds = 15) {
    return EffectState(effect, direction, multi, leds);
}

// Starting from counter 190, one step puts LED 0 on hue 0, and each further LED is 16 hues on. LED
// 12 therefore lands on 192, wraps to hue 0 and matches LED 0. Brightness 1 gives every LED level
// 80.
TEST(HeadsetWave, MultiColourSpacesLedsSixteenHuesApart) {
    auto state = HeadsetState(kHeadsetWaveEffect, 1, true);
    state.m_brightness = 1;
    state.m_step = 190;
    HeadsetWaveStep{}(state);
    const struct {
        std::size_t m_led;
        Rgb m_colour;
    } cases[] = {
        {0, {255, 1, 0}}, {1, {255, 81, 0}},  {2, {248, 255, 0}}, {3, {69, 255, 0}},
        {4, {0, 255, 1}}, {11, {255, 0, 69}}, {12, {255, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_led);
        EXPECT_EQ(state.m_leds[c.m_led], With(c.m_colour, 80));
    }
}

// The counter moves by 3 within 96 curve entries: from 93 forward it wraps to 0, and from 1
// backward it wraps to 93. Each LED reads the curve 10 entries after the LED before it, and full
// level scales an entry v to 255 × v ÷ 256, so entry 3 (30) gives 29.
TEST(HeadsetWave, SingleColourStepsTheCurveByThree) {
    const struct {
        std::uint8_t m_direction;
        std::uint8_t m_start;
        std::uint8_t m_step;
        std::size_t m_led;
        std::uint8_t m_brightness;
    } cases[] = {
        {1, 93, 0, 0, 21},  // 255 × 22 ÷ 256
        {1, 93, 0, 1, 52},  // curve entry 10
        {1, 93, 0, 2, 93},  // curve entry 20
        {1, 93, 0, 5, 240}, // curve entry 50, on the way down
        {0, 1, 93, 0, 26},  // wraps below 0 to 93: curve entry 93 is 27
        {1, 0, 3, 0, 29},   // curve entry 3 is 30
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.m_direction} << ' ' << int{c.m_start} << " LED " << c.m_led);
        auto state = HeadsetState(kHeadsetWaveEffect, c.m_direction, false);
        state.m_colour = {7, 8, 9};
        state.m_step = c.m_start;
        HeadsetWaveStep{}(state);
        EXPECT_EQ(state.m_step, c.m_step);
        EXPECT_EQ(state.m_leds[c.m_led], (LedColour{7, 8, 9, c.m_brightness}));
    }
}

// LEDs 1 and 14 light together at 214 on step 3. On step 5 the pulse moves to pair 2 and 13 while
// LED 1 fades to 134. On step 6 LED 14 fades to 94, and on step 7 pair 3 and 12 takes the head.
TEST(HeadsetPairedPulse, PulseStartsOnTheThirdStepThenMovesEverySecond) {
    auto state = HeadsetState(kHeadsetPairedPulseEffect, 0, false);
    state.m_colour = {0, 50, 0};
    state.RestartRing();
    const PulseFrame frames[] = {
        {2, 1, 0},    {2, 14, 0},  {3, 1, 214}, {3, 14, 214}, {5, 1, 134},  {5, 2, 214},
        {5, 13, 214}, {6, 14, 94}, {6, 3, 0},   {7, 3, 214},  {7, 12, 214},
    };
    ExpectPulseFrames<HeadsetPairedPulseStep>(state, frames, Rgb{0, 50, 0});
    EXPECT_EQ(state.m_leds[0], LedColour{}); // in no pair
}

// With 13 LEDs, the same five steps light LED 2 at 214 and leave LED 1 at 134, and the state does
// not grow beyond 13 LEDs.
TEST(HeadsetPairedPulse, ThirteenLedHeadsetLightsOnlyItsOwnLeds) {
    auto state = HeadsetState(kHeadsetPairedPulseEffect, 0, true, 13);
    state.RestartRing();
    RunSteps<HeadsetPairedPulseStep>(state, 5);
    EXPECT_EQ(state.LedCount(), 13U);
    EXPECT_EQ(state.m_leds[2].m_brightness, 214);
    EXPECT_EQ(state.m_leds[1].m_brightness, 134);
}

// Direction 1 walks a single LED forward. LED 0 lights on step 3, and LED 1 takes over on step 5
// while LED 0 fades to 134 and then 94. By step 31 the head is at LED 14, with LED 13 behind it at
// 134.
TEST(HeadsetLedPulse, EachLedIsItsOwnGroup) {
    auto state = HeadsetState(kHeadsetLedPulseEffect, 1, false);
    state.m_colour = {0, 0, 80};
    state.RestartRing();
    const PulseFrame frames[] = {
        {2, 0, 0}, {3, 0, 214}, {3, 1, 0}, {5, 1, 214}, {5, 0, 134}, {6, 0, 94}, {31, 14, 214}, {31, 13, 134},
    };
    ExpectPulseFrames<HeadsetLedPulseStep>(state, frames, Rgb{0, 0, 80});
}

// Both LEDs start at intensity 255. One step gives each level 214 but keeps its colour: LED 4
// keeps 5/6/7 and LED 0 keeps its default black.
TEST(HeadsetLedPulse, LedsKeepTheirColourWhileTheHeadIsLit) {
    auto state = HeadsetState(kHeadsetLedPulseEffect, 1, true);
    state.m_intensity[0] = 255;
    state.m_leds[4] = {5, 6, 7, 0};
    state.m_intensity[4] = 255;
    HeadsetLedPulseStep{}(state);
    EXPECT_EQ(state.m_leds[4], (LedColour{5, 6, 7, 214}));
    EXPECT_EQ(state.m_leds[0], (LedColour{0, 0, 0, 214}));
}

} // namespace
} // namespace holta::devices
