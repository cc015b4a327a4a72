/*
 * An application-wide filter passes each event to HoldUserInput, which swallows user input and
 * window closing unless they concern the modal dialog active at that moment.
 */
#include "platform/ui/InputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vorlanta::ui {

bool HoldUserInput(QObject* watched, QEvent* event, const QWidget* allowed, const QWidget* mayClose) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Drop:
    case QEvent::TouchBegin: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && allowed && (widget == allowed || allowed->isAncestorOf(widget)))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // no shortcut runs: the key goes to the widget, which drops it below
            return true;
        }
        // Input sent to an object that is no widget, such as a native window, passes here and is
        // judged when it reaches a widget. Shortcut events go to the shortcut object itself, so
        // they are taken here.
        return widget || event->type() == QEvent::Shortcut;
    }
    case QEvent::Close: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && widget != mayClose) {
            event->ignore();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

HeldInput::HeldInput() {
    QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
    // Looked up for each event; with no modal dialog both arguments are null, so no widget gets
    // input and no window may close.
    QWidget* modal = QApplication::activeModalWidget();
    return HoldUserInput(watched, event, modal, modal);
}

} // namespace vorlanta::ui
