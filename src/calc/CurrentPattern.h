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
    float PatternAntennaHeight = 0.0f;       // mm
    float PatternVerticalBeamwidth = 0.0f;   // degrees
    float PatternDowntilt = 0.0f;            // degrees
    float PatternFrequency = 0.0f;           // MHz
};

} // namespace vorlanta
