#pragma once

#include <QObject>
#include <functional>

#include "platform/ui/HandlerGuard.h"

class QWidget;

namespace vorlanta::ui {

// Runs handler, through the window's guard, whenever any mouse button is released over widget (the left,
// the right or the middle one); a click by keyboard does not count. Made as a child of the widget.
class MouseReleaseFilter : public QObject {
    Q_OBJECT
public:
    MouseReleaseFilter(QWidget* widget, std::function<void()> handler, HandlerGuard::Link guard);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    std::function<void()> handler_;
    HandlerGuard::Link guard_;
};

MouseReleaseFilter& HandleMouseRelease(QWidget* widget, std::function<void()> handler,
                                       const HandlerGuard& guard);

} // namespace vorlanta::ui
