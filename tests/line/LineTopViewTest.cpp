/*
 * Checks the top view of the line, its source and its antenna pattern. Two small functions are
 * tested with numbers alone: the range that sets the scale and the index into the pattern. The
 * other tests draw on a recording canvas and pick lines by colour and style: black solid for the
 * axes, blue dotted for the line, red solid for the antenna bar and pattern, red dashed for the
 * azimuth. East is right and north is up, so a larger y in metres is a smaller y on the canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "line/LineTopView.h"
#include "platform/RecordingCanvas.h"

namespace vorlanta {
namespace {

using Kind = CanvasItem::Kind;

// Keeps the order of drawing, which the tests rely on when they take the first line as an axis or
// as the antenna bar.
std::vector<CanvasItem> LinesIn(const RecordingCanvas& canvas, Rgb colour, LineStyle style) {
    std::vector<CanvasItem> lines;
    for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Line))
        if (item.pen.colour == colour && item.pen.style == style)
            lines.push_back(item);
    return lines;
}

// A coordinate equal to a row's value still belongs to that row: 100 gives 100, but 100.1 gives
// 500. Past 10000 the coordinate itself is used without its fraction, so 12000.7 gives 12000. The
// last case lies beyond the largest float and must come through unchanged.
TEST(LineTopView, TheRangeIsTheFirstRowOfTheTableThatHoldsTheLargestCoordinate) {
    struct Case {
        double E, B;
    } cases[] = {{0, 10},      {10, 10},       {10.5, 20},     {100, 100},       {100.1, 500}, {120, 500},
                 {5000, 5000}, {10000, 10000}, {12000, 12000}, {12000.7, 12000}, {3e39, 3e39}};
    for (const Case& c : cases)
        EXPECT_EQ(TopViewRangeFor(c.E), c.B) << c.E;
}

// The azimuth and the offset are added before rounding: 45.5 and 46.5 both give 46, while 47.5 and
// 48.5 both give 48. The sum is brought into one turn, so -5 becomes 355 and 725 becomes 5. An
// azimuth that is no number counts as 0.
TEST(LineTopView, PatternIndicesTurnWithTheAzimuthAndRoundHalfToEven) {
    EXPECT_EQ((std::vector<int>{TopViewPatternIndex(45.5, 0), TopViewPatternIndex(45.5, 1),
                                TopViewPatternIndex(45.5, 2), TopViewPatternIndex(45.5, 3)}),
              (std::vector<int>{46, 46, 48, 48}));
    EXPECT_EQ(TopViewPatternIndex(350, 20), 10);
    EXPECT_EQ(TopViewPatternIndex(-10, 5), 355);
    EXPECT_EQ(TopViewPatternIndex(725, 0), 5); // past a turn
    EXPECT_EQ(TopViewPatternIndex(std::nan(""), 7), 7);
}

TEST(LineTopView, ZoomSetsTheAxesAndTheLineIsCutAtTheRange) {
    LineTopViewInput input;
    input.zoom = -8;
    input.source = LineTopViewInput::Source{0, 0, 0};
    input.Pkt2X = 10;
    input.Pkt2Y = 20;
    RecordingCanvas canvas(12525, 6000);
    const LineTopViewOutcome outcome = DrawLineTopView(canvas, input);
    const std::vector<CanvasItem> black = LinesIn(canvas, Rgb{0, 0, 0}, LineStyle::Solid);
    ASSERT_FALSE(black.empty());
    EXPECT_EQ(black[0].p1, QPointF(2660, 3000));
    EXPECT_EQ(black[0].p2, QPointF(3340, 3000));
    EXPECT_EQ(black[1].p1, QPointF(3000, 2660));
    EXPECT_EQ(black[1].p2, QPointF(3000, 3340));
    // The largest coordinate is 20, which is itself a row of the range table.
    EXPECT_EQ(outcome.TopViewRange, 20);
    // The dotted line from (-10, -20) to (10, 20) m, at 680 / 20 twips a metre.
    const std::vector<CanvasItem> line = LinesIn(canvas, Rgb{0, 0, 255}, LineStyle::Dot);
    ASSERT_EQ(line.size(), 1u);
    // This is 34 twips a metre. The line rises 2 m for each metre east, so it meets the range of
    // 20 m at x = -10 and x = 10, which puts its ends at x = 2660 and 3340.
    const double s = 680.0 / 20;
    EXPECT_NEAR(line[0].p1.x(), 3000 - 10 * s, 1e-9);
    EXPECT_NEAR(line[0].p1.y(), 3000 + 20 * s, 1e-9);
    EXPECT_NEAR(line[0].p2.x(), 3000 + 10 * s, 1e-9);
    EXPECT_NEAR(line[0].p2.y(), 3000 - 20 * s, 1e-9);
    EXPECT_TRUE(canvas.Texts().contains(QStringLiteral("2"))); // the tick step, 20 / 10 m
    EXPECT_TRUE(canvas.Texts().contains(QStringLiteral("Top view")));
}

// Two equal points give no direction, so the line is drawn vertical. The large values come close
// to the limit of a float, where a product or a difference could overflow and put an infinite
// coordinate on the canvas.
TEST(LineTopView, EqualPointsAndHugeCoordinatesDrawWithoutDividingByZero) {
    for (const double far : {0.0, 1e30, 3e38}) {
        LineTopViewInput input;
        input.source = LineTopViewInput::Source{far, -far, 1e9};
        input.Pkt1X = input.Pkt2X = far;
        input.Pkt1Y = input.Pkt2Y = far;
        RecordingCanvas canvas(12525, 6000);
        DrawLineTopView(canvas, input);
        for (const CanvasItem& item : canvas.Items())
            EXPECT_TRUE(std::isfinite(item.p1.x()) && std::isfinite(item.p1.y()) &&
                        std::isfinite(item.p2.x()) && std::isfinite(item.p2.y()))
                << far << " " << Describe(item).toStdString();
        const std::vector<CanvasItem> line = LinesIn(canvas, Rgb{0, 0, 255}, LineStyle::Dot);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(line[0].p1.x(), line[0].p2.x()); // vertical through the point
    }
}

TEST(LineTopView, AnOmnidirectionalPatternIsACircleAroundTheSource) {
    LineTopViewInput input;
    input.source = LineTopViewInput::Source{0, 0, 90};
    LineTopViewInput::Pattern pattern;
    // 361 entries, with 0 and 360 both filled, so that the 360 segments between them close the
    // circle.
    for (int i = 0; i <= 360; ++i) {
        pattern.angles[static_cast<std::size_t>(i)] = static_cast<float>(i);
        pattern.values[static_cast<std::size_t>(i)] = 1.0f;
    }
    input.pattern = pattern;
    RecordingCanvas canvas(12525, 6000);
    DrawLineTopView(canvas, input);
    const std::vector<CanvasItem> red = LinesIn(canvas, Rgb{255, 0, 0}, LineStyle::Solid);
    ASSERT_EQ(red.size(), 1u + 360u); // the antenna bar and the pattern
    // Starts at 1 because the antenna bar is the first red line. With a pattern value of 1 in each
    // direction the starting points all lie 2550 from the centre.
    for (std::size_t i = 1; i < red.size(); ++i)
        EXPECT_NEAR(std::hypot(red[i].p1.x() - 3000, red[i].p1.y() - 3000), 0.75 * 3400, 1e-6);
    // Offset 0 lies toward the azimuth (east).
    EXPECT_NEAR(red[1].p1.x(), 3000 + 2550, 1e-6);
    // The bar lies across the azimuth: vertical for 90 degrees; the azimuth line points right.
    EXPECT_NEAR(red[0].p1.x(), red[0].p2.x(), 1e-9);
    const std::vector<CanvasItem> azimuth = LinesIn(canvas, Rgb{255, 0, 0}, LineStyle::Dash);
    ASSERT_EQ(azimuth.size(), 1u);
    // The azimuth line ends 400 to the right of the centre at 3000.
    EXPECT_NEAR(azimuth[0].p2.x(), 3400, 1e-9);
}

// An input without a source must not bring in anything that needs one, yet the view keeps its
// frame and caption.
TEST(LineTopView, WithoutAProjectOnlyTheAxesAndLabels) {
    LineTopViewInput input;
    RecordingCanvas canvas(12525, 6000);
    DrawLineTopView(canvas, input);
    EXPECT_TRUE(LinesIn(canvas, Rgb{0, 0, 255}, LineStyle::Dot).empty());
    EXPECT_TRUE(LinesIn(canvas, Rgb{255, 0, 0}, LineStyle::Solid).empty());
    EXPECT_TRUE(canvas.ItemsOfKind(Kind::Point).empty());
    EXPECT_TRUE(canvas.Texts().contains(QStringLiteral("Top view")));
}

} // namespace
} // namespace vorlanta
