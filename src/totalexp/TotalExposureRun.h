#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

#include "calc/LimitsInForce.h"
#include "platform/Error.h"
#include "project/ProjectSession.h"

namespace vorlanta {

// One drawn segment of the total-exposure chart, in data values: the source's position in the source
// list from 1 (0 for the total curve), then the two points' distances (m) and exposures (%). A row of
// zeros stands for a pair of the total curve that is not drawn.
struct SourceSegment {
    int source = 0;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    bool operator==(const SourceSegment&) const = default;
};

// What a total-exposure run computed from the line rows: the current curve, each source's share and the
// segments of the per-source chart. Kept until the next run, also while its window is closed.
struct TotalExposureResult {
    int Wariant = 1;           // 1 public exposure, any other value occupational
    int CurvePointLast = -1;   // points 0 .. CurvePointLast
    std::vector<float> CurveX; // m
    std::vector<float> CurveY; // %, 0 at an invalid point
    std::vector<bool> CurvePointValid;
    QString CurveLabel;
    double CurveXMax = 1;            // m, the x axis's maximum
    double CurveYMax = 1;            // %, the y axis's maximum
    QStringList SourceNames;         // the run's sources, in list order
    std::vector<bool> SourceHasRows; // per source
    std::vector<float> Quotients;    // (point, source), point-major within each source column
    std::vector<SourceSegment> SourceSegments;
    QStringList NoReferenceLevel; // sources without a reference level at their frequency

    int SourceCount() const { return static_cast<int>(SourceNames.size()); }
    int PointCount() const { return CurvePointLast + 1; }
    // The quotient (%) of source s at point k; 0 outside the matrix.
    float TotalSourceQuotients(int k, int s) const {
        if (k < 0 || k > CurvePointLast || s < 0 || s >= SourceCount())
            return 0.0f;
        return Quotients[static_cast<std::size_t>(s) * static_cast<std::size_t>(PointCount()) +
                         static_cast<std::size_t>(k)];
    }
};

// The rounding of the y axis, in double precision (35 -> 50, 0.03 -> 0.05, 0 -> 1).
double NiceAxisMaximum(double maximum);
// The rounding of the x axis to a whole number 1..10 times a power of ten (99 -> 100, 10.5 -> 20, 0 -> 1).
double DistanceAxisMaximum(double lastDistanceM);
// The curve's label: the working copy's file name without its "tmp_" and its extension, in any case
// (".../Temp/tmp_Site 12.exp" -> "Site 12").
QString CurveLabelFor(const std::filesystem::path& workingCopy);
// The last point index for a line from, to, step (m) with lineRows points per source: the quotient
// (to - from) / step rounded half to even, never below lineRows - 1.
int CurvePointLastFor(double from, double to, double step, int lineRows);
// The exposure quotient (%) of a power density (mW/m2) against a reference level (W/m2); 0 without a level.
double ExposureQuotient(double densityMilliwatts, double levelWatts);

// "Wrong data for generate !", then a line saying what to set: the stored line cannot be a line.
QString WrongTotalExposureDataMessage();
// "Execution of calculation is required"
QString CalculationRequiredMessage();

// A run that does not start; the text is shown as it is.
class TotalExposureRefused : public Error {
public:
    using Error::Error;
};

// The window side of the run.
class TotalExposureHost {
public:
    virtual ~TotalExposureHost() = default;
    virtual void StartProgress(int maximum) { (void)maximum; }
    virtual void Progress(int rowsRead) { (void)rowsRead; }
    // Pending window events may run (at most every few tens of milliseconds).
    virtual void ProcessEvents() {}
};

// Sums, at every point of the stored line, the power-density quotients (%) of every source's line rows:
// public levels for wariant 1, occupational otherwise. Reads the sources on a recordset of its own, so the
// current source stays where it is, and loads no pattern. Refused (TotalExposureRefused): an invalid line
// (WrongTotalExposureDataMessage), two sources with the same name (named), and line rows that do not match
// the stored line ("Execution of calculation is required": no line run, a source without its rows, rows
// at other distances). Database failures are vorlanta::Error.
TotalExposureResult RunTotalExposure(ProjectSession& session, const LimitsInForce& limits, float piValue,
                                     int wariant, TotalExposureHost& host);

} // namespace vorlanta
