#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "calc/PointCalculation.h"
#include "calc/SourceRules.h"
#include "line/LineTotals.h"
#include "platform/Error.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"

namespace vorlanta {

// The most points a line may have; a longer line is refused before anything changes.
inline constexpr int kMaxLinePoints = 100000;

// Whether from, to and step (m) make a line: from <= to and step > 0, all finite.
bool IsValidLineRange(double from, double to, double step);

// The horizontal distances (m) of the line: d0 = from, d(k+1) = d(k) + step, taken while
// d(k) <= to + 0.001 m, so that a `to` the steps reach only up to rounding still counts. An invalid
// range has none. At most kMaxLinePoints + 1 distances are generated, enough to tell a line that is too
// long.
std::vector<float> LineDistances(float from, float to, float step);
// The number n of those distances (at most kMaxLinePoints + 1).
int CountLinePoints(float from, float to, float step);
// The refusal of a line of more than kMaxLinePoints points, with the number it would have.
QString TooManyLinePointsMessage(double from, double to, double step);

// What a completed line run computed, kept by the windows that show it (they keep its distances even when
// the line is changed afterwards).
struct LineRun {
    float PointFrom = 0.0f; // m
    float PointTo = 0.0f;   // m
    float PointStep = 0.0f; // m
    int PointCount = 0;     // n, points per source
    QStringList Names;      // the sources in list order
    // Power density (mW/m2) of source i at point k, 0 where the point lies within the source's validity
    // radius; points 0..n (slot n stays 0), sources 0..S-1.
    std::vector<float> SourcePointValues;
    float MaxSourceHeight = 0.0f; // m, the largest of 0 and every source's hant and hodb
    // Sources with no reference level at their frequency: their quotients are 0.
    QStringList NoReferenceLevel;

    int SourceCount() const { return static_cast<int>(Names.size()); }
    bool IsEmpty() const { return Names.isEmpty() || PointCount == 0; }
    float Value(int point, int source) const {
        if (point < 0 || point > PointCount || source < 0 || source >= SourceCount())
            return 0.0f;
        return SourcePointValues[static_cast<std::size_t>(source) * static_cast<std::size_t>(PointCount + 1) +
                                 static_cast<std::size_t>(point)];
    }
    // The distance (m) of point k as the run stored it (OdlPoziom), points 0..n-1.
    std::vector<float> Distances;
};

// The window side of a line run.
class LineRunHost {
public:
    virtual ~LineRunHost() = default;
    // The progress bar shows 0 of `maximum` (rows to compute + 1).
    virtual void StartProgress(int maximum) { (void)maximum; }
    // How far the run is: half the rows computed plus half the rows written, so the rows to compute once
    // every row is written.
    virtual void Progress(int rowsDone) { (void)rowsDone; }
    // One computed line row of source `source` (from 0) at point `point` (from 0).
    virtual void RowComputed(const PointRecord& row, int point, int source) {
        (void)row;
        (void)point;
        (void)source;
    }
    // After each source, and every ProjectSession::kLineRowsPerPause rows while a long line is computed
    // and written: pending window events may run (the commands that would change what the run uses are
    // refused meanwhile).
    virtual void ProcessEvents() {}
    // While the run's rows are written to the file at its end: pending window events may run, but none
    // of the user's input, since nothing may change the working copy until that write has ended.
    virtual void ProcessEventsHoldingInput() {}
    // Tab 1's connection to the current source's line rows, let go before Systems2 is rewritten and
    // made again afterwards.
    virtual void ReleaseLineResults() {}
    virtual void BindLineResults() {}
    // Every source computed again on the main tab's terms (each with its own row as the point, the totals
    // refilled), with the ground reflection the main window has; the source current before is current
    // again, by its position.
    virtual void RecomputeEverySource() = 0;
};

// A run that does not start: the text is shown as it is, in a message box with an OK button.
class LineRunRefused : public Error {
public:
    using Error::Error;
};

struct LineRunRequest {
    // The numbers of the from, to and step boxes (m).
    double from = 0;
    double to = 0;
    double step = 0;
    // The line window's entry sizes LineTotals afresh (points 0..n, one row); the main window's sizes it
    // only when it is too small.
    bool resizeTotals = false;
};

// Computes every source at every point of the project's line and replaces Systems2 with one row per
// source and point, in one transaction. Refused (LineRunRefused, nothing changed): an invalid range in
// the boxes or in the stored settings ("Wrong data for generate !"), a line of more than kMaxLinePoints
// points, two sources with the same name, a source whose pattern file is found nowhere (all such sources
// named in one message). Rows are computed without ground reflection. On success LineTotals row
// LineTotalsRow holds the per-point sums of ThermalPub, the source current before is current again, and
// the pattern in memory is its own. Database failures are vorlanta::Error, with everything rolled back.
LineRun RunLineCalculation(ProjectSession& session, ProjectParts& parts, LineTotals& totals,
                           const LineRunRequest& request, LineRunHost& host);

// Computes entry.source at every distance of the line along `line` (its points and observation height),
// on the selected-source terms and without ground reflection: one row per distance, named by the source,
// after hodb became the line's height and KierObl 0 (the run's azimuth). The calculation writes into
// entry.source as it goes; entry.outcome is the last point's. afterRow(row, k) runs after each row. The
// line run and the grid run's main line compute their rows with it.
void ComputeLineRows(PointCalculationContext& context, ComputedLineSource& entry,
                     const std::vector<float>& distances, const GeneralDataRecord& line,
                     const std::function<void(const PointRecord&, int)>& afterRow = {});

// "Wrong data for generate !"
QString WrongLineDataMessage();

} // namespace vorlanta
