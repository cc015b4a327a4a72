#pragma once

#include <QString>
#include <vector>

namespace vorlanta {

// The curve the distance chart window shows: the distances (m) and power densities (mW/m2) of the
// current source's line points, 0 for a point left out inside its validity radius, and the rounded axis
// maxima (both axes start at 0). Replaced as a whole by every Chart command.
struct CurrentCurve {
    std::vector<float> CurveX; // m
    std::vector<float> CurveY; // mW/m2
    int CurvePointCount = 0;
    float CurveXMax = 1.0f; // m
    float CurveYMax = 1.0f; // mW/m2, before any unit switch
    QString CurveLabel;     // the source's name
};

// At most this many curves are kept: one palette colour each.
inline constexpr int kMaxChartMemoryCurves = 40;
inline constexpr char kChartMemoryFullMessage[] = "Chart memory is full (40 curves).";

// The distance chart's memory of earlier curves, kept for the whole run, and the chart window's state
// that outlives the window. The curves are numbered 1..ChartMemoryCount; curve k has
// ChartMemoryPointCounts[k - 1] points, stored after those of curves 1..k - 1. ChartMemoryCount is the
// authority: entries of the arrays beyond it are not curves (a project's opening only sets it to 0).
struct ChartMemory {
    int ChartMemoryCount = 0; // memorised curves
    std::vector<int> ChartMemoryPointCounts;
    std::vector<float> ChartMemoryX; // m
    std::vector<float> ChartMemoryY; // mW/m2; 0 marks a point that is not drawn
    std::vector<int> ChartMemoryCurveIndex;
    std::vector<QString> ChartMemoryLabels;
    std::vector<float> ChartMemoryYMax; // mW/m2

    CurrentCurve Current; // the distance chart window's current curve
};

// Adds a curve after the others (x and y of the same length, ymax in mW/m2). False, with nothing stored,
// when the memory holds kMaxChartMemoryCurves curves already.
bool AppendChartCurve(ChartMemory& memory, const std::vector<float>& x, const std::vector<float>& y,
                      float ymax, const QString& label);
// The memory without curves.
void EmptyChartMemory(ChartMemory& memory);
// Index of the first point of curve k (1..ChartMemoryCount) in the point arrays.
int ChartCurveStart(const ChartMemory& memory, int curve);

} // namespace vorlanta
