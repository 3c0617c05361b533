/*
 * Tests the audio strip widget. They cover the level ramp that a fresh strip starts with, the
 * static BarRects geometry that turns a list of levels into one-pixel-wide bars, and the spacing
 * and count limits on those bars. They also check that the widget draws its own samples. Each
 * BarCase row checks the height formula, strip height × level ÷ 8192 truncated, including clamping
 * for large levels and the empty case for negative ones.
 */
#include "Printers.h"
#include "controls/CAudioRecordUI.h"

#include <gtest/gtest.h>
#include <vector>

namespace holta::controls::test {
namespace {

// A new strip holds a ramp: sample i has level i for i below 256 and 0 from 256 on. Index 500 lies
// past the last sample and also reads 0.
TEST(AudioRecord, StartsWithARampOverTheFirst256Samples) {
    CAudioRecordUI strip;
    EXPECT_EQ(strip.Level(0), 0);
    EXPECT_EQ(strip.Level(255), 255);
    EXPECT_EQ(strip.Level(256), 0);
    EXPECT_EQ(strip.Level(499), 0);
    EXPECT_EQ(strip.Level(500), 0) << "outside";
}

struct BarCase {
    const char* name;
    qint32 level;
    // A bar of height h has its top at 50 − h, so an empty bar has top 50, one row below the
    // strip.
    int top; // of a bar in a strip from y 10, 40 high (bottom row 49)
    int height;
};

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(AudioBarTest, BarRisesFromTheBottomByLevelOver8192) {
    const BarCase& c = GetParam();
    const std::vector<qint32> levels{c.level};
    // One level in a strip whose left edge is x 20 gives exactly one bar in that first column.
    const auto bars = CAudioRecordUI::BarRects(QRect(20, 10, 100, 40), levels);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].left(), 20);
    EXPECT_EQ(bars[0].width(), 1);
    EXPECT_EQ(bars[0].top(), c.top);
    EXPECT_EQ(bars[0].height(), c.height);
}

// Half: 40 × 4096 ÷ 8192 = 20 pixels, so the top is 50 − 20 = 30. JustBelowOnePixel: 40 × 204 ÷
// 8192 = 0.996, which truncates to 0. At 2,000,000,000 the product 40 × level does not fit in 32
// bits, yet the bar must still be the full 40.
INSTANTIATE_TEST_SUITE_P(Levels, AudioBarTest,
                         ::testing::Values(BarCase{"Silent", 0, 50, 0}, BarCase{"Full", 8192, 10, 40},
                                           BarCase{"Half", 4096, 30, 20},
                                           // 40 × 300 ÷ 8192 = 1.46, truncated to 1 pixel.
                                           BarCase{"TruncatesTowardZero", 300, 49, 1},
                                           BarCase{"JustBelowOnePixel", 204, 50, 0},
                                           BarCase{"LouderThanFullStaysInside", 1'000'000, 10, 40},
                                           BarCase{"NoOverflowForHugeLevels", 2'000'000'000, 10, 40},
                                           BarCase{"NegativeShowsNothing", -5000, 50, 0}),
                         [](const ::testing::TestParamInfo<BarCase>& param) {
                             return std::string(param.param.name);
                         });

// Bars sit in every second column, so a 21-wide strip holds x offsets 0, 2, … 20. That is 11 bars,
// even though 500 levels are given.
TEST(AudioRecord, BarsEverySecondColumnUntilTheRightEdge) {
    const std::vector<qint32> levels(500, 8192);
    const auto bars = CAudioRecordUI::BarRects(QRect(5, 0, 21, 10), levels);
    ASSERT_EQ(bars.size(), 11u) << "x = 0, 2, … 20 fit in 21 columns";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].left(), 5 + 2 * static_cast<int>(i));
    }
}

// A 2000-wide strip has room for 1000 bars, but only 500 levels exist, so the count stops at 500.
TEST(AudioRecord, AtMost500Bars) {
    const std::vector<qint32> levels(500, 100);
    EXPECT_EQ(CAudioRecordUI::BarRects(QRect(0, 0, 2000, 10), levels).size(), 500u);
}

// A 40×20 strip has room for 20 bars at x 0, 2, … 38. Sample 3 at full level fills column 6 from
// top to bottom. Column 4 holds sample 2, which is silent, so it matches the background in column
// 5.
TEST(AudioRecord, StripDrawsItsSamples) {
    CAudioRecordUI strip;
    strip.resize(40, 20);
    strip.SetLevels(std::vector<qint32>(500, 0));
    strip.SetLevel(3, 8192);
    const auto bars = strip.BarRects();
    ASSERT_EQ(bars.size(), 20u);
    EXPECT_EQ(bars[3], QRect(6, 0, 1, 20));
    EXPECT_TRUE(bars[2].isEmpty());
    const QImage image = strip.grab().toImage();
    EXPECT_NE(image.pixelColor(6, 10), image.pixelColor(5, 10));
    EXPECT_EQ(image.pixelColor(4, 10), image.pixelColor(5, 10));
}

} // namespace
} // namespace holta::controls::test
