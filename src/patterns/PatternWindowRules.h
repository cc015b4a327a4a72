#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "calc/CurrentPattern.h"

// The pattern window's rules that do not need the window: the texts of its info table, the turned
// vertical cut of the polar layout and the CSV text of the shown pattern.

namespace vorlanta {

// The fixed labels of the info table, from "Antenna name:" to "Frequency:".
const std::array<QString, 7>& PatternInfoLabels();

// The values of a project's embedded pattern header row (NULL fields read as 0 or ""), as the info
// table shows them: the name as stored; the height with " mm", the gain with " dBi", the three angles
// with a blank and the degree sign, the frequency with " MHz" (empty when it is 0). Numbers as the
// program writes a single: "." and no 0 before the point (".5").
std::array<QString, 7> PatternInfoTextsOf(const QString& name, float heightMm, float gainDbi,
                                          float horizontalBeamwidth, float verticalBeamwidth, float downtilt,
                                          float frequencyMHz);

// One row of the info table.
struct PatternInfoRow {
    QString label;
    QString value;
};

// The rows of the info table for a pattern file's header line: its entries from "Antenna name" on (label
// with " :", the same label rewrites as the loader's header scan), while at least 30 characters remain;
// a header line without "Antenna name": the fixed labels with `infoTexts`.
std::vector<PatternInfoRow> PatternInfoRows(const QString& headerLine,
                                            const std::array<QString, 7>& infoTexts);

// The vertical cut turned by 90 degrees for the polar vertical chart: entry i goes to i + 90 (less 360
// above 360), and to 0 as well when that is 360; so the front horizon points to the right and straight
// up to the top.
PatternCut VrpPlotValuesOf(const PatternCut& vrpChartValues);

// The CSV export of the shown pattern: "Angle", "HRP", "VRP", then 361 lines of the vertical cut's angle
// ("#0"), the horizontal and the vertical value ("#0.0000", "." as decimal point), each line ended by
// CR LF, and one more CR LF at the end; in code page 1252.
QByteArray PatternCsvText(const PatternMemory& pattern, int separatorCode);

// The folder part of a stored or typed pattern name (before its last "\" or "/"); nullopt for a bare name.
std::optional<QString> FolderPartOf(const QString& name);
// The file part (after the last "\" or "/"; the whole name when there is none).
QString FilePartOf(const QString& name);

// The height of the pattern window in twips: the screen's height less 500 twips, but no more than the
// part of the screen windows may cover (availableHeightPx, without taskbars) less what the window manager
// adds around the window (title bar and borders, frameHeightPx), so that the window's bottom shows.
int PatternWindowHeightTwips(int screenHeightPx, int availableHeightPx, int frameHeightPx);

} // namespace vorlanta
