#pragma once

#include <QChar>
#include <QImage>
#include <QRect>
#include <memory>
#include <vector>

#include "grid/GridResult.h"
#include "grid/ScaleColors.h"
#include "platform/Color.h"

namespace vorlanta {

class PainterFonts;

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

    // Everything outside the square as the window's drawings leave it: the frame and the legend for 1 at
    // Start, then for each row shown the frame and the legend's labels for that row's scale maximum. A
    // text drawn again over itself grows darker at its smoothed edges, and labels of another maximum lie
    // over the edges of the last ones (beyond the box the legend clears), so the drawings are made in
    // turn on a picture of their own; a drawing that changes nothing ends those of its maximum.
    // Row shown against `maximum`: one more drawing is due.
    void AddSurroundings(float maximum);
    // Makes one drawing that is due: false when none is.
    bool DrawSurroundingsAgain(const ScaleColorTable& colours, QChar decimalSeparator);
    // Makes every drawing due and writes the result outside the square. Returns the rectangle changed.
    QRect PaintSurroundings(QImage& picture, const ScaleColorTable& colours, QChar decimalSeparator);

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
    std::vector<Span> rows_;                          // row r: device rows
    std::vector<int> cellAt_;                         // device column: the last cell over it, or -1
    std::vector<Span> rowsAt_;                        // device row: the rows over it (from > to: none)
    std::vector<std::vector<FramePixel>> frameLines_; // device row: the frame's line pixels in the square
    QRect square_;                                    // the square in device pixels, its border included
    // The drawings due, in turn: a scale maximum and how many rows were shown against it.
    struct Run {
        float maximum;
        int rows;
    };
    std::vector<Run> runs_;
    std::size_t run_ = 0;                 // the run drawn next
    int runDrawings_ = 0;                 // its drawings made
    bool runSettled_ = false;             // a drawing of it changed nothing: the rest of it would not either
    QImage surroundings_;                 // the drawings made so far, on white
    std::shared_ptr<PainterFonts> fonts_; // the same labels are drawn again and again
    bool surroundingsStarted_ = false;    // the drawings of Start made
};

} // namespace vorlanta
