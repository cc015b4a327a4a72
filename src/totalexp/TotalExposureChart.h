#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "totalexp/CurveMemory.h"
#include "totalexp/TotalExposureRun.h"

namespace vorlanta {

// Colour k colours source k of the list and memorised curve k; colour 0 is the total curve's.
using TotalExposurePalette = std::array<Rgb, 41>;

// "Simultaneous exposure - Public [%]" for wariant 1, else the occupational title.
QString TotalExposureTitle(int wariant);
// The window's caption from the main window's: a leading "Vorlanta" becomes "Total exposure".
QString TotalExposureCaption(const QString& mainCaption);
// The mask of the axis labels for an axis maximum: "0.00" below 10, "#0.0" from 10, "#0" from 100.
QString AxisLabelMask(double maximum);
// The chart picture's height (twips) for its width (twips) without memory legend.
double ChartPictureHeight(double pictureWidth);

// The chart drawn from the run's segments, over the canvas's whole height: each source's curve in its
// colour and the total curve in colour 0, with the source legend at the right (showSources), or the total
// curve alone in black; the 100 % pair when compareWithLimit (the y axis then reaches 100 at least).
void DrawSourcesView(Canvas& canvas, const TotalExposureResult& run, const TotalExposurePalette& palette,
                     bool showSources, bool compareWithLimit);

// Where the memory view puts its legend and list: R legend rows of three entries (0 without checked
// curves), the list's top and height and the picture's height (twips).
struct MemoryViewLayout {
    int legendRows = 0;
    double listTop = 0;
    double listHeight = 0;
    double pictureHeight = 0;
};
MemoryViewLayout MemoryLayoutFor(double pictureWidth, int checkedCount, int itemCount);

// The chart with the memory: the current total curve, the checked memorised curves (checked[i - 1] for
// curve i) in their colours up to the current x maximum, the bottom legend and the 100 % pair. Returns
// the y maximum drawn (%).
double DrawMemoryView(Canvas& canvas, const TotalExposureResult& run, const CurveMemory& memory,
                      const std::vector<bool>& checked, const TotalExposurePalette& palette,
                      bool compareWithLimit);

// The CSV text of the run: "Distance X [m]" SEP "Total exposure [%]" (and SEP name " [%]" per source of
// the run while the sources are shown), then one line per point: the distance, the total where the
// point is valid and each source's quotient where it is not 0; CR LF after each line.
QString TotalExposureCsvText(const TotalExposureResult& run, bool showSources, QChar separator);

} // namespace vorlanta
