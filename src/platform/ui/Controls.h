#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/ui/Twips.h"

namespace vorlanta::ui {

// A control's place in twips: left and top from the top left corner of its parent, width and height.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// The same place in pixels; each of the four values is rounded on its own.
constexpr QRect ToPixels(const TwipsRect& rect) {
    return QRect(Twips(rect.left), Twips(rect.top), Twips(rect.width), Twips(rect.height));
}

// Moves and sizes a control to a place given in twips.
void Place(QWidget* control, const TwipsRect& rect);

// The name of copy `copy` of a control array ("Text26", 1 -> "Text26_1"); a negative copy names a single
// control ("Text29").
QString ControlName(const QString& base, int copy);

// A new control of type W, a child of parent, carrying its program name as objectName (by which tests and
// the window's own code find it).
template <class W> W* Make(QWidget* parent, const QString& name) {
    auto* control = new W(parent);
    control->setObjectName(name);
    return control;
}

// The same, placed at rect (twips).
template <class W> W* Make(QWidget* parent, const QString& name, const TwipsRect& rect) {
    W* control = Make<W>(parent, name);
    Place(control, rect);
    return control;
}

// The same with its caption: the title of a frame, the text of a label, a button or a box.
template <class W>
W* Make(QWidget* parent, const QString& name, const TwipsRect& rect, const QString& caption) {
    W* control = Make<W>(parent, name, rect);
    if constexpr (requires { control->setTitle(caption); })
        control->setTitle(caption);
    else
        control->setText(caption);
    return control;
}

// The widget's own Visible property: true unless the widget itself was hidden, whatever its parents, the
// tab page it stands on or the window are showing.
bool IsVisibleProperty(const QWidget* widget);

// Places a window that is about to be shown in the middle of the free area (inside any task bar) of the
// screen onScreenOf stands on, or of the primary screen; a window larger than that area keeps its top left
// corner on it, so its title bar can be reached.
void CentreOnScreen(QWidget& window, const QWidget* onScreenOf);

} // namespace vorlanta::ui
