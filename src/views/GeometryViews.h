#pragma once

#include <QPointF>

#include <vector>

#include "views/PatternPlots.h"
#include "views/SideView.h"
#include "views/TopView.h"

namespace vorlanta {

class Canvas;

// What a drawing worked out, which the program keeps until the next one.
struct GeometryViewsResult {
    TopViewScaleValues top;
    SideViewGeometry side;
    QPointF source; // the source on the plan, twips
};

// Clears the canvas and draws the top view and the side view of the source and the calculation line,
// with the patterns when `pattern` is given; then the vertical cut as plotted is in *vrpPlotValues.
GeometryViewsResult DrawGeometryViews(Canvas& canvas, const GeometryInputs& in,
                                      const GeometryPattern* pattern, PatternCut* vrpPlotValues = nullptr);

// The largest of 0 and the antenna heights (m).
float HighestAntenna(const std::vector<float>& antennaHeights);

} // namespace vorlanta
