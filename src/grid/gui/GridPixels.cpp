#include "grid/gui/GridPixels.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "grid/GridMap.h"
#include "platform/gui/PainterCanvas.h"

namespace vorlanta {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kOrigin = 500.0; // the square's left and top edge, twips

// The device pixel of a coordinate in twips, as the painter canvas rounds it: to the nearest pixel of the
// device, through the logical pixels at the device's resolution.
int DevicePixel(double twips, int dpi, double ratio) {
    const double pixels = twips * dpi / kTwipsPerInch;
    return static_cast<int>(std::floor(pixels * ratio + 0.5));
}

QImage BlankLike(const QImage& picture, QRgb fill) {
    QImage blank(picture.size(), QImage::Format_RGB32);
    blank.setDevicePixelRatio(picture.devicePixelRatio());
    blank.setDotsPerMeterX(picture.dotsPerMeterX());
    blank.setDotsPerMeterY(picture.dotsPerMeterY());
    blank.fill(fill);
    return blank;
}

} // namespace

GridPixels::GridPixels(const QImage& picture, int cells, double side)
    : usable_(picture.format() == QImage::Format_RGB32 && cells >= 1), ratio_(picture.devicePixelRatio()),
      side_(side), width_(picture.width()), height_(picture.height()) {
    if (!usable_)
        return;
    const int dpiX = picture.logicalDpiX();
    const int dpiY = picture.logicalDpiY();
    const double c = 7000.0 / cells;
    const double bottom = kOrigin + 7000.0;
    columns_.resize(static_cast<std::size_t>(cells));
    rows_.resize(static_cast<std::size_t>(cells));
    for (int j = 0; j < cells; ++j) {
        // The corners exactly as DrawGridCells hands them to the canvas (single precision).
        const double left = static_cast<float>(kOrigin + c * j);
        const double right = static_cast<float>(kOrigin + c * j + c);
        const int a = DevicePixel(left, dpiX, ratio_), b = DevicePixel(right, dpiX, ratio_);
        columns_[static_cast<std::size_t>(j)] = {std::min(a, b), std::max(a, b)};
    }
    for (int r = 0; r < cells; ++r) {
        const double lower = static_cast<float>(bottom - c * r);
        const double upper = static_cast<float>(bottom - c * r - c);
        const int a = DevicePixel(upper, dpiY, ratio_), b = DevicePixel(lower, dpiY, ratio_);
        rows_[static_cast<std::size_t>(r)] = {std::min(a, b), std::max(a, b)};
    }
    square_ = QRect(QPoint(DevicePixel(kOrigin, dpiX, ratio_), DevicePixel(kOrigin, dpiY, ratio_)),
                    QPoint(DevicePixel(kOrigin + 7000.0, dpiX, ratio_), DevicePixel(bottom, dpiY, ratio_)))
                  .intersected(QRect(0, 0, width_, height_));

    // The frame's lines: the pixels in the square that its drawing sets whatever lay beneath.
    QImage onWhite = BlankLike(picture, qRgb(255, 255, 255));
    QImage onRed = BlankLike(picture, qRgb(255, 0, 0));
    for (QImage* blank : {&onWhite, &onRed}) {
        PainterCanvas canvas(*blank);
        DrawGridFrame(canvas, side);
        canvas.Finish();
    }
    frameLines_.resize(static_cast<std::size_t>(height_));
    for (int y = square_.top(); y <= square_.bottom(); ++y) {
        const auto* white = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        const auto* red = reinterpret_cast<const QRgb*>(onRed.constScanLine(y));
        for (int x = square_.left(); x <= square_.right(); ++x)
            if (white[x] == red[x])
                frameLines_[static_cast<std::size_t>(y)].push_back({x, white[x]});
    }
}

QRect GridPixels::logical(int left, int top, int right, int bottom) const {
    const int l = static_cast<int>(std::floor(left / ratio_));
    const int t = static_cast<int>(std::floor(top / ratio_));
    const int r = static_cast<int>(std::ceil((right + 1) / ratio_));
    const int b = static_cast<int>(std::ceil((bottom + 1) / ratio_));
    return QRect(l, t, r - l, b - t);
}

QRect GridPixels::PaintRows(QImage& picture, const GridResult& result, const ScaleColorTable& colours,
                            float maximum, int firstRow, int lastRow, Rgb negative) const {
    const int n = static_cast<int>(rows_.size());
    if (!usable_ || picture.size() != QSize(width_, height_) || result.cells != n)
        return {};
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, n - 1);
    if (firstRow > lastRow)
        return {};
    std::vector<QRgb> row(static_cast<std::size_t>(n));
    int top = height_, bottom = -1;
    for (int r = firstRow; r <= lastRow; ++r) {
        const Span band = rows_[static_cast<std::size_t>(r)];
        const int from = std::max(band.from, 0), to = std::min(band.to, height_ - 1);
        if (from > to)
            continue;
        for (int j = 0; j < n; ++j) {
            const Rgb colour = CellColour(colours, result.At(j, r), maximum, negative);
            row[static_cast<std::size_t>(j)] = qRgb(colour.red, colour.green, colour.blue);
        }
        for (int y = from; y <= to; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int j = 0; j < n; ++j) {
                const Span column = columns_[static_cast<std::size_t>(j)];
                const int left = std::max(column.from, 0), right = std::min(column.to, width_ - 1);
                std::fill(line + left, line + std::max(left, right + 1), row[static_cast<std::size_t>(j)]);
            }
        }
        top = std::min(top, from);
        bottom = std::max(bottom, to);
    }
    if (bottom < top)
        return {};
    for (int y = top; y <= bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (const FramePixel& pixel : frameLines_[static_cast<std::size_t>(y)])
            line[pixel.x] = pixel.colour;
    }
    return logical(square_.left(), top, square_.right(), bottom);
}

QRect GridPixels::PaintSurroundings(QImage& picture, const ScaleColorTable& colours, QChar decimalSeparator,
                                    const std::vector<LegendRun>& runs) const {
    if (!usable_ || picture.size() != QSize(width_, height_))
        return {};
    QImage drawn = BlankLike(picture, qRgb(255, 255, 255));
    {
        PainterCanvas canvas(drawn);
        DrawGridFrame(canvas, side_);
        DrawScaleLegend(canvas, colours, 1.0f, 1, 1, decimalSeparator);
        canvas.Finish();
    }
    QImage before;
    for (const LegendRun& run : runs) {
        for (int i = 0; i < run.rows; ++i) {
            before = drawn.copy();
            {
                PainterCanvas canvas(drawn);
                DrawGridFrame(canvas, side_);
                DrawScaleLegend(canvas, colours, run.maximum, 0, 1, decimalSeparator);
                canvas.Finish();
            }
            // Once a drawing changes nothing, the same drawing again would not either.
            if (drawn == before)
                break;
        }
    }
    for (int y = 0; y < height_; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        if (y >= square_.top() && y <= square_.bottom()) {
            std::copy(from, from + square_.left(), to);
            std::copy(from + square_.right() + 1, from + width_, to + square_.right() + 1);
        } else {
            std::copy(from, from + width_, to);
        }
    }
    return logical(0, 0, width_ - 1, height_ - 1);
}

} // namespace vorlanta
