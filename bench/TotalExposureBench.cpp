// The total exposure on 10 sources x 1000 line points: the run with its first chart (target under
// 150 ms), a redraw with 10 memorised curves (under 20 ms) and the CSV text (under 50 ms). The charts are
// drawn on the recording canvas; the window's painting is not in these figures.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "calc/LimitsInForce.h"
#include "platform/RecordingCanvas.h"
#include "project/ProjectSession.h"
#include "support/builders/ProjectBuilder.h"
#include "totalexp/TotalExposureChart.h"
#include "totalexp/TotalExposureRun.h"

namespace vorlanta {
namespace {

// Both paths of the set-up use this one password: Write saves the project with it and Bind opens
// the copy with it.
const QString kPassword = QStringLiteral("b3oxjb8qh2cda49569");
constexpr int kSources = 10;
constexpr int kPoints = 1000;

// Declaration order matters here: home reads the path of folder and session is built on project.
// Members are destroyed in reverse, so the temporary folder is removed only after session has
// gone.
struct Site {
    QTemporaryDir folder;
    std::filesystem::path home{folder.path().toStdString()};
    ProjectState project;
    ProjectSession session{project};
    LimitsInForce limits;
    TotalExposureHost host;
    TotalExposurePalette palette{};

    Site() {
        test::ProjectBuilder builder(kSources);
        // Points 0 to 999 in steps of 1 make the 1000 points that the run is checked against.
        builder.SetGeneral("PointFrom", 0.0f).SetGeneral("PointTo", static_cast<float>(kPoints - 1));
        builder.SetGeneral("PointStep", 1.0f);
        // The field falls with distance and with source number: at point 0, source 0 gets 1000 / 1
        // = 1000 and source 9 gets 1000 / 91, about 11.
        for (int s = 0; s < kSources; ++s) {
            const QString name = builder.source(s).name;
            for (int k = 0; k < kPoints; ++k)
                builder.AddLinePoint(name, static_cast<float>(k))
                    .Set("FM_S", db::Value(1000.0f / (1.0f + static_cast<float>(k) + 10.0f * s)));
        }
        builder.Write(home / "line.exp", kPassword);
        // The session is bound to a copy, which must exist before Bind is called.
        std::filesystem::copy_file(home / "line.exp", home / "tmp_line.exp");
        session.Bind(home / "tmp_line.exp", kPassword, home / "line.exp");
        // Entries 1 to 40 get reds from 6 to 240, within an unsigned char; a factor of 7 would
        // wrap at 37. Entry 0 keeps its initial value.
        for (int k = 1; k <= 40; ++k)
            palette[static_cast<std::size_t>(k)] = Rgb{static_cast<unsigned char>(6 * k), 0, 0};
    }
};

void BM_TotalExposureRunAndFirstChart(benchmark::State& state) {
    Site site;
    for (auto _ : state) {
        const TotalExposureResult run = RunTotalExposure(site.session, site.limits, 3.1415927f, 1, site.host);
        // A run that read too few rows would look fast, so it ends the benchmark with an error
        // instead of a figure.
        if (run.PointCount() != kPoints || run.SourceCount() != kSources) {
            state.SkipWithError("the run did not read every row");
            break;
        }
        RecordingCanvas canvas(12760, 6224);
        DrawSourcesView(canvas, run, site.palette, true, false);
        benchmark::DoNotOptimize(canvas.Items().size());
    }
    state.SetLabel("target < 150 ms");
}
BENCHMARK(BM_TotalExposureRunAndFirstChart)->Unit(benchmark::kMillisecond);

void BM_TotalExposureRedrawWithTenCurves(benchmark::State& state) {
    Site site;
    // Computed once, before the loop, so only the redraw is timed.
    const TotalExposureResult run = RunTotalExposure(site.session, site.limits, 3.1415927f, 1, site.host);
    CurveMemory memory;
    // The ten curves hold the same points under different names.
    for (int i = 0; i < 10; ++i)
        memory.Add(MemorisedCurve{QStringLiteral("Run %1").arg(i), run.CurveX, run.CurveY, 100.0f});
    // Parentheses give ten true entries, one per curve; braces would list values.
    const std::vector<bool> checked(10, true);
    for (auto _ : state) {
        RecordingCanvas canvas(12760, 6224);
        benchmark::DoNotOptimize(DrawMemoryView(canvas, run, memory, checked, site.palette, true));
    }
    state.SetLabel("target < 20 ms");
}
BENCHMARK(BM_TotalExposureRedrawWithTenCurves)->Unit(benchmark::kMillisecond);

void BM_TotalExposureCsv(benchmark::State& state) {
    Site site;
    const TotalExposureResult run = RunTotalExposure(site.session, site.limits, 3.1415927f, 1, site.host);
    for (auto _ : state)
        benchmark::DoNotOptimize(TotalExposureCsvText(run, true, QLatin1Char(';')));
    state.SetLabel("target < 50 ms");
}
BENCHMARK(BM_TotalExposureCsv)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlanta
