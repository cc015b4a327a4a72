/*
 * Times the distance chart in two situations, both on synthetic rows and a recording canvas. The
 * first turns 10,001 rows into a curve and draws it, with the conversion inside the timed loop.
 * The second prepares one curve and 40 remembered copies of it beforehand, so only the redraw is
 * timed.
 */
#include <benchmark/benchmark.h>

#include "charts/DistanceChart.h"
#include "platform/RecordingCanvas.h"

namespace vorlanta {
namespace {

std::vector<DistanceRow> Rows(int count) {
    std::vector<DistanceRow> rows;
    // The divisor starts at 1, so the first row is finite: the third value falls from 1000 at i =
    // 0 to 100 at i = 9.
    for (int i = 0; i < count; ++i)
        rows.push_back({i * 0.1f, 3.0f + i * 0.1f, 1000.0f / (1 + i)});
    return rows;
}

void BM_ChartOf10001Rows(benchmark::State& state) {
    const std::vector<DistanceRow> rows = Rows(10001);
    for (auto _ : state) {
        const CurrentCurve curve = ChartCurveOfRows(rows, 100, 2, true, QStringLiteral("A"));
        // A new canvas per pass keeps recorded items from piling up across passes.
        RecordingCanvas canvas(11000, 6000);
        DrawDistanceChart(canvas, 11000, 6000, curve.CurveXMax, curve.CurveYMax, curve.CurveX, curve.CurveY);
        benchmark::DoNotOptimize(canvas.Items().size());
    }
}
BENCHMARK(BM_ChartOf10001Rows)->Unit(benchmark::kMillisecond);

void BM_RedrawWith40CurvesOf1001Points(benchmark::State& state) {
    const CurrentCurve curve = ChartCurveOfRows(Rows(1001), 100, 2, true, QStringLiteral("A"));
    ChartMemory memory;
    for (int k = 0; k < 40; ++k)
        AppendChartCurve(memory, curve.CurveX, curve.CurveY, curve.CurveYMax, QStringLiteral("C"));
    const std::array<Rgb, 41> palette{};
    const DistanceRedrawInput input{curve,   memory, 2000.0f, std::nullopt, true, std::vector<bool>(40, true),
                                    palette, 11000,  6000};
    for (auto _ : state) {
        RecordingCanvas canvas(11000, 10200);
        benchmark::DoNotOptimize(PokazPamiec2(canvas, input).legendRows);
    }
}
BENCHMARK(BM_RedrawWith40CurvesOf1001Points)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlanta
