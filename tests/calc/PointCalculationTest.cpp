/*
 * Checks the point calculation against hand-worked numbers, against formulas rebuilt from the
 * stored fields, and against a second run with a fresh context. Most tests take the worked
 * example, change the fields they are about, call Compute and then look at both the returned
 * outcome and the source row it wrote to. The fixture's context works on the fixture's state, so a
 * change to settings, limits, pattern or totals takes effect at the next call without a new
 * context. Where exact equality is asked, the expected value repeats the same roundings to single
 * precision as the calculation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/PointCalculation.h"
#include "support/WorkedExample.h"

namespace vorlanta {
namespace {

// Agreement to `digits` significant digits.
void ExpectSignificant(double actual, double expected, int digits, const char* what) {
    // Half a unit in the last of `digits` places, relative to the expected value: 0.704 with 5
    // digits allows 0.5 * 0.0001 * 0.704 = 0.0000352. An expected 0 gives tolerance 0 and so
    // demands equality.
    const double tolerance = 0.5 * std::pow(10.0, -digits + 1) * std::fabs(expected);
    EXPECT_NEAR(actual, expected, tolerance) << what;
}

// Pi rounded to single precision and widened again, about 3.14159274. It differs from the double
// value by some 3 parts in 100 million, which is enough to fail the EXPECT_DOUBLE_EQ on the
// magnetic field if the plain double were used.
double Pi() {
    return static_cast<float>(4.0 * std::atan(1.0));
}

using test::WorkedExampleLine;
using test::WorkedExampleSource;

// The parts of the program's state that a point calculation reads and moves.
struct CalculationState {
    // Copying the struct copies all four parts together; the test of the long-lived context uses
    // that to start a second calculation from the same state.
    CalculationSettings Calculation;
    LimitsInForce Limits;
    PatternMemory CurrentPattern;
    ExposureTotals Totals;
};

// A fresh object is built for each test, so settings, pattern and totals changed in one test do
// not reach the next.
class PointCalculationTest : public ::testing::Test {
protected:
    // Must stay declared before `context`: members are initialised in the order of declaration,
    // and the context is built from this one.
    CalculationState state;
    // No position is given here, and the tests then find the results in column 0 of the table of
    // quotients. A test that needs another column sets context.sourcePosition itself.
    PointCalculationContext context{state.Calculation, state.Limits, state.CurrentPattern, state.Totals};

    // Uses the form without a separate point record, so that the source's own row supplies the
    // position along the line and receives the point fields. Tests of a separate row call
    // ComputePointExposure directly.
    PointOutcome Compute(SourceRecord& source, const GeneralDataRecord& general,
                         CalculationTab tab = CalculationTab::Sources, bool groundReflection = false) {
        return ComputePointExposure(context, source, general, tab, groundReflection);
    }
};

TEST_F(PointCalculationTest, WorkedExampleMatchesTheHandCalculation) {
    SourceRecord source = WorkedExampleSource();
    const PointOutcome outcome = Compute(source, WorkedExampleLine());
    const PointResult& r = outcome.result;

    // The chain of numbers: EIRP 1.64 * 100 = 164, k = sqrt(164 / 1.64) = 10, E = 7.04 * 10 / 100
    // m = 0.704, S = 1000 * 0.704 * 0.704 / 377 = 1.3146.
    ExpectSignificant(r.Eirp, 164.0, 5, "EIRP");
    ExpectSignificant(r.EirpAfterService, 164.0, 5, "EIRP after the FM coefficient 1");
    ExpectSignificant(r.Erp, 100.0, 5, "ERP");
    ExpectSignificant(r.GainDbi, 2.14, 5, "gain dBi");
    ExpectSignificant(r.FieldStrength, 0.704, 5, "E");
    ExpectSignificant(r.PowerDensity, 1.3146, 5, "S");
    ExpectSignificant(r.MagneticField, 0.0018674, 5, "H");
    // 299.7925 / 100 = 2.9979. With this antenna size the validity radius is one wavelength and
    // the far field begins at three, 8.9938.
    ExpectSignificant(r.Wavelength, 2.9979, 5, "wavelength");
    ExpectSignificant(r.ValidityRadius, 2.9979, 5, "validity radius");
    ExpectSignificant(r.FarFieldDistance, 8.9938, 5, "far field");
    // The distance at which the field falls to the permitted value: 7.04 * 10 / 28 = 2.5143 for
    // the public and 70.4 / 61 = 1.1541 for the occupational one.
    ExpectSignificant(r.ComplianceDistancePublic, 2.5143, 5, "E_7V");
    ExpectSignificant(r.ComplianceDistanceOccupational, 1.1541, 5, "S_01W");
    // S * 0.1 / level: 1.3146 * 0.1 / 2 = 0.06573 and 1.3146 * 0.1 / 10 = 0.013146.
    ExpectSignificant(r.ThermalQuotientPublic, 0.06573, 4, "ThermalPub");
    ExpectSignificant(r.ThermalQuotientOccupational, 0.013146, 5, "ThermalOcc");
    ExpectSignificant(r.PublicDensityLevel, 2.0, 5, "public density level");
    ExpectSignificant(r.OccupationalDensityLevel, 10.0, 5, "occupational density level");
    // Exactly 0 and not just small: a frequency of 100 lies above the range in which stimulation
    // quotients are formed.
    EXPECT_EQ(r.StimulationQuotientPublic, 0.0);
    EXPECT_EQ(r.StimulationQuotientOccupational, 0.0);
    // The antenna and the point are at the same height, so the distance is the 100 m along the
    // line and the angle is 0, both without rounding.
    EXPECT_EQ(r.AntennaDistance, 100.0);
    EXPECT_EQ(r.DepressionAngle, 0.0);
    EXPECT_EQ(r.PatternFactor, 1.0);

    // The public distance equals its floor (FF = 1): compared in single precision it is not raised.
    EXPECT_EQ(outcome.indicators.copy, 0);
    EXPECT_FALSE(outcome.indicators.noteShown);
    EXPECT_FALSE(outcome.indicators.publicRaised);
    EXPECT_FALSE(outcome.indicators.occupationalRaised);
    EXPECT_TRUE(outcome.patternAvailable);

    // The stored fields of the source's own row.
    EXPECT_EQ(source.hodb, 2.0f);
    EXPECT_EQ(source.KierObl, 0.0f);
    EXPECT_FLOAT_EQ(source.ERP, 164.0f);
    EXPECT_FLOAT_EQ(source.ERP_TV, 164.0f);
    EXPECT_EQ(source.TluCalk, 0.0f);
    EXPECT_EQ(source.FF, 1.0f);
    EXPECT_EQ(source.Odleglosc, 100.0f);
    // The returned values were compared in double precision above; the row holds them as floats,
    // hence the comparison in single precision.
    EXPECT_FLOAT_EQ(source.FM_E, 0.704f);
    EXPECT_FLOAT_EQ(source.FM_S, 1.3146312f);
    EXPECT_FLOAT_EQ(source.E_7V, static_cast<float>(70.4 / 28.0));
    EXPECT_FLOAT_EQ(source.S_01W, static_cast<float>(70.4 / 61.0));
    EXPECT_FLOAT_EQ(source.ThermalPub, static_cast<float>(1000.0 * 0.704 * 0.704 / 377.0 * 0.1 / 2.0));
    EXPECT_EQ(source.Vteta, 1.0f); // typed factors stay the user's inputs
    EXPECT_EQ(source.Hfi, 0.0f);
    // Without a pattern file there is no pattern gain to write back and there are no cuts to
    // store. The EIRP was stored because the transmitter power is above 0.
    EXPECT_FALSE(outcome.storedZyskMax);
    EXPECT_TRUE(outcome.storedErp);
    EXPECT_FALSE(outcome.storedPointCuts);
}

// With FF = 1 the directional distances equal the omnidirectional ones, which are the floors here (both
// below the validity radius of 2.9979 m). Stored in single precision they may round below the floor;
// compared in single precision they are still not raised. 3 W and 10 W round both distances down,
// 100 W both up.
TEST_F(PointCalculationTest, DistanceOnItsFloorIsNotRaised) {
    for (const float power : {3.0f, 10.0f, 100.0f}) {
        SourceRecord source = WorkedExampleSource();
        source.Pnad = power;
        const PointOutcome outcome = Compute(source, WorkedExampleLine());
        // The EIRP is rounded to float before the root is taken, as the stored ERP_TV is. Leaving
        // out the inner cast could move the last bit and break the exact comparisons below.
        const double k = std::sqrt(static_cast<double>(static_cast<float>(1.64 * power)) / 1.64);
        // With FF = 1 the directional distance is 7.04 * k over the field value. For 3 W, k is
        // about 1.732 and the public distance about 0.435 m.
        EXPECT_EQ(source.E_7V, static_cast<float>(7.04 * k / 28.0)) << power;
        EXPECT_EQ(source.S_01W, static_cast<float>(7.04 * k / 61.0)) << power;
        EXPECT_FALSE(outcome.indicators.publicRaised) << power;
        EXPECT_FALSE(outcome.indicators.occupationalRaised) << power;
        EXPECT_FALSE(outcome.indicators.noteShown) << power;
    }
}

TEST_F(PointCalculationTest, GroundReflectionRaisesTheFieldButNotTheComplianceDistances) {
    SourceRecord source = WorkedExampleSource();
    const PointResult r = Compute(source, WorkedExampleLine(), CalculationTab::Sources, true).result;
    // Reflection multiplies the field by 1.6 and so the density by 2.56: 0.704 * 1.6 = 1.1264 and
    // 1.3146 * 2.56 = 3.3655. The two distances at the end are those of the worked example, since
    // they are formed from the field without reflection.
    ExpectSignificant(r.FieldStrength, 1.1264, 5, "E");
    ExpectSignificant(r.PowerDensity, 3.3655, 5, "S");
    ExpectSignificant(r.MagneticField, 1.1264 / (120.0 * Pi()), 5, "H");
    EXPECT_EQ(r.FieldStrength, static_cast<double>(source.FM_E)); // the stored, reflected value
    ExpectSignificant(r.ComplianceDistancePublic, 2.5143, 5, "E_7V");
    ExpectSignificant(r.ComplianceDistanceOccupational, 1.1541, 5, "S_01W");
}

// Every later step works with the value as it was stored in single precision, not the unrounded one.
TEST_F(PointCalculationTest, LaterStepsUseTheStoredValues) {
    // Most of the inputs below have no exact single-precision form, so a step that used an
    // unrounded intermediate would miss the four units in the last place that EXPECT_DOUBLE_EQ
    // allows.
    SourceRecord source = WorkedExampleSource();
    source.Pnad = 123.456f;
    source.TluJed = 2.7f;
    source.DlugFid = 33.3f;
    source.TluDod = 0.37f;
    source.ZyskMax = 5.13f;
    source.Vteta = 0.8731f;
    source.Hfi = -3.21f;
    source.hant = 37.3f;
    source.OdlX = 3.1f;
    source.OdlY = -7.7f;
    source.Fnad = 1500.0f;        // E 1.375 and 3 x sqrt(1500) V/m
    source.MaxSizeAntenna = 0.1f; // validity radius one wavelength, 0.2 m: no distance is raised
    state.Calculation.HideNearFieldResults = false;
    GeneralDataRecord general = WorkedExampleLine();
    general.PointHeight = 1.7f;
    general.Pkt2X = 3.0f;
    general.Pkt2Y = 7.0f;
    source.OdlPoziom = 47.9f;

    const PointResult r = Compute(source, general).result;
    // Taken from the stored ERP_TV, because the field and both distances start from that float and
    // not from the double EIRP in the result.
    const double k = std::sqrt(static_cast<double>(source.ERP_TV) / 1.64);
    EXPECT_EQ(r.TotalAttenuation, static_cast<double>(source.TluCalk));
    EXPECT_DOUBLE_EQ(r.Erp, source.ERP / 1.64);
    EXPECT_DOUBLE_EQ(r.EirpAfterService, 1.0 * source.ERP);
    EXPECT_DOUBLE_EQ(r.FieldStrength, 7.04 * source.FF * k / source.Odleglosc);
    EXPECT_DOUBLE_EQ(r.PowerDensity, 1000.0 * source.FM_E * source.FM_E / 377.0);
    EXPECT_DOUBLE_EQ(r.MagneticField, source.FM_E / (120.0 * Pi()));
    EXPECT_DOUBLE_EQ(r.ComplianceDistancePublic, 7.04 * source.FF * k / (1.375 * std::sqrt(1500.0)));
    EXPECT_DOUBLE_EQ(r.ComplianceDistanceOccupational, 7.04 * source.FF * k / (3.0 * std::sqrt(1500.0)));
    // Here the unrounded sum is right: Eirp agrees with the attenuation in double precision, 0.37
    // + 2.7 * 33.3 / 100 = 1.2691 dB, and only the separately returned TotalAttenuation equals the
    // stored float. The casts repeat the rounding that the inputs already have.
    const double attenuation = static_cast<double>(0.37f) + static_cast<double>(2.7f) * 33.3f / 100.0;
    EXPECT_DOUBLE_EQ(r.Eirp,
                     1.64 * 123.456f * std::pow(10.0, -attenuation / 10.0) * std::pow(10.0, 5.13f / 10.0));
    // The depression angle feeds nothing stored here, but the distance is stored and reused.
    EXPECT_FLOAT_EQ(source.Odleglosc, static_cast<float>(r.AntennaDistance));
}

// One row places a source, a line by its two ends, and a distance along that line from the first
// end. The expected azimuth counts clockwise from the positive Y axis, so east is 90 and west is
// -90.
struct AzimuthCase {
    const char* name;
    float sourceX, sourceY;
    float lineX1, lineY1, lineX2, lineY2;
    float along;
    float expectedAzimuth;
};

TEST_F(PointCalculationTest, AzimuthToThePoint) {
    // Due south comes out as -180, not 180. In the last row the point is (0, 10) and the source
    // (10, 0), an offset of (-10, 10) and so -45. The line (1, 3) gives atan(1 / 3) = 18.4349,
    // stored as 18.43. With 0 m along the line the point is on the source, and the direction of
    // the line is used instead.
    const AzimuthCase cases[] = {
        {"north along the line", 0, 0, 0, 0, 0, 1, 100, 0},
        {"south-east", 0, 0, 0, 0, 10, -10, 100, 135},
        {"south-west", 0, 0, 0, 0, -10, -10, 100, -135},
        {"due south", 0, 0, 0, 0, 0, -1, 100, -180},
        {"due west", 0, 0, 0, 0, -1, 0, 100, -90},
        {"due east", 0, 0, 0, 0, 1, 0, 100, 90},
        {"rounded to two decimals", 0, 0, 0, 0, 1, 3, 100, 18.43f},
        {"point on the antenna: the line's axis, not -180", 0, 0, 0, 0, 0, -1, 0, 0},
        {"point on the antenna, line's axis north-east", 0, 0, 0, 0, 2, 2, 0, 45},
        {"point on the antenna, horizontal line to the east", 0, 0, 0, 0, 5, 0, 0, 90},
        {"point on the antenna, horizontal line to the west", 0, 0, 0, 0, -5, 0, 0, -90},
        {"line without direction", 3, 4, 7, 7, 7, 7, 100, 0},
        {"source off the origin", 10, 0, 0, 0, 0, 1, 10, -45},
    };
    for (const AzimuthCase& c : cases) {
        SourceRecord source = WorkedExampleSource();
        source.OdlX = c.sourceX;
        source.OdlY = c.sourceY;
        source.OdlPoziom = c.along;
        GeneralDataRecord general = WorkedExampleLine();
        general.Pkt1X = c.lineX1;
        general.Pkt1Y = c.lineY1;
        general.Pkt2X = c.lineX2;
        general.Pkt2Y = c.lineY2;
        // The outcome is not needed: the azimuth is read from the source row that the call has
        // written to.
        Compute(source, general);
        EXPECT_FLOAT_EQ(source.KierObl, c.expectedAzimuth) << c.name;
    }
}

TEST_F(PointCalculationTest, LineWithoutDirectionPutsThePointAtTheOrigin) {
    SourceRecord source = WorkedExampleSource();
    source.OdlX = 3.0f;
    source.OdlY = 4.0f;
    source.hant = 14.0f; // dh 12 over hd 5: distance 13
    // Has no effect: without a direction there is nothing to move along, so the point stays at (0,
    // 0). The source at (3, 4) is then 5 m away horizontally, and sqrt(5 * 5 + 12 * 12) = 13.
    source.OdlPoziom = 1000.0f;
    GeneralDataRecord general = WorkedExampleLine();
    general.Pkt1X = general.Pkt2X = 50.0f;
    general.Pkt1Y = general.Pkt2Y = -20.0f;
    const PointResult r = Compute(source, general).result;
    EXPECT_DOUBLE_EQ(r.AntennaDistance, 13.0);
    EXPECT_EQ(source.KierObl, 0.0f);
}

TEST_F(PointCalculationTest, PointStraightBelowOrAboveTheAntenna) {
    struct Case {
        const char* name;
        float antennaHeight, pointHeight;
        float expectedAlfa, expectedDistance;
    };
    // The horizontal distance is 0 in all three rows, so the slope cannot be formed by division
    // and the angle has to come from the sign of the height difference: +90 for a point below, -90
    // above, 0 at the same height.
    const Case cases[] = {
        {"below", 30, 2, 90, 28},
        {"above", 2, 30, -90, 28},
        {"at the antenna", 2, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SourceRecord source = WorkedExampleSource();
        source.hant = c.antennaHeight;
        source.OdlPoziom = 0.0f;
        GeneralDataRecord general = WorkedExampleLine();
        general.PointHeight = c.pointHeight;
        const PointResult r = Compute(source, general).result;
        EXPECT_EQ(source.alfa, c.expectedAlfa) << c.name;
        EXPECT_EQ(source.Odleglosc, c.expectedDistance) << c.name;
        // The height of the point on the line is copied into the row by the calculation; this
        // field is not an input here.
        EXPECT_EQ(source.hodb, c.pointHeight) << c.name;
        // The field formula divides by the distance. At distance 0 the expected results are plain
        // zeros, not infinity or NaN.
        if (c.expectedDistance == 0.0f) {
            EXPECT_EQ(r.FieldStrength, 0.0) << c.name;
            EXPECT_EQ(r.PowerDensity, 0.0) << c.name;
            EXPECT_EQ(r.MagneticField, 0.0) << c.name;
        }
    }
}

TEST_F(PointCalculationTest, NoTransmitterPowerKeepsTheTypedEirp) {
    SourceRecord source = WorkedExampleSource();
    source.Pnad = 0.0f;
    // With no transmitter power the typed EIRP stands in: 100 / 1.64 = 60.98 for Erp, and 100 *
    // 0.6 = 60 after the service coefficient. The typed number itself must stay as it is, which
    // storedErp reports.
    source.ERP = 100.0f;
    source.TypeSystem = QStringLiteral("TV NTSC");
    const PointOutcome outcome = Compute(source, WorkedExampleLine());
    EXPECT_EQ(outcome.result.Eirp, 100.0);
    EXPECT_NEAR(outcome.result.Erp, 60.98, 0.005);
    EXPECT_EQ(source.ERP, 100.0f);
    EXPECT_FALSE(outcome.storedErp);
    EXPECT_DOUBLE_EQ(outcome.result.EirpAfterService, 60.0);
    EXPECT_EQ(source.ERP_TV, 60.0f);
}

TEST_F(PointCalculationTest, TypeOfServiceCoefficientIsCaseSensitive) {
    struct Case {
        QString type;
        double coefficient;
    };
    // The name has to match in full: other capitals, a trailing space, an empty or a null text
    // fall back to 1.0 like an unknown service.
    const Case cases[] = {
        {QStringLiteral("TV PAL"), 0.7},
        {QStringLiteral("TV NTSC"), 0.6},
        {QStringLiteral("TV SECAM"), 0.7},
        {QStringLiteral("AM"), 1.25},
        {QStringLiteral("DRM"), 1.0},
        {QStringLiteral("FM"), 1.0},
        {QStringLiteral("tv pal"), 1.0},
        {QStringLiteral("Am"), 1.0},
        {QStringLiteral("TV PAL "), 1.0},
        {QStringLiteral(""), 1.0},
        {QString(), 1.0},
    };
    for (const Case& c : cases) {
        SourceRecord source = WorkedExampleSource();
        source.TypeSystem = c.type;
        const PointResult r = Compute(source, WorkedExampleLine()).result;
        EXPECT_NEAR(r.EirpAfterService, c.coefficient * 164.0, 1e-4) << c.type.toStdString();
        // The coefficient is applied to the EIRP already rounded in the row and the product is
        // rounded again, so this comparison can be exact.
        EXPECT_EQ(source.ERP_TV, static_cast<float>(c.coefficient * source.ERP)) << c.type.toStdString();
        // The field follows the root of the power: 0.7 gives 0.704 * 0.83666 = 0.589.
        ExpectSignificant(r.FieldStrength, 0.704 * std::sqrt(c.coefficient), 5, "E");
    }
}

TEST_F(PointCalculationTest, TotalAttenuationAndGainEnterTheEirp) {
    SourceRecord source = WorkedExampleSource();
    source.TluJed = 3.0f;   // dB per 100 m
    source.DlugFid = 50.0f; // 1.5 dB
    source.TluDod = 1.5f;   // total 3 dB
    source.ZyskMax = 10.0f; // dBd
    const PointResult r = Compute(source, WorkedExampleLine()).result;
    EXPECT_FLOAT_EQ(source.TluCalk, 3.0f);
    EXPECT_DOUBLE_EQ(r.TotalAttenuation, 3.0);
    // The gain of 10 and the loss of 3 leave 7 dB, a factor of 10^0.7 = 5.012, so the EIRP is
    // about 822. The gain in dBi does not include the loss: 10 + 2.14 = 12.14.
    EXPECT_NEAR(r.Eirp, 164.0 * std::pow(10.0, 0.7), 1e-9);
    EXPECT_NEAR(r.GainDbi, 12.14, 1e-6);
}

// A pattern memory with a two-cut pattern loaded for source 1 (pattern "ant.vlp").
void LoadTwoCut(CalculationState& state, int sourceOrder, const QString& file, float gainDbi) {
    PatternMemory& pattern = state.CurrentPattern;
    PatternCut vertical{};
    PatternCut horizontal{};
    for (int i = 0; i <= 360; ++i) {
        // The two cuts fall at different rates, so reading the wrong cut or the wrong degree
        // changes the result: degree 10 is 0.975 horizontally but 0.98 vertically. Neither reaches
        // 0; the smallest values are 0.1 and 0.28 at degree 360.
        horizontal[i] = 1.0f - static_cast<float>(i) / 400.0f; // falls off with the azimuth offset
        vertical[i] = 1.0f - static_cast<float>(i) / 500.0f;
    }
    pattern.ReplaceCuts(vertical, horizontal);
    pattern.SetPatternGain(gainDbi);
    // Comes after the tables and the gain. The pattern serves a source only when its order number
    // and file name are the ones given here.
    pattern.SetSource(sourceOrder, file);
}

TEST_F(PointCalculationTest, TwoCutPatternGivesGainAndFactorsAndWritesThePointCuts) {
    struct Case {
        const char* name;
        QString file;
        bool patternGain;
    };
    // A file named user.vlp, in any mix of capitals and behind either kind of slash, keeps the
    // gain typed for the source. The other names take the gain from the pattern.
    const Case cases[] = {
        {"library pattern", QStringLiteral("/lib/ant.vlp"), true},
        {"upper-case ending", QStringLiteral("ANT.VLP"), true},
        {"user pattern in a folder", QStringLiteral("C:\\patterns\\user.vlp"), false},
        {"user pattern, mixed case", QStringLiteral("/home/x/UsEr.VlP"), false},
    };
    for (const Case& c : cases) {
        // Loaded anew for each case, because the name held by the pattern memory must equal the
        // VRPfile of the source.
        LoadTwoCut(state, 1, c.file, 12.0f);
        SourceRecord source = WorkedExampleSource();
        source.VRPfile = c.file;
        source.ZyskMax = 3.0f;
        source.Azymut = 350.0f;  // KierObl 0 - 350 -> phi 10
        source.Downtilt = -4.0f; // alfa 0 + 4 -> 4 below the beam axis
        const PointOutcome outcome = Compute(source, WorkedExampleLine());
        const PointResult& r = outcome.result;
        // At phi 10 and 4 degrees below the axis the factors are 0.975 and 0.992. Their product
        // 0.9672 is the pattern factor, and 20 * log10(0.975) = -0.22 dB is the attenuation.
        const float h = 1.0f - 10.0f / 400.0f;
        const float v = 1.0f - 4.0f / 500.0f;
        EXPECT_TRUE(outcome.patternAvailable) << c.name;
        EXPECT_TRUE(outcome.storedPointCuts) << c.name;
        EXPECT_FLOAT_EQ(static_cast<float>(r.VrpFactor), v) << c.name;
        EXPECT_NEAR(r.HrpAttenuation, 20.0 * std::log10(h), 1e-5) << c.name;
        EXPECT_FLOAT_EQ(source.Vteta, v) << c.name; // tab 0: the source row receives the point's cuts
        EXPECT_FLOAT_EQ(source.Hfi, static_cast<float>(20.0 * std::log10(h))) << c.name;
        EXPECT_NEAR(r.PatternFactor, static_cast<double>(v) * h, 1e-6) << c.name;
        // ZyskMax holds the gain less 2.14. The pattern's 12 dBi overwrites the typed 3 with 9.86,
        // while a user pattern leaves 3 in place and reports 3 + 2.14 = 5.14.
        if (c.patternGain) {
            EXPECT_FLOAT_EQ(static_cast<float>(r.GainDbi), 12.0f) << c.name;
            EXPECT_FLOAT_EQ(source.ZyskMax, 12.0f - 2.14f) << c.name;
            EXPECT_TRUE(outcome.storedZyskMax) << c.name;
        } else {
            EXPECT_NEAR(r.GainDbi, 5.14, 1e-6) << c.name;
            EXPECT_EQ(source.ZyskMax, 3.0f) << c.name;
            EXPECT_FALSE(outcome.storedZyskMax) << c.name;
        }
    }
}

// With a library pattern the EIRP takes ZyskMax as stored (PatternGain - 2.14 in single precision) and
// the vertical cut is read at the stored alfa minus the downtilt. The geometry is one where reading at
// the unrounded depression angle gives another single-precision factor.
TEST_F(PointCalculationTest, PatternStepsUseTheStoredValues) {
    LoadTwoCut(state, 1, QStringLiteral("ant.vlp"), 12.0f);
    SourceRecord source = WorkedExampleSource();
    source.VRPfile = QStringLiteral("ant.vlp");
    source.hant = 55.55f;
    source.OdlPoziom = 12.7f;
    source.Downtilt = 7.3f;
    GeneralDataRecord general = WorkedExampleLine();
    general.PointHeight = 1.7f;
    const PointResult r = Compute(source, general).result;

    // The difference is formed in double precision and then rounded once; subtracting two floats
    // could give another last bit.
    EXPECT_EQ(source.ZyskMax, static_cast<float>(12.0 - 2.14));
    EXPECT_DOUBLE_EQ(r.Eirp, 1.64 * 100.0 * std::pow(10.0, static_cast<double>(source.ZyskMax) / 10.0));

    // The height difference is 53.85 over 12.7 m, which gives about 76.73 degrees. The arithmetic
    // runs in double precision and a single cast at the end makes the stored float.
    const float alfa =
        static_cast<float>(std::atan((static_cast<double>(55.55f) - 1.7f) / 12.7f) * 180.0 / Pi());
    EXPECT_EQ(source.alfa, alfa);
    const float angle = alfa - 7.3f; // 69.43 degrees below the beam axis
    // From here on everything is in single precision. The angle lies 0.43 of the way from degree
    // 69 (0.862) to degree 70 (0.86), which gives about 0.8611.
    const float t = angle - 69.0f;
    const float low = 1.0f - 69.0f / 500.0f;
    const float high = 1.0f - 70.0f / 500.0f;
    // The expression keeps the form low + t * (high - low). An equal formula written in another
    // order may round differently and fail this exact comparison.
    EXPECT_EQ(source.Vteta, low + t * (high - low));
    EXPECT_EQ(source.FF, source.Vteta); // HrpTable(0) = 1
}

TEST_F(PointCalculationTest, HorizontalPatternValueZeroGivesMinus100Db) {
    LoadTwoCut(state, 1, QStringLiteral("ant.vlp"), 0.0f);
    // Passes the present vertical cut back in, so that just the horizontal one becomes zero
    // throughout. The owner is then set again, as after any loading in these tests.
    state.CurrentPattern.ReplaceCuts(state.CurrentPattern.VrpTable(), PatternCut{});
    state.CurrentPattern.SetSource(1, QStringLiteral("ant.vlp"));
    SourceRecord source = WorkedExampleSource();
    source.VRPfile = QStringLiteral("ant.vlp");
    const PointOutcome outcome = Compute(source, WorkedExampleLine());
    // The logarithm of 0 has no finite value, so -100 is reported in its place. The pattern factor
    // is still exactly 0, not the 0.00001 that -100 dB would give when converted back.
    EXPECT_EQ(outcome.result.HrpAttenuation, -100.0);
    EXPECT_EQ(source.Hfi, -100.0f);
    EXPECT_EQ(outcome.result.PatternFactor, 0.0);
    EXPECT_EQ(outcome.result.FieldStrength, 0.0);
}

TEST_F(PointCalculationTest, ThreeDimensionalPatternIsReadAtPhiAndThetaFromTheZenith) {
    PatternMemory& pattern = state.CurrentPattern;
    // One row for each degree of azimuth from 0 to 360, of which the entries 0 to 180 are filled.
    // The two weights differ so that swapped indexes show: (30, 85) gives 0.145, whereas (85, 30)
    // would give 0.2.
    Pattern3DRows rows(361);
    for (int phi = 0; phi <= 360; ++phi)
        for (int theta = 0; theta <= 180; ++theta)
            rows[phi].values[theta] = static_cast<float>(phi) * 0.002f + theta * 0.001f;
    pattern.Replace3DTable(rows);
    pattern.SetPatternGain(8.0f);
    pattern.SetSource(1, QStringLiteral("panel.vl3"));

    SourceRecord source = WorkedExampleSource();
    source.VRPfile = QStringLiteral("panel.vl3");
    source.Azymut = -30.0f; // phi = 0 - (-30) = 30
    source.Downtilt = 5.0f; // theta = 90 + 0 - 5 = 85
    // Values that the calculation would not produce here, so that an unwanted write to either
    // typed factor is seen below.
    source.Vteta = 0.5f;
    source.Hfi = -1.0f;
    const PointOutcome outcome = Compute(source, WorkedExampleLine());
    EXPECT_NEAR(outcome.result.PatternFactor, 30 * 0.002 + 85 * 0.001, 1e-6);
    // Both are cut values, and a three-dimensional pattern has no cuts to report; the whole factor
    // is in PatternFactor.
    EXPECT_EQ(outcome.result.VrpFactor, 0.0);
    EXPECT_EQ(outcome.result.HrpAttenuation, 0.0);
    EXPECT_FALSE(outcome.storedPointCuts);
    EXPECT_EQ(source.Vteta, 0.5f); // not written with a three-dimensional pattern
    EXPECT_EQ(source.Hfi, -1.0f);
    EXPECT_FLOAT_EQ(source.ZyskMax, 8.0f - 2.14f);

    // Any ending other than VLP is three-dimensional, also "vl3" in lower case.
    EXPECT_FALSE(IsTwoCutPatternFile(QStringLiteral("panel.vl3")));
    EXPECT_FALSE(IsTwoCutPatternFile(QStringLiteral("panel.xyz")));
    EXPECT_TRUE(IsTwoCutPatternFile(QStringLiteral("panel.vLp")));
}

TEST_F(PointCalculationTest, AzimuthOffsetIsBroughtIntoRange) {
    LoadTwoCut(state, 1, QStringLiteral("ant.vlp"), 0.0f);
    SourceRecord source = WorkedExampleSource();
    source.VRPfile = QStringLiteral("ant.vlp");
    source.Azymut = 200.0f;
    GeneralDataRecord general = WorkedExampleLine();
    // One turn is not enough here: -380 + 360 = -20 is still no index, and only the second turn
    // gives 340. There the horizontal value is 0.15, about -16.5 dB.
    general.Pkt2Y = -1.0f; // due south: KierObl -180, phi = -380 -> 340
    const PointResult r = Compute(source, general).result;
    EXPECT_EQ(source.KierObl, -180.0f);
    EXPECT_NEAR(r.HrpAttenuation, 20.0 * std::log10(1.0f - 340.0f / 400.0f), 1e-4);
}

// A source that names a pattern file is never computed with another source's pattern.
TEST_F(PointCalculationTest, PatternOfAnotherSourceIsNotUsed) {
    LoadTwoCut(state, 2, QStringLiteral("ant.vlp"), 12.0f); // loaded for source 2
    SourceRecord first = WorkedExampleSource();
    first.VRPfile = QStringLiteral("ant.vlp");
    // Marker values for the fields that a full calculation would overwrite: with 100 W of power
    // ERP would become 164 and not stay 55.
    first.ZyskMax = 3.0f;
    first.ERP = 55.0f;
    first.ERP_TV = 55.0f;
    first.FF = 0.25f;
    first.FM_E = 1.5f;
    first.E_7V = 4.0f;
    // Stands for an earlier result of this source, with the totals equal to its only column. A
    // source that can no longer be computed has to give its share back, or the totals would keep
    // counting an outdated value.
    state.Totals.SourceQuotients.assign(1, {0.5, 0.25, 0.0, 0.0});
    state.Totals.TotalThermalPublic = 0.5f;
    state.Totals.TotalThermalOccupational = 0.25f;

    const PointOutcome outcome = Compute(first, WorkedExampleLine());
    EXPECT_FALSE(outcome.patternAvailable);
    EXPECT_EQ(first.ZyskMax, 3.0f);
    EXPECT_EQ(first.ERP, 55.0f);
    EXPECT_EQ(first.ERP_TV, 55.0f);
    EXPECT_EQ(first.FF, 0.25f);
    EXPECT_EQ(first.FM_E, 1.5f);
    EXPECT_EQ(first.E_7V, 4.0f);
    EXPECT_EQ(outcome.result.FieldStrength, 0.0);
    EXPECT_EQ(outcome.result.GainDbi, 0.0);
    EXPECT_EQ(first.Odleglosc, 100.0f); // the geometry is still worked out
    // The column is zeroed but stays in the table, so the positions of other sources would not
    // shift.
    EXPECT_EQ(state.Totals.SourceQuotients[0], (std::array<double, 4>{}));
    EXPECT_EQ(state.Totals.TotalThermalPublic, 0.0f);
    EXPECT_EQ(state.Totals.TotalThermalOccupational, 0.0f);

    // The same file for another order number, or another file for this one: still not this source's.
    state.CurrentPattern.SetSource(1, QStringLiteral("other.vlp"));
    // Both parts of the identity are needed: here the order number is right and the file is not.
    EXPECT_FALSE(Compute(first, WorkedExampleLine()).patternAvailable);
    state.CurrentPattern.SetSource(1, QStringLiteral("ant.vlp"));
    EXPECT_TRUE(Compute(first, WorkedExampleLine()).patternAvailable);
    state.CurrentPattern.ForgetSource();
    EXPECT_FALSE(Compute(first, WorkedExampleLine()).patternAvailable);

    // Typed factors need no pattern at all.
    SourceRecord typed = WorkedExampleSource();
    // Holds even straight after ForgetSource: a source that names no file uses its own Vteta and
    // Hfi, so nothing has to be loaded.
    EXPECT_TRUE(Compute(typed, WorkedExampleLine()).patternAvailable);
}

TEST(ComplianceDistanceFields, TableBoundariesBelongToTheLowerBand) {
    struct Case {
        double f;
        bool pl;
        double publicField, occupationalField;
    };
    // The bands as the rows show them: 0 alone gives 28 and 61; up to 1 the values are constant;
    // up to 10 they fall as 87 / sqrt(f) and 610 / f; up to 400 they are 28 and 61; up to 2000
    // they rise as 1.375 * sqrt(f) and 3 * sqrt(f); beyond that they are 61 and 137. Each limit
    // belongs to the band below it, so 2000 gives 61.492 and not 61. The PL rows are 7 and 20 at
    // each frequency tried.
    const Case cases[] = {
        {0, false, 28, 61},
        {0.5, false, 87, 610},
        {1, false, 87, 610},
        {1.0000001, false, 87 / std::sqrt(1.0000001), 610 / 1.0000001},
        {10, false, 27.512, 61},
        {10.000001, false, 28, 61},
        {400, false, 28, 61},
        {400.0001, false, 1.375 * std::sqrt(400.0001), 3 * std::sqrt(400.0001)},
        {2000, false, 61.492, 134.16},
        {2000.001, false, 61, 137},
        {3000, false, 61, 137},
        {0, true, 7, 20},
        {0.5, true, 7, 20},
        {100, true, 7, 20},
        {3000, true, 7, 20},
    };
    for (const Case& c : cases) {
        // The tolerance of 0.05 percent is narrow enough to tell neighbouring bands apart: at 400
        // the public values would be 28 and 27.5, which is almost 2 percent.
        const ComplianceFieldValues v = ComplianceDistanceFields(c.f, c.pl);
        EXPECT_NEAR(v.publicField, c.publicField, 0.0005 * c.publicField) << c.f << (c.pl ? " PL" : " EN");
        EXPECT_NEAR(v.occupationalField, c.occupationalField, 0.0005 * c.occupationalField)
            << c.f << (c.pl ? " PL" : " EN");
    }
}

TEST_F(PointCalculationTest, NationalModeUsesTheNationalValues) {
    state.Calculation.NationalVariant = NationalVariant::PL;
    SourceRecord source = WorkedExampleSource();
    const PointOutcome outcome = Compute(source, WorkedExampleLine());
    // The smaller field values move the distances outward, to 70.4 / 7 = 10.06 m and 70.4 / 20 =
    // 3.52 m. Both are beyond the validity radius of 2.9979 m, so no floor applies.
    ExpectSignificant(outcome.result.ComplianceDistancePublic, 70.4 / 7.0, 6, "E_7V");
    ExpectSignificant(outcome.result.ComplianceDistanceOccupational, 70.4 / 20.0, 6, "S_01W");
    EXPECT_FALSE(outcome.indicators.noteShown);
    // The reference levels (and so the quotients) stay those in force.
    ExpectSignificant(outcome.result.ThermalQuotientPublic, 0.06573, 4, "ThermalPub");
}

TEST_F(PointCalculationTest, PatternFactorZeroRaisesBothDistancesToTheirFloors) {
    struct Case {
        CalculationTab tab;
        int copy;
    };
    // `copy` follows the tab alone: 0 for the sources, 1 for the selected source, -1 for the
    // orientation. It is set whether or not a distance was raised.
    const Case cases[] = {
        {CalculationTab::Sources, 0}, {CalculationTab::SelectedSource, 1}, {CalculationTab::Orientation, -1}};
    for (const Case& c : cases) {
        SourceRecord source = WorkedExampleSource();
        // A vertical factor of 0 makes FF and the directional distances 0, so whatever distance is
        // reported comes from the floor.
        source.Vteta = 0.0f;
        PointRecord point;
        point.OdlPoziom = 100.0f;
        const PointOutcome outcome =
            ComputePointExposure(context, source, point, WorkedExampleLine(), c.tab, false);
        // floor = the smaller of the validity radius (one wavelength, 2.9979 m) and the omnidirectional
        // distance 7.04 * 10 / E.
        EXPECT_NEAR(point.E_7V, 70.4 / 28.0, 1e-5) << c.copy;
        EXPECT_NEAR(point.S_01W, 70.4 / 61.0, 1e-5) << c.copy;
        // The result is held in double precision and allows a tighter tolerance than the floats in
        // the point row.
        EXPECT_NEAR(outcome.result.ComplianceDistancePublic, 70.4 / 28.0, 1e-9) << c.copy;
        EXPECT_EQ(outcome.indicators.copy, c.copy) << c.copy;
        EXPECT_TRUE(outcome.indicators.noteShown) << c.copy;
        EXPECT_TRUE(outcome.indicators.publicRaised) << c.copy;
        EXPECT_TRUE(outcome.indicators.occupationalRaised) << c.copy;
        EXPECT_EQ(outcome.result.FieldStrength, 0.0) << c.copy;
    }
    // Only the raised box turns: a strong source whose floor is the validity radius.
    SourceRecord source = WorkedExampleSource();
    source.Pnad = 10000.0f; // K = 100: omnidirectional 704 / 28 = 25.1 m, validity radius 2.9979 m
    source.Hfi = -40.0f;    // FF = 0.01: directional 7.04 / 28 = 0.251 m public, 0.115 m occupational
    PointRecord point;
    point.OdlPoziom = 100.0f;
    const PointOutcome outcome = ComputePointExposure(context, source, point, WorkedExampleLine(),
                                                      CalculationTab::SelectedSource, false);
    // Both distances become the same number because the floor is now the wavelength, which does
    // not depend on the permitted field.
    EXPECT_NEAR(point.E_7V, 299.7925 / 100.0, 1e-5);
    EXPECT_NEAR(point.S_01W, 299.7925 / 100.0, 1e-5);
    EXPECT_TRUE(outcome.indicators.publicRaised && outcome.indicators.occupationalRaised);

    source.Hfi = -10.0f; // FF 0.316: public 7.95 m stays, occupational 3.65 m stays
    const PointOutcome unraised = ComputePointExposure(context, source, point, WorkedExampleLine(),
                                                       CalculationTab::SelectedSource, false);
    EXPECT_FALSE(unraised.indicators.noteShown);
    EXPECT_FALSE(unraised.indicators.publicRaised);
    EXPECT_EQ(unraised.indicators.copy, 1);
}

TEST_F(PointCalculationTest, NearFieldSuppression) {
    for (const bool hide : {true, false}) {
        // The context was built before this change and still follows it, so one fixture can serve
        // both settings.
        state.Calculation.HideNearFieldResults = hide;
        SourceRecord source = WorkedExampleSource();
        source.OdlPoziom = 2.0f; // inside the validity radius of 2.9979 m
        const PointResult r = Compute(source, WorkedExampleLine()).result;
        if (hide) {
            // 2 m lies inside the radius of 2.9979 m, so both the row and the returned values are
            // cleared, along with the quotients that depend on them.
            EXPECT_EQ(source.FM_E, 0.0f);
            EXPECT_EQ(source.FM_S, 0.0f);
            EXPECT_EQ(r.FieldStrength, 0.0);
            EXPECT_EQ(r.PowerDensity, 0.0);
            EXPECT_EQ(r.MagneticField, 0.0);
            EXPECT_EQ(r.ThermalQuotientPublic, 0.0);
            EXPECT_EQ(r.ThermalQuotientOccupational, 0.0);
            EXPECT_EQ(source.ThermalPub, 0.0f);
        } else {
            // Without the suppression the formula runs as usual: 70.4 / 2 = 35.2, and 1000 * 35.2
            // * 35.2 / 377 is about 3287.
            EXPECT_NEAR(r.FieldStrength, 7.04 * 10.0 / 2.0, 1e-5);
            EXPECT_NEAR(r.PowerDensity, 1000.0 * 35.2 * 35.2 / 377.0, 1e-2);
            EXPECT_GT(source.ThermalPub, 0.0f);
        }
        // The compliance distances do not depend on the suppression.
        EXPECT_NEAR(r.ComplianceDistancePublic, 70.4 / 28.0, 1e-6) << hide;
    }
    // Just outside the radius nothing is suppressed.
    state.Calculation.HideNearFieldResults = true;
    SourceRecord source = WorkedExampleSource();
    source.OdlPoziom = 3.0f;
    EXPECT_NEAR(Compute(source, WorkedExampleLine()).result.FieldStrength, 70.4 / 3.0, 1e-5);
}

TEST_F(PointCalculationTest, FrequencyRangesOfThermalAndStimulationQuotients) {
    // Needed for the low frequencies: at 1 the wavelength is about 300 m, so the point at 100 m
    // would count as near field and its results would be zeros.
    state.Calculation.HideNearFieldResults = false;
    struct Case {
        float f;
        bool thermal;
        bool stimulation;
    };
    // Thermal quotients begin at 0.1 and have no upper end among these rows; stimulation quotients
    // run from 0.1 to 10. The limits themselves are inside: 10 has both, 10.5 has no stimulation.
    const Case cases[] = {
        {0.05f, false, false}, {0.1f, true, true},   {1.0f, true, true},
        {10.0f, true, true},   {10.5f, true, false}, {100.0f, true, false},
    };
    for (const Case& c : cases) {
        // Leaves one zeroed column, so that the totals checked below hold this case's share and
        // nothing from the case before.
        state.Totals.ClearSourceQuotients(1);
        SourceRecord source = WorkedExampleSource();
        source.Fnad = c.f;
        const PointResult r = Compute(source, WorkedExampleLine()).result;
        const double e = r.FieldStrength;
        const double s = r.PowerDensity;
        const double thermalPublic = s * 0.1 / r.PublicDensityLevel;
        // A level of 0 would make the expected quotient infinite, so the test stops here before
        // comparing with it.
        ASSERT_GT(r.PublicDensityLevel, 0.0) << c.f;
        // The source's own thermal quotient is formed whatever the frequency.
        EXPECT_FLOAT_EQ(state.Totals.SourceThermalPublic, static_cast<float>(thermalPublic)) << c.f;
        // The returned quotient is masked by the frequency range, unlike SourceThermalPublic just
        // above: for 0.05 the latter is positive while this one is 0.
        EXPECT_DOUBLE_EQ(r.ThermalQuotientPublic, c.thermal ? thermalPublic : 0.0) << c.f;
        EXPECT_DOUBLE_EQ(r.ThermalQuotientOccupational,
                         c.thermal ? s * 0.1 / r.OccupationalDensityLevel : 0.0)
            << c.f;
        EXPECT_DOUBLE_EQ(r.StimulationQuotientPublic, c.stimulation ? e * 100.0 / r.PublicFieldLevel : 0.0)
            << c.f;
        EXPECT_DOUBLE_EQ(r.StimulationQuotientOccupational,
                         c.stimulation ? e * 100.0 / r.OccupationalFieldLevel : 0.0)
            << c.f;
        // The columns are thermal public, thermal occupational, stimulation public, stimulation
        // occupational, in that order.
        const std::array<double, 4>& q = state.Totals.SourceQuotients[0];
        // The thermal share is entered as the value already rounded to float, the stimulation
        // share as the unrounded double; hence the two different comparisons.
        EXPECT_EQ(q[0], c.thermal ? static_cast<double>(state.Totals.SourceThermalPublic) : 0.0) << c.f;
        EXPECT_EQ(q[2], c.stimulation ? r.StimulationQuotientPublic : 0.0) << c.f;
        EXPECT_FLOAT_EQ(state.Totals.TotalThermalPublic, static_cast<float>(q[0])) << c.f;
        EXPECT_FLOAT_EQ(state.Totals.TotalStimulationPublic, static_cast<float>(q[2])) << c.f;
        EXPECT_FLOAT_EQ(source.ThermalPub, static_cast<float>(r.ThermalQuotientPublic)) << c.f;
    }
}

TEST_F(PointCalculationTest, ReferenceLevelOfZeroGivesQuotientsOfZero) {
    state.Limits.UseIcnirpLimits = false; // user tables without rows: no level anywhere
    // At a frequency of 1 the point would otherwise be suppressed as near field, and the zeros
    // below would prove nothing about the missing levels.
    state.Calculation.HideNearFieldResults = false;
    for (const float f : {1.0f, 100.0f}) {
        SourceRecord source = WorkedExampleSource();
        source.Fnad = f;
        const PointResult r = Compute(source, WorkedExampleLine()).result;
        // Shows that there is a field, so the zeros that follow come from the missing level and
        // not from the field. Dividing by that level would give infinity instead.
        EXPECT_GT(r.PowerDensity, 0.0);
        EXPECT_EQ(r.PublicDensityLevel, 0.0);
        EXPECT_EQ(r.ThermalQuotientPublic, 0.0);
        EXPECT_EQ(r.ThermalQuotientOccupational, 0.0);
        EXPECT_EQ(r.StimulationQuotientPublic, 0.0);
        EXPECT_EQ(r.StimulationQuotientOccupational, 0.0);
        EXPECT_EQ(state.Totals.SourceThermalPublic, 0.0f);
        EXPECT_EQ(state.Totals.TotalThermalPublic, 0.0f);
    }
}

TEST_F(PointCalculationTest, NoFrequencyGivesNoRegionsAndTheZeroRowOfTheTable) {
    // Zero, a negative value and NaN all have to act as "no frequency"; a wavelength formed by
    // dividing by them would be infinite, negative or NaN.
    for (const float f : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SourceRecord source = WorkedExampleSource();
        source.Fnad = f;
        const PointOutcome outcome = Compute(source, WorkedExampleLine());
        const PointResult& r = outcome.result;
        EXPECT_EQ(r.Wavelength, 0.0) << f;
        EXPECT_EQ(r.ValidityRadius, 0.0) << f;
        EXPECT_EQ(r.FarFieldDistance, 0.0) << f;
        // The distances use the field values of frequency 0, 28 and 61. The floor is the smaller
        // of the validity radius and the omnidirectional distance, so a radius of 0 cannot raise
        // them.
        EXPECT_NEAR(r.ComplianceDistancePublic, 70.4 / 28.0, 1e-9) << f;
        EXPECT_NEAR(r.ComplianceDistanceOccupational, 70.4 / 61.0, 1e-9) << f;
        EXPECT_FALSE(outcome.indicators.noteShown) << f; // no floor raises anything without a frequency
        EXPECT_EQ(r.ThermalQuotientPublic, 0.0) << f;
        EXPECT_EQ(r.StimulationQuotientPublic, 0.0) << f;
        // The field needs just power, pattern factor and distance, so it is the same as in the
        // worked example. With a radius of 0 nothing counts as near field either.
        EXPECT_NEAR(r.FieldStrength, 0.704, 1e-6) << f;
    }
}

TEST_F(PointCalculationTest, EmptyAntennaSizeIsStoredAsZero) {
    SourceRecord source = WorkedExampleSource();
    source.MaxSizeAntenna.reset();
    const PointOutcome outcome = Compute(source, WorkedExampleLine());
    // ASSERT and not EXPECT, because the next line dereferences the optional. The call fills the
    // empty field, so a second calculation would find a size already there.
    ASSERT_TRUE(source.MaxSizeAntenna.has_value());
    EXPECT_EQ(*source.MaxSizeAntenna, 0.0f);
    EXPECT_TRUE(outcome.storedMaxSizeAntenna);
    ExpectSignificant(outcome.result.FarFieldDistance, 8.9938, 5, "far field with D 0");
}

TEST_F(PointCalculationTest, LargeAntennaMovesTheRegionBoundaries) {
    SourceRecord source = WorkedExampleSource();
    source.MaxSizeAntenna = 5.0f; // 0.62 * 25 * 100 / 299.79 = 5.17 m; 2 * 25 * 100 / 299.79 = 16.68 m
    const PointResult r = Compute(source, WorkedExampleLine()).result;
    // Both values follow the square of the size over the wavelength. At 5 m they exceed the one
    // and three wavelengths, 2.9979 and 8.9938, that hold for the small antenna of the worked
    // example.
    EXPECT_NEAR(r.ValidityRadius, 0.62 * 25.0 * 100.0 / 299.7925, 1e-9);
    EXPECT_NEAR(r.FarFieldDistance, 2.0 * 25.0 * 100.0 / 299.7925, 1e-9);
}

// Three sources, each computed twice on the main tab: every total is the sum of its row.
TEST_F(PointCalculationTest, TotalsFollowTheLastMainTabResultOfEverySource) {
    // The first source has a wavelength of about 300 m and would otherwise contribute zeros at 100
    // m.
    state.Calculation.HideNearFieldResults = false;
    state.Totals.ClearSourceQuotients(3);
    std::vector<SourceRecord> sources(3, WorkedExampleSource());
    sources[0].Fnad = 1.0f;
    sources[1].Fnad = 100.0f;
    sources[2].Fnad = 5.0f;
    sources[2].Pnad = 400.0f;
    // Moves the position before each call, so that every source writes to its own column, and
    // leaves it at 2 afterwards.
    const auto computeAll = [&] {
        for (int i = 0; i < 3; ++i) {
            context.sourcePosition = i;
            Compute(sources[static_cast<std::size_t>(i)], WorkedExampleLine());
        }
    };
    // Adds up the table afresh and compares with the running totals. The tolerance is relative
    // because those totals are kept as floats.
    const auto expectTotalsAreSums = [&](const char* when) {
        double sums[4] = {};
        for (const auto& column : state.Totals.SourceQuotients)
            for (int k = 0; k < 4; ++k)
                sums[k] += column[static_cast<std::size_t>(k)];
        EXPECT_NEAR(state.Totals.TotalThermalPublic, sums[0], 1e-6 * sums[0]) << when;
        EXPECT_NEAR(state.Totals.TotalThermalOccupational, sums[1], 1e-6 * sums[1]) << when;
        EXPECT_NEAR(state.Totals.TotalStimulationPublic, sums[2], 1e-6 * sums[2]) << when;
        EXPECT_NEAR(state.Totals.TotalStimulationOccupational, sums[3], 1e-6 * sums[3]) << when;
        // Without these two checks a table of zeros would pass as well.
        EXPECT_GT(sums[0], 0.0) << when;
        EXPECT_GT(sums[2], 0.0) << when;
    };
    computeAll();
    // The second round must replace each source's share. Were it added again, the totals would be
    // twice the sums of the table.
    computeAll();
    expectTotalsAreSums("after two rounds");
    EXPECT_EQ(state.Totals.SourceQuotients[1][2], 0.0); // 100 MHz: no stimulation
    EXPECT_GT(state.Totals.SourceQuotients[0][2], 0.0);

    // Recomputing one source after a change moves the totals by its difference only.
    sources[1].Pnad = 1000.0f;
    // The loop above left the position at 2; without this line the new result would go into the
    // third source's column.
    context.sourcePosition = 1;
    const PointResult r = Compute(sources[1], WorkedExampleLine()).result;
    expectTotalsAreSums("after a change");
    // The result returns the totals as they stand after this source has been entered, widened from
    // the stored floats.
    EXPECT_EQ(r.AllThermalPublic, static_cast<double>(state.Totals.TotalThermalPublic));
    EXPECT_EQ(r.AllStimulationOccupational, static_cast<double>(state.Totals.TotalStimulationOccupational));

    // Tabs 1 and 2 leave the table and the totals alone and return 0 for the totals.
    const auto before = state.Totals.SourceQuotients;
    const float totalBefore = state.Totals.TotalThermalPublic;
    for (const CalculationTab tab : {CalculationTab::SelectedSource, CalculationTab::Orientation}) {
        // Far more power than before, so that a share leaking into the table or the totals would
        // be clearly visible.
        sources[0].Pnad = 5000.0f;
        context.sourcePosition = 0;
        PointRecord point;
        point.OdlPoziom = 50.0f;
        const PointResult other =
            ComputePointExposure(context, sources[0], point, WorkedExampleLine(), tab, false).result;
        EXPECT_EQ(state.Totals.SourceQuotients, before) << static_cast<int>(tab);
        EXPECT_EQ(state.Totals.TotalThermalPublic, totalBefore) << static_cast<int>(tab);
        EXPECT_EQ(other.AllThermalPublic, 0.0) << static_cast<int>(tab);
        EXPECT_EQ(other.AllThermalOccupational, 0.0) << static_cast<int>(tab);
        EXPECT_EQ(other.AllStimulationPublic, 0.0) << static_cast<int>(tab);
        EXPECT_EQ(other.AllStimulationOccupational, 0.0) << static_cast<int>(tab);
        // The point's own quotient is still worked out on these tabs; just the summing over
        // sources is left out.
        EXPECT_GT(other.ThermalQuotientPublic, 0.0) << static_cast<int>(tab);
        // Cleared on the other tabs, so no value from the last main-tab call stays behind in it.
        EXPECT_EQ(state.Totals.SourceThermalPublic, 0.0f) << static_cast<int>(tab);
    }
}

TEST_F(PointCalculationTest, TabOneWritesThePointRecordOnly) {
    SourceRecord source = WorkedExampleSource();
    // Marker values: the call computes a field of 0.352 and an azimuth of 90, so 9 and 33 remain
    // only if the source's point fields are left alone.
    source.FM_E = 9.0f;
    source.KierObl = 33.0f;
    PointRecord point;
    point.OdlPoziom = 200.0f;
    GeneralDataRecord general = WorkedExampleLine();
    general.Pkt2X = 1.0f;
    general.Pkt2Y = 0.0f;
    const PointOutcome outcome =
        ComputePointExposure(context, source, point, general, CalculationTab::SelectedSource, false);
    // The line now runs east, so the azimuth is 90, and doubling the distance to 200 m halves the
    // field: 70.4 / 200 = 0.352.
    EXPECT_EQ(point.KierObl, 90.0f);
    EXPECT_EQ(point.Odleglosc, 200.0f);
    EXPECT_FLOAT_EQ(point.FM_E, 0.352f);
    EXPECT_EQ(source.FM_E, 9.0f); // the source row keeps its own point fields
    EXPECT_EQ(source.KierObl, 33.0f);
    EXPECT_FLOAT_EQ(source.ERP, 164.0f); // the power budget is stored in the source row
    EXPECT_EQ(outcome.indicators.copy, 1);
}

TEST_F(PointCalculationTest, SourcePositionOutsideTheTable) {
    state.Totals.ClearSourceQuotients(1);
    SourceRecord source = WorkedExampleSource();
    context.sourcePosition = 4; // grows the table with zeroed columns
    Compute(source, WorkedExampleLine());
    // Position 4 needs five columns. The size is asserted first because the following lines index
    // up to column 4.
    ASSERT_EQ(state.Totals.SourceQuotients.size(), 5u);
    EXPECT_GT(state.Totals.SourceQuotients[4][0], 0.0);
    EXPECT_EQ(state.Totals.SourceQuotients[2], (std::array<double, 4>{}));
    // The columns created on the way are zero, so the total is this source's share alone.
    EXPECT_FLOAT_EQ(state.Totals.TotalThermalPublic, static_cast<float>(state.Totals.SourceQuotients[4][0]));

    state.Totals.ClearSourceQuotients(1);
    context.sourcePosition = -1; // no column: table and totals untouched
    Compute(source, WorkedExampleLine());
    EXPECT_EQ(state.Totals.SourceQuotients.size(), 1u);
    EXPECT_EQ(state.Totals.TotalThermalPublic, 0.0f);
}

// Nonsense in any field: the call returns, indexes nothing out of range, and a source with such
// values never leaves the totals poisoned once it is repaired.
TEST_F(PointCalculationTest, BadInputGivesDefinedResults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // -1e30f, 1e30f and 3.4e38f are finite, but squaring them overflows a float; the last is close
    // to the largest float there is.
    const float values[] = {0.0f, -1.0f, -1e30f, 1e30f, 3.4e38f, nan, inf, -inf};
    float SourceRecord::*const fields[] = {
        &SourceRecord::Pnad,   &SourceRecord::Fnad,    &SourceRecord::TluJed,    &SourceRecord::DlugFid,
        &SourceRecord::TluDod, &SourceRecord::ZyskMax, &SourceRecord::ERP,       &SourceRecord::Hfi,
        &SourceRecord::Vteta,  &SourceRecord::hant,    &SourceRecord::OdlPoziom, &SourceRecord::OdlX,
        &SourceRecord::OdlY,   &SourceRecord::Azymut,  &SourceRecord::Downtilt,
    };
    float GeneralDataRecord::*const lineFields[] = {&GeneralDataRecord::PointHeight,
                                                    &GeneralDataRecord::Pkt1X, &GeneralDataRecord::Pkt1Y,
                                                    &GeneralDataRecord::Pkt2X, &GeneralDataRecord::Pkt2Y};
    // Covers typed factors, a two-cut pattern and a three-dimensional one. LoadTwoCut fills no
    // three-dimensional rows, so the last file also tries a table without any.
    const QString patternFiles[] = {QString(), QStringLiteral("ant.vlp"), QStringLiteral("ant.vl3")};

    // A clean source at position 1 whose share must survive.
    state.Totals.ClearSourceQuotients(2);
    state.Calculation.HideNearFieldResults = false;
    SourceRecord clean = WorkedExampleSource();
    clean.Fnad = 5.0f;
    context.sourcePosition = 1;
    Compute(clean, WorkedExampleLine());
    // A copy, not a reference, so that it keeps the share as it was before the bad values and can
    // be compared at the end.
    const std::array<double, 4> cleanShare = state.Totals.SourceQuotients[1];

    for (const QString& file : patternFiles) {
        LoadTwoCut(state, 1, file, 3.0f);
        for (const float value : values) {
            // Takes both records by value: the calculation writes into its source row, and the
            // caller's records must not pick that up. Each check first computes the bad source at
            // position 0 and then a good one in the same place.
            const auto check = [&](SourceRecord source, GeneralDataRecord general, const char* what) {
                source.VRPfile = file;
                context.sourcePosition = 0;
                const PointOutcome outcome = Compute(source, general);
                // A NaN or infinite share must never reach a running total, because subtracting it
                // later could not bring the total back.
                EXPECT_TRUE(std::isfinite(state.Totals.TotalThermalPublic)) << what << " " << value;
                EXPECT_TRUE(std::isfinite(state.Totals.TotalStimulationPublic)) << what << " " << value;
                EXPECT_TRUE(std::isfinite(outcome.result.Wavelength)) << what << " " << value;
                // A value compares unequal to itself only if it is NaN. The check is waived
                // without a file, where a typed NaN in Vteta or Hfi goes straight into the factor.
                EXPECT_TRUE(outcome.result.PatternFactor == outcome.result.PatternFactor || file.isEmpty())
                    << "interpolation must not give NaN for " << what << " " << value;
                // Repair the source: the totals are the clean shares again.
                SourceRecord repaired = WorkedExampleSource();
                // The good source has to name the loaded file, or it would count as having no
                // pattern and its column would be cleared.
                repaired.VRPfile = file;
                Compute(repaired, WorkedExampleLine());
                // The totals must be this source's new share plus the untouched one at position 1.
                // With the three-dimensional file the first part may be 0, but the second keeps
                // the expected value above 0.
                const double expected = state.Totals.SourceQuotients[0][0] + cleanShare[0];
                EXPECT_NEAR(state.Totals.TotalThermalPublic, expected, 1e-5 * expected)
                    << what << " " << value;
            };
            for (std::size_t i = 0; i < std::size(fields); ++i) {
                SourceRecord source = WorkedExampleSource();
                source.*fields[i] = value;
                // The temporary text lives until the end of the full expression and so outlasts
                // the call that uses its pointer.
                check(source, WorkedExampleLine(), ("source field " + std::to_string(i)).c_str());
            }
            for (std::size_t i = 0; i < std::size(lineFields); ++i) {
                GeneralDataRecord general = WorkedExampleLine();
                general.*lineFields[i] = value;
                check(WorkedExampleSource(), general, ("line field " + std::to_string(i)).c_str());
            }
            SourceRecord size = WorkedExampleSource();
            // The size is an optional and not a float, so it cannot be in the list of member
            // pointers and is checked on its own. The assignment gives it a value even when that
            // value is NaN.
            size.MaxSizeAntenna = value;
            check(size, WorkedExampleLine(), "antenna size");
        }
    }
    // Compared exactly: no calculation at position 0 may have touched the neighbouring column, not
    // even by rounding.
    EXPECT_EQ(state.Totals.SourceQuotients[1], cleanShare);
}

} // namespace
} // namespace vorlanta

namespace vorlanta {
namespace {

// A context kept over many calls must give what a fresh one gives, whatever changes between the calls:
// numbers, texts changed in place or replaced, the loaded pattern's identity, the limits in force.
TEST(PointCalculationMemo, LongLivedContextGivesTheResultsOfAFreshOne) {
    CalculationState state;
    LoadTwoCut(state, 1, QStringLiteral("ant.vlp"), 9.0f);
    Pattern3DRows rows(361);
    // The values depend on theta alone, rising from 0.3 to 0.66, and differ from both cuts, so
    // going from a .vlp to a .vl3 name changes the result.
    for (int phi = 0; phi <= 360; ++phi)
        for (int theta = 0; theta <= 180; ++theta)
            rows[phi].values[theta] = 0.3f + 0.002f * theta;
    state.CurrentPattern.Replace3DTable(rows);
    state.CurrentPattern.SetSource(1, QStringLiteral("ant.vlp"));
    // Built once, before the loop, and never renewed. Anything it remembers has to notice the
    // changes made to the state and the records between calls.
    PointCalculationContext kept{state.Calculation, state.Limits, state.CurrentPattern, state.Totals};
    SourceRecord source = WorkedExampleSource();
    PointRecord point;
    point.OdlPoziom = 40.0f;
    GeneralDataRecord general = WorkedExampleLine();

    // The engine's output is fixed by the C++ standard, and plain remainders are used instead of a
    // library distribution, so a failing step number means the same step on each platform.
    std::mt19937 random(12345);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The pick calls below repeat the lengths of these lists as literals: 9 numbers, 13 fields, 4
    // files, 3 types. A list that changes length needs its literal changed too.
    const float numbers[] = {0.0f, 0.5f, 1.0f, 3.0f, 10.0f, 100.0f, 0.05f, -2.0f, 1000.0f};
    float SourceRecord::*const fields[] = {
        &SourceRecord::Pnad,   &SourceRecord::Fnad,    &SourceRecord::TluJed, &SourceRecord::DlugFid,
        &SourceRecord::TluDod, &SourceRecord::ZyskMax, &SourceRecord::ERP,    &SourceRecord::Hfi,
        &SourceRecord::Vteta,  &SourceRecord::hant,    &SourceRecord::Azymut, &SourceRecord::Downtilt,
        &SourceRecord::OdlX};
    const QString files[] = {QString(), QStringLiteral("ant.vlp"), QStringLiteral("ant.vl3"),
                             QStringLiteral("/x/user.vlp")};
    const QString types[] = {QStringLiteral("FM"), QStringLiteral("TV PAL"), QStringLiteral("AM")};

    for (int step = 0; step < 3000; ++step) {
        // Makes one change per step, so that a stale value can be traced to the last thing that
        // moved. The default branch is reached by 11 alone.
        switch (pick(12)) {
        case 0:
            source.VRPfile = files[pick(4)];
            break;
        case 1: // in place: the same QString object, another text
            // The text keeps its length, and usually its storage, while "ant.vlp" becomes
            // "ant.vl3" and so goes from two cuts to three dimensions. The check for empty
            // protects the index size - 1.
            if (!source.VRPfile.isEmpty())
                source.VRPfile[source.VRPfile.size() - 1] = pick(2) ? QLatin1Char('p') : QLatin1Char('3');
            break;
        case 2:
            source.TypeSystem = types[pick(3)];
            break;
        case 3:
            // Again a change of the same length: "AM" with coefficient 1.25 can become "TM", which
            // is unknown and gets 1.0.
            source.TypeSystem.replace(0, 1, pick(2) ? QStringLiteral("T") : QStringLiteral("A"));
            break;
        case 4:
            // Changes just the owner and leaves the tables as they are, so the pattern can become
            // usable or unusable without being loaded again.
            state.CurrentPattern.SetSource(pick(2) + 1, files[pick(4)]);
            break;
        case 5:
            state.CurrentPattern.SetPatternGain(numbers[pick(9)]);
            break;
        case 6:
            state.Limits.UseIcnirpLimits = !state.Limits.UseIcnirpLimits;
            break;
        case 7:
            state.Calculation.NationalVariant = pick(2) ? NationalVariant::PL : NationalVariant::EN;
            break;
        case 8:
            source.Kolejnosc = pick(2) + 1;
            break;
        case 9:
            // Two times in three a number, otherwise empty; the calculation then fills the empty
            // field with 0 itself.
            source.MaxSizeAntenna = pick(3) ? std::optional<float>(numbers[pick(9)]) : std::nullopt;
            break;
        case 10:
            point.OdlPoziom = numbers[pick(9)] + 1.0f;
            break;
        default:
            source.*fields[pick(13)] = numbers[pick(9)];
            break;
        }
        const auto tab = static_cast<CalculationTab>(pick(3));
        // Copied after the change and before either calculation, so both start from the same
        // totals and pattern. The fresh context needs its own copy, or both calls would enter
        // their shares in the same totals.
        CalculationState freshState = state;
        PointCalculationContext fresh{freshState.Calculation, freshState.Limits, freshState.CurrentPattern,
                                      freshState.Totals};
        // Both rows are copied as well, because each call writes to them and ZyskMax, ERP and the
        // factors may be read again in the next step.
        SourceRecord freshSource = source;
        PointRecord freshPoint = point;
        const PointOutcome expected =
            ComputePointExposure(fresh, freshSource, freshPoint, general, tab, false);
        // Works on the lasting records, so its results carry over to the following steps; those of
        // the fresh run are dropped after the comparison.
        const PointOutcome actual = ComputePointExposure(kept, source, point, general, tab, false);
        // Compares the whole result bit by bit, which also works for a NaN, where == would fail on
        // equal results.
        ASSERT_EQ(std::memcmp(&actual.result, &expected.result, sizeof(PointResult)), 0) << "step " << step;
        ASSERT_EQ(actual.patternAvailable, expected.patternAvailable) << "step " << step;
        ASSERT_EQ(source.ZyskMax, freshSource.ZyskMax) << "step " << step;
        ASSERT_EQ(source.ERP, freshSource.ERP) << "step " << step;
        ASSERT_EQ(source.ERP_TV, freshSource.ERP_TV) << "step " << step;
        ASSERT_EQ(point.FM_E, freshPoint.FM_E) << "step " << step;
        ASSERT_EQ(point.E_7V, freshPoint.E_7V) << "step " << step;
        // The totals have been carried through all earlier steps, so this also shows that the kept
        // context replaces the right share at each one.
        ASSERT_EQ(state.Totals.TotalThermalPublic, freshState.Totals.TotalThermalPublic) << "step " << step;
    }
}

} // namespace
} // namespace vorlanta
