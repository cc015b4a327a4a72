#pragma once

#include "calc/CurrentPattern.h"

namespace vorlanta {

class Canvas;

// The chart copies a plot draws (index 0 .. 360; the vertical cut indexed from the front horizon down).
struct GeometryPattern {
    const PatternCut& HrpChartAngles;
    const PatternCut& HrpChartValues;
    const PatternCut& VrpChartAngles;
    const PatternCut& VrpChartValues;
};

// The index of a chart angle for a plot angle in degrees: brought once into 0 .. 360 (above 360 less 360,
// below 0 plus 360; far outside by the remainder), then rounded half to even.
int PatternPlotIndex(double degrees);

// Rebuilds the chart copies from Pattern3DTable: the horizontal cut at the horizon and the vertical cut
// through PHI 0 and 180, every angle equal to its index.
void ChartCutsFrom3DTable(PatternMemory& pattern);

// The horizontal pattern around the source at (sx, sy) twips, turned by the azimuth, north up.
void DrawHorizontalPatternPlot(Canvas& canvas, double sx, double sy, double azimuthDegrees,
                               const GeometryPattern& pattern, double pi);
// The vertical pattern around the antenna at (xF, ya) twips, turned down by the downtilt and mirrored
// for an antenna facing left (facing -1). vrpPlotValues is the vertical cut re-indexed clockwise from
// straight up (VrpPlotValuesOf of its chart values).
void DrawVerticalPatternPlot(Canvas& canvas, double xF, double ya, double downtiltDegrees, int facing,
                             const GeometryPattern& pattern, const PatternCut& vrpPlotValues, double pi);

} // namespace vorlanta
