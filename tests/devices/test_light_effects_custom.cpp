/*
 * Tests CustomPlaybackStep, which plays a stored list of custom steps onto a 15-LED state. It
 * keeps the current step index in CustomEffectSteps and moves on when the running step's time has
 * passed on the given clock. It paints according to the step's mode, using a phase held in
 * CustomPlaybackState. Player keeps these three pieces of state between calls, and each test
 * drives it with a millisecond clock, then checks the step index or single LED colours.
 */
#include "devices/effects/CustomPlayback.h"

#include "devices/light_effects_test_support.h"

#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using testing_support::With;

// Builds a stored step with colour 11/22/33 and brightness 4. The default time of 100000 ms keeps
// the step current for a whole test unless a shorter time is given.
store::LedEffectStep Step(std::uint8_t mode, std::uint8_t speed, std::uint8_t multi,
                          std::int32_t timeMs = 100000) {
    store::LedEffectStep step;
    step.mode = mode;
    step.brightness = 4;
    step.speed = speed;
    step.multiColor = multi;
    step.red = 11;
    step.green = 22;
    step.blue = 33;
    step.time = timeMs;
    return step;
}

// The light state, playback phase and step list persist across calls, as they must for the step
// index and phase to advance.
struct Player {
    LightEffectState m_state{15};
    CustomPlaybackState m_playback;
    CustomEffectSteps m_steps;

    // Repeated calls at one clock value advance the effect's per-call counters without any time
    // passing.
    void Call(std::int64_t nowMs, int times = 1) {
        for (int i = 0; i < times; ++i) {
            CustomPlaybackStep{}(m_state, m_playback, m_steps, nowMs);
        }
    }
};

// With no steps, each of three calls must clear all 15 LEDs to the default LedColour and reset the
// stray index 5 to 0.
TEST(CustomPlayback, EmptyStepListTurnsEveryLedOffOnEveryCall) {
    Player p;
    for (int i = 0; i < 3; ++i) {
        p.m_state.m_leds.assign(15, LedColour{1, 2, 3, 4});
        p.m_steps.m_index = 5;
        p.Call(i);
        EXPECT_EQ(p.m_state.m_leds, std::vector<LedColour>(15));
        EXPECT_EQ(p.m_steps.m_index, 0U);
    }
}

// Traced: the call at 1000 starts step 0. At 3000 exactly 2000 ms have passed, which is not more
// than its time, so step 0 stays. At 3001 step 1 starts its own timer, so 5001 keeps it and 5002
// wraps back to step 0. Modes 0 to 5 all obey this.
TEST(CustomPlayback, StepStaysUntilMoreThanItsTimeHasPassed) {
    for (const std::uint8_t mode : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(int{mode});
        Player p;
        p.m_steps.m_steps = {Step(mode, 0, 0, 2000), Step(mode, 0, 0, 2000)};
        p.Call(1000);
        p.Call(3000);
        EXPECT_EQ(p.m_steps.m_index, 0U);
        p.Call(3001);
        EXPECT_EQ(p.m_steps.m_index, 1U);
        p.Call(5001);
        EXPECT_EQ(p.m_steps.m_index, 1U);
        p.Call(5002);
        EXPECT_EQ(p.m_steps.m_index, 0U); // back to the first after the last
    }
}

// Step 0 is a colour cycle with time 0, so it paints once at time 0 and gives way on the call at
// time 1. Step 1 uses mode 3, and its 50 further calls must leave that frame exactly as painted.
TEST(CustomPlayback, HoldModeLeavesWhatThePreviousStepPainted) {
    Player p;
    p.m_steps.m_steps = {Step(5, 4, 0, 0), Step(3, 4, 0)};
    p.Call(0);
    p.Call(1); // cycle mode paints, then the step runs out
    const auto painted = p.m_state.m_leds;
    EXPECT_EQ(painted[0], With(Wheel(2), 255));
    p.Call(2, 50);
    EXPECT_EQ(p.m_steps.m_index, 1U);
    EXPECT_EQ(p.m_state.m_leds, painted);
}

// Each case starts one step at a chosen phase, makes a number of calls at time 0 and compares one
// LED with a known colour. Steady at speed 4 is still dark after 6 calls and shows its colour
// after 7. A colour cycle advances on every call at speed 4 but only every 10 calls at speed 0.
TEST(CustomPlayback, GoldenFramesPerMode) {
    const struct {
        const char* m_name;
        store::LedEffectStep m_step;
        std::uint8_t m_startPhase;
        int m_calls;
        std::size_t m_led;
        LedColour m_expected;
    } cases[] = {
        {"steady waits for its interval", Step(1, 4, 0), 0, 6, 0, {}},
        {"steady", Step(1, 4, 0), 0, 7, 3, {11, 22, 33, 255}},
        {"breathing at the top of the curve", Step(0, 4, 1), 62, 7, 2, {255, 1, 0, 254}},
        {"breathing single colour", Step(0, 4, 0), 62, 7, 2, {11, 22, 33, 254}},
        {"colour cycle every call at speed 4", Step(5, 4, 0), 0, 1, 9, {255, 6, 0, 255}},
        {"colour cycle at speed 0 waits 10 calls", Step(5, 0, 0), 0, 10, 9, {255, 6, 0, 255}},
        {"wave multi forward, first LED", Step(4, 4, 1), 190, 7, 0, {255, 1, 0, 255}},
        {"wave multi forward, next LED", Step(4, 4, 1), 190, 7, 1, {255, 61, 0, 255}},
        {"wave single, first LED", Step(4, 4, 0), 94, 7, 0, {11, 22, 33, 60}},
        {"wave single, next LED", Step(4, 4, 0), 94, 7, 1, {11, 22, 33, 113}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        Player p;
        p.m_steps.m_steps = {c.m_step};
        // The phase is set after the Player is built, so the first call starts from it instead of
        // from 0.
        p.m_playback.m_phase = c.m_startPhase;
        p.Call(0, c.m_calls);
        EXPECT_EQ(p.m_state.m_leds[c.m_led], c.m_expected);
    }
}

// Direction 1 runs the multi-colour wave backwards. After the wrap, LED 0 shows hue 191 and LED 1
// shows hue 11, which is 191 + 12 wrapped past 191, so neighbouring LEDs are 12 hues apart.
TEST(CustomPlayback, WaveBackwardsStartsFromTheLastHue) {
    Player p;
    auto step = Step(4, 4, 1);
    step.direction = 1;
    p.m_steps.m_steps = {step};
    p.m_playback.m_phase = 191;
    p.Call(0, 7); // phase wraps to 0, which plays hue 191
    EXPECT_EQ(p.m_state.m_leds[0], With(Wheel(191), 255));
    EXPECT_EQ(p.m_state.m_leds[1], With(Wheel(11), 255));
}

// The blink period comes from the light state's speed, not the step's speed of 0. The LED is dark
// at 1399, lit from 1400 through 2799, and dark again at 2800.
TEST(CustomPlayback, BlinkFollowsThePagesOwnSpeed) {
    Player p;
    p.m_state.m_speed = 4; // 7 × 200 ms
    p.m_steps.m_steps = {Step(2, 0, 1)};
    p.Call(1399);
    EXPECT_EQ(p.m_state.m_leds[0], LedColour{});
    p.Call(1400); // phase is 2 now, so the hue is 16
    EXPECT_EQ(p.m_state.m_leds[0], (LedColour{255, 81, 0, 255}));
    p.Call(2799);
    EXPECT_EQ(p.m_state.m_leds[0], (LedColour{255, 81, 0, 255}));
    p.Call(2800);
    EXPECT_EQ(p.m_state.m_leds[0], LedColour{});
}

// Speed 250 must play as speed 4 and brightness 77 as full. The second step's mode 9 is never
// reached, because the first step's 100000 ms time does not run out at time 0.
TEST(CustomPlayback, OutOfRangeStepSettingsAreClamped) {
    Player p;
    auto step = Step(1, 250, 0);
    step.brightness = 77;
    p.m_steps.m_steps = {step, Step(9, 0, 0)};
    p.Call(0, 7); // speed clamps to 4 (7 calls), brightness to full
    EXPECT_EQ(p.m_state.m_leds[0], (LedColour{11, 22, 33, 255}));
}

} // namespace
} // namespace holta::devices
