/*
 * Step functions for the keyboard's pattern effects. Each takes the shared effect state and writes
 * a colour and brightness per LED through Put or PutColumn. Most first advance light.m_step and
 * derive each LED's hue or wave phase from it plus a fixed stride per column, row, ring or
 * serpentine position, so the pattern travels as the step moves. In the column and serpentine
 * effects, the multi-colour flag picks colour-wheel hues; otherwise the selected colour is shaped
 * by a wave, pulse or breath curve scaled by the state's level.
 */
#include "devices/effects/PulseCurve.h"
#include "devices/effects/keyboard/KeyboardEffects.h"

namespace holta::devices {
namespace {

using namespace kbgeometry;

// Offsets between neighbours: 7 per column (also per ring and per gradient column), 24 per row, 5
// per serpentine key.
constexpr std::size_t kColumnHueStride = 7;
constexpr std::size_t kRowHueStride = 24;
constexpr std::size_t kSerpentineHueStride = 5;
// Range of the single-colour gradient's step, so the phase handed to Pulse stays in 0 to 127.
constexpr std::size_t kGradientLimit = 128;
constexpr std::uint8_t kBreathTop = 127;

// Padding entries and LEDs dropped from the rings for missing the serpentine walk reach Put as
// kNoLed.
void PutRing(KeyboardEffectState& s, std::size_t ring, Rgb colour, std::uint8_t brightness) {
    for (const int led : kRings[ring]) {
        s.Put(led, colour, brightness);
    }
}

} // namespace

void ColumnWaveStep::operator()(KeyboardEffectState& s) const {
    auto& light = s.m_light;
    const std::uint8_t level = s.Level();
    if (light.m_multiColour) {
        // Column c gets hue (step + 1 + 7c) modulo kWheelSize: at step 0, columns 0, 1, 2 show
        // hues 1, 8, 15.
        light.m_step = StepCounter(light.m_direction, kWheelSize, light.m_step, 1);
        std::size_t hue = (light.m_step + 1U) % kWheelSize;
        for (std::size_t c = 0; c < kColumns; ++c) {
            s.PutColumn(c, Wheel(hue), level);
            hue = (hue + kColumnHueStride) % kWheelSize;
        }
        return;
    }
    light.m_step = StepCounter(light.m_direction, kWaveSize, light.m_step, 1);
    std::size_t k = (light.m_step + 1U) % kWaveSize;
    for (std::size_t c = 0; c < kColumns; ++c) {
        s.PutColumn(c, light.m_colour, Scaled(level, Wave(k)));
        k = (k + kColumnHueStride) % kWaveSize;
    }
}

void ColumnGradientStep::operator()(KeyboardEffectState& s) const {
    auto& light = s.m_light;
    const std::uint8_t level = s.Level();
    if (light.m_multiColour) {
        light.m_step = StepCounter(light.m_direction, kWheelSize, light.m_step, 1);
        for (std::size_t c = 0; c < kColumns; ++c) {
            // Neighbouring columns sit 2 hues apart here, against 7 in the column wave.
            s.PutColumn(c, Wheel((light.m_step + 2 * c) % kWheelSize), level);
        }
        return;
    }
    // Column c is fed to Pulse at phase (step + 7c) modulo 128.
    light.m_step = StepCounter(light.m_direction, kGradientLimit, light.m_step, 1);
    std::size_t k = light.m_step;
    for (std::size_t c = 0; c < kColumns; ++c) {
        s.PutColumn(c, light.m_colour, Scaled(level, Pulse(k)));
        k = (k + kColumnHueStride) % kGradientLimit;
    }
}

void SerpentineWaveStep::operator()(KeyboardEffectState& s) const {
    auto& light = s.m_light;
    const std::uint8_t level = s.Level();
    if (light.m_multiColour) {
        light.m_step = StepCounter(light.m_direction, kWheelSize, light.m_step, 1);
        std::size_t hue = light.m_step;
        // Hues follow the serpentine order rather than the grid, each key in the walk 5 hues after
        // the one before.
        for (const auto led : kSerpentine) {
            s.Put(led, Wheel(hue), level);
            hue = (hue + kSerpentineHueStride) % kWheelSize;
        }
        return;
    }
    light.m_step = StepCounter(light.m_direction, kWaveSize, light.m_step, 1);
    std::size_t k = light.m_step;
    for (const auto led : kSerpentine) {
        s.Put(led, light.m_colour, Scaled(level, Wave(k)));
        k = (k + kSerpentineHueStride) % kWaveSize;
    }
}

void ColumnBreathStep::operator()(KeyboardEffectState& s) const {
    auto& light = s.m_light;
    // Counts 0 to 127 and then restarts at 0, a 128-step breath; every column shares one
    // brightness.
    light.m_step = light.m_step >= kBreathTop ? 0 : static_cast<std::uint8_t>(light.m_step + 1);
    const std::uint8_t brightness = Scaled(s.Level(), Breath(light.m_step));
    for (std::size_t c = 0; c < kColumns; ++c) {
        // The multi-colour hue is fixed per column at 7c (column 22 gets 154) and does not move
        // with the step.
        s.PutColumn(c, light.m_multiColour ? Wheel(kColumnHueStride * c) : light.m_colour, brightness);
    }
}

void StaticStep::operator()(KeyboardEffectState& s) const {
    const std::uint8_t level = s.Level();
    if (s.m_light.m_multiColour) {
        for (std::size_t ring = 0; ring < kRingCount; ++ring) {
            // Ring r gets hue 138 - 12r, from 138 at the centre down to 6 on the outer ring; LEDs
            // in no ring keep their colour.
            PutRing(s, ring, Wheel(138 - 12 * ring), level);
        }
        return;
    }
    for (std::size_t led = 0; led < kLedCount; ++led) {
        s.Put(static_cast<int>(led), s.m_light.m_colour, level);
    }
}

void HueDriftStep::operator()(KeyboardEffectState& s) const {
    const std::uint8_t level = s.Level();
    for (std::size_t led = 0; led < kLedCount; ++led) {
        // Each LED moves its own stored hue on by one, so the offsets between LEDs are kept from
        // step to step.
        auto& hue = s.m_light.m_hue[led];
        hue = static_cast<std::uint8_t>((hue + 1U) % kWheelSize);
        s.Put(static_cast<int>(led), Wheel(hue), level);
    }
}

void RowWaveStep::operator()(KeyboardEffectState& s) const {
    auto& light = s.m_light;
    const std::uint8_t level = s.Level();
    light.m_step = StepCounter(light.m_direction, kWheelSize, light.m_step, 1);
    std::size_t hue = (light.m_step + 1U) % kWheelSize;
    for (std::size_t r = 0; r < kRows; ++r) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            s.Put(LedAt(c, r), Wheel(hue), level);
        }
        hue = (hue + kRowHueStride) % kWheelSize;
    }
}

void VariantColourStep::operator()(KeyboardEffectState& s) const {
    std::size_t hue = 174;
    // Variants 1, 2 and 3 give hues 25, 70 and 95, any other 174; no step is kept, so the colour
    // holds still.
    switch (s.m_variant) {
    case 1:
        hue = 25;
        break;
    case 2:
        hue = 70;
        break;
    case 3:
        hue = 95;
        break;
    default:
        break;
    }
    const std::uint8_t level = s.Level();
    for (std::size_t led = 0; led < kLedCount; ++led) {
        s.Put(static_cast<int>(led), Wheel(hue), level);
    }
}

void RingRainbowStep::operator()(KeyboardEffectState& s) const {
    auto& light = s.m_light;
    const std::uint8_t level = s.Level();
    light.m_step = StepCounter(light.m_direction, kWheelSize, light.m_step, 1);
    std::size_t hue = light.m_step;
    for (std::size_t ring = 0; ring < kRingCount; ++ring) {
        // The hue moves on before the first ring is painted, so ring r shows step + 7(r + 1).
        hue = (hue + kColumnHueStride) % kWheelSize;
        PutRing(s, ring, Wheel(hue), level);
    }
}

void CustomColourStep::operator()(KeyboardEffectState& s) const {
    const std::uint8_t level = s.Level();
    // Only brightness is set; the colours given by SetCustomColours stay as they are.
    for (auto& led : s.m_light.m_leds) {
        led.m_brightness = level;
    }
}

} // namespace holta::devices
