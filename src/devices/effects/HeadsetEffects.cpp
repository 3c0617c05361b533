/*
 * Headset light effects, one frame per call, on a shared LightEffectState: a wave that moves hues
 * or brightness along the LEDs, and two pulses that raise marked ring positions to full intensity
 * and let them fade, one per LED pair and one per LED. Both pulses go through AdvancePulse and
 * paint only where PulseGroupColour gives a colour.
 */
#include "devices/effects/HeadsetEffects.h"

#include "devices/effects/PulseColour.h"

namespace holta::devices {
namespace {

constexpr std::uint8_t kPassesPerMove = 2;
constexpr std::size_t kPairedRingPositions = 8;

// Shared start of both pulses: once the pass counter has reached its limit the
// marked positions light up and the ring moves on.
void AdvancePulse(LightEffectState& state, std::size_t ringCount, bool towardsHigher) {
    state.m_step = StepCounter(state.m_direction, kWheelSize, state.m_step, 1);
    // From a zero count the ring moves on the third call and then on every second call: counts 0
    // and 1 pass, and 2 moves and restarts at 0 before the increment.
    if (state.m_pulsePasses >= kPassesPerMove) {
        state.m_pulsePasses = 0;
        for (std::size_t pos = 0; pos < state.LedCount() && pos < kRingSize; ++pos) {
            if (state.m_ring[pos]) {
                state.m_intensity[pos] = 255;
            }
        }
        // Marks are lit before the rotation, so the positions they held on this pass get full
        // intensity.
        RotateRing(state.m_ring, ringCount, towardsHigher);
    }
    ++state.m_pulsePasses;
}

std::size_t HeadPosition(const LightEffectState& state) {
    // The head is the first LED going forward and the last going backward; with no LEDs it is 0.
    if (state.Forward() || state.LedCount() == 0) {
        return 0;
    }
    return state.LedCount() - 1;
}

} // namespace

void HeadsetWaveStep::operator()(LightEffectState& state) const {
    const std::uint8_t level = Level(state.m_brightness);
    // Multicolour hues start one past the step and move 16 per LED; a single colour steps by 3
    // through the wave table and moves 10 per LED.
    if (state.m_multiColour) {
        state.m_step = StepCounter(state.m_direction, kWheelSize, state.m_step, 1);
        std::size_t hue = (state.m_step + 1U) % kWheelSize;
        for (std::size_t i = 0; i < state.LedCount(); ++i) {
            state.Put(static_cast<int>(i), Wheel(hue), level);
            hue = (hue + 16) % kWheelSize;
        }
        return;
    }
    state.m_step = StepCounter(state.m_direction, kWaveSize, state.m_step, 3);
    std::size_t k = state.m_step;
    for (std::size_t i = 0; i < state.LedCount(); ++i) {
        state.Put(static_cast<int>(i), state.m_colour, Scaled(level, Wave(k)));
        k = (k + 10) % kWaveSize;
    }
}

void HeadsetPairedPulseStep::operator()(LightEffectState& state) const {
    // Rotates eight positions, in the opposite direction to the single-LED pulse.
    AdvancePulse(state, kPairedRingPositions, !state.Forward());
    const std::size_t head = HeadPosition(state);
    const std::uint8_t level = Level(state.m_brightness);
    for (std::size_t g = 0; g < kHeadsetLedPairs.size(); ++g) {
        state.m_intensity[g] = FadeIntensity(state.m_intensity[g], state.m_effect);
        // The pair's colour is decided by its first LED, and then both LEDs get it at the pair's
        // faded intensity.
        const auto colour = PulseGroupColour(state, kHeadsetLedPairs[g][0], head);
        if (colour) {
            for (const int led : kHeadsetLedPairs[g]) {
                state.Put(led, *colour, Scaled(level, state.m_intensity[g]));
            }
        }
    }
}

void HeadsetLedPulseStep::operator()(LightEffectState& state) const {
    AdvancePulse(state, kRingSize, state.Forward());
    const std::size_t head = HeadPosition(state);
    const std::uint8_t level = Level(state.m_brightness);
    for (std::size_t i = 0; i < state.LedCount(); ++i) {
        state.m_intensity[i] = FadeIntensity(state.m_intensity[i], state.m_effect);
        const auto colour = PulseGroupColour(state, static_cast<int>(i), head);
        // LEDs without a colour keep what they showed before.
        if (colour) {
            state.Put(static_cast<int>(i), *colour, Scaled(level, state.m_intensity[i]));
        }
    }
}

} // namespace holta::devices
