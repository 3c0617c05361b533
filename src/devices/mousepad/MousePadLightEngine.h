#pragma once

#include "devices/effects/LightEffectState.h"
#include "devices/effects/LightListOverlay.h"
#include "devices/page/HostLightEffects.h"
#include "store/ProfileRecords.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace holta::devices {

inline constexpr int kPadLedCount = 15;

// Light modes of the pad, by their index in the profile.
enum class PadMode : std::uint8_t {
    Wave = 0,
    WheelSweep = 1,
    ColourWheel = 2,
    Static = 3,
    Blink = 4,
    Layered = 5,
    LedPulse = 6,
    PairedPulse = 7,
    Off = 8,
};

// The 15 colours and a frame as the pad takes them: red, green and blue
// already scaled by each LED's brightness.
using PadFrame = std::array<std::uint8_t, 3 * kPadLedCount>;

// The pad's light effects as the host runs them, independent of widgets and
// threads: Select takes the profile's light values, Step advances the
// selected effect by one step. The caller guards it with the light-state lock.
class MousePadLightEngine {
public:
    MousePadLightEngine();

    // Takes the light values (clamped to what the tables hold). A change of
    // mode restarts the pulse ring with one mark, so the pulses run.
    void Select(const store::LightInfoRecord& light);
    // The profile's per-LED list, painted by the layered mode.
    void SetLightList(std::vector<store::LightListEntry> list);

    [[nodiscard]] PadMode Mode() const { return m_mode; }
    // Milliseconds between two steps at the selected speed.
    [[nodiscard]] std::int64_t StepPeriodMs() const;
    void Step(std::int64_t nowMs);

    [[nodiscard]] std::span<const LedColour> Leds() const { return m_state.m_leds; }
    [[nodiscard]] PadFrame Frame() const;
    [[nodiscard]] const LightEffectState& State() const { return m_state; }

private:
    void StepHost(HostEffect effect, std::int64_t nowMs);

    LightEffectState m_state;
    HostLightState m_host;
    LightListOverlay m_overlay;
    std::vector<store::LightListEntry> m_lightList;
    PadMode m_mode = PadMode::Wave;
    bool m_selected = false;
};

} // namespace holta::devices
