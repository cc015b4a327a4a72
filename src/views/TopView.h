#pragma once

#include <QPointF>

#include "views/GeometryInputs.h"

namespace vorlanta {

class Canvas;

// The plan's half width in metres and its scale in twips per metre.
struct TopViewScaleValues {
    float TopViewRange = 10;
    float TopViewScale = 200;
};
// The range rule: from the largest of three times the source's distance from the origin along each axis
// and the line points' coordinates, the first step of 10, 20 .. 100, 500, 1000, 5000, 10000 m that holds a
// tenth of it, else its whole-number part.
TopViewScaleValues TopViewRangeFor(const GeometryInputs& in);

// A point (m) on the plan, in twips: the site origin at (2000, 2000), north up.
QPointF TopViewPoint(double xM, double yM, const TopViewScaleValues& scale);

// The calculation line (through P1 and P2, m) cut to the plan's square of half width rangeM, in metres.
struct PlanSegment {
    QPointF from, to;
};
PlanSegment ClipCalculationLine(const GeometryInputs& in, double rangeM);

// Draws the top view on a picture cleared before: the separator, the axes and ticks, the calculation line,
// the source with its antenna bar and azimuth line, the two line points and the labels (the titles come
// with the side view). Returns the scale and the source's plan position in twips.
struct TopViewLayout {
    TopViewScaleValues scale;
    QPointF source;
};
TopViewLayout DrawTopView(Canvas& canvas, const GeometryInputs& in);

} // namespace vorlanta
