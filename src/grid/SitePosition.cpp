/*
 * Converts a coordinate between decimal degrees and the texts of its three boxes; the sign travels
 * apart from them, as a factor given to CombineAngle.
 */
#include "grid/SitePosition.h"

#include <cmath>

#include "calc/NumberEntry.h"
#include "platform/Text.h"

namespace vorlanta {

double BoxNumber(const QString& text) {
    // A comma ends the number here: only the boxes' key filter turns it into a point.
    QString leading =
        text.left(text.indexOf(QLatin1Char(',')) < 0 ? text.size() : text.indexOf(QLatin1Char(',')));
    return ParseNumber(leading);
}

QString GridBoxText(double value) {
    return DoubleToText(value, NumberForm::General, QLatin1Char('.'));
}

AngleTexts SplitAngle(double angle) {
    AngleTexts texts;
    texts.degrees = GridBoxText(std::trunc(angle));
    // Read back from the text, so that the remainder is measured from what the box shows: 10.5125
    // gives 10, 30 and 45.0000, which CombineAngle adds up to 10.5125 again.
    const double d = BoxNumber(texts.degrees);
    texts.minutes = GridBoxText(std::trunc(60.0 * (angle - d)));
    const double m = BoxNumber(texts.minutes);
    texts.seconds =
        FormatMask(3600.0 * ((angle - d) - m / 60.0), QStringLiteral("#0.0000"), QLatin1Char('.'));
    return texts;
}

double CombineAngle(const AngleTexts& texts, int sign) {
    return (BoxNumber(texts.seconds) / 3600.0 + BoxNumber(texts.minutes) / 60.0 + BoxNumber(texts.degrees)) *
           sign;
}

} // namespace vorlanta
