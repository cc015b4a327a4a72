/*
 * Turns line results into CSV text and puts it on disk. The two text builders only assemble
 * strings with the caller's separator, sharing one number format and line end. WriteCsvFile takes
 * such a finished text, adds the closing line end and does the encoding.
 */
#include "line/LineCsv.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString CsvPathFor(const QString& chosen) {
    // lastIndexOf gives -1 for a separator that is absent, so a bare file name starts at 0.
    const qsizetype nameStart =
        std::max(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\'))) + 1;
    for (const QLatin1String extension : {QLatin1String(".exp"), QLatin1String(".sxp")}) {
        // The match is case-sensitive: "run.exp" becomes "run.csv", while "run.EXP" is returned
        // unchanged.
        if (chosen.endsWith(extension) && chosen.size() - extension.size() >= nameStart)
            return chosen.left(chosen.size() - extension.size()) + QStringLiteral(".csv");
    }
    return chosen;
}

QString CsvNumber(float value) {
    return SingleToText(value, NumberForm::Str);
}

void WriteCsvFile(const std::filesystem::path& path, const QString& text) {
    files::WriteFileAtomically(path, ToWindows1252(text + kCrLf));
}

QString SourceLineCsvText(const std::vector<std::pair<float, float>>& rows, QChar separator) {
    QString text = QStringLiteral("Distance [m]") + separator + QStringLiteral("S [mW/m2]") + kCrLf;
    for (const auto& [distance, density] : rows)
        text += CsvNumber(distance) + separator + CsvNumber(density) + kCrLf;
    return text;
}

QString LineWindowCsvText(const LineRun& run, const std::vector<bool>& checked, QChar separator) {
    const auto shown = [&](int source) {
        // The size test has to come first, since indexing past the vector's end is undefined.
        return static_cast<std::size_t>(source) < checked.size() && checked[static_cast<std::size_t>(source)];
    };
    QString text = QStringLiteral("Distance X [m]");
    for (int source = 0; source < run.SourceCount(); ++source) {
        if (shown(source))
            text += separator + run.Names.at(source) + QStringLiteral(" [mW/m2]");
    }
    text += kCrLf;
    for (int point = 0; point < run.PointCount; ++point) {
        text += CsvNumber(run.Distances[static_cast<std::size_t>(point)]);
        for (int source = 0; source < run.SourceCount(); ++source) {
            if (!shown(source))
                continue;
            // The separator goes in before the zero test, so an empty cell still holds its column:
            // with ';', distance 10 and values 0 and 0.5 give " 10;; .5".
            text += separator;
            const float value = run.Value(point, source);
            if (value != 0.0f)
                text += CsvNumber(value);
        }
        text += kCrLf;
    }
    return text;
}

} // namespace vorlanta
