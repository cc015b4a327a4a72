#pragma once

#include <QString>
#include <vector>

namespace vorlanta {

// The largest number of points a side of the grid may have.
inline constexpr int kMaxGridPoints = 2001;

// "Wrong data for generate !": the message of a grid or line that cannot be computed.
QString WrongGridDataMessage();
// "Grid too fine: at most 2001 points a side."
QString GridTooFineMessage();

// The result of one grid run: the geometry fixed when the run started and the matrix of summed public
// thermal quotients it computed. The colour map, the readout, the CSV export, the overlay picture and
// the 3D view all read the geometry from here, never from the window's boxes, which the user may edit
// after the run.
//
// The matrix has (N + 1) x (N + 1) entries, point k (west to east) and row r (south to north) from 0:
// point k of row r lies at X = -side/2 + k x step, Y = -side/2 + r x step (m). An entry holds the sum over
// the sources of ThermalPub [%], -1 when the point lies within some source's validity radius, 0 where
// nothing was computed. Row N and point N are never drawn or exported; point N takes a value only when a
// row's line holds one distance more than N (rounding of side/step, or the 0.001 m allowance).
struct GridResult {
    double side = 0.0;   // m, the square's side S
    double step = 0.0;   // m, the step St
    int cells = 0;       // N: rows, and drawn points per row
    float height = 0.0f; // m, the observation height
    int rowsComputed = 0;
    float maximum = 0.0f; // the largest entry so far (never below 0)
    std::vector<float> values;

    int Extent() const { return cells + 1; }
    bool IsEmpty() const { return cells <= 0; }
    // Entry (k, r); 0 outside the square and for an entry the matrix held does not reach.
    float At(int k, int r) const;
    // Entry (k, r) to write; std::out_of_range outside the square or beyond the matrix held.
    float& Ref(int k, int r);
};

// N = Int(side / step + 1) (towards minus infinity). Fails (vorlanta::Error) with WrongGridDataMessage
// for a step of 0 or less, a negative side or a side or step that is not a finite number, and with
// GridTooFineMessage when N exceeds kMaxGridPoints.
int GridCellCount(double side, double step);

// A zero-filled result for a run over the square of `side` with `step` at `height` (checked as
// GridCellCount does).
GridResult MakeGridResult(double side, double step, float height);

} // namespace vorlanta
