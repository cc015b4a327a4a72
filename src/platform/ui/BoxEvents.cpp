/*
 * Passes a box widget's key presses and focus changes to the given handlers, run through a
 * HandlerGuard. A key handler answers with a code: the same code lets the key through, 0 swallows
 * it, and another is sent as a new key press in its place. HandleBoxEvents makes the filter a
 * child of the box, which then deletes it.
 */
#include "platform/ui/BoxEvents.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/ui/KeyEvents.h"

namespace vorlanta::ui {

BoxEventFilter::BoxEventFilter(QWidget* box, BoxHandlers handlers, HandlerGuard::Link guard, BoxKeys keys)
    : QObject(box), box_(box), handlers_(std::move(handlers)), guard_(std::move(guard)), keys_(keys) {
    box->installEventFilter(this);
    refuseBypasses(box);
}

// Only keys of the part reach the handlers; its focus events are dropped because watched is not
// box_.
void BoxEventFilter::takeKeysOf(QWidget* part) {
    part->installEventFilter(this);
    refuseBypasses(part);
}

void BoxEventFilter::refuseBypasses(QWidget* control) const {
    if (keys_ != BoxKeys::TypedOnly)
        return;
    // Menus and drops could change the text without a key press.
    control->setContextMenuPolicy(Qt::NoContextMenu);
    control->setAcceptDrops(false);
}

bool BoxEventFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(watched, static_cast<const QKeyEvent&>(*event));
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const auto reason = static_cast<const QFocusEvent*>(event)->reason();
        if (watched != box_ || !CountsAsFocusChange(reason))
            return false;
        const std::function<void()>& handler =
            event->type() == QEvent::FocusIn ? handlers_.gotFocus : handlers_.lostFocus;
        if (handler)
            guard_.run(handler);
        return false; // the box takes or gives up the focus as usual
    }
    default:
        return false;
    }
}

bool BoxEventFilter::keyPress(QObject* watched, const QKeyEvent& event) {
    // The replacement passes through this filter again and must not reach the handler a second
    // time.
    if (replaying_)
        return false;
    if (keys_ == BoxKeys::TypedOnly) {
        const Qt::KeyboardModifiers modifiers = event.modifiers();
        // Control with Alt is AltGr on some keyboards, which types characters.
        if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier))
            return true;
    }
    const std::optional<int> typed = KeyCode(event);
    if (!typed || !handlers_.keyPress)
        return false;
    int received = 0; // a key whose handler failed is swallowed
    guard_.run([&] { received = handlers_.keyPress(*typed); });
    // Typed 97 answered with 97 lets the original event go on; 65 sends a press for 65 instead.
    if (received == *typed)
        return false;
    if (received != 0) {
        const std::unique_ptr<QKeyEvent> replacement = KeyPressFor(received);
        replaying_ = true;
        // sendEvent delivers before it returns, so the flag covers just this key, and it leaves
        // ownership here.
        QCoreApplication::sendEvent(watched, replacement.get());
        replaying_ = false;
    }
    return true;
}

BoxEventFilter& HandleBoxEvents(QWidget* box, BoxHandlers handlers, const HandlerGuard& guard, BoxKeys keys) {
    return *new BoxEventFilter(box, std::move(handlers), guard.link(), keys);
}

} // namespace vorlanta::ui
