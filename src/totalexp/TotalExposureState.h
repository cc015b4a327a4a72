#pragma once

#include <optional>

#include "totalexp/CurveMemory.h"
#include "totalexp/TotalExposureRun.h"

namespace vorlanta {

// The total exposure's process-wide part: the last run's result, the curve memory and the flag that keeps
// the window's resize step from redrawing while a run builds its chart.
struct TotalExposureState {
    std::optional<TotalExposureResult> LastRun;
    CurveMemory Memory;
    bool TotalChartBusy = false;
};

} // namespace vorlanta
