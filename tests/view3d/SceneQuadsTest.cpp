#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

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

// Today's surface of one quad per square of four points, kept as the reference that a grid the view draws
// at full size must match bit for bit.
std::vector<SceneQuad> FullSizeSurface(const GridResult& result, double maxScale) {
    const double m = (maxScale == 0.0 || !std::isfinite(maxScale)) ? 1.0 : maxScale;
    const int n = result.cells;
    if (n < 2)
        return {};
    const auto value = [&](int c, int r) {
        const double v = result.At(c, r);
        return std::isfinite(v) ? v : 0.0;
    };
    std::vector<SceneQuad> quads(static_cast<std::size_t>(n - 1) * (n - 1));
    std::size_t k = 0;
    for (int r = 0; r <= n - 2; ++r) {
        for (int c = 0; c <= n - 2; ++c) {
            SceneQuad& quad = quads[k++];
            const int cs[4] = {c, c + 1, c + 1, c};
            const int rs[4] = {r, r, r + 1, r + 1};
            bool belowZero = false;
            for (int i = 0; i < 4; ++i) {
                const double v = value(cs[i], rs[i]);
                quad.x[i] = static_cast<float>(10.0 * cs[i] / n - 5.0);
                quad.y[i] = static_cast<float>(10.0 * rs[i] / n - 5.0);
                quad.z[i] = static_cast<float>(10.0 * v / m);
                belowZero = belowZero || quad.z[i] < 0.0f || !std::isfinite(quad.z[i]);
            }
            quad.colorIndex = belowZero ? -1 : SceneColorIndex(1000.0 * value(c, r) / m);
            const auto d = [](float a, float b) { return static_cast<double>(a) - b; };
            const double ax = d(quad.x[0], quad.x[1]), ay = d(quad.y[0], quad.y[1]),
                         az = d(quad.z[0], quad.z[1]);
            const double bx = d(quad.x[1], quad.x[2]), by = d(quad.y[1], quad.y[2]),
                         bz = d(quad.z[1], quad.z[2]);
            const double wx = ay * bz - az * by, wy = az * bx - ax * bz, wz = ax * by - ay * bx;
            double length = std::sqrt(wx * wx + wy * wy + wz * wz);
            if (length == 0.0 || !std::isfinite(length))
                length = 1.0;
            quad.normalX = static_cast<float>(wx / length);
            quad.normalY = static_cast<float>(wy / length);
            quad.normalZ = static_cast<float>(wz / length);
        }
    }
    return quads;
}

bool SameBits(const SceneQuad& a, const SceneQuad& b) {
    return std::memcmp(&a, &b, sizeof(SceneQuad)) == 0;
}

// Values 0..12 at random, with points within a validity radius (-1) and a few that are not numbers.
GridResult RandomGrid(int n, unsigned seed, bool withGaps) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0.0f, 12.0f);
    GridResult grid = Grid(n, {});
    for (float& v : grid.values) {
        v = value(random);
        const unsigned roll = random() % 100;
        if (withGaps && roll < 4)
            v = -1.0f;
        else if (withGaps && roll == 4)
            v = std::numeric_limits<float>::quiet_NaN();
    }
    return grid;
}

TEST(GridSurface, AGridAtOrUnderTheLimitIsDrawnAtFullSize) {
    const struct { int points, quadsASide; } cases[] = {{3, 8}, {9, 8}, {501, kGridSurfaceQuadsASide}};
    for (const auto& c : cases) {
        const GridResult grid = RandomGrid(c.points, 7u + static_cast<unsigned>(c.points), true);
        const auto quads = BuildGridSurfaceQuads(grid, 9.5, c.quadsASide);
        const auto reference = FullSizeSurface(grid, 9.5);
        ASSERT_EQ(quads.size(), reference.size()) << c.points << " points";
        for (std::size_t k = 0; k < quads.size(); ++k)
            ASSERT_TRUE(SameBits(quads[k], reference[k])) << c.points << " points, quad " << k;
    }
}

// Point c of a grid of n points a side in scene units.
float At(int c, int n) {
    return static_cast<float>(10.0 * c / n - 5.0);
}

TEST(CoarseGridSurface, WorkedByHand) {
    // 5 points a side (4 squares) drawn as at most 2 quads a side: each quad covers 2 x 2 squares, and
    // each drawn corner takes the largest point of the 2 x 2 points it stands for (point 4 alone at the
    // east and north edges).
    //   row 4:  0 0 6 0 0
    //   row 3:  5 0 0 2 0
    //   row 2:  0 0 0 0 0
    //   row 1:  0 4 0 1 0
    //   row 0:  1 2 0 0 3
    const GridResult grid =
        Grid(5, {{0, 0, 1}, {1, 0, 2}, {4, 0, 3}, {1, 1, 4}, {3, 1, 1}, {0, 3, 5}, {3, 3, 2}, {2, 4, 6}});
    // Corners (2 x 2 blocks of points):  U(0,0) 4  U(1,0) 1  U(2,0) 3
    //                                    U(0,1) 5  U(1,1) 2  U(2,1) 0
    //                                    U(0,2) 0  U(1,2) 6  U(2,2) 0
    const float a = At(0, 5), b = At(2, 5), e = At(4, 5); // -5, -1, 3
    const struct {
        float x[4], y[4], z[4];
        int colour; // the largest first point of the squares it covers
    } expected[] = {
        {{a, b, b, a}, {a, a, b, b}, {4, 1, 2, 5}, 400},
        {{b, e, e, b}, {a, a, b, b}, {1, 3, 0, 2}, 100},
        {{a, b, b, a}, {b, b, e, e}, {5, 2, 6, 0}, 500},
        {{b, e, e, b}, {b, b, e, e}, {2, 0, 0, 6}, 200},
    };
    for (const double maxScale : {10.0, 0.0}) {
        const double m = maxScale == 0.0 ? 1.0 : maxScale; // "Max scale" 0 draws as 1, as at full size
        const auto quads = BuildGridSurfaceQuads(grid, maxScale, 2);
        ASSERT_EQ(quads.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            const std::string name = "quad " + std::to_string(k) + ", Max scale " + std::to_string(maxScale);
            for (int i = 0; i < 4; ++i) {
                const float z = static_cast<float>(10.0 * expected[k].z[i] / m);
                ExpectCorner(quads[k], i, expected[k].x[i], expected[k].y[i], z, name.c_str());
            }
            EXPECT_EQ(quads[k].colorIndex, std::min(1000, static_cast<int>(expected[k].colour * 10 / m)))
                << name;
        }
    }
    // Quad 1 with Max scale 10: w = (P1 - P2) x (P2 - P3) = (-4, 0, -2) x (0, -4, 3) = (-8, 12, 16).
    const SceneQuad q = BuildGridSurfaceQuads(grid, 10.0, 2)[1];
    const double length = std::sqrt(464.0);
    EXPECT_NEAR(q.normalX, -8 / length, kTol);
    EXPECT_NEAR(q.normalY, 12 / length, kTol);
    EXPECT_NEAR(q.normalZ, 16 / length, kTol);
}

TEST(CoarseGridSurface, AGridThatDoesNotDivideEvenlyKeepsItsEdges) {
    // 6 points (5 squares) at most 2 quads a side: 3 squares a quad, the last quad 2 squares wide.
    const GridResult grid = Grid(6, {{4, 4, 8}, {5, 0, 7}});
    const auto quads = BuildGridSurfaceQuads(grid, 10.0, 2);
    ASSERT_EQ(quads.size(), 4u);
    const float a = At(0, 6), b = At(3, 6), e = At(5, 6); // -5, 0, 3.33
    ExpectCorner(quads[0], 2, b, b, 8, "the corner that stands for points 3..4 of rows 3..4");
    ExpectCorner(quads[1], 1, e, a, 7, "the south-east point, drawn as a corner of its own");
    EXPECT_EQ(quads[1].colorIndex, 0) << "point 5 is no square's first point";
    ExpectCorner(quads[3], 0, b, b, 8, "point (4, 4) in the block of points 3..4");
    ExpectCorner(quads[3], 2, e, e, 0, "the grid's north-east point");
    EXPECT_EQ(quads[3].colorIndex, 800);

    // Quads a side for a grid of n points and a limit; the surface always ends at the last point.
    const struct {
        int points, limit, quadsASide;
    } sizes[] = {{5, 2, 2},       {6, 2, 2},        {8, 3, 3},        {23, 4, 4},
                 {502, 500, 251}, {1001, 500, 500}, {1500, 500, 500}, {2001, 500, 500}};
    for (const auto& s : sizes) {
        const auto built = BuildGridSurfaceQuads(Grid(s.points, {}), 10.0, s.limit);
        ASSERT_EQ(built.size(), static_cast<std::size_t>(s.quadsASide) * s.quadsASide) << s.points;
        ExpectCorner(built.front(), 0, -5, -5, 0, "first");
        const float last = At(s.points - 1, s.points);
        ExpectCorner(built.back(), 2, last, last, 0, "last");
    }
}

TEST(CoarseGridSurface, EachQuadTakesTheLargestOfTheSquaresItCovers) {
    // 23 points (22 squares) at most 4 quads a side: 6 squares a quad, the last one 4. Checked against the
    // full-size surface: a drawn quad stands for the squares it covers that are drawn, coloured as the
    // hottest of them, its first corner as high as the highest first point among them.
    for (const bool withGaps : {false, true}) {
        const GridResult grid = RandomGrid(23, withGaps ? 3u : 5u, withGaps);
        const auto fine = FullSizeSurface(grid, 10.0);
        const auto quads = BuildGridSurfaceQuads(grid, 10.0, 4);
        ASSERT_EQ(quads.size(), 16u);
        const int starts[] = {0, 6, 12, 18, 22};
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                const SceneQuad& q = quads[static_cast<std::size_t>(row * 4 + col)];
                int colour = -1;
                float firstZ = -1;
                for (int r = starts[row]; r < starts[row + 1]; ++r)
                    for (int c = starts[col]; c < starts[col + 1]; ++c) {
                        const SceneQuad& f = fine[static_cast<std::size_t>(r * 22 + c)];
                        if (f.Drawn()) {
                            colour = std::max(colour, f.colorIndex);
                            firstZ = std::max(firstZ, f.z[0]);
                        }
                    }
                const std::string name = "quad " + std::to_string(col) + ", " + std::to_string(row) +
                                         (withGaps ? " with gaps" : "");
                EXPECT_EQ(q.colorIndex, colour) << name;
                const SceneQuad& corner = fine[static_cast<std::size_t>(starts[row] * 22 + starts[col])];
                EXPECT_EQ(q.x[0], corner.x[0]) << name << ": at a point of the grid";
                EXPECT_EQ(q.y[0], corner.y[0]) << name;
                if (q.Drawn()) {
                    EXPECT_GE(q.z[0], firstZ) << name;
                    for (int i = 0; i < 4; ++i)
                        EXPECT_TRUE(q.z[i] >= 0 && std::isfinite(q.z[i])) << name << " corner " << i;
                }
            }
        }
    }
}

TEST(CoarseGridSurface, ASingleHotPointInALargeFlatGridShowsAtItsPlaceWithItsValue) {
    GridResult grid = MakeGridResult(2000, 1, 1.5f);
    ASSERT_EQ(grid.cells, kMaxGridPoints);
    std::fill(grid.values.begin(), grid.values.end(), 1.0f);
    grid.Ref(1234, 567) = 9.0f;
    const auto quads = BuildGridSurfaceQuads(grid, 10.0);
    ASSERT_EQ(quads.size(), 250'000u) << "2001 points drawn as 500 x 500 quads";
    const float hotX = At(1234, 2001), hotY = At(567, 2001);
    int hot = 0, raised = 0;
    for (std::size_t k = 0; k < quads.size(); ++k) {
        const SceneQuad& q = quads[k];
        ASSERT_TRUE(q.Drawn()) << "quad " << k;
        if (q.colorIndex == 900) {
            ++hot;
            EXPECT_LE(q.x[0], hotX);
            EXPECT_GT(q.x[1], hotX);
            EXPECT_LE(q.y[0], hotY);
            EXPECT_GT(q.y[3], hotY);
            EXPECT_NEAR(q.z[0], 9.0f, kTol) << "as high as the hot point";
        } else {
            ASSERT_EQ(q.colorIndex, 100) << "quad " << k;
        }
        raised += std::any_of(q.z.begin(), q.z.end(), [](float z) { return std::abs(z - 9.0f) < kTol; });
    }
    EXPECT_EQ(hot, 1);
    EXPECT_EQ(raised, 4) << "the quads around the raised corner";
}

TEST(CoarseGridSurface, AValidityRadiusHidesNoHotSquareBesideIt) {
    // 5 points at most 2 quads a side. Points 2..3 of rows 2..3 lie within a validity radius, point (1, 0)
    // beside it is the hottest. At full size the squares with a corner in the radius are left open.
    GridResult grid = Grid(5, {});
    std::fill(grid.values.begin(), grid.values.end(), 1.0f);
    for (int r = 2; r <= 3; ++r)
        for (int c = 2; c <= 3; ++c)
            grid.Ref(c, r) = -1.0f;
    grid.Ref(1, 0) = 7.0f;
    const auto quads = BuildGridSurfaceQuads(grid, 10.0, 2);
    ASSERT_EQ(quads.size(), 4u);
    // Quad 0 covers three drawn squares, the hottest first point 7; its corner in the radius stands as
    // high as its highest other corner.
    EXPECT_EQ(quads[0].colorIndex, 700);
    EXPECT_NEAR(quads[0].z[0], 7.0f, kTol);
    EXPECT_NEAR(quads[0].z[2], 7.0f, kTol);
    // Quads 1 and 2 cover drawn squares of 1; quad 3 covers only squares with a corner in the radius.
    EXPECT_EQ(quads[1].colorIndex, 100);
    EXPECT_NEAR(quads[1].z[3], 1.0f, kTol);
    EXPECT_EQ(quads[2].colorIndex, 100);
    EXPECT_FALSE(quads[3].Drawn());

    // A single point in a radius leaves open the quad whose squares all have it as a corner.
    GridResult one = Grid(5, {});
    std::fill(one.values.begin(), one.values.end(), 2.0f);
    one.Ref(1, 1) = -1.0f;
    const auto opened = BuildGridSurfaceQuads(one, 10.0, 2);
    EXPECT_FALSE(opened[0].Drawn());
    EXPECT_TRUE(opened[1].Drawn() && opened[2].Drawn() && opened[3].Drawn());
}

TEST(GridSurface, TheLargestGridIsBuilt) {
    GridResult grid = MakeGridResult(2000, 1, 1.5f);
    ASSERT_EQ(grid.cells, kMaxGridPoints);
    const auto quads = BuildGridSurfaceQuads(grid, 1.0);
    EXPECT_EQ(quads.size(), 250'000u);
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
