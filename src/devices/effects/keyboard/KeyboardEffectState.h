#pragma once

#include "devices/effects/CustomPlayback.h"
#include "devices/effects/LightEffectState.h"
#include "devices/effects/keyboard/KeyboardLightGeometry.h"
#include "store/ProfileRecords.h"

#include <array>
#include <cstdint>
#include <random>

namespace holta::devices {

inline constexpr std::size_t kAudioBands = 25;
inline constexpr std::size_t kHostValues = 6;

enum class KeyPress : std::uint8_t { None = 0, Held = 1, Released = 2 };

// The four ripple fronts, one byte per grid column, bit r = row r.
struct RippleMasks {
    std::array<std::uint8_t, kbgeometry::kColumns> m_upLeft{};
    std::array<std::uint8_t, kbgeometry::kColumns> m_upRight{};
    std::array<std::uint8_t, kbgeometry::kColumns> m_downRight{};
    std::array<std::uint8_t, kbgeometry::kColumns> m_downLeft{};

    void Clear() { *this = RippleMasks{}; }
    // Bits of one column in any of the four fronts.
    [[nodiscard]] std::uint8_t Column(std::size_t column) const {
        return static_cast<std::uint8_t>(m_upLeft[column] | m_upRight[column] | m_downRight[column] |
                                         m_downLeft[column]);
    }
    void SetBit(std::size_t column, std::size_t row);
};

// What the audio-reactive styles read between two steps.
struct AudioEffectState {
    std::array<std::int32_t, kAudioBands> m_levels{};
    int m_beatTotal = 0;
    std::array<bool, kbgeometry::kColumns> m_peakArmed{}; // false: the column's bottom cell is still lit
    void Clear() { *this = AudioEffectState{}; }
};

// The keyboard's whole effect state. m_light holds the settings (already
// clamped), the step counter, per-LED intensity and hue and the LED colours.
struct KeyboardEffectState {
    KeyboardEffectState();

    LightEffectState m_light;
    std::uint8_t m_phase = 0; // phase counter; also the show's act and the audio band offset
    std::uint8_t m_variant = 0;
    std::array<std::uint8_t, kbgeometry::kLedCount> m_secondPhase{};
    std::array<KeyPress, kbgeometry::kLedCount> m_press{};
    RippleMasks m_masks;
    AudioEffectState m_audio;
    store::AudioLightRecord m_audioLight;
    std::array<std::int32_t, kHostValues> m_hostValues{};
    std::vector<store::CustomColour> m_customColours;
    CustomEffectSteps m_customSteps;
    CustomPlaybackState m_customPlayback;

    // Base blink and four-colour effects.
    std::uint8_t m_subStep = 0;
    bool m_blinkOn = false;
    std::int64_t m_blinkToggleMs = 0;

    std::int64_t m_nowMs = 0;
    std::mt19937 m_random;

    [[nodiscard]] std::uint8_t Level() const;
    [[nodiscard]] std::uint8_t RandomHue();
    // The LED's own hue from the wheel with multi-colour, else the user colour.
    [[nodiscard]] Rgb LedColourOf(std::size_t led) const;
    void Put(int led, Rgb colour, std::uint8_t brightness) { m_light.Put(led, colour, brightness); }
    // Every LED of a grid column.
    void PutColumn(std::size_t column, Rgb colour, std::uint8_t brightness);
    // The LED at the intensity it has now: level × intensity ÷ 256.
    void PutFaded(std::size_t led);
};

} // namespace holta::devices
