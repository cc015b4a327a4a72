#pragma once

#include "calc/LimitsInForce.h"

namespace vorlanta {

// Reference levels at frequency fMHz: field levels in V/m, density levels in W/m2; 0 where no band
// or user row covers the frequency. They read the limits in force at every call: the built-in ICNIRP
// levels while UseIcnirpLimits is set, else the user tables. piValue is the program's single-precision pi
// (CalculationSettings::PiValue), from which the plane-wave densities are formed.
double OccupationalFieldLimit(const LimitsInForce& limits, double fMHz);
double PublicFieldLimit(const LimitsInForce& limits, double fMHz);
double OccupationalDensityLimit(const LimitsInForce& limits, float piValue, double fMHz);
double PublicDensityLimit(const LimitsInForce& limits, float piValue, double fMHz);

} // namespace vorlanta
