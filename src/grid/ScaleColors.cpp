/*
 * Turns a cell value into a per mille index and builds the 1001-entry table that the index looks
 * up. BuildScaleColors runs one of three colour functions over k = 0..1000. CellColourIndex gives
 * at most 1000, so a result of 0 or more fits the table, while a negative one must be caught
 * first, as CellColour does.
 */
#include "grid/ScaleColors.h"

#include <cmath>
#include <limits>

namespace vorlanta {

namespace {

// q x (v / d) with the quotient first, as the graded scale is defined, then floor.
int Graded(double q, int v, double d) {
    return static_cast<int>(std::floor(q * (v / d)));
}

Rgb Scale1(int k) {
    static constexpr Rgb bands[10] = {{255, 255, 255}, {0, 255, 255}, {0, 255, 150}, {0, 150, 200},
                                      {255, 255, 150}, {255, 255, 0}, {255, 150, 0}, {255, 0, 0},
                                      {150, 50, 50},   {120, 0, 0}};
    // 1000 / 100 would be 10, one past the last band, so entry 1000 shares band 9 with 900..999.
    return bands[k >= 1000 ? 9 : k / 100];
}

Rgb Scale2(int k) {
    if (k < 30)
        return {255, 255, 255};
    // Red falls from 255 at 30 to 4 at 99: k = 65 gives 255 - floor(127.5) = 128.
    if (k < 100)
        return {255 - Graded(255, k - 30, 70), 255, 255};
    const int v = k % 100;
    switch (k >= 1000 ? 9 : k / 100) {
    case 1:
        return {0, 255, 255 - Graded(55, v, 100)};
    case 2:
        return {0, 255, 200 - Graded(50, v, 100)};
    case 3:
        return {0, 255 - Graded(105, v, 100), 150 + Graded(50, v, 100)};
    case 4:
        return {255, 255, 150 - Graded(150, v, 100)};
    case 5:
        return {255, 255 - v, 0};
    case 6:
        return {255, 150 - Graded(150, v, 100), 0};
    case 7:
        return {255 - Graded(100, v, 100), Graded(50, v, 100), Graded(50, v, 100)};
    case 8:
        return {150 - Graded(30, v, 100), 50 - Graded(50, v, 100), 50 - Graded(50, v, 100)};
    default: // 900..1000: the leg's counter runs on to 100 at entry 1000
        return {120 - Graded(50, k - 900, 100), 0, 0};
    }
}

Rgb Scale3(int k) {
    if (k < 250)
        return {1, k + 1, 250};
    if (k < 500)
        return {1, 250, 500 - k};
    if (k < 750)
        return {k - 499, 250, 1};
    if (k < 1000)
        return {250, 1000 - k, 1};
    return {250, 0, 0};
}

} // namespace

void BuildScaleColors(ScaleColorTable& table, int scaleIndex) {
    if (scaleIndex < 0 || scaleIndex > 2)
        return;
    for (int k = 0; k <= 1000; ++k)
        table.colours[static_cast<std::size_t>(k)] =
            scaleIndex == 0 ? Scale1(k) : (scaleIndex == 1 ? Scale2(k) : Scale3(k));
}

int CellColourIndex(double value, double maximum) {
    const double k = std::floor((value / maximum) * 1000.0);
    // 0 / 0 is not a number and takes entry 0.
    if (std::isnan(k))
        return 0;
    if (k > 1000.0)
        return 1000;
    // Both limits are tested before the cast, which is undefined for a double outside the range of
    // int; -1 keeps the sign.
    if (k < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(k);
}

} // namespace vorlanta
