#pragma once

#include <QString>
#include <array>
#include <filesystem>

#include "patterns/PatternFileFormat.h"
#include "platform/Color.h"

namespace vorlanta {

// One colour of the source palette.
using PaletteColor = Rgb;

// The CSV separator of a first start and of a settings file that gives none: ";".
inline constexpr int kDefaultCsvSeparatorCode = 59;

// A separator code that CSV files can use: 1..255 without the line ends 10 and 13. The settings file
// and the Options dialog (its code box) accept these and no others.
constexpr bool IsUsableSeparatorCode(int code) {
    return code >= 1 && code <= 255 && code != 10 && code != 13;
}

// The database password of project and limits files unless the settings give another, kept in this one
// place; never logged or shown.
inline QString DefaultDatabasePassword() {
    return QStringLiteral("vx7k2m9q4t1r8w3z5p");
}

// The program's own settings: where it keeps its files, and what the settings file Vorlanta.ini holds.
struct ProgramSettings {
    std::filesystem::path WorkingDirectory; // holds Temp, Library, UserLimits.def, Vorlanta.ini
    int CsvSeparatorCode = kDefaultCsvSeparatorCode;
    QString DatabasePassword = DefaultDatabasePassword();
    QString PatternScrambleKey = DefaultPatternScrambleKey(); // the key of the pattern files' header texts
    std::array<PaletteColor, 41> SourcePalette{}; // entries 0..39 from the settings file; 40 is black
    // The picture file the C key of the 3D pattern view writes; empty: Temp/pattern3d.bmp in
    // WorkingDirectory.
    QString PatternViewPictureFile;
};

} // namespace vorlanta
