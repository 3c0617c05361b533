/*
 * Holds the state every effect step shares, plus the counter, fade and ring helpers the steps
 * call. The per-LED arrays are capped at kIntensityCount, so any index Put accepts also fits
 * m_intensity.
 */
#include "devices/effects/LightEffectState.h"

#include <algorithm>

namespace holta::devices {

LightEffectState::LightEffectState(std::size_t ledCount)
    : m_reactive(std::min(ledCount, kIntensityCount), ReactivePhase::Idle),
      m_hue(std::min(ledCount, kIntensityCount), 0), m_leds(std::min(ledCount, kIntensityCount)) {}

void LightEffectState::RestartRing() {
    m_intensity.fill(0);
    m_ring.fill(false);
    m_ring[0] = true;
}

void LightEffectState::Put(int led, Rgb colour, std::uint8_t brightness) {
    if (led < 0 || static_cast<std::size_t>(led) >= m_leds.size()) {
        return;
    }
    m_leds[static_cast<std::size_t>(led)] = {colour.m_red, colour.m_green, colour.m_blue, brightness};
}

// Forward, reaching limit resets to 0 rather than the remainder: limit 192, counter 190 and
// increment 12 give 0. Backward, the byte underflows past limit and lands on limit-increment:
// counter 0 and increment 1 give 191.
std::uint8_t StepCounter(std::uint8_t direction, std::uint8_t limit, std::uint8_t counter,
                         std::uint8_t increment) {
    if (direction != 0) {
        const unsigned next = static_cast<unsigned>(counter) + increment;
        return next >= limit ? 0 : static_cast<std::uint8_t>(next);
    }
    const auto next = static_cast<std::uint8_t>(counter - increment);
    return next >= limit ? static_cast<std::uint8_t>(limit - increment) : next;
}

// The size band picks the decrement, so 255 falls 215, 175, 135, 95, 65, 35, then 20 in mode 0 or
// 25 otherwise, then by 8, then by 1 to 0. No band takes more than its floor, so the byte never
// wraps.
std::uint8_t FadeIntensity(std::uint8_t value, std::uint8_t mode) {
    auto less = [value](int by) { return static_cast<std::uint8_t>(value - by); };
    if (value >= 128) {
        return less(40);
    }
    if ((value & 0x40) != 0) {
        return less(30);
    }
    if ((value & 0x20) != 0) {
        return less(mode == 0 ? 15 : 10);
    }
    if (value >= 17) {
        return less(8);
    }
    return value > 0 ? less(1) : value;
}

void RotateRing(std::array<bool, kRingSize>& ring, std::size_t count, bool towardsHigher) {
    const auto end = ring.begin() + static_cast<std::ptrdiff_t>(std::min(count, kRingSize));
    if (end - ring.begin() < 2) {
        return;
    }
    // Towards higher, each mark moves up one place and the last one wraps to position 0; otherwise
    // the first wraps to the end.
    if (towardsHigher) {
        std::rotate(ring.begin(), end - 1, end);
    } else {
        std::rotate(ring.begin(), ring.begin() + 1, end);
    }
}

} // namespace holta::devices
