/*
 * Opens the two limits windows, the reference-level chart and the limits editor, through the
 * window registry. The chart is rebuilt on each call from a fresh decision, while an editor that
 * is already open is reused as it stands.
 */
#include "limits/ui/LimitsCommands.h"

#include <QLineEdit>

#include "charts/ui/Form2.h"
#include "limits/LimitsDecision.h"
#include "limits/ui/Form9.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "program/ui/WindowServices.h"

namespace vorlanta::ui {

void ShowReferenceLevelChart(const WindowServices& services) {
    // A chart window open before (a distance chart too) goes; the chart memory is kept.
    services.Windows.close(QStringLiteral("Form2"));
    AppState& state = services.State;
    QWidget* main = &services.Main.Widget();
    // Text61 and the working directory are read at call time, so the chart follows what the main
    // window holds now. Any message is shown before the chart window is built.
    const LimitsDecision decision = DecideLimitsInForce(
        state.Limits, services.Main.ShowsProject(), services.Main.Box(QStringLiteral("Text61"))->text(),
        state.Settings.WorkingDirectory, state.Settings.DatabasePassword);
    if (!decision.message.isEmpty())
        services.Dialogs.message(main, decision.message);
    Form2& chart = services.Windows.rebuild<Form2>(QStringLiteral("Form2"), [&] {
        auto* window = new Form2(state, services.Dialogs, Form2::Mode::Limits, main);
        // Set inside the builder, so the flag is already true when ShowLimitsChart runs.
        window->ChartWindowBusy = true;
        return window;
    });
    chart.ShowLimitsChart(state.Limits.UseIcnirpLimits
                              ? QStringLiteral("ICNIRP Exposure Limits")
                              : QStringLiteral("User Defined Exposure Limits - ") + decision.path);
}

void ShowLimitsEditor(const WindowServices& services) {
    // Must be read before show(), which creates the window; asked afterwards, find() would report
    // a new editor as loaded and Load() would be skipped.
    const bool loaded = services.Windows.find<Form9>(QStringLiteral("Form9")) != nullptr;
    Form9& editor = services.Windows.show<Form9>(
        QStringLiteral("Form9"), [&] { return new Form9(services, &services.Main.Widget()); });
    if (!loaded)
        editor.Load();
}

} // namespace vorlanta::ui
