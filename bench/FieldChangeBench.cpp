// A field change of the current source to its updated results, in a project of 50 sources (target
// under 20 ms): the typed value stored into the working copy, the source read back, computed at its own
// observation point and its computed fields stored. No other source is computed. The window's part
// (putting the 30 results into their boxes) is not in this figure.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"
#include "calc/PointCalculation.h"
#include "project/ProjectSession.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

const QString kPassword = QStringLiteral("b3nchm4rk0nly00000");

void BM_FieldChangeOfOneSourceInFifty(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path home(folder.path().toStdString());
    test::ProjectBuilder(50).Write(home / "fifty.exp", kPassword);
    std::filesystem::copy_file(home / "fifty.exp", home / "tmp_fifty.exp");
    ProjectState project;
    ProjectSession session(project);
    session.Bind(home / "tmp_fifty.exp", kPassword, home / "fifty.exp");
    session.MoveTo(25);

    CalculationSettings calculation;
    LimitsInForce limits;
    PatternMemory pattern;
    ExposureTotals totals;
    totals.ClearSourceQuotients(50);
    const GeneralDataRecord general = session.General();
    float power = 100.0f;
    for (auto _ : state) {
        power = power == 100.0f ? 120.0f : 100.0f; // the user types a new transmitter power
        session.SetField(QStringLiteral("Pnad"), db::Value(power));
        SourceRecord source = session.CurrentSource();
        PointCalculationContext context(calculation, limits, pattern, totals, 25);
        const PointOutcome outcome =
            ComputePointExposure(context, source, general, CalculationTab::Sources, false);
        session.StoreComputedFields(source, outcome);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetLabel("target < 20 ms");
}
BENCHMARK(BM_FieldChangeOfOneSourceInFifty)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlanta
