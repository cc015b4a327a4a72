#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "view3d/ui/Form8.h"
#include "view3d/ui/OpenGlView.h"

namespace vorlanta::ui {
namespace {

// A figure of /proc/self/status in megabytes ("VmRSS", "VmHWM"); -1 when it cannot be read.
double StatusMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Sets the process's peak resident size back to its present size, so that the next peak read is the
// peak of what follows. False where the system does not allow it.
bool ResetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A cone 10 high at the centre of a grid of n points a side, 0 at its rim.
GridResult Cone(int n) {
    GridResult grid = MakeGridResult(n - 1, 1, 1.5f);
    for (int r = 0; r < grid.Extent(); ++r)
        for (int c = 0; c < grid.Extent(); ++c) {
            const double d = std::hypot(c - n / 2.0, r - n / 2.0) / (n / 2.0);
            grid.Ref(c, r) = static_cast<float>(std::max(0.0, 10.0 * (1.0 - d)));
        }
    return grid;
}

Pattern3DRows Dipole() {
    Pattern3DRows rows(361);
    for (auto& row : rows)
        for (int t = 0; t <= 180; ++t)
            row.values[static_cast<std::size_t>(t)] = static_cast<float>(2.0 * std::sin(t * M_PI / 180.0));
    return rows;
}

struct ViewFigures {
    double openMs = 0;          // from the call until the view's first frame at 800 x 600
    double framesPerSecond = 0; // frames shown while the view stands still at 800 x 600
    double peakMb = -1;         // the process's peak resident size while the view was open
    double riseMb = -1;         // that peak less the resident size before the view opened
};

// Opens a view as the user's button does, sizes the window to 800 x 600, counts the frames it shows for
// a second (and at least three), then ends it with Esc, as a user would.
ViewFigures RunView(const std::function<void(const View3DHost&)>& open) {
    test::TempWorkingDirectory home;
    AppState state;
    state.Settings.WorkingDirectory = home.path();
    BuildScaleColors(state.ScaleColors, 2);
    state.CurrentPattern.Replace3DTable(Dipole());
    test::ScriptedUserDialogs dialogs;
    WindowRegistry windows;
    const View3DHost host{state, dialogs, windows, nullptr};

    ViewFigures figures;
    QElapsedTimer opening;
    QObject timers;
    std::function<void()> watch = [&] {
        auto* form = windows.find<Form8>(QStringLiteral("Form8"));
        if (!form || !form->windowTitle().startsWith(QStringLiteral("3D - view "))) {
            QTimer::singleShot(1, &timers, watch);
            return;
        }
        form->resize(800, 600);
        int frames = 0;
        const auto counter = QObject::connect(form, &QOpenGLWidget::frameSwapped, [&] { ++frames; });
        while (frames < 2) // the first frame at the new size
            QTest::qWait(1);
        figures.openMs = static_cast<double>(opening.nsecsElapsed()) / 1e6;
        frames = 0;
        QElapsedTimer drawing;
        drawing.start();
        while (frames < 3 || drawing.elapsed() < 1000)
            QTest::qWait(1);
        figures.framesPerSecond = frames * 1e9 / static_cast<double>(drawing.nsecsElapsed());
        QObject::disconnect(counter);
        form->State().GlKeys[27] = true;
    };
    const double before = StatusMb("VmRSS");
    const bool peakReset = ResetPeakMemory();
    QTimer::singleShot(1, &timers, watch);
    opening.start();
    open(host);
    if (peakReset) {
        figures.peakMb = StatusMb("VmHWM");
        figures.riseMb = figures.peakMb - before;
    }
    return figures;
}

void Report(benchmark::State& state, const ViewFigures& figures) {
    state.counters["frames_per_s"] = figures.framesPerSecond;
    state.counters["open_ms"] = figures.openMs;
    state.counters["peak_MB"] = figures.peakMb;
    state.counters["rise_MB"] = figures.riseMb;
}

// The grid window's "3D view" of a grid of n points a side (target: 5 frames a second or more at
// 800 x 600, the process under 400 MB), beside the pattern view below.
void BM_GridView3D(benchmark::State& state) {
    const GridResult grid = Cone(static_cast<int>(state.range(0)));
    ViewFigures figures;
    for (auto _ : state)
        figures = RunView([&](const View3DHost& host) { ShowGrid3D(host, grid, 10.0); });
    Report(state, figures);
}
BENCHMARK(BM_GridView3D)->Arg(1001)->Arg(2001)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pattern window's 3D view of a pattern (65,341 quads; target: 40 frames a second or more).
void BM_PatternView3D(benchmark::State& state) {
    ViewFigures figures;
    for (auto _ : state)
        figures = RunView([&](const View3DHost& host) { ShowPattern3D(host, 0); });
    Report(state, figures);
}
BENCHMARK(BM_PatternView3D)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace vorlanta::ui
