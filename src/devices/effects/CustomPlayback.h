#pragma once

#include "devices/effects/LightEffectState.h"
#include "store/ProfileRecords.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace holta::devices {

// The page's custom effect: its steps and the one playing. The caller guards
// it with the light-state lock.
struct CustomEffectSteps {
    std::vector<store::LedEffectStep> m_steps;
    std::size_t m_index = 0;
};

// Playback progress, kept once per page class and not reset when the effect
// or the step changes.
struct CustomPlaybackState {
    std::uint8_t m_passes = 0; // P
    std::uint8_t m_phase = 0;  // shared by every mode
    std::optional<std::int64_t> m_stepStartMs;
    store::LedEffectStep m_current;
    bool m_blinkOn = false;
    std::int64_t m_blinkToggleMs = 0;
    std::uint8_t m_blinkHue = 0;
};

// One call of custom effect playback at time nowMs (milliseconds). The page's
// own speed setting (state.m_speed) paces the blink mode.
struct CustomPlaybackStep {
    void operator()(LightEffectState& state, CustomPlaybackState& playback, CustomEffectSteps& steps,
                    std::int64_t nowMs) const;
};

} // namespace holta::devices
