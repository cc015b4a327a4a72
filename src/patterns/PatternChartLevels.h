#pragma once

#include <array>

namespace vorlanta {

// The rings of the polar pattern chart.
struct PatternChartLevels {
    // dB level of ring k, for k = 1..9 (index 0 unused).
    std::array<int, 10> PatternRingLevelsDb{0, 0, -1, -2, -3, -4, -6, -10, -15, -20};
};

} // namespace vorlanta
