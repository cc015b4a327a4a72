#include "calc/NumberEntry.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vorlanta {

int FilterNumericKey(int& keyCode, const QString& /*text*/, bool* beep) {
    if (beep)
        *beep = false;
    switch (keyCode) {
    case 8:  // Backspace
    case 13: // Enter
    case 45: // "-"
    case 46: // "."
        break;
    case 44: // "," types a point
        keyCode = 46;
        break;
    default:
        if (keyCode < 48 || keyCode > 57) {
            keyCode = 0;
            if (beep)
                *beep = true;
        }
    }
    return keyCode;
}

double ParseNumber(QString& text) {
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');

    // Collect the leading number, ignoring blanks, tabs and line feeds wherever they stand.
    std::string number;
    bool sawDigit = false;
    bool sawPoint = false;
    enum class Stage { Sign, Mantissa, ExponentSign, ExponentDigits } stage = Stage::Sign;
    std::string exponent;
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n')
            continue;
        if (stage == Stage::Sign) {
            stage = Stage::Mantissa;
            if (u == u'+' || u == u'-') {
                number.push_back(static_cast<char>(u));
                continue;
            }
        }
        if (stage == Stage::Mantissa) {
            if (u >= u'0' && u <= u'9') {
                number.push_back(static_cast<char>(u));
                sawDigit = true;
                continue;
            }
            if (u == u'.' && !sawPoint) {
                number.push_back('.');
                sawPoint = true;
                continue;
            }
            if ((u == u'e' || u == u'E') && sawDigit) {
                stage = Stage::ExponentSign;
                continue;
            }
            break;
        }
        if (stage == Stage::ExponentSign) {
            stage = Stage::ExponentDigits;
            if (u == u'+' || u == u'-') {
                exponent.push_back(static_cast<char>(u));
                continue;
            }
        }
        if (u >= u'0' && u <= u'9') {
            exponent.push_back(static_cast<char>(u));
            continue;
        }
        break;
    }
    if (!sawDigit)
        return 0.0;
    // An exponent without digits ("1e", "1e-") is not part of the number.
    if (!exponent.empty() && exponent.back() >= '0' && exponent.back() <= '9')
        number += "e" + exponent;
    // from_chars reads "." whatever the C library's locale says (strtod would stop at it under a
    // comma-decimal desktop); it takes no "+".
    const std::size_t start = number.front() == '+' ? 1 : 0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data() + start, number.data() + number.size(), value);
    (void)end;
    // A number beyond the range of a double reads as 0 rather than as an infinity.
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

} // namespace vorlanta
