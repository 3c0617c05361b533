#pragma once

#include "devices/effects/keyboard/KeyboardEffectState.h"

#include <cstdint>

namespace holta::devices {

// Level → quietness, 0 (loud) to 600 (silent); a level past the loud end
// reads as 500. The arithmetic is 64-bit and a negative level reads as
// silence, so no band value can push a bar outside the grid or overflow.
[[nodiscard]] std::int64_t Quietness(std::int32_t level);
[[nodiscard]] std::int64_t MeanQuietness(const std::array<std::int32_t, kAudioBands>& levels);

} // namespace holta::devices
