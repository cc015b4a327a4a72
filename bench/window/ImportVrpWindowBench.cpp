// The F(THETA, PHI) import as the user waits for it: OK of "Import VRP file" on a 65,341-line CSV, from the
// click to the window's message, beside the model part of the same import (the CSV read and the VL3 file
// written) timed in the same iterations. Counters: the window's time over the model's, and the largest
// gap between ticks of a 10 ms timer while the window imports.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "import/CsvPatternImport.h"
#include "import/PatternImports.h"
#include "import/ui/frmImportVRP.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "support/TempWorkingDirectory.h"
#include "support/WindowBench.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "support/ui/TestWindowServices.h"

namespace vorlanta {
namespace {

// Writes two heading lines, then 361 phi values times 181 theta values, 65,341 rows, with theta
// running fastest. The sine keeps each value between 0.25 and 0.75, so it takes 8 characters. The
// longest row, such as 180;360;0.750000 with its line end, has 18 bytes, about 1.18 million in
// total, so the reserved 1,500,000 bytes are never outgrown.
QByteArray ThreeDCsv() {
    QByteArray text = "F(theta, phi)\r\nTHETA;PHI;F\r\n";
    text.reserve(1500000);
    for (int phi = 0; phi <= 360; ++phi)
        for (int theta = 0; theta <= 180; ++theta)
            text += QByteArray::number(theta) + ';' + QByteArray::number(phi) + ';' +
                    QByteArray::number(0.5 + 0.25 * std::sin(theta * 0.02 + phi * 0.01), 'f', 6) + "\r\n";
    return text;
}

// Stops the program on a failed open or a short write, since timings of a partial file would mean
// nothing. The file is closed on return, before an import reads it.
void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
}

// Finds a child widget by type and object name, at any depth. A missing one ends the program here,
// so callers can use the reference without a check.
template <class C> C& Child(QWidget& parent, const char* name) {
    C* found = parent.findChild<C*>(QString::fromLatin1(name));
    if (!found)
        std::abort();
    return *found;
}

void BM_ImportVrpWindowThreeD(benchmark::State& benchState) {
    test::TempWorkingDirectory home;
    AppState state;
    if (!RunStartUp(state, {}).isEmpty())
        std::abort();
    test::ScriptedUserDialogs dialogs;
    dialogs.setAnswerMessagesWithOk(true);
    auto services = std::make_unique<test::TestWindowServices>(state, dialogs);
    services->main.Widget().show();

    const QString source = QString::fromStdString((home.path() / "f.csv").string());
    WriteText(source, ThreeDCsv());
    const QString windowDestination = QString::fromStdString((home.path() / "window.vl3").string());
    const std::filesystem::path modelDestination = home.path() / "model.vl3";
    // Typed into the window and also passed to the model import, so both sides work with the same
    // header.
    const PatternHeaderValues header{QStringLiteral("Bench"), QStringLiteral("1300"), QStringLiteral("18"),
                                     QStringLiteral("65"),    QStringLiteral("7.5"),  QStringLiteral("2"),
                                     QStringLiteral("925")};
    const QByteArray key = state.Settings.PatternScrambleKey.toLatin1();

    bench::TickGap ticks;
    double windowSeconds = 0.0;
    double modelSeconds = 0.0;
    double largestGapMs = 0.0;
    for (auto _ : benchState) {
        // The window opened, the source chosen through its "-->" and the header typed in.
        QPointer<ui::frmImportVRP> w = &ui::ShowImportVrpWindow(services->services);
        // The answer has to be queued before the click, because the click's handler runs inside
        // mouseClick.
        dialogs.push(source);
        QTest::mouseClick(&Child<QPushButton>(*w, "Command4"), Qt::LeftButton);
        const std::pair<const char*, const QString*> boxes[] = {{"Text1", &header.antennaName},
                                                                {"Text2", &header.antennaHeight},
                                                                {"Text3", &header.gain},
                                                                {"Text4", &header.horizontalBeamwidth},
                                                                {"Text5", &header.verticalBeamwidth},
                                                                {"Text6", &header.downtilt},
                                                                {"Text13", &header.frequency}};
        for (const auto& [box, value] : boxes)
            Child<QLineEdit>(*w, box).setText(*value);
        dialogs.push(windowDestination);

        QElapsedTimer clock;
        // The tick timer starts before the clock and stops after the seconds are read, so its own
        // handling stays out of the window's time.
        ticks.Start();
        clock.start();
        QTest::mouseClick(&Child<QPushButton>(*w, "Command1"), Qt::LeftButton);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        largestGapMs = std::max(largestGapMs, ticks.StopMs());
        // With UseManualTime this is the only time the benchmark counts; opening the window,
        // filling it in and the model import are left out.
        benchState.SetIterationTime(seconds);
        windowSeconds += seconds;
        // Checked before the messages are cleared below; the empty test comes first because back()
        // needs an element.
        if (dialogs.messages().isEmpty() || !dialogs.messages().back().startsWith("Operation is succesful"))
            benchState.SkipWithError("the window's import failed");
        dialogs.clear();
        QTest::qWait(0); // the closed window deleted
        // The QPointer turns null once the window is deleted, so this removes only a window that
        // is still there, and the next iteration starts without it.
        if (w)
            delete w.data();

        clock.start();
        // Reads the same CSV but writes to its own destination, leaving the window's output alone.
        ImportThreeDFile(source.toStdString(), modelDestination, header, ';', key,
                         [](int points) { benchmark::DoNotOptimize(points); });
        modelSeconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    }
    // The counter divides the sum by the iterations: 0.6 s over 3 iterations shows as 200 ms. The
    // ratio below needs no division, as both sums cover the same iterations.
    benchState.counters["model_ms"] =
        benchmark::Counter(modelSeconds * 1e3, benchmark::Counter::kAvgIterations);
    benchState.counters["window/model"] = windowSeconds / modelSeconds;
    benchState.counters["largest_gap_ms"] = largestGapMs;
}
BENCHMARK(BM_ImportVrpWindowThreeD)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace vorlanta
