#pragma once

class QEvent;
class QObject;
class QWidget;

namespace vorlanta::ui {

// For the event filter of a long command that lets events through: the user's clicks, keys, shortcuts,
// wheel turns and drops go nowhere but to `allowed` and what it holds, and no window but `mayClose` can be
// closed. True when the event is taken (the filter returns it); nullptr allows nothing.
bool HoldUserInput(QObject* watched, QEvent* event, const QWidget* allowed, const QWidget* mayClose);

} // namespace vorlanta::ui
