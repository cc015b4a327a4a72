#pragma once

#include <QString>

namespace vorlanta {

// The numeric key filter: digits, "-", ".", Backspace (8) and Enter (13) pass, "," becomes ".";
// every other code becomes 0 (dropped), and beep is set so the caller can sound the bell.
// keyCode is changed in place and also returned. text is the box's text, not looked at.
int FilterNumericKey(int& keyCode, const QString& text, bool* beep = nullptr);

// The number conversion: the first "," of text becomes "." (in the caller's variable), then the
// leading number is read; 0 when the text does not begin with a number.
double ParseNumber(QString& text);

} // namespace vorlanta
