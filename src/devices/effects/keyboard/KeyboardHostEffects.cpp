/*
 * Steps for whole-keyboard effects that paint every LED alike: a wheel sweep, timed blinks, a
 * four-colour breath and blink, all-off and a colour sent by the host. Blink timing compares
 * m_nowMs with m_blinkToggleMs, so blinking follows elapsed time rather than the number of steps.
 */
#include "devices/effects/keyboard/KeyboardEffects.h"

#include <algorithm>

namespace holta::devices {
namespace {

constexpr std::int64_t kBlinkUnitMs = 200;
constexpr std::uint8_t kBlinkHueStride = 16;
constexpr std::uint8_t kBreathLimit = 128;

void PutAll(KeyboardEffectState& s, Rgb colour, std::uint8_t brightness) {
    for (std::size_t led = 0; led < kbgeometry::kLedCount; ++led) {
        s.Put(static_cast<int>(led), colour, brightness);
    }
}

void Dark(KeyboardEffectState& s) {
    std::fill(s.m_light.m_leds.begin(), s.m_light.m_leds.end(), LedColour{});
}

// Flips the blink toggle once its period has passed; true when it flipped.
bool BlinkFlipDue(KeyboardEffectState& s) {
    // The period is 200 ms times Interval of the speed; an interval of 3 flips every 600 ms.
    if (s.m_nowMs - s.m_blinkToggleMs < kBlinkUnitMs * Interval(s.m_light.m_speed)) {
        return false;
    }
    s.m_blinkOn = !s.m_blinkOn;
    s.m_blinkToggleMs = s.m_nowMs;
    return true;
}

std::uint8_t LowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFU);
}

} // namespace

void WheelSweepStep::operator()(KeyboardEffectState& s) const {
    auto& step = s.m_light.m_step;
    // Wrapping at kWheelSize keeps every hue passed to Wheel on the wheel.
    step = static_cast<std::uint8_t>((step + 1U) % kWheelSize);
    PutAll(s, Wheel(step), s.Level());
}

void BlinkStep::operator()(KeyboardEffectState& s) const {
    auto& step = s.m_light.m_step;
    if (BlinkFlipDue(s)) {
        // The hue moves 16 on each flip, on or off, and restarts at 0 rather than going past the
        // wheel.
        const unsigned next = step + kBlinkHueStride;
        step = next >= kWheelSize ? 0 : static_cast<std::uint8_t>(next);
    }
    if (!s.m_blinkOn) {
        Dark(s);
        return;
    }
    PutAll(s, s.m_light.m_multiColour ? Wheel(step) : s.m_light.m_colour, s.Level());
}

void FourColourBreathStep::operator()(KeyboardEffectState& s) const {
    auto& light = s.m_light;
    const std::uint8_t before = light.m_step;
    light.m_step = StepCounter(light.m_direction, kBreathLimit, light.m_step, 1);
    // The counter moving against its direction marks the end of one breath and moves on to the
    // next colour, 3 going back to 0.
    const bool wrapped = light.m_direction != 0 ? light.m_step < before : light.m_step > before;
    if (wrapped) {
        s.m_subStep = s.m_subStep >= kFourColours.size() - 1 ? 0 : static_cast<std::uint8_t>(s.m_subStep + 1);
    }
    // The modulo keeps the index inside the table whatever value m_subStep holds.
    PutAll(s, kFourColours[s.m_subStep % kFourColours.size()], Scaled(s.Level(), Breath(light.m_step)));
}

void FourColourBlinkStep::operator()(KeyboardEffectState& s) const {
    auto& step = s.m_light.m_step;
    if (BlinkFlipDue(s)) {
        // Here m_step, not m_subStep, picks the colour, cycling 0 to 3 on each flip.
        step = step >= kFourColours.size() - 1 ? 0 : static_cast<std::uint8_t>(step + 1);
    }
    if (!s.m_blinkOn) {
        Dark(s);
        return;
    }
    PutAll(s, kFourColours[step % kFourColours.size()], s.Level());
}

void OffStep::operator()(KeyboardEffectState& s) const {
    Dark(s);
}

void HostColourStep::operator()(KeyboardEffectState& s) const {
    // Only the low byte of each of the first three host values is used; 0x1FF gives 255.
    const Rgb colour{LowByte(s.m_hostValues[0]), LowByte(s.m_hostValues[1]), LowByte(s.m_hostValues[2])};
    PutAll(s, colour, s.Level());
}

} // namespace holta::devices
