/*
 * Checks the plan drawing of a source and its calculation line without opening a window. Each test
 * starts from the same default inputs and changes the fields it needs. Two tests call the range
 * rule and the line clipping directly and compare numbers; the others draw onto a recording canvas
 * and search the recorded items by kind, colour, text or position in the drawing order. Plan
 * coordinates are metres from the origin with north up, while the canvas uses twips with y growing
 * downwards, so a point (X, Y) is expected at (2000 + X * scale, 2000 - Y * scale).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "views/GeometryViews.h"

namespace vorlanta {
namespace {

using Kind = CanvasItem::Kind;
constexpr Rgb kLightBlue{0, 0, 255};
constexpr Rgb kLightRed{255, 0, 0};
constexpr Rgb kLightGreen{0, 255, 0};
constexpr Rgb kLightMagenta{255, 0, 255};
// Absolute tolerance, used for metres in the clipping test and for twips in the drawing tests.
constexpr double kTol = 1e-3;

GeometryInputs Inputs() {
    GeometryInputs in;
    in.Pkt2Y = 1; // a new project's line
    return in;
}

// Returns the first text item that matches exactly, or nullptr when there is none, so a caller has
// to assert on the result before reading it.
const CanvasItem* TextAt(const RecordingCanvas& canvas, const QString& text) {
    for (const CanvasItem& item : canvas.Items())
        if (item.kind == Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

// E is the largest extent the plan must hold, with the source's distance counted three times: a
// source at (40, 0) gives 3 * 40 = 120, which goes up to the 500 step. The scale is 2000 / range,
// here 4 twips a metre. Rows that sit exactly on a step guard the comparison at the boundary: 10
// stays at 10, while 10.5 moves on to 20.
TEST(TopViewRange, StepsOfTheRangeRule) {
    struct Case {
        const char* reason;
        float OdlX, OdlY, Pkt2X;
        float range, scale;
    };
    const Case cases[] = {
        {"everything at the origin", 0, 0, 0, 10, 200},
        {"E exactly 10 takes the first row", 0, 0, 10, 10, 200},
        {"E 10.5", 0, 0, 10.5f, 20, 100},
        {"E 30 from a source 10 m north (three times)", 0, 10, 0, 30, 2000.0f / 30},
        {"E 30 from a source 10 m west", -10, 0, 0, 30, 2000.0f / 30},
        {"E exactly 100", 0, 0, 100, 100, 20},
        {"E 101", 0, 0, 101, 500, 4},
        {"E exactly 500 takes 500", 0, 0, 500, 500, 4},
        {"E 501", 0, 0, 501, 1000, 2},
        {"E 1001", 0, 0, 1001, 5000, 0.4f},
        {"E exactly 10000", 0, 0, 10000, 10000, 0.2f},
        {"E above 10000 with a fraction: its whole part", 0, 0, 12345.5f, 12345, 2000.0f / 12345},
        {"source at (40, 0): E 120", 40, 0, 0, 500, 4},
    };
    for (const Case& c : cases) {
        // Pkt2Y keeps its default of 1 in every row; that is too small to lift E above the first
        // step.
        GeometryInputs in = Inputs();
        in.OdlX = c.OdlX;
        in.OdlY = c.OdlY;
        in.Pkt2X = c.Pkt2X;
        const TopViewScaleValues s = TopViewRangeFor(in);
        EXPECT_FLOAT_EQ(s.TopViewRange, c.range) << c.reason;
        EXPECT_FLOAT_EQ(s.TopViewScale, c.scale) << c.reason;
    }
}

TEST(TopViewRange, SourceMapsToItsTwipsPointAndTickLabel) {
    GeometryInputs in = Inputs();
    in.OdlX = 40;
    // Both line points lie 50 m out, below the 120 that the source contributes, so they leave the
    // range at 500.
    in.Pkt1X = -50;
    in.Pkt2Y = 50;
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    const TopViewLayout layout = DrawTopView(canvas, in);
    // 2000 + 40 * 4 = 2160; y stays on the axis at 2000 because OdlY is 0.
    EXPECT_NEAR(layout.source.x(), 2160, kTol);
    EXPECT_NEAR(layout.source.y(), 2000, kTol);
    // The source's dot is the first point, width 3 in light red; the tick interval reads 50 m.
    const auto points = canvas.ItemsOfKind(Kind::Point);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].p1.x(), 2160, kTol);
    EXPECT_EQ(points[0].pen.colour, kLightRed);
    EXPECT_EQ(points[0].pen.widthPixels, 3);
    // P1 (-50, 0) and P2 (0, 50) at 4 twips a metre, width 5.
    EXPECT_EQ(points[1].pen.colour, kLightMagenta);
    EXPECT_NEAR(points[1].p1.x(), 1800, kTol);
    EXPECT_NEAR(points[1].p1.y(), 2000, kTol);
    EXPECT_EQ(points[2].pen.colour, kLightGreen);
    EXPECT_NEAR(points[2].p1.x(), 2000, kTol);
    EXPECT_NEAR(points[2].p1.y(), 1800, kTol);
    EXPECT_EQ(points[2].pen.widthPixels, 5);
    // The label is a tenth of the range, 500 / 10 = 50. Its place does not move with the range:
    // the axes test finds "1" at the same point for a range of 10.
    const CanvasItem* tick = TextAt(canvas, QStringLiteral("50"));
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->p1, QPointF(2100, 2050));
}

// The line through the two points is extended both ways until it meets the square of plus or minus
// range. In the corner row y = x + 50: at x = -500 it gives y = -450, inside the square, but at x
// = 500 it would give 550, so that end is cut at y = 500, x = 450. Coincident points have no slope
// and are expected to behave as a vertical line.
TEST(TopViewRange, CalculationLineClippedToThePlan) {
    struct Case {
        const char* reason;
        float x1, y1, x2, y2;
        double range;
        QPointF from, to;
    };
    const Case cases[] = {
        {"vertical line", 5, -2, 5, 8, 10, {5, -10}, {5, 10}},
        {"coincident points", 3, 4, 3, 4, 10, {3, -10}, {3, 10}},
        {"horizontal line", 0, 7, 10, 7, 10, {-10, 7}, {10, 7}},
        {"gentle slope stays on the sides", 0, 0, 10, 5, 10, {-10, -5}, {10, 5}},
        {"steep line ends on top and bottom", 0, 0, 1, 10, 10, {-1, -10}, {1, 10}},
        {"steep falling line", 0, 0, 1, -10, 10, {-1, 10}, {1, -10}},
        {"line through the corner region", 0, 50, 100, 150, 500, {-500, -450}, {450, 500}},
    };
    for (const Case& c : cases) {
        GeometryInputs in = Inputs();
        in.Pkt1X = c.x1;
        in.Pkt1Y = c.y1;
        in.Pkt2X = c.x2;
        in.Pkt2Y = c.y2;
        // The range is passed in by the table and not derived from the points, so clipping is
        // tested apart from the range rule.
        const PlanSegment segment = ClipCalculationLine(in, c.range);
        EXPECT_NEAR(segment.from.x(), c.from.x(), kTol) << c.reason;
        EXPECT_NEAR(segment.from.y(), c.from.y(), kTol) << c.reason;
        EXPECT_NEAR(segment.to.x(), c.to.x(), kTol) << c.reason;
        EXPECT_NEAR(segment.to.y(), c.to.y(), kTol) << c.reason;
    }
}

TEST(TopViewRange, CalculationLineDrawnDottedInTwips) {
    GeometryInputs in = Inputs();
    in.Pkt1X = 0;
    in.Pkt1Y = 0;
    in.Pkt2X = 1;
    in.Pkt2Y = 10; // steep: range 10 m, 200 twips a metre
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    DrawTopView(canvas, in);
    // ItemsOfKind returns a copy: keep it while `line` points into it.
    const std::vector<CanvasItem> lines = canvas.ItemsOfKind(Kind::Line);
    const CanvasItem* line = nullptr;
    for (const CanvasItem& item : lines)
        if (item.pen.colour == kLightBlue)
            line = &item;
    // The pointer stays null when no light blue line was recorded; stopping here keeps the checks
    // below from dereferencing it.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pen.style, LineStyle::Dot);
    // The clipped ends are (-1, -10) and (1, 10) metres. At 200 twips a metre they become (1800,
    // 4000) and (2200, 0), the southern end having the larger y.
    EXPECT_NEAR(line->p1.x(), 2000 - 200, kTol);
    EXPECT_NEAR(line->p1.y(), 2000 + 2000, kTol);
    EXPECT_NEAR(line->p2.x(), 2000 + 200, kTol);
    EXPECT_NEAR(line->p2.y(), 0, kTol);
}

// Azimuth runs clockwise from north: 0 points up the canvas, 90 to the right. The bar reaches 100
// twips to each side of the source, at right angles to the 400 twip azimuth line, and turns with
// it, which is why its ends swap between 0 and 180.
TEST(TopViewRange, AntennaBarAndAzimuthLine) {
    struct Case {
        float azimuth;
        QPointF barFrom, barTo, lineTo; // relative to the source
    };
    const Case cases[] = {
        {0, {-100, 0}, {100, 0}, {0, -400}},
        {90, {0, -100}, {0, 100}, {400, 0}},
        {180, {100, 0}, {-100, 0}, {0, 400}},
    };
    for (const Case& c : cases) {
        GeometryInputs in = Inputs();
        in.Azymut = c.azimuth;
        RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
        const TopViewLayout layout = DrawTopView(canvas, in);
        // Items are copied out because the list returned by ItemsOfKind lives only as long as the
        // loop. Recorded order is kept, and the checks rely on it: the bar comes first, then the
        // azimuth line.
        std::vector<CanvasItem> red;
        for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Line))
            if (item.pen.colour == kLightRed)
                red.push_back(item);
        ASSERT_EQ(red.size(), 2u) << c.azimuth;
        const QPointF s = layout.source;
        // Offsets are taken from the returned source position, so these checks do not depend on
        // where the plan places the source.
        EXPECT_NEAR(red[0].p1.x() - s.x(), c.barFrom.x(), 0.05) << c.azimuth;
        EXPECT_NEAR(red[0].p1.y() - s.y(), c.barFrom.y(), 0.05) << c.azimuth;
        EXPECT_NEAR(red[0].p2.x() - s.x(), c.barTo.x(), 0.05) << c.azimuth;
        EXPECT_NEAR(red[0].p2.y() - s.y(), c.barTo.y(), 0.05) << c.azimuth;
        EXPECT_EQ(red[0].pen.widthPixels, 3);
        EXPECT_EQ(red[0].pen.style, LineStyle::Solid) << "a wide pen shows solid";
        EXPECT_EQ(red[1].p1, s);
        EXPECT_NEAR(red[1].p2.x() - s.x(), c.lineTo.x(), 0.05) << c.azimuth;
        EXPECT_NEAR(red[1].p2.y() - s.y(), c.lineTo.y(), 0.05) << c.azimuth;
        EXPECT_EQ(red[1].pen.style, LineStyle::Dash) << "the azimuth line keeps the dash";
    }
}

// Fixed indexes pin the drawing order as well as the geometry, so a new item drawn ahead of the
// ticks shifts the later ones and fails this test.
TEST(TopViewRange, AxesTicksAndLabels) {
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    DrawTopView(canvas, Inputs());
    const QStringList d = canvas.Descriptions();
    // Must stop the test when the list is short, since entries up to 26 are read by index below.
    ASSERT_GE(d.size(), 28);
    EXPECT_EQ(d[0], QStringLiteral("Line (0,3950)-(9700,3950) #aaaaaa w1 solid"));
    EXPECT_EQ(d[1], QStringLiteral("Line (1000,2000)-(3000,2000) #000000 w1 solid"));
    EXPECT_EQ(d[6], QStringLiteral("Line (2040,1150)-(2000,1000) #000000 w1 solid"));
    EXPECT_EQ(d[7], QStringLiteral("Line (1000,1970)-(1000,2030) #000000 w1 solid"));
    EXPECT_EQ(d[26], QStringLiteral("Line (1970,2800)-(2030,2800) #000000 w1 solid"));
    const QString deg(QChar(0x00B0));
    // Listed in the order the texts are drawn, as the loop compares them pairwise. The "1" is the
    // tick interval for the default range of 10 m.
    const std::pair<QString, QPointF> labels[] = {
        {QStringLiteral("270") + deg, {700, 2050}},  {QStringLiteral("Y"), {1700, 1000}},
        {QStringLiteral("0") + deg, {2050, 800}},    {QStringLiteral("90") + deg, {3000, 2050}},
        {QStringLiteral("1"), {2100, 2050}},         {QStringLiteral("X"), {2900, 1700}},
        {QStringLiteral("180") + deg, {2050, 3000}},
    };
    const auto texts = canvas.ItemsOfKind(Kind::Text);
    // An equal count also rules out additional texts, and it keeps the index into labels within
    // bounds.
    ASSERT_EQ(texts.size(), std::size(labels));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, labels[i].first) << i;
        EXPECT_EQ(texts[i].p1, labels[i].second) << labels[i].first.toStdString();
    }
}

} // namespace
} // namespace vorlanta
