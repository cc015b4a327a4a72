#include "charts/ui/ChartCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>

#include "app/AppState.h"
#include "app/StartUp.h"
#include "app/ui/WindowServices.h"
#include "charts/DistanceChart.h"
#include "charts/ui/Form2.h"
#include "platform/db/Database.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "project/ProjectSession.h"

namespace vorlanta::ui {

namespace {

const QString kChartWindow = QStringLiteral("Form2");
constexpr int kTabSources = 0;
constexpr int kTabSelectedSource = 1;

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

float FieldFloat(const db::Value& value) {
    return value.isNull() ? 0.0f : value.toFloat();
}

QString SourceName(ProjectSession& session) {
    const db::Value name = session.Field(0);
    return name.isNull() ? QString() : name.toString();
}

// The rows of Data3 as the tab binds them, read from the first to the last; the first row is current
// again afterwards.
std::vector<DistanceRow> BoundRows(ProjectSession& session) {
    std::vector<DistanceRow> rows;
    db::Recordset* points = session.LineResults();
    if (!points)
        return rows;
    points->MoveFirst();
    for (; !points->IsEof(); points->MoveNext())
        rows.push_back({FieldFloat(points->Field(QStringLiteral("OdlPoziom"))),
                        FieldFloat(points->Field(QStringLiteral("Odleglosc"))),
                        FieldFloat(points->Field(QStringLiteral("FM_S")))});
    if (!rows.empty())
        points->MoveFirst();
    return rows;
}

Form2* ChartWindow(const WindowServices& services) {
    return services.Windows.find<Form2>(kChartWindow);
}

// Shows tab `tab`, running the tab switch with the tab shown before as a user's click does; a tab that
// is shown already is bound afresh.
void SelectTab(const WindowServices& services, int tab, int previous) {
    MainWindowAccess& main = services.Main;
    if (main.ShownTab() != tab)
        main.ShowTab(tab);
    else
        main.RebindShownTab(previous);
}

void SetCaptionToCurrent(const WindowServices& services) {
    services.Main.SetSelectedSourceCaption(QStringLiteral("Source - ") + SourceName(services.Session));
}

// Whether the source at position has line-results rows (its name matched exactly).
bool HasLineRows(ProjectSession& session, const QString& name) {
    auto rows = session.Database().OpenRecordset(
        QStringLiteral("SELECT OdlPoziom FROM Systems2 WHERE Systemname = ?"), {name});
    return !rows->IsEof();
}

void MakeCurrent(const WindowServices& services, int position) {
    services.Main.SelectSourceRow(position);
}

// The chart of the current source, in a chart window opened afresh: the Chart command's work, also done
// for every source by "Show all charts" while it holds the run guard.
void ChartCurrentSource(const WindowServices& services) {
    ProjectSession& session = services.Session;
    if (!session.IsOpen() || !session.HasCurrent())
        return;
    AppState& state = services.State;
    services.Windows.close(kChartWindow);
    QCoreApplication::processEvents();
    const std::vector<DistanceRow> rows = BoundRows(session);
    if (rows.empty())
        return; // the button is shown only with rows
    const WaitCursor cursor;
    state.Charts.Current = ChartCurveOfRows(rows, FieldFloat(session.Field(QStringLiteral("Fnad"))),
                                            FieldFloat(session.Field(QStringLiteral("MaxSizeAntenna"))),
                                            state.Calculation.HideNearFieldResults,
                                            CurveLabelFromCaption(services.Main.SelectedSourceCaption()));
    Form2& chart = services.Windows.rebuild<Form2>(kChartWindow, [&] {
        auto* window =
            new Form2(state, services.Dialogs, Form2::Mode::DistanceChart, &services.Main.Widget());
        window->ChartWindowBusy = true;
        window->FrequencyText = [main = &services.Main] {
            return main->Box(QStringLiteral("Text22_0"))->text();
        };
        window->RefusedWhileRunning = [services] { return services.RefusedWhileRunning(); };
        return window;
    });
    chart.ShowDistanceChart();
}

} // namespace

void ShowDistanceChart(const WindowServices& services) {
    ProjectSession& session = services.Session;
    if (!session.IsOpen() || !session.HasCurrent())
        return;
    if (services.RefusedWhileRunning())
        return;
    ChartCurrentSource(services);
}

void ShowAllCharts(const WindowServices& services) {
    ProjectSession& session = services.Session;
    if (!session.IsOpen())
        return;
    AppState& state = services.State;
    // Every chart lets the window answer once; the other runs and the project commands wait meanwhile.
    const std::optional<RunGuard::Hold> running = state.Runs.Take(RunKind::Charts);
    if (!running) {
        services.RefusedWhileRunning();
        return;
    }
    const int count = session.RowCount();
    std::vector<int> charted;
    for (int position = 0; position < count; ++position) {
        session.MoveTo(position);
        if (HasLineRows(session, SourceName(session)))
            charted.push_back(position);
    }
    if (count > 0)
        session.MoveTo(services.Main.SelectedSourceRow() >= 0 ? services.Main.SelectedSourceRow() : 0);
    if (charted.empty()) {
        services.Dialogs.message(&services.Main.Widget(),
                                 QStringLiteral("Execution of calculation is required"),
                                 ProgramTitle(state.Calculation.NationalVariant), UserDialogs::Buttons::Ok,
                                 UserDialogs::Icon::None);
        return;
    }
    EmptyChartMemory(state.Charts);
    ChartMemoryEmptied(services);

    SetCaptionToCurrent(services);
    SelectTab(services, kTabSources, kTabSelectedSource);
    bool full = false;
    for (std::size_t i = 0; i < charted.size(); ++i) {
        MakeCurrent(services, charted[i]);
        SetCaptionToCurrent(services);
        SelectTab(services, kTabSelectedSource, kTabSources);
        SetCaptionToCurrent(services);
        ChartCurrentSource(services);
        if (i + 1 < charted.size()) {
            if (Form2* chart = ChartWindow(services); chart && !full)
                full = !chart->Command1_MouseUp();
            SelectTab(services, kTabSources, kTabSelectedSource);
            SetCaptionToCurrent(services);
        }
    }
    ChartCurrentSource(services);
    if (Form2* chart = ChartWindow(services)) {
        chart->Command2_Click();
        chart->show();
    }
    // The first source is current again, with its own rows bound on tab 1.
    MakeCurrent(services, 0);
    SetCaptionToCurrent(services);
    SelectTab(services, kTabSelectedSource, kTabSelectedSource);
}

void ChartMemoryEmptied(const WindowServices& services) {
    if (Form2* chart = ChartWindow(services); chart && chart->ChartMode() == Form2::Mode::DistanceChart)
        chart->EmptyMemoryList();
}

} // namespace vorlanta::ui
