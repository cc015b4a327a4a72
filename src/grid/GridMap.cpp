/*
 * Draws the grid map with its legend and finds the value under a point of it, all in twips. Canvas
 * y grows downwards while rows count upwards, so heights are subtracted from the bottom edge.
 * Cells and legend match only when both are given the same colour table and maximum. The cells
 * fill the whole square, so the dotted grid has to be drawn after them to be seen.
 */
#include "grid/GridMap.h"

#include <cmath>

#include "platform/Text.h"

namespace vorlanta {

namespace {
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
} // namespace

QString GridAxisLabel(double side, int i) {
    return DoubleToText(-side / 2.0 + i * (side / 10.0), NumberForm::General, QLatin1Char('.'));
}

namespace {

// The frame with its lines or without them: the lines lie nowhere near the texts, and a line drawn again
// over itself changes no pixel, whereas a text drawn again over itself grows darker at its smoothed edges.
void DrawFrame(Canvas& canvas, double side, bool lines) {
    canvas.SetDrawStyle(LineStyle::Solid);
    if (lines) {
        canvas.Line(500, 500, 7500, 500, kBlack);
        canvas.Line(7500, 500, 7500, 7500, kBlack);
        canvas.Line(7500, 7500, 500, 7500, kBlack);
        canvas.Line(500, 7500, 500, 500, kBlack);
    }

    const QString title = QStringLiteral("Total exposure - Public");
    // Bold is set before the title is measured, so that its centring fits the width it is printed
    // at.
    canvas.SetFontBold(true);
    canvas.SetForeColor(kBlack);
    canvas.MoveTo(500 + (7000 - canvas.TextWidth(title)) / 2, 200);
    canvas.Print(title);
    canvas.SetFontBold(false);

    canvas.SetDrawStyle(LineStyle::Dot);
    for (int i = 0; i <= 10; ++i) {
        const QString label = GridAxisLabel(side, i);
        const double w = canvas.TextWidth(label);
        const double h = canvas.TextHeight(label);
        canvas.MoveTo(500 - w - 50, 7500 - 700 * i - h / 2);
        canvas.Print(label);
        if (i > 0) {
            canvas.MoveTo(500 + 700 * i - w / 2, 7550);
            canvas.Print(label);
        }
        if (lines) {
            canvas.Line(500, 500 + 700 * i, 7500, 500 + 700 * i, kBlack);
            canvas.Line(500 + 700 * i, 500, 500 + 700 * i, 7500, kBlack);
        }
    }
    // Back to solid, or lines drawn later on this canvas, such as the legend's border, would come
    // out dotted.
    canvas.SetDrawStyle(LineStyle::Solid);
}

} // namespace

void DrawGridFrame(Canvas& canvas, double side) {
    DrawFrame(canvas, side, true);
}

void DrawGridFrameTexts(Canvas& canvas, double side) {
    DrawFrame(canvas, side, false);
}

QString LegendLabel(float maximum, int i, QChar decimalSeparator) {
    const float value = static_cast<float>(maximum * static_cast<float>(i)) / 10.0f;
    return FormatMask(value, QStringLiteral("#0.0000"), decimalSeparator) + QLatin1Char('%');
}

void DrawScaleLegend(Canvas& canvas, const ScaleColorTable& colours, float maximum, int drawBar,
                     int drawLabels, QChar decimalSeparator) {
    if (drawLabels != 0) {
        canvas.FilledBox(8550, 100, 9500, 8000, kWhite);
        canvas.SetForeColor(kBlack);
        for (int i = 0; i <= 10; ++i) {
            canvas.MoveTo(8700, 7500 - 700 * i);
            canvas.Print(LegendLabel(maximum, i, decimalSeparator));
        }
    }
    if (drawBar != 1)
        return;
    // Colour 0 lies at the bottom; label i starts at the height of colour 100 x i, since 700 x i =
    // 7 x 100 x i.
    for (int k = 0; k <= 1000; ++k)
        canvas.FilledBox(8000, 7500 - 7 * k, 8500, 7500 - 7 * k, colours[k]);
    if (drawLabels == 0)
        return;
    canvas.Line(8000, 500, 8500, 500, kBlack);
    canvas.Line(8500, 500, 8500, 7500, kBlack);
    canvas.Line(8500, 7500, 8000, 7500, kBlack);
    canvas.Line(8000, 7500, 8000, 500, kBlack);
}

void DrawGridCells(Canvas& canvas, const GridResult& result, const ScaleColorTable& colours, float maximum,
                   int firstRow, int lastRow, Rgb negative, double origin) {
    const int n = result.cells;
    if (n < 1)
        return;
    const double c = 7000.0 / n;
    const double bottom = origin + 7000.0;
    // Row N exists in the matrix, so without these limits it could be painted above the square.
    if (firstRow < 0)
        firstRow = 0;
    if (lastRow > n - 1)
        lastRow = n - 1;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int j = 0; j < n; ++j) {
            // With N = 200 a cell is 35 twips: at origin 500, row 2 reaches from 7430 up to 7395.
            const Rgb colour = CellColour(colours, result.At(j, r), maximum, negative);
            canvas.FilledBox(static_cast<float>(origin + c * j), static_cast<float>(bottom - c * r),
                             static_cast<float>(origin + c * j + c), static_cast<float>(bottom - c * r - c),
                             colour);
        }
    }
}

QString GridReadout(const GridResult& result, double x, double y, QChar decimalSeparator) {
    const int n = result.cells;
    if (n < 1)
        return QString();
    // Inverts the cell layout for the default origin of 500. Rounding down, not towards zero,
    // keeps a point just left of or below the square from landing in cell 0: with N = 100, x = 499
    // gives column -1.
    const double column = std::floor(static_cast<float>(x - 500.0) * static_cast<double>(n) / 7000.0);
    const double row = std::floor(static_cast<float>(7500.0 - y) * static_cast<double>(n) / 7000.0);
    // Tested while still double, so a far-off position cannot overflow the conversion to int; x =
    // 7500 gives column N and is refused.
    if (column < 0 || row < 0 || column > n - 1 || row > n - 1)
        return QString();
    const float value = result.At(static_cast<int>(column), static_cast<int>(row));
    if (value < 0.0f)
        return QString();
    return FormatMask(value, QStringLiteral("#0.000"), decimalSeparator);
}

} // namespace vorlanta
