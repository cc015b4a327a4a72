#pragma once

#include <array>

#include "charts/NiceScale.h" // NiceScaleMaximum, in single precision for the grid's scale
#include "platform/Color.h"

namespace vorlanta {

// The colours of the grid's scales: entry k (0..1000) is the colour of the per mille k of the scale
// maximum; 1000 stands for the maximum and above. Every entry is black until a scale is built. Filled by
// the grid window (the three scales) and by the 3D pattern view (scale 3); read by the colour map, the
// legend, the overlay picture and the grid surface.
struct ScaleColorTable {
    std::array<Rgb, 1001> colours{};
    const Rgb& operator[](int k) const { return colours[static_cast<std::size_t>(k)]; }
};

// Fills the whole table with scale 1 (index 0, ten bands), scale 2 (index 1, graded) or scale 3 (index
// 2, the rainbow from blue to red). Any other index changes nothing.
void BuildScaleColors(ScaleColorTable& table, int scaleIndex);

// The colour index of a cell value against the scale maximum: floor(value / maximum x 1000), capped at
// 1000; negative for a value of the other sign (the negative-cell colour).
int CellColourIndex(double value, double maximum);

// The colour of a cell: the scale's colour, or `negative` for a negative index.
inline Rgb CellColour(const ScaleColorTable& table, double value, double maximum, Rgb negative) {
    const int k = CellColourIndex(value, maximum);
    return k >= 0 ? table[k] : negative;
}

// Grey (150, 150, 150): the colour of cells within a validity radius.
inline constexpr Rgb kNearFieldGrey{150, 150, 150};

} // namespace vorlanta
