#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <vector>

namespace vorlanta {

// A curve read from a CSV file of distances and power densities (the line-results export's layout).
struct ImportedCurve {
    std::vector<float> x;  // m
    std::vector<float> y;  // mW/m2
    float yMaximum = 0.0f; // the largest y, at least 0, not rounded
    QString label;
};

// The largest file the import reads (bytes).
inline constexpr qint64 kMaxCurveFileSize = 64 * 1024 * 1024;

// The label of an imported curve: the file title less a trailing ".csv" of any case; a title without one
// is used whole.
QString ImportedCurveLabel(const QString& fileTitle);

// Reads the file's text (8-bit): the first line is skipped; every other line holds x, the separator and y
// (blanks ignored, "," read as the decimal point, text after a number ignored, a field without a number
// 0). Lines end in CR LF, LF or CR; empty lines at the end are ignored. Fails (vorlanta::Error) for a
// data line without the separator and for a number beyond single precision.
ImportedCurve ParseCurveText(const QByteArray& text, QChar separator, const QString& fileTitle);

// Reads the file at path as ParseCurveText does; also fails when the file cannot be read or is larger
// than kMaxCurveFileSize.
ImportedCurve ReadCurveFile(const QString& path, QChar separator);

} // namespace vorlanta
