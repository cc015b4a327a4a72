#pragma once

#include <QWidget>

namespace vorlanta::ui {

class CanvasWidget;

// The key help of the 3D view: the keys and the mouse buttons and what they do, beside the 3D window.
class frmF1 : public QWidget {
    Q_OBJECT
public:
    explicit frmF1(QWidget* parent);
    CanvasWidget& Picture() { return *Picture1; }

private:
    CanvasWidget* Picture1 = nullptr;
};

} // namespace vorlanta::ui
