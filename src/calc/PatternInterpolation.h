#pragma once

#include "calc/CurrentPattern.h"

namespace vorlanta {

// Brings an angle in degrees into [0, 360): fmod, then +360 when negative; a result of exactly 360
// (a tiny negative angle plus 360 rounds up) counts as 0, and NaN or an infinity counts as 0.
float ReduceAngle360(float angle);

// Linear interpolation of the horizontal cut at an azimuth offset in degrees (clockwise from the
// antenna's azimuth). angle is reduced into [0, 360) in place. Result: the linear field factor.
float InterpolateHrp(const PatternMemory& pattern, float& angle);

// Linear interpolation of the vertical cut at a depression angle in degrees below the antenna's beam
// axis (90 straight down, negative upwards). angle is reduced into [0, 360) in place.
float InterpolateVrp(const PatternMemory& pattern, float& angle);

// Bilinear interpolation of the three-dimensional pattern at PHI (azimuth offset, degrees) and THETA
// (degrees from straight up). Both are reduced in place: PHI into [0, 360), THETA into [0, 180], a
// THETA beyond a pole being reflected over it (THETA -> 360 - THETA, PHI -> PHI + 180).
float InterpolatePattern3D(const PatternMemory& pattern, float& phi, float& theta);

} // namespace vorlanta
