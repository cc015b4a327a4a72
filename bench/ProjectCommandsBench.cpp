// The project commands on a project of 20 sources, one of them with an embedded three-dimensional
// pattern (65,341 point rows): Open (target under 1 s), Save (under 2 s) and Copy source of the source
// with the pattern (under 0.5 s); and Open of a project of 10 sources whose patterns are all in the
// Library and must be embedded, five two-cut and five three-dimensional (under 2 s). Real files in a
// temporary working folder.
//
// Large projects, each command beside its reference in the same run (the counter x_reference is the
// command's time over the reference's): Open, Save, Add new source and the recompute of every source
// of 1,000 sources, 500 of them with an embedded two-cut pattern, against reading every table of that
// file once in one ordered pass (target 3x); Save of 40 sources, 20 of them with an embedded
// three-dimensional pattern (37 MB), against copying the same rows with one INSERT ... SELECT per table
// (target 3x). The two files are built once per run.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"
#include "charts/ChartMemory.h"
#include "platform/db/Database.h"
#include "project/ProjectCommands.h"
#include "project/ProjectFile.h"
#include "project/ProjectSession.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

const QString kPassword = QStringLiteral("b3oxjb8qh2cda49569");
// Given both to ProjectParts and to the builder that writes the library pattern files, so the
// files are read with the key they were written with.
const QByteArray kKey = QByteArrayLiteral("b3nchK3y0nly000");

// Members are initialised in the order declared, and later ones use earlier ones: home needs
// folder, session needs project, parts needs nearly everything above it. Destruction runs the
// other way, so the temporary folder is removed only after the session is gone.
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
        // The copy benchmark moves to this same index to find the source with the large pattern.
        builder.source(7).WithPattern(
            test::ThreeDPattern([](int phi, int theta) { return 0.2f + 0.002f * phi + 0.001f * theta; }));
        builder.Write(file.toStdString(), kPassword);
    }
};

// From the second iteration on the session already has the project open, so those times include
// opening over an open project.
void BM_OpenProject(benchmark::State& state) {
    Site site;
    for (auto _ : state)
        OpenProject(site.session, site.parts, site.file);
    state.SetLabel("target < 1 s");
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveProject(benchmark::State& state) {
    Site site;
    // Opened before the loop, because a save needs an open project and the opening must not count.
    // The later iterations save the same project again.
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
        // Each copy leaves one more source in the session. Opening the file again and moving back
        // to the source with the pattern, both outside the timing, gives every iteration the same
        // starting point.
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
    // Set before the first file is written, since the files must carry the key that the site's
    // parts use.
    patternFile.key = kKey;
    test::ProjectBuilder builder(10);
    for (int k = 0; k < 10; ++k) {
        // Odd numbers become three-dimensional files and even ones two-cut library files:
        // panel0.vlp, panel1.vl3 and so on up to panel9.vl3, five of each.
        const bool threeD = k % 2 == 1;
        const std::string name = "panel" + std::to_string(k) + (threeD ? ".vl3" : ".vlp");
        if (threeD)
            patternFile.Write3DFile(library / name);
        else
            patternFile.WriteLibraryFile(library / name);
        // Stores the bare file name without a folder, so the pattern has to be found through the
        // working folder's Library.
        builder.source(k).Set("VRPfile", QString::fromStdString(name));
    }
    // Kept apart from the file that is opened, so that every iteration can start from a project
    // with no pattern embedded yet.
    const std::filesystem::path pristine = site.home / "ten patterns.pristine";
    builder.Write(pristine, kPassword);
    const std::filesystem::path file = site.home / "ten patterns.exp";
    for (auto _ : state) {
        state.PauseTiming();
        // Released before the copy, so that the file is not replaced while the session still has
        // it open. From the second iteration on the target exists, and copy_file would throw
        // without overwrite_existing.
        site.session.Release();
        std::filesystem::copy_file(pristine, file, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        OpenProject(site.session, site.parts, QString::fromStdString(file.string()));
    }
    state.SetLabel("target < 2 s");
}
BENCHMARK(BM_OpenEmbeddingTenLibraryPatterns)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- Large projects ---------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a run cannot distort a measurement.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The two large project files, built once per run in a folder of their own.
struct LargeFiles {
    // Declared ahead of the two paths because their initialisers ask it for its location.
    QTemporaryDir folder;
    std::filesystem::path manySources = std::filesystem::path(folder.path().toStdString()) / "many.exp";
    std::filesystem::path threeD = std::filesystem::path(folder.path().toStdString()) / "threeD.exp";

    LargeFiles() {
        test::ManySourcesWithTwoCutPatterns().Write(manySources, kPassword);
        test::FewSourcesWithThreeDPatterns().Write(threeD, kPassword);
    }
};

// Built by whichever benchmark asks first and kept until the program ends, when the folder is
// deleted. The first call is slow, so callers make it before they start their clock.
const LargeFiles& Files() {
    static const LargeFiles files;
    return files;
}

// A working folder with its own copy of a large project file.
struct LargeSite {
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
    QString file;

    // Works on a copy because the commands may write to the file, while the shared original has to
    // stay unchanged for the other benchmarks and the references. The folder is new, so no file of
    // that name can be in the way.
    explicit LargeSite(const std::filesystem::path& pristine) {
        const std::filesystem::path copy = home / pristine.filename();
        std::filesystem::copy_file(pristine, copy);
        file = QString::fromStdString(copy.string());
    }
};

// The reference of the large commands: opens the file and reads every table once, in order, every field
// of every row.
void ReadEveryTableOnce(const std::filesystem::path& path) {
    // Read only, as this runs directly on the shared file and not on a copy.
    auto database = db::Database::OpenReadOnly(path, kPassword);
    for (const char* query :
         {"SELECT * FROM GeneralData", "SELECT * FROM Systems ORDER BY Kolejnosc", "SELECT * FROM Systems2",
          "SELECT * FROM HRP_VRP_header ORDER BY Kol", "SELECT * FROM HRP_VRP ORDER BY Kol, Kol_rek"}) {
        auto rows = database->OpenRecordset(QString::fromLatin1(query));
        const int fields = rows->FieldCount();
        // The sum has no meaning of its own. Adding up every field forces each one to be fetched
        // and converted, and handing the sum to DoNotOptimize keeps that work from being removed.
        double sum = 0.0;
        // An empty table is passed over without moving to a first row it does not have.
        if (rows->RecordCount() > 0)
            for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext())
                for (int field = 0; field < fields; ++field)
                    sum += rows->Field(field).toDouble();
        benchmark::DoNotOptimize(sum);
    }
    database->Close();
}

// The reference of Save: a new project file filled with one INSERT ... SELECT per table from the file.
void CopyWithInsertSelect(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The same target is used for repeated runs, so the previous result goes first; on the first
    // run there is nothing to remove, which is not an error.
    std::filesystem::remove(to);
    // Creates the tables that the INSERT statements fill, so it must run before the copy.
    CreateProjectDatabase(to, kPassword);
    auto database = db::Database::Open(to, kPassword);
    // Attached under the name source, which is how the statements below tell the two files apart;
    // KEY passes the password of the attached file.
    database->Execute(QStringLiteral("ATTACH DATABASE ? AS source KEY ?"),
                      {QString::fromStdString(from.string()), kPassword});
    {
        // One transaction for all five tables spares a commit per statement. The block ends it
        // before DETACH, since SQLite will not detach a database that a transaction is still
        // using.
        db::Transaction transaction(*database);
        for (const char* table : {"GeneralData", "Systems", "Systems2", "HRP_VRP_header", "HRP_VRP"}) {
            // Clears whatever rows a newly created project already holds, so the result has the
            // source's rows only and no keys collide. Table names cannot be bound as parameters,
            // which is why they are put into the text.
            database->Execute(QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(table)));
            // SELECT * matches columns by position, so both files must have the same column order.
            // Both %1 markers are replaced by the one table name.
            database->Execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM source.%1 ORDER BY rowid")
                                  .arg(QLatin1String(table)));
        }
        transaction.Commit();
    }
    database->Execute(QStringLiteral("DETACH DATABASE source"));
    database->Close();
}

// The fastest of three runs of a reference, measured once per run of the program.
double ReferenceSeconds(const std::function<void()>& run) {
    // Starts far above any real duration, so the first run replaces it. Taking the fastest of the
    // three keeps a cold file cache or a passing load on the machine out of the reference.
    double best = 1e30;
    for (int k = 0; k < 3; ++k) {
        const Clock::time_point start = Clock::now();
        run();
        best = std::min(best, SecondsSince(start));
    }
    return best;
}

double ReadEveryTableSeconds() {
    // The static makes the first caller pay for the three runs and gives later ones the stored
    // figure. Callers fetch it before their loop, so it does not fall within a measured command.
    static const double seconds = ReferenceSeconds([] { ReadEveryTableOnce(Files().manySources); });
    return seconds;
}

double InsertSelectSeconds() {
    // Static so that the lambda can use it without a capture, and so that it exists before the
    // measurement below it starts.
    static const QTemporaryDir folder;
    static const double seconds = ReferenceSeconds([] {
        CopyWithInsertSelect(Files().threeD, std::filesystem::path(folder.path().toStdString()) / "copy.exp");
    });
    return seconds;
}

// Takes the summed time of the iterations and divides it by their number before comparing: 1.2 s
// in one iteration against a reference of 0.5 s gives 2.4, within a target of 3.
void Report(benchmark::State& state, double totalSeconds, double referenceSeconds, const char* target) {
    state.counters["x_reference"] = totalSeconds / static_cast<double>(state.iterations()) / referenceSeconds;
    state.counters["reference_ms"] = referenceSeconds * 1000.0;
    state.SetLabel(target);
}

void BM_ManySources_ReadEveryTableOnce(benchmark::State& state) {
    // Builds the files now if no earlier benchmark has done so, which would otherwise happen
    // inside the first measured iteration.
    Files();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ReadEveryTableOnce(Files().manySources);
        state.SetIterationTime(SecondsSince(start));
    }
    state.SetLabel("reference");
}
// With manual time the report uses what SetIterationTime is given, so every iteration has to call
// it.
BENCHMARK(BM_ManySources_ReadEveryTableOnce)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ManySources_Open(benchmark::State& state) {
    LargeSite site(Files().manySources);
    // Fetched before the project is opened, so the reference runs do not overlap with the measured
    // command.
    const double reference = ReadEveryTableSeconds();
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        OpenProject(site.session, site.parts, site.file);
        state.SetIterationTime(SecondsSince(start));
        // Summed here as well because Report needs the time as a number to work out the ratio.
        total += SecondsSince(start);
    }
    Report(state, total, reference, "target x_reference < 3");
}
BENCHMARK(BM_ManySources_Open)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ManySources_Save(benchmark::State& state) {
    LargeSite site(Files().manySources);
    const double reference = ReadEveryTableSeconds();
    // Left out of the time: only the save is compared with the reading pass.
    OpenProject(site.session, site.parts, site.file);
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        SaveProject(site.session, site.parts, false);
        state.SetIterationTime(SecondsSince(start));
        total += SecondsSince(start);
    }
    Report(state, total, reference, "target x_reference < 3");
}
BENCHMARK(BM_ManySources_Save)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ManySources_AddNewSource(benchmark::State& state) {
    LargeSite site(Files().manySources);
    const double reference = ReadEveryTableSeconds();
    OpenProject(site.session, site.parts, site.file);
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // Every call adds a source, so more than one iteration would measure a project that grows
        // as it goes.
        AddNewSource(site.session, site.parts, false);
        state.SetIterationTime(SecondsSince(start));
        total += SecondsSince(start);
    }
    Report(state, total, reference, "target x_reference < 3");
}
BENCHMARK(BM_ManySources_AddNewSource)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ManySources_RecomputeEverySource(benchmark::State& state) {
    LargeSite site(Files().manySources);
    const double reference = ReadEveryTableSeconds();
    OpenProject(site.session, site.parts, site.file);
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // Works on the project opened above, so the figure leaves out the opening, while the
        // reference includes opening and closing the file.
        RecomputeEverySource(site.session, site.parts, false);
        state.SetIterationTime(SecondsSince(start));
        total += SecondsSince(start);
    }
    Report(state, total, reference, "target x_reference < 3");
}
BENCHMARK(BM_ManySources_RecomputeEverySource)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ThreeDPatterns_CopyWithInsertSelect(benchmark::State& state) {
    QTemporaryDir folder;
    // A folder of its own, separate from the one InsertSelectSeconds uses. This benchmark shows a
    // single run, whereas the ratio of the save uses the fastest of three, so the two figures can
    // differ.
    const std::filesystem::path copy = std::filesystem::path(folder.path().toStdString()) / "copy.exp";
    Files();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        CopyWithInsertSelect(Files().threeD, copy);
        state.SetIterationTime(SecondsSince(start));
    }
    // Size of the file copied from, in millions of bytes.
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(Files().threeD)) / 1e6;
    state.SetLabel("reference");
}
BENCHMARK(BM_ThreeDPatterns_CopyWithInsertSelect)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_ThreeDPatterns_Save(benchmark::State& state) {
    LargeSite site(Files().threeD);
    // Compared with the row copy and not with the reading pass, because nearly all of this file is
    // pattern rows that a save has to write.
    const double reference = InsertSelectSeconds();
    OpenProject(site.session, site.parts, site.file);
    double total = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        SaveProject(site.session, site.parts, false);
        state.SetIterationTime(SecondsSince(start));
        total += SecondsSince(start);
    }
    Report(state, total, reference, "target x_reference < 3");
}
BENCHMARK(BM_ThreeDPatterns_Save)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
} // namespace vorlanta
