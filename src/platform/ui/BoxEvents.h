#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ui/HandlerGuard.h"

class QKeyEvent;

namespace vorlanta::ui {

// The key and focus handlers of one box (one copy of a control array).
struct BoxHandlers {
    // Takes the key code of a key press (see KeyCode) and returns the code the box receives: the same code
    // passes the key on, 0 swallows it, another code types that character in its place. Unset: every key
    // passes.
    std::function<int(int keyCode)> keyPress = {};
    std::function<void()> gotFocus = {};  // the user entered the box
    std::function<void()> lostFocus = {}; // the user left the box
};

enum class BoxKeys {
    All,
    // Only typed keys: shortcuts (paste, undo), the context menu and dropped text are refused, because
    // they would change the text without passing the rules of the key handler.
    TypedOnly,
};

// The event filter of a box: turns its key presses into key codes for the key handler, then swallows,
// replaces or passes each key as the handler says, and calls the focus handlers for the focus changes that
// count (CountsAsFocusChange). Every handler runs through the window's guard; a key whose handler failed
// is swallowed. Made by HandleBoxEvents, as a child of the box.
class BoxEventFilter : public QObject {
    Q_OBJECT
public:
    BoxEventFilter(QWidget* box, BoxHandlers handlers, HandlerGuard::Link guard, BoxKeys keys);

    // Also takes the key presses that reach part, a control inside the box (the text field of a combo box);
    // its focus changes are the box's own affair and are not reported.
    void takeKeysOf(QWidget* part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QObject* watched, const QKeyEvent& event);
    void refuseBypasses(QWidget* control) const;

    QWidget* box_;
    BoxHandlers handlers_;
    HandlerGuard::Link guard_;
    BoxKeys keys_;
    bool replaying_ = false; // a replacement key is on its way to the box
};

// Installs the event filter of box with its handlers.
BoxEventFilter& HandleBoxEvents(QWidget* box, BoxHandlers handlers, const HandlerGuard& guard,
                                BoxKeys keys = BoxKeys::All);

} // namespace vorlanta::ui
