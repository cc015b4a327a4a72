/*
 * Checks the distance chart from its axis maxima to the finished drawing, without a window.
 * ChartCurveOfRows turns rows into a CurrentCurve, and DrawDistanceChart or PokazPamiec2 draws it
 * on a RecordingCanvas, whose recorded lines and texts are then counted and compared. PokazPamiec2
 * also takes the stored curves of a ChartMemory and the limit levels, which can raise the y axis.
 * The last test covers that memory alone: its capacity, its numbering from 1 and the two ways it
 * is emptied.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "charts/DistanceChart.h"
#include "charts/NiceScale.h"
#include "platform/RecordingCanvas.h"
#include "platform/Text.h"

namespace vorlanta {
namespace {

using Kind = CanvasItem::Kind;

TEST(DistanceChart, DistanceAndScaleMaxima) {
    // Distances go up to the next whole multiple of their power of ten, and to 1 at least: 11
    // gives 20, 25 gives 30, 950 gives 1000. A distance already on such a step stays.
    const std::pair<float, float> distances[] = {{0.5f, 1},  {0, 1},      {1, 1},   {2, 2},
                                                 {10, 10},   {11, 20},    {25, 30}, {100, 100},
                                                 {101, 200}, {950, 1000}, {20, 20}, {3.2f, 4}};
    for (const auto& [x, expected] : distances)
        EXPECT_FLOAT_EQ(NiceDistanceMaximum(x), expected) << x;
    // Densities know only the steps 1, 2, 5 and 10, so 3 gives 5 where a distance of 3.2 gives 4.
    // The input is a float: 2 goes on to 5 because its mantissa, 0.2 in single precision, lies
    // just above the double 0.2.
    const std::pair<float, double> scales[] = {{1.5f, 2},         {3, 5},      {5, 5},        {7, 10},
                                               {10, 10},          {12, 20},    {1000, 1000},  {1500, 2000},
                                               {0.0004f, 0.0005}, {2, 5},      {20, 50},      {200, 500},
                                               {2000, 5000},      {0.2f, 0.5}, {0.02f, 0.02}, {0.002f, 0.005},
                                               {0.1f, 0.2},       {1, 1},      {100, 100}};
    for (const auto& [y, expected] : scales)
        EXPECT_NEAR(NiceScaleMaximum<float>(y), expected, expected * 1e-9) << y;
    // An exact comparison on purpose: the result is the double just above 0.02, which the
    // tolerance of the loop would not tell from 0.02 itself.
    EXPECT_EQ(NiceScaleMaximum<float>(0.02f), 0.020000000000000004);
}

TEST(DistanceChart, UnitsAndMasks) {
    struct Case {
        float maximum;
        QString unit;
        float shown;
        QString first, last;
    };
    const QChar d = RegionalDecimalSeparator();
    // Expected texts are written with a point and changed to the regional separator, so the test
    // holds under any regional setting.
    auto dec = [&](const char* text) { return QString::fromLatin1(text).replace(QLatin1Char('.'), d); };
    const Case cases[] = {
        {1000, QStringLiteral("power density [mW/m2]"), 1000, QStringLiteral("100"), QStringLiteral("1000")},
        {2000, QStringLiteral("power density [W/m2]"), 2, dec("0.20"), dec("2.00")},
        {0.0005f, QStringLiteral("power density [\u00b5W/m2]"), 0.5f, dec("0.05"), dec("0.50")},
        {50, QStringLiteral("power density [mW/m2]"), 50, dec("5.0"), dec("50.0")},
    };
    for (const Case& c : cases) {
        const DensityUnit unit = DensityUnitFor(c.maximum);
        EXPECT_EQ(unit.text, c.unit) << c.maximum;
        EXPECT_NEAR(unit.shownMaximum, c.shown, c.shown * 1e-6) << c.maximum;
        // One mask, chosen from the shown maximum, serves the whole axis. A maximum of 2 gives two
        // decimals, 50 gives one and 1000 none, so the first label, a tenth of the maximum, still
        // has its digits.
        const QString mask = AxisLabelMask(unit.shownMaximum);
        EXPECT_EQ(FormatMask(unit.shownMaximum / 10.0, mask, d), c.first) << c.maximum;
        EXPECT_EQ(FormatMask(unit.shownMaximum, mask, d), c.last) << c.maximum;
    }
    EXPECT_EQ(FormatMask(0.1, AxisLabelMask(1), d), dec("0.10"));
    EXPECT_EQ(FormatMask(20, AxisLabelMask(200), d), QStringLiteral("20"));
}

// The worked case: 100 MHz, antenna 2 m (radius the wavelength 2.997925 m).
std::vector<DistanceRow> WorkedRows() {
    // Each row holds the distance, the distance from the antenna and the density in mW/m2. The
    // first two rows, at 2.0 m and 2.9 m from the antenna, lie within the radius; the third, at
    // 5.4 m, is the first outside it.
    return {{0, 2.0f, 1500}, {1, 2.9f, 2500}, {5, 5.4f, 400}, {10, 10.2f, 120}, {20, 20.1f, 30}};
}

TEST(DistanceChart, CurveOfTheWorkedCase) {
    const CurrentCurve curve = ChartCurveOfRows(WorkedRows(), 100, 2, true, QStringLiteral("FM & 1"));
    EXPECT_EQ(curve.CurvePointCount, 5);
    // Rows within the radius keep their place with a density of 0, so CurveX and CurveY stay in
    // step.
    EXPECT_EQ(curve.CurveY, (std::vector<float>{0, 0, 400, 120, 30}));
    EXPECT_EQ(curve.CurveX, (std::vector<float>{0, 1, 5, 10, 20}));
    EXPECT_FLOAT_EQ(curve.CurveXMax, 20);
    EXPECT_FLOAT_EQ(curve.CurveYMax, 2000); // seeded by the first row's 1500, which is left out
    EXPECT_EQ(curve.CurveLabel, QStringLiteral("FM & 1"));
    const CurrentCurve shown = ChartCurveOfRows(WorkedRows(), 100, 2, false, QString());
    // With the near rows kept, 2500 is the largest density and rounds up to 5000.
    EXPECT_FLOAT_EQ(shown.CurveYMax, 5000);
    EXPECT_EQ(shown.CurveY, (std::vector<float>{1500, 2500, 400, 120, 30}));
    // Nothing above 0 and a frequency of 0: the axes stay finite.
    const CurrentCurve zero = ChartCurveOfRows({{0, 0, 0}, {0.4f, 0, -1}}, 0, 0, true, QString());
    EXPECT_FLOAT_EQ(zero.CurveYMax, 1);
    EXPECT_FLOAT_EQ(zero.CurveXMax, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CurrentCurve bad = ChartCurveOfRows({{nan, nan, nan}, {-5, 1, nan}}, nan, nan, true, QString());
    EXPECT_GT(bad.CurveYMax, 0);
    EXPECT_GT(bad.CurveXMax, 0);
    RecordingCanvas canvas(11000, 6000);
    // No expectation follows: the point is that drawing NaN coordinates comes to an end.
    DrawDistanceChart(canvas, 11000, 6000, bad.CurveXMax, bad.CurveYMax, bad.CurveX, bad.CurveY);

    // The cut is made at the first dash, so a dash within the name survives. A caption without one
    // just loses its first character.
    EXPECT_EQ(CurveLabelFromCaption(QStringLiteral("Source - A-B")), QStringLiteral("A-B"));
    EXPECT_EQ(CurveLabelFromCaption(QStringLiteral("XName")), QStringLiteral("Name"));
}

TEST(DistanceChart, DrawingOfTheWorkedCase) {
    const CurrentCurve curve = ChartCurveOfRows(WorkedRows(), 100, 2, true, QStringLiteral("A"));
    RecordingCanvas canvas(11000, 6000);
    DrawDistanceChart(canvas, 11000, 6000, curve.CurveXMax, curve.CurveYMax, curve.CurveX, curve.CurveY);
    std::vector<std::pair<QPointF, QPointF>> red;
    for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Line))
        if (item.pen.colour == Rgb{255, 0, 0}) {
            EXPECT_EQ(item.pen.widthPixels, 3);
            red.emplace_back(item.p1, item.p2);
        }
    // Five points would give four segments, but one that starts or ends at a density of 0 is not
    // drawn, which leaves 5 to 10 m and 10 to 20 m.
    ASSERT_EQ(red.size(), 2u);
    // The plot runs from x 500 to 10500 and from y 5500 up to 500. Distance 5 of 20 gives 500 +
    // 10000 * 5 / 20 = 3000, and density 400 of 2000 gives 5500 - 5000 * 400 / 2000 = 4500.
    EXPECT_EQ(red[0], std::make_pair(QPointF(3000, 4500), QPointF(5500, 5200)));
    EXPECT_EQ(red[1], std::make_pair(QPointF(5500, 5200), QPointF(10500, 5425)));
    EXPECT_EQ(canvas.ItemsOfKind(Kind::Point).size(), 10u * 101 + 20u * 51);
    const QStringList texts = canvas.Texts();
    const QChar d = RegionalDecimalSeparator();
    for (const QString& label : {QStringLiteral("power density [W/m2]"), QStringLiteral("Distance [m]"),
                                 QStringLiteral("Vorlanta"), QStringLiteral("0"), QStringLiteral("0.20"),
                                 QStringLiteral("2.00"), QStringLiteral("2.0"), QStringLiteral("20.0")})
        EXPECT_TRUE(texts.contains(QString(label).replace(QLatin1Char('.'), d))) << label.toStdString();

    // With every point shown: four segments on an axis of 5000.
    const CurrentCurve shown = ChartCurveOfRows(WorkedRows(), 100, 2, false, QStringLiteral("A"));
    RecordingCanvas all(11000, 6000);
    DrawDistanceChart(all, 11000, 6000, shown.CurveXMax, shown.CurveYMax, shown.CurveX, shown.CurveY);
    int segments = 0;
    for (const CanvasItem& item : all.ItemsOfKind(Kind::Line))
        segments += item.pen.colour == Rgb{255, 0, 0};
    EXPECT_EQ(segments, 4);
    EXPECT_TRUE(all.Texts().contains(QStringLiteral("0.50").replace(QLatin1Char('.'), d)));
    EXPECT_TRUE(all.Texts().contains(QStringLiteral("5.00").replace(QLatin1Char('.'), d)));
}

TEST(DistanceChart, RedrawWithLevelsMemoryAndLegend) {
    const CurrentCurve curve = ChartCurveOfRows(WorkedRows(), 100, 2, true, QStringLiteral("C"));
    ChartMemory memory;
    ASSERT_TRUE(AppendChartCurve(memory, {0, 10, 30}, {100, 3000, 50}, 3000, QStringLiteral("M1")));
    ASSERT_TRUE(AppendChartCurve(memory, {0, 10}, {10, 10}, 10, QStringLiteral("M2")));
    std::array<Rgb, 41> palette{};
    // Stored curve k is drawn in palette[k], counted from 1, so two distinct colours let the lines
    // below be told apart.
    palette[1] = {1, 2, 3};
    palette[2] = {4, 5, 6};
    DistanceRedrawInput input{curve, memory, 2000.0f, std::nullopt, true, {true, true}, palette, 11000, 6000};
    // The canvas is 300 higher than the 6000 passed in the input, the room one legend row takes.
    RecordingCanvas canvas(11000, 6300);
    const DistanceRedrawOutcome outcome = PokazPamiec2(canvas, input);
    EXPECT_EQ(outcome.legendRows, 1);
    // The stored 3000 exceeds both the curve's 2000 and the level of 2000, so it becomes the axis
    // as it stands; mmxY is the same figure in W/m2.
    EXPECT_FLOAT_EQ(outcome.yMaximumMilliwatts, 3000); // the stored maximum, not rounded
    EXPECT_FLOAT_EQ(outcome.mmxY, 3);
    int first = 0, second = 0, dashed = 0, strokes = 0;
    for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Line)) {
        if (item.pen.colour == palette[1] && item.pen.widthPixels == 3) {
            ++first;
            EXPECT_LE(item.p2.x(), 10500); // the point beyond the x maximum is not reached
        }
        second += item.pen.colour == palette[2] && item.pen.widthPixels == 3;
        // One level is drawn as two dashed lines close together, hence 2 for the single level
        // given.
        dashed += item.pen.style == LineStyle::Dash;
        // Pens of width 2 mark the legend strokes. There are three, as many as the charted curve
        // and the two stored ones together, all at 5800, below the plot's lower edge at 5500.
        if (item.pen.widthPixels == 2) {
            ++strokes;
            EXPECT_DOUBLE_EQ(item.p1.y(), 5800);
        }
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(dashed, 2);
    EXPECT_EQ(strokes, 3);
    EXPECT_EQ(LegendRows(0), 0);
    EXPECT_EQ(LegendRows(2), 1);
    EXPECT_EQ(LegendRows(3), 2);

    // Public ICNIRP level at 100 MHz over the curve's 2000: axis kept, lines at 500 and 515.
    const ChartMemory none;
    // A level is rounded up only when it exceeds the axis. Here it equals it, so the axis stays at
    // 2000 although NiceScaleMaximum<float>(2000) would give 5000, and the upper line falls on the
    // top edge at 500.
    DistanceRedrawInput level{curve, none, 2000.0f, std::nullopt, false, {}, palette, 11000, 6000};
    RecordingCanvas plain(11000, 6000);
    EXPECT_FLOAT_EQ(PokazPamiec2(plain, level).yMaximumMilliwatts, 2000);
    std::vector<double> ys;
    for (const CanvasItem& item : plain.ItemsOfKind(Kind::Line))
        if (item.pen.style == LineStyle::Dash) {
            ys.push_back(item.p1.y());
            EXPECT_DOUBLE_EQ(item.p1.x(), 500);
            EXPECT_DOUBLE_EQ(item.p2.x(), 10500);
        }
    EXPECT_EQ(ys, (std::vector<double>{500, 515}));
    DistanceRedrawInput occupational{curve, none, std::nullopt, 10000.0f, false, {}, palette, 11000, 6000};
    RecordingCanvas high(11000, 6000);
    EXPECT_FLOAT_EQ(PokazPamiec2(high, occupational).yMaximumMilliwatts, 10000);
}

TEST(ChartMemory, HoldsFortyCurvesAndEmpties) {
    ChartMemory memory;
    for (int k = 1; k <= 40; ++k)
        ASSERT_TRUE(AppendChartCurve(memory, {float(k)}, {1}, 1, QString::number(k)));
    EXPECT_FALSE(AppendChartCurve(memory, {1}, {1}, 1, QStringLiteral("41")));
    EXPECT_EQ(memory.ChartMemoryCount, 40);
    // Curves are numbered from 1, but their points lie end to end from offset 0. Curves 1 and 2
    // hold one point each, so curve 3 starts at 2.
    EXPECT_EQ(ChartCurveStart(memory, 3), 2);
    EXPECT_EQ(memory.ChartMemoryCurveIndex[39], 40);
    // An opening that only set the count: the next curve is curve 1.
    memory.ChartMemoryCount = 0;
    ASSERT_TRUE(AppendChartCurve(memory, {5, 6}, {1, 2}, 2, QStringLiteral("new")));
    // The 40 points left behind by the reset of the count are dropped on this append; otherwise
    // the new curve would not start at offset 0.
    EXPECT_EQ(memory.ChartMemoryX, (std::vector<float>{5, 6}));
    EXPECT_EQ(memory.ChartMemoryLabels, (std::vector<QString>{QStringLiteral("new")}));
    EmptyChartMemory(memory);
    EXPECT_EQ(memory.ChartMemoryCount, 0);
    EXPECT_TRUE(memory.ChartMemoryX.empty());
}

} // namespace
} // namespace vorlanta
