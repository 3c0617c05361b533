#pragma once

#include "devices/effects/LightEffectState.h"
#include "store/ProfileRecords.h"

#include <cstdint>
#include <vector>

namespace holta::devices {

// Per-LED state of the light list, where the profile gives single LEDs a mode
// of their own. Kept once per page class.
struct LightListLedState {
    std::uint8_t m_breathPhase = 0;
    std::uint8_t m_breathHue = 0;
    bool m_blinkOn = false;
    std::int64_t m_blinkToggleMs = 0;
    std::int64_t m_blinkPeriodMs = 0;
    std::uint8_t m_blinkHue = 0;
    std::uint8_t m_cycleCount = 0;
    std::uint8_t m_cycleLimit = 0;
    std::uint8_t m_cycleHue = 0;
};

class LightListOverlay {
public:
    enum class Modes : std::uint8_t { Animated, All }; // Animated: breathing, blink and hue cycle only

    // Fresh per-LED state for a newly loaded list.
    void Initialise(const std::vector<store::LightListEntry>& list);

    // Entry i paints LED i; entries beyond the LED count are skipped.
    void Step(LightEffectState& state, const std::vector<store::LightListEntry>& list, std::int64_t nowMs,
              Modes modes);

    [[nodiscard]] const std::vector<LightListLedState>& Leds() const { return m_leds; }

private:
    std::vector<LightListLedState> m_leds;
};

} // namespace holta::devices
