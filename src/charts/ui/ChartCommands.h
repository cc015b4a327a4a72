#pragma once

namespace vorlanta::ui {

struct WindowServices;

// "Chart": the current source's line results (tab 1's Data3) as the distance chart, in a chart window
// opened afresh, with the chart memory listed under it. Nothing without a project or without rows.
void ShowDistanceChart(const WindowServices& services);
// "Show all charts": every source with line results charted in turn, all but the last kept in the chart
// memory (emptied first), then the last one's chart with the memory shown. Ends on tab 1 with the first
// source current and its rows bound.
void ShowAllCharts(const WindowServices& services);
// The open chart window's side of a memory emptied elsewhere (a project opened).
void ChartMemoryEmptied(const WindowServices& services);

} // namespace vorlanta::ui
