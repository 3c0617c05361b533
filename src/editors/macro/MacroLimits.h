#pragma once

#include <cstdint>

namespace holta::editors {

inline constexpr int kMaxMacros = 50;
inline constexpr int kMaxMacroEvents = 4000;
inline constexpr std::uint32_t kMaxMacroDelay = 65535;
inline constexpr std::uint32_t kInitialFixedDelay = 50;
// The delay edit takes at most this many digits.
inline constexpr int kDelayEditDigits = 6;

} // namespace holta::editors
