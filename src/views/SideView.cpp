#include "views/SideView.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"

namespace vorlanta {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kLightBlue{0, 0, 255};
constexpr Rgb kLightGreen{0, 255, 0};
constexpr Rgb kLightMagenta{255, 0, 255};

constexpr double kOriginX = 4850; // where the site origin projects
constexpr double kGroundY = 8200;
constexpr double kTopY = 4700;           // the height span's top
constexpr double kHalfWidth = 4350;      // twips from the origin line to either side (x 500 .. 9200)
constexpr double kHeightTwips = 3500;    // twips of the height span
constexpr double kNoHeightSpanM = 10;    // the span when nothing has a height or a distance
constexpr double kCoordinateLimit = 1e7; // twips: far beyond the picture, yet safe for any painter

double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

// A coordinate far off the picture is drawn as one at the limit, which is just as far off.
double Bounded(double twips) {
    return std::clamp(twips, -kCoordinateLimit, kCoordinateLimit);
}

} // namespace

int FacingSign(double azimuthDegrees, double lineViewRotation, double pi) {
    const double aO = 90.0 - Finite(azimuthDegrees) + lineViewRotation * 180.0 / pi;
    return (aO >= -90.0 && aO <= 90.0) ? 1 : -1;
}

SideViewGeometry SideViewGeometryFor(const GeometryInputs& in) {
    const double pi = in.PiValue;
    const double x1 = Finite(in.Pkt1X), y1 = Finite(in.Pkt1Y);
    const double x2 = Finite(in.Pkt2X), y2 = Finite(in.Pkt2Y);
    const double sx = Finite(in.OdlX), sy = Finite(in.OdlY);
    SideViewGeometry g;

    // Bearing of the line, 0 .. 2 pi counter-clockwise from east.
    const double m = x2 != x1 ? (y2 - y1) / (x2 - x1) : 0.0;
    if (y2 >= y1)
        g.aE = x2 > x1 ? std::atan(m) : x2 < x1 ? pi + std::atan(m) : pi / 2;
    else
        g.aE = x2 > x1 ? 2 * pi + std::atan(m) : x2 < x1 ? pi + std::atan(m) : 3 * pi / 2;
    // Seen from the side that puts the more easterly end on the right.
    g.LineViewRotation = static_cast<float>((g.aE < pi / 2 || g.aE > 3 * pi / 2) ? -g.aE : pi - g.aE);
    const double r = g.LineViewRotation;

    // The foot of the perpendicular from the source onto the line.
    if (x1 == x2) {
        g.foot = {x2, sy};
    } else {
        const double a = (y2 - y1) / (x2 - x1);
        const double b = y1 - a * x1;
        if (a == 0) {
            g.foot = {sx, y1};
        } else {
            const double c = sy + sx / a;
            const double fx = a * (c - b) / (a * a + 1);
            g.foot = {fx, b + a * fx};
            if (!std::isfinite(fx) || !std::isfinite(g.foot.y())) {
                // A slope so near 0 or so steep that the quotients overflow: the same foot by projection.
                const double dx = x2 - x1, dy = y2 - y1;
                const double t = ((sx - x1) * dx + (sy - y1) * dy) / (dx * dx + dy * dy);
                g.foot = {x1 + t * dx, y1 + t * dy};
            }
        }
    }

    const auto along = [r](double x, double y) { return x * std::cos(r) - y * std::sin(r); };
    g.u1 = along(x1, y1);
    g.u2 = along(x2, y2);
    g.uF = along(g.foot.x(), g.foot.y());

    // One scale across and up: the height span, widened until the farthest point fits.
    g.H = std::max(0.0, Finite(in.MaxSourceHeight));
    const double R = std::max({0.0, std::fabs(g.u1), std::fabs(g.u2), std::fabs(g.uF)});
    if (R > g.H * kHalfWidth / kHeightTwips)
        g.H = R * kHeightTwips / kHalfWidth;
    if (!(g.H > 0))
        g.H = kNoHeightSpanM;
    g.k = kHeightTwips / g.H;
    g.xF = Bounded(kOriginX + g.uF * g.k);
    g.x1 = Bounded(kOriginX + g.u1 * g.k);
    g.x2 = Bounded(kOriginX + g.u2 * g.k);
    g.ya = Bounded(kGroundY - Finite(in.hant) * g.k);
    g.yo = Bounded(kGroundY - Finite(in.hodb) * g.k);
    g.facing = FacingSign(in.Azymut, r, pi);
    return g;
}

void DrawSideViewFirstLayer(Canvas& canvas, const SideViewGeometry& side) {
    canvas.SetDrawStyle(LineStyle::Dot);
    canvas.SetDrawWidth(1);
    canvas.Line(kOriginX, kTopY, kOriginX, kGroundY, kBlack);
    canvas.Line(500, side.yo, 9200, side.yo, kLightBlue);
    canvas.Line(side.xF, side.ya, side.x1, side.yo, kBlack);
    canvas.SetDrawStyle(LineStyle::Solid);
}

void DrawSideViewSecondLayer(Canvas& canvas, const SideViewGeometry& side, const GeometryInputs& in) {
    const double D = Finite(in.Downtilt) * double(in.PiValue) / 180.0;
    const double s = side.facing;
    // The antenna bar leans its top towards the facing side; the main beam points down by the downtilt.
    canvas.SetDrawWidth(3);
    canvas.Line(side.xF - s * 100 * std::sin(D), side.ya + 100 * std::cos(D), side.xF + s * 100 * std::sin(D),
                side.ya - 100 * std::cos(D), kBlack);
    canvas.SetDrawWidth(1);
    canvas.Line(side.xF, side.ya, side.xF + s * 400 * std::cos(D), side.ya + 400 * std::sin(D), kBlack);
    canvas.SetDrawWidth(5);
    canvas.PSet(side.x1, side.yo, kLightMagenta);
    canvas.PSet(side.x2, side.yo, kLightGreen);
    canvas.SetDrawWidth(1);

    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.Line(500, kGroundY, 9200, kGroundY);
    PrintAt(canvas, 50, 50, QStringLiteral("Top view"));
    PrintAt(canvas, 50, 4000, QStringLiteral("Side view"));
    PrintAt(canvas, 500, kGroundY, QStringLiteral("Ground"));
    PrintAt(canvas, side.x1, 6800, QStringLiteral("Observation"));
    PrintAt(canvas, side.x1, 7000, QStringLiteral("point"));
}

} // namespace vorlanta
