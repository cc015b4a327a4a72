/*
 * Draws the exposure map's frame, legend and cells onto a canvas that records each item, then
 * checks the recorded texts, lines and boxes instead of pixels. The drawing and the pointer
 * readout share one geometry: a square of 7000 units with its left edge at 500 and its bottom at
 * 7500, where y grows downwards and row 0 lies at the bottom. A readout position therefore has to
 * lead back to the cell drawn there.
 */
#include <gtest/gtest.h>

#include "grid/GridMap.h"
#include "platform/RecordingCanvas.h"

namespace vorlanta {
namespace {

GridResult ThreeByThree() {
    GridResult result = MakeGridResult(20, 10, 2.0f);
    const float cells[3][3] = {
        {3.491989f, 6.901814f, 3.697401f}, {6.901814f, -1, 8.216446f}, {3.697401f, 8.216446f, -1}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            result.Ref(k, r) = cells[r][k];
    result.rowsComputed = 3;
    return result;
}

TEST(GridMap, AxisLabelsRunFromMinusHalfTheSideToHalfIt) {
    const struct {
        double side;
        int i;
        const char* label;
    } cases[] = {{100, 0, "-50"},   {100, 1, "-40"},   {100, 5, "0"},   {100, 10, "50"},
                 {125, 0, "-62.5"}, {125, 10, "62.5"}, {33, 3, "-6.6"}, {1, 4, "-0.1"}};
    for (const auto& c : cases)
        EXPECT_EQ(GridAxisLabel(c.side, c.i), QString::fromLatin1(c.label)) << c.side << " line " << c.i;
}

TEST(GridMap, FramePrintsTitleAndTwentyOneLabels) {
    RecordingCanvas canvas(10000, 8000);
    DrawGridFrame(canvas, 100);
    const QStringList texts = canvas.Texts();
    // The title, eleven Y labels and ten X labels: the corner value is printed once.
    ASSERT_EQ(texts.size(), 1 + 11 + 10);
    EXPECT_EQ(texts[0], QStringLiteral("Total exposure - Public"));
    EXPECT_EQ(texts[1], QStringLiteral("-50")); // the corner, on the Y axis only
    EXPECT_EQ(texts[2], QStringLiteral("-40"));
    EXPECT_EQ(texts[3], QStringLiteral("-40")); // Y then X
    const auto lines = canvas.ItemsOfKind(CanvasItem::Kind::Line);
    ASSERT_EQ(lines.size(), 4u + 22u);
    EXPECT_EQ(lines[0].pen.style, LineStyle::Solid);
    EXPECT_EQ(lines[4].pen.style, LineStyle::Dot);
    // The title is bold and centred over the square: 23 characters of a bold 8.25-point text.
    const CanvasItem title = canvas.ItemsOfKind(CanvasItem::Kind::Text)[0];
    EXPECT_TRUE(title.font.bold);
    // 23 x 82.5 = 1897.5 wide, which leaves 2551.25 on either side, so the title starts at
    // 3051.25.
    EXPECT_NEAR(title.p1.x(), 500 + (7000 - 23 * 82.5) / 2, 1e-9);
    EXPECT_EQ(title.p1.y(), 200);
}

TEST(GridMap, LegendLabelsFromZeroToTheMaximum) {
    // Step i of ten shows maximum x i / 10, so step 1 of 50 is 5. A maximum of zero gives zero on
    // every step.
    EXPECT_EQ(LegendLabel(50, 0, QLatin1Char(',')), QStringLiteral("0,0000%"));
    EXPECT_EQ(LegendLabel(50, 1, QLatin1Char('.')), QStringLiteral("5.0000%"));
    EXPECT_EQ(LegendLabel(50, 10, QLatin1Char('.')), QStringLiteral("50.0000%"));
    EXPECT_EQ(LegendLabel(0, 10, QLatin1Char('.')), QStringLiteral("0.0000%"));

    ScaleColorTable colours;
    BuildScaleColors(colours, 0);
    const struct {
        int drawBar, drawLabels;
        std::size_t texts, boxes, lines;
    } cases[] = {{1, 1, 11, 1 + 1001, 4}, {0, 1, 11, 1, 0}, {1, 0, 0, 1001, 0}, {0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        RecordingCanvas canvas(10000, 8000);
        DrawScaleLegend(canvas, colours, 1.0f, c.drawBar, c.drawLabels, QLatin1Char('.'));
        EXPECT_EQ(static_cast<std::size_t>(canvas.Texts().size()), c.texts) << c.drawBar << c.drawLabels;
        EXPECT_EQ(canvas.ItemsOfKind(CanvasItem::Kind::FilledBox).size(), c.boxes)
            << c.drawBar << c.drawLabels;
        EXPECT_EQ(canvas.ItemsOfKind(CanvasItem::Kind::Line).size(), c.lines) << c.drawBar << c.drawLabels;
    }
}

TEST(GridMap, CellsFillTheSquareRowZeroAtTheBottom) {
    ScaleColorTable colours;
    BuildScaleColors(colours, 0);
    RecordingCanvas canvas(10000, 8000);
    const GridResult result = ThreeByThree();
    DrawGridCells(canvas, result, colours, 10.0f, 0, 2, kNearFieldGrey);
    const auto boxes = canvas.ItemsOfKind(CanvasItem::Kind::FilledBox);
    // Near-field cells get a box too, in grey, so all nine are recorded. Boxes run west to east
    // and then row by row upwards: box 5 is point 2 of row 1.
    ASSERT_EQ(boxes.size(), 9u);
    const double c = 7000.0 / 3;
    EXPECT_NEAR(boxes[0].p1.x(), 500, 1e-3);
    EXPECT_NEAR(boxes[0].p1.y(), 7500, 1e-3);
    EXPECT_NEAR(boxes[0].p2.y(), 7500 - c, 1e-3);
    EXPECT_EQ(*boxes[0].fill, (Rgb{0, 150, 200})); // 3.49 of 10: per mille 349
    EXPECT_EQ(*boxes[4].fill, kNearFieldGrey);     // the centre
    EXPECT_EQ(*boxes[5].fill, (Rgb{150, 50, 50})); // 8.22 of 10
    EXPECT_EQ(*boxes[1].fill, (Rgb{255, 150, 0})); // 6.90 of 10

    RecordingCanvas one(10000, 8000);
    // A side of 0 still has one point, 0 / 1 + 1, and its cell fills the whole square.
    GridResult single = MakeGridResult(0, 1, 2.0f);
    DrawGridCells(one, single, colours, 1.0f, 0, 0, kNearFieldGrey);
    const auto cell = one.ItemsOfKind(CanvasItem::Kind::FilledBox);
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_EQ(cell[0].p1, QPointF(500, 7500));
    EXPECT_EQ(cell[0].p2, QPointF(7500, 500));
    RecordingCanvas none(10000, 8000);
    // A result without cells draws nothing, even though row 0 is asked for.
    DrawGridCells(none, GridResult{}, colours, 1.0f, 0, 0, kNearFieldGrey);
    EXPECT_TRUE(none.Items().empty());
}

TEST(GridMap, ReadoutShowsTheCellUnderThePointer) {
    const GridResult result = ThreeByThree();
    // At (6000, 4000) the column is 5500 / 2333.3, cut to 2, and the row 3500 / 2333.3, cut to 1,
    // which holds 8.216. The bottom edge at 7500 still belongs to row 0, while the right edge at
    // 7500 and the top edge at 500 lie outside. Positions outside the square and cells of -1 both
    // read as empty text.
    const struct {
        double x, y;
        const char* text;
    } cases[] = {{6000, 4000, "8.216"}, {4000, 4000, ""},      {7500, 4000, ""},
                 {4000, 500, ""},       {4000, 7500, "6.902"}, {501, 7499, "3.492"},
                 {499, 7000, ""},       {7000, 600, ""},       {3000, 600, "8.216"}};
    for (const auto& c : cases)
        EXPECT_EQ(GridReadout(result, c.x, c.y, QLatin1Char('.')), QString::fromLatin1(c.text))
            << c.x << "," << c.y;
    EXPECT_EQ(GridReadout(result, 6000, 4000, QLatin1Char(',')), QStringLiteral("8,216"));
    EXPECT_EQ(GridReadout(GridResult{}, 6000, 4000, QLatin1Char('.')), QString());
}

} // namespace
} // namespace vorlanta
