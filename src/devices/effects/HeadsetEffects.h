#pragma once

#include "devices/effects/LightEffectState.h"

#include <array>

namespace holta::devices {

inline constexpr std::uint8_t kHeadsetWaveEffect = 0;
inline constexpr std::uint8_t kHeadsetLedPulseEffect = 6;
inline constexpr std::uint8_t kHeadsetPairedPulseEffect = 7;

// The headset's mirrored LED pairs, first LED first.
inline constexpr std::array<std::array<int, 2>, 7> kHeadsetLedPairs{
    {{1, 14}, {2, 13}, {3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}}};

struct HeadsetWaveStep {
    void operator()(LightEffectState& state) const;
};

// A pulse across the LED pairs: it first lights on the third step, then moves
// on every second step.
struct HeadsetPairedPulseStep {
    void operator()(LightEffectState& state) const;
};

// The same pulse across single LEDs.
struct HeadsetLedPulseStep {
    void operator()(LightEffectState& state) const;
};

} // namespace holta::devices
