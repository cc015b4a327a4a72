/*
 * Stores curves back to back in flat arrays, where the count alone says how many are valid.
 * Appending first trims the arrays to that count, then adds the new curve's entries and points, so
 * the arrays stay in step. Emptying is the same trim with a count of 0, and a curve's first point
 * is found by summing the lengths before it.
 */
#include "charts/ChartMemory.h"

#include <algorithm>
#include <numeric>

namespace vorlanta {

namespace {

// The arrays cut back to the curves that count (after an emptying that set only the count).
void TrimToCount(ChartMemory& memory) {
    const auto count = static_cast<std::size_t>(std::max(memory.ChartMemoryCount, 0));
    memory.ChartMemoryPointCounts.resize(count, 0);
    memory.ChartMemoryLabels.resize(count);
    memory.ChartMemoryYMax.resize(count, 0.0f);
    // The point counts must already be cut here, or the points of dropped curves would be kept.
    const auto points = static_cast<std::size_t>(
        std::accumulate(memory.ChartMemoryPointCounts.begin(), memory.ChartMemoryPointCounts.end(), 0));
    memory.ChartMemoryX.resize(points, 0.0f);
    memory.ChartMemoryY.resize(points, 0.0f);
    memory.ChartMemoryCurveIndex.resize(points, 0);
}

} // namespace

bool AppendChartCurve(ChartMemory& memory, const std::vector<float>& x, const std::vector<float>& y,
                      float ymax, const QString& label) {
    if (memory.ChartMemoryCount >= kMaxChartMemoryCurves)
        return false;
    TrimToCount(memory);
    const int curve = ++memory.ChartMemoryCount;
    // The shorter vector sets the length, so the three point arrays stay equally long.
    const std::size_t count = std::min(x.size(), y.size());
    memory.ChartMemoryPointCounts.push_back(static_cast<int>(count));
    memory.ChartMemoryX.insert(memory.ChartMemoryX.end(), x.begin(), x.begin() + static_cast<long>(count));
    memory.ChartMemoryY.insert(memory.ChartMemoryY.end(), y.begin(), y.begin() + static_cast<long>(count));
    memory.ChartMemoryCurveIndex.insert(memory.ChartMemoryCurveIndex.end(), count, curve);
    memory.ChartMemoryYMax.push_back(ymax);
    memory.ChartMemoryLabels.push_back(label);
    return true;
}

void EmptyChartMemory(ChartMemory& memory) {
    memory.ChartMemoryCount = 0;
    TrimToCount(memory);
}

int ChartCurveStart(const ChartMemory& memory, int curve) {
    int start = 0;
    // With point counts 3, 5 and 2, curve 3 starts at 3 + 5 = 8.
    for (int k = 1; k < curve && k <= memory.ChartMemoryCount; ++k)
        start += memory.ChartMemoryPointCounts[static_cast<std::size_t>(k - 1)];
    return start;
}

} // namespace vorlanta
