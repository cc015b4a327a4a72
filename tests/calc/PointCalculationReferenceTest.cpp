/*
 * Feeds the same random inputs to the program's point calculation and to a reference calculation,
 * and stops at the first value whose bits differ. One seeded RandomInputs drives everything, so
 * the order of the draws is part of the test: one draw more or fewer changes the inputs after it.
 * Within a run the two sides share settings, limits and pattern, but each has its own context,
 * totals, source row and point row, which carry their state from point to point. Each pair of
 * results goes through Difference, which names the first mismatch or returns an empty text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "calc/PointCalculation.h"
#include "calc/PointCalculationReference.h"

namespace vorlanta {
namespace {

// Random inputs in the ranges a project holds, now and then a value at or past the edges (0, negative,
// huge, NaN, infinite), so that every branch of the calculation is taken.
class RandomInputs {
public:
    // The seed fixes the engine's sequence, but the library distributions below may turn it into
    // other numbers under another standard library.
    explicit RandomInputs(std::uint32_t seed) : engine_(seed) {}

    // Gives 0 to count - 1, so `count` must be at least 1: the distribution requires that its low
    // end does not exceed its high end.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine_); }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine_); }
    // Mostly in [low, high]; one time in `oddOneIn` an odd value.
    float Value(float low, float high, int oddOneIn = 40) {
        if (Pick(oddOneIn) != 0)
            return Uniform(low, high);
        // Both zeros are listed because a comparison of bits tells -0.0f from 0.0f.
        static constexpr float kOdd[] = {0.0f,
                                         -0.0f,
                                         -1.0f,
                                         1e-30f,
                                         1e30f,
                                         -1e30f,
                                         360.0f,
                                         -720.0f,
                                         std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity()};
        return kOdd[Pick(static_cast<int>(std::size(kOdd)))];
    }
    // Whole metres now and then, so that a point may lie exactly north, south, east or west of a source.
    float Coordinate(float range) {
        // Pick(21) - 10 gives whole numbers from -10 to 10. With so few values a source and a line
        // end can share a coordinate exactly, which two uniform floats would hardly ever do.
        return Pick(4) == 0 ? static_cast<float>(Pick(21) - 10) : Value(-range, range);
    }

private:
    std::mt19937 engine_;
};

void FillPattern(RandomInputs& random, PatternMemory& pattern) {
    PatternCut vertical{};
    PatternCut horizontal{};
    // Index 360 is an entry of its own, not a copy of index 0, so the loop runs up to and
    // including it.
    for (int i = 0; i <= 360; ++i) {
        // An exact 0 has no finite attenuation in dB; uniform draws alone would almost never
        // produce it.
        horizontal[i] = random.Pick(30) == 0 ? 0.0f : random.Uniform(0.0f, 1.0f);
        vertical[i] = random.Pick(30) == 0 ? 0.0f : random.Uniform(0.0f, 1.0f);
    }
    pattern.ReplaceCuts(vertical, horizontal);
    // Either no rows or the full 361, so that a three-dimensional pattern with an empty table is
    // tried too.
    Pattern3DRows rows(random.Pick(10) == 0 ? 0 : 361);
    for (auto& row : rows)
        for (float& value : row.values)
            value = random.Uniform(0.0f, 1.0f);
    pattern.Replace3DTable(rows);
    pattern.SetPatternGain(random.Value(-5.0f, 25.0f));
}

// The Pick(5) calls rely on this array and on kServices having five entries each: a sixth would
// never be drawn, and with four the index could run past the end. The null text is a source that
// names no pattern file.
const QString kPatternFiles[] = {QString(), QStringLiteral("/home/user/Library/Panel 790-2200 MHz.vlp"),
                                 QStringLiteral("/home/user/Library/Panel 790-2200 MHz.vl3"),
                                 QStringLiteral("/home/user/Library/AB12 USER.VLP"),
                                 QStringLiteral("dipole.Vlp")};
const QString kServices[] = {QStringLiteral("FM"), QStringLiteral("TV PAL"), QStringLiteral("TV NTSC"),
                             QStringLiteral("AM"), QString()};

// Fields not assigned here keep the defaults of SourceRecord.
SourceRecord RandomSource(RandomInputs& random) {
    SourceRecord s;
    s.SystemName = QStringLiteral("Random");
    s.TypeSystem = kServices[random.Pick(5)];
    s.Pnad = random.Value(0.0f, 20000.0f);
    // One source in eight is drawn from 0.01 to 12, because 0 to 6000 alone would land there about
    // once in 500 draws and leave the low frequencies nearly untried.
    s.Fnad = random.Pick(8) == 0 ? random.Value(0.01f, 12.0f) : random.Value(0.0f, 6000.0f);
    s.TluJed = random.Value(0.0f, 10.0f);
    s.DlugFid = random.Value(0.0f, 200.0f);
    s.TluDod = random.Value(0.0f, 5.0f);
    s.ZyskMax = random.Value(-5.0f, 20.0f);
    s.ERP = random.Value(0.0f, 50000.0f);
    s.Vteta = random.Value(0.0f, 1.0f);
    s.Hfi = random.Value(-40.0f, 0.0f);
    s.hant = random.Value(0.0f, 120.0f);
    s.hodb = random.Value(0.0f, 3.0f);
    s.MaxSizeAntenna = random.Pick(10) == 0 ? std::nullopt : std::optional<float>(random.Value(0.0f, 5.0f));
    s.VRPfile = kPatternFiles[random.Pick(5)];
    s.OdlX = random.Coordinate(300.0f);
    s.OdlY = random.Coordinate(300.0f);
    s.Azymut = random.Value(-180.0f, 540.0f);
    s.Downtilt = random.Value(-10.0f, 20.0f);
    s.Kolejnosc = random.Pick(3) + 1;
    return s;
}

GeneralDataRecord RandomLine(RandomInputs& random) {
    GeneralDataRecord g;
    g.PointHeight = random.Value(0.0f, 3.0f);
    g.Pkt1X = random.Coordinate(500.0f);
    g.Pkt1Y = random.Coordinate(500.0f);
    // Three of the eight choices give a special direction, the other five a free one. Equal
    // coordinates are copied instead of drawn again, so that they match exactly.
    switch (random.Pick(8)) {
    case 0: // no direction
        g.Pkt2X = g.Pkt1X;
        g.Pkt2Y = g.Pkt1Y;
        break;
    case 1: // east or west
        g.Pkt2X = random.Coordinate(500.0f);
        g.Pkt2Y = g.Pkt1Y;
        break;
    case 2: // north or south
        g.Pkt2X = g.Pkt1X;
        g.Pkt2Y = random.Coordinate(500.0f);
        break;
    default:
        g.Pkt2X = random.Coordinate(500.0f);
        g.Pkt2Y = random.Coordinate(500.0f);
        break;
    }
    return g;
}

using FloatField = float SourceRecord::*;
// The number in a "source field" message is the position in this list, counted from 0: 21 is ERP.
// A float newly added to SourceRecord itself goes uncompared until it is listed here.
constexpr FloatField kSourceFloats[] = {
    &SourceRecord::Hfi,        &SourceRecord::Vteta,        &SourceRecord::FF,
    &SourceRecord::OdlPoziom,  &SourceRecord::alfa,         &SourceRecord::KatPio,
    &SourceRecord::Odleglosc,  &SourceRecord::FM_E,         &SourceRecord::FM_S,
    &SourceRecord::E_7V,       &SourceRecord::S_01W,        &SourceRecord::ThermalPub,
    &SourceRecord::ThermalOcc, &SourceRecord::KierObl,      &SourceRecord::Pnad,
    &SourceRecord::Fnad,       &SourceRecord::TluJed,       &SourceRecord::DlugFid,
    &SourceRecord::TluDod,     &SourceRecord::TluCalk,      &SourceRecord::ZyskMax,
    &SourceRecord::ERP,        &SourceRecord::ERP_TV,       &SourceRecord::hant,
    &SourceRecord::hodb,       &SourceRecord::AverageTrans, &SourceRecord::OdlX,
    &SourceRecord::OdlY,       &SourceRecord::Azymut,       &SourceRecord::Downtilt};

// Differs from == in two ways: a NaN matches a NaN with the same bits, and 0.0 does not match
// -0.0.
bool SameBits(const void* a, const void* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

// Where the program's calculation and the reference part ways; empty when they agree to the bit.
std::string Difference(const PointOutcome& actual, const PointOutcome& expected, const SourceRecord& source,
                       const SourceRecord& referenceSource, const PointFields& point,
                       const PointFields& referencePoint, const ExposureTotals& totals,
                       const ExposureTotals& referenceTotals) {
    // Reads PointResult as a row of doubles, which holds only while the struct has no member of
    // another type. The reported number is the member's position, counted from 0.
    for (std::size_t i = 0; i < sizeof(PointResult) / sizeof(double); ++i)
        if (!SameBits(reinterpret_cast<const double*>(&actual.result) + i,
                      reinterpret_cast<const double*>(&expected.result) + i, sizeof(double)))
            return "result value " + std::to_string(i);
    const ComplianceIndicators& a = actual.indicators;
    const ComplianceIndicators& e = expected.indicators;
    if (a.copy != e.copy || a.noteShown != e.noteShown || a.publicRaised != e.publicRaised ||
        a.occupationalRaised != e.occupationalRaised)
        return "indicators";
    if (actual.patternAvailable != expected.patternAvailable ||
        actual.storedZyskMax != expected.storedZyskMax || actual.storedErp != expected.storedErp ||
        actual.storedPointCuts != expected.storedPointCuts ||
        actual.storedMaxSizeAntenna != expected.storedMaxSizeAntenna)
        return "outcome flags";
    for (std::size_t i = 0; i < std::size(kSourceFloats); ++i)
        if (!SameBits(&(source.*kSourceFloats[i]), &(referenceSource.*kSourceFloats[i]), sizeof(float)))
            return "source field " + std::to_string(i);
    // The second part is reached only when both hold a value or both are empty, so one test of
    // `source` is enough before dereferencing both. The 4 is the size of a float.
    if (source.MaxSizeAntenna.has_value() != referenceSource.MaxSizeAntenna.has_value() ||
        (source.MaxSizeAntenna && !SameBits(&*source.MaxSizeAntenna, &*referenceSource.MaxSizeAntenna, 4)))
        return "source MaxSizeAntenna";
    // Compares the whole object, padding included, so PointFields has to stay a run of values
    // without gaps.
    if (!SameBits(&point, &referencePoint, sizeof(PointFields)))
        return "point fields";
    const float ExposureTotals::*kTotals[] = {
        &ExposureTotals::TotalThermalPublic,     &ExposureTotals::TotalThermalOccupational,
        &ExposureTotals::TotalStimulationPublic, &ExposureTotals::TotalStimulationOccupational,
        &ExposureTotals::SourceThermalPublic,    &ExposureTotals::SourceThermalOccupational};
    for (const auto total : kTotals)
        if (!SameBits(&(totals.*total), &(referenceTotals.*total), sizeof(float)))
            return "totals";
    // The sizes come first because the byte count is taken from one table and read from both.
    if (totals.SourceQuotients.size() != referenceTotals.SourceQuotients.size() ||
        !SameBits(totals.SourceQuotients.data(), referenceTotals.SourceQuotients.data(),
                  totals.SourceQuotients.size() * sizeof(std::array<double, 4>)))
        return "source quotients";
    return {};
}

// About a million points of random sources, patterns, lines and settings, each computed by the program and
// by the calculation as it was before it was made faster (kept in the tests), with a context each that
// lives over many points as in a line or grid run: every stored field, every returned value and the totals
// agree to the bit. In a quarter of the runs the program's context reads no two-cut attenuation, as a grid
// run: then only the point's Hfi (kept as it was), HrpAttenuation (0) and storedPointCuts (false) differ.
TEST(PointCalculationReferenceTest, AMillionRandomPointsAgreeBitForBitWithTheReference) {
    RandomInputs random(20240607u);
    constexpr int kRuns = 2000;
    constexpr int kPointsPerRun = 500;
    for (int run = 0; run < kRuns; ++run) {
        CalculationSettings settings;
        if (random.Pick(20) == 0)
            settings.PiValue = random.Pick(2) ? 3.14f : 3.1416f; // another pi from the settings
        settings.HideNearFieldResults = random.Pick(4) != 0;
        settings.NationalVariant = random.Pick(3) == 0 ? NationalVariant::PL : NationalVariant::EN;
        LimitsInForce limits;
        limits.UseIcnirpLimits = random.Pick(10) != 0;
        PatternMemory pattern;
        FillPattern(random, pattern);

        SourceRecord source = RandomSource(random);
        // Four runs in five load the pattern under the source's own order number and file. The
        // rest name a random owner, which mostly leaves the source without a usable pattern.
        if (random.Pick(5) != 0)
            pattern.SetSource(source.Kolejnosc, source.VRPfile);
        else
            pattern.SetSource(random.Pick(3) + 1, kPatternFiles[random.Pick(5)]);
        const GeneralDataRecord general = RandomLine(random);
        // From -1 to 2: -1 means no column in the table of quotients, the others a column that may
        // still have to be created.
        const int position = random.Pick(4) - 1;

        ExposureTotals totals;
        ExposureTotals referenceTotals;
        PointCalculationContext context(settings, limits, pattern, totals, position);
        reference::ReferenceContext referenceContext(settings, limits, pattern, referenceTotals, position);
        context.hrpAttenuationRead = random.Pick(4) != 0;
        SourceRecord referenceSource = source;
        PointRecord point;
        PointRecord referencePoint;
        const float step = random.Uniform(0.01f, 3.0f);
        float along = random.Value(-50.0f, 50.0f);
        const int tabChoice = random.Pick(4); // 0..2 one tab for the run, 3 a tab per point
        const bool ownRow = random.Pick(3) == 0;
        for (int i = 0; i < kPointsPerRun; ++i) {
            // Even steps as in a line run, with a jump about once in 50 points. A NaN or infinite
            // position survives the additions until a jump replaces it.
            along = random.Pick(50) == 0 ? random.Value(-100.0f, 1000.0f) : along + step;
            const auto tab = static_cast<CalculationTab>(tabChoice == 3 ? random.Pick(3) : tabChoice);
            const bool groundReflection = random.Pick(3) == 0;
            if (random.Pick(200) == 0) { // the user changes the source between calculations
                // One draw feeds both rows through the chained assignment; two separate calls
                // would give the two sides different inputs.
                source.Pnad = referenceSource.Pnad = random.Value(0.0f, 20000.0f);
                source.Azymut = referenceSource.Azymut = random.Value(-180.0f, 540.0f);
            }
            PointOutcome actual;
            PointOutcome expected;
            PointFields* shown;
            const PointFields* referenceShown;
            // Taken before the call, because this is the value that must still be there afterwards
            // when the context skips the horizontal attenuation.
            const float HfiBefore = ownRow ? source.Hfi : point.Hfi;
            if (ownRow) {
                source.OdlPoziom = referenceSource.OdlPoziom = along;
                actual = ComputePointExposure(context, source, general, tab, groundReflection);
                // The reference has a form with a separate target row, so the own-row case passes
                // the same record twice.
                expected = reference::ComputePointExposureReference(
                    referenceContext, referenceSource, referenceSource, general, tab, groundReflection);
                shown = &source;
                referenceShown = &referenceSource;
            } else {
                point.OdlPoziom = referencePoint.OdlPoziom = along;
                actual = ComputePointExposure(context, source, point, general, tab, groundReflection);
                expected = reference::ComputePointExposureReference(
                    referenceContext, referenceSource, referencePoint, general, tab, groundReflection);
                shown = &point;
                referenceShown = &referencePoint;
            }
            // The reference stored the cuts here, while the program left the attenuation out. The
            // three permitted differences are asserted first and then overwritten with the
            // reference's values, so that Difference can still demand equality of everything else
            // and both rows enter the next point alike.
            if (!context.hrpAttenuationRead && expected.storedPointCuts) {
                ASSERT_TRUE(SameBits(&shown->Hfi, &HfiBefore, sizeof(float)))
                    << "run " << run << ", point " << i;
                ASSERT_EQ(actual.result.HrpAttenuation, 0.0) << "run " << run << ", point " << i;
                ASSERT_FALSE(actual.storedPointCuts) << "run " << run << ", point " << i;
                shown->Hfi = referenceShown->Hfi;
                actual.result.HrpAttenuation = expected.result.HrpAttenuation;
                actual.storedPointCuts = true;
            }
            const std::string difference = Difference(actual, expected, source, referenceSource, *shown,
                                                      *referenceShown, totals, referenceTotals);
            // ASSERT ends the test at the first mismatch. The rows carry over from point to point,
            // so later messages could be mere consequences of the first.
            ASSERT_EQ(difference, "") << "run " << run << ", point " << i << " at " << along << " m";
        }
    }
}

} // namespace
} // namespace vorlanta
