/*
 * Checks the field strength and power density limits that hold at a frequency given in MHz, for
 * occupational and for public exposure. The UseIcnirpLimits flag in LimitsInForce picks where they
 * come from: the built-in levels, which a default-constructed object uses, or the user's row
 * tables. A user row serves the range from the previous row's Fre up to its own, both ends
 * included, and yields Par2 + Lim * f^Par1. Many expected densities are worked out from the
 * expected field, so the two have to be changed together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "calc/LimitsInForce.h"
#include "calc/ReferenceLevels.h"

namespace vorlanta {
namespace {

// The default rows of a new user limits file (Fre MHz, Lim, Par1); Fun and Par2 are 0.
std::vector<LimitRow> Rows(std::initializer_list<std::array<float, 3>> rows) {
    std::vector<LimitRow> table;
    // The third input number lands in the fourth member: {0.00082, 0.5, -1} becomes {0.00082, 0.5,
    // 0, -1, 0}, which at f = 0.0001 gives 0.5 / 0.0001 = 5000.
    for (const auto& r : rows)
        table.push_back({r[0], r[1], 0.0f, r[2], 0.0f});
    return table;
}

LimitsInForce UserDefaults() {
    LimitsInForce limits;
    limits.UseIcnirpLimits = false;
    limits.OccupationalLimitTable = Rows({{0.000001f, 0, 0},
                                          {0.000008f, 20000, 0},
                                          {0.000025f, 20000, 0},
                                          {0.00082f, 0.5f, -1},
                                          {0.065f, 610, 0},
                                          {1, 610, 0},
                                          {10, 610, -1},
                                          {400, 61, 0},
                                          {2000, 3, 0.5f},
                                          {1000000, 137, 0}});
    limits.PublicLimitTable = Rows({{0.000001f, 0, 0},
                                    {0.000008f, 10000, 0},
                                    {0.000025f, 10000, 0},
                                    {0.0008f, 0.25f, -1},
                                    {0.003f, 0.25f, -1},
                                    {0.15f, 87, 0},
                                    {1, 87, 0},
                                    {10, 87, -0.5f},
                                    {400, 28, 0},
                                    {2000, 1.375f, 0.5f},
                                    {1000000, 61, 0}});
    // The counts are held apart from the tables and must be changed with them: a count that is too
    // small cuts off the last rows.
    limits.OccupationalLimitRows = 10;
    limits.PublicLimitRows = 11;
    return limits;
}

// The limit functions take pi as an argument. kPi is widened from the same float, so the expected
// densities use exactly the value that is passed in.
const float kPiValue = static_cast<float>(4.0 * std::atan(1.0));
const double kPi = kPiValue;
double Density(double e) {
    return e * e / (120.0 * kPi);
}

// Frequency in MHz, fields in V/m and densities in W/m2.
struct LevelCase {
    const char* name;
    bool icnirp;
    double f;
    double occField, pubField, occDensity, pubDensity;
};

// Band ends tell the two sources apart. At 400 MHz the built-in occupational level stays with the
// lower band and is 61, while the user table takes the later row and gives 3 * sqrt(400) = 60.
// Densities differ too: the built-in one at 400 MHz is a tabulated 10, the user one follows from
// the field, 60^2 / 376.99 = 9.55.
TEST(ReferenceLevels, BuiltInAndUserLevelsAtTheBandEnds) {
    const LevelCase cases[] = {
        {"icnirp f=0", true, 0, 0, 0, 0, 0},
        {"icnirp negative", true, -5, 0, 0, 0, 0},
        {"icnirp above 1e6", true, 1000000.5, 0, 0, 0, 0},
        {"icnirp 300 GHz", true, 300000, 137, 61, 50, 10},
        {"icnirp 1e6 closed", true, 1000000, 137, 61, 50, 10},
        {"icnirp 1 Hz: band 1 wins", true, 0.000001, 0, 0, 0, 0},
        {"icnirp 10 MHz", true, 10, 61, 87 / std::sqrt(10.0), Density(61), Density(87 / std::sqrt(10.0))},
        {"icnirp 400 MHz", true, 400, 61, 28, 10, 2},
        {"icnirp 2000 MHz", true, 2000, 3 * std::sqrt(2000.0), 1.375 * std::sqrt(2000.0), 50, 10},
        {"icnirp 100 Hz", true, 0.0001, 5000, 2500, Density(5000), Density(2500)},
        {"icnirp 25 Hz: band 3", true, 0.000025, 20000, 10000, Density(20000), Density(10000)},
        {"icnirp 1 MHz", true, 1, 610, 87, Density(610), Density(87)},
        {"icnirp 900 MHz", true, 900, 90, 1.375 * 30, 900 / 40.0, 900 / 200.0},
        {"user 400 MHz: later row wins", false, 400, 60, 27.5, Density(60), Density(27.5)},
        {"user 2000 MHz", false, 2000, 137, 61, Density(137), Density(61)},
        {"user 10 MHz", false, 10, 61, 28, Density(61), Density(28)},
        {"user 100 MHz densities derived", false, 100, 61, 28, Density(61), Density(28)},
        {"user 100 Hz", false, 0.0001, 5000, 2500, Density(5000), Density(2500)},
        {"user f=0: first row", false, 0, 0, 0, 0, 0},
        {"user above the last row", false, 2000000, 0, 0, 0, 0},
    };
    for (const LevelCase& c : cases) {
        const LimitsInForce limits = c.icnirp ? LimitsInForce() : UserDefaults();
        SCOPED_TRACE(c.name);
        // Relative part of the allowance, 0.02 on a level of 20000. The 1e-9 added below keeps a
        // tiny margin where the expected level is 0 and the relative part vanishes.
        const double tolerance = 1e-6;
        EXPECT_NEAR(OccupationalFieldLimit(limits, c.f), c.occField,
                    std::fabs(c.occField) * tolerance + 1e-9);
        EXPECT_NEAR(PublicFieldLimit(limits, c.f), c.pubField, std::fabs(c.pubField) * tolerance + 1e-9);
        EXPECT_NEAR(OccupationalDensityLimit(limits, kPiValue, c.f), c.occDensity,
                    std::fabs(c.occDensity) * tolerance + 1e-9);
        EXPECT_NEAR(PublicDensityLimit(limits, kPiValue, c.f), c.pubDensity,
                    std::fabs(c.pubDensity) * tolerance + 1e-9);
    }
}

// Each allowance is half a unit of the last quoted digit, so 27.51 accepts the computed 87 /
// sqrt(10) = 27.512.
TEST(ReferenceLevels, WorkedFiguresOfTheGuidelines) {
    // Rounded figures as the guidelines quote them.
    const LimitsInForce limits;
    EXPECT_NEAR(PublicFieldLimit(limits, 10), 27.51, 0.005);
    EXPECT_NEAR(OccupationalDensityLimit(limits, kPiValue, 10), 9.870, 0.0005);
    EXPECT_NEAR(PublicDensityLimit(limits, kPiValue, 10), 2.008, 0.0005);
    EXPECT_NEAR(OccupationalFieldLimit(limits, 2000), 134.16, 0.005);
    EXPECT_NEAR(PublicFieldLimit(limits, 2000), 61.49, 0.005);
    EXPECT_NEAR(OccupationalDensityLimit(limits, kPiValue, 1), 987.0, 0.05);
    EXPECT_NEAR(PublicDensityLimit(limits, kPiValue, 1), 20.08, 0.005);
}

TEST(ReferenceLevels, UserTablesEdgeRows) {
    // This one object is changed step by step down to the end of the test, so each check depends
    // on the assignments above it.
    LimitsInForce limits;
    limits.UseIcnirpLimits = false;
    // No rows: 0 everywhere.
    for (double f : {0.0, 1.0, 100.0, 1e6}) {
        EXPECT_EQ(PublicFieldLimit(limits, f), 0.0);
        EXPECT_EQ(OccupationalDensityLimit(limits, kPiValue, f), 0.0);
    }
    // A row whose Fre equals the previous one covers only that frequency; the next row wins again there.
    limits.PublicLimitTable = {{10, 5, 0, 0, 0}, {10, 7, 0, 0, 0}, {20, 9, 0, 0, 0}};
    limits.PublicLimitRows = 3;
    // 10 MHz is the end of the first row, the whole of the second and the start of the third, and
    // the last match gives 9. With the count cut to 2 below, the second row is the last match and
    // gives 7.
    EXPECT_EQ(PublicFieldLimit(limits, 10), 9.0);
    EXPECT_EQ(PublicFieldLimit(limits, 5), 5.0);
    limits.PublicLimitRows = 2;
    EXPECT_EQ(PublicFieldLimit(limits, 10), 7.0);
    // Par1 = 0: Par2 + Lim over the whole band, f = 0 included; Fun is not looked at.
    limits.PublicLimitTable = {{100, 4, 3, 0, 1.5f}};
    limits.PublicLimitRows = 1;
    EXPECT_EQ(PublicFieldLimit(limits, 0), 5.5);
    EXPECT_EQ(PublicFieldLimit(limits, 100), 5.5);
    // A count larger than the table is never read past the table's end.
    limits.PublicLimitRows = 50;
    EXPECT_EQ(PublicFieldLimit(limits, 50), 5.5);
    // Undefined formula (0 to a negative power) gives no level, not an infinity.
    limits.PublicLimitTable = {{100, 4, 0, -1, 0}};
    limits.PublicLimitRows = 1;
    EXPECT_EQ(PublicFieldLimit(limits, 0), 0.0);
    // The same row is well defined away from zero: 4 * 2^-1 = 2.
    EXPECT_NEAR(PublicFieldLimit(limits, 2), 2.0, 1e-12);
    // Switching the flag takes effect at the next call.
    limits.UseIcnirpLimits = true;
    // The user row is still in place and would give 4 / 100 = 0.04 here, so 28 can only come from
    // the built-in levels.
    EXPECT_EQ(PublicFieldLimit(limits, 100), 28.0);
}

} // namespace
} // namespace vorlanta
