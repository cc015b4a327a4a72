#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace vorlanta::ui {

// For the event filter of a long command that lets events through: the user's clicks, keys, shortcuts,
// wheel turns and drops go nowhere but to `allowed` and what it holds, and no window but `mayClose` can be
// closed. True when the event is taken (the filter returns it); nullptr allows nothing.
bool HoldUserInput(QObject* watched, QEvent* event, const QWidget* allowed, const QWidget* mayClose);

// While it lives, the user's input goes nowhere but to a modal dialog shown meanwhile, which alone may be
// closed (HoldUserInput over the whole application).
class HeldInput : public QObject {
public:
    HeldInput();
    ~HeldInput() override;
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vorlanta::ui
