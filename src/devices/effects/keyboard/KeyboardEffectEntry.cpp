/*
 * Resets the keyboard effect state when an effect is entered, then seeds that effect's start:
 * ripple fronts for the two ripple effects, staggered phases and column hues for the two breathing
 * effects, the stored custom colours, or hues spread round the wheel. EnterKeyboardEffect clears
 * everything first, so each seeding helper writes only what it sets.
 */
#include "devices/effects/keyboard/KeyboardEffectEntry.h"

#include <algorithm>

namespace holta::devices {
namespace {

using namespace kbgeometry;

constexpr std::uint8_t kSlowRipple = 13;
constexpr std::uint8_t kFreeBreath = 15;
constexpr std::uint8_t kCornerRipple = 16;
constexpr std::uint8_t kCustomColours = 20;
constexpr std::uint8_t kSetBreath = 22;
constexpr std::size_t kColumnHueStride = 7;

// Visits every phase-grid cell column by column, passing column, row and the LED there, which may
// be kNoLed.
void ForEachPhaseCell(const auto& action) {
    for (std::size_t c = 0; c < kColumns; ++c) {
        for (std::size_t r = 0; r < kPhaseRows; ++r) {
            action(c, r, PhaseGridLed(c, r));
        }
    }
}

void StartFreeBreath(KeyboardEffectState& s) {
    ForEachPhaseCell([&s](std::size_t c, std::size_t r, int led) {
        if (led != kNoLed) {
            const auto i = static_cast<std::size_t>(led);
            // Column 2, row 3 reads entry 15; the index is capped at the last entry so it never
            // reads past the table.
            s.m_light.m_intensity[i] = kInitialPhases[std::min(6 * c + r, kInitialPhaseCount - 1)];
            s.m_light.m_hue[i] = static_cast<std::uint8_t>(kColumnHueStride * c);
        }
    });
}

void StartSetBreath(KeyboardEffectState& s) {
    for (std::size_t c = 0; c < kColumns; ++c) {
        // Each column starts 8 lower than the one before and each row 35 below the one above,
        // adding 193 when negative: column 0 gives 157, 122, 87, 52, 17, then 175.
        int v = 192 - 8 * static_cast<int>(c);
        for (std::size_t r = 0; r < kPhaseRows; ++r) {
            v -= 35;
            if (v < 0) {
                v += 193;
            }
            const int led = PhaseGridLed(c, r);
            if (led != kNoLed) {
                const auto i = static_cast<std::size_t>(led);
                s.m_secondPhase[i] = static_cast<std::uint8_t>(v);
                s.m_light.m_hue[i] = static_cast<std::uint8_t>(kColumnHueStride * c);
            }
        }
    }
}

} // namespace

void LoadCustomColours(KeyboardEffectState& s) {
    const std::uint8_t level = s.Level();
    const std::size_t count = std::min(s.m_customColours.size(), s.m_light.m_leds.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& c = s.m_customColours[i];
        s.m_light.m_leds[i] = {c.red, c.green, c.blue, level};
    }
}

void SpreadHues(KeyboardEffectState& state) {
    std::uint8_t s = 0;
    for (auto& hue : state.m_light.m_hue) {
        // Steps of 33, except from 160 to 222, where adding 97 wraps the byte: 132 goes to 165,
        // then 165 + 97 = 262 wraps to 6.
        s = static_cast<std::uint8_t>(s >= 160 && s <= 222 ? s + 97 : s + 33);
        // The walk lands on 192, one past the wheel, twice in 170 LEDs.
        hue = s >= kWheelSize ? static_cast<std::uint8_t>(s - kWheelSize) : s;
    }
}

void EnterKeyboardEffect::operator()(KeyboardEffectState& state) const {
    auto& light = state.m_light;
    light.m_step = 0;
    state.m_phase = 0;
    light.m_intensity.fill(0);
    std::fill(light.m_hue.begin(), light.m_hue.end(), std::uint8_t{0});
    std::fill(light.m_leds.begin(), light.m_leds.end(), LedColour{});
    state.m_masks.Clear();
    state.m_audio.Clear();
    // Clear leaves every flag false, so arming is restored afterwards, as the constructor does.
    state.m_audio.m_peakArmed.fill(true);

    switch (light.m_effect) {
    case kSlowRipple:
        state.m_masks.SetBit(9, kMaskRows - 1);
        break;
    case kFreeBreath:
        StartFreeBreath(state);
        break;
    case kCornerRipple:
        state.m_masks.SetBit(1, 0);
        break;
    case kCustomColours:
        LoadCustomColours(state);
        SpreadHues(state);
        break;
    case kSetBreath:
        StartSetBreath(state);
        break;
    default:
        SpreadHues(state);
        break;
    }
}

} // namespace holta::devices
