#pragma once

#include "devices/effects/LightEffectState.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>

namespace holta::devices::testing_support {

// A light state of `leds` LEDs running `effect` from its first step.
inline LightEffectState EffectState(std::uint8_t effect, std::uint8_t direction, bool multi, std::size_t leds = 15,
                                    std::uint8_t brightness = 4) {
    LightEffectState state(leds);
    state.m_effect = effect;
    state.m_direction = direction;
    state.m_multiColour = multi;
    state.m_brightness = brightness;
    return state;
}

template <typename Step> void RunSteps(LightEffectState& state, int steps) {
    for (int i = 0; i < steps; ++i) {
        Step{}(state);
    }
}

inline LedColour With(Rgb colour, std::uint8_t brightness) {
    return {colour.m_red, colour.m_green, colour.m_blue, brightness};
}

struct LedExpectation {
    std::size_t m_led;
    LedColour m_colour;
};

inline void ExpectLeds(const LightEffectState& state, std::initializer_list<LedExpectation> expected) {
    for (const auto& e : expected) {
        SCOPED_TRACE(::testing::Message() << "LED " << e.m_led);
        EXPECT_EQ(state.m_leds.at(e.m_led), e.m_colour);
    }
}

// One LED's brightness after a number of steps of a single-colour pulse.
struct PulseFrame {
    int m_afterSteps;
    std::size_t m_led;
    std::uint8_t m_brightness;
};

// Steps the effect to each frame in turn (frames in step order) and checks
// the LED shows `colour` at the frame's brightness.
template <typename Step>
void ExpectPulseFrames(LightEffectState& state, std::span<const PulseFrame> frames, Rgb colour) {
    int done = 0;
    for (const auto& f : frames) {
        RunSteps<Step>(state, f.m_afterSteps - done);
        done = f.m_afterSteps;
        SCOPED_TRACE(::testing::Message() << "step " << done << " LED " << f.m_led);
        EXPECT_EQ(state.m_leds[f.m_led], With(colour, f.m_brightness));
    }
}

} // namespace holta::devices::testing_support
