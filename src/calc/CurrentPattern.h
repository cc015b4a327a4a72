#pragma once

#include <QString>
#include <array>
#include <vector>

namespace vorlanta {

// One PHI row of a three-dimensional pattern: the record text and 181 values for THETA 0..180.
struct Pattern3DRecord {
    QString text;
    std::array<float, 181> values{};
};

// The pattern loaded last, shared by the whole program (see LoadProjectPattern and the pattern files).
// Angles: VrpTable index 0 front horizon, 90 straight down, 180 back horizon, 270 straight up;
// HrpTable index the azimuth offset clockwise from the antenna's azimuth; Pattern3DTable[PHI] holds
// THETA 0 (straight up) .. 180 (straight down). Index 360 of the cuts repeats 0.
struct PatternMemory {
    std::array<float, 361> VrpTable{};
    std::array<float, 361> HrpTable{};
    std::vector<Pattern3DRecord> Pattern3DTable = std::vector<Pattern3DRecord>(361);
    std::array<float, 361> VrpChartAngles{};
    std::array<float, 361> VrpChartValues{};
    std::array<float, 361> HrpChartAngles{};
    std::array<float, 361> HrpChartValues{};
    float PatternGain = 0.0f;                // dBi
    float PatternHorizontalBeamwidth = 0.0f; // degrees
    QString PatternAntennaName;
    float PatternAntennaHeight = 0.0f;     // mm
    float PatternVerticalBeamwidth = 0.0f; // degrees
    float PatternDowntilt = 0.0f;          // degrees
    float PatternFrequency = 0.0f;         // MHz

    // Whose pattern the tables hold: the order number (Kolejnosc) and pattern file text (VRPfile) of
    // the source it was loaded for. A source is computed with the tables only when they are its own,
    // so a source whose pattern could not be loaded never borrows the one loaded before it.
    // Every writer of the tables calls ForgetSource() first; a load made for a source then calls
    // SetSource() with that source's Kolejnosc and VRPfile once the load has succeeded.
    // The mark names a source only within one project: a failed load leaves it as it was, so a command
    // that loads a source's pattern in order to compute it calls ForgetSource() before it starts, and New,
    // Open and the removal of the marked source forget it too (order numbers come back in another project
    // and after the last source is removed).
    bool HoldsSourcePattern = false;
    int LoadedSourceOrder = 0;
    QString LoadedPatternFile;

    void SetSource(int sourceOrder, const QString& patternFile) {
        HoldsSourcePattern = true;
        LoadedSourceOrder = sourceOrder;
        LoadedPatternFile = patternFile;
    }
    void ForgetSource() {
        HoldsSourcePattern = false;
        LoadedSourceOrder = 0;
        LoadedPatternFile.clear();
    }
    // True when the tables hold the pattern loaded for the source with this Kolejnosc and VRPfile.
    bool HoldsPatternOf(int sourceOrder, const QString& patternFile) const {
        return HoldsSourcePattern && LoadedSourceOrder == sourceOrder && LoadedPatternFile == patternFile;
    }
};

} // namespace vorlanta
