#include "line/ui/LineCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>

#include "app/AppState.h"
#include "app/StartUp.h"
#include "app/ui/Form1.h"
#include "line/LineCsv.h"
#include "line/ui/Form10.h"
#include "patterns/PatternLoading.h"
#include "patterns/PatternLookup.h"
#include "platform/Text.h"
#include "platform/ui/UserDialogs.h"
#include "project/ui/ProjectCommands.h"

namespace vorlanta::ui {

namespace {

constexpr int kTabOrientation = 2;
const QString kExportTitle = QStringLiteral("Export to CSV file");

// The wait cursor for the whole program while it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void ShowMessage(Form1& form, QWidget* parent, const QString& text) {
    form.Dialogs().message(parent, text, ProgramTitle(form.State().Calculation.NationalVariant),
                           UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
}

QString NoReferenceLevelMessage(const QStringList& names) {
    return QStringLiteral("No reference level covers the frequency of %1: its exposure quotients are 0.")
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace

std::optional<std::filesystem::path> ChooseCsvFile(QWidget* parent, UserDialogs& dialogs,
                                                   const std::filesystem::path& workingDirectory) {
    const std::optional<QString> chosen =
        dialogs.saveFile(parent, kExportTitle, QString::fromStdString(workingDirectory.string()),
                         QStringLiteral("CSV file - CSV|*.csv"), QString());
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const QString path = CsvPathFor(*chosen);
    const std::filesystem::path target = path.toStdString();
    std::error_code error;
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
ProjectParts LineRunParts(Form1& form) {
    return form.Project().Parts(/*quietLookup=*/true);
}

LineRunWindowHost::LineRunWindowHost(Form1& form, QProgressBar* progress)
    : form_(form), progress_(progress) {}

void LineRunWindowHost::StartProgress(int maximum) {
    progress_->setRange(0, maximum);
    progress_->setValue(0);
    progress_->show();
}

void LineRunWindowHost::Progress(int rowsComputed) {
    progress_->setValue(rowsComputed);
}

void LineRunWindowHost::ProcessEvents() {
    QCoreApplication::processEvents();
    if (stopRequested)
        throw LineRunStopped();
}

// Tab 1's line-results connection lets go of Systems2 while the run rewrites it, and binds the new rows
// afterwards (only while tab 1 is shown).
void LineRunWindowHost::ReleaseLineResults() {
    form_.ReleaseLineResults();
}

void LineRunWindowHost::BindLineResults() {
    form_.BindLineResults();
}

void LineRunWindowHost::RecomputeEverySource() {
    form_.Project().RecomputeEverySourceForGroundReflection();
}

std::optional<LineRun> RunLineCalculationFor(Form1& form, QWidget* window, LineRunWindowHost& host,
                                             const LineRunRequest& request) {
    AppState& state = form.State();
    std::optional<RunGuard::Hold> running = state.Runs.Take(RunKind::Line);
    if (!running) {
        ShowMessage(form, window, state.Runs.RefusalMessage());
        return std::nullopt;
    }
    // The run ends before its messages are shown.
    ProjectParts parts = LineRunParts(form);
    std::optional<LineRun> run;
    try {
        const WaitCursor cursor;
        struct HideBar {
            QProgressBar* bar;
            ~HideBar() { bar->hide(); }
        } hideBar{host.ProgressBar()};
        (void)hideBar;
        run = RunLineCalculation(form.Project().Session(), parts, state.Line, request, host);
    } catch (const LineRunStopped&) {
        return std::nullopt;
    } catch (const LineRunRefused& refused) {
        running.reset();
        ShowMessage(form, window, refused.description());
        return std::nullopt;
    }
    running.reset();
    state.Project.MaxSourceHeight = run->MaxSourceHeight;
    if (!run->NoReferenceLevel.isEmpty())
        ShowMessage(form, window, NoReferenceLevelMessage(run->NoReferenceLevel));
    return run;
}

void OpenLineWindow(Form1& form) {
    // Like the main window's other commands, it waits for a project; a window left open when the project
    // goes shows its top view's axes alone and takes no input.
    if (!form.Project().Session().IsOpen())
        return;
    form.Controls().SSTab1->setCurrentIndex(kTabOrientation);
    Form10& window =
        form.Windows().show<Form10>(QStringLiteral("Form10"), [&] { return new Form10(form, &form); });
    window.FocusFirstBox();
}

void RunMainLineCalculation(Form1& form) {
    if (!form.Project().Session().IsOpen())
        return; // the line belongs to a project
    const Form1Controls& c = form.Controls();
    QString from = c.Text44->text();
    QString to = c.Text45->text();
    QString step = c.Text46->text();
    LineRunRequest request{form.Liczba(from), form.Liczba(to), form.Liczba(step), false};
    if (!IsValidLineRange(request.from, request.to, request.step)) {
        ShowMessage(form, &form, WrongLineDataMessage());
        return;
    }
    c.Label126->hide();
    c.Label126->repaint();
    LineRunWindowHost host(form, c.ProgressBar1);
    RunLineCalculationFor(form, &form, host, request);
    c.DBGrid3->setFocus(Qt::OtherFocusReason);
}

void ExportSourceLineResults(Form1& form) {
    ProjectSession& session = form.Project().Session();
    if (!session.IsOpen())
        return;
    std::vector<std::pair<float, float>> rows;
    if (session.HasCurrent()) {
        const db::Value name = session.Field(0);
        auto lineRows = session.Database().OpenRecordset(
            QStringLiteral("SELECT * FROM Systems2 WHERE Systemname = ? ORDER BY OdlPoziom"),
            {name.isNull() ? QString() : name.toString()});
        for (; !lineRows->IsEof(); lineRows->MoveNext()) {
            const db::Value distance = lineRows->Field(QStringLiteral("OdlPoziom"));
            const db::Value density = lineRows->Field(QStringLiteral("FM_S"));
            rows.emplace_back(distance.isNull() ? 0.0f : distance.toFloat(),
                              density.isNull() ? 0.0f : density.toFloat());
        }
    }
    if (rows.empty()) {
        ShowMessage(
            form, &form,
            QStringLiteral("This source has no line results to export: run the line calculations first."));
        return;
    }
    AppState& state = form.State();
    const std::optional<std::filesystem::path> target =
        ChooseCsvFile(&form, form.Dialogs(), state.Settings.WorkingDirectory);
    if (!target)
        return;
    const WaitCursor cursor;
    WriteCsvFile(*target, SourceLineCsvText(rows, CsvSeparator(state.Settings.CsvSeparatorCode)));
}

} // namespace vorlanta::ui
