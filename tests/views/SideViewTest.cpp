/*
 * Checks the geometry behind the side view of an antenna and its observation line, and the drawing
 * made from it. SideViewGeometryFor turns a GeometryInputs into positions in twips; the two layer
 * functions draw from that result onto a RecordingCanvas, whose record is then compared item by
 * item. The expected numbers share one frame: ground at y 8200, 3500 twips of height above it, and
 * the view's origin at x 4850 with 4350 twips to either side.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/RecordingCanvas.h"
#include "views/GeometryViews.h"

namespace vorlanta {
namespace {

using Kind = CanvasItem::Kind;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kLightBlue{0, 0, 255};
// Pi rounded to float and widened again, about 9e-8 above the double value. Even at 3 * kPi / 2
// the difference stays below the 1e-6 tolerance of the angle checks.
const double kPi = static_cast<float>(4.0 * std::atan(1.0));

// Sets the second point and the highest source; everything else keeps the defaults of
// GeometryInputs. The tests rely on the first point defaulting to the origin, since u1 is expected
// to be 0.
GeometryInputs Line(float x2, float y2, float maxHeight = 10) {
    GeometryInputs in;
    in.Pkt2X = x2;
    in.Pkt2Y = y2;
    in.MaxSourceHeight = maxHeight;
    return in;
}

// The line's rotation onto the view's axis for a second point east, west, north and south of the first.
TEST(SideView, RotationOfTheLine) {
    struct Case {
        const char* reason;
        float x2, y2;
        // aE is the direction counter-clockwise from east. West has direction pi but rotation 0:
        // the line is not turned over, its second point gets a negative u2 instead. x2Twips is
        // 4850 + u2 * k, so -100 m gives 4850 - 4350 = 500.
        double aE, rotation, u2, x2Twips;
    };
    // Every far point lies 100 m along the axis: H = 100 * 3500 / 4350, 43.5 twips a metre.
    const Case cases[] = {
        {"east: P2 right of P1", 100, 0, 0, 0, 100, 9200},
        {"west: P2 left of P1", -100, 0, kPi, 0, -100, 500},
        {"north: P2 on the left", 0, 100, kPi / 2, kPi / 2, -100, 500},
        {"south: P2 again on the left", 0, -100, 3 * kPi / 2, -kPi / 2, -100, 500},
    };
    for (const Case& c : cases) {
        const SideViewGeometry g = SideViewGeometryFor(Line(c.x2, c.y2));
        EXPECT_NEAR(g.aE, c.aE, 1e-6) << c.reason;
        EXPECT_NEAR(g.LineViewRotation, c.rotation, 1e-6) << c.reason;
        EXPECT_NEAR(g.u1, 0, 1e-6) << c.reason;
        EXPECT_NEAR(g.u2, c.u2, 1e-3) << c.reason;
        // The 10 m default of Line() is less than the 80.46 m that the span calls for, so the
        // width decides the scale: k = 3500 / 80.46 = 43.5.
        EXPECT_NEAR(g.H, 100.0 * 3500 / 4350, 1e-3) << c.reason;
        EXPECT_NEAR(g.k, 43.5, 1e-4) << c.reason;
        EXPECT_NEAR(g.x1, 4850, 1e-3) << c.reason;
        EXPECT_NEAR(g.x2, c.x2Twips, 0.01) << c.reason;
    }
}

TEST(SideView, FootOfThePerpendicularAndHeightScale) {
    // A source 50 m north of an east-pointing line stands on the origin line.
    GeometryInputs in = Line(100, 0);
    in.OdlY = 50;
    SideViewGeometry g = SideViewGeometryFor(in);
    EXPECT_NEAR(g.uF, 0, 1e-9);
    EXPECT_NEAR(g.xF, 4850, 1e-6);

    // A diagonal line: the foot of (10, 0) on y = x is (5, 5), 5 sqrt 2 along the axis.
    in = Line(10, 10, 30);
    // Line() returned fresh inputs, so the OdlY of 50 from the previous case is gone.
    in.OdlX = 10;
    g = SideViewGeometryFor(in);
    EXPECT_NEAR(g.foot.x(), 5, 1e-5);
    EXPECT_NEAR(g.foot.y(), 5, 1e-5);
    EXPECT_NEAR(g.uF, 5 * std::sqrt(2.0), 1e-4);

    // Points within 37.28 m and a highest antenna of 30 m: H stays 30, that antenna reaches y 4700.
    in = Line(37, 0, 30);
    in.hant = 30;
    in.hodb = 2;
    g = SideViewGeometryFor(in);
    // 37 m would need only 37 * 3500 / 4350 = 29.8 m, so the height decides. With k = 116.67 the 2
    // m observation height lies 233 twips above the ground.
    EXPECT_DOUBLE_EQ(g.H, 30);
    EXPECT_NEAR(g.k, 3500.0 / 30, 1e-9);
    EXPECT_NEAR(g.ya, 4700, 1e-6);
    EXPECT_NEAR(g.yo, 8200 - 2 * 3500.0 / 30, 1e-6);
}

// The aO figures in the reasons fit 90 - azimuth + rotation, in degrees, and up to 90 either way
// counts as facing right (1). On the north line the rotation is 90, so azimuth 100 gives 90 - 100
// + 90 = 80.
TEST(SideView, FacingRule) {
    struct Case {
        const char* reason;
        float azimuth, x2, y2;
        int facing;
    };
    // Azimuths 180 and 181 pin the limit: -90 still faces right, -91 faces left.
    const Case cases[] = {
        {"azimuth 90 on a line pointing east", 90, 100, 0, 1},
        {"azimuth 270 on a line pointing east", 270, 100, 0, -1},
        {"azimuth 0 on an east line: aO 90, still right", 0, 100, 0, 1},
        {"azimuth 180 on an east line: aO -90, still right", 180, 100, 0, 1},
        {"azimuth 181 on an east line", 181, 100, 0, -1},
        {"azimuth 0 on a north line: aO 180", 0, 0, 100, -1},
        {"azimuth 100 on a north line: aO 80", 100, 0, 100, 1},
    };
    for (const Case& c : cases) {
        GeometryInputs in = Line(c.x2, c.y2);
        in.Azymut = c.azimuth;
        EXPECT_EQ(SideViewGeometryFor(in).facing, c.facing) << c.reason;
    }
}

// The antenna bar and the main-beam line for a right- and a left-facing antenna.
TEST(SideView, DowntiltedBeamEnd) {
    struct Case {
        const char* reason;
        float azimuth, downtilt;
        // The bar reaches 100 twips either way and the beam 400, at right angles to it. At 10
        // degrees the beam ends 400 cos 10 = 393.923 across and 400 sin 10 = 69.459 down, as y
        // grows downwards, and the bar's top leans forward by 100 sin 10 = 17.365. Facing left
        // changes only the signs of x.
        QPointF barTop, beamEnd; // relative to (xF, ya)
    };
    const Case cases[] = {
        {"downtilt 0 facing right", 90, 0, {0, -100}, {400, 0}},
        {"downtilt 10 facing right", 90, 10, {17.365, -98.481}, {393.923, 69.459}},
        {"downtilt 10 facing left", 270, 10, {-17.365, -98.481}, {-393.923, 69.459}},
    };
    for (const Case& c : cases) {
        GeometryInputs in = Line(100, 0, 30);
        in.hant = 20;
        in.Azymut = c.azimuth;
        in.Downtilt = c.downtilt;
        RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
        const SideViewGeometry g = SideViewGeometryFor(in);
        DrawSideViewSecondLayer(canvas, g, in);
        const auto lines = canvas.ItemsOfKind(Kind::Line);
        // Bar and beam are read by index, so they have to stay the first two lines of this layer.
        ASSERT_GE(lines.size(), 3u);
        const CanvasItem& bar = lines[0];
        const CanvasItem& beam = lines[1];
        EXPECT_EQ(bar.pen.widthPixels, 3) << c.reason;
        EXPECT_NEAR(bar.p2.x() - g.xF, c.barTop.x(), 1e-2) << c.reason;
        EXPECT_NEAR(bar.p2.y() - g.ya, c.barTop.y(), 1e-2) << c.reason;
        EXPECT_NEAR(bar.p1.x() - g.xF, -c.barTop.x(), 1e-2) << c.reason;
        EXPECT_NEAR(bar.p1.y() - g.ya, -c.barTop.y(), 1e-2) << c.reason;
        EXPECT_EQ(beam.p1, QPointF(g.xF, g.ya)) << c.reason;
        EXPECT_NEAR(beam.p2.x() - g.xF, c.beamEnd.x(), 1e-2) << c.reason;
        EXPECT_NEAR(beam.p2.y() - g.ya, c.beamEnd.y(), 1e-2) << c.reason;
        EXPECT_EQ(beam.pen.colour, kBlack);
    }
}

TEST(SideView, FirstLayerAndLabels) {
    GeometryInputs in = Line(100, 0, 30);
    // The first point lies on the same side as the second, so the 100 m span still sets k to 43.5
    // and x1 becomes 4850 + 870 = 5720.
    in.Pkt1X = 20;
    in.hant = 25;
    in.hodb = 2;
    const SideViewGeometry g = SideViewGeometryFor(in);
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    DrawSideViewFirstLayer(canvas, g);
    const auto lines = canvas.ItemsOfKind(Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].p1, QPointF(4850, 4700));
    EXPECT_EQ(lines[0].p2, QPointF(4850, 8200));
    EXPECT_EQ(lines[0].pen.style, LineStyle::Dot);
    EXPECT_EQ(lines[1].pen.colour, kLightBlue);
    EXPECT_EQ(lines[1].p1, QPointF(500, g.yo));
    EXPECT_EQ(lines[1].p2, QPointF(9200, g.yo));
    // The line of sight runs from the antenna to the first point at the observation height.
    EXPECT_EQ(lines[2].p1, QPointF(g.xF, g.ya));
    EXPECT_EQ(lines[2].p2, QPointF(g.x1, g.yo));
    EXPECT_NEAR(g.x1, 4850 + 20 * g.k, 1e-6);

    // Otherwise the first layer's lines would still be in the record.
    canvas.ClearRecord();
    DrawSideViewSecondLayer(canvas, g, in);
    QStringList expected = {QStringLiteral("Top view"), QStringLiteral("Side view"), QStringLiteral("Ground"),
                            QStringLiteral("Observation"), QStringLiteral("point")};
    EXPECT_EQ(canvas.Texts(), expected);
    const auto texts = canvas.ItemsOfKind(Kind::Text);
    EXPECT_EQ(texts[3].p1, QPointF(g.x1, 6800));
    EXPECT_EQ(texts[4].p1, QPointF(g.x1, 7000));
    const auto ground = canvas.ItemsOfKind(Kind::Line).back();
    EXPECT_EQ(ground.p1, QPointF(500, 8200));
    EXPECT_EQ(ground.p2, QPointF(9200, 8200));
    EXPECT_EQ(ground.pen.style, LineStyle::Solid);
}

// Inputs that give no scale or none that fits: a finite drawing every time.
TEST(SideView, BadInputDrawsFinite) {
    struct Case {
        const char* reason;
        GeometryInputs in;
        // The expected H, or -1 where any positive value will do.
        double H;
    };
    GeometryInputs allZero;
    allZero.Pkt2Y = 0;
    // Coincident points and a highest source of 0 leave nothing to scale by, so the 10 m has to
    // come from the geometry code itself.
    GeometryInputs negative = Line(0, 0, 0);
    negative.hant = -5;
    negative.hodb = -1;
    // These values fit in a float, but their products do not: 1e30 * 1e30 is infinite in single
    // precision.
    GeometryInputs huge = Line(1e30f, 1e30f);
    huge.OdlX = -3e37f;
    huge.OdlY = 3e37f;
    huge.hant = 1e30f;
    // The slope of 1e-60 underflows to zero in a float, and its inverse overflows.
    GeometryInputs nearFlat = Line(1e30f, 1e-30f);
    nearFlat.OdlX = 5;
    nearFlat.OdlY = 1e30f;
    GeometryInputs onLine = Line(100, 100);
    onLine.OdlX = 50;
    onLine.OdlY = 50;
    GeometryInputs notFinite = Line(100, 0);
    notFinite.hant = std::numeric_limits<float>::infinity();
    notFinite.Azymut = std::numeric_limits<float>::quiet_NaN();
    notFinite.OdlX = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"everything at the origin: a 10 m span", allZero, 10},
        {"negative heights, coincident points at the origin", negative, 10},
        {"huge coordinates", huge, -1},
        {"a nearly flat line of huge extent", nearFlat, -1},
        {"a source on the line", onLine, -1},
        {"values that are not numbers", notFinite, -1},
    };
    for (const Case& c : cases) {
        const SideViewGeometry g = SideViewGeometryFor(c.in);
        if (c.H > 0) {
            EXPECT_DOUBLE_EQ(g.H, c.H) << c.reason;
        }
        // A NaN fails this comparison too.
        EXPECT_GT(g.H, 0) << c.reason;
        for (const double v : {g.k, g.xF, g.x1, g.x2, g.ya, g.yo, g.uF})
            EXPECT_TRUE(std::isfinite(v)) << c.reason;
        RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
        DrawGeometryViews(canvas, c.in, nullptr);
        for (const CanvasItem& item : canvas.Items()) {
            EXPECT_TRUE(std::isfinite(item.p1.x()) && std::isfinite(item.p1.y())) << c.reason;
            EXPECT_TRUE(std::isfinite(item.p2.x()) && std::isfinite(item.p2.y())) << c.reason;
            // A finite coordinate can still be far too large to draw, so the height on the page is
            // bounded as well.
            EXPECT_LE(std::fabs(item.p1.y()), 1e7) << c.reason;
        }
    }
    // A source on the line is at its own position along it.
    const SideViewGeometry g = SideViewGeometryFor(onLine);
    EXPECT_NEAR(g.uF, 50 * std::sqrt(2.0), 1e-3);
}

} // namespace
} // namespace vorlanta
