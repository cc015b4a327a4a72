#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "calc/LimitsFile.h"
#include "limits/LimitGrid.h"
#include "limits/LimitsDecision.h"
#include "limits/ReferenceLevelChart.h"
#include "platform/RecordingCanvas.h"
#include "platform/db/Database.h"
#include "program/ProgramSettings.h"

namespace {

using namespace vorlanta;

// The chart at the chart window's opening size, with the user tables of the default file.
void BM_RysLimity(benchmark::State& state) {
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "UserLimits.def";
    CreateUserLimitsFile(file, DefaultDatabasePassword());
    LimitsInForce limits;
    LoadLimitTables(limits, file, DefaultDatabasePassword());
    limits.UseIcnirpLimits = false;
    RecordingCanvas canvas(15100, 6050);
    for (auto _ : state) {
        canvas.ClearRecord();
        RysLimity(canvas, 15100, 6050, limits);
        benchmark::DoNotOptimize(canvas.Items().size());
    }
}
BENCHMARK(BM_RysLimity)->Unit(benchmark::kMillisecond);

// What the editor's load does with the files: the decision (one open, both tables read) and the binding
// (one open, both grids' record sources), then the table walk and the chart.
void BM_LimitsEditorOpen(benchmark::State& state) {
    QTemporaryDir dir;
    const std::filesystem::path home(dir.path().toStdString());
    CreateUserLimitsFile(home / "UserLimits.def", DefaultDatabasePassword());
    for (auto _ : state) {
        LimitsInForce limits;
        limits.UseIcnirpLimits = false;
        const LimitsDecision decision =
            DecideLimitsInForce(limits, false, QString(), home, DefaultDatabasePassword());
        auto database = db::Database::Open(decision.path.toStdString(), DefaultDatabasePassword());
        auto pub = database->OpenRecordset(LimitRecordSource(LimitTab::Public));
        auto occ = database->OpenRecordset(LimitRecordSource(LimitTab::Occupational));
        benchmark::DoNotOptimize(pub->RecordCount() + occ->RecordCount());
        RecordingCanvas canvas(9015, 5175);
        RysLimity(canvas, 9015, 5175, limits);
        pub.reset();
        occ.reset();
        database->Close();
    }
}
BENCHMARK(BM_LimitsEditorOpen)->Unit(benchmark::kMillisecond);

// A cell edit to the new chart: the row written, the table read back from the grid's set, the chart drawn.
void BM_LimitCellEditToChart(benchmark::State& state) {
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "UserLimits.def";
    CreateUserLimitsFile(file, DefaultDatabasePassword());
    auto database = db::Database::Open(file, DefaultDatabasePassword());
    auto pub = database->OpenRecordset(LimitRecordSource(LimitTab::Public));
    LimitsInForce limits;
    limits.UseIcnirpLimits = false;
    RecordingCanvas canvas(9015, 5175);
    float level = 28.0f;
    for (auto _ : state) {
        pub->SetAbsolutePosition(8);
        pub->Edit();
        pub->SetField(QStringLiteral("Lim"), level);
        pub->Update();
        level = level == 28.0f ? 30.0f : 28.0f;
        ReloadLimitTable(limits, LimitTab::Public, *pub);
        canvas.ClearRecord();
        RysLimity(canvas, 9015, 5175, limits);
    }
    pub.reset();
    database->Close();
}
BENCHMARK(BM_LimitCellEditToChart)->Unit(benchmark::kMillisecond);

} // namespace
