#include "line/LineRun.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "calc/PointCalculation.h"
#include "calc/ReferenceLevels.h"
#include "project/RunPreparation.h"
#include "project/SourceRows.h"

namespace vorlanta {

namespace {

constexpr double kLineEndTolerance = 0.001; // m

QString DuplicateNamesMessage(const QStringList& names) {
    return QStringLiteral("Two or more sources have the same name: %1\rGive each source a name of its own "
                          "before the line calculation.")
        .arg(names.join(QStringLiteral(", ")));
}

// Makes the source current again that was current before the run, with its own pattern.
void RestoreCurrentSource(ProjectSession& session, ProjectParts& parts, int position) {
    if (!session.IsOpen() || position < 0 || position >= session.RowCount())
        return;
    session.MoveTo(position);
    const SourceRecord source = session.CurrentSource();
    if (!source.VRPfile.isEmpty() && !parts.pattern.HoldsPatternOf(source.Kolejnosc, source.VRPfile))
        LoadSourcePattern(session, parts, 0);
}

} // namespace

QString WrongLineDataMessage() {
    return QStringLiteral("Wrong data for generate !");
}

bool IsValidLineRange(double from, double to, double step) {
    return std::isfinite(from) && std::isfinite(to) && std::isfinite(step) && from <= to && step > 0;
}

std::vector<float> LineDistances(float from, float to, float step) {
    std::vector<float> distances;
    if (!IsValidLineRange(from, to, step))
        return distances;
    const double end = static_cast<double>(to) + kLineEndTolerance;
    double d = from;
    // A step too small to move d on ends the line at the cap.
    while (d <= end && static_cast<int>(distances.size()) <= kMaxLinePoints) {
        distances.push_back(static_cast<float>(d));
        d += step;
    }
    return distances;
}

QString TooManyLinePointsMessage(double from, double to, double step) {
    const double count = std::floor((to - from + kLineEndTolerance) / step) + 1.0;
    return QStringLiteral("The line has %1 points; at most %2 can be computed.")
        .arg(QString::number(count, 'f', 0))
        .arg(kMaxLinePoints);
}

int CountLinePoints(float from, float to, float step) {
    return static_cast<int>(LineDistances(from, to, step).size());
}

void ComputeLineRows(PointCalculationContext& context, ComputedLineSource& entry,
                     const std::vector<float>& distances, const GeneralDataRecord& line,
                     const std::function<void(const PointRecord&, int)>& afterRow) {
    entry.source.hodb = line.PointHeight;
    entry.source.KierObl = 0.0f;
    const int n = static_cast<int>(distances.size());
    entry.rows.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        PointRecord& row = entry.rows[static_cast<std::size_t>(k)];
        row.Systemname = entry.source.SystemName;
        row.OdlPoziom = distances[static_cast<std::size_t>(k)];
        entry.outcome =
            ComputePointExposure(context, entry.source, row, line, CalculationTab::SelectedSource, false);
        if (afterRow)
            afterRow(row, k);
    }
}

LineRun RunLineCalculation(ProjectSession& session, ProjectParts& parts, LineTotals& totals,
                           const LineRunRequest& request, LineRunHost& host) {
    if (!IsValidLineRange(request.from, request.to, request.step))
        throw LineRunRefused(WrongLineDataMessage());
    if (!session.IsOpen())
        throw LineRunRefused(QStringLiteral("No project is open."));
    const auto stored = [&](const char* name) {
        const db::Value value = session.GeneralField(QString::fromLatin1(name));
        return value.isNull() ? 0.0f : value.toFloat();
    };
    LineRun run;
    run.PointFrom = stored("PointFrom");
    run.PointTo = stored("PointTo");
    run.PointStep = stored("PointStep");
    if (!IsValidLineRange(run.PointFrom, run.PointTo, run.PointStep))
        throw LineRunRefused(WrongLineDataMessage());
    run.Distances = LineDistances(run.PointFrom, run.PointTo, run.PointStep);
    const int n = static_cast<int>(run.Distances.size());
    if (n > kMaxLinePoints)
        throw LineRunRefused(TooManyLinePointsMessage(run.PointFrom, run.PointTo, run.PointStep));
    run.PointCount = n;

    const int remembered = session.CurrentPosition();

    // Line rows belong to their source by name, compared as the database compares texts: each source
    // needs a name of its own. The names are judged before any pattern is read.
    const RunPatternLookup lookup = RunPatternLookupOf(session, parts);
    RunSources prepared = PrepareRunSources(session, lookup, RunPatterns::None);
    if (!prepared.repeatedNames.isEmpty()) {
        RestoreCurrentSource(session, parts, remembered);
        throw LineRunRefused(DuplicateNamesMessage(prepared.repeatedNames));
    }
    const int sourceCount = prepared.Count();
    run.Names = prepared.names;
    run.SourcePointValues.assign(static_cast<std::size_t>(sourceCount) * static_cast<std::size_t>(n + 1),
                                 0.0f);

    // Every source is computed in memory first, each with its own pattern: nothing is computed before
    // every pattern was found, nothing written before every source was computed.
    const GeneralDataRecord general = session.General();
    std::vector<ComputedLineSource> computed(static_cast<std::size_t>(sourceCount));
    std::vector<float> sums(static_cast<std::size_t>(n), 0.0f);
    host.StartProgress(sourceCount * n + 1);
    // The writing takes longer than the calculation: the bar counts every row twice, once computed and
    // once written, in halves of its range, and so moves on while the rows are written too.
    int rowsComputed = 0;
    int rowsWritten = 0;
    const auto showProgress = [&] { host.Progress((rowsComputed + rowsWritten) / 2); };
    try {
        parts.pattern.ForgetSource();
        LoadRunPatterns(session, lookup, prepared);
        if (!prepared.missingPatterns.empty())
            throw LineRunRefused(prepared.MissingPatternsMessage());
        const PatternMemory* lastOwn = nullptr;
        for (int position = 0; position < sourceCount; ++position) {
            PreparedSource& source = prepared.sources[static_cast<std::size_t>(position)];
            ComputedLineSource& entry = computed[static_cast<std::size_t>(position)];
            entry.source = source.record;
            if (source.pattern)
                lastOwn = source.pattern.get();
            // A source without a pattern file reads no pattern.
            const PatternMemory& pattern = source.pattern ? *source.pattern : parts.pattern;
            PointCalculationContext context(parts.calculation, parts.limits, pattern, parts.totals, -1);
            ComputeLineRows(context, entry, run.Distances, general, [&](const PointRecord& row, int k) {
                sums[static_cast<std::size_t>(k)] += row.ThermalPub; // in single precision
                host.RowComputed(row, k, position);
                ++rowsComputed;
                showProgress();
                // A long line lets the window's events through while its source is computed, too.
                if ((k + 1) % ProjectSession::kLineRowsPerPause == 0)
                    host.ProcessEvents();
            });
            // Taken after the calculation, which may have set MaxSizeAntenna from the source's pattern.
            const double radius =
                ValidityRadius(entry.source.Fnad, entry.source.MaxSizeAntenna.value_or(0.0f));
            float* column = run.SourcePointValues.data() +
                            static_cast<std::size_t>(position) * static_cast<std::size_t>(n + 1);
            for (int k = 0; k < n; ++k) {
                const PointRecord& row = entry.rows[static_cast<std::size_t>(k)];
                column[k] = row.Odleglosc > radius ? row.FM_S : 0.0f;
            }
            const double fMHz = entry.source.Fnad;
            const float pi = parts.calculation.PiValue;
            if (PublicDensityLimit(parts.limits, pi, fMHz) == 0 ||
                OccupationalDensityLimit(parts.limits, pi, fMHz) == 0)
                run.NoReferenceLevel << entry.source.SystemName;
            run.MaxSourceHeight = std::max({run.MaxSourceHeight, entry.source.hant, entry.source.hodb});
            host.ProcessEvents();
        }
        // The shared memory holds the last pattern the run loaded, as after loading each in turn.
        if (lastOwn)
            parts.pattern = *lastOwn;
    } catch (...) {
        RestoreCurrentSource(session, parts, remembered);
        throw;
    }

    db::Database& database = session.Database();
    host.ReleaseLineResults();
    try {
        db::Transaction transaction(database);
        session.StoreLineRunSources(computed, general.PointHeight, n > 0);
        // Every row of every source goes, also the rows of sources removed since the last run.
        session.ReplaceLineRows(computed, [&] {
            rowsWritten += ProjectSession::kLineRowsPerPause;
            showProgress();
            host.ProcessEvents();
        });
        rowsWritten = rowsComputed;
        showProgress();
        if (remembered >= 0)
            session.MoveTo(remembered);
        // The all-sources totals as the main tab's calculations leave them.
        host.RecomputeEverySource();
        // Writing a long line's rows to the file takes a while: the window answers meanwhile, the user's
        // input held (the recomputed totals stand from here on: nothing may stop the run now). What it
        // shows is painted first, while the database is free: a row read meanwhile would wait for the
        // write.
        host.ProcessEventsHoldingInput();
        transaction.Commit([&] { host.ProcessEventsHoldingInput(); });
    } catch (...) {
        RestoreCurrentSource(session, parts, remembered);
        host.BindLineResults();
        throw;
    }
    session.MarkChanged();

    if (request.resizeTotals || totals.PointSlots() < n + 1 || totals.RowCount() <= totals.LineTotalsRow)
        totals.Resize(n + 1, std::max(1, totals.LineTotalsRow + 1));
    for (int k = 0; k < n; ++k)
        totals.At(k, totals.LineTotalsRow) = sums[static_cast<std::size_t>(k)];
    RestoreCurrentSource(session, parts, remembered);
    host.BindLineResults();
    return run;
}

} // namespace vorlanta
