#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <vector>

#include "platform/RunGuard.h"

namespace vorlanta::ui {

// While a grid run lets window events through, the commands of every window are refused: the user's
// clicks, keys, wheel turns, shortcuts and menus reach only the widgets let through (the run's Stop
// button), and only the run's own window may be closed. Paints, timers and every other event pass, so
// the windows keep drawing. Boxes made read-only for the run get their state back when the gate opens.
// A command reached another way (a menu item triggered by code) asks the run guard and is refused there.
class GridRunGate : public QObject {
    Q_OBJECT
public:
    // Closes the gate from now until destruction, while `runs` holds a grid run, except for `allowed` (and
    // its children) and the closing of `runWindow`.
    GridRunGate(const RunGuard& runs, QWidget* runWindow, QWidget* allowed);
    ~GridRunGate() override;

    // Makes a box read-only for the run.
    void holdReadOnly(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const RunGuard& runs_;
    QPointer<QWidget> runWindow_;
    QPointer<QWidget> allowed_;
    std::vector<std::pair<QPointer<QLineEdit>, bool>> readOnly_;
};

} // namespace vorlanta::ui
