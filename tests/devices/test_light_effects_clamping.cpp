/*
 * Checks that each mouse and headset step function, given a brightness or direction outside its
 * valid range, produces the same LED frame and step counter as it does with the nearest valid
 * values. Each case builds two states that differ only in those two settings. It sets both
 * counters to 255, runs the two states 60 times in lockstep and compares them. The cases cover LED
 * counts from 0 to 400 and both colour modes.
 */
#include "devices/effects/HeadsetEffects.h"
#include "devices/effects/MouseEffects.h"

#include <functional>
#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using StepFunction = std::function<void(LightEffectState&)>;

// Pairs a step callable with the effect code it must run under, plus a label for the failure
// trace.
struct NamedStep {
    const char* m_name;
    std::uint8_t m_effect;
    StepFunction m_step;
};

// Each callable is stored in a std::function, so the loops below can drive all six effects the
// same way.
std::vector<NamedStep> AllSteps() {
    return {
        {"mouse wave", kMouseWaveEffect, MouseWaveStep{}},
        {"mouse rhythm", kMouseRhythmEffect, MouseRhythmStep{}},
        {"mouse reactive", kMouseReactiveEffect, MouseReactiveStep{}},
        {"headset wave", kHeadsetWaveEffect, HeadsetWaveStep{}},
        {"headset paired pulse", kHeadsetPairedPulseEffect, HeadsetPairedPulseStep{}},
        {"headset LED pulse", kHeadsetLedPulseEffect, HeadsetLedPulseStep{}},
    };
}

// Builds a state that is already part-way through an effect: every LED is Rising with its own
// intensity and hue, so the reactive and pulse paths have work to do on the first call.
LightEffectState Start(std::size_t leds, std::uint8_t effect, std::uint8_t brightness, std::uint8_t direction,
                       bool multi) {
    LightEffectState state(leds);
    state.m_effect = effect;
    state.m_brightness = brightness;
    state.m_direction = direction;
    state.m_speed = 4;
    state.m_multiColour = multi;
    state.m_colour = {30, 60, 90};
    state.RestartRing();
    // The loop is bounded by LedCount, not the requested count, because a large request such as
    // 400 can be capped and the per-LED arrays are sized to the cap.
    for (std::size_t i = 0; i < state.LedCount(); ++i) {
        state.m_reactive[i] = ReactivePhase::Rising;
        // Intensity climbs 17 per LED and reaches 255 at LED 15; the hue already asks for 200 at
        // LED 5.
        state.m_intensity[i] = static_cast<std::uint8_t>(17 * i);
        state.m_hue[i] = static_cast<std::uint8_t>(40 * i); // runs past the last hue
    }
    return state;
}

// A hand-edited profile with brightness 9 or direction 200 must play exactly
// like the nearest valid setting, and never reach outside a table.
TEST(LightEffectsClamping, OutOfRangeSettingsPlayLikeTheClampedOnes) {
    // Each row pairs a setting with the one it must behave as. Brightness above 4 acts as 4, and
    // directions 2 and 200 both act as 1. Row {3, 2, 3, 1} keeps a valid brightness and clamps
    // only the direction.
    const struct {
        std::uint8_t m_brightness, m_direction, m_validBrightness, m_validDirection;
    } settings[] = {{5, 1, 4, 1}, {255, 200, 4, 1}, {9, 0, 4, 0}, {3, 2, 3, 1}};
    for (const auto& step : AllSteps()) {
        // Includes 0 LEDs, the 13 and 15 LED sizes, and counts well beyond them.
        for (const std::size_t leds : {std::size_t{0}, std::size_t{1}, std::size_t{13}, std::size_t{15},
                                       std::size_t{170}, std::size_t{400}}) {
            for (const bool multi : {false, true}) {
                for (const auto& s : settings) {
                    SCOPED_TRACE(testing::Message()
                                 << step.m_name << ", " << leds << " LEDs, multi " << multi << ", brightness "
                                 << int{s.m_brightness} << ", direction " << int{s.m_direction});
                    auto wild = Start(leds, step.m_effect, s.m_brightness, s.m_direction, multi);
                    auto tame = Start(leds, step.m_effect, s.m_validBrightness, s.m_validDirection, multi);
                    // Both counters start at 255, so the first step has to wrap an over-limit
                    // counter in the same way for both states.
                    wild.m_step = tame.m_step = 255; // a counter beyond every limit
                    for (int i = 0; i < 60; ++i) {
                        step.m_step(wild);
                        step.m_step(tame);
                    }
                    // Comparing the counter as well as the frame catches a clamp that affects only
                    // one of them.
                    EXPECT_EQ(wild.m_leds, tame.m_leds);
                    EXPECT_EQ(wild.m_step, tame.m_step);
                }
            }
        }
    }
}

} // namespace
} // namespace holta::devices
