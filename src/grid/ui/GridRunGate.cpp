#include "grid/ui/GridRunGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace vorlanta::ui {

GridRunGate::GridRunGate(const RunGuard& runs, QWidget* runWindow, QWidget* allowed)
    : runs_(runs), runWindow_(runWindow), allowed_(allowed) {
    QCoreApplication::instance()->installEventFilter(this);
}

GridRunGate::~GridRunGate() {
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [box, readOnly] : readOnly_) {
        if (box)
            box->setReadOnly(readOnly);
    }
}

void GridRunGate::holdReadOnly(QLineEdit* box) {
    if (!box)
        return;
    readOnly_.emplace_back(box, box->isReadOnly());
    box->setReadOnly(true);
}

bool GridRunGate::eventFilter(QObject* watched, QEvent* event) {
    if (!runs_.Holds(RunKind::Grid))
        return false;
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
        if (widget && allowed_ && (widget == allowed_ || allowed_->isAncestorOf(widget)))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // no shortcut runs: the key goes to the widget, which refuses it below
            return true;
        }
        return widget || event->type() == QEvent::Shortcut;
    }
    case QEvent::Close: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && widget != runWindow_) {
            event->ignore();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace vorlanta::ui
