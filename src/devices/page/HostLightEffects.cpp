/*
 * StepHostEffect advances the counters in HostLightState by one call and fills every LED with one
 * colour and brightness. Breathing effects move `step` through 128 places and change colour each
 * time it wraps. The sweep walks `step` through the 192-entry wheel. The blink effects toggle on a
 * timer taken from `nowMs` and the speed setting.
 */
#include "devices/page/HostLightEffects.h"

#include <algorithm>

namespace holta::devices {
namespace {

constexpr std::uint8_t kBreathSteps = 128;
constexpr std::uint8_t kWheelSteps = 192;
constexpr std::uint8_t kHueJump = 16;
constexpr std::int64_t kBlinkUnitMs = 200;

void Fill(std::span<LedColour> leds, Rgb colour, std::uint8_t brightness) {
    std::fill(leds.begin(), leds.end(), LedColour{colour.m_red, colour.m_green, colour.m_blue, brightness});
}

// Moves the breath counter one place; true when it went round.
bool AdvanceBreath(HostLightState& state) {
    const std::uint8_t before = state.step;
    state.step = StepCounter(state.direction, kBreathSteps, state.step, 1);
    // With a nonzero direction, a wrap shows as the step falling below its old value; with a zero
    // direction, it shows as the step rising above it.
    return state.direction != 0 ? state.step < before : state.step > before;
}

// The next hue of a colour effect. The hue index stays inside the wheel: a
// value of 192 would read one past its last entry.
std::uint8_t NextHue(std::uint8_t hue) {
    const unsigned next = static_cast<unsigned>(hue) + kHueJump;
    // Example: hue 160 gives 176, and hue 176 gives 192, which reaches the wheel size and returns
    // 0.
    return next >= kWheelSteps ? 0 : static_cast<std::uint8_t>(next);
}

std::uint8_t NextOfFour(std::uint8_t index) { return index >= kFourColours.size() - 1 ? 0 : index + 1; }

// The index is clamped to the last colour, because `subStep` and `step` are shared with the other
// effects and may still hold a wheel hue such as 48.
Rgb FourColour(std::uint8_t index) { return kFourColours[std::min<std::size_t>(index, kFourColours.size() - 1)]; }

// True when the blink toggle flipped at `nowMs`.
bool BlinkDue(HostLightState& state, std::int64_t nowMs) {
    // Example: with a 600 ms period, a call 599 ms after the last toggle returns false. A call at
    // 600 ms flips the toggle and restarts the count from `nowMs`.
    if (nowMs - state.lastBlinkMs < BlinkPeriodMs(state.speed)) {
        return false;
    }
    state.lastBlinkMs = nowMs;
    state.blinkOn = !state.blinkOn;
    return true;
}

} // namespace

std::int64_t BlinkPeriodMs(std::uint8_t speed) { return static_cast<std::int64_t>(Interval(speed)) * kBlinkUnitMs; }

void StepHostEffect(HostEffect effect, HostLightState& state, std::int64_t nowMs, std::span<LedColour> leds) {
    const std::uint8_t level = Level(state.brightness);
    switch (effect) {
    case HostEffect::ColourWheel: {
        if (AdvanceBreath(state)) {
            state.subStep = NextHue(state.subStep);
        }
        const Rgb colour = state.multiColour ? Wheel(state.subStep) : state.colour;
        Fill(leds, colour, Scaled(level, Breath(state.step)));
        break;
    }
    case HostEffect::FourColourCycle:
        if (AdvanceBreath(state)) {
            state.subStep = NextOfFour(state.subStep);
        }
        Fill(leds, FourColour(state.subStep), Scaled(level, Breath(state.step)));
        break;
    case HostEffect::Static:
        Fill(leds, state.colour, level);
        break;
    case HostEffect::WheelSweep:
        // Walks `step` one wheel entry per call from 0 to 191, and 191 wraps to 0, so Wheel never
        // gets an index past its last entry.
        state.step = state.step + 1U >= kWheelSteps ? 0 : static_cast<std::uint8_t>(state.step + 1);
        Fill(leds, Wheel(state.step), level);
        break;
    case HostEffect::Blink:
        if (BlinkDue(state, nowMs)) {
            state.step = NextHue(state.step);
        }
        if (state.blinkOn) {
            Fill(leds, state.multiColour ? Wheel(state.step) : state.colour, level);
        } else {
            // The off half of a blink clears every LED to black at zero brightness.
            Fill(leds, {}, 0);
        }
        break;
    case HostEffect::FourColourBlink:
        if (BlinkDue(state, nowMs)) {
            state.step = NextOfFour(state.step);
        }
        if (state.blinkOn) {
            Fill(leds, FourColour(state.step), level);
        } else {
            Fill(leds, {}, 0);
        }
        break;
    case HostEffect::Off:
        Fill(leds, {}, 0);
        break;
    }
}

} // namespace holta::devices
