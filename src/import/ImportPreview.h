#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The preview of an import window and the header values the maker windows pick up from the chosen file.

namespace vorlanta {

// The first maxLines lines of text (CR LF, LF and CR end a line), each laid out in columns: while the line
// holds the separator, the field before it is shown in max(10, its length) columns and the line goes on
// after the separator with its end blanks removed; then the rest. Decoded from code page 1252.
QStringList ImportPreviewLines(const QByteArray& text, char separator, int maxLines);

// The header values a maker window takes from its file; a value the file does not state stays unset.
struct PickedUpHeader {
    std::optional<QString> antennaName; // Text1
    std::optional<QString> frequency;   // Text14
    std::optional<QString> gain;        // Text3
};

// An MSI line: "NAME" gives the name from the line's 6th character on, "FREQUENCY " the frequency from
// its 11th, "GAIN" the number that begins at the 6th character (read up to the first blank) plus 2.15
// (the maker states dBd; unless addDipoleGain is false), written with decimalSeparator. Sets what the line
// states in `header` (a later line overwrites an earlier one).
void PickUpMsiLine(const QString& line, bool addDipoleGain, QChar decimalSeparator, PickedUpHeader& header);

// A line of a maker CSV file: "MHz" gives the frequency, the word written before " MHz". The 4th line of
// an azimuth file (lineIndex 3) gives the gain, its 4th field (split at separator, ends trimmed) read as
// a number and written with a point and no 0 before it (".5").
void PickUpMakerCsvLine(const QString& line, int lineIndex, bool azimuthFile, QChar separator,
                        PickedUpHeader& header);

// The antenna name a maker CSV file's name gives: the part after the last "\" or "/", up to its last "_",
// else up to its last ".", else whole.
QString AntennaNameFromFileName(const QString& path);

} // namespace vorlanta
