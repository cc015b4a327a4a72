// The line window's Start on 10 sources x N points, as a user waits for it: the click on "Start" to the
// chart drawn, in the real window over the real main window (offscreen), with a 10 ms timer running
// meanwhile; counter tick_gap_ms is the largest gap between its ticks (target under 200 ms). Beside it the
// model run alone (RunLineCalculation with a bare host) on the same project.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

#include "app/ui/Form1.h"
#include "line/LineRun.h"
#include "line/ui/Form10.h"
#include "platform/Text.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/WindowBench.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta {
namespace {

// With a step of 1 and both ends included, the line has exactly the given number of points: 1000
// gives 0 to 999, the count checked after the run.
test::ProjectBuilder TenSources(int points) {
    test::ProjectBuilder builder(10);
    builder.SetGeneral("PointFrom", 0.0f)
        .SetGeneral("PointTo", static_cast<float>(points - 1))
        .SetGeneral("PointStep", 1.0f)
        .SetGeneral("PointHeight", 2.0f)
        .SetGeneral("Pkt2Y", 1.0f);
    return builder;
}

struct LineWindowSite {
    // Members are destroyed in reverse order, so the folder outlives the state, and both the state
    // and the dialogs outlive the form built on them.
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<ui::Form1> form;

    explicit LineWindowSite(int points) {
        form = std::make_unique<ui::Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        const auto path = state.Settings.WorkingDirectory / "Ten sources.exp";
        TenSources(points).Write(path, state.Settings.DatabasePassword);
        dialogs.setAnswerMessagesWithOk(true);
        // The path has to be queued before eOpen_Click, which takes it as the answer to its file
        // question.
        dialogs.push(QString::fromStdString(path.string()));
        form->eOpen_Click();
        // Empties the record after opening, so the check at the end of the benchmark sees just
        // what the line window and its run bring up.
        dialogs.clear();
        form->mnuCalcLine_Click();
        QApplication::processEvents();
    }
    // The line window closes while the form that registers it still exists. MarkSaved comes before
    // the reset so the project counts as unchanged when the form goes.
    ~LineWindowSite() {
        if (ui::Form10* line = window())
            line->close();
        QApplication::processEvents();
        form->Project().Session().MarkSaved();
        form.reset();
    }
    // Looks the window up afresh on each call and gives null when it is not open; the caller does
    // not own the pointer.
    ui::Form10* window() const { return form->Windows().find<ui::Form10>(QStringLiteral("Form10")); }
};

void BM_LineWindowStart(benchmark::State& state) {
    LineWindowSite site(static_cast<int>(state.range(0)));
    ui::Form10* line = site.window();
    if (!line) {
        state.SkipWithError("no line window");
        return;
    }
    auto* start = line->findChild<QPushButton*>(QStringLiteral("Command1"));
    bench::TickGap gap;
    double largestGap = 0;
    for (auto _ : state) {
        gap.Start();
        // The time runs until mouseClick returns, and the checks below the loop rely on the run
        // being over by then.
        QTest::mouseClick(start, Qt::LeftButton);
        largestGap = std::max(largestGap, gap.StopMs());
    }
    // Tested outside the loop so that it adds nothing to the time. It looks at the state the last
    // run left, and at messages gathered over all runs.
    if (!line->Run() || line->PointCount() != state.range(0) || !site.dialogs.messages().isEmpty())
        state.SkipWithError("the run did not complete");
    state.counters["tick_gap_ms"] = largestGap;
    state.SetLabel("10 sources, target tick gap < 200 ms");
}
BENCHMARK(BM_LineWindowStart)->Arg(1000)->Unit(benchmark::kMillisecond);
// Fixed at one iteration, because the library would otherwise choose the count itself and might
// repeat this long run.
BENCHMARK(BM_LineWindowStart)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same run without the windows: what the model part costs.
class BareHost : public LineRunHost {
public:
    BareHost(ProjectSession& session, ProjectParts& parts) : session_(session), parts_(parts) {}
    void RecomputeEverySource() override {
        const int position = session_.CurrentPosition();
        // The qualified name is needed: inside the class the plain name finds the member, which
        // takes no arguments. The position is put back afterwards because recomputing works
        // through the session's sources; a negative position means there is no row to return to.
        vorlanta::RecomputeEverySource(session_, parts_, false);
        if (position >= 0)
            session_.MoveTo(position);
    }

private:
    // Both are borrowed, so the session and the parts must outlive the host.
    ProjectSession& session_;
    ProjectParts& parts_;
};

void BM_LineRunModel(benchmark::State& state) {
    LineWindowSite site(static_cast<int>(state.range(0)));
    ProjectSession& session = site.form->Project().Session();
    AppState& app = site.state;
    ProjectParts parts{app.Totals,
                       app.CurrentPattern,
                       app.PatternTexts,
                       app.Limits,
                       app.Calculation,
                       app.Charts,
                       app.Settings.WorkingDirectory,
                       app.Settings.DatabasePassword,
                       ToWindows1252(app.Settings.PatternScrambleKey),
                       {}};
    // The same range as the project's own settings: 1000 points run from 0 to 999.
    const double to = static_cast<double>(state.range(0) - 1);
    for (auto _ : state) {
        BareHost host(session, parts);
        benchmark::DoNotOptimize(RunLineCalculation(session, parts, site.state.Line, {0, to, 1, true}, host));
    }
    state.SetLabel("10 sources, the model run alone");
}
BENCHMARK(BM_LineRunModel)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRunModel)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace vorlanta
