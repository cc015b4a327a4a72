#pragma once

// Project files for tests and benchmarks: sources, the GeneralData row and embedded patterns, written
// through CreateProjectDatabase and the database layer, as the program itself writes them.

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/Database.h"

namespace vorlanta::test {

// Field values by field name (matched without regard to case), written in turn over a row's defaults,
// so a later value wins. A null Value (db::Value()) writes Null.
using FieldValues = std::vector<std::pair<QString, db::Value>>;

// The two layouts of an embedded pattern's point rows.
enum class PatternLayout {
    TwoCut, // 722 rows: Kol_rek 0..360 the vertical cut, 361..721 the horizontal cut
    ThreeD, // 65,341 rows: Kol_rek = 181 * PHI + THETA, PHI 0..360 outer, THETA 0..180 inner
};

inline constexpr int kTwoCutPatternRows = 722;
inline constexpr int kThreeDPatternRows = 65341;

int PatternRowCount(PatternLayout layout);

// The embedded pattern of one source: an HRP_VRP_header row and HRP_VRP rows whose Kol is the source's
// Kolejnosc. The fault options make incomplete or disordered patterns for the readers' error tests.
struct PatternSpec {
    PatternLayout layout = PatternLayout::TwoCut;
    std::function<float(int record)> value; // F_value (V/V) of the row with this Kol_rek

    // The header row; its defaults: Antena_name "Panel <Kol>", height 1000 mm, gain 10 dBi, beamwidths
    // 65 and 30 degrees, downtilt 0, 100 MHz.
    bool writeHeader = true;
    FieldValues header;

    // Faults. pointRows: Kol_rek 0..pointRows-1 are written (fewer than the layout holds: the last rows
    // are missing; more: rows beyond the layout follow, their angles continuing the layout's rule).
    std::optional<int> pointRows;
    std::vector<int> missingRecords;  // Kol_rek values left out
    std::vector<int> repeatedRecords; // Kol_rek values written once more, after all the others
    bool reverseInsertion = false;    // insert the rows last to first: the table's own order is not Kol_rek's

    PatternSpec& SetHeader(const char* field, const db::Value& value);
};

// Two-cut patterns: the value by Kol_rek (0..360 vertical cut, 361..721 horizontal cut), or one value.
PatternSpec TwoCutPattern(std::function<float(int record)> value);
PatternSpec TwoCutPattern(float value = 1.0f);
// Three-dimensional patterns: the value by PHI (0..360) and THETA (0..180), or one value.
PatternSpec ThreeDPattern(std::function<float(int phi, int theta)> value);
PatternSpec ThreeDPattern(float value = 1.0f);

// One row of Systems. Defaults: a 1 kW FM transmitter at 100 MHz ("FM", 2 dB/100 m over 50 m of feeder,
// 0.5 dB more, 6 dBd, antenna 30 m high and 2 m large, Hfi 0 dB, Vteta 1, point 2 m high at 20 m), placed
// 10 m east of the one before it, Description "Test source", no VRPfile; the computed fields hold 0 as in
// a new source. With a pattern and no VRPfile of its own it names "panel<Kol>.vlp" or ".vl3".
struct SourceSpec {
    QString name;  // "System name"
    int order = 1; // Kolejnosc, and the Kol of its pattern (set it here, not through Set)
    FieldValues fields;
    std::optional<PatternSpec> pattern;

    SourceSpec& Set(const char* field, const db::Value& value);
    SourceSpec& WithPattern(PatternSpec spec);
};

// One row of Systems2, a point of a source's line results. Defaults: every number 0; the fields given
// are written over them.
struct LinePointSpec {
    QString systemName; // Systemname: the source the point belongs to, by its name
    FieldValues fields;

    LinePointSpec& Set(const char* field, const db::Value& value);
};

// A whole project: its sources, in the order their Systems, header and point rows are inserted, and
// values for the one GeneralData row.
class ProjectBuilder {
public:
    // Sources "Source 1".."Source <sourceCount>" with Kolejnosc 1..sourceCount.
    explicit ProjectBuilder(int sourceCount = 0);

    // A source with the next order number (the largest present + 1) and the name "Source <count>";
    // or one with the given name and order number. The reference holds until the next AddSource.
    SourceSpec& AddSource();
    SourceSpec& AddSource(const QString& name, int order);
    SourceSpec& source(int position) { return sources.at(static_cast<std::size_t>(position)); }

    ProjectBuilder& SetGeneral(const char* field, const db::Value& value);
    // A line point of the source named systemName at OdlPoziom = distanceM (m); rows are inserted in the
    // order they are added. The reference holds until the next AddLinePoint.
    LinePointSpec& AddLinePoint(const QString& systemName, float distanceM);

    // Creates the project file at `path` (which must not exist) and writes the project into it.
    void Write(const std::filesystem::path& path, const QString& password) const;
    // Writes the project into an open project database, in one transaction: the rows of Systems,
    // Systems2, HRP_VRP_header and HRP_VRP are replaced; the first GeneralData row takes the values of
    // `general` and keeps its others (in Write: those of a new file).
    void WriteInto(db::Database& database) const;

    std::vector<SourceSpec> sources;
    std::vector<LinePointSpec> linePoints;
    FieldValues general;
};

// The large projects of the speed benchmarks. 1,000 sources, every other one (500) with an embedded
// two-cut pattern (about 10 MB); 40 sources, every other one (20) with an embedded three-dimensional
// pattern (about 37 MB). Each pattern's values differ from every other's.
ProjectBuilder ManySourcesWithTwoCutPatterns();
ProjectBuilder FewSourcesWithThreeDPatterns();

} // namespace vorlanta::test
