#pragma once

#include <QChar>
#include <QImage>
#include <QRect>
#include <vector>

#include "grid/GridResult.h"
#include "grid/ScaleColors.h"
#include "platform/Color.h"

namespace vorlanta {

// The grid window's map written straight into the pixels of its picture: the same pixels as DrawGridCells
// and DrawGridFrame give on a PainterCanvas over that picture (twips from its top-left corner, no
// antialiasing), at a fraction of the cost, since at 1001 points a side a cell is smaller than a pixel.
// The picture's pixel ratio and resolution are read once, when the map is made for it.
class GridPixels {
public:
    // The map of a grid of `cells` cells a side on `picture` (Format_RGB32; otherwise Usable() is false),
    // with the frame of a square of `side` metres.
    GridPixels(const QImage& picture, int cells, double side);

    bool Usable() const { return usable_; }

    // Writes the cells of rows firstRow..lastRow into the picture as DrawGridCells does (later cells over
    // earlier ones, rows in order), then the frame's lines that cross those rows as DrawGridFrame leaves
    // them on top. Returns the rectangle changed, in the picture's logical pixels.
    QRect PaintRows(QImage& picture, const GridResult& result, const ScaleColorTable& colours, float maximum,
                    int firstRow, int lastRow, Rgb negative) const;

    // How many rows in a row were shown against one scale maximum.
    struct LegendRun {
        float maximum;
        int rows;
    };
    // Everything outside the square as the window's drawings leave it: the frame and the legend for 1 at
    // Start, then for each row shown the frame and the legend's labels for that row's maximum (a text drawn
    // again over itself grows darker at its smoothed edges, and labels of another maximum lie over the
    // edges of the last ones). Returns the rectangle changed.
    QRect PaintSurroundings(QImage& picture, const ScaleColorTable& colours, QChar decimalSeparator,
                            const std::vector<LegendRun>& runs) const;

private:
    struct Span {
        int from = 0; // device pixels, both ends included
        int to = -1;
    };
    struct FramePixel {
        int x;
        QRgb colour;
    };

    QRect logical(int left, int top, int right, int bottom) const;

    bool usable_ = false;
    double ratio_ = 1.0;
    double side_ = 0.0;
    int width_ = 0;
    int height_ = 0;
    std::vector<Span> columns_;                       // cell j: device columns
    std::vector<Span> rows_;                          // row r: device rows
    std::vector<std::vector<FramePixel>> frameLines_; // device row: the frame's line pixels in the square
    QRect square_;                                    // the square in device pixels, its border included
};

} // namespace vorlanta
