#pragma once

#include <QChar>
#include <QString>
#include <vector>

#include "calc/PointCalculation.h"

namespace vorlanta {

// The settings that decide how a computed result reads.
struct ResultTextSettings {
    bool hideNearFieldResults = true; // values suppressed in the reactive near field are not shown
    QChar decimalSeparator = QLatin1Char('.');
};

// The texts of the result boxes of one copy of the main window, named after the boxes, and the captions
// of their switched units. The main window shows them and the printed report prints them, so a source
// reads the same on the screen and on paper.
struct ResultTexts {
    QString Text15, Text16;                 // angle from the zenith, distance to the antenna
    QString Text5;                          // total attenuation
    QString Text7, Label80, Text8, Label29; // the EIRPs with their unit captions ("[W]", "[mW]")
    QString Text39, Label28;                // the ERP with its unit caption
    QString Text9, Text10, Text11;          // HRP attenuation, VRP factor, pattern factor
    QString Text17, Label37, Text18, Label38, Text28, Label54; // fields with their unit captions
    bool densityInMilliwatts = false;                          // where Label56's superscript 2 stands
    QString Text19, Text20;                                    // compliance distances
    QString Text24, Text25, Text26;                            // field-region distances (Text58, Text59)
    QString Text30;                                            // gain in dBi
    QString Text31, Text32, Text33, Text34;                    // reference levels
    QString Text35, Text36, Text37, Text38;                    // thermal quotients: this source, all
    QString Text40, Text41, Text42, Text43;                    // stimulation quotients: this source, all

    // The pattern the source names could not be had: every box that depends on it reads "n/a" and has
    // this tool tip.
    bool patternUnavailable = false;
    QString unavailableTip;
    // The field values were suppressed in the reactive near field: their boxes are empty.
    bool fieldsSuppressed = false;
};

// The texts that need the source's pattern: each reads "n/a" when the pattern could not be had.
const std::vector<QString ResultTexts::*>& PatternDependentTexts();

// The texts of `outcome`, computed for `source` at `point` (its Odleglosc as the calculation stored it).
ResultTexts ResultTextsFor(const SourceRecord& source, const PointFields& point, const PointOutcome& outcome,
                           const ResultTextSettings& settings);

} // namespace vorlanta
