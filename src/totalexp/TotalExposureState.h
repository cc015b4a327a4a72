#pragma once

#include <optional>

#include "totalexp/CurveMemory.h"
#include "totalexp/TotalExposureRun.h"

namespace vorlanta {

// The total exposure's process-wide part: the last run's result and the curve memory.
struct TotalExposureState {
    std::optional<TotalExposureResult> LastRun;
    CurveMemory Memory;
};

} // namespace vorlanta
