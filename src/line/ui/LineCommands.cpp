/*
 * Starts line runs for the main window and the line window, and exports line results as CSV. Both
 * starts meet in RunLineCalculationFor, which takes the run guard, gives the calculation its host
 * and turns a stop or a refusal into an empty result. LineRunWindowHost is the way back from the
 * calculation to the windows: progress, pauses for events and the main window's data connection go
 * through it. ChooseCsvFile serves the exports of both windows.
 */
#include "line/ui/LineCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>

#include "calc/NumberEntry.h"
#include "line/LineCsv.h"
#include "line/ui/Form10.h"
#include "patterns/PatternLoading.h"
#include "patterns/PatternLookup.h"
#include "platform/Text.h"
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

constexpr int kTabOrientation = 2;
const QString kExportTitle = QStringLiteral("Export to CSV file");

void ShowMessage(const WindowServices& services, QWidget* parent, const QString& text) {
    services.Dialogs.message(parent, text, ProgramTitle(services.State.Calculation.NationalVariant),
                             UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
}

QString NoReferenceLevelMessage(const QStringList& names) {
    return QStringLiteral("No reference level covers the frequency of %1: its exposure quotients are 0.")
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace

std::optional<std::filesystem::path> ChooseCsvFile(QWidget* parent, UserDialogs& dialogs,
                                                   const std::filesystem::path& workingDirectory) {
    // An empty result covers both a cancelled dialog and a declined overwrite, so callers simply
    // return on it.
    const std::optional<QString> chosen =
        dialogs.saveFile(parent, kExportTitle, QString::fromStdString(workingDirectory.string()),
                         QStringLiteral("CSV file - CSV|*.csv"), QString());
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    // The existence test and the question use the path that CsvPathFor returns and not the raw
    // choice, since that is the file to be written.
    const QString path = CsvPathFor(*chosen);
    const std::filesystem::path target = path.toStdString();
    std::error_code error;
    // With the error_code overload a failed query gives false and no exception; the path then
    // counts as new and no question is asked.
    if (std::filesystem::exists(target, error)) {
        // The old file stays until the new one is complete.
        const UserDialogs::Answer answer =
            dialogs.message(parent, QStringLiteral("File exists!\r%1\r Overwrite ?").arg(path), kExportTitle,
                            UserDialogs::Buttons::YesNo, UserDialogs::Icon::Critical);
        if (answer != UserDialogs::Answer::Yes)
            return std::nullopt;
    }
    return target;
}

// The run names every missing pattern file in one message of its own: its lookups stay quiet.
ProjectParts LineRunParts(const WindowServices& services) {
    return services.Main.QuietProjectParts();
}

LineRunWindowHost::LineRunWindowHost(const WindowServices& services, QProgressBar* progress)
    : services_(services), progress_(progress) {}

void LineRunWindowHost::StartProgress(int maximum) {
    progress_->setRange(0, maximum);
    progress_->setValue(0);
    progress_->show();
}

void LineRunWindowHost::Progress(int rowsDone) {
    progress_->setValue(rowsDone);
}

// The flag is tested after the events, because the close that sets it arrives among them. The
// exception unwinds the calculation, and RunLineCalculationFor or showRun catches it.
void LineRunWindowHost::ProcessEvents() {
    QCoreApplication::processEvents();
    if (stopRequested)
        throw LineRunStopped();
}

// Input is held for as long as the local object lives, that is, during this one call.
// stopRequested is not tested here, so a stop waits for the next ProcessEvents.
void LineRunWindowHost::ProcessEventsHoldingInput() {
    const HeldInput held;
    QCoreApplication::processEvents();
}

// Tab 1's line-results connection lets go of Systems2 while the run rewrites it, and binds the new rows
// afterwards (only while tab 1 is shown).
void LineRunWindowHost::ReleaseLineResults() {
    services_.Main.ReleaseLineResults();
}

void LineRunWindowHost::BindLineResults() {
    services_.Main.BindLineResults();
}

void LineRunWindowHost::RecomputeEverySource() {
    services_.Main.RecomputeEverySource();
}

std::optional<LineRun> RunLineCalculationFor(const WindowServices& services, QWidget* window,
                                             LineRunWindowHost& host, const LineRunRequest& request) {
    AppState& state = services.State;
    // The hold refuses a second run, or a run during another guarded command, and is released by
    // its destructor on every way out that does not reset it earlier.
    std::optional<RunGuard::Hold> running = state.Runs.Take(RunKind::Line);
    if (!running) {
        ShowMessage(services, window, state.Runs.RefusalMessage());
        return std::nullopt;
    }
    // The run ends before its messages are shown.
    ProjectParts parts = LineRunParts(services);
    std::optional<LineRun> run;
    try {
        const WaitCursor cursor;
        // Bar and cursor belong to the try block, so by the time a handler below shows a message,
        // unwinding has already hidden the one and restored the other.
        struct HideBar {
            QProgressBar* bar;
            ~HideBar() { bar->hide(); }
        } hideBar{host.ProgressBar()};
        (void)hideBar;
        run = RunLineCalculation(services.Session, parts, state.Line, request, host);
    } catch (const LineRunStopped&) {
        // A stop was asked for by closing the window, so it ends without a message.
        return std::nullopt;
    } catch (const LineRunRefused& refused) {
        // The guard is given back before the message box opens, so that other commands are not
        // refused while it waits for an answer.
        running.reset();
        ShowMessage(services, window, refused.description());
        return std::nullopt;
    }
    running.reset();
    // Reached only by a completed run; a stopped or refused one leaves the project's former height
    // in place.
    state.Project.MaxSourceHeight = run->MaxSourceHeight;
    if (!run->NoReferenceLevel.isEmpty())
        ShowMessage(services, window, NoReferenceLevelMessage(run->NoReferenceLevel));
    return run;
}

void OpenLineWindow(const WindowServices& services) {
    // Like the main window's other commands, it waits for a project; a window left open when the project
    // goes shows its top view's axes alone and takes no input.
    if (!services.Session.IsOpen())
        return;
    services.Main.ShowTab(kTabOrientation);
    // The window is created with the main window as parent. It is shown before FocusFirstBox,
    // which activates it and moves the focus.
    Form10& window = services.Windows.show<Form10>(
        QStringLiteral("Form10"), [&] { return new Form10(services, &services.Main.Widget()); });
    window.FocusFirstBox();
}

void RunMainLineCalculation(const WindowServices& services, const MainLineRunControls& controls) {
    if (!services.Session.IsOpen())
        return; // the line belongs to a project
    QWidget* main = &services.Main.Widget();
    QString from = controls.from->text();
    QString to = controls.to->text();
    QString step = controls.step->text();
    LineRunRequest request{ParseNumber(from), ParseNumber(to), ParseNumber(step), false};
    // Checked before anything on the screen changes, so wrong input leaves the stale note visible
    // and the run guard untouched.
    if (!IsValidLineRange(request.from, request.to, request.step)) {
        ShowMessage(services, main, WrongLineDataMessage());
        return;
    }
    controls.staleNote->hide();
    // Repainting at once makes the note disappear before the calculation occupies the thread.
    controls.staleNote->repaint();
    LineRunWindowHost host(services, controls.progress);
    // The returned run is not used here. The focus moves on afterwards whether the run completed,
    // was refused or was stopped.
    RunLineCalculationFor(services, main, host, request);
    controls.focusAfter->setFocus(Qt::OtherFocusReason);
}

void ExportSourceLineResults(const WindowServices& services) {
    ProjectSession& session = services.Session;
    if (!session.IsOpen())
        return;
    std::vector<std::pair<float, float>> rows;
    if (session.HasCurrent()) {
        // The first field of the current source is the name its rows are filed under in Systems2.
        // It is bound as a parameter, so quotes in a name cannot break the query; a null name
        // searches for the empty string.
        const db::Value name = session.Field(0);
        auto lineRows = session.Database().OpenRecordset(
            QStringLiteral("SELECT * FROM Systems2 WHERE Systemname = ? ORDER BY OdlPoziom"),
            {name.isNull() ? QString() : name.toString()});
        for (; !lineRows->IsEof(); lineRows->MoveNext()) {
            const db::Value distance = lineRows->Field(QStringLiteral("OdlPoziom"));
            const db::Value density = lineRows->Field(QStringLiteral("FM_S"));
            // Each row is a pair of distance and density, sorted by distance through the query. A
            // null in either becomes 0, so the row is kept.
            rows.emplace_back(distance.isNull() ? 0.0f : distance.toFloat(),
                              density.isNull() ? 0.0f : density.toFloat());
        }
    }
    // No current source and a source without rows both end here, before a file name is asked for.
    if (rows.empty()) {
        ShowMessage(
            services, &services.Main.Widget(),
            QStringLiteral("This source has no line results to export: run the line calculations first."));
        return;
    }
    AppState& state = services.State;
    const std::optional<std::filesystem::path> target =
        ChooseCsvFile(&services.Main.Widget(), services.Dialogs, state.Settings.WorkingDirectory);
    if (!target)
        return;
    // The wait cursor starts after the dialogs are answered and ends with the method, also when
    // writing throws.
    const WaitCursor cursor;
    WriteCsvFile(*target, SourceLineCsvText(rows, CsvSeparator(state.Settings.CsvSeparatorCode)));
}

} // namespace vorlanta::ui
