/*
 * Tests the ring progress widget. The sweep is checked through both the instance and the static
 * helper, and the widget is painted to confirm where the arc runs. The sweep is 360 × value ÷
 * (maximum − minimum), truncated and capped at 360. The value is not offset by the minimum.
 */
#include "Printers.h"
#include "controls/CCircleProgressUI.h"

#include <gtest/gtest.h>

namespace holta::controls::test {
namespace {

struct SweepCase {
    const char* name;
    int minimum;
    int maximum;
    int value;
    int sweep;
};

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

class CircleSweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(CircleSweepTest, SweepIsValueOverRangeInWholeDegrees) {
    const SweepCase& c = GetParam();
    CCircleProgressUI ring;
    // The range is set before the value so the value is not clamped against the default range.
    ring.setRange(c.minimum, c.maximum);
    ring.setValue(c.value);
    EXPECT_EQ(ring.SweepDegrees(), c.sweep);
    EXPECT_EQ(CCircleProgressUI::SweepDegrees(c.value, c.minimum, c.maximum), c.sweep);
}

// Truncated: 360 × 1 ÷ 7 = 51.43, which truncates to 51. BeyondSpan: 360 × 70 ÷ 60 = 420, capped
// to 360. EmptyRange: the span is 0, which gives 0 with no division performed.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, CircleSweepTest,
    ::testing::Values(SweepCase{"Empty", 0, 100, 0, 0}, SweepCase{"Quarter", 0, 100, 25, 90},
                      SweepCase{"Truncated", 0, 7, 1, 51}, // 51.43°
                      SweepCase{"AlmostFull", 0, 1000, 999, 359}, SweepCase{"Full", 0, 100, 100, 360},
                      // The value counts from zero, not from the minimum: with a
                      // minimum of 10 the value 10 is already a sixth of the ring.
                      SweepCase{"NonZeroMinimum", 10, 70, 10, 60},
                      SweepCase{"NonZeroMinimumAtSpan", 10, 70, 60, 360},
                      SweepCase{"BeyondSpanIsAFullRing", 10, 70, 70, 360},
                      SweepCase{"EmptyRangeDrawsNothing", 5, 5, 5, 0}),
    [](const ::testing::TestParamInfo<SweepCase>& param) { return std::string(param.param.name); });

TEST(CircleProgress, ArcStartsAtTheBottomAndRunsClockwise) {
    CCircleProgressUI ring;
    ring.resize(100, 100);
    ring.SetBackgroundColour(Qt::black);
    ring.SetForegroundColour(Qt::red);
    ring.setRange(0, 100);
    ring.setValue(25); // bottom to left
    // 25 of 100 is 90°, starting at the bottom and turning clockwise towards the left. So the
    // pixels below and left of centre are red, and those to the right or above the end stay
    // background.
    const QImage image = ring.grab().toImage();
    EXPECT_EQ(image.pixelColor(47, 95), QColor(Qt::red)) << "bottom";
    EXPECT_EQ(image.pixelColor(38, 94), QColor(Qt::red)) << "bottom, left of centre";
    EXPECT_EQ(image.pixelColor(62, 94), QColor(Qt::black)) << "bottom, right of centre";
    EXPECT_EQ(image.pixelColor(5, 40), QColor(Qt::black)) << "left, above the end";
    EXPECT_EQ(image.pixelColor(95, 50), QColor(Qt::black)) << "right";
    EXPECT_NE(image.pixelColor(50, 50), QColor(Qt::red)) << "the middle stays open";
}

} // namespace
} // namespace holta::controls::test
