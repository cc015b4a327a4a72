// The grid run as a user waits for it: Start clicked in the real grid window until the last row is painted
// (and the main line's rows written), over 1001 x 1001 points (a square of 1000 m in steps of 1 m), beside
// the bare loop of ComputePointExposure over the same points and sources in the same program. Counters:
// the window's time over the bare loop's, and the largest gap between the ticks of a 10 ms timer.

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "grid/GridRun.h"
#include "grid/ui/Form6.h"
#include "platform/Text.h"
#include "program/AppState.h"
#include "project/ProjectSession.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/WindowBench.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta {
namespace {

constexpr double kSide = 1000.0;
constexpr double kStep = 1.0;

// The main window with a project of `sources` sources around the square's centre, open.
struct GridProject {
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<ui::Form1> form;

    explicit GridProject(int sources) {
        test::ProjectBuilder builder(0);
        for (int i = 0; i < sources; ++i)
            builder.AddSource(QStringLiteral("Source %1").arg(i + 1), i + 1)
                .Set("OdlX", db::Value(static_cast<float>(37 * i - 170)))
                .Set("OdlY", db::Value(static_cast<float>(-23 * i + 90)))
                .Set("Azymut", db::Value(static_cast<float>(36 * i)));
        builder.SetGeneral("PointHeight", db::Value(1.5f))
            .SetGeneral("Pkt2Y", db::Value(1.0f))
            .SetGeneral("PointFrom", db::Value(0.0f))
            .SetGeneral("PointTo", db::Value(20.0f))
            .SetGeneral("PointStep", db::Value(5.0f))
            .SetGeneral("SqDim", db::Value(kSide))
            .SetGeneral("StCal", db::Value(kStep));
        const std::filesystem::path file = home.path() / "Grid.exp";
        builder.Write(file, state.Settings.DatabasePassword);
        form = std::make_unique<ui::Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(QString::fromStdString(file.string()));
        form->eOpen_Click();
        dialogs.clear();
    }
    ~GridProject() {
        if (form)
            form->Project().Session().MarkSaved();
    }

    ui::Form6* openWindow() {
        QTest::mouseClick(form->Controls().Command3, Qt::LeftButton);
        return form->Windows().find<ui::Form6>(QStringLiteral("Form6"));
    }

    // Every source at every point of the grid, nothing kept: what the run cannot do without.
    double bareLoopSeconds() {
        ProjectSession& session = form->Project().Session();
        std::vector<GridSource> sources =
            PrepareGridSources(session, {state.Settings.WorkingDirectory, state.Project.ProjectPath},
                               ToWindows1252(state.Settings.PatternScrambleKey));
        const GridResult shape = MakeGridResult(kSide, kStep, 1.5f);
        const std::vector<float> distances =
            GridLineDistances(0.0f, static_cast<float>(kSide), static_cast<float>(kStep));
        ExposureTotals totals;
        QElapsedTimer clock;
        clock.start();
        double sum = 0;
        for (GridSource& source : sources) {
            PointCalculationContext context(state.Calculation, state.Limits, source.pattern, totals, -1);
            PointFields point;
            for (int row = 0; row < shape.cells; ++row) {
                const GeneralDataRecord line = GridRowLine(shape, row);
                for (int k = 0; k < shape.cells; ++k) {
                    point.OdlPoziom = distances[static_cast<std::size_t>(k)];
                    ComputePointExposure(context, source.record, point, line, CalculationTab::SelectedSource,
                                         false);
                    sum += point.ThermalPub;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        return static_cast<double>(clock.nsecsElapsed()) / 1e9;
    }
};

// Start clicked in a new grid window to the last row painted, with `workers` workers (0: every core):
// the seconds it took and the largest tick gap (ms).
struct WindowRun {
    double seconds = 0;
    double gapMs = 0;
    bool complete = false;
};
WindowRun RunInWindow(GridProject& project, int workers) {
    ui::Form6* form6 = project.openWindow();
    form6->Workers = workers;
    auto* start = form6->findChild<QPushButton*>(QStringLiteral("Command1"));
    bench::TickGap ticks;
    QElapsedTimer clock;
    ticks.Start();
    clock.start();
    QTest::mouseClick(start, Qt::LeftButton);
    WindowRun run;
    run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    run.gapMs = ticks.StopMs();
    run.complete = form6->Result().rowsComputed == form6->Result().cells;
    form6->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return run;
}

// Start clicked to the last row painted, for range(0) sources with range(1) workers (0: every core),
// beside the bare loop on one core; with every core also beside the same run with one worker. The CPU
// time is the main thread's: what painting and showing the rows cost it.
void BM_GridWindowStart(benchmark::State& bench) {
    GridProject project(static_cast<int>(bench.range(0)));
    const int workers = static_cast<int>(bench.range(1));
    double bare = 0, window = 0, gap = 0, oneWorker = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        bare += project.bareLoopSeconds();
        if (workers != 1) {
            const WindowRun one = RunInWindow(project, 1);
            oneWorker += one.seconds;
            if (!one.complete)
                bench.SkipWithError("the one-worker run did not reach its last row");
        }
        bench.ResumeTiming();
        const WindowRun run = RunInWindow(project, workers);
        window += run.seconds;
        gap = std::max(gap, run.gapMs);
        if (!run.complete)
            bench.SkipWithError("the run did not reach its last row");
    }
    const double n = static_cast<double>(bench.iterations());
    bench.counters["bare_s"] = bare / n;
    bench.counters["window_s"] = window / n;
    bench.counters["window_over_bare"] = bare > 0 ? window / bare : 0.0;
    bench.counters["largest_tick_gap_ms"] = gap;
    if (workers != 1) {
        bench.counters["one_worker_s"] = oneWorker / n;
        bench.counters["one_worker_over_window"] = window > 0 ? oneWorker / window : 0.0;
    }
}
BENCHMARK(BM_GridWindowStart)
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace vorlanta
