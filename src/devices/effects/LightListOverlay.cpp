/*
 * Runs the profile's per-LED light list over a running effect. Each step walks the entries,
 * advances each LED's breathing, hue-cycle and blink state, and writes the result through Put.
 * Initialise derives blink periods and cycle limits from speed, and Step reinitialises whenever
 * the list length changes. In Animated mode steady and dark entries are not written, so the
 * underlying effect shows through on those LEDs.
 */
#include "devices/effects/LightListOverlay.h"

#include <algorithm>

namespace holta::devices {
namespace {

enum ListMode : std::uint8_t { Breathing = 0, Steady = 1, Blink = 2, HueCycle = 3, Dark = 4 };

constexpr std::int64_t kBlinkUnitMs = 200;
constexpr std::uint8_t kLastHue = kWheelSize - 1;

Rgb EntryColour(const store::LightListEntry& entry) {
    return {entry.red, entry.green, entry.blue};
}

} // namespace

void LightListOverlay::Initialise(const std::vector<store::LightListEntry>& list) {
    m_leds.assign(list.size(), LightListLedState{});
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Interval gives 28 down to 7 for speeds 0..4, so a blink half-period is 5600 ms at speed
        // 0 and 1400 ms at speed 4. Only valid entries get a cycle limit.
        m_leds[i].m_blinkPeriodMs = kBlinkUnitMs * Interval(list[i].speed);
        if (list[i].valid) {
            m_leds[i].m_cycleLimit = Interval(list[i].speed);
        }
    }
}

void LightListOverlay::Step(LightEffectState& state, const std::vector<store::LightListEntry>& list,
                            std::int64_t nowMs, Modes modes) {
    if (m_leds.size() != list.size()) {
        Initialise(list);
    }
    const bool all = modes == Modes::All;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const store::LightListEntry& entry = list[i];
        LightListLedState& led = m_leds[i];
        const int index = static_cast<int>(i);
        const std::uint8_t level = Level(entry.brightness);

        if (entry.valid && entry.mode == Breathing) {
            const Rgb colour = entry.multiColor ? Wheel(led.m_breathHue) : EntryColour(entry);
            // The phase advances 4 to 8 per step by speed, so at speed 0 a breath lasts 32 steps.
            // Past the 128-entry curve it restarts and the hue moves on, stopping at the last hue
            // instead of wrapping. The colour was picked before this advance.
            led.m_breathPhase =
                static_cast<std::uint8_t>(led.m_breathPhase + std::min(entry.speed, kTopSetting) + 4);
            if (led.m_breathPhase >= kBreathSize) {
                led.m_breathPhase = 0;
                led.m_breathHue = std::min<std::uint8_t>(led.m_breathHue + 1, kLastHue);
            }
            state.Put(index, colour, Scaled(Breath(led.m_breathPhase), level));
        }
        if (all && entry.mode == Steady) {
            state.Put(index, EntryColour(entry), level);
        }
        if (entry.valid && entry.mode == HueCycle) {
            // The hue moves once every cycleLimit steps, for example every 7 steps at speed 4, and
            // wraps from 191 to 0.
            if (++led.m_cycleCount >= led.m_cycleLimit) {
                led.m_cycleCount = 0;
                led.m_cycleHue =
                    led.m_cycleHue >= kLastHue ? 0 : static_cast<std::uint8_t>(led.m_cycleHue + 1);
            }
            state.Put(index, Wheel(led.m_cycleHue), level);
        }
        // The blink timer runs for every entry, whatever its mode or validity. Each toggle moves
        // the hue by 14 and resets it to 0 once it passes 191.
        if (nowMs - led.m_blinkToggleMs >= led.m_blinkPeriodMs) {
            led.m_blinkOn = !led.m_blinkOn;
            led.m_blinkToggleMs = nowMs;
            const unsigned hue = led.m_blinkHue + 14U;
            led.m_blinkHue = static_cast<std::uint8_t>(hue > kLastHue ? 0 : hue);
        }
        if (entry.mode == Blink) {
            if (led.m_blinkOn) {
                state.Put(index, entry.multiColor ? Wheel(led.m_blinkHue) : EntryColour(entry), level);
            } else {
                state.Put(index, Rgb{}, 0);
            }
        }
        if (all && entry.mode == Dark) {
            state.Put(index, Rgb{}, 0);
        }
    }
}

} // namespace holta::devices
