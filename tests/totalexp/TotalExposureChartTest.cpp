/*
 * Draws the total-exposure chart onto a recording canvas and checks the recorded lines, pens and
 * texts against positions worked out by hand. The drawing tests feed in one fixed result and
 * palette, pick the curves out by pen width and the limit line by its dash style, and compare end
 * points with the scaling of the plot. The other tests compare captions, axis label masks and CSV
 * text with exact strings, so a changed space or separator fails them.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "platform/RecordingCanvas.h"
#include "totalexp/TotalExposureChart.h"

namespace vorlanta {
namespace {

// The fixture's public result: A and B 200 m apart, line 0..200 m in steps of 50 m.
TotalExposureResult FixtureResult() {
    TotalExposureResult r;
    r.Wariant = 1;
    r.CurvePointLast = 4;
    r.CurveX = {0, 50, 100, 150, 200};
    // The end points are zero and marked invalid below although one source still has a quotient
    // there: a total counts only where both sources have a usable value. At 50 m it is .2629263 +
    // .02921403 = .2921403.
    r.CurveY = {0, .2921403f, .1314631f, .2921403f, 0};
    r.CurvePointValid = {false, true, true, true, false};
    r.CurveLabel = QStringLiteral("Site");
    r.CurveXMax = 200;
    r.CurveYMax = 0.5;
    r.SourceNames = {QStringLiteral("A"), QStringLiteral("B")};
    r.SourceHasRows = {true, true};
    // Stored source by source, five points each: first A's points 0 to 4, then B's. Point k of
    // source s is entry s * 5 + k, so B at 0 m is entry 5, .01643289.
    r.Quotients = {0,          .2629263f,  .06573157f, .02921403f, .01643289f,
                   .01643289f, .02921403f, .06573157f, .2629263f,  0};
    // Each row is source number, x1, y1, x2, y2; sources count from 1 and 0 is the total curve.
    // The all-zero row is a total pair touching an invalid point.
    r.SourceSegments = {{1, 50, .2629263, 100, .06573157},
                        {2, 0, .01643289, 50, .02921403},
                        {0, 0, 0, 0, 0},
                        {0, 50, .2921403, 100, .1314631}};
    return r;
}

// Entry 0 keeps its zero initialisation, black, and entries 1 to 40 differ in red (5 to 200), so
// the colour of a line tells which curve it belongs to.
TotalExposurePalette Palette() {
    TotalExposurePalette palette{};
    for (int i = 1; i < 41; ++i)
        palette[static_cast<std::size_t>(i)] = {i * 5, 100, 200};
    return palette;
}

// Keeps the order in which the canvas recorded the lines, which is why the tests may address them
// by index.
std::vector<CanvasItem> WideLines(const RecordingCanvas& canvas, int width) {
    std::vector<CanvasItem> lines;
    for (const CanvasItem& item : canvas.ItemsOfKind(CanvasItem::Kind::Line))
        if (item.pen.widthPixels == width)
            lines.push_back(item);
    return lines;
}

TEST(TotalExposureChart, DrawsTheSourcesFromTheSegmentsWithTheirLegend) {
    const double PW = 12760;
    RecordingCanvas canvas(PW, ChartPictureHeight(PW));
    DrawSourcesView(canvas, FixtureResult(), Palette(), true, false);
    const QStringList texts = canvas.Texts();
    for (const char* label : {"Total exposure", "A", "B", "Vorlanta", "0.05", "0.50", "200",
                              "Simultaneous exposure - Public [%]", "Distance [m]"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(label))) << label;
    // Legends at 450 + 500 s.
    for (const CanvasItem& item : canvas.ItemsOfKind(CanvasItem::Kind::Text)) {
        if (item.text == QStringLiteral("A")) {
            EXPECT_DOUBLE_EQ(item.p1.y(), 950);
        } else if (item.text == QStringLiteral("B")) {
            EXPECT_DOUBLE_EQ(item.p1.y(), 1450);
        }
    }
    // Width 3: the legend head, three drawn segments (the zero row draws nothing), two legend lines.
    const std::vector<CanvasItem> lines = WideLines(canvas, 3);
    ASSERT_EQ(lines.size(), 6u);
    const double W = PW - 1350, L = W / 22, H = ChartPictureHeight(PW), T = H / 12;
    const CanvasItem& first = lines[1];
    // W is 11410, L and T are 518.64 and H is 6223.64. The point (50 m, .2629263 %) on axes of 200
    // and 0.5 lands at x = 518.64 + 2593.18 = 3111.82 and y = 5705 - 2727.26 = 2977.74, with y
    // growing downwards.
    EXPECT_NEAR(first.p1.x(), L + 50 * (W - 2 * L) / 200, 1e-6);
    EXPECT_NEAR(first.p1.y(), H - T - .2629263 * (H - 2 * T) / 0.5, 1e-3);
    EXPECT_EQ(first.pen.colour, Palette()[1]);
    EXPECT_EQ(lines[2].pen.colour, Palette()[2]);
    EXPECT_EQ(lines[3].pen.colour, Palette()[0]) << "the total curve takes colour 0";
    EXPECT_NEAR(W / 22, 518.6, 0.1);
}

TEST(TotalExposureChart, HidesTheSourcesAndComparesWithTheLimit) {
    const double PW = 12760;
    RecordingCanvas canvas(PW, ChartPictureHeight(PW));
    DrawSourcesView(canvas, FixtureResult(), Palette(), false, true);
    const std::vector<CanvasItem> lines = WideLines(canvas, 3);
    ASSERT_EQ(lines.size(), 2u) << "legend head and the total pair";
    EXPECT_EQ(lines[1].pen.colour, (Rgb{0, 0, 0}));
    EXPECT_FALSE(canvas.Texts().contains(QStringLiteral("A")));
    // y axis raised to 100: the dashed pair on the top edge of the plot.
    const double T = ChartPictureHeight(PW) / 12;
    std::vector<double> dashed;
    for (const CanvasItem& item : canvas.ItemsOfKind(CanvasItem::Kind::Line))
        if (item.pen.style == LineStyle::Dash)
            dashed.push_back(item.p1.y());
    ASSERT_EQ(dashed.size(), 2u);
    EXPECT_NEAR(dashed[0], T, 1e-6);
    EXPECT_NEAR(dashed[1], T + 10, 1e-6);
    EXPECT_TRUE(canvas.Texts().contains(QStringLiteral("100")));
}

TEST(TotalExposureChart, RaisesTheMemoryViewToACheckedCurveAndLaysOutItsLegend) {
    CurveMemory memory;
    memory.Add({QStringLiteral("One"), {0, 100, 200, 300}, {50, 150, 100, 80}, 200});
    memory.Add({QStringLiteral("Two"), {0, 100}, {1, 2}, 2});
    memory.Add({QStringLiteral("Three"), {0, 100}, {1, 2}, 2});
    const double PW = 12760;
    RecordingCanvas canvas(PW, 8000);
    const double yMax =
        DrawMemoryView(canvas, FixtureResult(), memory, {true, false, false}, Palette(), true);
    // The axis follows the maximum stored with the checked curve, 200, and not its highest point,
    // 150. The current curve's own 0.5 is lower and loses.
    EXPECT_DOUBLE_EQ(yMax, 200);
    const double W = PW - 1350, H = W * 12 / 22;
    std::vector<double> dashed;
    for (const CanvasItem& item : canvas.ItemsOfKind(CanvasItem::Kind::Line))
        if (item.pen.style == LineStyle::Dash)
            dashed.push_back(item.p1.y());
    ASSERT_EQ(dashed.size(), 2u);
    // H comes from the picture width alone, not from the canvas height of 8000. The margins above
    // and below the plot are equal, so 100 on an axis of 200 falls exactly halfway.
    EXPECT_NEAR(dashed[0], H / 2, 1e-6) << "100 % at mid-height";
    // Curve "One" stops at the current x maximum 200: two of its three segments.
    int ofOne = 0;
    for (const CanvasItem& item : WideLines(canvas, 3))
        ofOne += item.pen.colour == Palette()[1];
    EXPECT_EQ(ofOne, 2);
    EXPECT_TRUE(canvas.Texts().contains(QStringLiteral("One")));
    EXPECT_TRUE(canvas.Texts().contains(QStringLiteral("Site")));
    EXPECT_FALSE(canvas.Texts().contains(QStringLiteral("Two")));

    // Two legend entries share a row, so three checked curves need two rows and none needs no row.
    // The list height depends on the stored curves, three here, and not on how many are checked.
    const struct { int checked, rows; } cases[] = {{1, 1}, {2, 1}, {3, 2}, {0, 0}};
    for (const auto& c : cases) {
        const MemoryViewLayout layout = MemoryLayoutFor(PW, c.checked, 3);
        EXPECT_EQ(layout.legendRows, c.rows) << c.checked;
        EXPECT_DOUBLE_EQ(layout.pictureHeight, (PW - 1400) * 12 / 22 + 300.0 * c.rows) << c.checked;
        EXPECT_DOUBLE_EQ(layout.listHeight, 3 * 310.0 + 200);
    }
}

TEST(TotalExposureChart, NamesTheWindowAndTheAxes) {
    // The first occurrence of the program name is replaced and the one inside the path stays. The
    // second case shows that no word boundary is needed.
    EXPECT_EQ(TotalExposureCaption(QStringLiteral("Vorlanta - /p/Vorlanta/a.exp")),
              QStringLiteral("Total exposure - /p/Vorlanta/a.exp"));
    EXPECT_EQ(TotalExposureCaption(QStringLiteral("VorlantaPL - x")), QStringLiteral("Total exposurePL - x"));
    EXPECT_EQ(TotalExposureTitle(2), QStringLiteral("Simultaneous exposure - Occupational [%]"));
    EXPECT_EQ(AxisLabelMask(5), QStringLiteral("0.00"));
    EXPECT_EQ(AxisLabelMask(50), QStringLiteral("#0.0"));
    EXPECT_EQ(AxisLabelMask(100), QStringLiteral("#0"));
}

TEST(TotalExposureCsv, WritesTheTotalsAndTheSharesOfTheRunsSources) {
    const QString shown = TotalExposureCsvText(FixtureResult(), true, QLatin1Char(';'));
    // Numbers carry a leading space for the sign and no zero before the point. An invalid total or
    // a zero share becomes an empty field, yet its separator stays, so the rows at 0 and 200 m
    // still have four columns.
    EXPECT_EQ(shown, QStringLiteral("Distance X [m];Total exposure [%];A [%];B [%]\r\n"
                                    " 0;;; .01643289\r\n"
                                    " 50; .2921403; .2629263; .02921403\r\n"
                                    " 100; .1314631; .06573157; .06573157\r\n"
                                    " 150; .2921403; .02921403; .2629263\r\n"
                                    " 200;; .01643289;\r\n"));
    const QString hidden = TotalExposureCsvText(FixtureResult(), false, QLatin1Char('\t'));
    EXPECT_EQ(hidden, QStringLiteral("Distance X [m]\tTotal exposure [%]\r\n 0\t\r\n 50\t .2921403\r\n"
                                     " 100\t .1314631\r\n 150\t .2921403\r\n 200\t\r\n"));
}

} // namespace
} // namespace vorlanta
