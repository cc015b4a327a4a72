#include "charts/ui/ChartCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>

#include "app/AppState.h"
#include "app/StartUp.h"
#include "app/ui/Form1.h"
#include "charts/DistanceChart.h"
#include "charts/ui/Form2.h"
#include "platform/db/Database.h"
#include "platform/ui/UserDialogs.h"
#include "project/ProjectSession.h"
#include "project/ui/ProjectCommands.h"
#include "platform/ui/RecordsetTableModel.h"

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

Form2* ChartWindow(Form1& form) {
    return form.Windows().find<Form2>(kChartWindow);
}

// Shows tab `tab`, running the tab switch with the tab shown before as a user's click does; a tab that
// is shown already is bound afresh.
void SelectTab(Form1& form, int tab, int previous) {
    QTabWidget* tabs = form.Controls().SSTab1;
    if (tabs->currentIndex() != tab) {
        tabs->setCurrentIndex(tab);
    } else {
        int before = previous;
        form.SSTab1_Click(before);
    }
}

void SetCaptionToCurrent(Form1& form) {
    form.SetSelectedSourceCaption(QStringLiteral("Source - ") + SourceName(form.Project().Session()));
}

// Whether the source at position has line-results rows (its name matched exactly).
bool HasLineRows(ProjectSession& session, const QString& name) {
    auto rows = session.Database().OpenRecordset(
        QStringLiteral("SELECT OdlPoziom FROM Systems2 WHERE Systemname = ?"), {name});
    return !rows->IsEof();
}

void MakeCurrent(Form1& form, int position) {
    form.Project().SourcesModel().setCurrentRow(position);
}

// The chart of the current source, in a chart window opened afresh: the Chart command's work, also done
// for every source by "Show all charts" while it holds the run guard.
void ChartCurrentSource(Form1& form) {
    ProjectSession& session = form.Project().Session();
    if (!session.IsOpen() || !session.HasCurrent())
        return;
    AppState& state = form.State();
    form.Windows().close(kChartWindow);
    QCoreApplication::processEvents();
    const std::vector<DistanceRow> rows = BoundRows(session);
    if (rows.empty())
        return; // the button is shown only with rows
    const WaitCursor cursor;
    state.Charts.Current =
        ChartCurveOfRows(rows, FieldFloat(session.Field(QStringLiteral("Fnad"))),
                         FieldFloat(session.Field(QStringLiteral("MaxSizeAntenna"))),
                         state.Calculation.HideNearFieldResults, CurveLabelFromCaption(form.SelectedSourceCaption()));
    Form2& chart = form.Windows().rebuild<Form2>(kChartWindow, [&] {
        auto* window = new Form2(state, form.Dialogs(), Form2::Mode::DistanceChart, &form);
        window->ChartWindowBusy = true;
        window->FrequencyText = [&form] { return form.Controls().Text22[0]->text(); };
        window->RefusedWhileRunning = [&form] { return form.Project().RefusedWhileRunning(); };
        return window;
    });
    chart.ShowDistanceChart();
}

} // namespace

void ShowDistanceChart(Form1& form) {
    ProjectSession& session = form.Project().Session();
    if (!session.IsOpen() || !session.HasCurrent())
        return;
    if (form.Project().RefusedWhileRunning())
        return;
    ChartCurrentSource(form);
}

void ShowAllCharts(Form1& form) {
    ProjectSession& session = form.Project().Session();
    if (!session.IsOpen())
        return;
    AppState& state = form.State();
    // Every chart lets the window answer once; the other runs and the project commands wait meanwhile.
    const std::optional<RunGuard::Hold> running = state.Runs.Take(RunKind::Charts);
    if (!running) {
        form.Project().RefusedWhileRunning();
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
        session.MoveTo(form.Project().SourcesModel().currentRow() >= 0 ? form.Project().SourcesModel().currentRow()
                                                                        : 0);
    if (charted.empty()) {
        form.Dialogs().message(&form, QStringLiteral("Execution of calculation is required"),
                               ProgramTitle(state.Calculation.NationalVariant), UserDialogs::Buttons::Ok,
                               UserDialogs::Icon::None);
        return;
    }
    EmptyChartMemory(state.Charts);
    ChartMemoryEmptied(form);

    SetCaptionToCurrent(form);
    SelectTab(form, kTabSources, kTabSelectedSource);
    bool full = false;
    for (std::size_t i = 0; i < charted.size(); ++i) {
        MakeCurrent(form, charted[i]);
        SetCaptionToCurrent(form);
        SelectTab(form, kTabSelectedSource, kTabSources);
        SetCaptionToCurrent(form);
        ChartCurrentSource(form);
        if (i + 1 < charted.size()) {
            if (Form2* chart = ChartWindow(form); chart && !full)
                full = !chart->Command1_MouseUp();
            SelectTab(form, kTabSources, kTabSelectedSource);
            SetCaptionToCurrent(form);
        }
    }
    ChartCurrentSource(form);
    if (Form2* chart = ChartWindow(form)) {
        chart->Command2_Click();
        chart->show();
    }
    // The first source is current again, with its own rows bound on tab 1.
    MakeCurrent(form, 0);
    SetCaptionToCurrent(form);
    SelectTab(form, kTabSelectedSource, kTabSelectedSource);
}

void ChartMemoryEmptied(Form1& form) {
    if (Form2* chart = ChartWindow(form); chart && chart->ChartMode() == Form2::Mode::DistanceChart)
        chart->EmptyMemoryList();
}

} // namespace vorlanta::ui
