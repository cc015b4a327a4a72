/*
 * Installs itself on the application object for its whole lifetime, so it sees events before their
 * receivers do.
 */
#include "grid/ui/GridRunGate.h"
#include "platform/ui/InputHold.h"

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
    // A box deleted during the run has left a null QPointer and is skipped.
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
    // The guard is asked at each event, so input passes again once the run is released, even while
    // this object lives.
    return runs_.Holds(RunKind::Grid) && HoldUserInput(watched, event, allowed_, runWindow_);
}

} // namespace vorlanta::ui
