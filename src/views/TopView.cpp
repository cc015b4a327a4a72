/*
 * Maps plan metres to picture twips and draws the plan seen from above. The range is worked out
 * first from the source and the two line points; the scale follows from it, and both the cut of
 * the calculation line and the placing of points rest on that one result, so the parts of the
 * drawing agree. The canvas keeps its width and style between calls, so the order of those
 * settings matters as much as that of the drawing calls.
 */
#include "views/TopView.h"

#include <QChar>
#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

constexpr Rgb kSeparatorGrey{170, 170, 170};
constexpr Rgb kLightBlue{0, 0, 255};
constexpr Rgb kLightGreen{0, 255, 0};
constexpr Rgb kLightRed{255, 0, 0};
constexpr Rgb kLightMagenta{255, 0, 255};

constexpr double kPlanCentre = 2000; // twips of the site origin, both axes

// NaN and infinity become 0, so a single bad coordinate does not spoil the range or the position
// of a point.
double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

QString Degrees(const char* number) {
    return QString::fromLatin1(number) + QChar(0x00B0);
}

} // namespace

TopViewScaleValues TopViewRangeFor(const GeometryInputs& in) {
    double extent = 0;
    // Tripling the source's offsets keeps it within about a third of the half width, some 667 of
    // 2000 twips from the centre on each axis, which leaves room for its 400-twip azimuth line.
    for (const double value : {3.0 * in.OdlX, 3.0 * in.OdlY, double(in.Pkt2Y), double(in.Pkt1Y),
                               double(in.Pkt2X), double(in.Pkt1X)})
        extent = std::max(extent, std::fabs(Finite(value)));
    const double q = extent / 10.0;
    struct Step {
        double upTo;
        float range;
    };
    // Ascending order matters, as the first match wins: an extent of 45 m gives q = 4.5 and hence
    // a range of 50 m.
    static constexpr Step kSteps[] = {{1, 10},   {2, 20},     {3, 30},     {4, 40},      {5, 50},
                                      {6, 60},   {7, 70},     {8, 80},     {9, 90},      {10, 100},
                                      {50, 500}, {100, 1000}, {500, 5000}, {1000, 10000}};
    TopViewScaleValues scale;
    // Stays in force only when the extent exceeds 10000 m, where no step matches.
    scale.TopViewRange = static_cast<float>(std::trunc(extent));
    for (const Step& step : kSteps) {
        if (q <= step.upTo) {
            scale.TopViewRange = step.range;
            break;
        }
    }
    if (scale.TopViewRange > 10) {
        // The half width spans 2000 twips: 50 m gives 40 twips per metre.
        scale.TopViewScale = static_cast<float>(2000.0 / scale.TopViewRange);
    } else {
        scale.TopViewScale = 200;
        scale.TopViewRange = 10;
    }
    return scale;
}

QPointF TopViewPoint(double xM, double yM, const TopViewScaleValues& scale) {
    return {kPlanCentre + Finite(xM) * scale.TopViewScale, kPlanCentre - Finite(yM) * scale.TopViewScale};
}

PlanSegment ClipCalculationLine(const GeometryInputs& in, double rangeM) {
    const double B = rangeM;
    const double x1 = Finite(in.Pkt1X), y1 = Finite(in.Pkt1Y);
    const double x2 = Finite(in.Pkt2X), y2 = Finite(in.Pkt2Y);
    // Equal x leaves no slope to compute, so the line runs the full height. Two coinciding points
    // also end up here.
    if (x1 == x2)
        return {{x1, -B}, {x1, B}};
    const double a = (y2 - y1) / (x2 - x1);
    const double b = y1 - a * x1;
    const double yL = b - a * B;
    const double yR = b + a * B;
    // An end above or below the square moves along the line to the edge it crosses. With P1 (0,
    // 0), P2 (10, 20) and B = 20, a is 2 and the left end (-20, -40) becomes (-10, -20). The a !=
    // 0 test guards the division.
    const auto end = [&](double xSide, double ySide) -> QPointF {
        if (ySide > B && a != 0)
            return {(B - b) / a, B};
        if (ySide < -B && a != 0)
            return {(-B - b) / a, -B};
        return {xSide, ySide};
    };
    return {end(-B, yL), end(B, yR)};
}

TopViewLayout DrawTopView(Canvas& canvas, const GeometryInputs& in) {
    const double pi = in.PiValue;
    canvas.SetDrawWidth(1);
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.Line(0, kGeometrySeparatorY, canvas.ScaleWidth(), kGeometrySeparatorY, kSeparatorGrey);

    // Axes with their arrow heads, then the ticks: 200 twips apart, the X axis's left end and the Y
    // axis's arrow end carrying one.
    canvas.Line(1000, 2000, 3000, 2000);
    canvas.Line(2000, 1000, 2000, 3000);
    canvas.Line(2850, 1960, 3000, 2000);
    canvas.Line(2850, 2040, 3000, 2000);
    canvas.Line(1960, 1150, 2000, 1000);
    canvas.Line(2040, 1150, 2000, 1000);
    canvas.SetDrawStyle(LineStyle::Solid);
    for (int i = 0; i <= 9; ++i) {
        canvas.Line(1000 + 200 * i, 1970, 1000 + 200 * i, 2030);
        canvas.Line(1970, 1000 + 200 * i, 2030, 1000 + 200 * i);
    }

    TopViewLayout layout;
    layout.scale = TopViewRangeFor(in);
    layout.source = TopViewPoint(in.OdlX, in.OdlY, layout.scale);
    const double sx = layout.source.x(), sy = layout.source.y();

    // The calculation line, cut to the plan.
    const PlanSegment line = ClipCalculationLine(in, layout.scale.TopViewRange);
    const QPointF lineFrom = TopViewPoint(line.from.x(), line.from.y(), layout.scale);
    const QPointF lineTo = TopViewPoint(line.to.x(), line.to.y(), layout.scale);
    canvas.SetDrawStyle(LineStyle::Dot);
    canvas.SetDrawWidth(1);
    canvas.Line(lineFrom.x(), lineFrom.y(), lineTo.x(), lineTo.y(), kLightBlue);

    // The source: a dot, the antenna bar across its azimuth and the azimuth line (dashed, as the style
    // set for the dot is still in force).
    const double az = Finite(in.Azymut) * pi / 180.0;
    canvas.SetDrawStyle(LineStyle::Dash);
    canvas.SetDrawWidth(3);
    canvas.PSet(sx, sy, kLightRed);
    // Azimuth counts clockwise from north and y runs down, so the azimuth line follows (sin, -cos)
    // and the bar (cos, sin). At 90 degrees the line goes right and the bar stands upright.
    canvas.Line(sx - 100 * std::cos(az), sy - 100 * std::sin(az), sx + 100 * std::cos(az),
                sy + 100 * std::sin(az), kLightRed);
    canvas.SetDrawWidth(1);
    canvas.Line(sx, sy, sx + 400 * std::sin(az), sy - 400 * std::cos(az), kLightRed);
    canvas.SetDrawWidth(5);
    const QPointF p1 = TopViewPoint(in.Pkt1X, in.Pkt1Y, layout.scale);
    const QPointF p2 = TopViewPoint(in.Pkt2X, in.Pkt2Y, layout.scale);
    canvas.PSet(p1.x(), p1.y(), kLightMagenta);
    canvas.PSet(p2.x(), p2.y(), kLightGreen);
    canvas.SetDrawWidth(1);

    PrintAt(canvas, 700, 2050, Degrees("270"));
    PrintAt(canvas, 1700, 1000, QStringLiteral("Y"));
    PrintAt(canvas, 2050, 800, Degrees("0"));
    PrintAt(canvas, 3000, 2050, Degrees("90"));
    // Metres per tick: at range 50 the 200-twip spacing stands for 5 m.
    PrintAt(canvas, 2100, 2050, SingleToText(static_cast<float>(layout.scale.TopViewRange / 10.0)));
    PrintAt(canvas, 2900, 1700, QStringLiteral("X"));
    PrintAt(canvas, 2050, 3000, Degrees("180"));
    return layout;
}

} // namespace vorlanta
