#include <QImage>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "grid/GridMap.h"
#include "grid/gui/GridPixels.h"
#include "platform/gui/PainterCanvas.h"

namespace vorlanta {
namespace {

// The grid window's picture (10000 x 8000 twips at 15 a pixel) in device pixels at `ratio`, white.
QImage Picture(double ratio) {
    QImage picture(static_cast<int>(std::ceil(667 * ratio)), static_cast<int>(std::ceil(534 * ratio)),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.setDotsPerMeterX(3780); // 96 dots per inch of logical pixels
    picture.setDotsPerMeterY(3780);
    picture.fill(Qt::white);
    return picture;
}

// The square (500, 500)-(7500, 7500) twips in device pixels, its border included.
QRect Square(double ratio) {
    const auto pixel = [ratio](double twips) {
        return static_cast<int>(std::floor(twips / 15.0 * ratio + 0.5));
    };
    return QRect(QPoint(pixel(500), pixel(500)), QPoint(pixel(7500), pixel(7500)));
}

// Where two pictures differ inside (or outside) the square: the count and the first pixel.
struct Difference {
    int count = 0;
    QPoint first{-1, -1};
};
Difference Compare(const QImage& a, const QImage& b, const QRect& square, bool inside) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (square.contains(x, y) == inside && a.pixel(x, y) != b.pixel(x, y) && d.count++ == 0)
                d.first = QPoint(x, y);
    return d;
}

GridResult RandomGrid(int cells, quint32 seed) {
    GridResult result = MakeGridResult(cells * 2.0, 2.0, 1.5f);
    result.cells = cells;
    result.values.assign(static_cast<std::size_t>(result.Extent()) * result.Extent(), 0.0f);
    QRandomGenerator random(seed);
    for (float& value : result.values) {
        const int kind = random.bounded(20);
        value = kind == 0 ? -1.0f : kind == 1 ? 0.0f : static_cast<float>(random.generateDouble() * 60.0);
    }
    return result;
}

// Rows written straight into the picture give the pixels that drawing the same rows and the frame on a
// canvas gives inside the square: rows one at a time, a higher scale repainting every row so far, and a
// batch of rows at once, for cells larger and smaller than a pixel and for two pixel ratios.
TEST(GridPixels, RowsGiveTheCanvasPixelsInTheSquare) {
    ScaleColorTable colours;
    BuildScaleColors(colours, 2);
    for (const double ratio : {1.0, 2.0}) {
        for (const int cells : {3, 41, 700, 1001}) {
            const GridResult result = RandomGrid(cells, static_cast<quint32>(cells));
            QImage written = Picture(ratio);
            QImage drawn = Picture(ratio);
            {
                PainterCanvas canvas(written);
                DrawGridFrame(canvas, result.side);
            }
            PainterCanvas canvas(drawn);
            DrawGridFrame(canvas, result.side);
            GridPixels pixels(written, cells, result.side);
            ASSERT_TRUE(pixels.Usable());
            // (first row, last row, scale maximum) in turn, as a run shows them.
            struct Paint {
                int first, last;
                float maximum;
            };
            std::vector<Paint> paints;
            const int third = std::max(1, cells / 3);
            for (int r = 0; r < std::min(cells, 5); ++r)
                paints.push_back({r, r, 50.0f});
            paints.push_back({0, std::min(cells - 1, 5), 100.0f}); // a higher scale: every row so far
            if (cells > 6)
                paints.push_back({6, std::min(cells - 1, third + 6), 100.0f}); // rows shown together
            paints.push_back({0, cells - 1, 20.0f});
            for (const Paint& paint : paints) {
                const QRect changed = pixels.PaintRows(written, result, colours, paint.maximum, paint.first,
                                                       paint.last, kNearFieldGrey);
                EXPECT_FALSE(changed.isEmpty());
                DrawGridCells(canvas, result, colours, paint.maximum, paint.first, paint.last,
                              kNearFieldGrey);
                DrawGridFrame(canvas, result.side);
                canvas.Finish();
                const Difference d = Compare(written, drawn, Square(ratio), true);
                ASSERT_EQ(d.count, 0)
                    << cells << " cells, ratio " << ratio << ", rows " << paint.first << ".." << paint.last
                    << ": first at " << d.first.x() << "," << d.first.y();
            }
        }
    }
}

// The frame and legend outside the square as drawing them for every row gives them, whose texts darken
// with every drawing over themselves: made a few drawings at a time (some while rows still come, the
// rest at the end) over runs of one scale maximum both shorter and far longer than the drawings take to
// stop changing anything.
TEST(GridPixels, SurroundingsGiveEveryRowsDrawing) {
    ScaleColorTable colours;
    BuildScaleColors(colours, 0);
    const double side = 300;
    const std::vector<std::pair<float, int>> runs = {
        {1.0f, 3}, {2.0f, 140}, {5.0f, 1}, {10.0f, 9}, {20.0f, 200}};
    for (const double ratio : {1.0, 2.0}) {
        for (const bool whileRowsCome : {false, true}) {
            QImage reference = Picture(ratio);
            {
                PainterCanvas canvas(reference);
                DrawGridFrame(canvas, side);
                DrawScaleLegend(canvas, colours, 1.0f, 1, 1, QLatin1Char(','));
                canvas.Finish();
            }
            QImage picture = Picture(ratio);
            GridPixels pixels(picture, 150, side);
            for (const auto& [maximum, rows] : runs) {
                for (int i = 0; i < rows; ++i) {
                    {
                        PainterCanvas canvas(reference);
                        DrawGridFrame(canvas, side);
                        DrawScaleLegend(canvas, colours, maximum, 0, 1, QLatin1Char(','));
                        canvas.Finish();
                    }
                    pixels.AddSurroundings(maximum);
                    if (whileRowsCome && i % 3 == 0)
                        pixels.DrawSurroundingsAgain(colours, QLatin1Char(','));
                }
            }
            EXPECT_FALSE(pixels.PaintSurroundings(picture, colours, QLatin1Char(',')).isEmpty());
            const Difference d = Compare(picture, reference, Square(ratio), false);
            EXPECT_EQ(d.count, 0) << "ratio " << ratio << (whileRowsCome ? ", while rows come" : "")
                                  << ": first at " << d.first.x() << "," << d.first.y();
            EXPECT_FALSE(pixels.DrawSurroundingsAgain(colours, QLatin1Char(','))) << "nothing more is due";
        }
    }
}

} // namespace
} // namespace vorlanta
