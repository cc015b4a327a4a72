#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <filesystem>
#include <utility>
#include <vector>

#include "line/LineRun.h"

// The CSV files of the line and total-exposure results share one frame: the path the user chose, with a
// project or companion extension of the file name turned into ".csv"; Windows-1252 text with the user's
// separator between columns and CR LF line ends; numbers in the Str form (" 5.258525", " .5", "-2");
// the whole text followed by one CR LF, so the file ends with an empty line; the file replaced whole.

namespace vorlanta {

// The path to write for the path chosen in the save dialog: a trailing ".exp" or ".sxp" of the file
// name becomes ".csv" (a folder's name is kept as it is).
QString CsvPathFor(const QString& chosen);

// The separator character of CsvSeparatorCode.
inline QChar CsvSeparator(int code) {
    return QChar(static_cast<char16_t>(code));
}

// A single-precision value as the CSV files write it.
QString CsvNumber(float value);

// Writes text and one CR LF more to path, in Windows-1252, replacing the file atomically. Fails
// (vorlanta::Error naming the file) with the old file as it was.
void WriteCsvFile(const std::filesystem::path& path, const QString& text);

// The export of one source's line rows: "Distance [m]" SEP "S [mW/m2]", then distance (m) SEP power
// density (mW/m2) per row, each line ending CR LF.
QString SourceLineCsvText(const std::vector<std::pair<float, float>>& rows, QChar separator);

// The line window's export: "Distance X [m]" and, for each checked source, SEP name " [mW/m2]"; then one
// line per point of the run: its distance and, per checked source, SEP and the value in mW/m2 (nothing
// where the value is 0). checked[i] tells whether source i is shown; a missing entry counts unchecked.
QString LineWindowCsvText(const LineRun& run, const std::vector<bool>& checked, QChar separator);

} // namespace vorlanta
