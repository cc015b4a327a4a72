#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <QRectF>

#include "patterns/PatternChart.h"
#include "platform/RecordingCanvas.h"

namespace vorlanta {
namespace {

using Kind = CanvasItem::Kind;
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kLightRed{255, 0, 0};

// The pattern window's picture: a square of 2h twips scaled to 2h units with y growing upwards.
struct Picture {
    explicit Picture(double h) : canvas(2 * h, 2 * h) { canvas.SetScale(0, 2 * h, 2 * h, 0); }
    RecordingCanvas canvas;
};

const CanvasItem* TextItem(const RecordingCanvas& canvas, const QString& text, int occurrence = 0) {
    for (const CanvasItem& item : canvas.Items())
        if (item.kind == Kind::Text && item.text == text && occurrence-- == 0)
            return &item;
    return nullptr;
}

TEST(PatternChart, PowerOfTenIsTheExponentialOfXTimesLnTen) {
    EXPECT_DOUBLE_EQ(PowerOfTen(0), 1.0);
    EXPECT_NEAR(PowerOfTen(2), 100.0, 1e-12);
    EXPECT_NEAR(PowerOfTen(-0.5), 0.316227766016838, 1e-14);
}

TEST(PatternChart, PolarGridCentreRingsAndRadials) {
    // H = W = 4000, x0 = 0, y0 = 1000: centre (W/2 + 2 x0, H/2 + 2 y0) = (2000, 4000), R = 2000 - 250.
    Picture picture(3000);
    RecordingCanvas& canvas = picture.canvas;
    DrawPatternGrid(canvas, QStringLiteral("B"), 4000, 4000, 0, 1000, PatternChartLevels{});
    const double R = 1750;

    const auto circles = canvas.ItemsOfKind(Kind::Circle);
    ASSERT_EQ(circles.size(), 9u);
    // R times 10^(dB/20) for 0, -1, -2, -3, -4, -6, -10, -15, -20 dB.
    const double factors[] = {1.0, 0.891251, 0.794328, 0.707946, 0.630957, 0.501187, 0.316228, 0.177828, 0.1};
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(circles[i].p1, QPointF(2000, 4000)) << i;
        EXPECT_NEAR(circles[i].radius, R * factors[i], 0.01) << i;
        EXPECT_EQ(circles[i].pen.colour, Rgb{}) << "rings in the fore colour";
    }

    const auto lines = canvas.ItemsOfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 36u);
    for (int i = 1; i <= 36; ++i) {
        const CanvasItem& line = lines[static_cast<std::size_t>(i - 1)];
        const double a = i * 10 * std::numbers::pi / 180;
        const double from = i % 3 == 0 ? 0.0 : R * 0.316227766;
        EXPECT_EQ(line.pen.colour, kGrey);
        EXPECT_NEAR(line.p1.x(), 2000 + from * std::sin(a), 0.01) << i;
        EXPECT_NEAR(line.p1.y(), 4000 + from * std::cos(a), 0.01) << i;
        EXPECT_NEAR(line.p2.x(), 2000 + R * std::sin(a), 0.01) << i;
        EXPECT_NEAR(line.p2.y(), 4000 + R * std::cos(a), 0.01) << i;
    }
    // 30 degrees: from the centre to (2000 + 1750 sin 30, 4000 + 1750 cos 30).
    EXPECT_NEAR(lines[2].p2.x(), 2875.0, 0.01);
    EXPECT_NEAR(lines[2].p2.y(), 5515.544, 0.01);

    // A ring label of this recording font is 192 high and 80 a character wide: -1 dB lies 190 below 0 dB
    // and -20 dB 136 below -15 dB, so those two stand left of the radial.
    struct Label {
        const char* text;
        double x, y;
    };
    const Label labels[] = {
        {"0dB", 2050, 4000 + 160 + 1750},
        {"-1dB", 2000 - 50 - 320, 4160 + 1559.69},
        {"-20dB", 2000 - 50 - 400, 4160 + 175},
        {"90", 2000 + R - 200, 4200},
        {"180", 1850, 4000 - R},
        {"270", 2000 - R - 250, 4200},
    };
    for (const Label& label : labels) {
        const CanvasItem* item = TextItem(canvas, QString::fromLatin1(label.text));
        ASSERT_NE(item, nullptr) << label.text;
        EXPECT_NEAR(item->p1.x(), label.x, 0.01) << label.text;
        EXPECT_NEAR(item->p1.y(), label.y, 0.01) << label.text;
        EXPECT_EQ(item->font.sizePoints, 8) << label.text;
    }
    // The degree signs beside 90, 180 and 270.
    const CanvasItem* degree180 = TextItem(canvas, QStringLiteral("o"), 1);
    ASSERT_NE(degree180, nullptr);
    EXPECT_NEAR(degree180->p1.x(), 2120, 0.01);
    EXPECT_NEAR(degree180->p1.y(), 4000 - R + 80, 0.01);
    EXPECT_EQ(TextItem(canvas, QStringLiteral("0")), nullptr) << "the ring labels stand on the 0 radial";
    EXPECT_EQ(canvas.Font().sizePoints, 8);
    EXPECT_FALSE(canvas.Font().bold);
}

// The rings of -1 .. -4 dB and of -15 and -20 dB lie closer than a line of text: a label that would
// overlap the one above it on the right of the 0-degree radial goes to its left, at the same height.
TEST(PatternChart, RingLabelsNeverOverlap) {
    const double ringFactors[] = {1.0,      0.891251, 0.794328, 0.707946, 0.630957,
                                  0.501187, 0.316228, 0.177828, 0.1};
    const char* const texts[] = {"0dB", "-1dB", "-2dB", "-3dB", "-4dB", "-6dB", "-10dB", "-15dB", "-20dB"};
    // Chart sides h of pattern windows on screens from 600 to 1200 pixels, and the worked 4000.
    for (const int side : {3900, 4950, 5210, 6000, 8400, 4000}) {
        SCOPED_TRACE(side);
        Picture picture(side);
        RecordingCanvas& canvas = picture.canvas;
        DrawPatternGrid(canvas, QStringLiteral("B"), side, side, 0, side / 2, PatternChartLevels{});
        const double cx = side / 2.0;
        const double cy = side / 2.0 + side;
        const double R = side / 2.0 - 250;
        std::vector<QRectF> boxes;
        for (int i = 0; i < 9; ++i) {
            const QString text = QString::fromLatin1(texts[i]);
            const CanvasItem* item = TextItem(canvas, text);
            ASSERT_NE(item, nullptr) << texts[i];
            const double width = canvas.TextWidth(text);
            const double height = std::fabs(canvas.TextHeight(text));
            EXPECT_NEAR(item->p1.y(), cy + 160 + R * ringFactors[i], 0.01) << texts[i] << ": above its ring";
            const bool right = std::fabs(item->p1.x() - (cx + 50)) < 0.01;
            const bool left = std::fabs(item->p1.x() + width - (cx - 50)) < 0.01;
            EXPECT_TRUE(right || left) << texts[i] << " at x " << item->p1.x();
            boxes.emplace_back(item->p1.x(), item->p1.y() - height, width, height);
        }
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].intersected(boxes[b]).isValid() &&
                             !boxes[a].intersected(boxes[b]).isEmpty())
                    << texts[a] << " and " << texts[b];
    }
}

TEST(PatternChart, AnyCodeButPIsPolar) {
    for (const char* code : {"", "B", "p", "PP"}) {
        Picture picture(1000);
        DrawPatternGrid(picture.canvas, QString::fromLatin1(code), 2000, 2000, 0, 0, PatternChartLevels{});
        EXPECT_EQ(picture.canvas.ItemsOfKind(Kind::Circle).size(), 9u) << code;
    }
}

TEST(PatternChart, PolarCurveLandsOnTheGridOfHalfItsOffsets) {
    // Grid y0 = 1000 and curve y0 = 2000 share the centre (2000, 4000).
    Picture picture(3000);
    std::array<float, 361> angles{};
    std::array<float, 361> values{};
    for (int i = 0; i <= 360; ++i)
        angles[i] = static_cast<float>(i);
    values[0] = 1.0f;  // straight up, on the outer ring
    values[90] = 1.0f; // to the right
    values[180] = 0.5f;
    values[360] = 1.0f; // repeats entry 0: the curve closes
    DrawPatternCurve(picture.canvas, angles, values, QStringLiteral("B"), 361, 4000, 4000, 0, 2000);
    const auto lines = picture.canvas.ItemsOfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 360u);
    for (const CanvasItem& line : lines)
        EXPECT_EQ(line.pen.colour, kLightRed);
    EXPECT_NEAR(lines[0].p1.x(), 2000, 1e-9);
    EXPECT_NEAR(lines[0].p1.y(), 4000 + 1750, 1e-9);
    EXPECT_NEAR(lines[0].p2.x(), 2000, 1e-9) << "value 0 collapses to the centre";
    EXPECT_NEAR(lines[0].p2.y(), 4000, 1e-9);
    EXPECT_NEAR(lines[89].p2.x(), 2000 + 1750, 1e-6);
    EXPECT_NEAR(lines[89].p2.y(), 4000, 1e-6);
    EXPECT_NEAR(lines[179].p2.y(), 4000 - 875, 1e-6);
    EXPECT_NEAR(lines[359].p2.x(), 2000, 1e-6);
    EXPECT_NEAR(lines[359].p2.y(), 4000 + 1750, 1e-6);

    Picture single(3000);
    DrawPatternCurve(single.canvas, angles, values, QStringLiteral("B"), 1, 4000, 4000, 0, 2000);
    EXPECT_TRUE(single.canvas.Items().empty());
    // Fewer entries than asked for: only what the arrays hold is drawn.
    Picture shortArrays(3000);
    DrawPatternCurve(shortArrays.canvas, std::span<const float>(angles).first(10),
                     std::span<const float>(values).first(10), QStringLiteral("B"), 361, 4000, 4000, 0, 2000);
    EXPECT_EQ(shortArrays.canvas.ItemsOfKind(Kind::Line).size(), 9u);
}

TEST(PatternChart, CartesianCurveRunsFromStraightUpOverTheHorizonToStraightDown) {
    // Value k/1000 reveals which entry each end of a segment read: y = yb + k (Ph = 1000).
    Picture picture(1000);
    std::array<float, 361> values{};
    for (int k = 0; k <= 360; ++k)
        values[k] = static_cast<float>(k) / 1000.0f;
    std::array<float, 361> angles{};
    angles.fill(12345.0f);        // never read
    const int H = 1200, W = 2000; // xl = 100, yb = 100, Pw = 1800, Ph = 1000
    DrawPatternCurve(picture.canvas, angles, values, QStringLiteral("P"), 180, H, W, 0, 0);
    const auto lines = picture.canvas.ItemsOfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 180u);
    const auto entry = [](double y) { return static_cast<int>(std::lround(y - 100)); };
    struct Case {
        int i;        // segment 1..180
        int from, to; // entries read
    };
    const Case cases[] = {{1, 270, 271}, {89, 358, 359}, {90, 359, 0}, {91, 0, 1}, {180, 89, 90}};
    for (const Case& c : cases) {
        const CanvasItem& line = lines[static_cast<std::size_t>(c.i - 1)];
        EXPECT_NEAR(line.p1.x(), 100 + (c.i - 1) * 10.0, 1e-9) << c.i;
        EXPECT_NEAR(line.p2.x(), 100 + c.i * 10.0, 1e-9) << c.i;
        EXPECT_EQ(entry(line.p1.y()), c.from) << c.i;
        EXPECT_EQ(entry(line.p2.y()), c.to) << c.i;
        EXPECT_EQ(line.pen.colour, kLightRed);
    }
    for (const CanvasItem& line : lines) {
        EXPECT_NE(entry(line.p1.y()), 360) << "entry 360 is never read";
        EXPECT_NE(entry(line.p2.y()), 360);
    }
}

TEST(PatternChart, CartesianGridAxesDotsAndLabels) {
    Picture picture(1000);
    RecordingCanvas& canvas = picture.canvas;
    canvas.SetFontSize(8);                        // as after the polar grid, which the window draws first
    const int H = 1200, W = 2000, x0 = 0, y0 = 0; // columns of 100, rows of 100
    DrawPatternGrid(canvas, QStringLiteral("P"), H, W, x0, y0, PatternChartLevels{});

    const auto lines = canvas.ItemsOfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].p1, QPointF(100, 100));
    EXPECT_EQ(lines[0].p2, QPointF(1900, 100));
    EXPECT_EQ(lines[1].p2, QPointF(100, 1100));
    EXPECT_EQ(lines[1].pen.colour, kGrey);
    EXPECT_EQ(canvas.ItemsOfKind(Kind::Point).size(), 10u * 91u + 18u * 51u);

    // The recording canvas measures an 8-point text as 80 units a character and 192 high (y up: -192).
    struct Label {
        const char* text;
        double x, y;
    };
    const Label labels[] = {
        {"0", 200, 50},           {"10", 200 - 80, 50},   {"180", 1900 - 120, 50},
        {"0.1", 40, 200 + 96},    {"1.0", 40, 1100 + 96}, {"Angle", 2000 - 400 - 100, 220},
        {"VRP", 200, 1200 - 150},
    };
    for (const Label& label : labels) {
        const CanvasItem* item = TextItem(canvas, QString::fromLatin1(label.text));
        ASSERT_NE(item, nullptr) << label.text;
        EXPECT_NEAR(item->p1.x(), label.x, 1e-9) << label.text;
        EXPECT_NEAR(item->p1.y(), label.y, 1e-9) << label.text;
    }
    EXPECT_TRUE(TextItem(canvas, QStringLiteral("Angle"))->font.bold);
    EXPECT_FALSE(TextItem(canvas, QStringLiteral("0.1"))->font.bold);
    EXPECT_EQ(canvas.DrawStyle(), LineStyle::Dot);
    EXPECT_EQ(canvas.DrawWidth(), 1);
    EXPECT_FALSE(canvas.Font().bold);
}

} // namespace
} // namespace vorlanta
