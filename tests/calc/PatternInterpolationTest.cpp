/*
 * Checks the interpolation of antenna patterns from the two cuts and from the table over PHI and
 * THETA. The helpers fill a PatternMemory with values that encode their own index, so a result
 * shows which entries were read and with what weight. The functions write the reduced angle back
 * into the caller's variable, so each call gets its own copy and the tests check both angle and
 * value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "calc/PatternInterpolation.h"

namespace vorlanta {
namespace {

// Entries that tell every index apart; entry 360 differs from entry 0 so a reading of it shows.
PatternMemory NumberedCuts() {
    PatternMemory pattern;
    PatternCut vertical{};
    PatternCut horizontal{};
    for (int i = 0; i <= 360; ++i) {
        // The offsets 1000 and 2000 keep the cuts apart, so reading the wrong one misses by 1000.
        horizontal[i] = 1000.0f + static_cast<float>(i);
        vertical[i] = 2000.0f + static_cast<float>(i);
    }
    pattern.ReplaceCuts(vertical, horizontal);
    return pattern;
}

// F(PHI, THETA) = 1000 PHI + THETA: exact in single precision and linear in both angles.
PatternMemory Numbered3D() {
    PatternMemory pattern;
    Pattern3DRows rows(361);
    // The largest entry is 360 * 1000 + 180 = 360180, far below 2^24, up to which a single holds
    // every whole number.
    for (int phi = 0; phi <= 360; ++phi)
        for (int theta = 0; theta <= 180; ++theta)
            rows[phi].values[theta] = 1000.0f * static_cast<float>(phi) + static_cast<float>(theta);
    pattern.Replace3DTable(rows);
    return pattern;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(PatternInterpolation, CutAnglesAreReducedIntoTheTable) {
    const PatternMemory pattern = NumberedCuts();
    struct Case {
        const char* name;
        float angle;
        float reduced;  // written back into the caller's variable
        float position; // fractional table position read
    };
    // For -400 the remainder is -40, and adding 360 gives 320. For -1e-6 the sum rounds to exactly
    // 360 in single precision, so it must be folded once more to 0. Position 359.5 lies between
    // entries 359 and 360 and gives 1359.5, so entry 360 is needed although no reduced angle
    // reaches it.
    const Case cases[] = {
        {"whole angle", 17.0f, 17.0f, 17.0f},
        {"between entries", 17.25f, 17.25f, 17.25f},
        {"negative", -30.0f, 330.0f, 330.0f},
        {"more than one turn", 725.5f, 5.5f, 5.5f},
        {"exactly 360", 360.0f, 0.0f, 0.0f},
        {"straight up", -90.0f, 270.0f, 270.0f},
        {"below -360", -400.0f, 320.0f, 320.0f},
        {"tiny negative rounds to 360", -1e-6f, 0.0f, 0.0f},
        {"between 359 and 360", 359.5f, 359.5f, 359.5f},
        {"1e12", 1e12f, 144.0f, 144.0f}, // float(1e12) = 999999995904 = 2777777766 * 360 + 144
        {"-1e12", -1e12f, 216.0f, 216.0f},
        {"NaN", kNaN, 0.0f, 0.0f},
        {"infinity", kInf, 0.0f, 0.0f},
        {"minus infinity", -kInf, 0.0f, 0.0f},
        {"largest float", std::numeric_limits<float>::max(),
         std::fmod(std::numeric_limits<float>::max(), 360.0f),
         std::fmod(std::numeric_limits<float>::max(), 360.0f)},
    };
    for (const Case& c : cases) {
        float hrpAngle = c.angle;
        float vrpAngle = c.angle;
        const float h = InterpolateHrp(pattern, hrpAngle);
        const float v = InterpolateVrp(pattern, vrpAngle);
        EXPECT_EQ(hrpAngle, c.reduced) << c.name;
        EXPECT_EQ(vrpAngle, c.reduced) << c.name;
        EXPECT_FLOAT_EQ(h, 1000.0f + c.position) << c.name;
        EXPECT_FLOAT_EQ(v, 2000.0f + c.position) << c.name;
    }
}

TEST(PatternInterpolation, WholeAnglesReturnTheirEntryExactly) {
    PatternMemory pattern;
    PatternCut horizontal{};
    for (int i = 0; i <= 360; ++i)
        horizontal[i] = std::sin(static_cast<float>(i)) * 0.37f;
    pattern.ReplaceCuts(PatternCut{}, horizontal);
    // Stops before 360, since that angle reduces to 0 and reads entry 0, which holds another value
    // here. The exact comparison demands that a whole angle adds no rounding.
    for (int i = 0; i < 360; ++i) {
        float angle = static_cast<float>(i);
        EXPECT_EQ(InterpolateHrp(pattern, angle), pattern.HrpTable()[i]) << i;
    }
}

TEST(PatternInterpolation, HugeAnglesReturnAtOnce) {
    const PatternMemory pattern = NumberedCuts();
    const auto start = std::chrono::steady_clock::now();
    float sum = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        // At this size, subtracting 360 changes nothing in single precision, so reduction by
        // repeated subtraction would never end.
        float angle = 1e30f * static_cast<float>(i + 1);
        float phi = -3e38f;
        float theta = 1e25f;
        sum += InterpolateVrp(pattern, angle) + InterpolatePattern3D(pattern, phi, theta);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_TRUE(std::isfinite(sum));
}

TEST(PatternInterpolation, ThreeDimensionalReadsFourCorners) {
    const PatternMemory pattern = Numbered3D();
    struct Case {
        const char* name;
        float phi, theta;
        float reducedPhi, reducedTheta;
    };
    // THETA past a pole comes back on the other side: 200 becomes 360 - 200 = 160 and PHI turns by
    // 180, from 10 to 190. With 300 and 181, PHI reaches 480 and wraps to 120. The huge THETA
    // reduces to 144, which is below 180 and so is not reflected.
    const Case cases[] = {
        {"whole angles", 10.0f, 20.0f, 10.0f, 20.0f},
        {"inside a cell", 10.25f, 20.5f, 10.25f, 20.5f},
        {"PHI between rows 359 and 360", 359.5f, 45.0f, 359.5f, 45.0f},
        {"THETA between 179 and 180", 12.0f, 179.5f, 12.0f, 179.5f},
        {"straight down", 12.0f, 180.0f, 12.0f, 180.0f},
        {"straight up", 12.0f, 0.0f, 12.0f, 0.0f},
        {"negative PHI", -30.0f, 60.0f, 330.0f, 60.0f},
        {"PHI 360", 360.0f, 60.0f, 0.0f, 60.0f},
        {"THETA beyond straight down is reflected", 10.0f, 200.0f, 190.0f, 160.0f},
        {"THETA beyond straight up is reflected", 10.0f, -10.0f, 190.0f, 10.0f},
        {"reflection wraps PHI", 300.0f, 181.0f, 120.0f, 179.0f},
        {"THETA a full turn on", 10.0f, 420.0f, 10.0f, 60.0f},
        {"THETA 360 is straight up", 10.0f, 360.0f, 10.0f, 0.0f},
        {"NaN angles", kNaN, kNaN, 0.0f, 0.0f},
        {"infinite angles", kInf, -kInf, 0.0f, 0.0f},
        {"huge angles", 1e12f, 1e12f, 144.0f, 144.0f},
    };
    for (const Case& c : cases) {
        float phi = c.phi;
        float theta = c.theta;
        const float value = InterpolatePattern3D(pattern, phi, theta);
        EXPECT_FLOAT_EQ(phi, c.reducedPhi) << c.name;
        EXPECT_FLOAT_EQ(theta, c.reducedTheta) << c.name;
        EXPECT_FLOAT_EQ(value, 1000.0f * c.reducedPhi + c.reducedTheta) << c.name;
    }
}

TEST(PatternInterpolation, ThreeDimensionalInterpolatesOverBothAngles) {
    PatternMemory pattern;
    // A cell with corners A = F(7, 30), B = F(7, 31), C = F(8, 30), D = F(8, 31) that is not planar.
    Pattern3DRows rows(361);
    rows[7].values[30] = 0.2f;
    rows[7].values[31] = 0.6f;
    rows[8].values[30] = 1.0f;
    rows[8].values[31] = 0.0f;
    pattern.Replace3DTable(rows);
    // The fractions 0.25 and 0.5 differ on purpose of the check: with the two weights exchanged
    // the result would be 0.525 instead of 0.425.
    float phi = 7.25f;
    float theta = 30.5f;
    // S0 = 0.2 + 0.25 (1.0 - 0.2) = 0.4; S1 = 0.6 + 0.25 (0 - 0.6) = 0.45; result 0.4 + 0.5 (0.05)
    EXPECT_FLOAT_EQ(InterpolatePattern3D(pattern, phi, theta), 0.425f);
}

TEST(PatternInterpolation, ShortThreeDimensionalTableReadsNothing) {
    PatternMemory pattern = Numbered3D();
    Pattern3DRows rows = pattern.Pattern3DTable();
    // Leaves rows 0 to 9, while PHI 350 needs row 350. The result must be 0 rather than a read
    // beyond the table.
    rows.resize(10);
    pattern.Replace3DTable(rows);
    float phi = 350.0f;
    float theta = 90.0f;
    EXPECT_EQ(InterpolatePattern3D(pattern, phi, theta), 0.0f);
}

} // namespace
} // namespace vorlanta
