/*
 * Checks the effects that repaint the whole keyboard from counters: waves, gradients, breathing,
 * static rings, hue drift, fixed colours and four-colour breathing. Most checks are golden frames
 * that run a record for a set number of steps and compare chosen LEDs. Separate tests cover effect
 * 20's custom colour group, which is drawn on Select and when SetCustomColours arrives while it
 * runs. They also cover the host colour effect fed through SetHostValues, and the blink effects,
 * which follow the timestamp passed to Step.
 */
#include "test_keyboard_effects_support.h"

#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using namespace kbtest;

constexpr Rgb kUser{10, 20, 30};

// LEDs: 120 heads column 0, 21 column 1, 41 column 22; 0 is row 0 of column
// 2; 51 is the centre ring, 30 ring 1, 41 ring 11; 15 and 14 open the
// serpentine walk, 77 closes it.
std::vector<GoldenFrame> PatternFrames() {
    // Brightness settings 0 to 4 show as levels 0, 80, 135, 195 and 255 across these frames. In
    // the first frame, column 22 (LED 41) gets 2 + 7 × 22 = 156.
    return {
        {"column wave, multi-colour: counter 1, hue 2 at column 0, +7 per column",
         {.m_effect = 1, .m_multi = true},
         1,
         {{120, With(Wheel(2), 255)},
          {124, With(Wheel(2), 255)},
          {21, With(Wheel(9), 255)},
          {41, With(Wheel(156), 255)}}},
        {"column wave backwards: counter 0, 191, 190",
         {.m_effect = 1, .m_direction = 0, .m_multi = true},
         2,
         {{120, With(Wheel(191), 255)}, {21, With(Wheel(6), 255)}}},
        {"column wave backwards, first step wraps to 191 and shows hue 0",
         {.m_effect = 1, .m_direction = 0, .m_multi = true},
         1,
         {{120, With(Wheel(0), 255)}}},
        {"column wave, single colour: wave curve 2 and 9 at level 135",
         {.m_effect = 1, .m_brightness = 2},
         1,
         {{120, With(kUser, 14)}, {21, With(kUser, 25)}}},
        {"column gradient, multi-colour: wheel[counter + 2c]",
         {.m_effect = 2, .m_multi = true},
         3,
         {{120, With(Wheel(3), 255)}, {51, With(Wheel(23), 255)}}},
        {"column gradient, single colour: pulse 1, 8, 15",
         {.m_effect = 2, .m_colour = {200, 0, 0}},
         1,
         {{120, {200, 0, 0, 3}}, {21, {200, 0, 0, 76}}, {0, {200, 0, 0, 149}}}},
        {"serpentine wave, multi-colour: +5 per LED along the walk",
         {.m_effect = 3, .m_multi = true},
         1,
         {{15, With(Wheel(1), 255)}, {14, With(Wheel(6), 255)}, {77, With(Wheel(147), 255)}}},
        {"serpentine wave, single colour: wave 1 and 6",
         {.m_effect = 3},
         1,
         {{15, With(kUser, 23)}, {14, With(kUser, 38)}}},
        {"wheel sweep: every LED the counter's hue",
         {.m_effect = 4, .m_brightness = 1},
         5,
         {{0, With(Wheel(5), 80)}, {169, With(Wheel(5), 80)}}},
        {"breathing, multi-colour: breath[20] at level 195, hue 7 per column",
         {.m_effect = 5, .m_brightness = 3, .m_multi = true},
         20,
         {{120, With(Wheel(0), 25)}, {1, With(Wheel(21), 25)}}},
        {"breathing peaks at step 64", {.m_effect = 5, .m_brightness = 3}, 64, {{51, With(kUser, 194)}}},
        {"static rings, multi-colour: 138 at the centre, 12 less per ring",
         {.m_effect = 6, .m_multi = true},
         1,
         {{51, With(Wheel(138), 255)}, {30, With(Wheel(126), 255)}, {41, With(Wheel(6), 255)}}},
        {"static, single colour at brightness 0 is dark",
         {.m_effect = 6, .m_brightness = 0},
         1,
         {{0, With(kUser, 0)}, {169, With(kUser, 0)}}},
        {"static, single colour lights every LED",
         {.m_effect = 6, .m_brightness = 2},
         1,
         {{0, With(kUser, 135)}, {169, With(kUser, 135)}}},
        {"hue drift: spread hues one further",
         {.m_effect = 11},
         1,
         {{0, With(Wheel(34), 255)},
          {5, With(Wheel(7), 255)},
          {62, With(Wheel(160), 255)},
          {63, With(Wheel(1), 255)}}},
        {"row wave: hue 2 on row 0, 24 more per row",
         {.m_effect = 12},
         1,
         {{0, With(Wheel(2), 255)}, {21, With(Wheel(26), 255)}, {105, With(Wheel(122), 255)}}},
        {"fixed colour, variant 0", {.m_effect = 17, .m_variant = 0}, 1, {{0, With(Wheel(174), 255)}}},
        {"fixed colour, variant 1", {.m_effect = 17, .m_variant = 1}, 1, {{0, With(Wheel(25), 255)}}},
        {"fixed colour, variant 2", {.m_effect = 17, .m_variant = 2}, 1, {{0, With(Wheel(70), 255)}}},
        {"fixed colour, variant 3", {.m_effect = 17, .m_variant = 3}, 1, {{0, With(Wheel(95), 255)}}},
        {"fixed colour, variant 200", {.m_effect = 17, .m_variant = 200}, 1, {{0, With(Wheel(174), 255)}}},
        {"ring rainbow: +7 per ring from the counter",
         {.m_effect = 18},
         1,
         {{51, With(Wheel(8), 255)}, {30, With(Wheel(15), 255)}, {41, With(Wheel(85), 255)}}},
        {"four-colour breathing starts on the first colour", {.m_effect = 26}, 20, {{0, {0, 255, 180, 32}}}},
        {"four-colour breathing moves to the second colour when the counter wraps",
         {.m_effect = 26},
         129,
         {{0, {0, 255, 0, 0}}, {169, {0, 255, 0, 0}}}},
        {"four-colour breathing backwards wraps on the first step",
         {.m_effect = 26, .m_direction = 0},
         1,
         {{0, {0, 255, 0, 0}}}},
        {"off", {.m_effect = 28}, 3, {{0, {}}, {51, {}}}},
    };
}

TEST(KeyboardEffectsPatterns, GoldenFrames) {
    for (const auto& frame : PatternFrames()) {
        ExpectFrame(frame);
    }
}

TEST(KeyboardEffectsPatterns, CustomColoursShowAtTheLevel) {
    KeyboardLightEngine engine(kbgeometry::kLedCount, IdentityMap());
    // The fourth field does not change the shown level: brightness 1 gives 80. LED 3 has no entry
    // in the three-colour group and stays LedColour{}.
    const std::vector<store::CustomColour> colours{{1, 2, 3, 0}, {4, 5, 6, 255}, {7, 8, 9, 0}};
    engine.SetCustomColours(colours);
    engine.Select(Record({.m_effect = 20, .m_brightness = 1}));
    EXPECT_EQ(engine.Leds()[1], (LedColour{4, 5, 6, 80}));
    EXPECT_EQ(engine.Leds()[3], LedColour{}) << "no colour for this LED in the group";

    // Taking over effect 20 again reloads the group, even at the same effect.
    engine.SetCustomColours(std::vector<store::CustomColour>{{50, 60, 70, 0}});
    // With a one-entry group, LED 3 now shows black at level 255 instead of LedColour{}.
    engine.Select(Record({.m_effect = 20, .m_brightness = 4}));
    engine.Step(0);
    EXPECT_EQ(engine.Leds()[0], (LedColour{50, 60, 70, 255}));
    EXPECT_EQ(engine.Leds()[3], (LedColour{0, 0, 0, 255}));

    // A new group while effect 20 runs shows at once; other effects only keep it.
    engine.SetCustomColours(std::vector<store::CustomColour>{{11, 12, 13, 0}});
    EXPECT_EQ(engine.Leds()[0], (LedColour{11, 12, 13, 255}));
    engine.Select(Record({.m_effect = 28}));
    engine.SetCustomColours(std::vector<store::CustomColour>{{99, 99, 99, 0}});
    EXPECT_EQ(engine.Leds()[0], LedColour{});
}

TEST(KeyboardEffectsPatterns, HostColourTakesTheLowBytesOfTheFirstThreeValues) {
    auto engine = Started({.m_effect = kHostColourEffect, .m_brightness = 3});
    // 0x1234 gives 0x34, 0x56 stays 0x56 and -1 gives 0xFF. The values past the first three are
    // unused, and brightness 3 shows at 195.
    const std::int32_t values[] = {0x1234, 0x56, -1, 9, 9, 9};
    engine.SetHostValues(values);
    engine.Step(0);
    EXPECT_EQ(engine.Leds()[0], (LedColour{0x34, 0x56, 0xFF, 195}));
    EXPECT_EQ(engine.Leds()[169], (LedColour{0x34, 0x56, 0xFF, 195}));
}

// Blink periods at speed 4: 7 × 200 ms.
TEST(KeyboardEffectsPatterns, BlinkFlipsEachPeriodAndMovesTheHue) {
    const struct {
        std::int64_t m_nowMs;
        LedColour m_multi;
        LedColour m_four;
    } frames[] = {
        {1400, With(Wheel(16), 255), {0, 255, 0, 255}},
        {2000, With(Wheel(16), 255), {0, 255, 0, 255}},
        {2800, {}, {}},
        {4200, With(Wheel(48), 255), {255, 0, 0, 255}},
    };
    auto blink = Started({.m_effect = 23, .m_multi = true});
    auto four = Started({.m_effect = 27});
    // 1400 and 2000 fall in the first lit period: hue 16, and green for the four-colour blink.
    // 2800 falls in the dark period. 4200 starts the next lit one, with hue 48 and red.
    for (const auto& f : frames) {
        SCOPED_TRACE(f.m_nowMs);
        blink.Step(f.m_nowMs);
        four.Step(f.m_nowMs);
        EXPECT_EQ(blink.Leds()[51], f.m_multi);
        EXPECT_EQ(four.Leds()[51], f.m_four);
    }
}

} // namespace
} // namespace holta::devices
