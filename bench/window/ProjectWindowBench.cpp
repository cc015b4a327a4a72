// Open, Save and Add new source of the 1,000-source project (500 embedded two-cut patterns) as a user
// waits for them: the main window's menu command, in the real window (offscreen), with a 10 ms timer
// running meanwhile; counter tick_gap_ms is the largest gap between its ticks (target under 200 ms).
// Beside each, the model command alone on its own session over a copy of the same file.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/ui/Form1.h"
#include "platform/Text.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/WindowBench.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The large project file, built once per run of the program.
const std::filesystem::path& LargeFile() {
    static const QTemporaryDir folder;
    static const std::filesystem::path path = [] {
        const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "Large.exp";
        const AppState settings;
        test::ManySourcesWithTwoCutPatterns().Write(file, settings.Settings.DatabasePassword);
        return file;
    }();
    return path;
}

// The main window with its own copy of the large project, opened or not.
struct WindowSite {
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<ui::Form1> form;
    QString file;

    WindowSite() {
        const std::filesystem::path copy =
            home.file("Large.exp"); // the program's folder, not the current one
        std::filesystem::copy_file(LargeFile(), copy, std::filesystem::copy_options::overwrite_existing);
        file = QString::fromStdString(copy.string());
        form = std::make_unique<ui::Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
        dialogs.setAnswerMessagesWithOk(true);
    }
    ~WindowSite() {
        form->Project().Session().MarkSaved();
        form.reset();
    }
    void Open() {
        dialogs.push(file);
        form->eOpen_Click();
    }
    // No message but Save's question.
    bool OnlyAsked() const {
        for (const QString& text : dialogs.messages())
            if (text != QStringLiteral("File exists. Overwrite ?"))
                return false;
        return true;
    }
    bool Fine(int sources) const {
        return form->Project().Session().IsOpen() && form->Project().SourcesModel().rowCount() == sources &&
               OnlyAsked();
    }
};

// Times `command` in the window with the tick timer running.
void TimeInWindow(benchmark::State& state, WindowSite& site, const std::function<void()>& command) {
    bench::TickGap gap;
    double largestGap = 0;
    for (auto _ : state) {
        gap.Start();
        command();
        largestGap = std::max(largestGap, gap.StopMs());
    }
    if (!site.form->Project().Session().IsOpen() || !site.OnlyAsked())
        state.SkipWithError("the command did not complete");
    state.counters["tick_gap_ms"] = largestGap;
    state.SetLabel("target tick gap < 200 ms");
}

void BM_ProjectWindow_Open(benchmark::State& state) {
    WindowSite site;
    TimeInWindow(state, site, [&] { site.Open(); });
    if (!site.Fine(1000))
        state.SkipWithError("Open did not show the project");
}
BENCHMARK(BM_ProjectWindow_Open)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProjectWindow_Save(benchmark::State& state) {
    WindowSite site;
    site.Open();
    TimeInWindow(state, site, [&] {
        site.dialogs.push(test::ScriptedUserDialogs::Answer::Yes); // "File exists. Overwrite ?"
        site.form->eSave_Click();
    });
    if (!site.Fine(1000))
        state.SkipWithError("Save did not keep the project");
}
BENCHMARK(BM_ProjectWindow_Save)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProjectWindow_AddNewSource(benchmark::State& state) {
    WindowSite site;
    site.Open();
    TimeInWindow(state, site, [&] { site.form->eAddSystem_Click(); });
    if (!site.Fine(1001))
        state.SkipWithError("Add new source did not add one");
}
BENCHMARK(BM_ProjectWindow_AddNewSource)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- The model commands alone ------------------------------------------------------------------------

struct ModelSite {
    QTemporaryDir folder;
    std::filesystem::path home{folder.path().toStdString()};
    AppState app;
    ProjectSession session{app.Project};
    ProjectParts parts{app.Totals,
                       app.CurrentPattern,
                       app.PatternTexts,
                       app.Limits,
                       app.Calculation,
                       app.Charts,
                       home,
                       app.Settings.DatabasePassword,
                       ToWindows1252(app.Settings.PatternScrambleKey),
                       {}};
    QString file;

    ModelSite() {
        const std::filesystem::path copy = home / "Large.exp";
        std::filesystem::copy_file(LargeFile(), copy);
        file = QString::fromStdString(copy.string());
    }
};

void TimeModel(benchmark::State& state, const std::function<void()>& command) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        command();
        state.SetIterationTime(SecondsSince(start));
    }
    state.SetLabel("the model command alone");
}

void BM_ProjectModel_Open(benchmark::State& state) {
    ModelSite site;
    TimeModel(state, [&] { OpenProject(site.session, site.parts, site.file); });
}
BENCHMARK(BM_ProjectModel_Open)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ProjectModel_Save(benchmark::State& state) {
    ModelSite site;
    OpenProject(site.session, site.parts, site.file);
    TimeModel(state, [&] { SaveProject(site.session, site.parts, false); });
}
BENCHMARK(BM_ProjectModel_Save)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_ProjectModel_AddNewSource(benchmark::State& state) {
    ModelSite site;
    OpenProject(site.session, site.parts, site.file);
    TimeModel(state, [&] { AddNewSource(site.session, site.parts, false); });
}
BENCHMARK(BM_ProjectModel_AddNewSource)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
} // namespace vorlanta
