#include "import/CsvPatternImport.h"

#include "import/ImportSource.h"

namespace vorlanta {

namespace {

// The three fields of a data line after its blanks are removed: the text before the first separator,
// between the first and the second, and the rest after the second.
struct ThreeFields {
    QByteArrayView first, second, rest;
};

// Blanks are taken out of the line before it is split; a blank separator then splits nothing. The fields
// keep their blanks here: the number reading skips them.
ThreeFields SplitThree(ImportLines& lines, QByteArrayView line, char separator) {
    const qsizetype first = separator == ' ' ? -1 : line.indexOf(separator);
    if (first < 0)
        lines.Fail(QStringLiteral("no separator"));
    const qsizetype second = line.indexOf(separator, first + 1);
    if (second < 0)
        lines.Fail(QStringLiteral("only one separator; three columns are needed"));
    return {line.first(first), line.sliced(first + 1, second - first - 1), line.sliced(second + 1)};
}

} // namespace

ImportTables ReadHrpVrpCsv(QByteArrayView text, const QString& sourceName, char separator) {
    ImportLines lines(text, sourceName);
    lines.Skip(1);
    ImportTables tables;
    double largestHrp = 0.0;
    double largestVrp = 0.0;
    for (int i = 0; i <= 360; ++i) {
        const ThreeFields fields = SplitThree(lines, lines.Next(), separator);
        if (ReadImportNumber(fields.first) != i)
            throw WrongImportData();
        const float hrp = PatternValue(lines, ReadImportNumber(fields.second), "HRP value");
        const float vrp = PatternValue(lines, ReadImportNumber(fields.rest), "VRP value");
        tables.ImportHrp[i] = hrp;
        tables.ImportVrp[i] = vrp;
        if (hrp > largestHrp)
            largestHrp = hrp;
        if (vrp > largestVrp)
            largestVrp = vrp;
    }
    NormaliseToMaximum(tables.ImportHrp, largestHrp, sourceName, "HRP column");
    NormaliseToMaximum(tables.ImportVrp, largestVrp, sourceName, "VRP column");
    return tables;
}

Import3DTable ReadThreeDCsv(QByteArrayView text, const QString& sourceName, char separator,
                            const ImportProgress& progress) {
    const qsizetype theta = text.indexOf(QByteArrayView("THETA"));
    if (theta < 0)
        throw Error(QStringLiteral("%1: no line holds \"THETA\" above the data.").arg(sourceName));
    ImportLines lines(text.sliced(theta), sourceName, CountLines(text.first(theta)));
    lines.Skip(1);

    Import3DTable table(361);
    double largest = 0.0;
    int points = 0;
    if (progress)
        progress(0);
    for (int phi = 0; phi <= 360; ++phi) {
        auto& row = table[static_cast<std::size_t>(phi)];
        for (int t = 0; t <= 180; ++t) {
            const ThreeFields fields = SplitThree(lines, lines.Next(), separator);
            if (ReadImportNumber(fields.first) != t || ReadImportNumber(fields.second) != phi)
                throw WrongImportData();
            const float f = PatternValue(lines, ReadImportNumber(fields.rest), "F value");
            row[static_cast<std::size_t>(t)] = f;
            if (f > largest)
                largest = f;
            ++points;
            if (progress && points % 512 == 0)
                progress(points);
        }
    }
    NormaliseToMaximum(table, largest, sourceName);
    if (progress)
        progress(points);
    return table;
}

} // namespace vorlanta
