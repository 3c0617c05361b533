/*
 * Tests the chart widget's static layout helpers and its attribute handling. LayOutPie places a
 * pie square and a legend inside a 5-pixel margin. SliceAngles turns values into start and span
 * angles in degrees. LayOutHistogram scales bars to the largest value and leaves a label band
 * below them when text is shown. The last two tests check that string attributes and Qt properties
 * set the same getters.
 */
#include "Printers.h"
#include "controls/CChartViewUI.h"

#include <gtest/gtest.h>

namespace holta::controls::test {
namespace {

using Item = CChartViewUI::Item;

TEST(ChartView, PieSitsLeftOfTheLegendAndKeepsAMargin) {
    // 300 × 200 with text: w′ = 300 − 110 = 190, h′ = 190, d = 190.
    const auto layout = CChartViewUI::LayOutPie(QRect(0, 0, 300, 200), 3, true);
    // Legend rows are 18 high with 4 between them, so three rows start at (190 − 54 − 12) ÷ 2 =
    // 62.
    EXPECT_EQ(layout.pie, QRect(5, 5, 190, 190));
    // The legend begins 10 pixels to the right of the pie's right edge, 5 + 190.
    EXPECT_EQ(layout.legendX, 5 + 190 + 10);
    EXPECT_EQ(layout.firstRowTop, (190 - 3 * 18 - 3 * 4) / 2);
}

TEST(ChartView, PieWithoutTextIsCentred) {
    // 400 × 200: w′ = 390, h′ = 190, d = 190, x = (390 − 190) / 2 + 5.
    const auto layout = CChartViewUI::LayOutPie(QRect(10, 20, 400, 200), 1, false);
    // Both offsets are relative to the rectangle's corner, here (10, 20).
    EXPECT_EQ(layout.pie, QRect(10 + 105, 20 + 5, 190, 190));
}

TEST(ChartView, LegendRowsStartNoHigherThanTheMargin) {
    // Twelve rows need 12 × 18 + 12 × 4 = 264 pixels, more than the 90 available. The centring
    // formula would give (90 − 264) ÷ 2 = −87, and that is raised to the margin of 5.
    const auto layout = CChartViewUI::LayOutPie(QRect(0, 0, 300, 100), 12, true);
    EXPECT_EQ(layout.firstRowTop, 5);
}

TEST(ChartView, TooSmallForAPie) {
    // Reserving 110 pixels for the legend leaves nothing of the 110 width, so the pie is empty.
    EXPECT_TRUE(CChartViewUI::LayOutPie(QRect(0, 0, 110, 200), 2, true).pie.isEmpty());
}

TEST(ChartView, SlicesFollowEachOtherInShareOfTheTotal) {
    // Each pair is (start, span). With a total of 4, the value 1 spans 90° and 2 spans 180°, and
    // each slice starts where the previous one ended.
    const auto angles = CChartViewUI::SliceAngles({{"a", 1}, {"b", 2}, {"c", 1}});
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_DOUBLE_EQ(angles[0].first, 0);
    EXPECT_DOUBLE_EQ(angles[0].second, 90);
    EXPECT_DOUBLE_EQ(angles[1].first, 90);
    EXPECT_DOUBLE_EQ(angles[1].second, 180);
    EXPECT_DOUBLE_EQ(angles[2].first, 270);
}

TEST(ChartView, ZeroTotalHasNoSlices) {
    // With a total of zero there is no share to divide by, so no slices are produced.
    EXPECT_TRUE(CChartViewUI::SliceAngles({{"a", 0}, {"b", 0}}).empty());
}

TEST(ChartView, HistogramBarsScaleToTheLargestValue) {
    // 200 × 125 with text: band 25, H = 100; bar width 20, spacing (200 / 20) × 2 = 20.
    const auto bars =
        CChartViewUI::LayOutHistogram(QRect(0, 0, 200, 125), {{"a", 50}, {"b", 100}, {"c", 33}}, 20, true);
    ASSERT_EQ(bars.size(), 3u);
    // Widths are spaced 40 apart, bar plus spacing. Value 50 of 100 gives 50 pixels, so the bar's
    // top is 100 − 50.
    EXPECT_EQ(bars[0].bar, QRect(20, 50, 20, 50));
    EXPECT_EQ(bars[1].bar, QRect(60, 0, 20, 100));
    EXPECT_EQ(bars[2].bar, QRect(100, 67, 20, 33)) << "33 of 100 pixels, truncated";
    // The label sits in the 25-high band below the bars and spans 60 pixels starting at x 0.
    EXPECT_EQ(bars[0].label, QRect(0, 100, 60, 25));
}

TEST(ChartView, HistogramWithoutTextUsesTheFullHeight) {
    const auto bars = CChartViewUI::LayOutHistogram(QRect(0, 0, 100, 80), {{"a", 4}}, 10, false);
    ASSERT_EQ(bars.size(), 1u);
    // Spacing is (100 ÷ 10) × 2 = 20, and with no text band the single largest bar fills all 80
    // rows.
    EXPECT_EQ(bars[0].bar, QRect(20, 0, 10, 80));
}

TEST(ChartView, HistogramNeedsABarWidthAndPositiveValues) {
    // A zero bar width yields no rows at all, while non-positive values still yield one row each,
    // just with empty bars.
    EXPECT_TRUE(CChartViewUI::LayOutHistogram(QRect(0, 0, 100, 80), {{"a", 4}}, 0, true).empty());
    const auto flat = CChartViewUI::LayOutHistogram(QRect(0, 0, 100, 80), {{"a", 0}, {"b", -3}}, 10, true);
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_TRUE(flat[0].bar.isEmpty());
    EXPECT_TRUE(flat[1].bar.isEmpty());
}

TEST(ChartView, AttributesCompareNamesAndTrueExactly) {
    CChartViewUI chart;
    // The view value is spelled exactly as written here. Values and attribute names are compared
    // case-sensitively, so "Pie", "True" and "ShowHtml" change nothing, and an unknown name
    // returns false.
    EXPECT_TRUE(chart.SetAttribute(QStringLiteral("view"), QStringLiteral("histpgram")));
    EXPECT_EQ(chart.ViewMode(), CChartViewUI::Mode::Histogram);
    chart.SetAttribute(QStringLiteral("view"), QStringLiteral("Pie"));
    EXPECT_EQ(chart.ViewMode(), CChartViewUI::Mode::Histogram) << "case matters";
    chart.SetAttribute(QStringLiteral("showtext"), QStringLiteral("True"));
    EXPECT_FALSE(chart.ShowText());
    chart.SetAttribute(QStringLiteral("showhtml"), QStringLiteral("true"));
    EXPECT_TRUE(chart.ShowHtml());
    EXPECT_FALSE(chart.SetAttribute(QStringLiteral("ShowHtml"), QStringLiteral("false")));
    EXPECT_TRUE(chart.ShowHtml());
    chart.SetAttribute(QStringLiteral("font"), QStringLiteral("3"));
    EXPECT_EQ(chart.FontIndex(), 3);
    // The font attribute stores an index only and leaves the QWidget font as it was.
    EXPECT_EQ(chart.font(), CChartViewUI().font()) << "the widget's own font is untouched";
    chart.SetAttribute(QStringLiteral("pillarimagewidth"), QStringLiteral("24"));
    EXPECT_EQ(chart.PillarImageWidth(), 24);
}

TEST(ChartView, LayoutPropertiesReachTheSameState) {
    CChartViewUI chart;
    // setProperty returns true only for declared Qt properties, so these names must exist on the
    // class. "fontindex" is the property counterpart of the "font" attribute.
    EXPECT_TRUE(chart.setProperty("view", QStringLiteral("histpgram")));
    EXPECT_TRUE(chart.setProperty("showtext", false));
    EXPECT_TRUE(chart.setProperty("pillarimagewidth", 12));
    EXPECT_TRUE(chart.setProperty("fontindex", 2));
    EXPECT_EQ(chart.ViewMode(), CChartViewUI::Mode::Histogram);
    EXPECT_FALSE(chart.ShowText());
    EXPECT_EQ(chart.PillarImageWidth(), 12);
    EXPECT_EQ(chart.FontIndex(), 2);
}

} // namespace
} // namespace holta::controls::test
