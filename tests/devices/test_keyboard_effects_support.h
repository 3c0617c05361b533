/*
 * Helpers for the keyboard light-effect tests. A LightSetting holds one effect choice with
 * defaults, Record copies it into the stored light record, and Started builds an engine over
 * kbgeometry::kLedCount LEDs and selects that record. Steps advances the engine by a number of
 * one-second ticks, and ExpectFrame runs that whole chain for a GoldenFrame, checking only the
 * LEDs the frame lists. IntensityOf reads one LED's intensity from the engine's state.
 */
#pragma once

#include "devices/effects/keyboard/KeyboardLightEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace holta::devices::kbtest {

// Maps every position to the LED of the same index, so an LED index named in a test needs no
// translation.
inline KeyboardLedMap IdentityMap() {
    KeyboardLedMap map{};
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<std::uint8_t>(i);
    }
    return map;
}

struct LightSetting {
    std::uint8_t m_effect = 0;
    std::uint8_t m_brightness = 4;
    std::uint8_t m_speed = 4;
    std::uint8_t m_direction = 1;
    bool m_multi = false;
    Rgb m_colour{10, 20, 30};
    std::uint8_t m_variant = 0;
};

// Copies each field across one to one: m_multi becomes 1 or 0, and m_variant goes to zzccLedMode.
inline store::LightInfoRecord Record(const LightSetting& s) {
    store::LightInfoRecord r;
    r.selectItem = s.m_effect;
    r.light = s.m_brightness;
    r.speed = s.m_speed;
    r.fx = s.m_direction;
    r.multiColor = s.m_multi ? 1 : 0;
    r.red = s.m_colour.m_red;
    r.green = s.m_colour.m_green;
    r.blue = s.m_colour.m_blue;
    r.zzccLedMode = s.m_variant;
    return r;
}

inline KeyboardLightEngine Started(const LightSetting& s) {
    KeyboardLightEngine engine(kbgeometry::kLedCount, IdentityMap());
    engine.Select(Record(s));
    return engine;
}

// Steps spaced a second apart, from 1000 ms on.
inline void Steps(KeyboardLightEngine& engine, int count, std::int64_t startMs = 1000) {
    for (int i = 0; i < count; ++i) {
        engine.Step(startMs + 1000 * i);
    }
}

// The expected LED value is the colour's three channels followed by the brightness byte.
inline LedColour With(Rgb colour, std::uint8_t brightness) {
    return {colour.m_red, colour.m_green, colour.m_blue, brightness};
}

struct LedIs {
    std::size_t m_led;
    LedColour m_colour;
};

// One golden frame: a setting, a number of steps from its entry, and what a
// few LEDs then show.
struct GoldenFrame {
    std::string m_name;
    LightSetting m_setting;
    int m_steps;
    std::vector<LedIs> m_leds;
};

inline void ExpectFrame(const GoldenFrame& frame) {
    SCOPED_TRACE(frame.m_name);
    auto engine = Started(frame.m_setting);
    Steps(engine, frame.m_steps);
    for (const auto& e : frame.m_leds) {
        SCOPED_TRACE(::testing::Message() << "LED " << e.m_led);
        EXPECT_EQ(engine.Leds()[e.m_led], e.m_colour);
    }
}

inline std::uint8_t IntensityOf(const KeyboardLightEngine& engine, std::size_t led) {
    return engine.State().m_light.m_intensity[led];
}

} // namespace holta::devices::kbtest
