#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <filesystem>

#include "platform/Error.h"

// What every pattern importer shares in reading an outside text file: the file read whole as 8-bit text,
// its lines (CR LF, LF and CR all end a line), the numbers in its fields, and the two ways an import
// ends early.

namespace vorlanta {

// Data that do not fit the expected layout (an angle, THETA or PHI that is not the expected one): the
// window says "Wrong data - operation canceled!", and after a CR the detail when there is one.
class WrongImportData : public Error {
public:
    explicit WrongImportData(const QString& detail = QString())
        : Error(QStringLiteral("Wrong data - operation canceled!") +
                (detail.isEmpty() ? QString() : QStringLiteral("\r") + detail)) {}
};

// The largest source file an import reads (a full F(THETA, PHI) CSV is about 1 MB).
inline constexpr qint64 kLargestImportFile = 64 * 1024 * 1024;

// The whole file as 8-bit text. Fails (vorlanta::Error naming the file) when the path is empty, names
// nothing, names something other than a regular file (a folder, a FIFO, a device: never waited on), the
// file cannot be read or is larger than kLargestImportFile.
QByteArray ReadImportSource(const std::filesystem::path& path);

// The name of a source file as the user sees it in a failure description.
QString SourceName(const std::filesystem::path& path);

// The lines of a text, one after the other, without copying the rest: a position in the text. A line
// ends at CR LF, at LF or at CR; a last line without its line end counts as missing for the importers,
// which expect every data line ended.
class ImportLines {
public:
    // firstLine: the number of lines before the text (when it is the rest of a longer one).
    ImportLines(QByteArrayView text, QString fileName, int firstLine = 0)
        : text_(text), fileName_(std::move(fileName)), line_(firstLine) {}

    // The next line without its line end, counted from 1 in lineNumber(). Fails (vorlanta::Error,
    // "<file>, line N: ...") when the text has ended or the line has no line end.
    QByteArrayView Next();
    // Skips n lines as Next does.
    void Skip(int n);
    int lineNumber() const { return line_; }
    QByteArrayView rest() const { return text_.sliced(position_); }
    qsizetype position() const { return position_; }

    // "<file>, line N: <reason>" for the line last read.
    [[noreturn]] void Fail(const QString& reason) const;
    QString Where(const QString& reason) const;

private:
    QByteArrayView text_;
    QString fileName_;
    qsizetype position_ = 0;
    int line_ = 0;
};

// The number of line ends in text (CR LF, LF and CR each count once).
int CountLines(QByteArrayView text);

// The leading number of a field: blanks, tabs and line feeds anywhere are skipped; every "," counts as
// "."; an optional sign, digits with at most one point and an optional exponent ("E" or "D", either case)
// form the number; reading stops at the first character that cannot continue it. A field that begins
// with no number reads 0. A number beyond the range of a double reads as an infinity, so that callers
// can refuse it.
double ReadImportNumber(QByteArrayView field);

// The value as single precision; fails ("<file>, line N: ...") when it is not finite there.
float FiniteSingle(const ImportLines& lines, double value, const char* what);
// The same for a pattern value, which must also be 0 or more: the pattern files hold linear field
// values, and their readers refuse a negative one.
float PatternValue(const ImportLines& lines, double value, const char* what);

} // namespace vorlanta
