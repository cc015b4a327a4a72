/*
 * Draws the reference level chart onto a canvas that records the items drawn, then checks the
 * recorded lines and texts by kind, pen and position. Curves are told from the grid by pen width
 * and colour. Expected positions are recomputed here with a scale narrowed to single precision,
 * because that rounding decides at which x step a curve ends. The horizontal axis spans nine
 * decades upward from 1 kHz and the vertical one three decades from 1 V/m, inside a margin of 500.
 * The limits come either from tables or from plain functions of the frequency in MHz.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/ReferenceLevels.h"
#include "limits/ReferenceLevelChart.h"
#include "platform/RecordingCanvas.h"

namespace vorlanta {
namespace {

using Kind = CanvasItem::Kind;
// Red is the public curve, black the occupational one, grey the grid. Black is also used for axis
// texts.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{170, 170, 170};

// The curve segments (pen width 3) of one colour, in drawing order.
std::vector<CanvasItem> Curve(const RecordingCanvas& canvas, Rgb colour) {
    std::vector<CanvasItem> segments;
    for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Line))
        if (item.pen.widthPixels == 3 && item.pen.colour == colour)
            segments.push_back(item);
    return segments;
}

// The first match wins and null means the text was not drawn, so this suits only texts that occur
// once; "10" does not, since it stands on both axes.
const CanvasItem* TextItem(const RecordingCanvas& canvas, const QString& text) {
    for (const CanvasItem& item : canvas.Items())
        if (item.kind == Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

// y of a level on a picture of height H: 1 V/m at the frame's bottom, three decades up to its top.
double ExpectedY(double H, double level) {
    // For H = 6050 dy is 5050 / 3 = 1683.33, so 28 V/m lies at 5550 - 1683.33 * 1.44716 = 3113.95.
    const auto dy = static_cast<float>((H - 1000) / 3);
    return (H - 500) - dy * std::log10(level);
}

TEST(ReferenceLevelChartTest, IcnirpCurvesRunFrom9kHzTo300GHzAtTheBandLevels) {
    LimitsInForce limits; // ICNIRP
    // Curve points lie 10 apart. At W = 15100 a decade is 14100 / 9 = 1566.67 wide, so 9 kHz falls
    // on 500 + 1566.67 * log10(9) = 1995 and the first point is 2000; 300 GHz falls on 13780.9 and
    // the last point is 13780.
    struct Case {
        double W, H, firstX, lastX;
    } cases[] = {{15100, 6050, 2000, 13780}, {9015, 5175, 1350, 8010}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "W " << c.W);
        RecordingCanvas canvas(c.W, c.H);
        RysLimity(canvas, c.W, c.H, limits);
        ASSERT_EQ(canvas.Items().front().kind, Kind::Clear);
        for (const Rgb colour : {kBlack, kRed}) {
            const auto segments = Curve(canvas, colour);
            // front() and back() are undefined on an empty vector, so the test has to stop here if
            // nothing was drawn.
            ASSERT_FALSE(segments.empty());
            EXPECT_DOUBLE_EQ(segments.front().p1.x(), c.firstX);
            EXPECT_DOUBLE_EQ(segments.back().p2.x(), c.lastX);
            // Between 10 and 400 MHz the levels are flat: public 28 V/m, occupational 61 V/m.
            const double x10MHz = 500 + static_cast<float>((c.W - 1000) / 9) * 4;
            const double x400MHz = 500 + static_cast<float>((c.W - 1000) / 9) * (3 + std::log10(400.0));
            int flat = 0;
            for (const CanvasItem& s : segments) {
                // Strict bounds keep out segments that touch a band end, where the level starts to
                // change. The count makes sure that the check met any segments at all.
                if (s.p1.x() > x10MHz && s.p2.x() < x400MHz) {
                    const double level = colour == kRed ? 28 : 61;
                    ASSERT_NEAR(s.p1.y(), ExpectedY(c.H, level), 0.01);
                    ASSERT_NEAR(s.p2.y(), ExpectedY(c.H, level), 0.01);
                    ++flat;
                }
            }
            EXPECT_GT(flat, 10);
        }
    }
    // The figures at the window's opening size, worked by hand.
    RecordingCanvas canvas(15100, 6050);
    RysLimity(canvas, 15100, 6050, limits);
    // On this picture 10 MHz is at 500 + 4 * 1566.67 = 6766.7 and 400 MHz at 9276.6, so 6770 and
    // 9270 are the outermost steps inside the flat band.
    for (const CanvasItem& s : Curve(canvas, kRed)) {
        if (s.p1.x() >= 6770 && s.p2.x() <= 9270) {
            ASSERT_NEAR(s.p1.y(), 3113.95, 0.01) << s.p1.x();
        }
    }
    for (const CanvasItem& s : Curve(canvas, kBlack)) {
        if (s.p1.x() >= 6770 && s.p2.x() <= 9270) {
            ASSERT_NEAR(s.p1.y(), 2544.69, 0.01) << s.p1.x();
        }
    }
}

TEST(ReferenceLevelChartTest, SinglePrecisionScaleDecidesWhereATableEnds) {
    // Public 30 V/m up to 1000 MHz: x 9900 lies just above 1000 MHz, so the curve ends at 9890.
    LimitsInForce limits;
    limits.UseIcnirpLimits = false;
    // A row starts with its upper frequency in MHz and the level in V/m. The number of rows is
    // kept apart from the table and has to be set with it.
    limits.PublicLimitTable = {{1000.0f, 30.0f, 0, 0, 0}};
    limits.PublicLimitRows = 1;
    limits.OccupationalLimitTable = {{300000.0f, 70.0f, 0, 0, 0}};
    limits.OccupationalLimitRows = 1;
    RecordingCanvas canvas(15100, 6050);
    RysLimity(canvas, 15100, 6050, limits);
    const auto segments = Curve(canvas, kRed);
    ASSERT_FALSE(segments.empty());
    EXPECT_DOUBLE_EQ(segments.back().p2.x(), 9890);
    // 14100 / 9 rounds down to 1566.666626 in single precision, so (9900 - 500) / dx comes out
    // slightly over 6 decades and the frequency slightly over 1000 MHz.
    EXPECT_GT(ChartFrequency(9900, static_cast<float>(14100.0 / 9)), 1000.0);
}

TEST(ReferenceLevelChartTest, LevelsThatAreNotAboveZeroOrNotNumbersDrawNoSegment) {
    // A band from 1 to 100 MHz without a level, a negative level above, NaN above 10 GHz.
    const auto publicLimit = [](double f) {
        if (f > 1 && f <= 100)
            return 0.0;
        if (f > 100 && f <= 10000)
            return -5.0;
        // NaN needs a case of its own: an ordered comparison with it is false, so a test for level
        // <= 0 alone would let it through.
        if (f > 10000)
            return std::numeric_limits<double>::quiet_NaN();
        return 50.0;
    };
    // Infinity is above zero yet has no place on the picture, so the black curve must stop at 1000
    // MHz.
    const auto occupational = [](double f) {
        return f > 1000 ? std::numeric_limits<double>::infinity() : 100.0;
    };
    RecordingCanvas canvas(15100, 6050);
    RysLimity(canvas, 15100, 6050, occupational, publicLimit);
    const auto dx = static_cast<float>(14100.0 / 9);
    const auto segments = Curve(canvas, kRed);
    ASSERT_FALSE(segments.empty());
    for (const CanvasItem& s : segments) {
        // p2 is the right-hand end, so this fails as soon as a segment reaches into the band
        // without a level.
        EXPECT_LE(ChartFrequency(s.p2.x(), dx), 1.0) << s.p2.x();
        EXPECT_NEAR(s.p1.y(), ExpectedY(6050, 50), 0.01);
    }
    for (const CanvasItem& s : Curve(canvas, kBlack)) {
        EXPECT_LE(ChartFrequency(s.p2.x(), dx), 1000.0);
        EXPECT_TRUE(std::isfinite(s.p1.y()) && std::isfinite(s.p2.y()));
    }
}

TEST(ReferenceLevelChartTest, GridLabelsTitlesAndName) {
    const double W = 15100, H = 6050;
    // The single-precision scales, used in double from there on.
    const double dx = static_cast<float>((W - 1000) / 9);
    const double dy = static_cast<float>((H - 1000) / 3);
    RecordingCanvas canvas(W, H);
    RysLimity(canvas, W, H, LimitsInForce{});

    // Grey lines: 9 x 10 vertical, 3 x 10 horizontal, the vertical ones at 1..10 times each decade.
    std::vector<CanvasItem> grid;
    for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Line))
        if (item.pen.colour == kGrey)
            grid.push_back(item);
    // 90 + 30. The tenth line of a decade coincides with the first of the next, and both count.
    // The vertical lines come first, so index 90 is the first horizontal one.
    ASSERT_EQ(grid.size(), 120u);
    EXPECT_NEAR(grid[0].p1.x(), 500, 1e-9);
    // The line for 2 kHz: 500 + 1566.67 * 0.30103 = 971.6.
    EXPECT_NEAR(grid[1].p1.x(), 500 + dx * std::log10(2.0), 1e-6);
    EXPECT_NEAR(grid[89].p1.x(), 500 + 9 * dx, 1e-3);
    EXPECT_EQ(grid[0].p1.y(), 500);
    EXPECT_EQ(grid[0].p2.y(), H - 500);
    EXPECT_NEAR(grid[90].p1.y(), H - 500, 1e-6); // 1 V/m
    EXPECT_NEAR(grid[119].p1.y(), 500, 1e-3);    // 1000 V/m
    EXPECT_NEAR(grid[90].p2.x(), 500 + 9 * dx, 1e-3);

    // "10" with the raised exponents 4..12 under the decade lines from the second on.
    for (int i = 1; i <= 9; ++i) {
        // The left edge is 10^3 Hz, so the line i decades further on is 10^(i + 3) Hz.
        const QString exponent = QString::number(i + 3);
        int found = 0;
        for (const CanvasItem& item : canvas.ItemsOfKind(Kind::Text)) {
            // The y test keeps the exponent 10 apart from the "10" of the bases and of the V/m
            // axis.
            if (item.text == exponent && item.p1.y() == H - 500) {
                EXPECT_NEAR(item.p1.x(), 550 + i * dx, 1e-6) << i;
                ++found;
            }
            if (item.text == QLatin1String("10") && std::fabs(item.p1.x() - (400 + i * dx)) < 1e-6) {
                EXPECT_EQ(item.p1.y(), H - 350) << i;
                ++found;
            }
        }
        EXPECT_EQ(found, 2) << i;
    }
    // Nine bases, the exponent 10 and the 10 V/m label.
    EXPECT_EQ(canvas.Texts().count(QStringLiteral("10")), 11);
    // Field labels: the recording canvas gives a character 82.5 twips at 8.25 points.
    const struct {
        const char* text;
        int decade;
        int nextDigits;
    } labels[] = {{"1", 0, 2}, {"100", 2, 4}, {"1000", 3, 5}};
    // A label is set off by one digit more than it has itself: "1" starts at 450 - 2 * 82.5 = 285.
    // The 10 V/m label is not in the list because TextItem would return whichever "10" was drawn
    // first.
    for (const auto& label : labels) {
        const CanvasItem* item = TextItem(canvas, QString::fromLatin1(label.text));
        ASSERT_NE(item, nullptr) << label.text;
        EXPECT_NEAR(item->p1.x(), 450 - 82.5 * label.nextDigits, 1e-9) << label.text;
        EXPECT_NEAR(item->p1.y(), H - 500 - dy * label.decade - 80, 1e-3) << label.text;
    }
    // Titles are centred by their character count: 22 characters give 7550 - 907.5 = 6642.5. Bold
    // text counts with the same character width here.
    const struct {
        const char* text;
        double x, y;
        Rgb colour;
        bool bold;
    } texts[] = {
        {"E [V/m]", 50, 50, kBlack, false},
        {"f [Hz]", W - 450, H - 1000, kBlack, false},
        {"Public exposure limits", W / 2 - 22 * 82.5 / 2, 250, kRed, true},
        {"Occupational exposure limits", W / 2 - 28 * 82.5 / 2, 50, kBlack, true},
        {"Vorlanta", 50, H - 250, kBlack, false},
    };
    for (const auto& t : texts) {
        const CanvasItem* item = TextItem(canvas, QString::fromLatin1(t.text));
        ASSERT_NE(item, nullptr) << t.text;
        EXPECT_NEAR(item->p1.x(), t.x, 1e-9) << t.text;
        EXPECT_NEAR(item->p1.y(), t.y, 1e-9) << t.text;
        EXPECT_EQ(item->pen.colour, t.colour) << t.text;
        EXPECT_EQ(item->font.bold, t.bold) << t.text;
    }
}

} // namespace
} // namespace vorlanta
