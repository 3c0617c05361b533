/*
 * Drives the keyboard lights. A light record selects the effect and its settings, restarting it
 * when needed; key presses, audio bands, host values and custom colours or steps feed the shared
 * state. Advance, called with the current time, counts ticks and runs one effect step once enough
 * have passed, reporting whether any LED changed. Frame then maps the LED colours through the
 * key-to-LED table into a byte frame with brightness applied.
 */
#include "devices/effects/keyboard/KeyboardLightEngine.h"

#include "devices/effects/keyboard/KeyboardAudioLevels.h"
#include "devices/effects/keyboard/KeyboardEffectEntry.h"
#include "devices/effects/keyboard/KeyboardEffects.h"
#include "devices/effects/keyboard/KeyboardFade.h"
#include "devices/effects/keyboard/KeyboardRipple.h"

#include <algorithm>

namespace holta::devices {
namespace {

constexpr std::uint8_t kCustomColourEffect = 20;
constexpr std::uint8_t kLastBuiltInEffect = 30;
constexpr int kBeatTotal = 71;
constexpr int kBeatRippleLed = 51;
constexpr std::uint8_t kBeatStyle = 2;

// Effect numbers with no built-in step play the custom step list; the same numbers reach RunStep's
// default case.
bool PlaysCustomEffect(std::uint8_t effect) {
    return effect == 0 || effect == 19 || effect > kLastBuiltInEffect;
}

} // namespace

// Counts above the grid are capped so Leds never reads past the state's LED array.
KeyboardLightEngine::KeyboardLightEngine(std::size_t ledCount, const KeyboardLedMap& ledMap)
    : m_ledCount(std::min(ledCount, kbgeometry::kLedCount)), m_ledMap(ledMap) {}

void KeyboardLightEngine::Select(const store::LightInfoRecord& light) {
    auto& state = m_state.m_light;
    // Restarts on the first selection, on a change of effect, and always for effect 20 so its
    // colours reload; other setting changes keep the running effect's counters.
    const bool restart =
        !m_entered || light.selectItem != state.m_effect || light.selectItem == kCustomColourEffect;
    state.m_effect = light.selectItem;
    // Brightness and speed are clamped here, which is what lets the effect steps treat their
    // settings as clamped.
    state.m_brightness = std::min(light.light, kTopSetting);
    state.m_speed = std::min(light.speed, kTopSetting);
    state.m_direction = light.fx != 0 ? 1 : 0;
    state.m_multiColour = light.multiColor != 0;
    state.m_colour = {light.red, light.green, light.blue};
    m_state.m_variant = light.zzccLedMode;
    if (restart) {
        EnterKeyboardEffect{}(m_state);
        m_entered = true;
        m_ticks = 0;
    }
}

void KeyboardLightEngine::SetCustomColours(std::span<const store::CustomColour> colours) {
    m_state.m_customColours.assign(colours.begin(), colours.end());
    // Effect 20 may already be running: show the new group at once, whatever
    // the order in which the page hands over effect and colours.
    if (m_state.m_light.m_effect == kCustomColourEffect) {
        LoadCustomColours(m_state);
    }
}

void KeyboardLightEngine::SetCustomEffect(std::vector<store::LedEffectStep> steps) {
    // Playback restarts at the first step; m_customPlayback is left unchanged.
    m_state.m_customSteps.m_steps = std::move(steps);
    m_state.m_customSteps.m_index = 0;
}

void KeyboardLightEngine::PressKey(std::size_t layoutPosition) {
    if (layoutPosition < kbgeometry::kLedCount) {
        m_state.m_press[layoutPosition] = KeyPress::Held;
    }
}

void KeyboardLightEngine::ReleaseKey(std::size_t layoutPosition) {
    // Only a held key can be released, so a release without a press leaves the key as it is.
    if (layoutPosition < kbgeometry::kLedCount && m_state.m_press[layoutPosition] == KeyPress::Held) {
        m_state.m_press[layoutPosition] = KeyPress::Released;
    }
}

void KeyboardLightEngine::SetAudioLevels(std::span<const std::int32_t> bands) {
    // Bands arriving while another effect runs are dropped.
    if (m_state.m_light.m_effect != kAudioEffect) {
        return;
    }
    auto& levels = m_state.m_audio.m_levels;
    // Bands missing from a short input read as 0 and extra ones are ignored.
    levels.fill(0);
    std::copy_n(bands.begin(), std::min(bands.size(), levels.size()), levels.begin());
    if (m_state.m_audioLight.audioMode != kBeatStyle) {
        return;
    }
    auto& total = m_state.m_audio.m_beatTotal;
    // Each call adds up to 25 by loudness: all bands silent (quietness 600) add 0, all at full
    // loudness add 25. Three loud updates reach 75, past 71, which starts a ripple at LED 51 and
    // restarts the total.
    total += static_cast<int>(25 - MeanQuietness(levels) * 25 / 600);
    if (total >= kBeatTotal) {
        total = 0;
        SeedRipple{}(m_state, kBeatRippleLed);
    }
}

void KeyboardLightEngine::SetAudioLevelBlock(std::span<const std::uint8_t> block) {
    std::array<std::int32_t, kAudioBands> bands{};
    // Each band is four little-endian bytes, so 0x10 0 0 0 gives 16; a trailing partial group is
    // dropped and missing bands stay 0.
    for (std::size_t i = 0; i < bands.size() && 4 * i + 3 < block.size(); ++i) {
        const std::uint32_t v = std::uint32_t{block[4 * i]} | (std::uint32_t{block[4 * i + 1]} << 8U) |
                                (std::uint32_t{block[4 * i + 2]} << 16U) |
                                (std::uint32_t{block[4 * i + 3]} << 24U);
        bands[i] = static_cast<std::int32_t>(v);
    }
    SetAudioLevels(bands);
}

void KeyboardLightEngine::SetHostValues(std::span<const std::int32_t> values) {
    auto& host = m_state.m_hostValues;
    host.fill(0);
    std::copy_n(values.begin(), std::min(values.size(), host.size()), host.begin());
}

// Ticks to wait between steps. For host colour a speed above 0 returns 0, so every Advance call
// steps.
std::uint8_t KeyboardLightEngine::TicksPerStep() const {
    const auto& light = m_state.m_light;
    if (PlaysCustomEffect(light.m_effect)) {
        return 1; // custom playback counts its own passes, one per tick
    }
    switch (light.m_effect) {
    case 16:
    case 18:
        return 3;
    case kAudioEffect:
        return 2;
    case kHostColourEffect:
        return light.m_speed == 0 ? 1 : 0;
    default:
        return CycleInterval(light.m_speed);
    }
}

bool KeyboardLightEngine::StreamsFrames() const {
    return m_state.m_light.m_effect == kAudioEffect || m_state.m_light.m_effect == kHostColourEffect;
}

bool KeyboardLightEngine::Advance(std::int64_t nowMs) {
    bool ticked = false;
    // The first call only records the time; later calls count a tick only after more than 1 ms,
    // and the count stops at 255.
    if (!m_lastTickMs) {
        m_lastTickMs = nowMs;
    } else if (nowMs - *m_lastTickMs > 1) {
        m_lastTickMs = nowMs;
        m_ticks = static_cast<std::uint8_t>(std::min(m_ticks + 1, 255));
        ticked = true;
    }
    // Custom playback paces its own steps and is called once per tick.
    const bool due = PlaysCustomEffect(m_state.m_light.m_effect) ? ticked : m_ticks >= TicksPerStep();
    if (!due) {
        return false;
    }
    // The colours before the step are kept so the return value says whether any LED changed.
    m_before.assign(m_state.m_light.m_leds.begin(), m_state.m_light.m_leds.end());
    Step(nowMs);
    return m_before != m_state.m_light.m_leds;
}

void KeyboardLightEngine::Step(std::int64_t nowMs) {
    m_state.m_nowMs = nowMs;
    // Resetting the ticks here starts the wait for the next step.
    m_ticks = 0;
    RunStep();
}

void KeyboardLightEngine::RunStep() {
    auto& s = m_state;
    switch (s.m_light.m_effect) {
    case 1:
        ColumnWaveStep{}(s);
        break;
    case 2:
        ColumnGradientStep{}(s);
        break;
    case 3:
        SerpentineWaveStep{}(s);
        break;
    case 4:
        WheelSweepStep{}(s);
        break;
    case 5:
        ColumnBreathStep{}(s);
        break;
    case 6:
        StaticStep{}(s);
        break;
    case 7:
    case 8:
    case 9:
    case 25:
        ReactiveStep{}(s);
        break;
    case 10:
        TwinkleStep{}(s);
        break;
    case 11:
        HueDriftStep{}(s);
        break;
    case 12:
        RowWaveStep{}(s);
        break;
    case 13:
        SlowRippleStep{}(s);
        break;
    case 14:
        ScriptedShowStep{}(s);
        break;
    case 15:
        FreeBreathStep{}(s);
        break;
    case 16:
        CornerRippleStep{}(s);
        break;
    case 17:
        VariantColourStep{}(s);
        break;
    case 18:
        RingRainbowStep{}(s);
        break;
    case 20:
        CustomColourStep{}(s);
        break;
    case 21:
        SerpentineFillStep{}(s);
        break;
    case 22:
        SetBreathStep{}(s);
        break;
    case 23:
        BlinkStep{}(s);
        break;
    case 24:
        ScriptedTrailStep{}(s);
        break;
    case 26:
        FourColourBreathStep{}(s);
        break;
    case 27:
        FourColourBlinkStep{}(s);
        break;
    case 28:
        OffStep{}(s);
        break;
    case kAudioEffect:
        AudioStep{}(s);
        break;
    case kHostColourEffect:
        HostColourStep{}(s);
        break;
    default:
        // Custom playback gets the step time so it can pace its own steps.
        CustomPlaybackStep{}(s.m_light, s.m_customPlayback, s.m_customSteps, s.m_nowMs);
        break;
    }
}

std::span<const LedColour> KeyboardLightEngine::Leds() const {
    return std::span<const LedColour>(m_state.m_light.m_leds).first(m_ledCount);
}

LightFrame KeyboardLightEngine::Frame() const {
    LightFrame frame{};
    const auto leds = Leds();
    for (std::size_t i = 0; i < leds.size(); ++i) {
        // Each device LED takes three bytes: map entry 5 writes bytes 15 to 17.
        const std::size_t offset = 3U * m_ledMap[i];
        // A map entry past the frame (a short or garbled key-to-LED table)
        // must not write outside it.
        if (m_ledMap[i] == kNoDeviceLed || offset + 3 > frame.size()) {
            continue;
        }
        const LedColour& led = leds[i];
        // Each channel is scaled by the LED's brightness, so the frame carries no separate
        // brightness.
        frame[offset] = Scaled(led.m_brightness, led.m_red);
        frame[offset + 1] = Scaled(led.m_brightness, led.m_green);
        frame[offset + 2] = Scaled(led.m_brightness, led.m_blue);
    }
    return frame;
}

} // namespace holta::devices
