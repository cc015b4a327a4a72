#include "views/PatternPlots.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"

namespace vorlanta {

namespace {

constexpr Rgb kLightRed{255, 0, 0};
constexpr double kPlotRadius = 1500; // twips for the relative field 1

// An angle in degrees brought into 0 .. 360 as the plots expect: once by 360 either way, which is all an
// angle within -360 .. 720 needs; one farther outside by its remainder, so it still names an entry.
double ReducedOnce(double degrees) {
    if (!std::isfinite(degrees))
        return 0.0;
    if (degrees > 360.0)
        degrees -= 360.0;
    else if (degrees < 0.0)
        degrees += 360.0;
    if (degrees > 360.0 || degrees < 0.0) {
        degrees = std::fmod(degrees, 360.0);
        if (degrees < 0.0)
            degrees += 360.0;
    }
    return degrees;
}

std::size_t Entry(int index) {
    return static_cast<std::size_t>(index);
}

} // namespace

int PatternPlotIndex(double degrees) {
    const double rounded = std::nearbyint(ReducedOnce(degrees)); // half to even
    return std::clamp(static_cast<int>(rounded), 0, 360);
}

void ChartCutsFrom3DTable(PatternMemory& pattern) {
    const Pattern3DRows& rows = pattern.Pattern3DTable();
    const auto f = [&rows](int phi, int theta) -> float {
        if (Entry(phi) >= rows.size())
            return 0.0f;
        return rows[Entry(phi)].values[Entry(theta)];
    };
    for (int phi = 0; phi <= 360; ++phi) {
        pattern.HrpChartAngles[Entry(phi)] = static_cast<float>(phi);
        pattern.HrpChartValues[Entry(phi)] = f(phi, 90);
        pattern.VrpChartAngles[Entry(phi)] = static_cast<float>(phi);
    }
    // Front half from PHI 0 (up to the horizon, then the horizon down), then the back half from PHI 180
    // over it, so that straight down is the back's value.
    for (int theta = 0; theta <= 90; ++theta)
        pattern.VrpChartValues[Entry(270 + theta)] = f(0, theta);
    for (int theta = 90; theta <= 180; ++theta)
        pattern.VrpChartValues[Entry(theta - 90)] = f(0, theta);
    for (int theta = 1; theta <= 180; ++theta)
        pattern.VrpChartValues[Entry(270 - theta)] = f(180, theta);
}

void DrawHorizontalPatternPlot(Canvas& canvas, double sx, double sy, double azimuthDegrees,
                               const GeometryPattern& pattern, double pi) {
    const double az = std::isfinite(azimuthDegrees) ? azimuthDegrees : 0.0;
    const double toRadians = pi / 180.0;
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.SetDrawWidth(1);
    for (int d = 1; d <= 360; ++d) {
        const double af = pattern.HrpChartAngles[Entry(PatternPlotIndex(az + d - 1))] * toRadians;
        const double ag = pattern.HrpChartAngles[Entry(PatternPlotIndex(az + d))] * toRadians;
        const double r0 = kPlotRadius * pattern.HrpChartValues[Entry(d - 1)];
        const double r1 = kPlotRadius * pattern.HrpChartValues[Entry(d)];
        canvas.Line(sx + r0 * std::sin(af), sy - r0 * std::cos(af), sx + r1 * std::sin(ag),
                    sy - r1 * std::cos(ag), kLightRed);
    }
}

void DrawVerticalPatternPlot(Canvas& canvas, double xF, double ya, double downtiltDegrees, int facing,
                             const GeometryPattern& pattern, const PatternCut& turned, double pi) {
    const double tilt = std::isfinite(downtiltDegrees) ? downtiltDegrees : 0.0;
    const double toRadians = pi / 180.0;
    const double s = facing < 0 ? -1.0 : 1.0;
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.SetDrawWidth(1);
    for (int d = 1; d <= 360; ++d) {
        const double af = pattern.VrpChartAngles[Entry(PatternPlotIndex(tilt + d - 1))] * toRadians;
        const double ag = pattern.VrpChartAngles[Entry(PatternPlotIndex(tilt + d))] * toRadians;
        const double r0 = kPlotRadius * turned[Entry(d - 1)];
        const double r1 = kPlotRadius * turned[Entry(d)];
        canvas.Line(xF + s * r0 * std::sin(af), ya - r0 * std::cos(af), xF + s * r1 * std::sin(ag),
                    ya - r1 * std::cos(ag), kLightRed);
    }
}

} // namespace vorlanta
