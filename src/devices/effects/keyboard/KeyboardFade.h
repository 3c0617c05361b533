#pragma once

#include <cstdint>

namespace holta::devices {

inline constexpr std::uint8_t kAudioEffect = 29;

// One decay step of a key's intensity for the given effect. The audio effect
// has a steeper ladder of its own so bars drop quickly; the others share the
// key fade ladder. Every ladder reaches 0 and stays there.
[[nodiscard]] std::uint8_t KeyFade(std::uint8_t value, std::uint8_t effect);

} // namespace holta::devices
