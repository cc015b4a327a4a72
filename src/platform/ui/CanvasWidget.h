#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "platform/Canvas.h"

namespace vorlanta::ui {

// A picture box that keeps its drawing: a canvas (twips at 15 a pixel until the drawing sets a scale)
// paints on a backing store in device pixels, which paintEvent shows and CopyToClipboard copies.
//
// Resizing keeps the drawing: the store takes the new size, what was drawn stays at the top left (cut off
// where the picture shrank) and new area is in the back colour. Drawings that depend on the size redraw
// themselves from their resize handlers.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit CanvasWidget(QWidget* parent = nullptr);
    ~CanvasWidget() override;

    Canvas& canvas();
    // The drawing as it stands, in device pixels (the canvas's painting is finished first).
    const QImage& image();
    // The drawing's pixels, for a drawing that writes them itself (the canvas's painting is finished
    // first); the writer asks for the repaint of what it changed (update).
    QImage& pixels();
    // Empties the clipboard and puts the drawing on it as a bitmap.
    void CopyToClipboard();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Surface;
    void resizeStore();

    QImage store_;
    std::unique_ptr<Surface> surface_;
};

} // namespace vorlanta::ui
