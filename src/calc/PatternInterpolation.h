#pragma once

#include <array>
#include <cmath>

#include "calc/CurrentPattern.h"

// Defined here so that the point calculation, which reads the pattern at every point of a line or grid
// run, can inline them.
namespace vorlanta {

// Brings an angle in degrees into [0, 360): fmod, then +360 when negative; a result of exactly 360
// (a tiny negative angle plus 360 rounds up) counts as 0, and NaN or an infinity counts as 0.
inline float ReduceAngle360(float angle) {
    if (!std::isfinite(angle))
        return 0.0f;
    // fmod(a, 360) is a itself for |a| < 360; skipping the call there changes no result.
    float reduced = (angle > -360.0f && angle < 360.0f) ? angle : std::fmod(angle, 360.0f);
    if (reduced < 0.0f)
        reduced += 360.0f; // single precision on purpose: -1e-6 + 360 rounds to 360, which counts as 0
    if (!(reduced < 360.0f))
        reduced = 0.0f;
    return reduced;
}

namespace detail {

// Entry i0 + t of a 361-entry cut, 0 <= angle < 360, in single precision.
inline float InterpolateCut(const std::array<float, 361>& table, float angle) {
    int i0 = static_cast<int>(angle);
    if (i0 < 0 || i0 > 359) // cannot happen after the reduction; kept so no index ever leaves the table
        i0 = 0;
    const float t = angle - static_cast<float>(i0);
    return table[i0] + t * (table[i0 + 1] - table[i0]);
}

} // namespace detail

// Linear interpolation of the horizontal cut at an azimuth offset in degrees (clockwise from the
// antenna's azimuth). angle is reduced into [0, 360) in place. Result: the linear field factor.
inline float InterpolateHrp(const PatternMemory& pattern, float& angle) {
    angle = ReduceAngle360(angle);
    return detail::InterpolateCut(pattern.HrpTable(), angle);
}

// Linear interpolation of the vertical cut at a depression angle in degrees below the antenna's beam
// axis (90 straight down, negative upwards). angle is reduced into [0, 360) in place.
inline float InterpolateVrp(const PatternMemory& pattern, float& angle) {
    angle = ReduceAngle360(angle);
    return detail::InterpolateCut(pattern.VrpTable(), angle);
}

// Bilinear interpolation of the three-dimensional pattern at PHI (azimuth offset, degrees) and THETA
// (degrees from straight up). Both are reduced in place: PHI into [0, 360), THETA into [0, 180], a
// THETA beyond a pole being reflected over it (THETA -> 360 - THETA, PHI -> PHI + 180).
inline float InterpolatePattern3D(const PatternMemory& pattern, float& phi, float& theta) {
    phi = ReduceAngle360(phi);
    theta = ReduceAngle360(theta);
    if (theta > 180.0f) {
        // Past a pole the direction continues on the far side: THETA 190 at PHI 0 is THETA 170 at PHI 180.
        theta = 360.0f - theta;
        phi = ReduceAngle360(phi + 180.0f);
    }
    if (pattern.Pattern3DTable().size() < 361)
        return 0.0f;

    int p0 = static_cast<int>(phi);
    if (p0 < 0 || p0 > 359)
        p0 = 0;
    const int p1 = p0 + 1;
    int t0 = static_cast<int>(theta);
    if (t0 < 0 || t0 > 180)
        t0 = t0 < 0 ? 0 : 180;
    const int t1 = t0 < 180 ? t0 + 1 : 180;

    const auto& row0 = pattern.Pattern3DTable()[p0].values;
    const auto& row1 = pattern.Pattern3DTable()[p1].values;
    const float a = row0[t0];
    const float b = row0[t1];
    const float c = row1[t0];
    const float d = row1[t1];
    const float tp = phi - static_cast<float>(p0);
    const float s0 = a + tp * (c - a);
    const float s1 = b + tp * (d - b);
    return s0 + (theta - static_cast<float>(t0)) * (s1 - s0);
}

} // namespace vorlanta
