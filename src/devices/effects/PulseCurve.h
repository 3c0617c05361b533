#pragma once

#include <cstddef>
#include <cstdint>

namespace holta::devices {

inline constexpr std::size_t kPulseSize = 192;

// A quick rise, a slow fall and a long dark tail: one breath of a single key
// among many. The index is clamped like every other table lookup.
[[nodiscard]] std::uint8_t Pulse(std::size_t index);

} // namespace holta::devices
