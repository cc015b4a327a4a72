#include "view3d/SceneQuads.h"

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

std::vector<SceneQuad> BuildGridSurfaceQuads(const GridResult& result, double maxScale) {
    const double m = (maxScale == 0.0 || !std::isfinite(maxScale)) ? 1.0 : maxScale;
    const int n = result.cells;
    if (n < 2)
        return {};
    const auto value = [&](int c, int r) {
        const double v = result.At(c, r); // 0 outside the matrix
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
                // A height that single precision cannot hold would draw across the whole view.
                belowZero = belowZero || quad.z[i] < 0.0f || !std::isfinite(quad.z[i]);
            }
            quad.colorIndex = belowZero ? -1 : SceneColorIndex(1000.0 * value(c, r) / m);
            SetNormal(quad, Corner(quad, 0), Corner(quad, 1), Corner(quad, 2), 1.0);
        }
    }
    return quads;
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
