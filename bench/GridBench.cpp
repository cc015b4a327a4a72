// The grid run over 1001 x 1001 points (a square of 1000 m in steps of 1 m) with ten sources, against a
// bare loop of the same point calculations: the run keeps its rows in memory, paints each row once and
// keeps a running maximum, so it should cost little more than the calculations themselves. Then the
// export, the overlay picture and the map page of such a result.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "calc/SourceRules.h"
#include "grid/GridCsv.h"
#include "grid/GridMap.h"
#include "grid/GridRun.h"
#include "grid/MapPage.h"
#include "grid/gui/OverlayPicture.h"
#include "platform/gui/PainterCanvas.h"
#include "program/AppState.h"
#include "project/ProjectSession.h"
#include "support/WorkedExample.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

constexpr double kSide = 1000.0;
constexpr double kStep = 1.0;

// Text on pictures needs the fonts of an application; the benchmark makes one on the offscreen platform.
void NeedGuiApplication() {
    static char name[] = "vorlanta_bench";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
}

std::vector<GridSource> TenSources() {
    std::vector<GridSource> sources(10);
    for (int i = 0; i < 10; ++i) {
        SourceRecord& record = sources[static_cast<std::size_t>(i)].record;
        record = test::BenchSource(QString());
        record.SystemName = QStringLiteral("Source %1").arg(i + 1);
        record.Kolejnosc = i + 1;
        record.OdlX = static_cast<float>(37 * i - 170);
        record.OdlY = static_cast<float>(-23 * i + 90);
        record.Azymut = static_cast<float>(36 * i);
        sources[static_cast<std::size_t>(i)].validityRadius =
            ValidityRadius(record.Fnad, record.MaxSizeAntenna.value_or(0.0f));
    }
    return sources;
}

GridResult ComputedGrid() {
    AppState state;
    std::vector<GridSource> sources = TenSources();
    GridRowCalculator calculator(state.Calculation, state.Limits, sources);
    GridResult result = MakeGridResult(kSide, kStep, 1.5f);
    for (int row = 0; row < result.cells; ++row)
        calculator.ComputeRow(result, row);
    return result;
}

// The same calculations without the run: every source at every point, nothing kept.
void BM_GridBareCalculations(benchmark::State& bench) {
    AppState state;
    std::vector<GridSource> sources = TenSources();
    ExposureTotals totals;
    const GridResult shape = MakeGridResult(kSide, kStep, 1.5f);
    const std::vector<float> distances =
        GridLineDistances(0.0f, static_cast<float>(kSide), static_cast<float>(kStep));
    for (auto _ : bench) {
        double sum = 0;
        for (int row = 0; row < shape.cells; ++row) {
            const GeneralDataRecord line = GridRowLine(shape, row);
            for (GridSource& source : sources) {
                PointCalculationContext context(state.Calculation, state.Limits, source.pattern, totals, -1);
                PointFields point;
                for (const float d : distances) {
                    point.OdlPoziom = d;
                    ComputePointExposure(context, source.record, point, line, CalculationTab::SelectedSource,
                                         false);
                    sum += point.ThermalPub;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GridBareCalculations)->Unit(benchmark::kMillisecond)->Iterations(1);

// The run as the window makes it: rows computed in memory, each painted once on the map while the scale
// stays, the frame and legend redrawn per row.
void BM_GridRun(benchmark::State& bench) {
    NeedGuiApplication();
    AppState state;
    BuildScaleColors(state.ScaleColors, 0);
    QImage picture(667, 533, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        std::vector<GridSource> sources = TenSources();
        GridRowCalculator calculator(state.Calculation, state.Limits, sources);
        GridResult result = MakeGridResult(kSide, kStep, 1.5f);
        PainterCanvas canvas(picture);
        canvas.Cls();
        float shown = 0.0f;
        for (int row = 0; row < result.cells; ++row) {
            calculator.ComputeRow(result, row);
            const float nice =
                static_cast<float>(NiceScaleMaximum(result.maximum == 0.0f ? 1.0f : result.maximum));
            DrawGridCells(canvas, result, state.ScaleColors, nice, nice == shown ? row : 0, row,
                          kNearFieldGrey);
            shown = nice;
            DrawGridFrame(canvas, result.side);
            DrawScaleLegend(canvas, state.ScaleColors, nice, 0, 1, QLatin1Char('.'));
        }
        canvas.Finish();
        benchmark::DoNotOptimize(result.maximum);
    }
}
BENCHMARK(BM_GridRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// The model run behind a host that paints as the window does, the main line's rows written at its end.
void BM_GridRunThroughHost(benchmark::State& bench) {
    NeedGuiApplication();
    AppState state;
    BuildScaleColors(state.ScaleColors, 0);
    QTemporaryDir folder;
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "grid.exp";
    const QString password = QStringLiteral("b3nchm4rk0nly00000");
    test::ProjectBuilder builder(10);
    builder.SetGeneral("PointTo", 20.0f).SetGeneral("PointStep", 5.0f).SetGeneral("Pkt2Y", 1.0f);
    builder.Write(file, password);
    ProjectSession session(state.Project);
    session.Bind(file, password, file);
    QImage picture(667, 533, QImage::Format_ARGB32_Premultiplied);

    struct PaintingHost : GridRunHost {
        AppState& state;
        PainterCanvas canvas;
        float shown = 0.0f;
        PaintingHost(AppState& s, QImage& image) : state(s), canvas(image) { canvas.Cls(); }
        void RowComputed(const GridResult& result, int row) override {
            const float nice =
                static_cast<float>(NiceScaleMaximum(result.maximum == 0.0f ? 1.0f : result.maximum));
            DrawGridCells(canvas, result, state.ScaleColors, nice, nice == shown ? row : 0, row,
                          kNearFieldGrey);
            shown = nice;
            DrawGridFrame(canvas, result.side);
            DrawScaleLegend(canvas, state.ScaleColors, nice, 0, 1, QLatin1Char('.'));
        }
        bool StopRequested() override { return false; }
    };
    GridRunRequest request;
    request.mainLine = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 20.0f, 5.0f, 1.5f};
    request.to = 20;
    request.step = 5;
    for (auto _ : bench) {
        std::vector<GridSource> sources = TenSources();
        GridResult result = MakeGridResult(kSide, kStep, 1.5f);
        PaintingHost host(state, picture);
        RunGrid(session, state.Calculation, state.Limits, sources, result, request, host);
        host.canvas.Finish();
        benchmark::DoNotOptimize(result.maximum);
    }
}
BENCHMARK(BM_GridRunThroughHost)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GridCsvExport(benchmark::State& bench) {
    const GridResult result = ComputedGrid();
    for (auto _ : bench)
        benchmark::DoNotOptimize(GridCsvText(result, QLatin1Char(';')).size());
}
BENCHMARK(BM_GridCsvExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridOverlayPng(benchmark::State& bench) {
    NeedGuiApplication();
    const GridResult result = ComputedGrid();
    ScaleColorTable colours;
    BuildScaleColors(colours, 2);
    for (auto _ : bench)
        benchmark::DoNotOptimize(
            PatchOverlayChunks(EncodeOverlayPng(OverlayImage(result, colours, result.maximum, true))).size());
}
BENCHMARK(BM_GridOverlayPng)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridMapPage(benchmark::State& bench) {
    MapPageInput input{kSide, 50, 51.477, -0.1275, true};
    MapSettings settings;
    settings.Key = QStringLiteral("bench-key");
    for (auto _ : bench)
        benchmark::DoNotOptimize(MapPageText(input, settings).size());
}
BENCHMARK(BM_GridMapPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlanta
