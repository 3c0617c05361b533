#pragma once

#include <array>
#include <cstdint>

namespace holta::devices {

struct Rgb {
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::size_t kWheelSize = 192;
inline constexpr std::size_t kWaveSize = 96;
inline constexpr std::size_t kBreathSize = 128;
inline constexpr std::uint8_t kTopSetting = 4; // brightness and speed settings run 0..4

// Every lookup clamps its index: settings come from hand-editable profiles and
// must never read outside a table.
[[nodiscard]] Rgb Wheel(std::size_t hue);
[[nodiscard]] std::uint8_t Level(std::uint8_t brightness);
[[nodiscard]] std::uint8_t Breath(std::size_t index);
[[nodiscard]] std::uint8_t Wave(std::size_t index);
[[nodiscard]] std::uint8_t Interval(std::uint8_t speed);
[[nodiscard]] std::uint8_t CycleInterval(std::uint8_t speed);

// level × curve ÷ 256, the scaled brightness every fading effect uses.
[[nodiscard]] constexpr std::uint8_t Scaled(std::uint8_t level, std::uint8_t curve) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(level) * curve) / 256U);
}

} // namespace holta::devices
