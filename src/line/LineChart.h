#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "line/LineRun.h"
#include "platform/Canvas.h"
#include "platform/Color.h"

namespace vorlanta {

// The rounded maximum of a chart's value axis: 0 becomes 1; the maximum is scaled by tens into
// (0.1, 1] (in single precision), that mantissa raised to 0.2, 0.5 or 1, and scaled back. So 3.7 gives
// 5, 0.37 gives 0.5, 1500 gives 2000 and exactly 2 gives 5 (2 / 10 is just above 0.2 in single
// precision).
float NiceAxisMaximum(float maximum);

struct LineChartInput {
    const LineRun& run;
    std::vector<bool> checked;          // checked[i]: source i is drawn; a missing entry counts unchecked
    const std::array<Rgb, 41>& palette; // entry k colours source k (from 1); sources past 40 take entry 40
    double pictureHeight = 6000;        // twips; every vertical position is measured up from it
};

struct LineChartOutcome {
    QString ValueUnitSuffix; // " [W/m2]", " [mW/m2]" or " [microW/m2]"
    float LineEndDistance = 0.0f;
    float AxisMaximum = 0.0f; // mW/m2, the rounded maximum of the value axis
};

inline constexpr int kLineChartSegmentsPerPause = 4096;

// Draws the power density (mW/m2) along the line of every checked source of the run on a picture of
// 10000 x 6000 twips (the legend beyond x = 10000): axes, a dotted grid, distance and value labels, the
// unit the size of the values calls for, a legend and the product name. The distances are those of the
// run. A point with the value 0 breaks its curve. A line of one distance draws every point on the value
// axis. `pause`, when given, runs after every kLineChartSegmentsPerPause points of the curves: a long
// line's chart may let the window's events through while it is drawn.
LineChartOutcome DrawLineChart(Canvas& canvas, const LineChartInput& input,
                               const std::function<void()>& pause = {});

} // namespace vorlanta
