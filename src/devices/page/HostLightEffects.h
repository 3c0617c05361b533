#pragma once

#include "devices/effects/LightEffectState.h"
#include "devices/effects/LightTables.h"

#include <array>
#include <cstdint>
#include <span>

namespace holta::devices {

// The effects every lighted page can run on the host: one colour for all
// LEDs, stepped by the page's light thread.
enum class HostEffect : std::uint8_t { ColourWheel, FourColourCycle, Static, WheelSweep, Blink, FourColourBlink, Off };

// The fixed colours of the four-colour effects.
inline constexpr std::array<Rgb, 4> kFourColours{{{0, 255, 180}, {0, 255, 0}, {255, 255, 255}, {255, 0, 0}}};

// Settings (as the profile gives them; clamped on use) and the running
// counters of a host effect.
struct HostLightState {
    std::uint8_t brightness = 0;
    std::uint8_t speed = 0;
    std::uint8_t direction = 1;
    bool multiColour = false;
    Rgb colour;

    std::uint8_t step = 0;
    std::uint8_t subStep = 0;
    bool blinkOn = false;
    std::int64_t lastBlinkMs = 0;
};

// Blink period of a speed setting, in milliseconds.
[[nodiscard]] std::int64_t BlinkPeriodMs(std::uint8_t speed);

// Advances `effect` by one step at time `nowMs` and writes every LED.
void StepHostEffect(HostEffect effect, HostLightState& state, std::int64_t nowMs, std::span<LedColour> leds);

} // namespace holta::devices
