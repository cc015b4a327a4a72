#include "grid/GridRun.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "calc/ProjectPattern.h"
#include "calc/SourceRules.h"
#include "line/LineRun.h"
#include "patterns/PatternLoading.h"
#include "platform/Error.h"
#include "platform/db/Database.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"
#include "project/RunPreparation.h"
#include "project/SourceRows.h"

namespace vorlanta {

std::vector<float> GridLineDistances(float from, float to, float step) {
    return LineDistances(from, to, step);
}

GeneralDataRecord GridRowLine(const GridResult& result, int row) {
    const double x0 = -result.side / 2.0;
    const double y = -result.side / 2.0 + row * result.step;
    GeneralDataRecord line;
    line.Pkt1X = static_cast<float>(x0);
    line.Pkt1Y = static_cast<float>(y);
    line.Pkt2X = static_cast<float>(x0 + result.step);
    line.Pkt2Y = static_cast<float>(y);
    line.PointHeight = result.height;
    return line;
}

QString DuplicateSourceNamesMessage(const QStringList& names) {
    return QStringLiteral("Two or more sources have the same name: %1\rGive each source a name of its own "
                          "before the grid calculation.")
        .arg(names.join(QStringLiteral(", ")));
}

std::vector<GridSource> PrepareGridSources(ProjectSession& session, const PatternPlaces& places,
                                           const QByteArray& patternKey) {
    // A file is looked up quietly and its header texts stay the run's own: the pattern window's texts
    // are not the run's.
    const PatternFileLoader files = [&patternKey](const QString& fileName, int showMessage,
                                                  const PatternPlaces& where, PatternMemory& pattern) {
        QString name = fileName;
        PatternHeaderTexts texts;
        return FindPatternFile(name, showMessage, where) &&
               LoadPatternFile(name, 0, pattern, texts, where, patternKey);
    };
    RunSources prepared =
        PrepareRunSources(session, RunPatternLookup{files, places, patternKey}, RunPatterns::EachOwn);
    if (!prepared.missingPatterns.empty())
        throw Error(prepared.MissingPatternsMessage());
    if (!prepared.repeatedNames.isEmpty())
        throw Error(DuplicateSourceNamesMessage(prepared.repeatedNames));
    std::vector<GridSource> sources(prepared.sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        PreparedSource& from = prepared.sources[i];
        GridSource& source = sources[i];
        source.record = std::move(from.record);
        source.record.KierObl = 0.0f;
        source.validityRadius = from.validityRadius;
        if (from.pattern)
            source.pattern = std::move(*from.pattern);
    }
    return sources;
}

GridRowCalculator::GridRowCalculator(const CalculationSettings& calculation, const LimitsInForce& limits,
                                     std::vector<GridSource>& sources)
    : sources_(sources) {
    contexts_.reserve(sources.size());
    for (GridSource& source : sources)
        contexts_.push_back(
            std::make_unique<PointCalculationContext>(calculation, limits, source.pattern, scratch_, -1));
}

GridRowCalculator::~GridRowCalculator() = default;

void GridRowCalculator::ComputeRow(GridResult& result, int row, const std::function<void()>& afterSource) {
    if (row < 0 || row >= result.Extent())
        return;
    const GeneralDataRecord line = GridRowLine(result, row);
    const std::vector<float> distances =
        GridLineDistances(0.0f, static_cast<float>(result.side), static_cast<float>(result.step));
    // No row holds more than N + 1 points, however the step rounds.
    const int points = std::min<int>(static_cast<int>(distances.size()), result.Extent());
    for (int k = 0; k < points; ++k)
        result.Ref(k, row) = 0.0f;
    PointFields point;
    for (std::size_t s = 0; s < sources_.size(); ++s) {
        GridSource& source = sources_[s];
        PointCalculationContext& context = *contexts_[s];
        for (int k = 0; k < points; ++k) {
            point.OdlPoziom = distances[static_cast<std::size_t>(k)];
            ComputePointExposure(context, source.record, point, line, CalculationTab::SelectedSource, false);
            float& entry = result.Ref(k, row);
            if (entry >= 0.0f && point.Odleglosc > source.validityRadius)
                entry = entry + point.ThermalPub;
            else
                entry = -1.0f;
        }
        if (afterSource)
            afterSource();
    }
    for (int k = 0; k < points; ++k)
        result.maximum = std::max(result.maximum, result.At(k, row));
    result.rowsComputed = std::max(result.rowsComputed, row + 1);
}

void WriteMainLineRows(ProjectSession& session, std::vector<GridSource>& sources,
                       const CalculationSettings& calculation, const LimitsInForce& limits,
                       const GeneralDataRecord& line, double from, double to, double step) {
    if (!IsValidLineRange(from, to, step))
        throw Error(WrongGridDataMessage());
    const std::vector<float> distances =
        LineDistances(static_cast<float>(from), static_cast<float>(to), static_cast<float>(step));
    if (static_cast<int>(distances.size()) > kMaxLinePoints)
        throw Error(TooManyLinePointsMessage(from, to, step));

    // Everything is computed first, by the line run's own computation, then written in one transaction.
    std::vector<ComputedLineSource> computed(sources.size());
    ExposureTotals scratch;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        GridSource& source = sources[s];
        PointCalculationContext context(calculation, limits, source.pattern, scratch, -1);
        computed[s].source = source.record;
        ComputeLineRows(context, computed[s], distances, line);
        source.record = computed[s].source;
    }

    const int remembered = session.CurrentPosition();
    const bool pastLast = session.IsEof();
    db::Transaction transaction(session.Database());
    session.StoreLineRunSources(computed, line.PointHeight, false);
    if (remembered >= 0)
        session.MoveTo(remembered);
    else if (pastLast && session.RowCount() > 0)
        session.MoveNext();
    session.ReplaceLineRows(computed);
    transaction.Commit();
    session.MarkChanged();
}

void RunGrid(ProjectSession& session, const CalculationSettings& calculation, const LimitsInForce& limits,
             std::vector<GridSource>& sources, GridResult& result, const GridRunRequest& request,
             GridRunHost& host) {
    QString failure;
    try {
        GridRowCalculator calculator(calculation, limits, sources);
        const std::function<void()> afterSource = [&host] { host.ProcessEvents(); };
        for (int row = 0; row < result.cells; ++row) {
            if (host.StopRequested()) {
                host.Stopped(result, row);
                break;
            }
            host.RowStarting(result, row);
            calculator.ComputeRow(result, row, afterSource);
            host.RowComputed(result, row);
        }
    } catch (const Error& error) {
        failure = error.description();
    }
    host.RowsEnded();

    // The main window's line comes back whatever happened, then its rows are computed once.
    try {
        db::Transaction transaction(session.Database());
        session.WriteCalculationLine(request.mainLine);
        WriteMainLineRows(session, sources, calculation, limits, session.General(), request.from, request.to,
                          request.step);
        transaction.Commit();
    } catch (const Error& error) {
        if (failure.isEmpty())
            failure = error.description();
    }
    if (!failure.isEmpty())
        throw Error(failure);
}

} // namespace vorlanta
