/*
 * Reads a source file into memory under a size limit and takes its text apart into lines and
 * numbers. ImportLines walks the bytes that ReadImportSource returns and hands out views into
 * them, so the bytes must outlive both the walker and the views. A field goes through
 * ReadImportNumber, and the value made from it through FiniteSingle or PatternValue, which refuse
 * it by calling ImportLines::Fail. Fail names the line counted last, so a value has to be checked
 * before the next line is taken.
 */
#include "import/ImportSource.h"

#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vorlanta {

QString SourceName(const std::filesystem::path& path) {
    return QString::fromStdString(path.filename().string());
}

QByteArray ReadImportSource(const std::filesystem::path& path) {
    if (path.empty())
        throw Error(QStringLiteral("No source file is named."));
    const QString name = QString::fromStdString(path.string());
    const QFileInfo info(name);
    if (!info.exists())
        throw Error(QStringLiteral("%1: the file does not exist.").arg(name));
    if (!info.isFile())
        throw Error(QStringLiteral("%1: this is not a file.").arg(name));
    if (info.size() > kLargestImportFile)
        throw Error(
            QStringLiteral("%1: the file is too large for a pattern (%2 bytes).").arg(name).arg(info.size()));
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Error(QStringLiteral("%1: the file cannot be read (%2).").arg(name, file.errorString()));
    // Read with a cap: the file may have grown since it was looked at.
    QByteArray bytes = file.read(kLargestImportFile + 1);
    // QFile::read returns an empty array on an error, just as it does for an empty file, so the
    // error state has to tell the two apart.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("%1: the file cannot be read (%2).").arg(name, file.errorString()));
    // One byte more than the limit was asked for: 67108865 bytes coming back prove the file too
    // large, while exactly 67108864 still pass.
    if (bytes.size() > kLargestImportFile)
        throw Error(QStringLiteral("%1: the file is too large for a pattern.").arg(name));
    return bytes;
}

QByteArrayView ImportLines::Next() {
    ++line_;
    if (position_ >= text_.size())
        Fail(QStringLiteral("the file ends before this line"));
    const char* begin = text_.data() + position_;
    const char* end = text_.data() + text_.size();
    const char* p = begin;
    while (p != end && *p != '\r' && *p != '\n')
        ++p;
    if (p == end)
        Fail(QStringLiteral("no line end"));
    const QByteArrayView line(begin, p - begin);
    // The text may stop right at this CR, hence the test against end before p[1] is read. Without
    // the extra step a CR LF file would yield an empty line after each real one.
    if (*p == '\r' && p + 1 != end && p[1] == '\n')
        ++p;
    position_ = (p + 1) - text_.data();
    return line;
}

void ImportLines::Skip(int n) {
    for (int i = 0; i < n; ++i)
        Next();
}

int CountLines(QByteArrayView text) {
    int lines = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR LF pair is counted at its LF, a lone CR at the CR itself: "a", CR LF, "b", CR, "c"
        // gives 2, and the unended "c" adds nothing.
        if (text[i] == '\n')
            ++lines;
        else if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            ++lines;
    }
    return lines;
}

QString ImportLines::Where(const QString& reason) const {
    return QStringLiteral("%1, line %2: %3").arg(fileName_).arg(line_).arg(reason);
}

void ImportLines::Fail(const QString& reason) const {
    throw Error(Where(reason));
}

// Rebuilds the field as text that std::from_chars understands, with mantissa and exponent
// collected apart and joined by "e". "-1,5 D+02" gives "-1.5" and "+02", joined to "-1.5e+02",
// which reads as -150.
double ReadImportNumber(QByteArrayView field) {
    std::string number;
    bool sawDigit = false;
    bool sawPoint = false;
    enum class Stage { Sign, Mantissa, ExponentSign, ExponentDigits } stage = Stage::Sign;
    std::string exponent;
    for (char c : field) {
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        if (c == ',')
            c = '.';
        if (stage == Stage::Sign) {
            // The stage moves on whether or not a sign is found; a character that is no sign falls
            // through and is tried as part of the mantissa. The exponent's sign works the same
            // way.
            stage = Stage::Mantissa;
            if (c == '+' || c == '-') {
                number.push_back(c);
                continue;
            }
        }
        if (stage == Stage::Mantissa) {
            if (c >= '0' && c <= '9') {
                number.push_back(c);
                sawDigit = true;
                continue;
            }
            // A second point ends the number, and a comma has become a point by now: "1,234,5"
            // reads 1.234.
            if (c == '.' && !sawPoint) {
                number.push_back('.');
                sawPoint = true;
                continue;
            }
            if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && sawDigit) {
                stage = Stage::ExponentSign;
                continue;
            }
            break;
        }
        if (stage == Stage::ExponentSign) {
            stage = Stage::ExponentDigits;
            if (c == '+' || c == '-') {
                exponent.push_back(c);
                continue;
            }
        }
        if (c >= '0' && c <= '9') {
            exponent.push_back(c);
            continue;
        }
        break;
    }
    if (!sawDigit)
        return 0.0;
    // An exponent that got no digit is dropped, so "5E+" reads 5.
    if (!exponent.empty() && exponent.back() >= '0' && exponent.back() <= '9')
        number += "e" + exponent;
    // A digit was seen, so number is not empty and front() is valid. std::from_chars accepts a
    // leading minus but no plus, so a plus is stepped over.
    const bool negative = number.front() == '-';
    const std::size_t start = number.front() == '+' ? 1 : 0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data() + start, number.data() + number.size(), value);
    (void)end;
    // std::from_chars leaves value unchanged here, so the answer is taken from the text: "1e-400"
    // gives 0 and "-1e400" minus infinity.
    if (error == std::errc::result_out_of_range) {
        // Out of range: too small reads as 0, too large as an infinity.
        const bool negativeExponent = !exponent.empty() && exponent.front() == '-';
        // Without an exponent, the place of the first nonzero digit decides: in "0.003" the point
        // is at 1 and the 3 at 4, so the number is below 1.
        const std::size_t firstDigit = number.find_first_of("123456789");
        const std::size_t point = number.find('.');
        const bool belowOne =
            firstDigit == std::string::npos || (point != std::string::npos && point < firstDigit);
        if (negativeExponent || (exponent.empty() && belowOne))
            return 0.0;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (error != std::errc())
        return 0.0;
    return value;
}

float FiniteSingle(const ImportLines& lines, double value, const char* what) {
    const float single = static_cast<float>(value);
    // 1e39 is finite as a double but beyond the single range of about 3.4e38. A NaN is refused
    // here too.
    if (!std::isfinite(single))
        lines.Fail(QStringLiteral("the %1 is too large to be stored").arg(QLatin1String(what)));
    return single;
}

float PatternValue(const ImportLines& lines, double value, const char* what) {
    const float single = FiniteSingle(lines, value, what);
    // The sign is tested after rounding to single: -1e-60 has become -0 by then, which is not
    // below 0, and passes.
    if (single < 0.0f)
        lines.Fail(QStringLiteral("the %1 is below 0; a pattern holds linear values of 0 or more")
                       .arg(QLatin1String(what)));
    return single;
}

} // namespace vorlanta
