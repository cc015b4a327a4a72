#pragma once

#include <cmath>

namespace vorlanta {

// The rounding of every chart's value axis: a maximum raised to 0.2, 0.5 or 1 times a power of ten
// (3.7 -> 5, 0.37 -> 0.5, 1500 -> 2000, 0.05 -> 0.05). The mantissa is scaled in the precision Real the
// chart works in (float for the line chart, the distance charts and the grid's scale, double for the
// total exposure), then compared with 0.2 and 0.5 in double: so a float maximum of exactly 2, 20 or 200
// lies just above 0.2 times its power of ten and goes up to 5, 50 or 500. A maximum of 0 counts as 1; a
// negative, infinite or NaN maximum gives 1 (no chart has such a maximum; the loops must end all the same).
template <class Real> double NiceScaleMaximum(Real maximum) {
    if (maximum == Real(0) || !(maximum > Real(0)) || !std::isfinite(static_cast<double>(maximum)))
        return 1.0;
    Real m = maximum;
    int e = 0;
    if (maximum > Real(1)) {
        while (m > Real(1)) {
            m = m / Real(10);
            ++e;
        }
    } else {
        while (Real(10) * m < Real(1)) {
            m = m * Real(10);
            --e;
        }
    }
    const double mantissa = static_cast<double>(m);
    double rounded = 1.0;
    if (mantissa >= 0.0 && mantissa <= 0.2)
        rounded = 0.2;
    else if (mantissa <= 0.5)
        rounded = 0.5;
    return rounded * std::pow(10.0, e);
}

} // namespace vorlanta
