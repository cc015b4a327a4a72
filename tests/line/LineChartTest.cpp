/*
 * Checks the line chart by drawing it on a canvas that records its items, then reading back the
 * lines, texts and pen colours. A hand-built LineRun and a list of checked sources go into
 * DrawLineChart together with a palette; the outcome carries the axis maximum and unit, and the
 * canvas holds the picture. The helpers pick items by pen or by neighbouring text, so the tests
 * depend on the order of drawing: curve segments before the legend line, axis labels in rising
 * order. NiceAxisMaximum is tested alone first, because the labels and units follow from it.
 */
#include <gtest/gtest.h>

#include "line/LineChart.h"
#include "line/LineFixture.h"
#include "platform/RecordingCanvas.h"

namespace vorlanta {
namespace {

using Kind = CanvasItem::Kind;

// The values lie source after source, with PointCount + 1 = 6 slots each: A fills 0 to 4 and B 6
// to 10, while slots 5 and 11 stay 0. B gets the densities in reverse because it stands at the far
// end of the line.
LineRun FixtureRun() {
    LineRun run;
    run.PointFrom = 0;
    run.PointTo = 200;
    run.PointStep = 50;
    run.PointCount = 5;
    run.Distances = {0, 50, 100, 150, 200};
    run.Names = {QStringLiteral("A"), QStringLiteral("B")};
    run.SourcePointValues.assign(12, 0.0f);
    for (int k = 0; k < 5; ++k) {
        run.SourcePointValues[static_cast<std::size_t>(k)] = test::kFixtureDensity[k];
        run.SourcePointValues[static_cast<std::size_t>(6 + k)] = test::kFixtureDensity[4 - k];
    }
    return run;
}

// No two entries are equal, so a recorded colour tells which entry was used. The tests find the
// first source at entry 1, not 0.
std::array<Rgb, 41> Palette() {
    std::array<Rgb, 41> palette{};
    for (int k = 0; k < 41; ++k)
        palette[static_cast<std::size_t>(k)] = Rgb{k, 2 * k, 3 * k};
    return palette;
}

// The lines drawn 3 pixels wide in a colour: the curve segments and the legend line.
std::vector<CanvasItem> WideLines(const RecordingCanvas& canvas, Rgb colour) {
    std::vector<CanvasItem> lines;
    for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Line))
        if (item.pen.widthPixels == 3 && item.pen.colour == colour)
            lines.push_back(item);
    return lines;
}

// The first text must equal the whole string, not just contain it. The result is shorter than
// count when the recorded texts run out.
QStringList TextsFrom(const RecordingCanvas& canvas, const QString& first, int count) {
    const QStringList texts = canvas.Texts();
    return texts.mid(texts.indexOf(first), count);
}

// An exact 1, 5 or 10 stays as it is, but an exact 2, 20 or 200 goes up to the next step, so 2
// gives 5 while 0.15 still gives 0.2. A maximum of 0 gives 1, which leaves an empty chart with a
// usable axis.
TEST(NiceAxisMaximum, RoundsUpToOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        float maximum, axis;
    } cases[] = {{0, 1},         {3.7f, 5},       {0.37f, 0.5f}, {1, 1},        {10, 10}, {1500, 2000},
                 {0.05f, 0.05f}, {2, 5},          {20, 50},      {200, 500},    {5, 5},   {50, 50},
                 {100, 100},     {5.258525f, 10}, {0.15f, 0.2f}, {1e-6f, 1e-6f}};
    for (const Case& c : cases)
        EXPECT_NEAR(NiceAxisMaximum(c.maximum), c.axis, c.axis * 1e-6) << c.maximum;
}

TEST(LineChart, DrawsTheFixturesCurvesLabelsAndLegend) {
    const LineRun run = FixtureRun();
    const auto palette = Palette();
    RecordingCanvas canvas(12525, 6000);
    const LineChartOutcome outcome = DrawLineChart(canvas, {run, {true, true}, palette});

    // The largest density is 5.258525, which lies above 5, so the axis ends at 10 and its ten
    // labels are 1.0 apart.
    EXPECT_FLOAT_EQ(outcome.AxisMaximum, 10.0f);
    EXPECT_EQ(outcome.ValueUnitSuffix, QStringLiteral(" [mW/m2]"));
    EXPECT_FLOAT_EQ(outcome.LineEndDistance, 200.0f);
    EXPECT_TRUE(canvas.Texts().contains(QStringLiteral("power density [mW/m2]")));
    EXPECT_EQ(TextsFrom(canvas, QStringLiteral("1.0"), 10),
              QString("1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0").split(' '));
    EXPECT_EQ(TextsFrom(canvas, QStringLiteral("20"), 10),
              QString("20 40 60 80 100 120 140 160 180 200").split(' '));

    // Each source: three segments (the point within its validity radius and the last point start none)
    // and its legend line.
    const std::vector<CanvasItem> a = WideLines(canvas, palette[1]);
    // A has its zero value at 0 m and B at 200 m, so the two counts cover a curve with its gap at
    // the start and one with its gap at the end.
    const std::vector<CanvasItem> b = WideLines(canvas, palette[2]);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    // 50 m: x = 454.5 + 50 * 9090.9 / 200; y = 6000 - (500 + 5.258525 * 500).
    EXPECT_NEAR(a[0].p1.x(), 2727.27, 0.05);
    EXPECT_NEAR(a[0].p1.y(), 2870.74, 0.05);
    EXPECT_NEAR(a[0].p2.x(), 5000.0, 0.05);
    // The second point is 100 m with 1.314631: 6000 - (500 + 1.314631 * 500) = 4842.68.
    EXPECT_NEAR(a[0].p2.y(), 4842.68, 0.05);
    EXPECT_EQ(a[3].p1, QPointF(10000, 770));
    EXPECT_EQ(b[3].p1, QPointF(10000, 1120));
    for (const CanvasItem& text : canvas.ItemsOfKind(Kind::Text)) {
        if (text.text == QLatin1String("A")) {
            EXPECT_EQ(text.p1, QPointF(10000, 550));
            EXPECT_TRUE(text.font.bold);
        }
    }
}

// The labels are tenths of the rounded axis in the chosen unit. 1500 mW/m2 rounds to 2000 and
// reads 0.20 to 2.00 in W/m2; 0.37 rounds to 0.5 and reads 50 to 500 in microW/m2.
TEST(LineChart, ChoosesTheUnitByTheRoundedMaximum) {
    struct Case {
        float value;
        const char* title;
        const char* suffix;
        const char* firstLabel;
        const char* lastLabel;
    } cases[] = {
        {2, "power density [mW/m2]", " [mW/m2]", "0.50", "5.00"},
        {1500, "power density [W/m2]", " [W/m2]", "0.20", "2.00"},
        {0.37f, "power density    W/m2]", " [microW/m2]", "50", "500"},
        {3.7f, "power density [mW/m2]", " [mW/m2]", "0.50", "5.00"},
    };
    const auto palette = Palette();
    for (const Case& c : cases) {
        LineRun run;
        run.PointTo = 10;
        run.PointStep = 5;
        run.PointCount = 3;
        run.Distances = {0, 5, 10};
        run.Names = {QStringLiteral("S")};
        // Three points and the extra slot. The peak sits in the middle, so the maximum has to be
        // searched for and not taken from an end.
        run.SourcePointValues = {c.value / 2, c.value, 0.0f, 0.0f};
        RecordingCanvas canvas(12525, 6000);
        const LineChartOutcome outcome = DrawLineChart(canvas, {run, {true}, palette});
        EXPECT_EQ(outcome.ValueUnitSuffix, QString::fromLatin1(c.suffix)) << c.value;
        const QStringList texts = canvas.Texts();
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.title))) << c.value;
        const QStringList labels = TextsFrom(canvas, QString::fromLatin1(c.firstLabel), 10);
        ASSERT_EQ(labels.size(), 10) << c.value;
        EXPECT_EQ(labels.last(), QString::fromLatin1(c.lastLabel)) << c.value;
    }
}

// With no source checked the maximum is 0 and the axis ends at 1. The unchecked source loses its
// legend line as well as its curve, since both would be 3 pixels wide in its colour.
TEST(LineChart, NothingCheckedGivesTheUnitAxisInRegularWeight) {
    const LineRun run = FixtureRun();
    const auto palette = Palette();
    RecordingCanvas canvas(12525, 6000);
    DrawLineChart(canvas, {run, {false, false}, palette});
    EXPECT_TRUE(WideLines(canvas, palette[1]).empty());
    EXPECT_EQ(TextsFrom(canvas, QStringLiteral("0.10"), 10).last(), QStringLiteral("1.00"));
    for (const CanvasItem& text : canvas.ItemsOfKind(Kind::Text)) {
        if (text.text == QLatin1String("power density [mW/m2]") || text.text == QLatin1String("20")) {
            EXPECT_FALSE(text.font.bold) << text.text.toStdString();
        }
    }
    EXPECT_FALSE(canvas.Font().bold);
    EXPECT_EQ(canvas.DrawStyle(), LineStyle::Dot);
}

// PointFrom equals PointTo, so the span that distances are scaled by is 0; the finite check below
// catches a division by it. The 42 sources also run past the palette, whose last index is 40.
TEST(LineChart, ALineOfOneDistanceAndSourcesPastTheFortiethAreDrawn) {
    LineRun run;
    run.PointFrom = 7;
    run.PointTo = 7;
    run.PointStep = 1;
    run.PointCount = 1;
    run.Distances = {7};
    for (int i = 0; i < 42; ++i)
        run.Names << QStringLiteral("S%1").arg(i + 1);
    run.SourcePointValues.assign(2 * 42, 0.0f);
    for (int i = 0; i < 42; ++i)
        run.SourcePointValues[static_cast<std::size_t>(2 * i)] = 1.0f;
    const auto palette = Palette();
    RecordingCanvas canvas(12525, 6000);
    DrawLineChart(canvas, {run, std::vector<bool>(42, true), palette});
    // Sources 40, 41 and 42 share the last entry: three legend lines in its colour.
    EXPECT_EQ(WideLines(canvas, palette[40]).size(), 3u);
    for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Line)) {
        EXPECT_TRUE(std::isfinite(item.p1.x()) && std::isfinite(item.p2.x()));
        EXPECT_FALSE(item.pen.widthPixels == 3 && item.p1.x() < 10000); // one point starts no segment
    }
}

} // namespace
} // namespace vorlanta
