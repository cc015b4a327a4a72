#include "charts/ui/ChartCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <optional>

#include "charts/ChartRows.h"
#include "charts/DistanceChart.h"
#include "charts/ui/Form2.h"
#include "platform/Error.h"
#include "platform/db/Database.h"
#include "platform/ui/InputHold.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "program/ui/WindowServices.h"
#include "project/ProjectSession.h"

namespace vorlanta::ui {

namespace {

const QString kChartWindow = QStringLiteral("Form2");
constexpr int kTabSources = 0;
constexpr int kTabSelectedSource = 1;
// While charting every source the windows answer at least this often (ms), and not after every source:
// each time they repaint what the tab switches changed, which costs more than charting a source.
constexpr qint64 kEventsEveryMs = 100;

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

// While the command switches through the sources, tab 1 reads each source's rows from the stretch of
// Systems2 the pass found them in: the run guard lets nothing add or rename a row there meanwhile.
class LineRowSpansOfPass {
public:
    LineRowSpansOfPass(ProjectSession& session, const ChartRowsBySource* pass) : session_(session) {
        if (pass)
            session_.SetLineRowSpans([pass](const QString& name) {
                const std::optional<ChartRowsBySource::RowidSpan> span = pass->Span(name);
                return span ? std::optional(std::pair(span->first, span->last)) : std::nullopt;
            });
    }
    ~LineRowSpansOfPass() { session_.SetLineRowSpans({}); }
    LineRowSpansOfPass(const LineRowSpansOfPass&) = delete;
    LineRowSpansOfPass& operator=(const LineRowSpansOfPass&) = delete;

private:
    ProjectSession& session_;
};

// Each source's tab-1 recalculation stores its first line point: the stores go into one transaction, so
// that the file is synced once and not once a source. A store that fails is told by its own step and the
// others are kept, also when the command fails midway. A failure that ended the engine's transaction (a
// full disk) took the stores before it; the next ones go into a transaction again, each told as before.
// Nothing is committed into a working copy the session no longer holds.
class StoresTogether {
public:
    explicit StoresTogether(ProjectSession& session)
        : session_(session), database_(session.DatabaseHandle()) {
        database_->BeginTrans();
    }
    ~StoresTogether() {
        if (open_)
            try {
                End({});
            } catch (...) {
                // the command's own failure is the one told
            }
    }
    StoresTogether(const StoresTogether&) = delete;
    StoresTogether& operator=(const StoresTogether&) = delete;

    // After a step that may have stored.
    void Continue() {
        if (!Ours() || !database_->TransactionLost())
            return;
        database_->Rollback();
        database_->BeginTrans();
    }
    void Commit(const std::function<void()>& whileWriting) {
        open_ = false;
        End(whileWriting);
    }

private:
    bool Ours() const {
        return session_.IsOpen() && session_.DatabaseHandle() == database_ && database_->isOpen() &&
               database_->TransactionDepth() > 0;
    }
    void End(const std::function<void()>& whileWriting) {
        if (Ours())
            database_->CommitTrans(whileWriting);
    }

    ProjectSession& session_;
    std::shared_ptr<db::Database> database_; // the working copy the transaction was begun on
    bool open_ = true;
};

void MakeCurrent(const WindowServices& services, int position) {
    services.Main.SelectSourceRow(position);
}

// The current source's rows for its chart when every source's rows were read in one pass: those of the
// pass, with the first row read again from tab 1's bound rows, which the tab's recalculation has just
// written. The bound rows read whole when the pass cannot tell or does not agree with them.
std::vector<DistanceRow> CurrentSourceRows(ProjectSession& session, const ChartRowsBySource* pass) {
    const std::vector<DistanceRow>* rows = nullptr;
    db::Recordset* points = session.LineResults();
    if (pass && points && pass->Find(SourceName(session), &rows) == ChartRowsBySource::Match::Rows &&
        points->RecordCount() == static_cast<int>(rows->size()) && points->AbsolutePosition() == 0) {
        std::vector<DistanceRow> result = *rows;
        result.front() = {FieldFloat(points->Field(QStringLiteral("OdlPoziom"))),
                          FieldFloat(points->Field(QStringLiteral("Odleglosc"))),
                          FieldFloat(points->Field(QStringLiteral("FM_S")))};
        return result;
    }
    return BoundRows(session);
}

// The current source's curve from its rows, as the chart window's current curve.
void MakeCurrentCurve(const WindowServices& services, const std::vector<DistanceRow>& rows) {
    ProjectSession& session = services.Session;
    AppState& state = services.State;
    state.Charts.Current = ChartCurveOfRows(rows, FieldFloat(session.Field(QStringLiteral("Fnad"))),
                                            FieldFloat(session.Field(QStringLiteral("MaxSizeAntenna"))),
                                            state.Calculation.HideNearFieldResults,
                                            CurveLabelFromCaption(services.Main.SelectedSourceCaption()));
}

// The chart of the current source (its rows given), in a chart window opened afresh: the Chart command's
// work, also done by "Show all charts" while it holds the run guard. Without rows only the window closes.
void ChartCurrentSource(const WindowServices& services, const std::vector<DistanceRow>& rows) {
    AppState& state = services.State;
    if (rows.empty())
        return; // the button is shown only with rows
    const WaitCursor cursor;
    MakeCurrentCurve(services, rows);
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

// The Chart command on the current source as the user starts it: the window closed first (and gone)
// before the rows are read.
void ChartCurrentSource(const WindowServices& services, const ChartRowsBySource* pass = nullptr) {
    ProjectSession& session = services.Session;
    if (!session.IsOpen() || !session.HasCurrent())
        return;
    services.Windows.close(kChartWindow);
    QCoreApplication::processEvents();
    ChartCurrentSource(services, CurrentSourceRows(session, pass));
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
    // Every source's rows read once; a Systems2 of another layout leaves each source to its own lookup.
    std::optional<ChartRowsBySource> pass;
    try {
        pass.emplace(session.Database());
    } catch (const Error&) {
        pass.reset();
    }
    const int count = session.RowCount();
    std::vector<int> charted;
    for (int position = 0; position < count; ++position) {
        session.MoveTo(position);
        const QString name = SourceName(session);
        const std::vector<DistanceRow>* rows = nullptr;
        const ChartRowsBySource::Match match =
            pass ? pass->Find(name, &rows) : ChartRowsBySource::Match::Unsettled;
        if (match == ChartRowsBySource::Match::Rows ||
            (match == ChartRowsBySource::Match::Unsettled && HasLineRows(session, name)))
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
    StoresTogether stores(session);

    SetCaptionToCurrent(services);
    SelectTab(services, kTabSources, kTabSelectedSource);
    // One chart window for all but the last source, each curve stored into its memory in turn; the last
    // source's chart opens afresh at the end and lists them all.
    const ChartRowsBySource* rowsOfPass = pass ? &*pass : nullptr;
    std::optional<LineRowSpansOfPass> spans(std::in_place, session, rowsOfPass);
    Form2* chart = nullptr;
    bool full = false;
    QElapsedTimer sinceEvents;
    // Left by a failure, the chart window draws as it always does again; at the loop's end it is about
    // to close, and draws only if it is painted before it does.
    struct DrawingAgain {
        const WindowServices& services;
        bool failed = true;
        ~DrawingAgain() {
            if (Form2* window = ChartWindow(services); window && failed)
                window->PostponeDrawing(false);
        }
    };
    DrawingAgain drawingAgain{services};
    for (std::size_t i = 0; i + 1 < charted.size(); ++i) {
        MakeCurrent(services, charted[i]);
        stores.Continue();
        SetCaptionToCurrent(services);
        SelectTab(services, kTabSelectedSource, kTabSources);
        stores.Continue();
        SetCaptionToCurrent(services);
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= kEventsEveryMs) {
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
        if (session.IsOpen() && session.HasCurrent()) {
            const std::vector<DistanceRow> rows = CurrentSourceRows(session, rowsOfPass);
            if (rows.empty()) {
                services.Windows.close(kChartWindow);
                chart = nullptr;
            } else if (!(chart = ChartWindow(services)) || i == 0) {
                ChartCurrentSource(services, rows);
                if ((chart = ChartWindow(services)))
                    chart->PostponeDrawing(true);
            } else {
                const WaitCursor cursor;
                MakeCurrentCurve(services, rows);
            }
        }
        if (chart && !full)
            full = !chart->Command1_MouseUp();
        SelectTab(services, kTabSources, kTabSelectedSource);
        stores.Continue();
        SetCaptionToCurrent(services);
    }
    drawingAgain.failed = false;
    MakeCurrent(services, charted.back());
    stores.Continue();
    SetCaptionToCurrent(services);
    SelectTab(services, kTabSelectedSource, kTabSources);
    stores.Continue();
    SetCaptionToCurrent(services);
    ChartCurrentSource(services, rowsOfPass);
    if (Form2* last = ChartWindow(services)) {
        // Show Memory redraws the chart as it lays the window out and again as the window adapts to the
        // list: every redraw gives the same picture, so it is drawn once, with the window as it ends.
        last->PostponeDrawing(true);
        last->Command2_Click();
        last->PostponeDrawing(false);
        last->show();
    }
    // The first source is current again, with its own rows bound on tab 1 as the table lookup finds them.
    spans.reset();
    MakeCurrent(services, 0);
    SetCaptionToCurrent(services);
    SelectTab(services, kTabSelectedSource, kTabSelectedSource);
    stores.Continue();
    stores.Commit([] {
        const HeldInput held; // nothing may change the working copy until its write has ended
        QCoreApplication::processEvents();
    });
}

void ChartMemoryEmptied(const WindowServices& services) {
    if (Form2* chart = ChartWindow(services); chart && chart->ChartMode() == Form2::Mode::DistanceChart)
        chart->EmptyMemoryList();
}

} // namespace vorlanta::ui
