/*
 * Paints the top view and the side view of one source on a shared canvas. Drawing the top view
 * yields the centre for the horizontal pattern, the side layout gives the centre for the vertical
 * one, and both go back to the caller.
 */
#include "views/GeometryViews.h"

#include <algorithm>

#include "patterns/PatternWindowRules.h"
#include "platform/Canvas.h"

namespace vorlanta {

float HighestAntenna(const std::vector<float>& antennaHeights) {
    float highest = 0.0f;
    // Starting from 0, an empty list gives 0, and a NaN fails the comparison and is skipped.
    for (const float height : antennaHeights)
        if (height > highest)
            highest = height;
    return highest;
}

GeometryViewsResult DrawGeometryViews(Canvas& canvas, const GeometryInputs& in,
                                      const GeometryPattern* pattern, PatternCut* vrpPlotValues) {
    GeometryViewsResult result;
    result.side = SideViewGeometryFor(in);
    canvas.Cls();
    canvas.SetDrawWidth(1);
    const TopViewLayout top = DrawTopView(canvas, in);
    result.top = top.scale;
    result.source = top.source;
    DrawSideViewFirstLayer(canvas, result.side);
    // The patterns go over the line of sight but under the antenna bar and the labels.
    if (pattern) {
        DrawHorizontalPatternPlot(canvas, top.source.x(), top.source.y(), in.Azymut, *pattern, in.PiValue);
        const PatternCut turned = VrpPlotValuesOf(pattern->VrpChartValues);
        DrawVerticalPatternPlot(canvas, result.side.xF, result.side.ya, in.Downtilt, result.side.facing,
                                *pattern, turned, in.PiValue);
        if (vrpPlotValues)
            *vrpPlotValues = turned;
    }
    DrawSideViewSecondLayer(canvas, result.side, in);
    return result;
}

} // namespace vorlanta
