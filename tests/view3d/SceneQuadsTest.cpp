#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "grid/ScaleColors.h"
#include "platform/Error.h"
#include "view3d/SceneQuads.h"

namespace vorlanta {
namespace {

constexpr float kTol = 1e-4f;

GridResult Grid(int n, std::initializer_list<std::tuple<int, int, float>> values) {
    GridResult result;
    result.cells = n;
    result.values.assign(static_cast<std::size_t>(n + 1) * (n + 1), 0.0f);
    for (const auto& [c, r, v] : values)
        result.Ref(c, r) = v;
    return result;
}

void ExpectCorner(const SceneQuad& q, int i, float x, float y, float z, const char* what) {
    EXPECT_NEAR(q.x[i], x, kTol) << what << " corner " << i + 1;
    EXPECT_NEAR(q.y[i], y, kTol) << what << " corner " << i + 1;
    EXPECT_NEAR(q.z[i], z, kTol) << what << " corner " << i + 1;
}

TEST(GridSurface, TwoPointsASideGiveOneLitQuad) {
    const auto quads = BuildGridSurfaceQuads(Grid(2, {{1, 0, 5}, {1, 1, 10}, {0, 1, 5}}), 10.0);
    ASSERT_EQ(quads.size(), 1u);
    const SceneQuad& q = quads[0];
    ExpectCorner(q, 0, -5, -5, 0, "worked");
    ExpectCorner(q, 1, 0, -5, 5, "worked");
    ExpectCorner(q, 2, 0, 0, 10, "worked");
    ExpectCorner(q, 3, -5, 0, 5, "worked");
    EXPECT_EQ(q.colorIndex, 0);
    // w = (-5, 0, -5) x (0, -5, -5) = (-25, -25, 25): the normal faces the drawn corners.
    const float k = 1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(q.normalX, -k, kTol);
    EXPECT_NEAR(q.normalY, -k, kTol);
    EXPECT_NEAR(q.normalZ, k, kTol);
}

TEST(GridSurface, HeightsColoursAndGaps) {
    const struct {
        const char* name;
        float value;
        double maxScale;
        float z;
        int index;
    } cases[] = {
        {"zero", 0, 10, 0, 0},
        {"half the maximum", 5, 10, 5, 500},
        {"the maximum", 10, 10, 10, 1000},
        {"twice the maximum", 20, 10, 20, 1000},
        {"Max scale 0 draws as 1", 0.5f, 0, 5, 500},
        {"a point within a validity radius", -1, 10, -1, -1},
        {"not a number counts as 0", std::numeric_limits<float>::quiet_NaN(), 10, 0, 0},
        {"infinity counts as 0", std::numeric_limits<float>::infinity(), 10, 0, 0},
        {"a height beyond single precision", 3e38f, 1e-3, 0, -1},
    };
    for (const auto& c : cases) {
        // Every point of a 3 x 3 grid holds the value: the four quads are flat.
        GridResult grid = Grid(3, {});
        for (int r = 0; r < 3; ++r)
            for (int p = 0; p < 3; ++p)
                grid.Ref(p, r) = c.value;
        const auto quads = BuildGridSurfaceQuads(grid, c.maxScale);
        ASSERT_EQ(quads.size(), 4u) << c.name;
        EXPECT_EQ(quads[0].colorIndex, c.index) << c.name;
        if (c.index >= 0) {
            EXPECT_NEAR(quads[0].z[2], c.z, kTol) << c.name;
            EXPECT_NEAR(quads[0].normalZ, 1.0f, kTol) << c.name << ": a flat square faces up";
            EXPECT_NEAR(quads[0].normalX, 0.0f, kTol) << c.name;
        }
    }
}

TEST(GridSurface, APointWithinAValidityRadiusOpensTheQuadsAroundIt) {
    // 4 x 4 points, 9 quads; point (1, 1) is a corner of quads 0, 1, 3 and 4.
    const auto quads = BuildGridSurfaceQuads(Grid(4, {{1, 1, -1}, {3, 3, 2}}), 10.0);
    ASSERT_EQ(quads.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        const bool around = k == 0 || k == 1 || k == 3 || k == 4;
        EXPECT_EQ(quads[k].Drawn(), !around) << "quad " << k;
    }
    // Quad k = r (N - 1) + c: quad 8 is the square of points (2, 2) .. (3, 3).
    ExpectCorner(quads[8], 2, 10.0f * 3 / 4 - 5, 10.0f * 3 / 4 - 5, 2, "north-east");
}

TEST(GridSurface, FewerThanTwoPointsGiveNoQuads) {
    EXPECT_TRUE(BuildGridSurfaceQuads(Grid(1, {{0, 0, 5}}), 10.0).empty());
    EXPECT_TRUE(BuildGridSurfaceQuads(GridResult{}, 10.0).empty());
}

TEST(GridSurface, ReadsNothingOutsideTheMatrix) {
    // A result whose matrix is shorter than its point count says (as a run stopped before it was made).
    GridResult grid;
    grid.cells = 5;
    grid.values.assign(4, 7.0f);
    const auto quads = BuildGridSurfaceQuads(grid, 10.0);
    EXPECT_EQ(quads.size(), 16u);
}

TEST(GridSurface, TheLargestGridIsBuilt) {
    GridResult grid = MakeGridResult(2000, 1, 1.5f);
    ASSERT_EQ(grid.cells, kMaxGridPoints);
    const auto quads = BuildGridSurfaceQuads(grid, 1.0);
    EXPECT_EQ(quads.size(), 4'000'000u);
    EXPECT_NEAR(quads.back().x[2], 10.0f * 2000 / 2001 - 5, kTol);
}

Pattern3DRows UniformPattern(float value) {
    Pattern3DRows rows(361);
    for (auto& row : rows)
        row.values.fill(value);
    return rows;
}

TEST(PatternSurface, AUniformPatternIsASphereOfRadiusTen) {
    const auto quads = BuildPatternSurfaceQuads(UniformPattern(0.5f));
    ASSERT_EQ(quads.size(), static_cast<std::size_t>(kPatternSurfaceQuads));
    ASSERT_EQ(quads.size(), 65341u);
    for (std::size_t k = 0; k < quads.size(); k += 97) {
        for (int i = 0; i < 4; ++i) {
            const double r = std::hypot(quads[k].x[i], quads[k].y[i], quads[k].z[i]);
            ASSERT_NEAR(r, 10.0, 1e-4) << "quad " << k << " corner " << i + 1;
        }
        EXPECT_EQ(quads[k].colorIndex, 1000) << "quad " << k;
    }
}

TEST(PatternSurface, DirectionsAndOutwardNormals) {
    const auto quads = BuildPatternSurfaceQuads(UniformPattern(1.0f));
    const struct {
        int phi, theta;
        float x, y, z;
    } cases[] = {
        {0, 90, 0, 0, 10},    // towards the viewer
        {0, 0, 0, 10, 0},     // the zenith, up
        {90, 90, -10, 0, 0},  // to the left
        {180, 90, 0, 0, -10}, // away
        {0, 180, 0, -10, 0},  // down
    };
    for (const auto& c : cases) {
        const SceneQuad& q = quads[static_cast<std::size_t>(181 * c.phi + c.theta)];
        const std::string name = "phi " + std::to_string(c.phi) + " theta " + std::to_string(c.theta);
        ExpectCorner(q, 0, c.x, c.y, c.z, name.c_str());
        if (c.theta > 0 && c.theta < 180) {
            // The cell spans one degree: its normal points nearly along its first corner, outwards.
            EXPECT_NEAR(q.normalX, c.x / 10, 0.01) << name;
            EXPECT_NEAR(q.normalY, c.y / 10, 0.01) << name;
            EXPECT_NEAR(q.normalZ, c.z / 10, 0.01) << name;
        }
    }
    // Every drawn cell that has an area faces away from the centre.
    for (std::size_t k = 0; k < quads.size(); ++k) {
        const SceneQuad& q = quads[k];
        const double dot =
            q.normalX * (q.x[0] + q.x[2]) + q.normalY * (q.y[0] + q.y[2]) + q.normalZ * (q.z[0] + q.z[2]);
        ASSERT_GE(dot, 0.0) << "quad " << k;
    }
}

TEST(PatternSurface, ScaledToItsLargestValue) {
    Pattern3DRows rows = UniformPattern(0.0f);
    rows[0].values[90] = 2.0f;   // the largest: radius 10, entry 1000
    rows[10].values[45] = 1.0f;  // half of it: radius 5, entry 500
    rows[20].values[30] = -0.5f; // below 0: its quad is left out
    rows[30].values[60] = std::numeric_limits<float>::quiet_NaN();
    rows[40].values[60] = std::numeric_limits<float>::infinity();
    const auto quads = BuildPatternSurfaceQuads(rows);
    const auto quad = [&](int phi, int theta) { return quads[static_cast<std::size_t>(181 * phi + theta)]; };
    EXPECT_EQ(quad(0, 90).colorIndex, 1000);
    EXPECT_NEAR(quad(0, 90).z[0], 10.0f, kTol);
    EXPECT_EQ(quad(10, 45).colorIndex, 500);
    EXPECT_NEAR(std::hypot(quad(10, 45).x[0], quad(10, 45).y[0], quad(10, 45).z[0]), 5.0, 1e-4);
    EXPECT_FALSE(quad(20, 30).Drawn());
    EXPECT_EQ(quad(30, 60).colorIndex, 0);
    EXPECT_EQ(quad(40, 60).colorIndex, 0);
    EXPECT_EQ(quad(50, 50).colorIndex, 0);
    EXPECT_NEAR(quad(50, 50).x[0], 0.0f, kTol) << "a value of 0 lies at the centre";
    for (const SceneQuad& q : quads)
        ASSERT_TRUE(q.colorIndex >= -1 && q.colorIndex <= 1000);
}

TEST(PatternSurface, APatternWithoutAValueAboveZeroHasNoView) {
    for (const Pattern3DRows& rows : {UniformPattern(0.0f), UniformPattern(-1.0f), Pattern3DRows{},
                                      UniformPattern(std::numeric_limits<float>::quiet_NaN())}) {
        try {
            BuildPatternSurfaceQuads(rows);
            ADD_FAILURE() << "a pattern without a value above 0 was built";
        } catch (const Error& e) {
            EXPECT_EQ(e.description(), QStringLiteral("The pattern has no value above 0."));
        }
    }
}

TEST(PatternSurface, TheRainbowColoursItsScale) {
    ScaleColorTable table;
    BuildScaleColors(table, 2);
    EXPECT_EQ(table[0], (Rgb{1, 1, 250}));
    EXPECT_EQ(table[1000], (Rgb{250, 0, 0}));
}

TEST(SceneColorIndex, StaysWithinTheScale) {
    const struct {
        double index;
        int expected;
    } cases[] = {{0, 0},
                 {999.9, 999},
                 {1000, 1000},
                 {1e30, 1000},
                 {-0.5, -1},
                 {-1e30, -1},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {std::numeric_limits<double>::infinity(), 0},
                 {-std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SceneColorIndex(c.index), c.expected) << "index " << c.index;
}

} // namespace
} // namespace vorlanta
