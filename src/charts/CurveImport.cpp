/*
 * Turns a CSV file into a curve of x and y values with its largest y and a label. The file is
 * checked for kind and size, read into memory and decoded, then split into lines, and the two
 * fields of a data line go through one lenient number reader. Problems are thrown as errors, so a
 * caller gets a whole curve or none.
 */
#include "charts/CurveImport.h"

#include <QFile>
#include <QFileInfo>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/Error.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

// The leading number of a field ("," read as "."): tabs and line feeds skipped, an optional sign, digits
// with one point, an optional exponent after "E" or "D"; the rest ignored; 0 without a number.
float FieldNumber(QString field, int lineNumber) {
    // A second point ends the number, so "1,234.5" reads as 1.234.
    field.replace(QLatin1Char(','), QLatin1Char('.'));
    std::string number, exponent;
    bool sawDigit = false, sawPoint = false, inExponent = false, exponentSign = false;
    for (const QChar c : std::as_const(field)) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n')
            continue;
        const bool digit = u >= u'0' && u <= u'9';
        if (!inExponent) {
            // A sign counts only as the first character; in "1-2" it ends the number at 1.
            if (number.empty() && (u == u'+' || u == u'-')) {
                number.push_back(static_cast<char>(u));
            } else if (digit) {
                number.push_back(static_cast<char>(u));
                sawDigit = true;
            } else if (u == u'.' && !sawPoint) {
                number.push_back('.');
                sawPoint = true;
            } else if (sawDigit && (u == u'E' || u == u'e' || u == u'D' || u == u'd')) {
                inExponent = true;
            } else {
                break;
            }
        } else if (exponent.empty() && !exponentSign && (u == u'+' || u == u'-')) {
            // A plus sign leaves the exponent text empty, so this flag is what stops a second sign
            // from being accepted.
            exponentSign = true;
            if (u == u'-')
                exponent.push_back('-');
        } else if (digit) {
            exponent.push_back(static_cast<char>(u));
        } else {
            break;
        }
    }
    if (!sawDigit)
        return 0.0f;
    // An exponent without digits is dropped: "5E-" reads as 5, while "1.5D3" becomes "1.5e3",
    // which is 1500.
    if (!exponent.empty() && exponent.back() != '-')
        number += "e" + exponent;
    // std::from_chars rejects a leading plus sign, so it is stepped over.
    const std::size_t start = number.front() == '+' ? 1 : 0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data() + start, number.data() + number.size(), value);
    (void)end;
    // The range is tested in double precision, because converting a value beyond FLT_MAX to float
    // is undefined.
    if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX))
        throw Error(
            QStringLiteral("Line %1 of the file holds a number too large for a curve.").arg(lineNumber));
    return static_cast<float>(value);
}

} // namespace

QString ImportedCurveLabel(const QString& fileTitle) {
    if (fileTitle.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return fileTitle.left(fileTitle.size() - 4);
    return fileTitle;
}

ImportedCurve ParseCurveText(const QByteArray& text, QChar separator, const QString& fileTitle) {
    ImportedCurve curve;
    curve.label = ImportedCurveLabel(fileTitle);
    const QString whole = FromWindows1252(text);
    // Every line end (CR LF, LF or CR) splits a line; the first line is the header.
    std::vector<QString> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const QChar c = whole[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.push_back(whole.mid(start, i - start));
        // CR LF is one line end; without this skip the LF would add an empty line and put the line
        // numbers out.
        if (c == QLatin1Char('\r') && i + 1 < whole.size() && whole[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < whole.size())
        lines.push_back(whole.mid(start));
    std::size_t end = lines.size();
    // The header is never dropped. An empty line between data lines stays and fails below for want
    // of a separator.
    while (end > 1 && lines[end - 1].trimmed().isEmpty())
        --end;
    for (std::size_t n = 1; n < end; ++n) {
        const int lineNumber = static_cast<int>(n + 1);
        QString line = lines[n];
        // Blanks go before the search, so "1 000;5" gives 1000 and 5, and a blank cannot serve as
        // the separator.
        line.remove(QLatin1Char(' '));
        const qsizetype at = line.indexOf(separator);
        if (at < 0)
            throw Error(QStringLiteral("Line %1 of the file has no column separator \"%2\".")
                            .arg(lineNumber)
                            .arg(separator));
        // The first separator splits the line. With ";" the line "1;2;3" gives y the field "2;3",
        // which reads as 2.
        const float x = FieldNumber(line.left(at), lineNumber);
        const float y = FieldNumber(line.mid(at + 1), lineNumber);
        curve.x.push_back(x);
        curve.y.push_back(y);
        if (y > curve.yMaximum)
            curve.yMaximum = y;
    }
    return curve;
}

ImportedCurve ReadCurveFile(const QString& path, QChar separator) {
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile())
        throw Error(QStringLiteral("The file %1 cannot be read.").arg(path));
    if (info.size() > kMaxCurveFileSize)
        throw Error(QStringLiteral("The file %1 is too large for a curve.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
    // The limit keeps the read bounded even if the file grows after the size check.
    const QByteArray text = file.read(kMaxCurveFileSize + 1);
    // A failed read can return an empty array just as an empty file does; only the error state
    // tells them apart.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString()));
    return ParseCurveText(text, separator, info.fileName());
}

} // namespace vorlanta
