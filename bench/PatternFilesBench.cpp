// Embedding a three-dimensional pattern file (65,341 point rows) into the working copy of a project of
// 20 sources, for a source that already holds one (target under 0.5 s); and, for comparison, embedding a
// pattern library file and reading a VL3 file for display. Real files in a temporary working folder.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "calc/CurrentPattern.h"
#include "patterns/PatternHeaderTexts.h"
#include "patterns/PatternLoading.h"
#include "platform/db/Database.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

const QString kPassword = QStringLiteral("b3nchm4rk0nly00000");

struct PatternSite {
    QTemporaryDir folder;
    std::filesystem::path home{folder.path().toStdString()};
    std::shared_ptr<db::Database> workingCopy;
    PatternPlaces places;
    PatternMemory pattern;
    PatternHeaderTexts texts;
    QByteArray key = test::DefaultPatternKey();

    PatternSite() {
        std::filesystem::create_directories(home / "Library");
        test::PatternFileBuilder builder;
        builder.Write3DFile(home / "Library" / "panel.vl3");
        builder.WriteLibraryFile(home / "Library" / "panel.vlp");

        test::ProjectBuilder project(20);
        project.source(7).WithPattern(
            test::ThreeDPattern([](int phi, int theta) { return 0.2f + 0.002f * phi + 0.001f * theta; }));
        project.source(3).WithPattern(test::TwoCutPattern(0.5f));
        const auto path = home / "Temp.exp";
        project.Write(path, kPassword);
        workingCopy = db::Database::Open(path, kPassword);
        places.workingDirectory = home;
        places.projectPath = QString::fromStdString((home / "site.exp").string());
    }
    ~PatternSite() { workingCopy->Close(); }
};

void BM_EmbedThreeDimensionalPattern(benchmark::State& state) {
    PatternSite site;
    for (auto _ : state) // source 8 (Kolejnosc 8) holds 65,341 rows already: they are replaced
        LoadPatternFile(QStringLiteral("panel.vl3"), 8, site.pattern, site.texts, site.places, site.key,
                        site.workingCopy.get());
    state.SetLabel("target < 0.5 s");
}
BENCHMARK(BM_EmbedThreeDimensionalPattern)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EmbedLibraryPattern(benchmark::State& state) {
    PatternSite site;
    for (auto _ : state)
        LoadPatternFile(QStringLiteral("panel.vlp"), 4, site.pattern, site.texts, site.places, site.key,
                        site.workingCopy.get());
}
BENCHMARK(BM_EmbedLibraryPattern)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReadThreeDimensionalPatternForDisplay(benchmark::State& state) {
    PatternSite site;
    for (auto _ : state)
        ReadPatternForDisplay(QStringLiteral("panel.vl3"), site.pattern, site.texts, site.places, site.key);
}
BENCHMARK(BM_ReadThreeDimensionalPatternForDisplay)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace vorlanta
