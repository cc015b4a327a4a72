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
// in the source order. Touches no database, window or shared total. The calculation writes into the
// sources' records and reads their patterns, so a calculator belongs to one thread with its own sources.
class GridRowCalculator {
public:
    GridRowCalculator(const CalculationSettings& calculation, const LimitsInForce& limits,
                      std::vector<GridSource>& sources);
    ~GridRowCalculator();

    // Computes row `row` of a grid of `geometry`'s shape into `values` (geometry.Extent() entries; the
    // points beyond the row's line get 0) and touches nothing else of the result, so rows can be computed
    // side by side. afterSource runs after each source.
    void ComputeRow(const GridResult& geometry, int row, float* values,
                    const std::function<void()>& afterSource = {});
    // Fills row `row` of the result (points beyond N are not kept), then raises the result's maximum
    // and counts the row (KeepGridRow).
    void ComputeRow(GridResult& result, int row, const std::function<void()>& afterSource = {});

private:
    std::vector<GridSource>& sources_;
    ExposureTotals scratch_; // the calculation's own totals: the program's stay untouched
    std::vector<std::unique_ptr<PointCalculationContext>> contexts_;
};

// Row `row` of the result holds its computed values: the result's maximum is raised by them and the rows
// up to this one are counted.
void KeepGridRow(GridResult& result, int row);

// How many workers compute a grid's rows side by side: the environment variable VORLANTA_WORKERS when it
// holds a whole number of at least 1, else every core of the machine.
int GridWorkerCount();

namespace faults {
// Test-only: while an object lives, the computation of row `row` of every grid run fails with
// vorlanta::Error(message), as a fault of the calculation would, in the worker that computes it. Plain
// code in the library: nothing makes one but a test, and with none each row costs one load of a pointer.
class GridRowFailure {
public:
    GridRowFailure(int row, QString message);
    ~GridRowFailure();
    GridRowFailure(const GridRowFailure&) = delete;
    GridRowFailure& operator=(const GridRowFailure&) = delete;

    const int row;
    const QString message;
};
} // namespace faults

// What the run writes back when it ends: every source's empty placement fields are repaired
// (RepairEmptyPlacementFields), its hodb becomes the line's observation height and KierObl 0, and
// Systems2 holds one row per source and distance of the line, computed. One transaction on the session's
// working copy; counted as a change.
// Fails (vorlanta::Error) with WrongGridDataMessage for an invalid line (nothing written), or when the
// database refuses (nothing written).
void WriteMainLineRows(ProjectSession& session, std::vector<GridSource>& sources,
                       const CalculationSettings& calculation, const LimitsInForce& limits,
                       const GeneralDataRecord& line, double from, double to, double step);

// The window side of a grid run: it shows each finished row and the progress, and says when to stop. The
// run calls it on the thread that called RunGrid only, in row order, while workers compute the rows.
class GridRunHost {
public:
    virtual ~GridRunHost() = default;
    // Row `row` is the next to be shown (along GridRowLine(result, row)); the run waits for it.
    virtual void RowStarting(const GridResult& result, int row) {
        (void)result;
        (void)row;
    }
    // Row `row` is computed into the result and the result's maximum raised: paint it, show progress.
    virtual void RowComputed(const GridResult& result, int row) = 0;
    // While the run waits for a row (at least once for each): pending window events may run (Stop, the
    // close box).
    virtual void ProcessEvents() {}
    // While the run waits for a row and the host said more of it remains: a short piece of the host's own
    // work that can wait (painting the rows shown, say). True while more remains.
    virtual bool IdleWork() { return false; }
    // Asked before each row: true ends the row loop (Stop, the window closed).
    virtual bool StopRequested() = 0;
    // The row loop ended before row `row` because the host asked it to stop.
    virtual void Stopped(const GridResult& result, int row) {
        (void)result;
        (void)row;
    }
    // The row loop is over (finished, stopped or failed) and every worker has ended; the main line's rows
    // come next unless a row failed.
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
    // How many workers compute the rows side by side (each with its own copy of the sources and their
    // patterns); 0: GridWorkerCount(). Never more than there are rows.
    int workers = 0;
};

// Computes the rows of `result` (its geometry fixed by the caller) from row 0, each with every source of
// `sources` (PrepareGridSources), until the last or until the host asks to stop; the rows are handed out
// to request.workers workers in order and shown in order as they complete. A stop asked for before row r
// keeps rows 0..r-1 (the workers finish the rows they hold, which are dropped); the rows not shown stay 0
// and uncounted. Then the main line is written back into GeneralData and its rows into Systems2
// (WriteMainLineRows), in one transaction: a failure there rolls both back. A failing row (or host) ends
// the row loop at once and nothing is written: the project stays as it was. Every worker has ended
// before the host hears RowsEnded. Fails (vorlanta::Error) with the first failure.
void RunGrid(ProjectSession& session, const CalculationSettings& calculation, const LimitsInForce& limits,
             std::vector<GridSource>& sources, GridResult& result, const GridRunRequest& request,
             GridRunHost& host);

} // namespace vorlanta
