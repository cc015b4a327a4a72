// Speed of the pattern imports: a full F(THETA, PHI) CSV (65,341 lines) parsed and written as a VL3 file,
// and an HRP/VRP CSV imported as a pattern library file.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "import/CsvPatternImport.h"
#include "import/PatternImports.h"
#include "support/builders/PatternFileBuilder.h"

namespace {

using namespace vorlanta;

QByteArray ThreeDCsv() {
    QByteArray text = "F(theta, phi)\r\nTHETA;PHI;F\r\n";
    text.reserve(1500000);
    for (int phi = 0; phi <= 360; ++phi)
        for (int theta = 0; theta <= 180; ++theta)
            text += QByteArray::number(theta) + ';' + QByteArray::number(phi) + ';' +
                    QByteArray::number(0.5 + 0.25 * std::sin(theta * 0.02 + phi * 0.01), 'f', 6) + "\r\n";
    return text;
}

QByteArray HrpVrpCsv() {
    QByteArray text = "Angle;HRP;VRP\r\n";
    for (int i = 0; i <= 360; ++i)
        text += QByteArray::number(i) + ';' + QByteArray::number(0.5 + 0.4 * std::sin(i * 0.05), 'f', 4) +
                ';' + QByteArray::number(0.5 + 0.4 * std::cos(i * 0.05), 'f', 4) + "\r\n";
    return text;
}

void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
}

const PatternHeaderValues kHeader{QStringLiteral("Bench"), QStringLiteral("1300"), QStringLiteral("18"),
                                  QStringLiteral("65"),    QStringLiteral("7.5"),  QStringLiteral("2"),
                                  QStringLiteral("925")};

// The 65,341-line source parsed and the VL3 file written, from the file on disk.
void BM_ThreeDCsvImport(benchmark::State& state) {
    QTemporaryDir dir;
    const QString source = dir.filePath("f.csv");
    WriteText(source, ThreeDCsv());
    const std::filesystem::path destination = dir.filePath("f.vl3").toStdString();
    for (auto _ : state)
        ImportThreeDFile(source.toStdString(), destination, kHeader, ';', test::DefaultPatternKey(),
                         [](int points) { benchmark::DoNotOptimize(points); });
}
BENCHMARK(BM_ThreeDCsvImport)->Unit(benchmark::kMillisecond);

// An HRP/VRP CSV imported as a pattern library file.
void BM_LibraryCsvImport(benchmark::State& state) {
    QTemporaryDir dir;
    const QString source = dir.filePath("a.csv");
    WriteText(source, HrpVrpCsv());
    const std::filesystem::path destination = dir.filePath("a.vlp").toStdString();
    for (auto _ : state)
        ImportHrpVrpFile(source.toStdString(), destination, kHeader, ';', test::DefaultPatternKey());
}
BENCHMARK(BM_LibraryCsvImport)->Unit(benchmark::kMillisecond);

} // namespace
