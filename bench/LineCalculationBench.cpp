// The line calculations on 10 sources and a line of 1000 points: the run (every source at every point,
// Systems2 rewritten in one transaction; target under 400 ms), the chart redraw (under 20 ms), the top view
// with a pattern (under 10 ms) and the line window's CSV text and file (under 50 ms). The drawings are
// measured on the recording canvas (the primitives the window paints). Real files in a temporary folder.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"
#include "charts/ChartMemory.h"
#include "line/LineChart.h"
#include "line/LineCsv.h"
#include "line/LineRun.h"
#include "line/LineTopView.h"
#include "platform/RecordingCanvas.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

const QString kPassword = QStringLiteral("b3oxjb8qh2cda49569");
const QByteArray kKey = QByteArrayLiteral("b3nchK3y0nly000");

// A complete opened project for one benchmark. Members are initialised in the order declared, and
// home needs folder, session needs project and parts needs nearly all of them, so the order
// matters. Destruction runs in reverse, which removes the temporary folder last.
struct Site {
    QTemporaryDir folder;
    std::filesystem::path home{folder.path().toStdString()};
    ProjectState project;
    ProjectSession session{project};
    ExposureTotals totals;
    PatternMemory pattern;
    PatternHeaderTexts patternTexts;
    LimitsInForce limits;
    CalculationSettings calculation;
    ChartMemory charts;
    ProjectParts parts{totals, pattern, patternTexts, limits, calculation, charts, home, kPassword, kKey, {}};
    LineTotals lineTotals;

    Site() {
        test::ProjectBuilder builder(10);
        // From 0 to 999 in steps of 1 makes 1000 points, the same range that RunOnce passes to the
        // run.
        builder.SetGeneral("PointFrom", 0.0f)
            .SetGeneral("PointTo", 999.0f)
            .SetGeneral("PointStep", 1.0f)
            .SetGeneral("PointHeight", 2.0f)
            .SetGeneral("Pkt2Y", 1.0f);
        const QString file = QString::fromStdString((home / "ten sources.exp").string());
        builder.Write(file.toStdString(), kPassword);
        OpenProject(session, parts, file);
    }
};

// Gives the line run its way back to recompute the sources. It holds references only, so the
// session and parts must outlive it.
class Host : public LineRunHost {
public:
    Host(ProjectSession& session, ProjectParts& parts) : session_(session), parts_(parts) {}
    void RecomputeEverySource() override {
        // The position is remembered because recomputing every source may leave the session on
        // another one; a negative position is not restored.
        const int position = session_.CurrentPosition();
        // The qualification is required: inside this class the plain name finds the member
        // function, which takes no arguments.
        vorlanta::RecomputeEverySource(session_, parts_, false);
        if (position >= 0)
            session_.MoveTo(position);
    }

private:
    ProjectSession& session_;
    ProjectParts& parts_;
};

// The host lives just for this call, while lineTotals belongs to the site and carries over from
// one run to the next.
LineRun RunOnce(Site& site) {
    Host host(site.session, site.parts);
    return RunLineCalculation(site.session, site.parts, site.lineTotals, {0, 999, 1, true}, host);
}

void BM_LineRun(benchmark::State& state) {
    Site site;
    for (auto _ : state)
        benchmark::DoNotOptimize(RunOnce(site));
    state.SetLabel("10 sources x 1000 points, target < 400 ms");
}
BENCHMARK(BM_LineRun)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LineChartRedraw(benchmark::State& state) {
    Site site;
    // The run is made once, outside the timing, so the loop measures drawing alone.
    const LineRun run = RunOnce(site);
    std::array<Rgb, 41> palette{};
    RecordingCanvas canvas(12525, 6000);
    for (auto _ : state) {
        canvas.ClearRecord();
        // Ten flags, one for each source the site's builder creates.
        benchmark::DoNotOptimize(DrawLineChart(canvas, {run, std::vector<bool>(10, true), palette}));
    }
    state.SetLabel("target < 20 ms");
}
BENCHMARK(BM_LineChartRedraw)->Unit(benchmark::kMillisecond);

void BM_LineTopView(benchmark::State& state) {
    LineTopViewInput input;
    input.source = LineTopViewInput::Source{40, -25, 45.5};
    input.Pkt2X = 10;
    input.Pkt2Y = 20;
    LineTopViewInput::Pattern pattern;
    for (int i = 0; i <= 360; ++i) {
        pattern.angles[static_cast<std::size_t>(i)] = static_cast<float>(i);
        // Stays between 0 and 1: 1 at 0 degrees, 0.5 at 90, 0 at 180 and back to 1 at 360.
        pattern.values[static_cast<std::size_t>(i)] =
            0.5f + 0.5f * static_cast<float>(std::cos(i * 3.14159 / 180));
    }
    // Assigned after the loop has filled it, since input receives the finished pattern.
    input.pattern = pattern;
    RecordingCanvas canvas(12525, 6000);
    for (auto _ : state) {
        canvas.ClearRecord();
        benchmark::DoNotOptimize(DrawLineTopView(canvas, input));
    }
    state.SetLabel("target < 10 ms");
}
BENCHMARK(BM_LineTopView)->Unit(benchmark::kMillisecond);

void BM_LineWindowCsv(benchmark::State& state) {
    Site site;
    const LineRun run = RunOnce(site);
    const auto path = site.home / "line.csv";
    // Both building the text and writing it are timed, and each pass writes to the same path.
    for (auto _ : state)
        WriteCsvFile(path, LineWindowCsvText(run, std::vector<bool>(10, true), QLatin1Char(';')));
    state.SetLabel("target < 50 ms");
}
BENCHMARK(BM_LineWindowCsv)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlanta
