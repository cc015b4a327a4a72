/*
 * Tells a command whether it must wait for a run to end, taking a non-empty refusal from the run
 * guard as the sign and showing it.
 */
#include "program/ui/WindowServices.h"

#include "platform/RunGuard.h"
#include "platform/ui/UserDialogs.h"
#include "program/AppState.h"
#include "program/StartUp.h"

namespace vorlanta::ui {

bool WindowServices::RefusedWhileRunning() const {
    const QString refusal = Runs.RefusalMessage();
    if (refusal.isEmpty())
        return false;
    Dialogs.message(&Main.Widget(), refusal, ProgramTitle(State.Calculation.NationalVariant),
                    UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
    return true;
}

} // namespace vorlanta::ui
