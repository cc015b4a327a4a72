#pragma once

#include <QString>
#include <span>

#include "patterns/PatternChartLevels.h"
#include "platform/Canvas.h"

// The pattern window's charts: an empty polar or cartesian grid and one pattern cut drawn onto it, in the
// picture's own scale (the window's 2h square, origin bottom left, y growing upwards).

namespace vorlanta {

// 10 to the power x, as e^(x ln 10).
double PowerOfTen(double x);

// An empty chart. code "P": the cartesian grid of the vertical cut in the rectangle (x0, y0)..(x0 + W,
// y0 + H); any other code: the polar grid with the dB rings of `levels`, centred at (W/2 + 2 x0,
// H/2 + 2 y0) (the offsets count twice), outer radius W/2 - 250. Leaves the font size 8 and bold off;
// the cartesian grid also leaves the line style dotted at width 1.
void DrawPatternGrid(Canvas& canvas, const QString& code, int H, int W, int x0, int y0,
                     const PatternChartLevels& levels);

// One cut onto such a grid, in light red at the canvas's line width. Polar (code other than "P"): the
// points 0..n-1 at their angles (degrees clockwise from straight up) and values (1 on the outer ring),
// centred at (x0 + W/2, y0 + H/2). Cartesian ("P"): n segments of the vertical cut from straight up over
// the front horizon (the middle) to straight down; the angles are not read. Entries the arrays do not
// hold are not drawn.
void DrawPatternCurve(Canvas& canvas, std::span<const float> angles, std::span<const float> values,
                      const QString& code, int n, int H, int W, int x0, int y0);

} // namespace vorlanta
