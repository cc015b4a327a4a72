/*
 * Computes the total exposure along the calculation line from the rows that earlier line runs
 * stored for each source. RunTotalExposure first checks the session, the line's range and the
 * source names, then reads the rows of all sources and refuses the run unless they match the line
 * point by point. Only then does it turn densities into percentages of the limit, add them up per
 * point and build the segments for drawing. A refusal is thrown as TotalExposureRefused, so no
 * partial result reaches the caller. The small functions supply the axis maxima, the curve's label
 * and the index of the last point.
 */
#include "totalexp/TotalExposureRun.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

#include "calc/ReferenceLevels.h"
#include "calc/SourceRules.h"
#include "charts/NiceScale.h"
#include "line/LineRun.h"
#include "platform/Text.h"
#include "project/RunPreparation.h"

namespace vorlanta {

namespace {

constexpr double kDistanceTolerance = 0.001; // m: a stored row's distance against the line's
// Least time between two ProcessEvents calls; it is tested once per source, so a long source can
// stretch it.
constexpr qint64 kEventIntervalMs = 20;

// The two distances serve different tests: the first ties the row to its point on the line, the
// second is held against the source's validity radius.
struct LineRow {
    float distance = 0;  // OdlPoziom, m
    float odleglosc = 0; // distance from the antenna, m
    float density = 0;   // FM_S, mW/m2
};

float FloatOf(const db::Value& value) {
    return value.isNull() ? 0.0f : value.toFloat();
}

// The order by OdlPoziom matters: the caller pairs row k with point k of the line. Null fields
// become 0.
std::vector<LineRow> ReadLineRows(db::Database& database, const QString& name) {
    std::vector<LineRow> rows;
    auto recordset = database.OpenRecordset(
        QStringLiteral(
            "SELECT OdlPoziom, Odleglosc, FM_S FROM Systems2 WHERE Systemname = ? ORDER BY OdlPoziom"),
        {name});
    for (; !recordset->IsEof(); recordset->MoveNext())
        rows.push_back(
            {FloatOf(recordset->Field(0)), FloatOf(recordset->Field(1)), FloatOf(recordset->Field(2))});
    return rows;
}

} // namespace

QString WrongTotalExposureDataMessage() {
    return WrongLineDataMessage() +
           QStringLiteral("\rSet the calculation line's distances on the tab \"Antenna orientation\" (from "
                          "not above to, a step above 0) and run the line calculations again.");
}

QString CalculationRequiredMessage() {
    return QStringLiteral("Execution of calculation is required");
}

double NiceAxisMaximum(double maximum) {
    return NiceScaleMaximum<double>(maximum);
}

double DistanceAxisMaximum(double lastDistanceM) {
    // An infinite value would never leave the loop below, as dividing it by 10 changes nothing.
    if (!std::isfinite(lastDistanceM))
        return 1.0;
    double d = lastDistanceM;
    int e = 0;
    // Brings the value down to at most 10 and counts the powers of ten: 250 becomes 2.5 with e =
    // 2, is rounded up to 3 and gives 300. The strict test stops 100 at 10 with e = 1, so it stays
    // 100.
    while (d / 10.0 > 1.0) {
        d /= 10.0;
        ++e;
    }
    double whole = d;
    if (d >= 0.0)
        whole = std::clamp(std::ceil(d), 1.0, 10.0);
    return whole * std::pow(10.0, e);
}

QString CurveLabelFor(const std::filesystem::path& workingCopy) {
    QString name = QString::fromStdString(workingCopy.filename().string());
    // Where the platform does not treat a backslash as a separator, filename() leaves the folders
    // in the name, so they are cut here, before the prefix test that needs the bare name.
    const int backslash = name.lastIndexOf(QLatin1Char('\\'));
    if (backslash >= 0)
        name = name.mid(backslash + 1);
    if (name.startsWith(QStringLiteral("tmp_"), Qt::CaseInsensitive))
        name = name.mid(4);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is not taken as the start of an extension, since cutting there would
    // leave an empty label. "tmp_Mast.mdb" becomes "Mast".
    if (dot > 0)
        name = name.left(dot);
    return name;
}

int CurvePointLastFor(double from, double to, double step, int lineRows) {
    const double n = (to - from) / step;
    // The range is tested before the cast because a non-finite or huge quotient has no valid int
    // value. From 0 to 11 by 3 gives 3.67, rounded to 4; with 4 rows (0 to 3), point 4 then has no
    // row. The maximum below keeps the index from falling short of the rows.
    int last = std::isfinite(n) && n > -1.0 && n < kMaxLinePoints ? static_cast<int>(VbRound(n)) : -1;
    return std::max(last, lineRows - 1);
}

double ExposureQuotient(double densityMilliwatts, double levelWatts) {
    // mW/m2 over W/m2, in percent; without a level the source adds nothing rather than dividing by 0.
    return levelWatts > 0 ? 0.1 * densityMilliwatts / levelWatts : 0.0;
}

TotalExposureResult RunTotalExposure(ProjectSession& session, const LimitsInForce& limits, float piValue,
                                     int wariant, TotalExposureHost& host) {
    if (!session.IsOpen())
        throw TotalExposureRefused(CalculationRequiredMessage());
    // A null field reads as 0, so an unset range goes to the check below like any other numbers.
    const auto stored = [&](const char* name) {
        const db::Value value = session.GeneralField(QString::fromLatin1(name));
        return value.isNull() ? 0.0f : value.toFloat();
    };
    const struct {
        float PointFrom, PointTo, PointStep;
    } general{stored("PointFrom"), stored("PointTo"), stored("PointStep")};
    if (!IsValidLineRange(general.PointFrom, general.PointTo, general.PointStep))
        throw TotalExposureRefused(WrongTotalExposureDataMessage());
    const std::vector<float> distances = LineDistances(general.PointFrom, general.PointTo, general.PointStep);
    const int n = static_cast<int>(distances.size());
    if (n > kMaxLinePoints)
        throw TotalExposureRefused(CalculationRequiredMessage());

    db::Database& database = session.Database();
    // The sources in list order, read apart from the main window's current source; no pattern is read.
    RunSources prepared = PrepareRunSources(session, RunPatternLookup{}, RunPatterns::None);
    TotalExposureResult result;
    result.Wariant = wariant;
    result.CurveLabel = CurveLabelFor(session.WorkingCopyPath());
    result.SourceNames = prepared.names;
    // Rows are looked up by system name alone, so sources sharing a name would each read the rows
    // of both.
    if (!prepared.repeatedNames.isEmpty())
        throw TotalExposureRefused(
            QStringLiteral("Two or more sources have the same name: %1\rGive each source a name of its own "
                           "and run the line calculations again.")
                .arg(prepared.RepeatedNamesText()));
    std::vector<SourceRecord> sources;
    sources.reserve(prepared.sources.size());
    for (PreparedSource& source : prepared.sources)
        sources.push_back(std::move(source.record));
    const int sourceCount = static_cast<int>(sources.size());

    // Every source's rows must be those of a line run on the stored line: one per point, at its distance.
    std::vector<std::vector<LineRow>> rows(static_cast<std::size_t>(sourceCount));
    // Each source counts n twice, once when its rows are read and once when they are evaluated;
    // rowsRead runs on through both loops.
    host.StartProgress(2 * n * sourceCount);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    int rowsRead = 0;
    for (int s = 0; s < sourceCount; ++s) {
        rows[static_cast<std::size_t>(s)] =
            ReadLineRows(database, sources[static_cast<std::size_t>(s)].SystemName);
        const std::vector<LineRow>& own = rows[static_cast<std::size_t>(s)];
        // This check lets the later loops index every source's rows from 0 to n - 1 without
        // further tests.
        if (static_cast<int>(own.size()) != n)
            throw TotalExposureRefused(CalculationRequiredMessage());
        for (int k = 0; k < n; ++k) {
            if (std::abs(static_cast<double>(own[static_cast<std::size_t>(k)].distance) -
                         distances[static_cast<std::size_t>(k)]) > kDistanceTolerance)
                throw TotalExposureRefused(CalculationRequiredMessage());
        }
        rowsRead += n;
        host.Progress(rowsRead);
        if (sinceEvents.elapsed() >= kEventIntervalMs) {
            host.ProcessEvents();
            sinceEvents.restart();
        }
    }

    const int last = CurvePointLastFor(general.PointFrom, general.PointTo, general.PointStep, n);
    const std::size_t points = static_cast<std::size_t>(last + 1);
    result.CurvePointLast = last;
    result.CurveX.assign(points, 0.0f);
    result.CurveY.assign(points, 0.0f);
    result.CurvePointValid.assign(points, false);
    result.SourceHasRows.assign(static_cast<std::size_t>(sourceCount), n > 0);
    // One block of points values per source, so source s at point k is element s * points + k:
    // with 5 points, source 2 at point 3 is element 13.
    result.Quotients.assign(points * static_cast<std::size_t>(sourceCount), 0.0f);
    // A point without line rows (past the line's last distance) stays invalid at 0.
    for (int k = 0; k < n; ++k) {
        result.CurvePointValid[static_cast<std::size_t>(k)] = true;
        // Any source's rows would do, as they all agree with the line within the tolerance;
        // without sources the line's own distances are used.
        result.CurveX[static_cast<std::size_t>(k)] = rows.empty()
                                                         ? distances[static_cast<std::size_t>(k)]
                                                         : rows[0][static_cast<std::size_t>(k)].distance;
    }

    double xInput = 0;
    for (int s = 0; s < sourceCount; ++s) {
        const SourceRecord& source = sources[static_cast<std::size_t>(s)];
        const double f = source.Fnad;
        const double level = wariant == 1 ? PublicDensityLimit(limits, piValue, f)
                                          : OccupationalDensityLimit(limits, piValue, f);
        // Such a source adds 0 to the total, so its name is recorded to tell this from a real 0.
        // The negated test also catches NaN.
        if (f > 0 && !(level > 0))
            result.NoReferenceLevel << source.SystemName;
        const double radius = ValidityRadius(f, source.MaxSizeAntenna.value_or(0.0f));
        float* column = result.Quotients.data() + static_cast<std::size_t>(s) * points;
        const std::vector<LineRow>& own = rows[static_cast<std::size_t>(s)];
        for (int k = 0; k < n; ++k) {
            const LineRow& row = own[static_cast<std::size_t>(k)];
            if (row.odleglosc <= radius) {
                // One source within its radius makes the total invalid at this point for good, but
                // the other sources still add to CurveY and keep their own quotients there.
                result.CurvePointValid[static_cast<std::size_t>(k)] = false;
                continue;
            }
            if (f > 0) {
                const float q = static_cast<float>(ExposureQuotient(row.density, level));
                result.CurveY[static_cast<std::size_t>(k)] += q; // in single precision
                column[k] = q;
            }
        }
        if (n > 0)
            xInput = own.back().distance;

        // The source's own curve: a segment ends at every row outside the radius whose earlier row has a
        // quotient, so a source that stores 0 in its near field starts its curve past it.
        const int number = s + 1;
        for (int k = 1; k < n; ++k) {
            const LineRow& row = own[static_cast<std::size_t>(k)];
            // Worked out again from the density, because column holds 0 inside the radius. A
            // segment may therefore start at a row inside the radius, as long as it ends outside.
            const double previous =
                f > 0 ? ExposureQuotient(own[static_cast<std::size_t>(k - 1)].density, level) : 0;
            const double q = f > 0 ? ExposureQuotient(row.density, level) : 0;
            if (row.odleglosc > radius && f * previous != 0)
                result.SourceSegments.push_back({number, own[static_cast<std::size_t>(k - 1)].distance,
                                                 static_cast<float>(previous), row.distance,
                                                 static_cast<float>(q)});
        }
        rowsRead += n;
        host.Progress(rowsRead);
        if (sinceEvents.elapsed() >= kEventIntervalMs) {
            host.ProcessEvents();
            sinceEvents.restart();
        }
    }

    double ymax = 0;
    for (int k = 0; k <= last; ++k) {
        // The maximum is taken before an invalid point is cleared: the other sources' curves are
        // still drawn there, and their sum has to count for the y axis.
        ymax = std::max(ymax, static_cast<double>(result.CurveY[static_cast<std::size_t>(k)]));
        if (!result.CurvePointValid[static_cast<std::size_t>(k)])
            result.CurveY[static_cast<std::size_t>(k)] = 0.0f;
    }
    // The total curve joins valid neighbours; a pair it does not draw keeps its row of zeros.
    if (sourceCount > 0) {
        // Appended after the segments of the sources, with number 0. It runs to n, not to last,
        // because points without rows are never valid.
        for (int k = 1; k < n; ++k) {
            SourceSegment segment;
            const auto i = static_cast<std::size_t>(k);
            if (result.CurvePointValid[i - 1] && result.CurvePointValid[i])
                segment = {0, result.CurveX[i - 1], result.CurveY[i - 1], result.CurveX[i], result.CurveY[i]};
            result.SourceSegments.push_back(segment);
        }
    }
    result.CurveYMax = NiceAxisMaximum(ymax);
    // xInput is the last distance of the last source read, or 0 without sources, which gives an
    // axis of 1.
    result.CurveXMax = DistanceAxisMaximum(xInput);
    return result;
}

} // namespace vorlanta
