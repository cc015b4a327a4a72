#pragma once

#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace vorlanta {

// One PHI row of a three-dimensional pattern: the record text and 181 values for THETA 0..180.
struct Pattern3DRecord {
    QString text;
    std::array<float, 181> values{};
};

// One cut of a two-cut pattern: index 0..360 in whole degrees, 360 repeating 0.
using PatternCut = std::array<float, 361>;
// A three-dimensional pattern: row PHI 0..360 (361 rows as files and the project hold them).
using Pattern3DRows = std::vector<Pattern3DRecord>;

// The pattern loaded last, shared by the whole program (see LoadProjectPattern and the pattern files).
// Angles: VrpTable index 0 front horizon, 90 straight down, 180 back horizon, 270 straight up;
// HrpTable index the azimuth offset clockwise from the antenna's azimuth; Pattern3DTable[PHI] holds
// THETA 0 (straight up) .. 180 (straight down). Index 360 of the cuts repeats 0.
//
// The tables and the gain are what the point calculation uses, so they are written only through the
// Replace/Set functions below, each of which first forgets whose pattern the memory holds: a loader
// that stops half way can never leave a pattern marked as a source's own. A load made for a source
// calls SetSource() with that source's Kolejnosc and VRPfile once it has succeeded. The chart copies
// and the other header values serve the charts and the embedding only and are plain members.
class PatternMemory {
public:
    const PatternCut& VrpTable() const { return vrpTable_; }
    const PatternCut& HrpTable() const { return hrpTable_; }
    const Pattern3DRows& Pattern3DTable() const { return pattern3DTable_; }
    float PatternGain() const { return patternGain_; } // dBi

    void ReplaceCuts(const PatternCut& vrp, const PatternCut& hrp) {
        ForgetSource();
        vrpTable_ = vrp;
        hrpTable_ = hrp;
    }
    void Replace3DTable(Pattern3DRows rows) {
        ForgetSource();
        pattern3DTable_ = std::move(rows);
    }
    void SetPatternGain(float gainDbi) {
        ForgetSource();
        patternGain_ = gainDbi;
    }

    PatternCut VrpChartAngles{};
    PatternCut VrpChartValues{};
    PatternCut HrpChartAngles{};
    PatternCut HrpChartValues{};
    float PatternHorizontalBeamwidth = 0.0f; // degrees
    QString PatternAntennaName;
    float PatternAntennaHeight = 0.0f;     // mm
    float PatternVerticalBeamwidth = 0.0f; // degrees
    float PatternDowntilt = 0.0f;          // degrees
    float PatternFrequency = 0.0f;         // MHz

    // Whose pattern the tables hold: the order number (Kolejnosc) and pattern file text (VRPfile) of
    // the source it was loaded for. A source is computed with the tables only when they are its own,
    // so a source whose pattern could not be loaded never borrows the one loaded before it.
    // The mark names a source only within one project: a failed load leaves it as it was, so a command
    // that loads a source's pattern in order to compute it calls ForgetSource() before it starts, and New,
    // Open and the removal of the marked source forget it too (order numbers come back in another project
    // and after the last source is removed).
    void SetSource(int sourceOrder, const QString& patternFile) {
        holdsSourcePattern_ = true;
        loadedSourceOrder_ = sourceOrder;
        loadedPatternFile_ = patternFile;
    }
    void ForgetSource() {
        holdsSourcePattern_ = false;
        loadedSourceOrder_ = 0;
        loadedPatternFile_.clear();
    }
    bool HoldsSourcePattern() const { return holdsSourcePattern_; }
    int LoadedSourceOrder() const { return loadedSourceOrder_; }
    const QString& LoadedPatternFile() const { return loadedPatternFile_; }
    // True when the tables hold the pattern loaded for the source with this Kolejnosc and VRPfile.
    bool HoldsPatternOf(int sourceOrder, const QString& patternFile) const {
        return holdsSourcePattern_ && loadedSourceOrder_ == sourceOrder && loadedPatternFile_ == patternFile;
    }

private:
    PatternCut vrpTable_{};
    PatternCut hrpTable_{};
    Pattern3DRows pattern3DTable_ = Pattern3DRows(361);
    float patternGain_ = 0.0f;
    bool holdsSourcePattern_ = false;
    int loadedSourceOrder_ = 0;
    QString loadedPatternFile_;
};

} // namespace vorlanta
