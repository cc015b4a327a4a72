#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace vorlanta {

// 8-bit texts of the program's files (settings file, pattern headers, CSV) are Windows-1252.
QByteArray ToWindows1252(const QString& text); // characters outside the code page become "?"
QString FromWindows1252(const QByteArray& bytes);

// Round half to even: the rounding of every stored whole number and every "Round" of the program, so that
// figures and files agree with those the program has always written.
double VbRound(double value);

// The three number-to-text forms of the program:
// - Str: a leading blank before a value that is not negative, "." always, no 0 before the point of a
//   value between -1 and 1 (" .5", "-.25"); the form of every CSV export;
// - Plain: the same without the leading blank (".5", "-.25");
// - General: no leading blank, a 0 before the point ("0.5") and the given decimal separator.
// All show at most 7 significant digits for a single and 15 for a double, in exponent form ("1E-05",
// "1.234568E+07") for magnitudes below 1E-04 or too large for plain digits.
enum class NumberForm { Str, Plain, General };
QString SingleToText(float value, NumberForm form = NumberForm::Plain,
                     QChar decimalSeparator = QLatin1Char('.'));
QString DoubleToText(double value, NumberForm form = NumberForm::Plain,
                     QChar decimalSeparator = QLatin1Char('.'));

// A number through a format mask of the program ("#0.00", "#0.0", "#0", "0.00", "#0.000", "#0.0000"...):
// digits after the point as the mask says, rounded half away from zero (the way shown
// figures have always been rounded, unlike VbRound); "#" positions before the point are optional, "0"
// positions are padded.
// None of these conversions depends on the C library's locale: the decimal separator shown is the one
// passed in, and it is the only thing that differs between users.
QString FormatMask(double value, const QString& mask, QChar decimalSeparator = QLatin1Char('.'));

// The user's regional decimal separator (from the system locale).
QChar RegionalDecimalSeparator();

} // namespace vorlanta
