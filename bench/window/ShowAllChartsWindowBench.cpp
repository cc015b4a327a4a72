// "Show all charts" on 40 sources of 1,001 line rows, as a user waits for it: the project opened through
// the main window's Open, tab 1 shown, the button clicked; the figure ends when the command returns with
// the chart window shown. Beside it, in the same run, the command's model part: each source's rows read
// from the working copy, its curve made, added to the chart memory and the chart drawn with every curve so
// far (on the recording canvas). The counter "ratio" is the window's time over the model part's (mean of
// the runs of this program so far), "ratio_one_pass" the same over the model part with the rows read in one
// pass, "gap_ms" the largest gap between the ticks of a 10 ms timer during the command.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "charts/ChartMemory.h"
#include "charts/ChartRows.h"
#include "charts/DistanceChart.h"
#include "charts/ui/Form2.h"
#include "platform/RecordingCanvas.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "project/ProjectSession.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/WindowBench.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta {
namespace {

constexpr int kSources = 40;
constexpr int kRows = 1001;

double modelPartSeconds = 0.0;        // the model part's mean time, for the window's ratio
double onePassModelPartSeconds = 0.0; // the same with the rows read in one pass

// Sources "Source 1".."Source 40" at 100 MHz, 2 m large, each with 1,001 line rows 1 m apart.
test::ProjectBuilder ChartProject() {
    test::ProjectBuilder builder(kSources);
    for (int s = 0; s < kSources; ++s) {
        builder.source(s).Set("Fnad", 100.0f).Set("MaxSizeAntenna", 2.0f);
        const QString name = builder.source(s).name;
        for (int k = 0; k < kRows; ++k)
            builder.AddLinePoint(name, static_cast<float>(k))
                .Set("Odleglosc", db::Value(10.0f + static_cast<float>(k)))
                .Set("FM_S", db::Value(1000.0f / (1.0f + static_cast<float>(k) + static_cast<float>(s))));
    }
    return builder;
}

// The model part: what the command computes and draws, without the windows.
void ModelPart(benchmark::State& state, bool onePass, double& meanSeconds) {
    test::TempWorkingDirectory home;
    const QString password = QStringLiteral("b3nchm4rk0nly00000");
    ChartProject().Write(home.file("charts.exp"), password);
    std::filesystem::copy_file(home.file("charts.exp"), home.file("tmp_charts.exp"));
    ProjectState project;
    ProjectSession session(project);
    session.Bind(home.file("tmp_charts.exp"), password, home.file("charts.exp"));
    const std::array<Rgb, 41> palette{};

    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        ChartMemory memory;
        std::size_t drawn = 0;
        std::optional<ChartRowsBySource> pass;
        if (onePass)
            pass.emplace(session.Database());
        for (int position = 0; position < session.RowCount(); ++position) {
            session.MoveTo(position);
            const QString name = session.Field(0).toString();
            std::vector<DistanceRow> points;
            if (pass) {
                const std::vector<DistanceRow>* found = nullptr;
                if (pass->Find(name, &found) == ChartRowsBySource::Match::Rows)
                    points = *found;
            } else {
                auto rows = session.Database().OpenRecordset(
                    QStringLiteral(
                        "SELECT OdlPoziom, Odleglosc, FM_S FROM Systems2 WHERE Systemname = ? ORDER "
                        "BY OdlPoziom"),
                    {db::Value(name)});
                for (; !rows->IsEof(); rows->MoveNext())
                    points.push_back(
                        {rows->Field(0).toFloat(), rows->Field(1).toFloat(), rows->Field(2).toFloat()});
            }
            const CurrentCurve curve = ChartCurveOfRows(points, 100.0f, 2.0f, true, name);
            if (position + 1 < session.RowCount())
                AppendChartCurve(memory, curve.CurveX, curve.CurveY, curve.CurveYMax, name);
            const DistanceRedrawInput input{
                curve,        memory,
                std::nullopt, std::nullopt,
                true,         std::vector<bool>(static_cast<std::size_t>(memory.ChartMemoryCount), true),
                palette,      11000,
                6000};
            RecordingCanvas canvas(11000, 10200);
            PokazPamiec2(canvas, input);
            drawn += canvas.Items().size();
        }
        benchmark::DoNotOptimize(drawn);
    }
    meanSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9 / static_cast<double>(state.iterations());
}

// Each source's rows by its own lookup, as the command read them before.
void BM_ShowAllChartsModelPart(benchmark::State& state) {
    ModelPart(state, false, modelPartSeconds);
}
BENCHMARK(BM_ShowAllChartsModelPart)->Unit(benchmark::kMillisecond);

// Every source's rows read in one pass, as the command reads them.
void BM_ShowAllChartsModelPartOnePass(benchmark::State& state) {
    ModelPart(state, true, onePassModelPartSeconds);
}
BENCHMARK(BM_ShowAllChartsModelPartOnePass)->Unit(benchmark::kMillisecond);

// The whole command in the main window, started by a click on "Show all charts".
void BM_ShowAllChartsWindow(benchmark::State& state) {
    test::TempWorkingDirectory home;
    AppState app;
    test::ScriptedUserDialogs dialogs;
    dialogs.setAnswerMessagesWithOk(true);
    auto form = std::make_unique<ui::Form1>(app, dialogs);
    form->Form_Load({});
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        state.SkipWithError("the main window was not shown");
        return;
    }
    const std::filesystem::path path = app.Settings.WorkingDirectory / "Charts.exp";
    ChartProject().Write(path, app.Settings.DatabasePassword);
    dialogs.push(QString::fromStdString(path.string()));
    form->Controls().eOpen->trigger();
    if (!form->Project().Session().IsOpen()) {
        state.SkipWithError("the project did not open");
        return;
    }
    form->Controls().SSTab1->setCurrentIndex(1);
    QApplication::processEvents();

    bench::TickGap gap;
    double largestGap = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        gap.Start();
        QTest::mouseClick(form->Controls().Command2, Qt::LeftButton);
        largestGap = std::max(largestGap, gap.StopMs());
        seconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        if (app.Charts.ChartMemoryCount != kSources - 1 ||
            !form->Windows().find<ui::Form2>(QStringLiteral("Form2")))
            state.SkipWithError("the command did not chart every source");
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["gap_ms"] = largestGap;
    const double mean = seconds / static_cast<double>(state.iterations());
    if (modelPartSeconds > 0.0)
        state.counters["ratio"] = mean / modelPartSeconds;
    if (onePassModelPartSeconds > 0.0)
        state.counters["ratio_one_pass"] = mean / onePassModelPartSeconds;
    form->Windows().close(QStringLiteral("Form2"));
    QApplication::processEvents();
    form->Project().Session().MarkSaved();
    form.reset();
}
BENCHMARK(BM_ShowAllChartsWindow)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlanta
