#include "calc/ReferenceLevels.h"

#include <algorithm>
#include <cmath>

namespace vorlanta {

namespace {

// One band of the built-in levels: closed at both ends, tested in order, the first match wins.
// level = constant + coefficient * f ^ exponent.
struct Band {
    double from;
    double to;
    double coefficient;
    double exponent;
};

// ICNIRP 1998 electric field reference levels, f in MHz, V/m.
constexpr Band kOccupationalField[] = {
    {0, 0.000001, 0, 0},
    {0.000001, 0.000008, 20000, 0},
    {0.000008, 0.000025, 20000, 0},
    {0.000025, 0.00082, 0.5, -1},
    {0.00082, 0.065, 610, 0},
    {0.065, 1, 610, 0},
    {1, 10, 610, -1},
    {10, 400, 61, 0},
    {400, 2000, 3, 0.5},
    {2000, 1000000, 137, 0},
};
constexpr Band kPublicField[] = {
    {0, 0.000001, 0, 0},
    {0.000001, 0.000008, 10000, 0},
    {0.000008, 0.000025, 10000, 0},
    {0.000025, 0.0008, 0.25, -1},
    {0.0008, 0.003, 0.25, -1},
    {0.003, 0.15, 87, 0},
    {0.15, 1, 87, 0},
    {1, 10, 87, -0.5},
    {10, 400, 28, 0},
    {400, 2000, 1.375, 0.5},
    {2000, 1000000, 61, 0},
};

// The exponents of the built-in bands are 0, -1, 1/2 and -1/2: written as the guidelines write them.
double Evaluate(const Band& band, double f) {
    if (band.exponent == 0)
        return band.coefficient;
    if (band.exponent == -1)
        return band.coefficient / f;
    if (band.exponent == 0.5)
        return band.coefficient * std::sqrt(f);
    return band.coefficient / std::sqrt(f);
}

template <std::size_t N> double BuiltInLevel(const Band (&bands)[N], double f) {
    for (const Band& band : bands)
        if (band.from <= f && f <= band.to)
            return Evaluate(band, f);
    return 0.0;
}

// The user's formula rows: row i covers [Fre(i-1), Fre(i)] (0 for the first row); every row is visited
// and the later row wins at a shared end. A formula undefined at f (0 to a negative power, a negative f
// to a fractional power) gives no level.
double UserFieldLevel(const std::vector<LimitRow>& table, int rows, double f) {
    double result = 0.0;
    double lower = 0.0;
    const int count = std::clamp(rows, 0, static_cast<int>(table.size()));
    for (int i = 0; i < count; ++i) {
        const LimitRow& row = table[static_cast<std::size_t>(i)];
        const double upper = row.Fre;
        if (lower <= f && f <= upper)
            result = static_cast<double>(row.Par2) +
                     static_cast<double>(row.Lim) * std::pow(f, static_cast<double>(row.Par1));
        lower = upper;
    }
    return std::isfinite(result) ? result : 0.0;
}

double PlaneWaveDensity(double fieldVm, float pi) {
    return fieldVm * fieldVm / (120.0 * static_cast<double>(pi));
}

// Built-in density bands above 10 MHz (W/m2); below and at 10 MHz the plane-wave equivalent of the field
// level.
double BuiltInDensity(double f, double field, float pi, double mid, double highDivisor, double top) {
    if (0 <= f && f <= 10)
        return PlaneWaveDensity(field, pi);
    if (10 <= f && f <= 400)
        return mid;
    if (400 <= f && f <= 2000)
        return f / highDivisor;
    if (2000 <= f && f <= 1000000)
        return top;
    return 0.0;
}

} // namespace

double OccupationalFieldLimit(const LimitsInForce& limits, double fMHz) {
    if (limits.UseIcnirpLimits)
        return BuiltInLevel(kOccupationalField, fMHz);
    return UserFieldLevel(limits.OccupationalLimitTable, limits.OccupationalLimitRows, fMHz);
}

double PublicFieldLimit(const LimitsInForce& limits, double fMHz) {
    if (limits.UseIcnirpLimits)
        return BuiltInLevel(kPublicField, fMHz);
    return UserFieldLevel(limits.PublicLimitTable, limits.PublicLimitRows, fMHz);
}

double OccupationalDensityLimit(const LimitsInForce& limits, float piValue, double fMHz) {
    if (limits.UseIcnirpLimits)
        return BuiltInDensity(fMHz, BuiltInLevel(kOccupationalField, fMHz), piValue, 10, 40, 50);
    return PlaneWaveDensity(OccupationalFieldLimit(limits, fMHz), piValue);
}

double PublicDensityLimit(const LimitsInForce& limits, float piValue, double fMHz) {
    if (limits.UseIcnirpLimits)
        return BuiltInDensity(fMHz, BuiltInLevel(kPublicField, fMHz), piValue, 2, 200, 10);
    return PlaneWaveDensity(PublicFieldLimit(limits, fMHz), piValue);
}

} // namespace vorlanta
