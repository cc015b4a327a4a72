#include "view3d/SceneQuads.h"

#include <algorithm>
#include <cmath>

#include "platform/Error.h"

namespace vorlanta {
namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 Minus(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The unit normal of the plane through three corners, facing where they run anticlockwise; sign -1
// turns it round. A degenerate quad (no area) keeps the unnormalised zero vector.
void SetNormal(SceneQuad& quad, Vec3 p1, Vec3 p2, Vec3 p3, double sign) {
    const Vec3 w = Cross(Minus(p1, p2), Minus(p2, p3));
    double length = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
    if (length == 0.0 || !std::isfinite(length))
        length = 1.0;
    quad.normalX = static_cast<float>(sign * w.x / length);
    quad.normalY = static_cast<float>(sign * w.y / length);
    quad.normalZ = static_cast<float>(sign * w.z / length);
}

Vec3 Corner(const SceneQuad& quad, int i) {
    return {quad.x[i], quad.y[i], quad.z[i]};
}

} // namespace

int SceneColorIndex(double index) {
    if (!std::isfinite(index))
        return 0;
    const double whole = std::floor(index);
    if (whole > 1000.0)
        return 1000;
    if (whole < 0.0)
        return -1;
    return static_cast<int>(whole);
}

namespace {

double GridValue(const GridResult& result, int c, int r) {
    const double v = result.At(c, r); // 0 outside the matrix
    return std::isfinite(v) ? v : 0.0;
}

// One quad for every square of four neighbouring points.
std::vector<SceneQuad> FullSizeGridQuads(const GridResult& result, double m) {
    const int n = result.cells;
    const auto value = [&](int c, int r) { return GridValue(result, c, r); };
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
                // A height that single precision cannot hold would draw across the whole view.
                belowZero = belowZero || quad.z[i] < 0.0f || !std::isfinite(quad.z[i]);
            }
            quad.colorIndex = belowZero ? -1 : SceneColorIndex(1000.0 * value(c, r) / m);
            SetNormal(quad, Corner(quad, 0), Corner(quad, 1), Corner(quad, 2), 1.0);
        }
    }
    return quads;
}

// One quad for every block of step x step squares (the last block of a side narrower when the squares
// do not divide evenly). Drawing every square of a large grid costs memory and frames for detail smaller
// than a pixel, but a coarser picture must not hide a hot spot, so a quad keeps the largest of what it
// covers: a corner stands for the block of points from its own up to the next corner's (the last point
// of a side alone) and is as high as the highest of them; a quad is drawn when any square it covers is,
// coloured as the hottest of those squares. A corner whose points all lie within a validity radius takes
// the height of the highest other corner of its quad, so the quads beside a radius stay whole.
std::vector<SceneQuad> CoarseGridQuads(const GridResult& result, double m, int step) {
    const int n = result.cells;
    const int side = (n - 2) / step + 1; // quads a side
    const int corners = side + 1;
    const auto first = [&](int block) { return std::min(block * step, n - 1); };
    const auto blockOf = [&](int point) { return point == n - 1 ? side : point / step; };
    constexpr float kNone = -1.0f; // no point that can be drawn

    // One pass over the rows: each point's height into its corner, each square's colour into its quad.
    std::vector<float> cornerHeight(static_cast<std::size_t>(corners) * corners, kNone);
    std::vector<int> quadColour(static_cast<std::size_t>(side) * side, -1);
    std::vector<float> below(static_cast<std::size_t>(n)), here(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        float* heights = &cornerHeight[static_cast<std::size_t>(blockOf(r)) * corners];
        for (int c = 0; c < n; ++c) {
            const float z = static_cast<float>(10.0 * GridValue(result, c, r) / m);
            const bool drawable = z >= 0.0f && std::isfinite(z);
            here[static_cast<std::size_t>(c)] = drawable ? z : kNone;
            float& height = heights[blockOf(c)];
            if (drawable && z > height)
                height = z;
        }
        if (r > 0) {
            int* colours = &quadColour[static_cast<std::size_t>((r - 1) / step) * side];
            for (int c = 0; c + 1 < n; ++c) {
                const std::size_t i = static_cast<std::size_t>(c);
                if (below[i] < 0.0f || below[i + 1] < 0.0f || here[i] < 0.0f || here[i + 1] < 0.0f)
                    continue;
                int& colour = colours[c / step];
                colour = std::max(colour, SceneColorIndex(1000.0 * GridValue(result, c, r - 1) / m));
            }
        }
        std::swap(below, here);
    }

    std::vector<SceneQuad> quads(static_cast<std::size_t>(side) * side);
    std::size_t k = 0;
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col) {
            SceneQuad& quad = quads[k];
            quad.colorIndex = quadColour[k++];
            const int cs[4] = {col, col + 1, col + 1, col};
            const int rs[4] = {row, row, row + 1, row + 1};
            float highest = 0.0f;
            for (int i = 0; i < 4; ++i) {
                quad.x[i] = static_cast<float>(10.0 * first(cs[i]) / n - 5.0);
                quad.y[i] = static_cast<float>(10.0 * first(rs[i]) / n - 5.0);
                quad.z[i] = cornerHeight[static_cast<std::size_t>(rs[i]) * corners + cs[i]];
                highest = std::max(highest, quad.z[i]);
            }
            for (float& z : quad.z)
                if (z < 0.0f)
                    z = quad.Drawn() ? highest : 0.0f;
            SetNormal(quad, Corner(quad, 0), Corner(quad, 1), Corner(quad, 2), 1.0);
        }
    }
    return quads;
}

} // namespace

std::vector<SceneQuad> BuildGridSurfaceQuads(const GridResult& result, double maxScale, int quadsASide) {
    const double m = (maxScale == 0.0 || !std::isfinite(maxScale)) ? 1.0 : maxScale;
    const int n = result.cells;
    if (n < 2)
        return {};
    const int squares = n - 1;
    const int limit = std::max(quadsASide, 1);
    if (squares <= limit)
        return FullSizeGridQuads(result, m);
    return CoarseGridQuads(result, m, (squares + limit - 1) / limit);
}

QString PatternWithoutValueMessage() {
    return QStringLiteral("The pattern has no value above 0.");
}

std::vector<SceneQuad> BuildPatternSurfaceQuads(const Pattern3DRows& table) {
    // The working copy F(phi, theta), scaled to its largest value.
    std::vector<double> f(static_cast<std::size_t>(kPatternSurfaceQuads), 0.0);
    double fmax = 0.0;
    for (int phi = 0; phi <= 360 && phi < static_cast<int>(table.size()); ++phi) {
        for (int theta = 0; theta <= 180; ++theta) {
            const double v = table[static_cast<std::size_t>(phi)].values[static_cast<std::size_t>(theta)];
            const double finite = std::isfinite(v) ? v : 0.0;
            f[static_cast<std::size_t>(181 * phi + theta)] = finite;
            if (finite > fmax)
                fmax = finite;
        }
    }
    if (!(fmax > 0.0))
        throw Error(PatternWithoutValueMessage());
    for (double& v : f)
        v = static_cast<float>(v / fmax); // the working table is single precision
    const auto at = [&](int phi, int theta) { return f[static_cast<std::size_t>(181 * phi + theta)]; };

    constexpr double pi = 3.14159265358979323846;
    std::vector<SceneQuad> quads(static_cast<std::size_t>(kPatternSurfaceQuads));
    for (int phi = 0; phi <= 360; ++phi) {
        for (int theta = 0; theta <= 180; ++theta) {
            SceneQuad& quad = quads[static_cast<std::size_t>(181 * phi + theta)];
            const int nextTheta = theta + 1 >= 180 ? 180 : theta + 1;
            const int nextPhi = phi + 1 >= 360 ? 0 : phi + 1;
            const int phis[4] = {phi, phi, nextPhi, nextPhi};
            const int thetas[4] = {theta, nextTheta, nextTheta, theta};
            for (int i = 0; i < 4; ++i) {
                const double a = pi * phis[i] / 180.0;
                const double e = pi * (thetas[i] - 90) / 180.0;
                const double rho = 10.0 * at(phis[i], thetas[i]);
                const double p = rho * std::cos(e) * std::cos(a);
                const double q = rho * std::cos(e) * std::sin(a);
                const double s = rho * std::sin(e);
                quad.x[i] = static_cast<float>(-q);
                quad.y[i] = static_cast<float>(-s);
                quad.z[i] = static_cast<float>(p);
            }
            quad.colorIndex = SceneColorIndex(1000.0 * static_cast<float>(at(phi, theta)));
            // Of the drawn corners, turned round: the corners run clockwise seen from outside.
            SetNormal(quad, Corner(quad, 0), Corner(quad, 1), Corner(quad, 2), -1.0);
        }
    }
    return quads;
}

} // namespace vorlanta
