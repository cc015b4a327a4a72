#pragma once

#include <functional>

#include "calc/LimitsInForce.h"
#include "platform/Canvas.h"

namespace vorlanta {

// A reference level as a function of frequency: MHz to V/m, 0 where no band covers the frequency.
using FieldLimitFunction = std::function<double(double fMHz)>;

// log(x) / log(10) in double precision, for x > 0.
double Log10(double x);

// The frequency in MHz at x (twips) of the reference-level chart, dx being its twips per decade.
double ChartFrequency(double x, float dx);

// The reference-level chart on a picture of widthTwips x heightTwips (twips from the top left, y down):
// frequency from 1 kHz to 10^12 Hz over nine decades, 1 to 1000 V/m over three, a grey grid, the
// occupational curve in black and the public one in red from 9 kHz to 300 GHz, the axis labels, the two
// titles and the product name. The picture is cleared first. A limit that is not above 0 (no band, a
// user formula going negative) or not finite draws no segment at that frequency.
void RysLimity(Canvas& canvas, double widthTwips, double heightTwips, const FieldLimitFunction& occupational,
               const FieldLimitFunction& publicLimit);

// The same with the reference levels in force.
void RysLimity(Canvas& canvas, double widthTwips, double heightTwips, const LimitsInForce& limits);

} // namespace vorlanta
