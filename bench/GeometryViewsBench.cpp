// The redraw of the geometry views (top view and side view with both pattern plots): target under 30 ms.
// Drawn on the recording canvas; with the pattern loaded from the project as every redraw loads it.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"
#include "calc/ProjectPattern.h"
#include "charts/ChartMemory.h"
#include "platform/RecordingCanvas.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"
#include "support/builders/ProjectBuilder.h"
#include "views/GeometryViews.h"

namespace vorlanta {
namespace {

const QString kPassword = QStringLiteral("b3oxjb8qh2cda49569");

// Fixed numbers, so that every pass and every benchmark here draws the same geometry and only the
// source of the pattern differs.
GeometryInputs Inputs() {
    GeometryInputs in;
    in.OdlX = 12;
    in.OdlY = -30;
    in.Azymut = 75;
    in.hant = 40;
    in.hodb = 2;
    in.Downtilt = 4;
    in.Pkt1X = -100;
    in.Pkt1Y = 20;
    in.Pkt2X = 150;
    in.Pkt2Y = 60;
    in.MaxSourceHeight = 40;
    return in;
}

// Fills the chart arrays directly, without a project or a file. The loop runs to 360 inclusive, so
// the arrays need 361 entries and the closing angle has its own value.
PatternMemory Pattern() {
    PatternMemory pattern;
    for (int i = 0; i <= 360; ++i) {
        const auto k = static_cast<std::size_t>(i);
        pattern.HrpChartAngles[k] = pattern.VrpChartAngles[k] = static_cast<float>(i);
        // Half a cosine period over the circle, so the curve closes on itself: 1.0 at 0, 0.2 at
        // 180 and 1.0 again at 360.
        pattern.HrpChartValues[k] = static_cast<float>(0.2 + 0.8 * std::fabs(std::cos(i * M_PI / 360)));
        // A full period here, which gives two lobes: 1.0 at 0 and 180, 0.1 at 90 and 270.
        pattern.VrpChartValues[k] = static_cast<float>(0.1 + 0.9 * std::fabs(std::cos(i * M_PI / 180)));
    }
    return pattern;
}

void BM_DrawGeometryViews(benchmark::State& state) {
    const PatternMemory pattern = Pattern();
    const GeometryPattern cuts{pattern.HrpChartAngles, pattern.HrpChartValues, pattern.VrpChartAngles,
                               pattern.VrpChartValues};
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    for (auto _ : state) {
        // The canvas is reused, so its record is emptied first; otherwise the items of earlier
        // passes would add to the count and the memory.
        canvas.ClearRecord();
        DrawGeometryViews(canvas, Inputs(), &cuts);
        benchmark::DoNotOptimize(canvas.Items().size());
    }
    state.SetLabel("target < 30 ms");
}
BENCHMARK(BM_DrawGeometryViews)->Unit(benchmark::kMillisecond);

// A redraw as RysujGeom makes it for a source with an embedded pattern: the pattern loaded from the
// working copy, then both views drawn.
void RedrawWithEmbeddedPattern(benchmark::State& state, const test::PatternSpec& spec) {
    QTemporaryDir folder;
    const std::filesystem::path home(folder.path().toStdString());
    const QString file = QString::fromStdString((home / "views.exp").string());
    test::ProjectBuilder builder(1);
    // The pattern has to be attached before Write, since the project opened below is read from the
    // file that Write makes.
    builder.source(0).WithPattern(spec);
    builder.Write(file.toStdString(), kPassword);
    ProjectState project;
    ProjectSession session(project);
    ExposureTotals totals;
    PatternMemory pattern;
    PatternHeaderTexts patternTexts;
    LimitsInForce limits;
    CalculationSettings calculation;
    ChartMemory charts;
    // Put together from the locals above. Being declared earlier, they are also destroyed later
    // than parts, an order to keep when adding to it.
    ProjectParts parts{totals, pattern, patternTexts, limits, calculation, charts, home, kPassword, {}, {}};
    OpenProject(session, parts, file);
    // Taken once, before timing; its VRPfile and Kolejnosc tell the load in the loop which pattern
    // to fetch.
    const SourceRecord source = session.CurrentSource();
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    const GeometryPattern cuts{pattern.HrpChartAngles, pattern.HrpChartValues, pattern.VrpChartAngles,
                               pattern.VrpChartValues};
    for (auto _ : state) {
        canvas.ClearRecord();
        // Loading sits inside the timed loop on purpose of the measurement: the figure is load
        // plus drawing, unlike BM_DrawGeometryViews, which has its pattern ready.
        const bool loaded = LoadProjectPattern(pattern, session.PatternHeaders(), session.PatternPoints(),
                                               source.VRPfile, source.Kolejnosc);
        if (!loaded) {
            // SkipWithError only marks the benchmark as failed and does not leave the loop, so the
            // break is needed to avoid drawing without a loaded pattern.
            state.SkipWithError("the embedded pattern did not load");
            break;
        }
        DrawGeometryViews(canvas, Inputs(), &cuts);
        benchmark::DoNotOptimize(canvas.Items().size());
    }
    state.SetLabel("target < 30 ms");
}
void BM_RedrawWithEmbeddedTwoCutPattern(benchmark::State& state) {
    // The remainder keeps the values between 0.1 and 0.799 however many records there are: record
    // 699 gives 0.799 and record 700 starts again at 0.1.
    RedrawWithEmbeddedPattern(state,
                              test::TwoCutPattern([](int record) { return 0.1f + 0.001f * (record % 700); }));
}
BENCHMARK(BM_RedrawWithEmbeddedTwoCutPattern)->Unit(benchmark::kMillisecond);

// A three-dimensional pattern: 65,341 rows read again at every redraw.
void BM_RedrawWithEmbedded3DPattern(benchmark::State& state) {
    // The value depends on both angles, so the rows are not uniform: phi 90, theta 90 gives 0.2 +
    // 0.18 + 0.09 = 0.47.
    RedrawWithEmbeddedPattern(
        state, test::ThreeDPattern([](int phi, int theta) { return 0.2f + 0.002f * phi + 0.001f * theta; }));
}
BENCHMARK(BM_RedrawWithEmbedded3DPattern)->Unit(benchmark::kMillisecond)->Iterations(3);

// The redraw the views make for a three-dimensional pattern held as the source's own: the cuts made again
// from the table, then both views drawn.
void BM_RedrawWithHeld3DPattern(benchmark::State& state) {
    PatternMemory pattern;
    // One row per phi from 0 to 360, each indexed by theta from 0 to 180; the values follow the
    // same formula as the embedded pattern above, so the two benchmarks can be compared.
    Pattern3DRows rows(361);
    for (int phi = 0; phi <= 360; ++phi)
        for (int theta = 0; theta <= 180; ++theta)
            rows[static_cast<std::size_t>(phi)].values[static_cast<std::size_t>(theta)] =
                0.2f + 0.002f * phi + 0.001f * theta;
    pattern.Replace3DTable(rows);
    const GeometryPattern cuts{pattern.HrpChartAngles, pattern.HrpChartValues, pattern.VrpChartAngles,
                               pattern.VrpChartValues};
    RecordingCanvas canvas(kGeometryPictureWidth, kGeometryPictureHeight);
    for (auto _ : state) {
        canvas.ClearRecord();
        // Has to come before the drawing and stay in the loop, as remaking the cuts is part of the
        // redraw being timed. No project is read here.
        ChartCutsFrom3DTable(pattern);
        DrawGeometryViews(canvas, Inputs(), &cuts);
        benchmark::DoNotOptimize(canvas.Items().size());
    }
    state.SetLabel("target < 30 ms");
}
BENCHMARK(BM_RedrawWithHeld3DPattern)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlanta
