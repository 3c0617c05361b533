#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace holta::devices {

// The head every lighted device's onboard settings record shares: active
// profile, mode code, brightness, 4 - speed, variant, multi-colour, colour.
namespace lightfield {
inline constexpr std::size_t kActiveProfile = 0;
inline constexpr std::size_t kMode = 1;
inline constexpr std::size_t kBrightness = 2;
inline constexpr std::size_t kInverseSpeed = 3;
inline constexpr std::size_t kVariant = 4;
inline constexpr std::size_t kMultiColour = 5;
inline constexpr std::size_t kRed = 6;
inline constexpr std::size_t kGreen = 7;
inline constexpr std::size_t kBlue = 8;
} // namespace lightfield

// Devices store 4 - speed. A speed outside 0-4 would wrap into a meaningless
// byte, so both directions stay inside the range.
[[nodiscard]] constexpr std::uint8_t InverseSpeed(std::uint8_t value, std::uint8_t top = 4) {
    return static_cast<std::uint8_t>(top - std::min(value, top));
}

} // namespace holta::devices
