#pragma once

#include "devices/effects/LightEffectState.h"

#include <optional>

namespace holta::devices {

// The colour of one pulse group: the user colour, or in multi-colour the next
// hue of the running counter, frozen at the group's current colour while the
// pulse head is still lit. No value when the group's first LED is not on the
// device, so the group is left alone this step.
[[nodiscard]] std::optional<Rgb> PulseGroupColour(LightEffectState& state, int firstLed,
                                                  std::size_t headPosition);

} // namespace holta::devices
