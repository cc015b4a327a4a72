// "Show all charts" on 40 sources of 1,001 line rows (target under 2 s), its model work: each source's
// rows read from the working copy, its curve made, added to the chart memory and the chart drawn again
// with every curve so far (on the recording canvas). The tab switches and recalculations the window makes
// between the sources are not in this figure.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "charts/ChartMemory.h"
#include "charts/DistanceChart.h"
#include "platform/RecordingCanvas.h"
#include "project/ProjectSession.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

const QString kPassword = QStringLiteral("b3nchm4rk0nly00000");
constexpr int kSources = 40;
constexpr int kRows = 1001;

void BM_ShowAllChartsOf40SourcesWith1001Rows(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path home(folder.path().toStdString());
    test::ProjectBuilder builder(kSources);
    std::vector<QString> names;
    for (int s = 0; s < kSources; ++s) {
        names.push_back(builder.source(s).name);
        for (int k = 0; k < kRows; ++k)
            builder.AddLinePoint(names.back(), static_cast<float>(k))
                .Set("Odleglosc", db::Value(10.0f + static_cast<float>(k)))
                .Set("FM_S", db::Value(1000.0f / (1.0f + static_cast<float>(k) + s)));
    }
    builder.Write(home / "charts.exp", kPassword);
    std::filesystem::copy_file(home / "charts.exp", home / "tmp_charts.exp");
    ProjectState project;
    ProjectSession session(project);
    session.Bind(home / "tmp_charts.exp", kPassword, home / "charts.exp");
    const std::array<Rgb, 41> palette{};

    for (auto _ : state) {
        ChartMemory memory;
        std::size_t drawn = 0;
        for (const QString& name : names) {
            auto rows = session.Database().OpenRecordset(
                QStringLiteral("SELECT OdlPoziom, Odleglosc, FM_S FROM Systems2 WHERE Systemname = ? ORDER "
                               "BY OdlPoziom"),
                {db::Value(name)});
            std::vector<DistanceRow> points;
            for (; !rows->IsEof(); rows->MoveNext())
                points.push_back(
                    {rows->Field(0).toFloat(), rows->Field(1).toFloat(), rows->Field(2).toFloat()});
            const CurrentCurve curve = ChartCurveOfRows(points, 100.0f, 2.0f, true, name);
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
    state.SetLabel("target < 2 s");
}
BENCHMARK(BM_ShowAllChartsOf40SourcesWith1001Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace vorlanta
