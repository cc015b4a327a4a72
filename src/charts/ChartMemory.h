#pragma once

namespace vorlanta {

// The curves the distance chart window keeps from earlier runs.
struct ChartMemory {
    int ChartMemoryCount = 0; // memorised curves
};

} // namespace vorlanta
