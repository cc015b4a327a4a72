/*
 * Records what the emblem and About drawing functions put on a canvas and checks the recorded
 * items instead of pixels. One table-driven test holds each picture to its own box and to a
 * telling colour, with extent() giving the area of each item; a second test counts and inspects
 * the bands of the scale.
 */
#include <gtest/gtest.h>

#include <QRectF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "app/Emblems.h"
#include "platform/RecordingCanvas.h"

namespace vorlanta {
namespace {

// The box an item covers, in user units: a circle's whole ellipse, an arc's points (counter-clockwise on
// the picture, y down), a line's or box's two corners.
QRectF extent(const CanvasItem& item) {
    // The radius is the longer half-axis either way: radius 10 gives 5 by 10 at aspect 2 and 10 by
    // 5 at aspect 0.5.
    const double rx = item.aspect > 1 ? item.radius / item.aspect : item.radius;
    const double ry = item.aspect > 1 ? item.radius : item.radius * item.aspect;
    if (item.kind == CanvasItem::Kind::Circle)
        return QRectF(item.p1.x() - rx, item.p1.y() - ry, 2 * rx, 2 * ry);
    if (item.kind == CanvasItem::Kind::Arc) {
        // Brings the sweep into the range above 0 up to 2 pi: from 1.5 pi to 0.5 pi, fmod leaves
        // -pi, which becomes pi. Equal angles count as a full turn.
        double span = std::fmod(item.endRadians - item.startRadians, 2 * std::numbers::pi);
        if (span <= 0)
            span += 2 * std::numbers::pi;
        // Starting from the centre, the box covers it as well as the sampled arc points.
        double left = item.p1.x(), right = left, top = item.p1.y(), bottom = top;
        for (int step = 0; step <= 100; ++step) {
            const double a = item.startRadians + span * step / 100;
            const double x = item.p1.x() + rx * std::cos(a), y = item.p1.y() - ry * std::sin(a);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    // The corners may come in either order; without normalized() a line drawn leftwards would have
    // left() beyond right() and could slip past the bounds check.
    return QRectF(item.p1, item.p2).normalized();
}

TEST(Emblems, EachDrawsInsideItsBox) {
    struct Case {
        const char* name;
        double width, height;
        std::function<void(Canvas&, double, double)> draw;
        Rgb mustUse; // a colour that makes the picture what it is
    };
    const auto icon = [](Canvas& c, double w, double) { DrawAboutIcon(c, w); };
    const Case cases[] = {
        {"site emblem, main window", 360, 270, DrawSiteEmblem, {220, 40, 40}}, // the beacon
        {"site emblem, window icon", 64, 48, DrawSiteEmblem, {220, 40, 40}},
        {"site emblem, source tab", 120, 77, DrawSiteEmblem, {70, 78, 92}}, // the steel
        {"about icon", 48, 48, icon, {0, 0, 250}},                          // the waves
        {"about curve", 120, 30, DrawAboutCurve, {250, 0, 250}},
        {"about scale", 216, 10, DrawAboutScale, {250, 0, 0}}, // the red end
    };
    for (const Case& c : cases) {
        // Made 15 times the case's size, 5400 by 4050 for 360 by 270, while the checks below
        // expect the scale in the case's own units.
        RecordingCanvas canvas(c.width * 15, c.height * 15);
        c.draw(canvas, c.width, c.height);
        const auto& items = canvas.Items();
        ASSERT_GT(items.size(), 3u) << c.name;
        EXPECT_EQ(items.front().kind, CanvasItem::Kind::Clear) << c.name << ": covers the whole canvas first";
        EXPECT_DOUBLE_EQ(canvas.ScaleWidth(), c.width) << c.name;
        EXPECT_DOUBLE_EQ(canvas.ScaleHeight(), c.height) << c.name;
        bool usesColour = false;
        for (const CanvasItem& item : items) {
            const QRectF covered = extent(item);
            EXPECT_TRUE(covered.left() >= 0 && covered.top() >= 0 && covered.right() <= c.width &&
                        covered.bottom() <= c.height)
                << c.name << ": " << Describe(item).toStdString();
            usesColour = usesColour || item.pen.colour == c.mustUse || item.fill == c.mustUse;
        }
        EXPECT_TRUE(usesColour) << c.name;
    }
}

// The scale runs from blue at the left to red at the right, one band per pixel.
TEST(Emblems, ScaleBandsRunFromBlueToRed) {
    RecordingCanvas canvas(216 * 15, 10 * 15);
    DrawAboutScale(canvas, 216, 10);
    const auto bands = canvas.ItemsOfKind(CanvasItem::Kind::FilledBox);
    ASSERT_EQ(bands.size(), 216u);
    EXPECT_EQ(bands.front().fill, (Rgb{0, 0, 250}));
    EXPECT_EQ(bands.back().fill, (Rgb{250, 0, 0}));
    // Bands count from 0, so the last of 216 has its left edge at 215.
    EXPECT_EQ(bands.back().p1.x(), 215);
}

} // namespace
} // namespace vorlanta
