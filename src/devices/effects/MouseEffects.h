#pragma once

#include "devices/effects/LightEffectState.h"

#include <array>
#include <random>

namespace holta::devices {

inline constexpr std::uint8_t kMouseWaveEffect = 0;
inline constexpr std::uint8_t kMouseRhythmEffect = 5;
inline constexpr std::uint8_t kMouseReactiveEffect = 6;

// The mouse's seven light groups, first LED first; -1 marks an empty slot.
inline constexpr std::array<std::array<int, 3>, 7> kMouseLedGroups{
    {{0, -1, 13}, {1, -1, 12}, {2, -1, 11}, {3, -1, 10}, {4, -1, 9}, {5, -1, 8}, {6, 14, 7}}};

struct MouseWaveStep {
    void operator()(LightEffectState& state) const;
};

// A pulse that runs across the groups, one group per step, fading behind itself.
struct MouseRhythmStep {
    void operator()(LightEffectState& state) const;
};

struct MouseReactiveStep {
    void operator()(LightEffectState& state) const;
};

// A button press lights every LED at once with a random hue; ignored unless
// the reactive effect is running.
struct MouseReactiveTrigger {
    void operator()(LightEffectState& state, std::mt19937& random) const;
};

} // namespace holta::devices
