/*
 * Plays a page's custom light effect one call at a time. Each call takes the current step, counts
 * a pass and, once the step's interval is reached, advances the shared phase and repaints every
 * LED for the step's mode. Blink instead toggles on a clock paced by the page's own speed and
 * repaints on every call. The step changes, wrapping, once it has run longer than its time.
 */
#include "devices/effects/CustomPlayback.h"

#include <algorithm>

namespace holta::devices {
namespace {

enum CustomMode : std::uint8_t { Breathing = 0, Steady = 1, Blink = 2, Hold = 3, WaveMode = 4, Cycle = 5 };

constexpr std::int64_t kBlinkUnitMs = 200;

void PaintAll(LightEffectState& state, Rgb colour, std::uint8_t brightness) {
    for (std::size_t i = 0; i < state.LedCount(); ++i) {
        state.Put(static_cast<int>(i), colour, brightness);
    }
}

Rgb StepColour(const store::LedEffectStep& step) {
    return {step.red, step.green, step.blue};
}

void PaintWave(LightEffectState& state, const store::LedEffectStep& step, std::uint8_t phase,
               std::uint8_t level) {
    // Direction 0 starts one ahead of the phase; any other direction mirrors it, so phase 5 starts
    // at kWheelSize minus 5 and phase 0 at the last wheel entry.
    std::size_t d = 0;
    if (step.direction == 0) {
        d = (phase + 1U) % kWheelSize;
    } else {
        d = phase == 0 ? kWheelSize - 1 : kWheelSize - phase;
    }
    if (step.multiColor != 0) {
        for (std::size_t i = 0; i < state.LedCount(); ++i) {
            state.Put(static_cast<int>(i), Wheel(d), level);
            d = (d + 12) % kWheelSize;
        }
        return;
    }
    // k moves by 12 before each LED, so the first LED already uses d plus 12.
    std::size_t k = d % kWaveSize;
    for (std::size_t i = 0; i < state.LedCount(); ++i) {
        k = (k + 12) % kWaveSize;
        state.Put(static_cast<int>(i), StepColour(step), Scaled(level, Wave(k)));
    }
}

} // namespace

void CustomPlaybackStep::operator()(LightEffectState& state, CustomPlaybackState& playback,
                                    CustomEffectSteps& steps, std::int64_t nowMs) const {
    // An index past the end, as after the list shrank, restarts at the first step.
    if (steps.m_index >= steps.m_steps.size()) {
        steps.m_index = 0;
    }
    if (steps.m_steps.empty()) {
        std::fill(state.m_leds.begin(), state.m_leds.end(), LedColour{});
        return;
    }
    playback.m_current = steps.m_steps[steps.m_index];
    const store::LedEffectStep& step = playback.m_current;
    if (!playback.m_stepStartMs) {
        playback.m_stepStartMs = nowMs;
    }

    ++playback.m_passes;
    const std::uint8_t level = Level(step.brightness);
    // Cycle paces with CycleInterval and every other mode with Interval; the step is due once the
    // pass count reaches that value.
    const std::uint8_t interval = step.mode == Cycle ? CycleInterval(step.speed) : Interval(step.speed);
    const bool due = playback.m_passes >= interval;
    switch (step.mode) {
    case Breathing:
        if (due) {
            playback.m_phase = static_cast<std::uint8_t>((playback.m_phase + 1) % kBreathSize);
            playback.m_passes = 0;
            PaintAll(state, step.multiColor != 0 ? Wheel(0) : StepColour(step),
                     Scaled(Breath(playback.m_phase), level));
        }
        break;
    case Steady:
        if (due) {
            playback.m_phase = static_cast<std::uint8_t>((playback.m_phase + 1) % 9);
            playback.m_passes = 0;
            PaintAll(state, StepColour(step), level);
        }
        break;
    case Blink:
        // Blink advances the phase on every call, due or not; the phase only feeds the hue chosen
        // at the next toggle.
        playback.m_phase = static_cast<std::uint8_t>((playback.m_phase + 1) % kBreathSize);
        if (due) {
            playback.m_passes = 0;
        }
        // Toggles after kBlinkUnitMs times the page's interval: if Interval gives 3, the LEDs
        // switch every 600 ms.
        if (nowMs - playback.m_blinkToggleMs >= kBlinkUnitMs * Interval(state.m_speed)) {
            playback.m_blinkOn = !playback.m_blinkOn;
            playback.m_blinkToggleMs = nowMs;
            const unsigned hue = playback.m_phase + 14U;
            // Past the end of the wheel the hue goes to 0 instead of wrapping.
            playback.m_blinkHue = static_cast<std::uint8_t>(hue >= kWheelSize ? 0 : hue);
        }
        if (playback.m_blinkOn) {
            PaintAll(state, step.multiColor != 0 ? Wheel(playback.m_blinkHue) : StepColour(step), level);
        } else {
            std::fill(state.m_leds.begin(), state.m_leds.end(), LedColour{});
        }
        break;
    case WaveMode:
        if (due) {
            playback.m_phase = static_cast<std::uint8_t>((playback.m_phase + 1) % kWheelSize);
            playback.m_passes = 0;
            PaintWave(state, step, playback.m_phase, level);
        }
        break;
    case Cycle:
        if (due) {
            playback.m_phase = static_cast<std::uint8_t>((playback.m_phase + 1) % kWheelSize);
            playback.m_passes = 0;
            PaintAll(state, Wheel(playback.m_phase), level);
        }
        break;
    default: // Hold and unknown modes leave the LEDs as they are
        break;
    }
    // Hold and unknown modes never reset the count, so it goes back to 0 at 255 before the next
    // increment could wrap it.
    if (playback.m_passes >= 255) {
        playback.m_passes = 0;
    }

    // Moves on only once more than step.time has passed; with three steps, index 2 goes back to 0.
    if (nowMs - *playback.m_stepStartMs > step.time) {
        steps.m_index = (steps.m_index + 1) % steps.m_steps.size();
        playback.m_stepStartMs = nowMs;
    }
}

} // namespace holta::devices
