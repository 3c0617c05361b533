#include "devices/page/HostLightEffects.h"

#include <gtest/gtest.h>

#include <vector>

namespace holta::devices {
namespace {

struct HostCase {
    const char* name;
    HostEffect effect;
    bool multiColour;
    std::uint8_t direction;
    std::uint8_t brightness;
    int steps;              // steps taken, 1 ms apart unless `blinkAt` is set
    std::int64_t blinkAt;   // for blinks: one step at this time after one at 0
    LedColour expected;
};

// First frames of every effect from a fresh state with colour (10, 20, 30),
// speed 4 (blink period 1400 ms).
class HostEffects : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostEffects, FirstFrames) {
    const HostCase& c = GetParam();
    HostLightState state;
    state.brightness = c.brightness;
    state.speed = 4;
    state.direction = c.direction;
    state.multiColour = c.multiColour;
    state.colour = {10, 20, 30};
    std::vector<LedColour> leds(5, LedColour{1, 1, 1, 1});
    if (c.blinkAt > 0) {
        StepHostEffect(c.effect, state, 0, leds);
        StepHostEffect(c.effect, state, c.blinkAt, leds);
    } else {
        for (int i = 0; i < c.steps; ++i) {
            StepHostEffect(c.effect, state, i, leds);
        }
    }
    for (const LedColour& led : leds) {
        EXPECT_EQ(led, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostEffects,
    ::testing::Values(
        // Breath: step 1 reads curve entry 1, 255 × 1 ÷ 256 = 0.
        HostCase{"WheelFirstStep", HostEffect::ColourWheel, false, 1, 4, 1, 0, {10, 20, 30, 0}},
        // Step 64 is the top of the curve: 255 × 255 ÷ 256 = 254.
        HostCase{"WheelTopOfBreath", HostEffect::ColourWheel, false, 1, 4, 64, 0, {10, 20, 30, 254}},
        // A whole breath moves the hue on by 16: wheel entry 16.
        HostCase{"WheelNextHue", HostEffect::ColourWheel, true, 1, 4, 128, 0, {255, 81, 0, 0}},
        // Backwards the first step wraps at once to 127 (curve 0) and moves the hue.
        HostCase{"WheelBackwards", HostEffect::ColourWheel, true, 0, 4, 1, 0, {255, 81, 0, 0}},
        HostCase{"WheelDimLevel", HostEffect::ColourWheel, false, 1, 2, 64, 0, {10, 20, 30, 134}},
        HostCase{"FourColourCycleNext", HostEffect::FourColourCycle, false, 1, 4, 128, 0, {0, 255, 0, 0}},
        HostCase{"FourColourCycleFirst", HostEffect::FourColourCycle, false, 1, 4, 64, 0, {0, 255, 180, 254}},
        HostCase{"Static", HostEffect::Static, false, 1, 4, 1, 0, {10, 20, 30, 255}},
        HostCase{"StaticLevel1", HostEffect::Static, false, 1, 1, 1, 0, {10, 20, 30, 80}},
        HostCase{"StaticLevelOutOfRange", HostEffect::Static, false, 1, 9, 1, 0, {10, 20, 30, 255}},
        HostCase{"SweepFirst", HostEffect::WheelSweep, false, 1, 4, 1, 0, {255, 6, 0, 255}},
        HostCase{"SweepWraps", HostEffect::WheelSweep, false, 1, 4, 192, 0, {255, 1, 0, 255}},
        HostCase{"BlinkOn", HostEffect::Blink, false, 1, 4, 0, 1400, {10, 20, 30, 255}},
        HostCase{"BlinkNotYet", HostEffect::Blink, false, 1, 4, 0, 1399, {0, 0, 0, 0}},
        HostCase{"BlinkMultiColour", HostEffect::Blink, true, 1, 4, 0, 1400, {255, 81, 0, 255}},
        HostCase{"FourColourBlinkOn", HostEffect::FourColourBlink, false, 1, 4, 0, 1400, {0, 255, 0, 255}},
        HostCase{"Off", HostEffect::Off, true, 1, 4, 3, 0, {0, 0, 0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HostEffects, HueStaysInsideTheWheel) {
    // 176 + 16 would be 192, one past the wheel's last entry: it wraps to 0.
    HostLightState state;
    state.brightness = 4;
    state.multiColour = true;
    state.subStep = 176;
    std::vector<LedColour> leds(1);
    for (int i = 0; i < 128; ++i) {
        StepHostEffect(HostEffect::ColourWheel, state, i, leds);
    }
    EXPECT_EQ(state.subStep, 0);
    EXPECT_EQ((Rgb{leds[0].m_red, leds[0].m_green, leds[0].m_blue}), Wheel(0));
}

TEST(HostEffects, BlinkTurnsOffAfterAnotherPeriod) {
    HostLightState state;
    state.brightness = 4;
    state.speed = 0;   // 28 × 200 ms
    state.colour = {1, 2, 3};
    std::vector<LedColour> leds(1);
    StepHostEffect(HostEffect::Blink, state, 5600, leds);
    EXPECT_EQ(leds[0], (LedColour{1, 2, 3, 255}));
    StepHostEffect(HostEffect::Blink, state, 11199, leds);
    EXPECT_EQ(leds[0], (LedColour{1, 2, 3, 255}));
    StepHostEffect(HostEffect::Blink, state, 11200, leds);
    EXPECT_EQ(leds[0], (LedColour{}));
}

} // namespace
} // namespace holta::devices
