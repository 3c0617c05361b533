#pragma once

#include "devices/effects/keyboard/KeyboardEffectState.h"
#include "store/ProfileRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace holta::devices {

inline constexpr std::size_t kLightFrameBytes = 512;
inline constexpr std::uint8_t kNoDeviceLed = 0xFF;
inline constexpr std::uint8_t kHostColourEffect = 30;

using KeyboardLedMap = std::array<std::uint8_t, kbgeometry::kLedCount>;
using LightFrame = std::array<std::uint8_t, kLightFrameBytes>;

// The keyboard's light effects, rendered on the host for the page's preview
// and, for the audio and host-colour effects, for the frames streamed to the
// keyboard. Touches no widget and no channel: the page's light thread calls
// Advance once per pass under its light-state lock and copies Leds() out.
class KeyboardLightEngine {
public:
    // ledMap: layout position → the keyboard's own LED (kNoDeviceLed = none),
    // used only to place LEDs in a light frame.
    KeyboardLightEngine(std::size_t ledCount, const KeyboardLedMap& ledMap);

    void SetLedMap(const KeyboardLedMap& ledMap) { m_ledMap = ledMap; }

    // Takes over effect, brightness, speed, direction ("Fx"), multi-colour,
    // colour and variant ("ZZCCLedMode"), each clamped to its range. A new
    // effect number, or effect 20 again, starts the effect from its first step.
    void Select(const store::LightInfoRecord& light);
    void SetAudioLight(const store::AudioLightRecord& audio) { m_state.m_audioLight = audio; }
    // The selected custom group's colours, one per LED; effect 20 shows them.
    void SetCustomColours(std::span<const store::CustomColour> colours);
    // Steps of the selected custom effect, played by effects 0, 19 and above 30.
    void SetCustomEffect(std::vector<store::LedEffectStep> steps);

    // Key presses at layout positions, for the effects that answer them.
    void PressKey(std::size_t layoutPosition);
    void ReleaseKey(std::size_t layoutPosition);
    // 25 band levels (extra values ignored, missing ones 0); kept only while
    // the audio effect runs, where the beat style also counts them.
    void SetAudioLevels(std::span<const std::int32_t> bands);
    // The same from the 100-byte block: 25 little-endian signed 32-bit values.
    void SetAudioLevelBlock(std::span<const std::uint8_t> block);
    // The six values of the host colour; the low bytes of the first three
    // are red, green and blue.
    void SetHostValues(std::span<const std::int32_t> values);

    // One pass of the light thread at time nowMs: counts a tick when the
    // clock has moved by more than 1 ms since the last one and runs the
    // effect's step once the tick count reaches its threshold. True when the
    // LED colours changed.
    [[nodiscard]] bool Advance(std::int64_t nowMs);
    // One step of the current effect now, whatever the tick count.
    void Step(std::int64_t nowMs);

    // Ticks between two steps of the current effect at its speed; 0 = every pass.
    [[nodiscard]] std::uint8_t TicksPerStep() const;
    // Effects 29 and 30 are drawn by the host and streamed to the keyboard.
    [[nodiscard]] bool StreamsFrames() const;
    [[nodiscard]] std::uint8_t Effect() const { return m_state.m_light.m_effect; }

    // One colour per LED (LED count entries): red, green, blue, brightness.
    [[nodiscard]] std::span<const LedColour> Leds() const;
    // The light frame for the keyboard: LED i scaled by its brightness at
    // bytes 3 × ledMap[i]; LEDs without a place in the frame are left out.
    [[nodiscard]] LightFrame Frame() const;

    [[nodiscard]] const KeyboardEffectState& State() const { return m_state; }

private:
    void RunStep();

    std::size_t m_ledCount;
    KeyboardLedMap m_ledMap;
    KeyboardEffectState m_state;
    bool m_entered = false;
    std::uint8_t m_ticks = 0;
    std::optional<std::int64_t> m_lastTickMs;
    std::vector<LedColour> m_before; // the colours before a step, to tell whether it changed any
};

} // namespace holta::devices
