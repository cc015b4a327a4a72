/*
 * Builds the CSV text of a grid result in memory and derives the export's file name; it touches no
 * file, so writing the bytes is the caller's part.
 */
#include "grid/GridCsv.h"

#include "platform/Text.h"

namespace vorlanta {

QByteArray GridCsvText(const GridResult& result, QChar separator,
                       const std::function<void(int row)>& progress) {
    const int n = result.cells;
    const QString crlf = QStringLiteral("\r\n");
    const auto position = [&](int i) {
        return DoubleToText(-result.side / 2.0 + i * result.step, NumberForm::Str);
    };
    QString text = QStringLiteral("Total exposure (Public) [%] - Distance Y [m] \\ X [m]");
    for (int k = 0; k < n; ++k)
        text += separator + position(k);
    text += crlf;
    for (int r = 0; r < n; ++r) {
        text += position(r);
        for (int k = 0; k < n; ++k) {
            // The separator goes in before the value is tested, so a point left empty still keeps
            // its column.
            text += separator;
            const float value = result.At(k, r);
            if (value >= 0.0f)
                text += SingleToText(value, NumberForm::Str);
        }
        text += crlf;
        if (progress)
            progress(r);
    }
    text += crlf;
    return ToWindows1252(text);
}

QString GridCsvFileName(const QString& chosen) {
    // Only the last four characters count: "Map.EXP" becomes "Map.csv", while "map.txt" comes back
    // unchanged.
    const QString tail = chosen.right(4).toLower();
    if (tail == QLatin1String(".exp") || tail == QLatin1String(".sxp"))
        return chosen.left(chosen.size() - 4) + QStringLiteral(".csv");
    return chosen;
}

} // namespace vorlanta
