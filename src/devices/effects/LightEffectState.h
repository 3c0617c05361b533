#pragma once

#include "devices/effects/LightTables.h"

#include <array>
#include <cstdint>
#include <vector>

namespace holta::devices {

// One LED of the colour array sent to the device: colour plus its own brightness.
struct LedColour {
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    std::uint8_t m_brightness = 0;
    friend bool operator==(const LedColour&, const LedColour&) = default;
};

inline constexpr std::size_t kIntensityCount = 170;
inline constexpr std::size_t kRingSize = 23;

enum class ReactivePhase : std::uint8_t { Idle = 0, Rising = 1, Falling = 2 };

// Everything a host-driven effect reads and writes between two steps. The
// settings are stored as loaded; the steps clamp them on use.
struct LightEffectState {
    explicit LightEffectState(std::size_t ledCount);

    std::uint8_t m_effect = 0;
    std::uint8_t m_brightness = 0;
    std::uint8_t m_speed = 0;
    std::uint8_t m_direction = 0;
    bool m_multiColour = false;
    Rgb m_colour;

    std::uint8_t m_step = 0;
    std::uint8_t m_pulsePasses = 0;
    std::array<std::uint8_t, kIntensityCount> m_intensity{};
    std::array<bool, kRingSize> m_ring{};
    std::vector<ReactivePhase> m_reactive;
    std::vector<std::uint8_t> m_hue;
    std::vector<LedColour> m_leds;

    [[nodiscard]] std::size_t LedCount() const { return m_leds.size(); }
    [[nodiscard]] bool Forward() const { return m_direction != 0; }

    // Clears intensities and marks and sets one mark at ring position 0, so
    // a single pulse circles the ring.
    void RestartRing();
    // Writes one LED when the index is on this device; table entries beyond
    // the LED count are skipped.
    void Put(int led, Rgb colour, std::uint8_t brightness);
};

// Advances a byte counter by increment towards limit (direction non-zero) or
// back from it, wrapping inside 0..limit-1.
[[nodiscard]] std::uint8_t StepCounter(std::uint8_t direction, std::uint8_t limit, std::uint8_t counter,
                                       std::uint8_t increment);

// One decay step of a position's intensity; mode 0 decays a little slower.
[[nodiscard]] std::uint8_t FadeIntensity(std::uint8_t value, std::uint8_t mode);

// Rotates the first count ring marks by one place.
void RotateRing(std::array<bool, kRingSize>& ring, std::size_t count, bool towardsHigher);

} // namespace holta::devices
