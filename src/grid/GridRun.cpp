#include "grid/GridRun.h"

#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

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

namespace {

// Rows `from` and later of the result hold nothing: rows the workers computed but the run did not show.
void ClearRowsFrom(GridResult& result, int from) {
    const std::size_t begin = static_cast<std::size_t>(std::max(0, from)) * result.Extent();
    if (begin < result.values.size())
        std::fill(result.values.begin() + static_cast<std::ptrdiff_t>(begin), result.values.end(), 0.0f);
}

} // namespace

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

namespace faults {
namespace {
std::atomic<const GridRowFailure*> activeRowFailure{nullptr};
} // namespace

GridRowFailure::GridRowFailure(int failingRow, QString text) : row(failingRow), message(std::move(text)) {
    activeRowFailure.store(this);
}

GridRowFailure::~GridRowFailure() {
    activeRowFailure.store(nullptr);
}
} // namespace faults

GridRowCalculator::GridRowCalculator(const CalculationSettings& calculation, const LimitsInForce& limits,
                                     std::vector<GridSource>& sources)
    : sources_(sources) {
    contexts_.reserve(sources.size());
    for (GridSource& source : sources) {
        contexts_.push_back(
            std::make_unique<PointCalculationContext>(calculation, limits, source.pattern, scratch_, -1));
        // A cell keeps the point's distance and thermal exposure only: no two-cut attenuation is read.
        contexts_.back()->hrpAttenuationRead = false;
    }
}

GridRowCalculator::~GridRowCalculator() = default;

void GridRowCalculator::ComputeRow(const GridResult& geometry, int row, float* values,
                                   const std::function<void()>& afterSource) {
    if (row < 0 || row >= geometry.Extent())
        return;
    if (const faults::GridRowFailure* fault = faults::activeRowFailure.load(); fault && fault->row == row)
        throw Error(fault->message);
    const GeneralDataRecord line = GridRowLine(geometry, row);
    const std::vector<float> distances =
        GridLineDistances(0.0f, static_cast<float>(geometry.side), static_cast<float>(geometry.step));
    // No row holds more than N + 1 points, however the step rounds.
    const int points = std::min<int>(static_cast<int>(distances.size()), geometry.Extent());
    std::fill(values, values + geometry.Extent(), 0.0f);
    PointFields point;
    for (std::size_t s = 0; s < sources_.size(); ++s) {
        GridSource& source = sources_[s];
        PointCalculationContext& context = *contexts_[s];
        for (int k = 0; k < points; ++k) {
            point.OdlPoziom = distances[static_cast<std::size_t>(k)];
            ComputePointExposure(context, source.record, point, line, CalculationTab::SelectedSource, false);
            float& entry = values[k];
            if (entry >= 0.0f && point.Odleglosc > source.validityRadius)
                entry = entry + point.ThermalPub;
            else
                entry = -1.0f;
        }
        if (afterSource)
            afterSource();
    }
}

void GridRowCalculator::ComputeRow(GridResult& result, int row, const std::function<void()>& afterSource) {
    if (row < 0 || row >= result.Extent())
        return;
    ComputeRow(result, row, &result.Ref(0, row), afterSource);
    KeepGridRow(result, row);
}

void KeepGridRow(GridResult& result, int row) {
    if (row < 0 || row >= result.Extent())
        return;
    const float* values = &result.Ref(0, row);
    for (int k = 0; k < result.Extent(); ++k)
        result.maximum = std::max(result.maximum, values[k]);
    result.rowsComputed = std::max(result.rowsComputed, row + 1);
}

int GridWorkerCount() {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("VORLANTA_WORKERS", &ok);
    if (ok && wanted >= 1)
        return wanted;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

namespace {

// The rows of one run as its workers compute them: handed out in order, each written into its own row of
// the result, and marked done for the thread that shows them.
class GridRowWorkers {
public:
    GridRowWorkers(const CalculationSettings& calculation, const LimitsInForce& limits,
                   std::vector<GridSource>& sources, GridResult& result, int workers)
        : result_(result), done_(static_cast<std::size_t>(result.cells), 0) {
        workers = std::clamp(workers, 1, std::max(1, result.cells));
        // The first worker computes with the caller's sources, each other one with a copy of its own. Each
        // makes its copy on its own thread (a pattern is large, and the copies are many), and the first
        // waits for them all before it writes into its records.
        copies_.resize(static_cast<std::size_t>(workers - 1));
        calculators_.resize(static_cast<std::size_t>(workers));
        calculators_[0] = std::make_unique<GridRowCalculator>(calculation, limits, sources);
        copiesDue_ = workers - 1;
        threads_.reserve(static_cast<std::size_t>(workers));
        try {
            for (int i = 0; i < workers; ++i)
                threads_.emplace_back([this, i, &calculation, &limits, &sources] {
                    Start(static_cast<std::size_t>(i), calculation, limits, sources);
                });
        } catch (...) {
            // No row is handed out before the first worker is let go: the copies already under way may
            // still be reading the caller's sources, into which it would write.
            last_.store(-1);
            {
                const std::lock_guard lock(mutex_);
                copiesDue_ = 0; // the threads not started make no copy
            }
            changed_.notify_all();
            Finish();
            throw;
        }
    }
    ~GridRowWorkers() { Finish(); }
    GridRowWorkers(const GridRowWorkers&) = delete;
    GridRowWorkers& operator=(const GridRowWorkers&) = delete;

    // Waits up to `wait` for row `row`: true when it is computed. Throws (vorlanta::Error with its
    // description) when the row failed or an earlier one did: the rows before a failing one are all
    // handed out, so they come (or fail) first.
    bool WaitFor(int row, std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, wait,
                          [&] { return failedRow_ <= row || done_[static_cast<std::size_t>(row)]; });
        if (failedRow_ <= row)
            throw Error(failure_);
        return done_[static_cast<std::size_t>(row)] != 0;
    }

    // No row is handed out any more; each worker finishes the row it holds and ends. Waits for them all.
    void Finish() {
        last_.store(-1);
        for (std::thread& thread : threads_)
            if (thread.joinable())
                thread.join();
    }

private:
    void Start(std::size_t worker, const CalculationSettings& calculation, const LimitsInForce& limits,
               const std::vector<GridSource>& sources) {
        if (worker == 0) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return copiesDue_ <= 0; });
        } else {
            std::optional<QString> failure;
            try {
                std::vector<GridSource>& copy = copies_[worker - 1];
                copy = sources;
                calculators_[worker] = std::make_unique<GridRowCalculator>(calculation, limits, copy);
            } catch (...) {
                failure = DescriptionOf(std::current_exception());
            }
            {
                const std::lock_guard lock(mutex_);
                --copiesDue_;
                if (failure)
                    Fail(-1, *failure);
            }
            changed_.notify_all();
            if (failure)
                return;
        }
        Work(*calculators_[worker]);
    }

    // Row `row` failed (-1: a worker could not start): the first failure is kept and no row after it is
    // handed out any more. The rows before it are still computed: the run shows them in order up to the
    // failing one, whose failure it then reports. (A worker may have taken an earlier row and not yet
    // looked at the limit: were the limit put before that row, the row would never come.) Called with the
    // mutex held.
    void Fail(int row, const QString& failure) {
        if (row < failedRow_) {
            failedRow_ = row;
            failure_ = failure.isEmpty() ? QStringLiteral("Unexpected failure.") : failure;
        }
        int limit = last_.load();
        while (limit > row - 1 && !last_.compare_exchange_weak(limit, row - 1)) {
        }
    }

    void Work(GridRowCalculator& calculator) {
        const int extent = result_.Extent();
        for (;;) {
            const int row = next_.fetch_add(1);
            if (row >= result_.cells || row > last_.load())
                return;
            std::optional<QString> failure; // an Error may say nothing: it still fails the row
            try {
                calculator.ComputeRow(result_, row,
                                      result_.values.data() + static_cast<std::size_t>(row) * extent);
            } catch (...) {
                failure = DescriptionOf(std::current_exception());
            }
            {
                const std::lock_guard lock(mutex_);
                if (!failure)
                    done_[static_cast<std::size_t>(row)] = 1;
                else
                    Fail(row, *failure);
            }
            changed_.notify_all();
            if (failure)
                return;
        }
    }

    GridResult& result_;
    std::vector<std::vector<GridSource>> copies_;
    std::vector<std::unique_ptr<GridRowCalculator>> calculators_;
    std::vector<std::thread> threads_;
    std::atomic<int> next_{0};
    std::atomic<int> last_{std::numeric_limits<int>::max()}; // rows beyond it are not handed out
    std::mutex mutex_;
    std::condition_variable changed_;
    int copiesDue_ = 0; // the copies of the sources still being made
    std::vector<char> done_;
    int failedRow_ = std::numeric_limits<int>::max(); // the first row that failed
    QString failure_;
};

} // namespace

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
    // Long enough to cost a waiting thread nothing, short enough for the host's events to flow.
    constexpr std::chrono::milliseconds kWait(2);
    int shown = 0;
    try {
        GridRowWorkers workers(calculation, limits, sources, result,
                               request.workers > 0 ? request.workers : GridWorkerCount());
        for (; shown < result.cells; ++shown) {
            if (host.StopRequested()) {
                workers.Finish();
                host.Stopped(result, shown);
                break;
            }
            host.RowStarting(result, shown);
            host.ProcessEvents();
            // The host's own work fills the waits first; once it has none left, the run sleeps on the row.
            bool idleWork = true;
            while (!workers.WaitFor(shown, idleWork ? std::chrono::milliseconds(0) : kWait)) {
                idleWork = host.IdleWork();
                host.ProcessEvents();
            }
            KeepGridRow(result, shown);
            host.RowComputed(result, shown);
        }
    } catch (...) {
        // Every worker has ended (the workers' destructor waited for them): the rows not shown go.
        ClearRowsFrom(result, shown);
        host.RowsEnded();
        throw;
    }
    ClearRowsFrom(result, shown);
    host.RowsEnded();

    // The main window's line comes back, then its rows are computed once.
    db::Transaction transaction(session.Database());
    session.WriteCalculationLine(request.mainLine);
    WriteMainLineRows(session, sources, calculation, limits, session.General(), request.from, request.to,
                      request.step);
    transaction.Commit();
}

} // namespace vorlanta
