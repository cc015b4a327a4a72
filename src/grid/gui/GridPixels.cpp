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
    std::vector<Span> columns(static_cast<std::size_t>(cells));
    rows_.resize(static_cast<std::size_t>(cells));
    for (int j = 0; j < cells; ++j) {
        // The corners exactly as DrawGridCells hands them to the canvas (single precision).
        const double left = static_cast<float>(kOrigin + c * j);
        const double right = static_cast<float>(kOrigin + c * j + c);
        const int a = DevicePixel(left, dpiX, ratio_), b = DevicePixel(right, dpiX, ratio_);
        columns[static_cast<std::size_t>(j)] = {std::min(a, b), std::max(a, b)};
    }
    for (int r = 0; r < cells; ++r) {
        const double lower = static_cast<float>(bottom - c * r);
        const double upper = static_cast<float>(bottom - c * r - c);
        const int a = DevicePixel(upper, dpiY, ratio_), b = DevicePixel(lower, dpiY, ratio_);
        rows_[static_cast<std::size_t>(r)] = {std::min(a, b), std::max(a, b)};
    }
    // Later cells of a row cover earlier ones where they meet, and later rows earlier rows: a pixel shows
    // the last cell over it. Cells run to the right and rows upwards, so the cells over a column and the
    // rows over a line are each one unbroken run.
    cellAt_.assign(static_cast<std::size_t>(width_), -1);
    for (int j = 0; j < cells; ++j) {
        const Span column = columns[static_cast<std::size_t>(j)];
        for (int x = std::max(column.from, 0); x <= std::min(column.to, width_ - 1); ++x)
            cellAt_[static_cast<std::size_t>(x)] = j;
    }
    rowsAt_.assign(static_cast<std::size_t>(height_), Span{});
    for (int r = 0; r < cells; ++r) {
        const Span band = rows_[static_cast<std::size_t>(r)];
        for (int y = std::max(band.from, 0); y <= std::min(band.to, height_ - 1); ++y) {
            Span& over = rowsAt_[static_cast<std::size_t>(y)];
            if (over.from > over.to)
                over = {r, r};
            else
                over.to = r;
        }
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
    surroundings_ = BlankLike(picture, qRgb(255, 255, 255));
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
    // The lines the rows cover: from the top of the last row to the bottom of the first.
    const int yFrom = std::max(rows_[static_cast<std::size_t>(lastRow)].from, 0);
    const int yTo = std::min(rows_[static_cast<std::size_t>(firstRow)].to, height_ - 1);
    const int xFrom = std::max(square_.left(), 0), xTo = std::min(square_.right(), width_ - 1);
    std::vector<QRgb> row(static_cast<std::size_t>(n));
    int coloured = -1; // the row whose colours `row` holds
    int top = height_, bottom = -1;
    for (int y = yFrom; y <= yTo; ++y) {
        const Span over = rowsAt_[static_cast<std::size_t>(y)];
        const int r = std::min(over.to, lastRow);
        if (r < std::max(over.from, firstRow))
            continue;
        if (r != coloured) {
            const std::size_t begin = static_cast<std::size_t>(r) * static_cast<std::size_t>(result.Extent());
            const bool held = begin + static_cast<std::size_t>(n) <= result.values.size();
            for (int j = 0; j < n; ++j) {
                const float value =
                    held ? result.values[begin + static_cast<std::size_t>(j)] : result.At(j, r);
                const Rgb colour = CellColour(colours, value, maximum, negative);
                row[static_cast<std::size_t>(j)] = qRgb(colour.red, colour.green, colour.blue);
            }
            coloured = r;
        }
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = xFrom; x <= xTo; ++x) {
            const int j = cellAt_[static_cast<std::size_t>(x)];
            if (j >= 0)
                line[x] = row[static_cast<std::size_t>(j)];
        }
        for (const FramePixel& pixel : frameLines_[static_cast<std::size_t>(y)])
            line[pixel.x] = pixel.colour;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (bottom < top)
        return {};
    return logical(square_.left(), top, square_.right(), bottom);
}

void GridPixels::AddSurroundings(float maximum) {
    if (runs_.empty() || runs_.back().maximum != maximum)
        runs_.push_back({maximum, 0});
    ++runs_.back().rows;
}

bool GridPixels::DrawSurroundingsAgain(const ScaleColorTable& colours, QChar decimalSeparator) {
    if (!usable_)
        return false;
    if (!surroundingsStarted_) {
        surroundingsStarted_ = true;
        fonts_ = std::make_shared<PainterFonts>();
        PainterCanvas canvas(surroundings_);
        canvas.SetFonts(fonts_);
        DrawGridFrame(canvas, side_);
        DrawScaleLegend(canvas, colours, 1.0f, 1, 1, decimalSeparator);
        canvas.Finish();
        return true;
    }
    // A run is done once its rows have their drawings or a drawing of it changed nothing; rows shown
    // later against the same maximum may still join it.
    while (run_ < runs_.size() && (runSettled_ || runDrawings_ >= runs_[run_].rows)) {
        if (run_ + 1 >= runs_.size())
            return false;
        ++run_;
        runDrawings_ = 0;
        runSettled_ = false;
    }
    if (run_ >= runs_.size())
        return false;
    // A few drawings at a time, then the check: once a drawing changes nothing, the same drawing again
    // would not either, so those past that point change nothing.
    constexpr int kDrawingsAtATime = 8;
    const Run& run = runs_[run_];
    const int drawings = std::min(kDrawingsAtATime, run.rows - runDrawings_);
    const QImage before = surroundings_.copy();
    {
        PainterCanvas canvas(surroundings_);
        canvas.SetFonts(fonts_);
        for (int i = 0; i < drawings; ++i) {
            // The frame's lines lie in the square, which this picture does not give, and a line drawn
            // again over itself changes nothing.
            DrawGridFrameTexts(canvas, side_);
            DrawScaleLegend(canvas, colours, run.maximum, 0, 1, decimalSeparator);
        }
        canvas.Finish();
    }
    runDrawings_ += drawings;
    runSettled_ = surroundings_ == before;
    return true;
}

QRect GridPixels::PaintSurroundings(QImage& picture, const ScaleColorTable& colours, QChar decimalSeparator) {
    if (!usable_ || picture.size() != QSize(width_, height_))
        return {};
    while (DrawSurroundingsAgain(colours, decimalSeparator)) {
    }
    for (int y = 0; y < height_; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(surroundings_.constScanLine(y));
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
