#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "charts/ChartMemory.h"
#include "platform/Canvas.h"
#include "platform/Color.h"

namespace vorlanta {

// A distance raised to a whole 1..10 times a power of ten (m): 0.5 -> 1, 11 -> 20, 950 -> 1000. The
// mantissa is scaled by tens in single precision. A negative or NaN distance is returned as it is
// scaled (the chart never has one: its axis starts at 0).
float NiceDistanceMaximum(float distanceM);

// One line-results row as the chart reads it.
struct DistanceRow {
    float OdlPoziom = 0.0f; // horizontal distance along the line, m
    float Odleglosc = 0.0f; // distance from the antenna, m
    float FM_S = 0.0f;      // power density, mW/m2
};

// The chart's curve of a source's rows (at least one, in ascending OdlPoziom): while hideNearField is set
// the points within the source's validity radius (frequency fnadMHz, largest antenna size maxSizeM) read
// 0 and leave the y maximum alone, which starts from the first row's density all the same. Both maxima
// rounded; a y maximum of 0 counts as 1.
CurrentCurve ChartCurveOfRows(const std::vector<DistanceRow>& rows, float fnadMHz, float maxSizeM,
                              bool hideNearField, const QString& label);

// The label of the current source from tab 1's caption ("Source - <name>"): the text from the second
// character after the first "-"; a caption without "-" gives its text from the second character.
QString CurveLabelFromCaption(const QString& caption);
// The chart window's caption in distance mode.
QString DistanceChartCaption(const QString& label);

// The power-density unit the y labels show for an axis maximum in mW/m2.
struct DensityUnit {
    float shownMaximum = 0.0f; // the maximum in that unit
    QString text;              // "power density [W/m2]", "... [mW/m2]", "... [µW/m2]"
};
DensityUnit DensityUnitFor(float maximumMilliwatts);
// The format mask of axis labels for an axis maximum in the unit shown: "0.00", "#0.0" or "#0".
QString AxisLabelMask(float maximum);

// The chart on a picture W x H twips: the frame and axes, the dotted grid, the curve of the points
// (x in m, y in mW/m2; a segment needs two non-zero ends), the distance and density labels with the unit
// the maximum calls for, and the product mark. xmax (m) and ymax (mW/m2) are the axis maxima.
void DrawDistanceChart(Canvas& canvas, double W, double H, float xmax, float ymax,
                       const std::vector<float>& x, const std::vector<float>& y);

// The redraw of a chart window with a distance chart: the current curve, the reference level lines of
// the checked compare boxes and, while the memory is shown, the checked memorised curves in their palette
// colours with a legend under the chart.
struct DistanceRedrawInput {
    const CurrentCurve& curve;
    const ChartMemory& memory;
    std::optional<float> publicLevel;       // mW/m2, while "public exposure" is checked
    std::optional<float> occupationalLevel; // mW/m2, while "occupational exposure" is checked
    bool memoryShown = false;
    std::vector<bool> checked; // checked[k - 1]: memorised curve k is drawn
    const std::array<Rgb, 41>& palette;
    double width = 11000; // twips, the picture
    double height = 6000; // twips, the chart above the legend strip
};
struct DistanceRedrawOutcome {
    float mmxX = 0.0f; // m, the x-axis maximum
    float mmxY = 0.0f; // the y-axis maximum in the unit shown
    float yMaximumMilliwatts = 0.0f;
    int legendRows = 0;
};
// Rows of the legend for checkedCount checked memorised curves (the current curve joins them).
int LegendRows(int checkedCount);
// The y maximum of the redraw (mW/m2): the curve's, raised to the rounded reference levels that lie above
// it, and to the stored maximum of each checked memorised curve above it.
float RedrawYMaximum(const DistanceRedrawInput& input);
// Draws on a picture input.width wide and input.height + 300 x legend rows high (the caller sizes it).
DistanceRedrawOutcome PokazPamiec2(Canvas& canvas, const DistanceRedrawInput& input);

} // namespace vorlanta
