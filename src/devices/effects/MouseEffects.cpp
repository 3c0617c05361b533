/*
 * Steps the mouse's wave, rhythm and reactive effects over its seven LED groups, and holds the
 * trigger that starts a reactive flash. Each step advances counters in LightEffectState and paints
 * through Put, which drops the -1 group slots. The trigger seeds per-LED phases, intensities and
 * hues, and the reactive step then ramps them down.
 */
#include "devices/effects/MouseEffects.h"

#include "devices/effects/PulseColour.h"

#include <algorithm>

namespace holta::devices {
namespace {

constexpr std::uint8_t kReactiveStride = 15;
constexpr std::size_t kRhythmMarkedPositions = 9;

void PaintGroup(LightEffectState& state, const std::array<int, 3>& group, Rgb colour,
                std::uint8_t brightness) {
    for (const int led : group) {
        state.Put(led, colour, brightness);
    }
}

} // namespace

void MouseWaveStep::operator()(LightEffectState& state) const {
    const std::uint8_t level = Level(state.m_brightness);
    if (state.m_multiColour) {
        // Each group sits 7 hues past the one before it. Forward, step 190 becomes 191, so the
        // groups get hues 0, 7, 14 and so on up to 42.
        state.m_step = StepCounter(state.m_direction, kWheelSize, state.m_step, 1);
        std::size_t hue = (state.m_step + 1U) % kWheelSize;
        for (const auto& group : kMouseLedGroups) {
            PaintGroup(state, group, Wheel(hue), level);
            hue = (hue + 7) % kWheelSize;
        }
        return;
    }
    state.m_step = StepCounter(state.m_direction, kWaveSize, state.m_step, 1);
    std::size_t k = (state.m_step + 1U) % kWaveSize;
    for (const auto& group : kMouseLedGroups) {
        PaintGroup(state, group, state.m_colour, Scaled(level, Wave(k)));
        k = (k + 7) % kWaveSize;
    }
}

void MouseRhythmStep::operator()(LightEffectState& state) const {
    // In multi-colour, PulseGroupColour then adds 12 more to this same counter for each group.
    state.m_step = StepCounter(state.m_direction, kWheelSize, state.m_step, 1);
    // A mark in the first nine ring positions sets that position to full before the ring rotates.
    // The mark therefore lights its position on this step and the neighbouring position on the
    // next. After the fade below, a group lit on this step shows 215.
    for (std::size_t pos = 0; pos < kRhythmMarkedPositions; ++pos) {
        if (state.m_ring[pos]) {
            state.m_intensity[pos] = 255;
        }
    }
    RotateRing(state.m_ring, kRingSize, state.Forward());
    // PulseGroupColour checks the intensity at this position: group 0 when moving forward, the
    // last group when moving backward.
    const std::size_t head = state.Forward() ? 0 : kMouseLedGroups.size() - 1;
    const std::uint8_t level = Level(state.m_brightness);
    for (std::size_t g = 0; g < kMouseLedGroups.size(); ++g) {
        state.m_intensity[g] = FadeIntensity(state.m_intensity[g], state.m_effect);
        const auto colour = PulseGroupColour(state, kMouseLedGroups[g][0], head);
        if (colour) {
            PaintGroup(state, kMouseLedGroups[g], *colour, Scaled(level, state.m_intensity[g]));
        }
    }
}

void MouseReactiveStep::operator()(LightEffectState& state) const {
    const std::uint8_t level = Level(state.m_brightness);
    for (std::size_t i = 0; i < state.LedCount(); ++i) {
        std::uint8_t& value = state.m_intensity[i];
        // A triggered LED is already at 255, so its first step switches it to Falling. It then
        // drops 15 per step, reaches 0 after 17 steps and stays there.
        if (state.m_reactive[i] == ReactivePhase::Rising) {
            value = static_cast<std::uint8_t>(std::min(255, value + kReactiveStride));
            if (value == 255) {
                state.m_reactive[i] = ReactivePhase::Falling;
            }
        } else if (state.m_reactive[i] == ReactivePhase::Falling) {
            value = static_cast<std::uint8_t>(std::max(0, value - kReactiveStride));
        }
        const Rgb colour = state.m_multiColour ? Wheel(state.m_hue[i]) : state.m_colour;
        state.Put(static_cast<int>(i), colour, Scaled(level, value));
    }
}

void MouseReactiveTrigger::operator()(LightEffectState& state, std::mt19937& random) const {
    if (state.m_effect != kMouseReactiveEffect) {
        return;
    }
    std::uniform_int_distribution<int> hue(0, static_cast<int>(kWheelSize) - 1);
    for (std::size_t i = 0; i < state.LedCount(); ++i) {
        state.m_reactive[i] = ReactivePhase::Rising;
        state.m_intensity[i] = 255;
        state.m_hue[i] = static_cast<std::uint8_t>(hue(random));
    }
}

} // namespace holta::devices
