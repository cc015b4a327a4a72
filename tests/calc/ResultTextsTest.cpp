#include <gtest/gtest.h>

#include "calc/ResultTexts.h"

namespace vorlanta {
namespace {

// A result worked out by hand: 0.5 W EIRP, 2 V/m, 0.3 A/m, a wavelength of 3 m and a validity radius of
// 3 m, at a point 10 m away.
PointOutcome Outcome(bool patternAvailable) {
    PointOutcome p;
    p.patternAvailable = patternAvailable;
    PointResult& r = p.result;
    r.DepressionAngle = -30.0;
    r.AntennaDistance = 10.0;
    r.Eirp = 0.5;
    r.EirpAfterService = 1.0;
    r.Erp = 2.5;
    r.HrpAttenuation = -3.0;
    r.VrpFactor = 0.75;
    r.PatternFactor = 0.5;
    r.FieldStrength = 2.0;
    r.PowerDensity = 999.9994;
    r.MagneticField = 0.3;
    r.Wavelength = 3.0;
    r.ValidityRadius = 3.0;
    r.FarFieldDistance = 6.0;
    r.GainDbi = 2.15;
    r.ThermalQuotientPublic = 12.345;
    r.AllThermalPublic = 20.0;
    r.StimulationQuotientPublic = 0.0; // above 10 MHz
    r.AllStimulationPublic = 1.5;
    return p;
}

SourceRecord Source(float distanceM) {
    SourceRecord s;
    s.VRPfile = QStringLiteral("lost.vlp");
    s.Odleglosc = distanceM;
    return s;
}

TEST(ResultTexts, MasksUnitsAndEmptyQuotients) {
    const SourceRecord source = Source(10.0f);
    const ResultTexts t = ResultTextsFor(source, source, Outcome(true), {true, QLatin1Char(',')});
    EXPECT_EQ(t.Text15, QStringLiteral("60,0")); // from the zenith
    EXPECT_EQ(t.Text7, QStringLiteral("500,0"));
    EXPECT_EQ(t.Label80, QStringLiteral("[mW]"));
    EXPECT_EQ(t.Text8, QStringLiteral("1,0")); // exactly 1 W takes the larger unit
    EXPECT_EQ(t.Label29, QStringLiteral("[W]"));
    EXPECT_EQ(t.Text39, QStringLiteral("2,5"));
    EXPECT_EQ(t.Text9, QStringLiteral("-3,0000"));
    EXPECT_EQ(t.Text17, QStringLiteral("2,00"));
    EXPECT_EQ(t.Label37, QStringLiteral("[V/m]"));
    EXPECT_EQ(t.Text18, QStringLiteral("999,999"));
    EXPECT_EQ(t.Label38, QStringLiteral("[mW/m  ]"));
    EXPECT_TRUE(t.densityInMilliwatts);
    EXPECT_EQ(t.Text28, QStringLiteral("300,000"));
    EXPECT_EQ(t.Label54, QStringLiteral("[mA/m]"));
    EXPECT_EQ(t.Text35, QStringLiteral("12,35"));
    EXPECT_EQ(t.Text40, QString()); // no stimulation at this frequency
    EXPECT_EQ(t.Text41, QStringLiteral("1,50"));
    EXPECT_FALSE(t.patternUnavailable);
    EXPECT_FALSE(t.fieldsSuppressed);
}

// Without its pattern a source shows "n/a" wherever the pattern counts, naming the file; the geometry,
// the reference levels and the all-sources totals stay. Suppression in the near field empties the field
// values only, and only where the values would otherwise read as computed.
TEST(ResultTexts, UnavailablePatternAndSuppressedFields) {
    const SourceRecord far = Source(10.0f);
    const ResultTexts missing = ResultTextsFor(far, far, Outcome(false), {true, QLatin1Char('.')});
    EXPECT_TRUE(missing.patternUnavailable);
    EXPECT_EQ(missing.unavailableTip, QStringLiteral("Pattern file not found: lost.vlp"));
    EXPECT_EQ(PatternDependentTexts().size(), 16u);
    for (QString ResultTexts::*text : PatternDependentTexts())
        EXPECT_EQ(missing.*text, QStringLiteral("n/a"));
    EXPECT_EQ(missing.Text16, QStringLiteral("10.00"));
    EXPECT_EQ(missing.Text36, QStringLiteral("20.00"));
    EXPECT_EQ(missing.Text24, QStringLiteral("3.00"));
    EXPECT_EQ(missing.Label80, QStringLiteral("[mW]"));

    const struct {
        float distance;
        bool hide;
        bool suppressed;
    } cases[] = {{3.0f, true, true}, {3.01f, true, false}, {1.0f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + (c.hide ? " hidden" : " shown"));
        const SourceRecord source = Source(c.distance);
        const ResultTexts t = ResultTextsFor(source, source, Outcome(true), {c.hide, QLatin1Char('.')});
        EXPECT_EQ(t.fieldsSuppressed, c.suppressed);
        EXPECT_EQ(t.Text17.isEmpty(), c.suppressed);
        EXPECT_EQ(t.Text18.isEmpty(), c.suppressed);
        EXPECT_EQ(t.Text28.isEmpty(), c.suppressed);
        EXPECT_EQ(t.Text19, QStringLiteral("0.00"));
    }
    // The point that counts is the one given: a line point beyond the radius of a source whose own
    // point lies within it.
    const SourceRecord near = Source(1.0f);
    EXPECT_FALSE(ResultTextsFor(near, far, Outcome(true), {true, QLatin1Char('.')}).fieldsSuppressed);
}

} // namespace
} // namespace vorlanta
