#pragma once

#include "devices/effects/keyboard/KeyboardEffectState.h"

namespace holta::devices {

// Starts a ripple at the LED's grid cell; LEDs off the grid start nothing.
struct SeedRipple {
    void operator()(KeyboardEffectState& state, int led) const;
};

// Lights every cell on a front (intensity 255; a random hue with
// multi-colour), then moves each front one cell on. Together the fronts form
// a diamond around the seed that grows by one cell per move.
struct LightAndMoveRipple {
    void operator()(KeyboardEffectState& state) const;
};

} // namespace holta::devices
