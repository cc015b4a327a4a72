#pragma once

#include <QByteArray>
#include <filesystem>
#include <functional>

#include "import/PatternImportWriter.h"

// The generic CSV imports of the import window: a CSV of angle, HRP and VRP (the pattern window's export
// reads back) and a CSV of THETA, PHI and F. Both read the whole source in memory and return the
// normalised tables; nothing is written here.

namespace vorlanta {

inline constexpr int kThreeDPoints = 361 * 181; // 65,341 lines of an F(THETA, PHI) CSV

// A header line, then 361 lines of angle 0..360, HRP and VRP split at the separator (blanks removed, ","
// read as "."). Each column divided by its own largest value. Fails with WrongImportData for an angle
// that is not the expected one, else with a vorlanta::Error naming the file and line (no line end, fewer
// lines, a separator missing, a value too large, a column without a value above 0).
ImportTables ReadHrpVrpCsv(QByteArrayView text, const QString& sourceName, char separator);

// Called with the number of points read so far (0..65,341), every few hundred lines and at the end.
using ImportProgress = std::function<void(int pointsRead)>;

// Everything before the first "THETA" skipped with the rest of its line, then 65,341 lines of THETA,
// PHI and F, PHI outer (0..360), THETA inner (0..180). All values divided by the one largest value.
// Fails as ReadHrpVrpCsv does, and when the text holds no "THETA".
Import3DTable ReadThreeDCsv(QByteArrayView text, const QString& sourceName, char separator,
                            const ImportProgress& progress = {});

} // namespace vorlanta
