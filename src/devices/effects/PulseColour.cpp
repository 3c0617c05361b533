/*
 * Chooses each pulse group's colour, and in multi-colour advances the shared step counter.
 */
#include "devices/effects/PulseColour.h"

namespace holta::devices {

std::optional<Rgb> PulseGroupColour(LightEffectState& state, int firstLed, std::size_t headPosition) {
    if (!state.m_multiColour) {
        return state.m_colour;
    }
    // The counter moves 12 on every call before any check, even when no colour comes back, and the
    // byte wraps at 256. For example, 190 becomes 202, which is hue 10.
    state.m_step = static_cast<std::uint8_t>(state.m_step + 12);
    const std::size_t hue = state.m_step >= kWheelSize ? state.m_step - kWheelSize : state.m_step;
    if (firstLed < 0 || static_cast<std::size_t>(firstLed) >= state.LedCount()) {
        return std::nullopt;
    }
    if (headPosition < kIntensityCount && state.m_intensity[headPosition] != 0) {
        const LedColour& current = state.m_leds[static_cast<std::size_t>(firstLed)];
        return Rgb{current.m_red, current.m_green, current.m_blue};
    }
    return Wheel(hue);
}

} // namespace holta::devices
