#pragma once

#include <QChar>
#include <QDate>
#include <QString>

#include "calc/CalculationSettings.h"
#include "calc/PointCalculation.h"
#include "calc/ResultTexts.h"

namespace vorlanta {

class Canvas;

// What the printed page of one source states: the texts of the main window's first-tab boxes (named after
// them) and unit labels, and the source's name, type of service and comments, each printed as it stands.
struct SourceReportValues {
    QString SystemName, TypeSystem;
    QString Text1, Text2, Text3, Text4, Text5;      // power, feeder attenuation and length, attenuations
    QString Text30, Text6;                          // gain in dBi, in dBd
    QString Text7, Label80, Text8, Label29;         // the EIRPs with their unit captions ("[W]", "[mW]")
    QString Text9, Text10, Text11;                  // HRP attenuation, VRP factor, pattern factor
    QString Text12, Text47, Text14, Text15, Text16; // heights, distances, elevation angle
    QString Text22;                                 // frequency
    QString Text17, Label37, Text18, Label38, Text28, Label54; // fields with their unit captions
    QString Text31, Text32, Text33, Text34;                    // reference levels
    QString Text19, Text20;                                    // compliance distances
    QString Text35, Text37, Text36, Text38;                    // quotients: this source, all sources
    QString Text23, Text24, Text25, Text26;                    // antenna size, field-region distances
    QString Text29;                                            // comments
};

// The page's date: month, day and year, "12-26-2026".
QString ReportDate(const QDate& date);

// Draws the report page of one source on a canvas in twips the size of the printer's drawing area: the
// rules, the title and version, the date, the near-field warning when the point lies nearer than the far
// field, the rows with every label's colon at x = 8500, the short rules and the comments. Fonts: "Arial"
// 10 bold; Greek letters from the "Symbol" letters as Unicode.
void DrawSourceReport(Canvas& canvas, const SourceReportValues& values, NationalVariant variant,
                      const QDate& date);

// The page's values of a source: its inputs as the bound boxes show its fields, the observation height
// as its box shows it, and the results as the main tab's boxes show `results`.
SourceReportValues ReportValuesFor(const SourceRecord& source, const GeneralDataRecord& general,
                                   const ResultTexts& results, QChar decimalSeparator);

// The page's values of a source computed for the main tab: the inputs as the bound boxes show their
// fields, the results through the boxes' masks and unit switches, "n/a" for what needs a pattern that was
// not available, and no field values where the reactive near field suppresses them.
SourceReportValues ReportValuesFromCalculation(const SourceRecord& source, const GeneralDataRecord& general,
                                               const PointOutcome& outcome, bool hideNearFieldResults,
                                               QChar decimalSeparator);

} // namespace vorlanta
