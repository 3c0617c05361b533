/*
 * Implements the keyboard state's helpers: seeding all four ripple fronts at one cell, the current
 * level, random hues from a fixed-seed generator, and painting LEDs in their own hue or the user
 * colour.
 */
#include "devices/effects/keyboard/KeyboardEffectState.h"

namespace holta::devices {

void RippleMasks::SetBit(std::size_t column, std::size_t row) {
    // Cells outside the grid are ignored, so callers may pass an edge or out-of-range cell without
    // checking.
    if (column >= kbgeometry::kColumns || row >= kbgeometry::kMaskRows) {
        return;
    }
    const auto bit = static_cast<std::uint8_t>(1U << row);
    m_upLeft[column] |= bit;
    m_upRight[column] |= bit;
    m_downRight[column] |= bit;
    m_downLeft[column] |= bit;
}

// With a fixed seed the random hue sequence is the same after every start-up.
KeyboardEffectState::KeyboardEffectState() : m_light(kbgeometry::kLedCount), m_random(0x5EED) {
    m_audio.m_peakArmed.fill(true);
}

std::uint8_t KeyboardEffectState::Level() const {
    return devices::Level(m_light.m_brightness);
}

std::uint8_t KeyboardEffectState::RandomHue() {
    std::uniform_int_distribution<int> hue(0, static_cast<int>(kWheelSize) - 1);
    return static_cast<std::uint8_t>(hue(m_random));
}

Rgb KeyboardEffectState::LedColourOf(std::size_t led) const {
    if (!m_light.m_multiColour) {
        return m_light.m_colour;
    }
    // With multi-colour, an LED past the hue table is shown at hue 0.
    return led < m_light.m_hue.size() ? Wheel(m_light.m_hue[led]) : Wheel(0);
}

void KeyboardEffectState::PutColumn(std::size_t column, Rgb colour, std::uint8_t brightness) {
    for (std::size_t r = 0; r < kbgeometry::kRows; ++r) {
        Put(kbgeometry::LedAt(column, r), colour, brightness);
    }
}

// LEDs past the grid are skipped, since m_intensity only covers the grid.
void KeyboardEffectState::PutFaded(std::size_t led) {
    if (led >= kbgeometry::kLedCount) {
        return;
    }
    Put(static_cast<int>(led), LedColourOf(led), Scaled(Level(), m_light.m_intensity[led]));
}

} // namespace holta::devices
