#pragma once

#include "devices/effects/LightEffectState.h"

namespace holta::devices {

// The pad's own wave: a run of hues (multi-colour) or of brightness along
// the wave curve (one colour) that moves round the edge, seven places per LED.
struct PadWaveStep {
    void operator()(LightEffectState& state) const;
};

} // namespace holta::devices
