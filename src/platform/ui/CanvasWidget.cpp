#include "platform/ui/CanvasWidget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QtMath>
#include <algorithm>

#include "platform/gui/PainterCanvas.h"

namespace vorlanta::ui {

namespace {

// The store counts 96 dots per inch of logical pixels, so that twips on it match the layout's 15 twips a
// pixel whatever the screen's own DPI.
constexpr int kDotsPerMeter = 3780;

} // namespace

// The painter canvas of the widget: every primitive asks for a repaint.
class CanvasWidget::Surface : public PainterCanvas {
public:
    Surface(QImage& store, QWidget& widget) : PainterCanvas(store), widget_(widget) {}

protected:
    void Draw(const CanvasItem& item) override {
        PainterCanvas::Draw(item);
        widget_.update();
    }

private:
    QWidget& widget_;
};

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resizeStore();
    surface_ = std::make_unique<Surface>(store_, *this);
}

CanvasWidget::~CanvasWidget() = default;

// A hidden widget is told of its size only when it is shown: the store takes the size it has now, so that
// a drawing made before the window is shown covers the whole picture.
Canvas& CanvasWidget::canvas() {
    resizeStore();
    return *surface_;
}

const QImage& CanvasWidget::image() {
    resizeStore();
    surface_->Finish();
    return store_;
}

QImage& CanvasWidget::pixels() {
    resizeStore();
    surface_->Finish();
    return store_;
}

void CanvasWidget::CopyToClipboard() {
    // A deep copy: later drawing on the store must not change what the clipboard holds.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image().copy());
}

void CanvasWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image());
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resizeStore();
}

void CanvasWidget::resizeStore() {
    const double ratio = devicePixelRatioF();
    const QSize pixels(std::max(1, qCeil(width() * ratio)), std::max(1, qCeil(height() * ratio)));
    if (store_.size() == pixels && store_.devicePixelRatio() == ratio)
        return;
    if (surface_)
        surface_->Finish();
    QImage resized(pixels, QImage::Format_RGB32);
    resized.setDevicePixelRatio(ratio);
    resized.setDotsPerMeterX(kDotsPerMeter);
    resized.setDotsPerMeterY(kDotsPerMeter);
    const Rgb back = surface_ ? surface_->BackColor() : Rgb{255, 255, 255};
    resized.fill(QColor(back.red, back.green, back.blue));
    if (!store_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(QPoint(0, 0), store_);
    }
    store_ = std::move(resized); // the surface keeps painting on store_, now of the new size
}

} // namespace vorlanta::ui
