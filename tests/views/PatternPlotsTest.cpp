/*
 * Checks the antenna pattern plots by reading back the line segments that the drawing code leaves
 * on a recording canvas. A pattern has an angle cut and a value cut of 361 entries for each plane,
 * and each plot turns them into 360 segments. The vertical plot also takes its values turned
 * beforehand by VrpPlotValuesOf. Segment i belongs to d = i + 1, and a value of 1 lies 1500 from
 * the centre. The cuts taken from a 3D table and the place of the plots in the whole drawing are
 * covered too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "patterns/PatternWindowRules.h"
#include "platform/RecordingCanvas.h"
#include "views/GeometryViews.h"

namespace vorlanta {
namespace {

using Kind = CanvasItem::Kind;
constexpr Rgb kLightRed{255, 0, 0};
// Pi rounded to float, about 8.7e-8 above the double value. The drawing calls and Bearing share
// it, and the tolerances absorb the difference.
const double kPi = static_cast<float>(4.0 * std::atan(1.0));

// Each entry holds its own index, so a value read back names the entry it came from.
PatternCut Identity() {
    PatternCut cut{};
    for (int i = 0; i <= 360; ++i)
        cut[static_cast<std::size_t>(i)] = static_cast<float>(i);
    return cut;
}
PatternCut Filled(float value) {
    PatternCut cut{};
    cut.fill(value);
    return cut;
}

// Left unchanged, this is an omnidirectional pattern. Tests override entries to see which one is
// read.
struct Cuts {
    PatternCut hrpAngles = Identity();
    PatternCut hrpValues = Filled(1);
    PatternCut vrpAngles = Identity();
    PatternCut vrpValues = Filled(1);
    GeometryPattern view() const { return {hrpAngles, hrpValues, vrpAngles, vrpValues}; }
};

std::vector<CanvasItem> Segments(const RecordingCanvas& canvas) {
    return canvas.ItemsOfKind(Kind::Line);
}

// The bearing (degrees clockwise from straight up) and the distance of a plot point from its centre.
double Bearing(QPointF p, QPointF centre) {
    // Canvas y grows downwards and atan2 gets the x difference first, so 0 is up and angles run
    // clockwise. A point to the right gives 90, one to the left -90, which becomes 270.
    double b = std::atan2(p.x() - centre.x(), centre.y() - p.y()) * 180 / kPi;
    // Rounding can put straight up a hair below zero. It is left there, since adding 360 would
    // fail a comparison with 0.
    return b < -1e-6 ? b + 360 : b;
}
double Distance(QPointF p, QPointF centre) {
    return std::hypot(p.x() - centre.x(), p.y() - centre.y());
}

TEST(PatternPlots, OmnidirectionalPatternIsACircleOfTheRadius) {
    const Cuts cuts;
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    const QPointF source(2160, 2000);
    DrawHorizontalPatternPlot(canvas, source.x(), source.y(), 0, cuts.view(), kPi);
    const auto segments = Segments(canvas);
    ASSERT_EQ(segments.size(), 360u);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        EXPECT_NEAR(Distance(segments[i].p1, source), 1500, 1e-6) << i;
        EXPECT_NEAR(Distance(segments[i].p2, source), 1500, 1e-6) << i;
        EXPECT_NEAR(Bearing(segments[i].p1, source), double(i), 1e-4) << i;
        EXPECT_EQ(segments[i].pen.colour, kLightRed);
        EXPECT_EQ(segments[i].pen.widthPixels, 1);
        EXPECT_EQ(segments[i].pen.style, LineStyle::Solid);
    }
}

// The value is read at the offset from the main direction, the angle at offset plus azimuth.
// Segment 0 takes value 1 at 0 + 90 and starts 1500 to the right; segment 90 takes 0.5 at 90 + 90
// and starts 750 below.
TEST(PatternPlots, AzimuthTurnsTheHorizontalPattern) {
    Cuts cuts;
    cuts.hrpValues = Filled(0.2f);
    cuts.hrpValues[0] = 1;    // main direction
    cuts.hrpValues[90] = 0.5; // 90 degrees clockwise of it
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    DrawHorizontalPatternPlot(canvas, 2000, 2000, 90, cuts.view(), kPi);
    const auto segments = Segments(canvas);
    EXPECT_NEAR(segments[0].p1.x(), 3500, 1e-3);
    EXPECT_NEAR(segments[0].p1.y(), 2000, 1e-3);
    EXPECT_NEAR(segments[90].p1.x(), 2000, 1e-3); // offset 90 straight down
    EXPECT_NEAR(segments[90].p1.y(), 2750, 1e-3);
}

TEST(PatternPlots, IndexOfAPlotAngle) {
    struct Case {
        double degrees;
        int index;
    };
    // The angle is brought into range before rounding: -0.4 becomes 359.6 and gives 360, where
    // rounding first would give 0. Halves go to the even neighbour, 12.5 to 12 and 13.5 to 14. 0
    // stays 0 although 720 gives 360, and NaN or infinity gives 0, still a valid index.
    const Case cases[] = {
        {360, 360}, {361, 1},   {-30, 330},   {12.5, 12},     {13.5, 14}, {359.5, 360},      {-0.4, 360},
        {0, 0},     {720, 360}, {719.6, 360}, {1e6 + 5, 285}, {-1e9, 80}, {std::nan(""), 0}, {HUGE_VAL, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatternPlotIndex(c.degrees), c.index) << c.degrees;
}

// The chart angle of each segment's start shows which entry it read: markers at the entries named.
TEST(PatternPlots, AzimuthsPickTheirIndexes) {
    struct Case {
        const char* reason;
        double azimuth;
        int segment; // d - 1
        int entry;   // the entry its start must read
    };
    const Case cases[] = {
        {"azimuth 350, d 11: f 360 stays 360", 350, 10, 360},
        {"azimuth 350, d 12: f 361 becomes 1", 350, 11, 1},
        {"azimuth -30, d 1: f -30 becomes 330", -30, 0, 330},
        {"azimuth 12.5, d 1: f 12.5 reads 12", 12.5, 0, 12},
        {"azimuth 12.5, d 2: f 13.5 reads 14", 12.5, 1, 14},
    };
    for (const Case& c : cases) {
        Cuts cuts;
        // With the other angles at 0, a segment that reads a wrong entry starts at bearing 0 and
        // misses the 135.
        cuts.hrpAngles = Filled(0);
        cuts.hrpAngles[static_cast<std::size_t>(c.entry)] = 135; // a marker bearing
        RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
        DrawHorizontalPatternPlot(canvas, 2000, 2000, c.azimuth, cuts.view(), kPi);
        const auto segments = Segments(canvas);
        EXPECT_NEAR(Bearing(segments[static_cast<std::size_t>(c.segment)].p1, {2000, 2000}), 135, 1e-4)
            << c.reason;
    }
}

// Entry i comes from 270 + i, less 360 once the sum passes 360: entry 1 reads 271, entry 91 reads
// 361 - 360 = 1. Entry 90 lands on exactly 360 and keeps it, so the front horizon is read from
// 360, not from 0.
TEST(PatternPlots, TurnedVerticalCutEntries) {
    const PatternCut turned = VrpPlotValuesOf(Identity());
    EXPECT_EQ(turned[0], 270);
    EXPECT_EQ(turned[360], 270);
    EXPECT_EQ(turned[1], 271);
    EXPECT_EQ(turned[89], 359);
    EXPECT_EQ(turned[90], 360);
    EXPECT_EQ(turned[91], 1);
    EXPECT_EQ(turned[180], 90);
    EXPECT_EQ(turned[359], 269);
}

// Front horizon on the facing side, straight down below the antenna, turned by the downtilt.
TEST(PatternPlots, VerticalPlotFacingAndDowntilt) {
    struct Case {
        const char* reason;
        int facing;
        double downtilt;
        QPointF front, down; // the starts of segments d = 91 (plot angle 90) and d = 181, relative
    };
    // A downtilt of 10 swings the front down: facing right, the front point moves from (1500, 0)
    // to about (1477, 260) and the lower one from (0, 750) to about (-130, 739). Facing left
    // mirrors x.
    const double s10 = std::sin(10 * kPi / 180), c10 = std::cos(10 * kPi / 180);
    const Case cases[] = {
        {"facing right, no downtilt", 1, 0, {1500, 0}, {0, 750}},
        {"facing left, no downtilt", -1, 0, {-1500, 0}, {0, 750}},
        {"facing right, downtilt 10", 1, 10, {1500 * c10, 1500 * s10}, {-750 * s10, 750 * c10}},
        {"facing left, downtilt 10", -1, 10, {-1500 * c10, 1500 * s10}, {750 * s10, 750 * c10}},
    };
    for (const Case& c : cases) {
        Cuts cuts;
        cuts.vrpValues = Filled(0.2f);
        // Entries 360 and 0 are the same direction, so both get the front value.
        cuts.vrpValues[360] = 1; // front horizon
        cuts.vrpValues[0] = 1;
        cuts.vrpValues[90] = 0.5; // straight down
        RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
        const QPointF antenna(4850, 6000);
        DrawVerticalPatternPlot(canvas, antenna.x(), antenna.y(), c.downtilt, c.facing, cuts.view(),
                                VrpPlotValuesOf(cuts.vrpValues), kPi);
        const auto segments = Segments(canvas);
        ASSERT_EQ(segments.size(), 360u);
        EXPECT_NEAR(segments[90].p1.x() - antenna.x(), c.front.x(), 1e-3) << c.reason;
        EXPECT_NEAR(segments[90].p1.y() - antenna.y(), c.front.y(), 1e-3) << c.reason;
        EXPECT_NEAR(segments[180].p1.x() - antenna.x(), c.down.x(), 1e-3) << c.reason;
        EXPECT_NEAR(segments[180].p1.y() - antenna.y(), c.down.y(), 1e-3) << c.reason;
    }
}

TEST(PatternPlots, CutsOfAThreeDimensionalPattern) {
    PatternMemory pattern;
    Pattern3DRows rows(361);
    // Each value encodes its phi and theta, which shows where a chart entry was read. The largest,
    // 360180, is still exact in a float.
    for (int phi = 0; phi <= 360; ++phi)
        for (int theta = 0; theta <= 180; ++theta)
            rows[static_cast<std::size_t>(phi)].values[static_cast<std::size_t>(theta)] =
                static_cast<float>(1000 * phi + theta);
    pattern.Replace3DTable(rows);
    ChartCutsFrom3DTable(pattern);
    const auto F = [](int phi, int theta) { return static_cast<float>(1000 * phi + theta); };
    // Chart index 0 is the front horizon, 90 straight down, 180 the back horizon and 270 straight
    // up. The front half reads phi 0, with theta 90 more than the index (45 gives 135) or, from
    // 270 on, 270 less (300 gives 30). The back half reads phi 180 with theta 270 less the index,
    // so 269 gives 1. Straight down belongs to the back half, straight up to the front.
    EXPECT_EQ(pattern.VrpChartValues[270], F(0, 0));
    EXPECT_EQ(pattern.VrpChartValues[269], F(180, 1));
    EXPECT_EQ(pattern.VrpChartValues[91], F(180, 179));
    EXPECT_EQ(pattern.VrpChartValues[90], F(180, 180));
    EXPECT_EQ(pattern.VrpChartValues[0], F(0, 90));
    EXPECT_EQ(pattern.VrpChartValues[360], F(0, 90));
    EXPECT_EQ(pattern.VrpChartValues[180], F(180, 90));
    EXPECT_EQ(pattern.VrpChartValues[45], F(0, 135));
    EXPECT_EQ(pattern.VrpChartValues[300], F(0, 30));
    for (int phi : {0, 45, 180, 360}) {
        EXPECT_EQ(pattern.HrpChartValues[static_cast<std::size_t>(phi)], F(phi, 90)) << phi;
        EXPECT_EQ(pattern.HrpChartAngles[static_cast<std::size_t>(phi)], float(phi));
        EXPECT_EQ(pattern.VrpChartAngles[static_cast<std::size_t>(phi)], float(phi));
    }
}

// Angles far outside -360 .. 360 and values that are not numbers draw whole plots.
TEST(PatternPlots, FarOutAnglesDrawWithoutFault) {
    const Cuts cuts;
    // Each angle serves as azimuth and as downtilt, so NaN and infinity must not reach the
    // coordinates of either plot.
    for (const double angle : {1e6, -1e9, 5000.0, -725.0, std::nan(""), HUGE_VAL}) {
        RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
        DrawHorizontalPatternPlot(canvas, 2000, 2000, angle, cuts.view(), kPi);
        DrawVerticalPatternPlot(canvas, 4850, 6000, angle, -1, cuts.view(), VrpPlotValuesOf(cuts.vrpValues),
                                kPi);
        const auto segments = Segments(canvas);
        ASSERT_EQ(segments.size(), 720u) << angle;
        for (const CanvasItem& s : segments)
            EXPECT_TRUE(std::isfinite(s.p1.x()) && std::isfinite(s.p2.y())) << angle;
    }
}

TEST(GeometryViews, OrderOfTheWholeDrawing) {
    GeometryInputs in;
    in.Pkt2Y = 100;
    in.hant = 30;
    in.MaxSourceHeight = 30;
    in.hodb = 2;
    const Cuts cuts;
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    const GeometryPattern view = cuts.view();
    // A null pattern leaves the plots out; the 54 items that remain are the base for the count
    // below.
    GeometryViewsResult result = DrawGeometryViews(canvas, in, nullptr);
    ASSERT_EQ(canvas.Items().size(), 54u);
    EXPECT_EQ(canvas.Items()[0].kind, Kind::Clear);
    EXPECT_FLOAT_EQ(result.top.TopViewRange, 100);
    EXPECT_NEAR(result.side.LineViewRotation, kPi / 2, 1e-6);
    QStringList texts = canvas.Texts();
    EXPECT_EQ(texts.last(), QStringLiteral("point"));
    EXPECT_EQ(texts[7], QStringLiteral("Top view"));

    // Drops the first drawing's items, so that the indexes below count from the start of the
    // second.
    canvas.ClearRecord();
    result = DrawGeometryViews(canvas, in, &view);
    const auto& items = canvas.Items();
    ASSERT_EQ(items.size(), 54u + 720u);
    // The plots come after the side view's first layer (the line of sight, item 43) and before the antenna.
    EXPECT_EQ(items[43].pen.style, LineStyle::Dot);
    // Items 44 to 403 are the horizontal plot, 404 to 763 the vertical one, and 764 is the antenna
    // bar.
    for (std::size_t i = 44; i < 44 + 720; ++i)
        ASSERT_EQ(items[i].pen.colour, kLightRed) << i;
    EXPECT_EQ(items[44 + 360].p1, QPointF(result.side.xF, result.side.ya - 1500)); // plot angle 0: up
    EXPECT_EQ(items[44 + 720].pen.widthPixels, 3);                                 // the antenna bar
}

} // namespace
} // namespace vorlanta
