#include "limits/ui/LimitsCommands.h"

#include <QLineEdit>
#include <QTabWidget>

#include "app/AppState.h"
#include "app/ui/Form1.h"
#include "charts/ui/Form2.h"
#include "limits/LimitsDecision.h"
#include "limits/ui/Form9.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UserDialogs.h"

namespace vorlanta::ui {

void ShowReferenceLevelChart(Form1& form) {
    // A chart window open before (a distance chart too) goes; the chart memory is kept.
    form.Windows().close(QStringLiteral("Form2"));
    AppState& state = form.State();
    const LimitsDecision decision = DecideLimitsInForce(
        state.Limits, IsVisibleProperty(form.Controls().SSTab1), form.Controls().Text61->text(),
        state.Settings.WorkingDirectory, state.Settings.DatabasePassword);
    if (!decision.message.isEmpty())
        form.Dialogs().message(&form, decision.message);
    Form2& chart = form.Windows().rebuild<Form2>(QStringLiteral("Form2"), [&] {
        auto* window = new Form2(state, form.Dialogs(), Form2::Mode::Limits, &form);
        window->ChartWindowBusy = true;
        return window;
    });
    chart.ShowLimitsChart(state.Limits.UseIcnirpLimits
                              ? QStringLiteral("ICNIRP Exposure Limits")
                              : QStringLiteral("User Defined Exposure Limits - ") + decision.path);
}

void ShowLimitsEditor(Form1& form) {
    const bool loaded = form.Windows().find<Form9>(QStringLiteral("Form9")) != nullptr;
    Form9& editor =
        form.Windows().show<Form9>(QStringLiteral("Form9"), [&] { return new Form9(form, &form); });
    if (!loaded)
        editor.Load();
}

} // namespace vorlanta::ui
