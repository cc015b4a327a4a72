/*
 * Writes numbers as text by decimal rules and converts text to and from Windows-1252 bytes. Both
 * number paths go through Decompose, which yields significant digits and a decimal exponent:
 * NumberToText lays these out in plain or exponent form, while FormatMask rounds them once more to
 * the places its mask asks for. Both deal with NaN and infinities before that call. The functions
 * share no changing state; callers pass the decimal separator for display, and
 * RegionalDecimalSeparator reads the system's.
 */
#include "platform/Text.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace vorlanta {

namespace {

// Code points of bytes 0x80..0x9F; the five bytes the code page leaves undefined keep their C1 code point
// so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The decimal digits of |value| rounded to `digits` significant digits, and the decimal exponent of the
// first digit: value = 0.d1d2d3... * 10^(exponent + 1).
struct DecimalDigits {
    // Holds no trailing zeros but at least one digit, so the layout code has to put back the zeros
    // that a place value needs.
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

// to_chars ignores the C library's locale, which a desktop's LANG sets (a comma there would end up among
// the digits).
DecimalDigits Decompose(double value, int digits) {
    // For 1234.5 and 7 digits, to_chars writes "1.234500e+03", which becomes digits "12345" and
    // exponent 3. The value must be finite: "inf" and "nan" have no 'e' to split at.
    DecimalDigits d;
    d.negative = std::signbit(value) && value != 0.0;
    char buffer[64];
    // The precision counts digits after the point, and scientific form has one before it, hence
    // digits - 1.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, digits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    // The exponent reads "+07" or "-05"; from_chars takes no "+".
    std::size_t exponentAt = e + 1;
    if (exponentAt < text.size() && text[exponentAt] == '+')
        ++exponentAt;
    std::from_chars(text.data() + exponentAt, text.data() + text.size(), d.exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

QString NumberToText(double value, int significantDigits, NumberForm form, QChar separator) {
    const QChar point = form == NumberForm::General ? separator : QLatin1Char('.');
    // Str keeps a place for the sign, a blank when the value is not negative. It also drops the
    // zero before the point: 0.5 is " .5" in Str and "0.5" in General.
    QString sign =
        value < 0 ? QStringLiteral("-") : (form == NumberForm::Str ? QStringLiteral(" ") : QString());
    if (std::isnan(value))
        return sign + QStringLiteral("NaN");
    if (std::isinf(value))
        return sign + QStringLiteral("Inf");
    // Negative zero compares equal to 0.0 and so also loses its sign here.
    if (value == 0.0)
        return (form == NumberForm::Str ? QStringLiteral(" ") : QString()) + QStringLiteral("0");

    const DecimalDigits d = Decompose(value, significantDigits);
    const QString digits = QString::fromLatin1(d.digits.data(), static_cast<qsizetype>(d.digits.size()));
    // The exponent is the one after rounding. With 15 digits, 999999999999999.9 rounds up to
    // exponent 15 and reads "1E+15". At the small end 0.0001 stays plain and 0.00001 becomes
    // "1E-05".
    if (d.exponent >= significantDigits || d.exponent < -4) {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += point + digits.mid(1);
        const int e = std::abs(d.exponent);
        return sign + mantissa + QStringLiteral("E") +
               (d.exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
               QString::number(e).rightJustified(2, QLatin1Char('0'));
    }
    QString text;
    if (d.exponent >= 0) {
        const int integerDigits = d.exponent + 1;
        // Padding restores the zeros Decompose stripped: 1200 arrives as "12" with exponent 3 and
        // needs four integer digits.
        text = digits.left(integerDigits).leftJustified(integerDigits, QLatin1Char('0'));
        if (digits.size() > integerDigits)
            text += point + digits.mid(integerDigits);
    } else {
        // 0.0012 has exponent -3, so two zeros go between the point and "12".
        text = (form == NumberForm::General ? QStringLiteral("0") : QString()) + point +
               QString(-d.exponent - 1, QLatin1Char('0')) + digits;
    }
    return sign + text;
}

} // namespace

QByteArray ToWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        char out = '?';
        for (std::size_t i = 0; i < kHighControls.size(); ++i)
            if (kHighControls[i] == u)
                out = static_cast<char>(0x80 + i);
        bytes.append(out);
    }
    return bytes;
}

QString FromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
        // the table range.
        const auto u = static_cast<unsigned char>(b);
        text.append(u >= 0x80 && u <= 0x9F ? QChar(kHighControls[u - 0x80]) : QChar(u));
    }
    return text;
}

double VbRound(double value) {
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. FormatMask rounds halves differently.
    return std::nearbyint(value);
}

QString SingleToText(float value, NumberForm form, QChar decimalSeparator) {
    // Seven digits hide the widening to double: 0.1f is about 0.10000000149 as a double and still
    // reads 0.1.
    return NumberToText(value, 7, form, decimalSeparator);
}

QString DoubleToText(double value, NumberForm form, QChar decimalSeparator) {
    return NumberToText(value, 15, form, decimalSeparator);
}

QString FormatMask(double value, const QString& mask, QChar decimalSeparator) {
    const qsizetype pointAt = mask.indexOf(QLatin1Char('.'));
    const QString integerMask = pointAt < 0 ? mask : mask.left(pointAt);
    // Every character after the point counts as a decimal place, whichever it is; left of the
    // point just the "0" characters count.
    const int decimals = pointAt < 0 ? 0 : static_cast<int>(mask.size() - pointAt - 1);
    const int minimumIntegerDigits = static_cast<int>(integerMask.count(QLatin1Char('0')));
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN")
                                 : (value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf"));

    // Round half away from zero on the value's 15-digit decimal form, so that a figure shows as it was
    // typed and stored: 2.675 shows as 2.68 although its binary value lies just below.
    const DecimalDigits d = Decompose(value, 15);
    std::string digits = d.digits;
    int exponent = d.exponent;
    // For 2.675 and "0.00" this is 3: "267" is kept and the next digit, 5, rounds it to "268". A
    // negative result means the value lies below a tenth of the last place, so nothing is kept.
    const int keep = exponent + 1 + decimals; // digits kept left of the rounding position
    std::string kept;
    if (keep < 0) {
        kept.clear();
    } else {
        kept = digits.substr(0, std::min<std::size_t>(digits.size(), static_cast<std::size_t>(keep)));
        // Places beyond the known digits become zeros, so large values are written in full,
        // without an exponent.
        kept.append(static_cast<std::size_t>(keep) - kept.size(), '0');
        const bool roundUp =
            static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5';
        if (roundUp) {
            int i = static_cast<int>(kept.size()) - 1;
            while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
                kept[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0)
                ++kept[static_cast<std::size_t>(i)];
            else {
                // The carry ran past the first digit: 9.996 goes from "999" to "1000", and the
                // raised exponent makes it 10.00. With nothing kept, 0.006 becomes a lone "1" in
                // the hundredths.
                kept.insert(kept.begin(), '1');
                ++exponent;
            }
        }
    }
    // kept holds the digits from 10^exponent down to 10^-decimals.
    const int integerCount = exponent + 1;
    std::string integerPart =
        integerCount > 0 ? kept.substr(0, static_cast<std::size_t>(integerCount)) : std::string();
    std::string fraction =
        integerCount > 0
            ? kept.substr(static_cast<std::size_t>(integerCount))
            : std::string(static_cast<std::size_t>(std::min(-integerCount, decimals)), '0') + kept;
    fraction = fraction.substr(0, static_cast<std::size_t>(decimals));
    fraction.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    while (integerPart.size() > 1 && integerPart.front() == '0')
        integerPart.erase(integerPart.begin());
    // Clearing a lone zero leaves the mask to decide: 0.5 shows as "0.5" under "0.0" and as ".5"
    // under "#.0".
    if (integerPart == "0")
        integerPart.clear();
    if (static_cast<int>(integerPart.size()) < minimumIntegerDigits)
        integerPart.insert(0, static_cast<std::size_t>(minimumIntegerDigits) - integerPart.size(), '0');

    // An empty part counts as zero too. Under the mask "#", zero therefore gives an empty text.
    const bool allZero = integerPart.find_first_not_of('0') == std::string::npos &&
                         fraction.find_first_not_of('0') == std::string::npos;
    QString text = QString::fromStdString(integerPart);
    if (decimals > 0)
        text += decimalSeparator + QString::fromStdString(fraction);
    // A value that rounds to zero is shown without a sign.
    if (d.negative && !allZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QChar RegionalDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    // front() needs a non-empty string, hence the fallback to ".".
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

} // namespace vorlanta
