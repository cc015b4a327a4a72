/*
 * A filter installed on one widget runs the handler, through the guard, for a button release
 * inside that widget's bounds.
 */
#include "platform/ui/MouseEvents.h"

#include <QMouseEvent>
#include <QWidget>

namespace vorlanta::ui {

MouseReleaseFilter::MouseReleaseFilter(QWidget* widget, std::function<void()> handler,
                                       HandlerGuard::Link guard)
    : QObject(widget), widget_(widget), handler_(std::move(handler)), guard_(std::move(guard)) {
    widget->installEventFilter(this);
}

bool MouseReleaseFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && event->type() == QEvent::MouseButtonRelease) {
        // The position is relative to the widget: on one of 80 by 20, a release at (90, 5) is
        // ignored.
        const auto* release = static_cast<QMouseEvent*>(event);
        // A button pressed on the widget and released elsewhere does not count.
        if (widget_->rect().contains(release->position().toPoint()))
            guard_.run(handler_);
    }
    // The base filter returns false, so the widget still gets the release, after the handler has
    // run.
    return QObject::eventFilter(watched, event);
}

MouseReleaseFilter& HandleMouseRelease(QWidget* widget, std::function<void()> handler,
                                       const HandlerGuard& guard) {
    return *new MouseReleaseFilter(widget, std::move(handler), guard.link());
}

} // namespace vorlanta::ui
