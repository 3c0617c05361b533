#pragma once

#include "devices/effects/keyboard/KeyboardEffectState.h"

namespace holta::devices {

// Starts the state's current effect from its first step: counters, per-key
// intensity and hue, ripple fronts and audio input cleared, the LED colours
// dark, then each effect's own start (seeded fronts, breathing phases, the
// custom colours, or hues spread round the wheel).
struct EnterKeyboardEffect {
    void operator()(KeyboardEffectState& state) const;
};

// The custom colour group into the LED colours, at the current level; LEDs
// past the group keep their colour.
void LoadCustomColours(KeyboardEffectState& state);

// Hues spread round the wheel LED by LED: 33 apart, skipping the part of the
// byte range past the wheel.
void SpreadHues(KeyboardEffectState& state);

} // namespace holta::devices
