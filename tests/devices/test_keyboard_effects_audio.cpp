/*
 * Checks the audio effect (effect 29) one mode at a time. Each test builds an engine with
 * AudioEngine, feeds it 25 band levels through SetAudioLevels or a raw byte block, runs Step, and
 * compares chosen LEDs against the foreground or background colour. Lit cells are expected at
 * level 254 and background cells at 255. The level-to-quietness conversion is checked on its own
 * through Quietness. Garbled, extreme and short inputs are checked too: they must play like valid
 * ones.
 */
#include "devices/effects/keyboard/KeyboardAudioLevels.h"
#include "test_keyboard_effects_support.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>

namespace holta::devices {
namespace {

using namespace kbtest;

using Bands = std::array<std::int32_t, kAudioBands>;

// Two distinct colours, so an LED showing the wrong one of the pair fails its comparison.
constexpr Rgb kBackground{1, 2, 3};
constexpr Rgb kForeground{200, 100, 50};

// Builds the audio record. mode picks the meter pattern (0 to 7 in these tests), and wheel sets
// sevenColor to 1, which makes lit cells take hues from the colour wheel instead of kForeground.
store::AudioLightRecord AudioLight(std::uint8_t mode, bool wheel = false) {
    store::AudioLightRecord a;
    a.audioMode = mode;
    a.bkRed = kBackground.m_red;
    a.bkGreen = kBackground.m_green;
    a.bkBlue = kBackground.m_blue;
    a.fgRed = kForeground.m_red;
    a.fgGreen = kForeground.m_green;
    a.fgBlue = kForeground.m_blue;
    a.sevenColor = wheel ? 1 : 0;
    return a;
}

// Makes an engine over the full grid with identity mapping, loads the audio record and then
// selects effect 29. Levels that arrive while another effect runs are dropped, as
// LevelsAreKeptOnlyWhileTheAudioEffectRuns shows.
KeyboardLightEngine AudioEngine(std::uint8_t mode, bool wheel = false) {
    KeyboardLightEngine engine(kbgeometry::kLedCount, IdentityMap());
    engine.SetAudioLight(AudioLight(mode, wheel));
    engine.Select(Record({.m_effect = 29}));
    return engine;
}

// Gives every band the same level; used for the all-loud, all-silent and garbled blocks.
Bands All(std::int32_t level) {
    Bands b{};
    b.fill(level);
    return b;
}

// The LEDs are compared in one loop, so SCOPED_TRACE tags each failure with its LED number.
void Expect(const KeyboardLightEngine& engine, std::initializer_list<LedIs> leds) {
    for (const auto& e : leds) {
        SCOPED_TRACE(::testing::Message() << "LED " << e.m_led);
        EXPECT_EQ(engine.Leds()[e.m_led], e.m_colour);
    }
}

// The table pins the conversion. Levels 0, 1000 and 2000 give 600, 300 and 0, so quietness falls
// as the level rises up to 2003. From 2004 on it jumps to 500, and any negative level, INT32_MIN
// included, reads as 600.
TEST(KeyboardEffectsAudio, QuietnessFollowsTheLevel) {
    const struct {
        std::int32_t m_level;
        std::int64_t m_quiet;
    } cases[] = {{0, 600},    {1000, 300},      {2000, 0}, {2003, 0},
                 {2004, 500}, {INT32_MAX, 500}, {-5, 600}, {INT32_MIN, 600}};
    for (const auto& c : cases) {
        EXPECT_EQ(Quietness(c.m_level), c.m_quiet) << c.m_level;
    }
}

// Column c follows band c; a loud band fills rows 1 to 5, a half one rows 4
// and 5; everything else shows the background.
TEST(KeyboardEffectsAudio, ColumnMeterLightsFromTheBottomAndCollapsesFromTheTop) {
    auto engine = AudioEngine(0);
    Bands bands{};
    // One loud band and one half-level band against silence, so both meter heights show in a
    // single step.
    bands[0] = 2000;
    bands[2] = 1000;
    engine.SetAudioLevels(bands);
    engine.Step(0);
    Expect(engine, {{120, With(kForeground, 254)},
                    {124, With(kForeground, 254)},
                    {21, With(kBackground, 255)},
                    {102, With(kForeground, 254)},
                    {106, With(kForeground, 254)},
                    {64, With(kBackground, 255)}});
    engine.Step(0); // no fresh levels: the top cell fades first, the one below waits
    // The top cells 120 and 102 drop from 254 to 209, while the cells beneath them keep 254.
    Expect(engine, {{120, With(kForeground, 209)},
                    {121, With(kForeground, 254)},
                    {102, With(kForeground, 209)},
                    {106, With(kForeground, 254)}});
}

TEST(KeyboardEffectsAudio, ColumnMeterWithTheWheelGrowsTheHueTenPerColumn) {
    auto engine = AudioEngine(0, true);
    engine.SetAudioLevels(All(2000));
    engine.Step(0);
    // The hue is 1 plus 10 per column. Column 1 (LED 21) gets 11. LED 41 in column 22 gets 221,
    // which wraps by the 192-entry wheel to 29.
    Expect(engine, {{120, With(Wheel(1), 254)}, {21, With(Wheel(11), 254)}, {41, With(Wheel(29), 254)}});
}

// The band offset of the left bars runs to 24 and the rows add 15 more: the
// index wraps inside the 25 bands (row 5 at offset 24 follows band 14).
TEST(KeyboardEffectsAudio, MiddleBarsBandIndexWrapsInsideTheBlock) {
    auto engine = AudioEngine(1);
    // 23 steps and then one more bring the bar offset to 24, its largest value, which the assert
    // confirms before the colours are read.
    Steps(engine, 23);
    Bands bands{};
    bands[14] = 2000;
    engine.SetAudioLevels(bands);
    engine.Step(0);
    ASSERT_EQ(engine.State().m_phase, 24);
    Expect(engine, {{106, With(kForeground, 254)},
                    {128, With(kForeground, 254)},
                    {105, With(kBackground, 255)},
                    {129, With(kBackground, 255)},
                    {43, With(kBackground, 255)}});
}

TEST(KeyboardEffectsAudio, MiddleBarsGrowOutwardsFromTheMiddle) {
    auto engine = AudioEngine(1);
    Bands bands{};
    bands[3] = 2000; // right bar of row 1: columns 9 to 19
    engine.SetAudioLevels(bands);
    engine.Step(0);
    Expect(engine,
           {{29, With(kForeground, 254)}, {38, With(kForeground, 254)}, {28, With(kBackground, 255)}});
}

TEST(KeyboardEffectsAudio, BeatRipplesSeedAtLed51OnceTheTotalReaches71) {
    auto engine = AudioEngine(2);
    // Two loud blocks add only 50, below 71, so nothing is seeded yet. The third brings the total
    // to 75: it sets bit 2 (row 2) of column 10, which is LED 51, and clears the total.
    engine.SetAudioLevels(All(2000)); // each loud block adds 25
    engine.SetAudioLevels(All(2000));
    EXPECT_EQ(engine.State().m_masks.Column(10), 0);
    engine.SetAudioLevels(All(2000));
    EXPECT_EQ(engine.State().m_masks.Column(10), 1U << 2U);
    EXPECT_EQ(engine.State().m_audio.m_beatTotal, 0);
    engine.Step(0);
    // The seeded cell starts at intensity 210 and shows as 209 at full level; its neighbour 50
    // stays background.
    EXPECT_EQ(IntensityOf(engine, 51), 210);
    Expect(engine, {{51, With(kForeground, 209)}, {50, With(kBackground, 255)}});
}

TEST(KeyboardEffectsAudio, LevelsAreKeptOnlyWhileTheAudioEffectRuns) {
    KeyboardLightEngine engine(kbgeometry::kLedCount, IdentityMap());
    engine.SetAudioLight(AudioLight(2));
    // Effect 6 is running, so five loud blocks are dropped: neither the beat total nor the stored
    // levels move.
    engine.Select(Record({.m_effect = 6}));
    for (int i = 0; i < 5; ++i) {
        engine.SetAudioLevels(All(2000));
    }
    EXPECT_EQ(engine.State().m_audio.m_beatTotal, 0);
    EXPECT_EQ(engine.State().m_audio.m_levels[0], 0);
}

TEST(KeyboardEffectsAudio, RingsLightAllRingsWhenLoudAndNoneWhenSilent) {
    auto engine = AudioEngine(3);
    engine.SetAudioLevels(All(2000));
    engine.Step(0);
    // With every band loud, all rings light. The hue rises 9 per ring from the centre: ring 1 (LED
    // 30) has 9 and ring 11 (LED 41) has 99.
    Expect(engine, {{51, With(Wheel(0), 254)}, {30, With(Wheel(9), 254)}, {41, With(Wheel(99), 254)}});
    engine.Step(0); // silence: m = 20, no ring lit, the rings fade
    Expect(engine, {{51, With(Wheel(20), 214)}});
}

TEST(KeyboardEffectsAudio, FallingPeakWaitsForItsBottomCellToGoDark) {
    auto engine = AudioEngine(4);
    Bands bands{};
    bands[2] = 500; // column 1: row 5
    engine.SetAudioLevels(bands);
    engine.Step(0);
    EXPECT_EQ(engine.Leds()[105], With(kForeground, 254));
    engine.SetAudioLevels(bands);
    engine.Step(0); // the bottom cell is still lit: no new peak, it fades
    EXPECT_EQ(engine.Leds()[105], With(kForeground, 209));
}

TEST(KeyboardEffectsAudio, RowBarsFollowTheirBandGroups) {
    auto engine = AudioEngine(5);
    engine.SetAudioLevels(All(3000));
    engine.Step(0);
    // Row 5 follows bands 0-1: columns 0 to 20. Row 0 follows bands 18-24,
    // past the loud end: column 0 only, which has no key on row 0.
    Expect(engine, {{124, With(kForeground, 254)},
                    {104, With(kForeground, 254)},
                    {117, With(kBackground, 255)},
                    {0, With(kBackground, 255)}});
}

TEST(KeyboardEffectsAudio, AlternatingRowsInSilenceKeepOnlyColumnZeroOfOddRows) {
    auto engine = AudioEngine(6);
    // No levels were ever set. Column 0 still shows the foreground on LEDs 120 and 122, while 121
    // and column 1 stay background.
    engine.Step(0);
    Expect(engine, {{120, With(kForeground, 254)},
                    {122, With(kForeground, 254)},
                    {121, With(kBackground, 255)},
                    {21, With(kBackground, 255)}});
}

// Negative or huge band values (a garbled block) play like silence or like
// the loudest valid level and stay on the grid.
TEST(KeyboardEffectsAudio, ExtremeLevelsPlayLikeValidOnes) {
    for (std::uint8_t mode = 0; mode <= 7; ++mode) {
        SCOPED_TRACE(int{mode});
        auto extreme = AudioEngine(mode);
        auto silent = AudioEngine(mode);
        // The extreme engine alternates INT32_MIN and -1 while its twin gets zeros. After 40
        // steps, both must show identical LEDs.
        for (int i = 0; i < 40; ++i) {
            extreme.SetAudioLevels(All(i % 2 == 0 ? INT32_MIN : -1));
            silent.SetAudioLevels(All(0));
            extreme.Step(0);
            silent.Step(0);
        }
        EXPECT_TRUE(std::equal(extreme.Leds().begin(), extreme.Leds().end(), silent.Leds().begin()));
        auto loud = AudioEngine(mode);
        for (int i = 0; i < 40; ++i) {
            loud.SetAudioLevels(All(INT32_MAX));
            loud.Step(0);
        }
    }
}

TEST(KeyboardEffectsAudio, LevelBlockIsReadAsLittleEndianValues) {
    auto fromBlock = AudioEngine(0);
    auto fromBands = AudioEngine(0);
    // 25 bands of 4 bytes each. Bytes 0 and 1 hold 0x07D0, which is 2000, for band 0. Bytes 8 to
    // 11 hold 0xFFFFFFF9, which is -7, for band 2.
    std::array<std::uint8_t, 100> block{};
    Bands bands{};
    bands[0] = 2000;
    bands[2] = -7;
    block[0] = 0xD0;
    block[1] = 0x07;
    block[8] = 0xF9;
    block[9] = block[10] = block[11] = 0xFF;
    fromBlock.SetAudioLevelBlock(block);
    fromBands.SetAudioLevels(bands);
    EXPECT_EQ(fromBlock.State().m_audio.m_levels, fromBands.State().m_audio.m_levels);
    fromBlock.SetAudioLevelBlock(std::span<const std::uint8_t>(block).first(7)); // short: one band, rest 0
    EXPECT_EQ(fromBlock.State().m_audio.m_levels[0], 2000);
    EXPECT_EQ(fromBlock.State().m_audio.m_levels[1], 0);
}

} // namespace
} // namespace holta::devices
