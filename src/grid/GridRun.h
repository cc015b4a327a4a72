#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"
#include "calc/PointCalculation.h"
#include "grid/GridResult.h"
#include "patterns/PatternLookup.h"
#include "project/ProjectSession.h"

namespace vorlanta {

// One source of a grid run: its Systems row as read at the start (empty numbers 0, KierObl 0) and its own
// pattern, loaded once for the whole run.
struct GridSource {
    SourceRecord record;
    PatternMemory pattern;
    double validityRadius = 0.0; // m
};

// The distances of a line from `from` to `to` (m, + 0.001 allowance) in steps of `step`, each the previous
// plus the step in double precision, stored as single.
std::vector<float> GridLineDistances(float from, float to, float step);

// The line of row r of the result: from the square's west edge at Y = -side/2 + r x step towards the east,
// at the result's observation height. As GeneralData holds it (single precision).
GeneralDataRecord GridRowLine(const GridResult& result, int row);

// "Two or more sources have the same name: <names>", naming each once (names compared as the database
// compares them, SourceNameKey).
QString DuplicateSourceNamesMessage(const QStringList& names);

// Reads every source of the open project in the order of the source list, each with its own pattern
// (embedded in the project, else its file looked up in `places`). Nothing of the project or of the
// shared pattern memory changes. Fails (vorlanta::Error) before anything is computed: with the one
// message that names every source whose pattern can be found nowhere, with the message naming sources
// that share a name, or when a pattern file cannot be read.
std::vector<GridSource> PrepareGridSources(ProjectSession& session, const PatternPlaces& places,
                                           const QByteArray& patternKey);

// Computes rows of a grid: every source along the row's line, each with its own pattern, summed per point
// in the source order. Touches no database, window or shared total.
class GridRowCalculator {
public:
    GridRowCalculator(const CalculationSettings& calculation, const LimitsInForce& limits,
                      std::vector<GridSource>& sources);
    ~GridRowCalculator();

    // Fills row `row` of the result (points beyond N are not kept), then raises the result's maximum
    // and counts the row. afterSource runs after each source (to let window events through).
    void ComputeRow(GridResult& result, int row, const std::function<void()>& afterSource = {});

private:
    std::vector<GridSource>& sources_;
    ExposureTotals scratch_; // the calculation's own totals: the program's stay untouched
    std::vector<std::unique_ptr<PointCalculationContext>> contexts_;
};

// What the run writes back when it ends: every source's empty placement fields are repaired
// (RepairEmptyPlacementFields), its hodb becomes the line's observation height and KierObl 0, and
// Systems2 holds one row per source and distance of the line, computed. One transaction on the session's
// working copy; counted as a change.
// Fails (vorlanta::Error) with WrongGridDataMessage for an invalid line (nothing written), or when the
// database refuses (nothing written).
void WriteMainLineRows(ProjectSession& session, std::vector<GridSource>& sources,
                       const CalculationSettings& calculation, const LimitsInForce& limits,
                       const GeneralDataRecord& line, double from, double to, double step);

// The window side of a grid run: it shows each finished row and the progress, and says when to stop.
class GridRunHost {
public:
    virtual ~GridRunHost() = default;
    // Row `row` is about to be computed along GridRowLine(result, row).
    virtual void RowStarting(const GridResult& result, int row) {
        (void)result;
        (void)row;
    }
    // Row `row` is computed into the result and the result's maximum raised: paint it, show progress.
    virtual void RowComputed(const GridResult& result, int row) = 0;
    // Between the sources of a row: pending window events may run (Stop, the close box).
    virtual void ProcessEvents() {}
    // Asked before each row: true ends the row loop (Stop, the window closed).
    virtual bool StopRequested() = 0;
    // The row loop ended before row `row` because the host asked it to stop.
    virtual void Stopped(const GridResult& result, int row) {
        (void)result;
        (void)row;
    }
    // The row loop is over (finished, stopped or failed); the main line's rows come next.
    virtual void RowsEnded() {}
};

// What a grid run needs besides its sources and its result.
struct GridRunRequest {
    // The main window's calculation line as shown at Start: written back into GeneralData when the rows
    // are done, and its rows computed once.
    CalculationLineFields mainLine;
    // The main line's from, to and step (m) as its boxes show them.
    double from = 0;
    double to = 0;
    double step = 0;
};

// Computes the rows of `result` (its geometry fixed by the caller) in order, from row 0, each with every
// source of `sources` (PrepareGridSources), until the last or until the host asks to stop; the rows not
// reached stay 0 and uncounted. Then, whatever ended the loop, the main line is written back into
// GeneralData and its rows into Systems2 (WriteMainLineRows), in one transaction: a failure there rolls
// both back. Fails (vorlanta::Error) with the first failure, of a row or of the writes, after both were
// tried.
void RunGrid(ProjectSession& session, const CalculationSettings& calculation, const LimitsInForce& limits,
             std::vector<GridSource>& sources, GridResult& result, const GridRunRequest& request,
             GridRunHost& host);

} // namespace vorlanta
