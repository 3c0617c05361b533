/*
 * Tests the lookup tables and small helpers the effects share: the colour wheel, wave and breath
 * curves, level and interval tables, StepCounter wrapping, the intensity fade ladder, ring
 * rotation, and LightEffectState's LED cap and Put. Indexes beyond a table are checked to read its
 * last entry.
 */
#include "devices/effects/LightEffectState.h"
#include "devices/effects/LightTables.h"

#include <gtest/gtest.h>

namespace holta::devices {
namespace {

// Every 16th hue walks the wheel through red, yellow, green, cyan, blue and magenta; hues 1 and 7
// check the first small steps.
TEST(LightTables, WheelHitsTheListedHues) {
    const struct {
        std::size_t m_hue;
        Rgb m_colour;
    } cases[] = {
        {0, {255, 1, 0}},     {1, {255, 6, 0}},    {7, {255, 36, 0}},  {16, {255, 81, 0}},
        {32, {248, 255, 0}},  {48, {69, 255, 0}},  {64, {0, 255, 1}},  {80, {0, 255, 81}},
        {96, {0, 248, 255}},  {112, {0, 69, 255}}, {128, {1, 0, 255}}, {144, {81, 0, 255}},
        {160, {255, 0, 248}}, {176, {255, 0, 69}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_hue);
        EXPECT_EQ(Wheel(c.m_hue), c.m_colour);
    }
}

// Wave rises from 22 to 255 at entries 47 and 48, then falls back to 22 at 95. Breath rises from 0
// to 255 at entries 63 and 64, then falls back to 0 at 127.
TEST(LightTables, CurvesAndLevels) {
    EXPECT_EQ(Wave(0), 22);
    EXPECT_EQ(Wave(47), 255);
    EXPECT_EQ(Wave(48), 255);
    EXPECT_EQ(Wave(95), 22);
    EXPECT_EQ(Wave(42), 220);
    EXPECT_EQ(Breath(0), 0);
    EXPECT_EQ(Breath(63), 255);
    EXPECT_EQ(Breath(64), 255);
    EXPECT_EQ(Breath(127), 0);
    EXPECT_EQ(Level(0), 0);
    EXPECT_EQ(Level(2), 135);
    EXPECT_EQ(Interval(0), 28);
    EXPECT_EQ(CycleInterval(4), 1);
}

// Profiles are hand-editable: an index beyond a table reads its last entry.
TEST(LightTables, OutOfRangeIndexesClampToTheLastEntry) {
    EXPECT_EQ(Level(5), 255);
    EXPECT_EQ(Level(255), 255);
    EXPECT_EQ(Interval(9), 7);
    EXPECT_EQ(CycleInterval(200), 1);
    EXPECT_EQ(Wheel(192), Wheel(191));
    EXPECT_EQ(Wheel(100000), Wheel(191));
    EXPECT_EQ(Wave(96), Wave(95));
    EXPECT_EQ(Breath(128), Breath(127));
}

// Direction 0 counts down, while 1 and any other value such as 7 count up, wrapping inside the
// limit: 191 + 1 gives 0 and 0 − 1 gives 191. With limit 96 and step 3, 93 goes to 0 and 1 goes to
// 93. A counter of 250, above the limit, goes to 0 forward or 191 backward.
TEST(LightStepCounter, WrapsInBothDirections) {
    const struct {
        std::uint8_t m_direction, m_limit, m_counter, m_increment, m_expected;
    } cases[] = {
        {1, 192, 0, 1, 1},   {1, 192, 191, 1, 0},   {0, 192, 0, 1, 191}, {0, 192, 5, 1, 4},
        {1, 96, 93, 3, 0},   {0, 96, 1, 3, 93},     {0, 96, 3, 3, 0},    {7, 192, 10, 1, 11},
        {1, 192, 250, 1, 0}, {0, 192, 250, 1, 191},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.m_direction} << ' ' << int{c.m_counter});
        EXPECT_EQ(StepCounter(c.m_direction, c.m_limit, c.m_counter, c.m_increment), c.m_expected);
    }
}

// From 255 at mode 5 the fade drops by 40 down to 95, by 30 down to 35, by 10 to 25 and by 8 to 9.
// It then drops by 1 until it reaches 0, where it stays.
TEST(LightFade, LadderFallsToZeroAndStays) {
    const std::uint8_t expected[] = {215, 175, 135, 95, 65, 35, 25, 17, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0};
    std::uint8_t v = 255;
    for (const std::uint8_t e : expected) {
        v = FadeIntensity(v, 5);
        EXPECT_EQ(v, e);
    }
    EXPECT_EQ(FadeIntensity(35, 0), 20); // mode 0 takes the bigger step at 0x20
    EXPECT_EQ(FadeIntensity(35, 6), 25);
}

// Forward rotation of the first 8 moves the flag at 7 round to 0, and backward brings it back,
// while 20 lies outside and is untouched. Rotating the whole ring backward moves 7 to 6 and 20 to
// 19.
TEST(LightRing, RotatesOnlyItsFirstPositions) {
    std::array<bool, kRingSize> ring{};
    ring[7] = true;
    ring[20] = true;
    RotateRing(ring, 8, true);
    EXPECT_TRUE(ring[0]);
    EXPECT_FALSE(ring[7]);
    EXPECT_TRUE(ring[20]);
    RotateRing(ring, 8, false);
    EXPECT_TRUE(ring[7]);
    RotateRing(ring, kRingSize, false);
    EXPECT_TRUE(ring[6]);
    EXPECT_TRUE(ring[19]);
}

// A request for 500 LEDs is capped at kIntensityCount. On a 3-LED state, Put at index 3 or −1 must
// be skipped, and index 2 is written.
TEST(LightEffectState, LedCountIsCappedAndWritesOffTheDeviceAreSkipped) {
    LightEffectState state(500);
    EXPECT_EQ(state.LedCount(), kIntensityCount);
    LightEffectState small(3);
    small.Put(3, {1, 2, 3}, 4);
    small.Put(-1, {1, 2, 3}, 4);
    small.Put(2, {1, 2, 3}, 4);
    EXPECT_EQ(small.m_leds[2], (LedColour{1, 2, 3, 4}));
}

} // namespace
} // namespace holta::devices
