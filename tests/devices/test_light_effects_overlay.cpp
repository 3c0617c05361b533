/*
 * Tests LightListOverlay, which lays the entries of a stored light list over an effect's frame.
 * Entry i drives LED i, and LEDs with no entry keep what the effect painted. Initialise builds
 * per-LED settings from the list, and each Step call repaints the entries' LEDs from that setup
 * for the given clock and mode filter. Modes checked: 0 breathing, 1 steady, 2 blink, 3 hue cycle,
 * 4 dark.
 */
#include "devices/effects/HeadsetEffects.h"
#include "devices/effects/LightListOverlay.h"

#include <gtest/gtest.h>

namespace holta::devices {
namespace {

// Colour 40/50/60 at brightness 4; valid false marks a null entry.
store::LightListEntry Entry(std::uint8_t mode, std::uint8_t speed, bool multi, bool valid = true) {
    store::LightListEntry entry;
    entry.mode = mode;
    entry.brightness = 4;
    entry.speed = speed;
    entry.multiColor = multi;
    entry.red = 40;
    entry.green = 50;
    entry.blue = 60;
    entry.valid = valid;
    return entry;
}

// Holds the state, overlay and list across Step calls; each call of Steps repeats the step at a
// single clock value.
struct Overlay {
    LightEffectState m_state{15};
    LightListOverlay m_overlay;
    std::vector<store::LightListEntry> m_list;

    void Steps(std::int64_t nowMs, int times, LightListOverlay::Modes modes = LightListOverlay::Modes::All) {
        for (int i = 0; i < times; ++i) {
            m_overlay.Step(m_state, m_list, nowMs, modes);
        }
    }
};

// Entry 0 is steady in every case, so LED 0 must read 40/50/60 at full level, and LED 2 has no
// entry. Breathing at speed 0 moves 4 entries per step, so after 33 steps the curve has wrapped
// and the hue has moved on from 0 to 1.
TEST(LightListOverlay, GoldenFramesPerMode) {
    const struct {
        const char* m_name;
        store::LightListEntry m_entry;
        int m_steps;
        std::int64_t m_nowMs;
        LedColour m_expected;
    } cases[] = {
        {"breathing rises by speed + 4", Entry(0, 0, true), 1, 0, {255, 1, 0, 3}}, // breath[4]
        {"breathing at speed 4", Entry(0, 4, false), 2, 0, {40, 50, 60, 21}},      // breath[16] is 22
        {"breathing wraps and takes the next hue", Entry(0, 0, true), 33, 0, {255, 6, 0, 3}},
        {"steady", Entry(1, 0, false), 1, 0, {40, 50, 60, 255}},
        {"hue cycle waits for its interval", Entry(3, 4, false), 6, 0, {255, 1, 0, 255}},
        {"hue cycle", Entry(3, 4, false), 7, 0, {255, 6, 0, 255}},
        {"blink before its period", Entry(2, 4, true), 1, 1399, {}},
        {"blink on", Entry(2, 4, true), 1, 1400, {255, 71, 0, 255}}, // hue 14
        {"blink on, single colour", Entry(2, 4, false), 1, 1400, {40, 50, 60, 255}},
        {"dark", Entry(4, 0, false), 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        Overlay o;
        o.m_list = {Entry(1, 0, false), c.m_entry};
        o.m_state.m_leds.assign(15, LedColour{9, 9, 9, 9});
        // Where the expected colour is off, LED 1 starts off too. The case then checks that the
        // mode does not light the LED, not that it clears it.
        if (c.m_expected == LedColour{}) {
            o.m_state.m_leds[1] = {};
        }
        o.m_overlay.Initialise(o.m_list);
        o.Steps(c.m_nowMs, c.m_steps);
        EXPECT_EQ(o.m_state.m_leds[1], c.m_expected);
        EXPECT_EQ(o.m_state.m_leds[0], (LedColour{40, 50, 60, 255}));
        EXPECT_EQ(o.m_state.m_leds[2], (LedColour{9, 9, 9, 9})); // no entry: untouched
    }
}

// Two null entries, one breathing and one hue cycle, run 10 steps at 5000 ms and must leave both
// LEDs as the effect painted them.
TEST(LightListOverlay, NullEntriesOnlyBlinkWhenTheirModeAsksForIt) {
    Overlay o;
    o.m_list = {Entry(0, 0, true, false), Entry(3, 4, false, false)};
    o.m_state.m_leds.assign(15, LedColour{9, 9, 9, 9});
    o.m_overlay.Initialise(o.m_list);
    o.Steps(5000, 10);
    EXPECT_EQ(o.m_state.m_leds[0], (LedColour{9, 9, 9, 9}));
    EXPECT_EQ(o.m_state.m_leds[1], (LedColour{9, 9, 9, 9}));
}

// Under Modes::Animated, steady and dark entries are not applied.
TEST(LightListOverlay, AnimatedPassLeavesSteadyAndDarkEntriesToTheEffect) {
    Overlay o;
    o.m_list = {Entry(1, 0, false), Entry(4, 0, false)};
    o.m_state.m_leds.assign(15, LedColour{9, 9, 9, 9});
    o.m_overlay.Initialise(o.m_list);
    o.Steps(0, 1, LightListOverlay::Modes::Animated);
    EXPECT_EQ(o.m_state.m_leds[0], (LedColour{9, 9, 9, 9}));
    EXPECT_EQ(o.m_state.m_leds[1], (LedColour{9, 9, 9, 9}));
}

// Entry 3 is dark. After every HeadsetWaveStep the overlay pass leaves LED 3 off, while LED 4,
// which has no entry, keeps a colour from the wave.
TEST(LightListOverlay, DarkEntryKeepsItsHeadsetLedOffWhateverTheEffect) {
    Overlay o;
    o.m_state.m_multiColour = true;
    o.m_state.m_brightness = 4;
    o.m_list = {Entry(1, 0, false), Entry(1, 0, false), Entry(1, 0, false), Entry(4, 0, false)};
    o.m_overlay.Initialise(o.m_list);
    for (int pass = 0; pass < 20; ++pass) {
        HeadsetWaveStep{}(o.m_state);
        o.Steps(pass, 1);
        EXPECT_EQ(o.m_state.m_leds[3], LedColour{});
        EXPECT_NE(o.m_state.m_leds[4], LedColour{});
    }
}

// Speed 250 clamps to a cycle limit of 7 and a blink period of 1400 ms. Breathing at speed 200 and
// brightness 99 then matches the golden "breathing at speed 4" case after two steps.
TEST(LightListOverlay, OutOfRangeEntrySettingsAreClamped) {
    Overlay o;
    auto entry = Entry(0, 200, false);
    entry.brightness = 99;
    o.m_list = {entry, Entry(3, 250, false)};
    o.m_overlay.Initialise(o.m_list);
    EXPECT_EQ(o.m_overlay.Leds()[1].m_cycleLimit, 7);
    EXPECT_EQ(o.m_overlay.Leds()[1].m_blinkPeriodMs, 1400);
    o.Steps(0, 2);
    EXPECT_EQ(o.m_state.m_leds[0], (LedColour{40, 50, 60, 21})); // speed 4, full level
}

} // namespace
} // namespace holta::devices
