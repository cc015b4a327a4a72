#pragma once

#include <QChar>
#include <QString>

#include "grid/GridResult.h"
#include "grid/ScaleColors.h"
#include "platform/Canvas.h"

namespace vorlanta {

// The grid window's map picture, in twips from its top-left corner (10000 x 8000): the square of cells
// (500, 500)-(7500, 7500) with row 0 at the bottom and point 0 at the left, its title, dotted 10 x 10
// grid and axis labels, and the legend: the colour bar (8000, 500)-(8500, 7500) and eleven labels from
// x 8700.

// The square's border, bold title "Total exposure - Public", dotted grid and axis labels for a square of
// `side` metres (labels -side/2 .. side/2).
void DrawGridFrame(Canvas& canvas, double side);
// The frame's texts alone (title and axis labels), as DrawGridFrame draws them, without its lines.
void DrawGridFrameTexts(Canvas& canvas, double side);

// The axis label of grid line i (0..10) of a square of `side` metres: -side/2 + i x side/10 as the
// shortest decimal text with ".".
QString GridAxisLabel(double side, int i);

// The legend: with drawLabels != 0 the eleven labels "#0.0000%" of 0 .. maximum (the white box behind
// them cleared first); with drawBar == 1 the 1001 colour lines of the bar; its border only when both are
// drawn. decimalSeparator: the user's, for the labels.
void DrawScaleLegend(Canvas& canvas, const ScaleColorTable& colours, float maximum, int drawBar,
                     int drawLabels, QChar decimalSeparator);

// The label of legend line i (0..10): maximum x i / 10 in single precision, "#0.0000" and "%".
QString LegendLabel(float maximum, int i, QChar decimalSeparator);

// Paints cell rows firstRow..lastRow (points 0..N-1) of the result against the scale maximum (not 0),
// cells within a validity radius in `negative`. The square's corner is at (origin, origin + 7000); each
// cell is 7000 / N twips.
void DrawGridCells(Canvas& canvas, const GridResult& result, const ScaleColorTable& colours, float maximum,
                   int firstRow, int lastRow, Rgb negative, double origin = 500.0);

// The readout of the value under the pointer at (x, y) twips of the map: "#0.000" of the cell's value,
// "" outside the square, over a cell within a validity radius or over a cell not in the result.
QString GridReadout(const GridResult& result, double x, double y, QChar decimalSeparator);

} // namespace vorlanta
