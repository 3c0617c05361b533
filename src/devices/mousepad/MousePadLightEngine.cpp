/*
 * Runs the pad's light effects on the host side. Select clamps a profile's light record and copies
 * its values into two places: the shared effect state and the host-effect state. Step advances the
 * effect that the selected mode names by one step. Wave and both pulse modes change the effect
 * state directly, host effects write through StepHost into the same LED list, and the layered mode
 * clears that list and repaints it from the light list. Frame packs the LEDs into the byte frame
 * the pad takes, and StepPeriodMs tells the caller how often to call Step.
 */
#include "devices/mousepad/MousePadLightEngine.h"

#include "devices/effects/HeadsetEffects.h"
#include "devices/mousepad/MousePadSettings.h"
#include "devices/mousepad/PadWaveStep.h"

#include <algorithm>

namespace holta::devices {

namespace {
// The light thread counts a pass every two milliseconds (a 1 ms wait and a
// 1 ms sleep); a step falls due after the speed's number of passes.
constexpr std::int64_t kPassMs = 2;
} // namespace

// The state is sized to the pad's 15 LEDs, and its pulse ring is restarted here just as Select
// does on a change of mode.
MousePadLightEngine::MousePadLightEngine() : m_state(kPadLedCount) {
    m_state.RestartRing();
}

void MousePadLightEngine::Select(const store::LightInfoRecord& light) {
    const store::LightInfoRecord safe = ClampPadLight(light);
    const auto mode = static_cast<PadMode>(safe.selectItem);
    // The ring and pulse counter reset only on the first Select or a change of mode, so
    // reselecting the same mode with a new colour or speed keeps the running effect where it is.
    if (!m_selected || mode != m_mode) {
        m_state.RestartRing();
        m_state.m_pulsePasses = 0;
    }
    m_selected = true;
    m_mode = mode;
    // Both states get the same clamped values: m_state for the pad's own steps, m_host for the
    // host effects.
    m_state.m_effect = safe.selectItem;
    m_state.m_brightness = safe.light;
    m_state.m_speed = safe.speed;
    m_state.m_direction = safe.fx;
    m_state.m_multiColour = safe.multiColor != 0;
    m_state.m_colour = {safe.red, safe.green, safe.blue};

    m_host.brightness = safe.light;
    m_host.speed = safe.speed;
    m_host.direction = safe.fx;
    m_host.multiColour = safe.multiColor != 0;
    m_host.colour = {safe.red, safe.green, safe.blue};
}

void MousePadLightEngine::SetLightList(std::vector<store::LightListEntry> list) {
    m_lightList = std::move(list);
    m_overlay.Initialise(m_lightList);
}

std::int64_t MousePadLightEngine::StepPeriodMs() const {
    // The period is the speed's pass count times the 2 ms pass, so if Interval gave 10 passes, a
    // step would fall due every 20 ms.
    return kPassMs * Interval(m_state.m_speed);
}

void MousePadLightEngine::StepHost(HostEffect effect, std::int64_t nowMs) {
    // Host effects write straight into m_state.m_leds, so Leds and Frame read their output the
    // same way as the pad's own steps.
    StepHostEffect(effect, m_host, nowMs, std::span<LedColour>(m_state.m_leds));
}

void MousePadLightEngine::Step(std::int64_t nowMs) {
    switch (m_mode) {
    case PadMode::Wave:
        // The wave ignores nowMs and moves one place per call; its pace comes only from how often
        // the caller steps it.
        PadWaveStep{}(m_state);
        break;
    case PadMode::WheelSweep:
        StepHost(HostEffect::WheelSweep, nowMs);
        break;
    case PadMode::ColourWheel:
        StepHost(HostEffect::ColourWheel, nowMs);
        break;
    case PadMode::Static:
        StepHost(HostEffect::Static, nowMs);
        break;
    case PadMode::Blink:
        StepHost(HostEffect::Blink, nowMs);
        break;
    case PadMode::Layered:
        // Only the LEDs the profile's list gives a mode of their own light.
        std::fill(m_state.m_leds.begin(), m_state.m_leds.end(), LedColour{});
        m_overlay.Step(m_state, m_lightList, nowMs, LightListOverlay::Modes::All);
        break;
    case PadMode::LedPulse:
        HeadsetLedPulseStep{}(m_state);
        break;
    case PadMode::PairedPulse:
        HeadsetPairedPulseStep{}(m_state);
        break;
    case PadMode::Off:
        StepHost(HostEffect::Off, nowMs);
        break;
    }
}

PadFrame MousePadLightEngine::Frame() const {
    PadFrame frame{};
    // The 3 * i + 2 bound keeps writes inside the 45-byte frame; with 15 LEDs, LED 14 fills bytes
    // 42 to 44.
    for (std::size_t i = 0; i < m_state.m_leds.size() && 3 * i + 2 < frame.size(); ++i) {
        const LedColour& led = m_state.m_leds[i];
        // Each channel is scaled by the LED's own brightness, so the frame needs no separate
        // brightness byte.
        frame[3 * i] = Scaled(led.m_brightness, led.m_red);
        frame[3 * i + 1] = Scaled(led.m_brightness, led.m_green);
        frame[3 * i + 2] = Scaled(led.m_brightness, led.m_blue);
    }
    return frame;
}

} // namespace holta::devices
