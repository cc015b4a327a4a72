/*
 * Turns the raw numbers of one point calculation into the strings that the window and the report
 * show. ResultTextsFor formats every box as if all figures could be shown, then overwrites or
 * clears the ones that must not read as results, so those two cases have to stay after the
 * formatting. PatternDependentTexts names the boxes replaced in the first case, and ResultDisplay
 * uses the same list to attach tool tips.
 */
#include "calc/ResultTexts.h"

#include "calc/ResultFormats.h"
#include "platform/Text.h"

namespace vorlanta {

// Member pointers let one list serve any ResultTexts object and be matched against the box table
// in ResultDisplay. A new box computed from the pattern must be added here, or it keeps its figure
// when the pattern is unavailable. The all-sources totals (Text36, Text38, Text41, Text43) are
// absent because they stay readable without this source.
const std::vector<QString ResultTexts::*>& PatternDependentTexts() {
    static const std::vector<QString ResultTexts::*> texts = {
        &ResultTexts::Text30, &ResultTexts::Text7,  &ResultTexts::Text8,  &ResultTexts::Text39,
        &ResultTexts::Text9,  &ResultTexts::Text10, &ResultTexts::Text11, &ResultTexts::Text17,
        &ResultTexts::Text18, &ResultTexts::Text28, &ResultTexts::Text19, &ResultTexts::Text20,
        &ResultTexts::Text35, &ResultTexts::Text37, &ResultTexts::Text40, &ResultTexts::Text42,
    };
    return texts;
}

ResultTexts ResultTextsFor(const SourceRecord& source, const PointFields& point, const PointOutcome& outcome,
                           const ResultTextSettings& settings) {
    const PointResult& r = outcome.result;
    const QChar separator = settings.decimalSeparator;
    const auto masked = [separator](double value, const char* mask) {
        return FormatMask(value, QString::fromLatin1(mask), separator);
    };
    // Takes the number and its caption from one ShownValue, so a box cannot show a value in mW
    // beside a label that says W.
    const auto switched = [](const ShownValue& shown, QString& text, QString& unit) {
        text = shown.text;
        unit = shown.unit;
    };
    // A stimulation quotient of 0 (no such effect at the source's frequency) is left empty.
    const auto quotient = [&](double value) { return value != 0.0 ? masked(value, "#0.00") : QString(); };

    ResultTexts t;
    // Shifts the zero from the horizontal to the zenith: a depression of 10 degrees reads 100.0.
    t.Text15 = masked(r.DepressionAngle + 90.0, "#0.0");
    t.Text16 = masked(r.AntennaDistance, "#0.00");
    t.Text5 = masked(r.TotalAttenuation, "#0.00");
    switched(ShownPower(r.Eirp, separator), t.Text7, t.Label80);
    switched(ShownPower(r.EirpAfterService, separator), t.Text8, t.Label29);
    t.Text9 = masked(r.HrpAttenuation, "#0.0000");
    t.Text10 = masked(r.VrpFactor, "#0.0000");
    t.Text11 = masked(r.PatternFactor, "#0.000");
    switched(ShownFieldStrength(r.FieldStrength, separator), t.Text17, t.Label37);
    // Kept in a variable because its smallerUnit flag is needed as well, to place the superscript.
    const ShownValue density = ShownPowerDensity(r.PowerDensity, separator);
    switched(density, t.Text18, t.Label38);
    t.densityInMilliwatts = density.smallerUnit;
    t.Text19 = masked(r.ComplianceDistancePublic, "#0.00");
    t.Text20 = masked(r.ComplianceDistanceOccupational, "#0.00");
    t.Text24 = masked(r.Wavelength, "#0.00");
    t.Text25 = masked(r.ValidityRadius, "#0.00");
    t.Text26 = masked(r.FarFieldDistance, "#0.00");
    switched(ShownMagneticField(r.MagneticField, separator), t.Text28, t.Label54);
    t.Text30 = masked(r.GainDbi, "#0.00");
    t.Text31 = masked(r.PublicFieldLevel, "#0.00");
    t.Text32 = masked(r.PublicDensityLevel, "#0.00");
    t.Text33 = masked(r.OccupationalFieldLevel, "#0.00");
    t.Text34 = masked(r.OccupationalDensityLevel, "#0.00");
    t.Text35 = masked(r.ThermalQuotientPublic, "#0.00");
    t.Text36 = masked(r.AllThermalPublic, "#0.00");
    t.Text37 = masked(r.ThermalQuotientOccupational, "#0.00");
    t.Text38 = masked(r.AllThermalOccupational, "#0.00");
    switched(ShownPower(r.Erp, separator), t.Text39, t.Label28);
    t.Text40 = quotient(r.StimulationQuotientPublic);
    t.Text41 = masked(r.AllStimulationPublic, "#0.00");
    t.Text42 = quotient(r.StimulationQuotientOccupational);
    t.Text43 = masked(r.AllStimulationOccupational, "#0.00");

    if (!outcome.patternAvailable) {
        // Never figures computed with a pattern that is not the source's own; the units keep their
        // captions, the geometry and the all-sources totals (shown as lacking this source) stay.
        t.patternUnavailable = true;
        // A default wording: ResultDisplay replaces it when the file was found but states no
        // readable gain.
        t.unavailableTip = QStringLiteral("Pattern file not found: ") + source.VRPfile;
        for (QString ResultTexts::*text : PatternDependentTexts())
            t.*text = QStringLiteral("n/a");
    } else if (settings.hideNearFieldResults && point.Odleglosc <= r.ValidityRadius) {
        // Suppressed in the reactive near field: no figures that would read as computed.
        t.fieldsSuppressed = true;
        // Reached only with the pattern available, so "n/a" takes precedence over empty boxes. A
        // point exactly at the radius counts as inside, and the test uses unrounded values, so
        // Text16 and Text25 may read alike for a point just outside.
        t.Text17.clear();
        t.Text18.clear();
        t.Text28.clear();
    }
    return t;
}

} // namespace vorlanta
