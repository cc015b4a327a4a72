#pragma once

#include <array>
#include <vector>

namespace vorlanta {

// The exposure quotients of every source and their all-sources totals, in percent, which the main
// window shows under "Simultaneous exposure to multiple sources".
struct ExposureTotals {
    // The four quotients of every source by its position in the source list (from 0): [position][0]
    // thermal public, [1] thermal occupational, [2] stimulation public, [3] stimulation occupational.
    // Written by main-tab calculations only; each total below is the sum of its kind over the sources.
    std::vector<std::array<double, 4>> SourceQuotients = std::vector<std::array<double, 4>>(1);
    float TotalThermalPublic = 0.0f;
    float TotalThermalOccupational = 0.0f;
    float TotalStimulationPublic = 0.0f;
    float TotalStimulationOccupational = 0.0f;
    // The thermal quotients of the source of the last main-tab calculation; 0 after any other one.
    float SourceThermalPublic = 0.0f;
    float SourceThermalOccupational = 0.0f;

    // Before every source is recomputed: the four totals 0 and one zeroed column of SourceQuotients per
    // source (at least one column).
    void ClearSourceQuotients(int sourceCount) {
        TotalThermalPublic = 0.0f;
        TotalThermalOccupational = 0.0f;
        TotalStimulationPublic = 0.0f;
        TotalStimulationOccupational = 0.0f;
        SourceQuotients.assign(static_cast<std::size_t>(sourceCount > 0 ? sourceCount : 1),
                               std::array<double, 4>{});
    }
};

} // namespace vorlanta
