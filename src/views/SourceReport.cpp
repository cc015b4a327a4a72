/*
 * Gathers the texts of a one-page report on a source and prints them. ReportValuesFromCalculation
 * turns a calculated outcome into result texts and hands them to ReportValuesFor, which joins them
 * with the stored inputs; DrawSourceReport then places the finished strings. The canvas font is
 * shared state: widths are measured in whatever font is current, so the row font must be set
 * before the first measurement, and the helpers that change name or size set Arial or the old size
 * again.
 */
#include "views/SourceReport.h"

#include <QStringList>

#include "calc/NumberEntry.h"
#include "calc/ResultTexts.h"
#include "platform/Canvas.h"
#include "platform/Text.h"
#include "project/SourceRows.h"

namespace vorlanta {

namespace {

constexpr double kLabelColumn = 8500; // where every row label's colon ends and special values start
constexpr double kWarningColumn = 1500;
// Has to match the run of blanks in the "/ 2 dipole" label; rewording that label or changing the
// row font moves the gap away from this column.
constexpr double kLambdaColumn = 7350;
constexpr double kSquareColumn = 8250; // superscript 2 of the compliance rows
constexpr double kRowSize = 10;
constexpr double kSuperscriptSize = 7;

const QString kArial = QStringLiteral("Arial");
const QString kSymbol = QStringLiteral("Symbol");

// A unit caption without its brackets: "[mW/m  ]" gives "mW/m  ".
QString Unit(const QString& caption) {
    // Drops the first and last character whatever they are and keeps inner blanks; a caption
    // shorter than two characters gives an empty text.
    return caption.size() >= 2 ? caption.mid(1, caption.size() - 2) : QString();
}

// The label measured without its trailing blank, so that its colon ends at the label column.
void PrintRow(Canvas& canvas, double y, const QString& label, const QString& rest) {
    // A label 3000 twips wide starts at 5500 and ends at 8500; the blank and the value follow to
    // the right of the column.
    const double width = canvas.TextWidth(label);
    PrintAt(canvas, kLabelColumn - width, y, label + QLatin1Char(' ') + rest);
}

// Greek letters: the "Symbol" letters as the program's Unicode text, then back to "Arial".
void PrintSymbol(Canvas& canvas, double x, double y, const QString& latin) {
    // Ends with Arial set whatever was current before, so callers have to be printing in Arial.
    // They also measure the Latin letters in Arial before the call, which is not exactly the width
    // of the Greek ones.
    canvas.SetFontName(kSymbol);
    PrintAt(canvas, x, y, SymbolFontText(latin));
    canvas.SetFontName(kArial);
}

void PrintSuperscriptTwo(Canvas& canvas, std::initializer_list<QPointF> places) {
    // The old size is put back because the rows printed next are measured and drawn at it.
    const double size = canvas.Font().sizePoints;
    canvas.SetFontSize(kSuperscriptSize);
    for (const QPointF& place : places)
        PrintAt(canvas, place.x(), place.y(), QStringLiteral("2"));
    canvas.SetFontSize(size);
}

// A box's text through a mask, as a number shown again; a text that is not a number stays as it is.
QString Remasked(const QString& text, const QString& mask) {
    // Only this copy is changed: "0,5" is parsed as 0.5, and the comma still in the original text
    // is then chosen as the separator. "1,234.5" becomes "1.234.5", is no number, and comes back
    // unchanged, as does an empty text.
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return text;
    const QChar separator = text.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.');
    return FormatMask(value, mask, separator);
}

// Comments keep their own line breaks, each line below the one before.
void PrintComments(Canvas& canvas, double x, double y, const QString& text) {
    // The pair is replaced before the single carriage return; the other way round, "a\r\nb" would
    // become three lines instead of two.
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    double lineY = y;
    for (const QString& line : lines) {
        // An empty line prints nothing but still moves down. The step is measured on a fixed
        // sample, so it does not depend on what the line contains.
        if (!line.isEmpty())
            PrintAt(canvas, x, lineY, line);
        lineY += canvas.TextHeight(QStringLiteral("Ag"));
    }
}

} // namespace

QString ReportDate(const QDate& date) {
    // A fixed pattern, month first with leading zeros, whatever the locale; an invalid date gives
    // an empty text.
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

void DrawSourceReport(Canvas& canvas, const SourceReportValues& v, NationalVariant variant,
                      const QDate& date) {
    // Set before anything is measured, because the columns and row offsets below are in twips.
    canvas.SetTwipsScale();
    canvas.SetDrawWidth(1);
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.SetForeColor({0, 0, 0});
    const double W = canvas.ScaleWidth();
    const double H = canvas.ScaleHeight();
    // Margins of 2 cm on an A4 page of 21 by 29.7 cm: a width of 11906 twips gives 1134 and 10772.
    // On another page size the margins scale, while the columns and row offsets stay fixed.
    const double xL = W * 2 / 21, xR = W * 19 / 21;
    const double yT = H * 2 / 29.7, yB = H * 27.7 / 29.7;
    canvas.Line(xL, yT, xR, yT);
    canvas.Line(xL, yB, xR, yB);

    canvas.SetFontName(kArial);
    canvas.SetFontSize(kRowSize);
    // Bold is not turned off further down, so it applies to the rows as well as to the title.
    canvas.SetFontBold(true);
    const QString title =
        variant == NationalVariant::PL ? QStringLiteral("VorlantaPL") : QStringLiteral("Vorlanta");
    // The title and the version stand on the top line, one text height above it; the date hangs
    // below the bottom line.
    const double h = canvas.TextHeight(title);
    PrintAt(canvas, xL, yT - h, title);
    const QString version = QStringLiteral("version 4.0");
    PrintAt(canvas, xR - canvas.TextWidth(version), yT - h, version);
    const QString day = ReportDate(date);
    PrintAt(canvas, xR - canvas.TextWidth(day), yB, day);

    // The warning when the observation point lies nearer than the start of the far field.
    QString farField = v.Text26, distance = v.Text16;
    const double farFieldM = ParseNumber(farField), distanceM = ParseNumber(distance);
    double Y0 = yT;
    // A far-field start of 12.5 m with a distance of 10 m prints the warning; equal distances do
    // not, nor does a start of 0.
    if (farFieldM > distanceM && farFieldM > 0) {
        PrintAt(
            canvas, kWarningColumn, yT + 100,
            QStringLiteral("Receiving point located in radiating near-field region. The field calculation "
                           "does not take into"));
        PrintAt(canvas, kWarningColumn, yT + 300,
                QStringLiteral("account the antenna size (point-source model is used). Results of "
                               "calculations may"));
        PrintAt(canvas, kWarningColumn, yT + 500,
                QStringLiteral("overestimate or underestimate real values !"));
        canvas.Line(xL, yT + 800, xR, yT + 800);
        // Moves all later rows down by 500, since their offsets count from Y0. The first row then
        // lies at yT + 1000, 200 below the warning's line, instead of at yT + 500.
        Y0 = yT + 500;
    }

    const auto row = [&](double d, const char* label, const QString& rest) {
        PrintRow(canvas, Y0 + d, QString::fromLatin1(label), rest);
    };
    const QString blank(QLatin1Char(' '));
    row(500, "System name :", v.SystemName);
    // First half of a label too long for one row; the second half, 300 twips lower, carries the
    // value.
    const QString service = QStringLiteral("Type of service - coefficient between nominal (rated)  ");
    PrintAt(canvas, kLabelColumn - canvas.TextWidth(service), Y0 + 800, service);
    row(1100, "and mean (average) transmitter power :", v.TypeSystem);
    row(1400, "Transmitter power :", v.Text1 + QStringLiteral(" W"));
    row(1700, "Fider attenuation :", v.Text2 + QStringLiteral(" dB/100m"));
    row(2000, "Fider length :", v.Text3 + QStringLiteral(" m"));
    row(2300, "Additional attenuation :", v.Text4 + QStringLiteral(" dB"));
    row(2600, "Total attenuation :", v.Text5 + QStringLiteral(" dB"));
    row(2900, "Gain referred to isotropic antenna :", v.Text30 + QStringLiteral(" dBi"));
    row(3200, "Gain referred to     / 2 dipole :", v.Text6 + QStringLiteral(" dBd"));
    PrintSymbol(canvas, kLambdaColumn, Y0 + 3180, QStringLiteral("l"));
    row(3500, "EIRP :", v.Text7 + blank + Unit(v.Label80));
    row(3800, "EIRP (for the average transmitter power) :", v.Text8 + blank + Unit(v.Label29));

    // In the Symbol font the letter f is phi and q is theta. The small shifts of 20 and 30 twips
    // adjust the place found from the Arial width, and the 350 beside HRP and VRP leaves room for
    // the bracketed letter.
    const QString phi = QStringLiteral("(f) :");
    PrintSymbol(canvas, kLabelColumn - canvas.TextWidth(phi) - 20, Y0 + 4060, phi);
    PrintAt(canvas, kLabelColumn, Y0 + 4100, blank + v.Text9 + QStringLiteral(" dB"));
    PrintAt(canvas, kLabelColumn - canvas.TextWidth(QStringLiteral("HRP")) - 350, Y0 + 4100,
            QStringLiteral("HRP"));
    const QString theta = QStringLiteral("(q) :");
    PrintSymbol(canvas, kLabelColumn - canvas.TextWidth(theta) + 30, Y0 + 4360, theta);
    PrintAt(canvas, kLabelColumn, Y0 + 4400, blank + v.Text10 + QStringLiteral(" V/V"));
    PrintAt(canvas, kLabelColumn - canvas.TextWidth(QStringLiteral("VRP")) - 350, Y0 + 4400,
            QStringLiteral("VRP"));
    const QString thetaPhi = QStringLiteral("(q,f) :");
    const double thetaPhiWidth = canvas.TextWidth(thetaPhi);
    PrintSymbol(canvas, kLabelColumn - thetaPhiWidth, Y0 + 4660, thetaPhi);
    PrintAt(canvas, kLabelColumn, Y0 + 4700,
            blank + Remasked(v.Text11, QStringLiteral("#0.000")) + QStringLiteral(" V/V"));
    // Ends where the bracket begins: with widths of 500 and 120, the F runs from 7880 to 8000.
    PrintAt(canvas, kLabelColumn - thetaPhiWidth - canvas.TextWidth(QStringLiteral("F")), Y0 + 4700,
            QStringLiteral("F"));

    row(5000, "Transmitting antenna height :", v.Text12 + QStringLiteral(" m"));
    row(5300, "Observation point height :", v.Text47 + QStringLiteral(" m"));
    row(5600, "Distance (horizontal) :", v.Text14 + QStringLiteral(" m"));
    row(5900, "Elevation angle from transmitting antenna to observation point :",
        v.Text15 + QStringLiteral(" deg"));
    row(6200, "Distance (from transmitting antenna to observation point) :", v.Text16 + QStringLiteral(" m"));
    row(6500, "Frequency :", v.Text22 + QStringLiteral(" MHz"));
    row(6900, "Electric field strength :", v.Text17 + blank + Unit(v.Label37));
    // Kept as one string because its width also places the superscript. PrintRow puts a blank
    // before it, so the 2 starts one blank short of the printed end, within the caption's trailing
    // blanks if it has them. The width is taken before the helper shrinks the font.
    const QString density = v.Text18 + blank + Unit(v.Label38);
    row(7200, "Power density :", density);
    PrintSuperscriptTwo(canvas, {QPointF(kLabelColumn + canvas.TextWidth(density), Y0 + 7160)});
    row(7500, "Accompanied magnetic field strength (far-field region, plane wave) :",
        v.Text28 + blank + Unit(v.Label54));

    // This variant prints fixed limits in its labels; the other takes them from Text31 to Text34.
    // Each label must end in "W/m ) :" with its blank, because labels are aligned at their end and
    // the superscript column lies 250 twips left of it.
    if (variant == NationalVariant::PL) {
        PrintRow(canvas, Y0 + 7900, QStringLiteral("Compliance distance 7 V/m (2 W/m ) :"),
                 v.Text19 + QStringLiteral(" m"));
        PrintRow(canvas, Y0 + 8200, QStringLiteral("Compliance distance 20 V/m (10 W/m ) :"),
                 v.Text20 + QStringLiteral(" m"));
    } else {
        PrintRow(canvas, Y0 + 7900,
                 QStringLiteral("Compliance distance (public exposure) ") + v.Text31 +
                     QStringLiteral(" V/m (") + v.Text32 + QStringLiteral(" W/m ) :"),
                 v.Text19 + QStringLiteral(" m"));
        PrintRow(canvas, Y0 + 8200,
                 QStringLiteral("Compliance distance (occupational exposure) ") + v.Text33 +
                     QStringLiteral(" V/m (") + v.Text34 + QStringLiteral(" W/m ) :"),
                 v.Text20 + QStringLiteral(" m"));
    }
    // Each 2 stands 30 twips above its row, at 7900 and 8200.
    PrintSuperscriptTwo(canvas, {QPointF(kSquareColumn, Y0 + 8170), QPointF(kSquareColumn, Y0 + 7870)});

    // The numbers do not follow the rows: 35 and 37 belong to this source, 36 and 38 to all
    // sources together.
    row(8600, "This source (public) :", v.Text35 + QStringLiteral(" %"));
    row(8900, "(occupational) :", v.Text37 + QStringLiteral(" %"));
    row(9200, "All sources simultaneously (public) :", v.Text36 + QStringLiteral(" %"));
    row(9500, "(occupational) :", v.Text38 + QStringLiteral(" %"));
    row(9900, "Maximum size of the antenna :", v.Text23 + QStringLiteral(" m"));
    row(10200, "Reactive near-field region distance :", v.Text24 + QStringLiteral(" m"));
    row(10500, "Reactive-radiating near field region distance :", v.Text25 + QStringLiteral(" m"));
    row(10800, "Radiating near-field region distance :", v.Text26 + QStringLiteral(" m"));

    // The first four lines lie 100 twips above the row that opens the next group, and the last
    // parts the rows from the comments. The values are all integers; mixing in one with a decimal
    // point would not compile.
    for (const double d : {6800, 7800, 8500, 9800, 11500})
        canvas.Line(xL + 500, Y0 + d, xR - 500, Y0 + d);
    // Printed last, as the number of comment lines is open.
    PrintComments(canvas, xL + 500, Y0 + 11700, v.Text29);
}

// The rows of the page that print a source's input as its box shows it, by the box.
const std::pair<const char*, QString SourceReportValues::*> kInputRows[] = {
    {"Text1", &SourceReportValues::Text1},   {"Text2", &SourceReportValues::Text2},
    {"Text3", &SourceReportValues::Text3},   {"Text4", &SourceReportValues::Text4},
    {"Text6", &SourceReportValues::Text6},   {"Text12", &SourceReportValues::Text12},
    {"Text14", &SourceReportValues::Text14}, {"Text22", &SourceReportValues::Text22},
    {"Text23", &SourceReportValues::Text23}, {"Text29", &SourceReportValues::Text29},
};

SourceReportValues ReportValuesFor(const SourceRecord& source, const GeneralDataRecord& general,
                                   const ResultTexts& results, QChar separator) {
    SourceReportValues v;
    v.SystemName = source.SystemName;
    v.TypeSystem = source.TypeSystem;
    // The inputs as their bound boxes show the stored fields: numbers in general form, an empty value
    // (the antenna size) and the comments as they are.
    for (const auto& [box, text] : kInputRows) {
        // Boxes are looked up by name; one without a source field leaves its text empty and the
        // loop goes on.
        const SourceField* input = SourceFieldOfBox(QString::fromLatin1(box));
        if (!input)
            continue;
        const db::Value value = SourceFieldValue(source, *input);
        // A null number prints as nothing, not as 0, so a missing input can be told from a stored
        // zero.
        if (input->text)
            v.*text = value.isNull() ? QString() : value.toString();
        else
            v.*text =
                value.isNull() ? QString() : SingleToText(value.toFloat(), NumberForm::General, separator);
    }
    // The observation height is read from the general record, not from the source, so it stands
    // outside the loop.
    v.Text47 = SingleToText(general.PointHeight, NumberForm::General, separator);
    // The results as the main tab's boxes show them.
    const ResultTexts& r = results;
    // Copied one by one under the same names; a result added to the page needs its own line here,
    // or its row prints without a value.
    v.Text5 = r.Text5;
    v.Text30 = r.Text30;
    v.Text7 = r.Text7;
    v.Label80 = r.Label80;
    v.Text8 = r.Text8;
    v.Label29 = r.Label29;
    v.Text9 = r.Text9;
    v.Text10 = r.Text10;
    v.Text11 = r.Text11;
    v.Text15 = r.Text15;
    v.Text16 = r.Text16;
    v.Text17 = r.Text17;
    v.Label37 = r.Label37;
    v.Text18 = r.Text18;
    v.Label38 = r.Label38;
    v.Text28 = r.Text28;
    v.Label54 = r.Label54;
    v.Text31 = r.Text31;
    v.Text32 = r.Text32;
    v.Text33 = r.Text33;
    v.Text34 = r.Text34;
    v.Text19 = r.Text19;
    v.Text20 = r.Text20;
    v.Text35 = r.Text35;
    v.Text37 = r.Text37;
    v.Text36 = r.Text36;
    v.Text38 = r.Text38;
    v.Text24 = r.Text24;
    v.Text25 = r.Text25;
    v.Text26 = r.Text26;
    return v;
}

SourceReportValues ReportValuesFromCalculation(const SourceRecord& source, const GeneralDataRecord& general,
                                               const PointOutcome& outcome, bool hideNearFieldResults,
                                               QChar separator) {
    // One separator serves both the results and the inputs, so that the page does not mix comma
    // and point; the near-field switch reaches the result texts alone.
    return ReportValuesFor(source, general,
                           ResultTextsFor(source, source, outcome, {hideNearFieldResults, separator}),
                           separator);
}

} // namespace vorlanta
