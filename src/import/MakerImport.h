#pragma once

#include <QByteArray>
#include <QString>

#include "import/PatternImportWriter.h"

// The imports of antenna makers' files: an azimuth and elevation CSV pair, and MSI files of three makers.
// Each returns the two normalised cuts of a pattern library file; nothing is written here.

namespace vorlanta {

// One maker CSV file: 3 header lines, then 360 lines of angle 0..359, a linear value and at least one
// more field, split at the separator (blanks removed, "," read as "."). The azimuth file's value of angle
// k goes to index k; the elevation file counts its angle from straight up, so its angle k goes to index
// k - 90 (plus 360 below 0). Index 360 repeats index 0; the cut is divided by its largest value. Fails
// with WrongImportData for an unexpected angle, else with a vorlanta::Error naming the file and line.
enum class MakerCsvKind { Azimuth, Elevation };
PatternCut ReadMakerCsv(QByteArrayView text, const QString& sourceName, char separator, MakerCsvKind kind);

// The three MSI variants: the header lines they skip and their separator.
enum class MsiVariant { Kathrein, Andrew, Rfs };
int MsiHeaderLines(MsiVariant variant);   // 6, 9, 11
int MsiSeparatorCode(MsiVariant variant); // 32 (blank), 9 (tab), 32
// "Kathrein MSI format", "Andrew MSI format", "RFS MSI format": the name the refusals give it.
QString MsiFormatName(MsiVariant variant);

// An MSI file: the variant's header lines, 360 lines of azimuth 0..359 and attenuation in dB, one line,
// 360 lines of vertical angle 0..359 and attenuation. The angle is the text before the first separator,
// the attenuation the rest, trimmed; each becomes 10^(-A/20) at its angle (index 360 repeats 0), each cut
// divided by its largest value. Fails as ReadMakerCsv does; an unexpected angle with the detail: the line,
// the angle expected there, and the header lines of the format (named formatName, else "the chosen
// format").
ImportTables ReadMsiFile(QByteArrayView text, const QString& sourceName, int headerLines, char separator,
                         const QString& formatName = QString());

} // namespace vorlanta
