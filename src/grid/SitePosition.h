#pragma once

#include <QString>

namespace vorlanta {

// The three boxes of one coordinate: whole degrees, whole minutes and seconds ("#0.0000", always ".").
struct AngleTexts {
    QString degrees;
    QString minutes;
    QString seconds;
};

// Splits a non-negative angle (decimal degrees) into its boxes; the seconds are not carried into the
// minutes (10.99999999 gives 10, 59 and 60.0000).
AngleTexts SplitAngle(double angle);

// The leading number of a box's text, "." as the decimal point; 0 when it starts with no number.
double BoxNumber(const QString& text);

// The angle the three boxes give: seconds / 3600 + minutes / 60 + degrees, in that order, times sign.
double CombineAngle(const AngleTexts& texts, int sign);

// The decimal text of a stored number for the square and step boxes: "." and at most 15 significant
// digits (100, 0.5).
QString GridBoxText(double value);

} // namespace vorlanta
