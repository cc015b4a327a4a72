// The project commands on a project of 20 sources, one of them with an embedded three-dimensional
// pattern (65,341 point rows): Open (target under 1 s), Save (under 2 s) and Copy source of the source
// with the pattern (under 0.5 s); and Open of a project of 10 sources whose patterns are all in the
// Library and must be embedded, five two-cut and five three-dimensional (under 2 s). Real files in a
// temporary working folder.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"
#include "charts/ChartMemory.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

const QString kPassword = QStringLiteral("b3nchm4rk0nly00000");
const QByteArray kKey = QByteArrayLiteral("b3nchK3y0nly000");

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
    QString file = QString::fromStdString((home / "twenty sources.exp").string());

    Site() {
        test::ProjectBuilder builder(20);
        builder.source(7).WithPattern(
            test::ThreeDPattern([](int phi, int theta) { return 0.2f + 0.002f * phi + 0.001f * theta; }));
        builder.Write(file.toStdString(), kPassword);
    }
};

void BM_OpenProject(benchmark::State& state) {
    Site site;
    for (auto _ : state)
        OpenProject(site.session, site.parts, site.file);
    state.SetLabel("target < 1 s");
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveProject(benchmark::State& state) {
    Site site;
    OpenProject(site.session, site.parts, site.file);
    for (auto _ : state)
        SaveProject(site.session, site.parts, false);
    state.SetLabel("target < 2 s");
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopySourceWithThreeDimensionalPattern(benchmark::State& state) {
    Site site;
    for (auto _ : state) {
        state.PauseTiming();
        OpenProject(site.session, site.parts, site.file);
        site.session.MoveTo(7);
        state.ResumeTiming();
        CopySource(site.session, site.parts, false);
    }
    state.SetLabel("target < 0.5 s");
}
BENCHMARK(BM_CopySourceWithThreeDimensionalPattern)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenEmbeddingTenLibraryPatterns(benchmark::State& state) {
    Site site;
    const std::filesystem::path library = site.home / "Library";
    std::filesystem::create_directories(library);
    test::PatternFileBuilder patternFile;
    patternFile.key = kKey;
    test::ProjectBuilder builder(10);
    for (int k = 0; k < 10; ++k) {
        const bool threeD = k % 2 == 1;
        const std::string name = "panel" + std::to_string(k) + (threeD ? ".vl3" : ".vlp");
        if (threeD)
            patternFile.Write3DFile(library / name);
        else
            patternFile.WriteLibraryFile(library / name);
        builder.source(k).Set("VRPfile", QString::fromStdString(name));
    }
    const std::filesystem::path pristine = site.home / "ten patterns.pristine";
    builder.Write(pristine, kPassword);
    const std::filesystem::path file = site.home / "ten patterns.exp";
    for (auto _ : state) {
        state.PauseTiming();
        site.session.Release();
        std::filesystem::copy_file(pristine, file, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        OpenProject(site.session, site.parts, QString::fromStdString(file.string()));
    }
    state.SetLabel("target < 2 s");
}
BENCHMARK(BM_OpenEmbeddingTenLibraryPatterns)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace vorlanta
