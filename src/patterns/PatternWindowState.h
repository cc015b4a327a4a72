#pragma once

#include <QString>
#include <array>

#include "calc/CurrentPattern.h"

namespace vorlanta {

// What the pattern window keeps for the program between its openings: the values of its info table and
// the vertical cut turned for the polar vertical chart.
struct PatternWindowState {
    // Antenna name, dimension (height), gain, horizontal beamwidth, vertical beamwidth, downtilt,
    // frequency; each with its unit.
    std::array<QString, 7> PatternInfoTexts;
    PatternCut VrpPlotValues{};
};

} // namespace vorlanta
