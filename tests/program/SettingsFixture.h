#pragma once

#include <QByteArray>
#include <array>

#include "program/ProgramSettings.h"

namespace vorlanta::test {

// The colour lines of a first settings file, worked out by hand: entries 0..20 from the shipped palette,
// entries 21..39 from the fixed pseudo-random sequence (x = 48271 x mod (2^31 - 1) from 1, component =
// floor(256 (x - 1) / (2^31 - 2)), red, green, blue in turn).
inline const std::array<const char*, 40> kFirstColorLines{
    "000000000", "000000250", "000250000", "180180000", "000130190", "130250130", "250130130", "130130250",
    "065130130", "200200000", "250130250", "130130000", "130130190", "130065000", "130000130", "130000000",
    "130000250", "250130065", "000065130", "250000250", "130130130",
    // 21..39
    "000021153", "228247048", "131101067", "190022143", "149207151", "130224254", "185247076", "109230167",
    "230246042", "219232075", "239106078", "131101202", "176139151", "023156110", "153216126", "197018049",
    "057199021", "046157148", "189080112"};

inline PaletteColor ColorOfLine(const char* line) {
    const QByteArray digits(line);
    return {digits.mid(0, 3).toInt(), digits.mid(3, 3).toInt(), digits.mid(6, 3).toInt()};
}

// Entries 0..20 as the start-up sets them before the settings file is read.
inline void SetShippedPalette(ProgramSettings& settings) {
    for (int k = 0; k <= 20; ++k)
        settings.SourcePalette[k] = ColorOfLine(kFirstColorLines[k]);
}

inline QByteArray FirstColorLines(const QByteArray& lineEnd = "\n\r") {
    QByteArray lines;
    for (const char* line : kFirstColorLines)
        lines += QByteArray(line) + lineEnd;
    return lines;
}

// The settings file of a first start, byte for byte.
inline QByteArray FirstStartSettingsFile() {
    return QByteArray("[Import/Export - CSV files]\r\n"
                      "Character used as columns separator=;\r\n"
                      "[Limits]\r\n"
                      "ICNIRP Limits=1\r\n"
                      "\n\r[Colors]\n\r") +
           FirstColorLines() + "\r\n";
}

} // namespace vorlanta::test
