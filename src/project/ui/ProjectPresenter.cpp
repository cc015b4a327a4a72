#include "project/ui/ProjectPresenter.h"

#include <algorithm>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <filesystem>
#include <optional>
#include <system_error>

#include "patterns/PatternLoading.h"
#include "patterns/PatternLookup.h"
#include "platform/Error.h"
#include "platform/RunGuard.h"
#include "platform/Text.h"
#include "platform/db/Database.h"
#include "platform/ui/BoxEvents.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/InputHold.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/RecordsetTableModel.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UserDialogs.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "program/ui/WindowServices.h"
#include "project/SourceRows.h"

namespace vorlanta::ui {

namespace {

constexpr int kTabSources = 0;
constexpr int kTabSelectedSource = 1;

const QString kNoSourceSelected = QStringLiteral("Selected source");

bool FileExists(const QString& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path.toStdString()), ec);
}

// Sets a flag for the lifetime of the object and puts the old value back afterwards.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

} // namespace

// A project command's work as the user sees it: the run guard held (every other command is refused),
// the user's clicks, keys and the closing of windows kept away from every window while events pass (a
// message box shown meanwhile still takes its answer), pending events let through every 20 ms so that
// the windows keep painting, and the status bar's progress bar shown once the work has taken half a
// second. Everything is put back when it ends, by a failure as well.
class LongProjectCommand {
public:
    LongProjectCommand(RunGuard::Hold hold, QProgressBar* bar, qint64 showAfterMs)
        : hold_(std::move(hold)), bar_(bar), showAfterMs_(showAfterMs) {
        progress_.stepDone = [this](int done, int total) {
            done_ = done;
            total_ = total;
            ShowProgress();
        };
        progress_.letEventsThrough = [this] { LetEventsThrough(); };
        statements_.emplace([this] {
            ShowProgress();
            LetEventsThrough();
        });
        started_.start();
        sinceEvents_.start();
        held_.emplace();
    }
    ~LongProjectCommand() {
        statements_.reset();
        held_.reset();
        if (bar_)
            bar_->hide();
        // The menu the command was chosen from closed as it started, and the window system may hand it
        // the activation late, while events pass: a hidden window never keeps it from the window that had
        // it.
        QWidget* active = QApplication::activeWindow();
        if (active_ && active_->isVisible() && active != active_ && (!active || !active->isVisible()))
            QApplication::setActiveWindow(active_);
    }
    LongProjectCommand(const LongProjectCommand&) = delete;
    LongProjectCommand& operator=(const LongProjectCommand&) = delete;

    const ProjectProgress* Progress() const { return &progress_; }

private:
    static constexpr qint64 kEventsEveryMs = 20;
    // A command that ends sooner lets no event through at all, and so runs exactly as it always has.
    static constexpr qint64 kFirstEventsAfterMs = 100;

    void ShowProgress() {
        if (!bar_ || total_ <= 0 || (bar_->isHidden() && started_.elapsed() < showAfterMs_))
            return;
        if (bar_->maximum() != total_ || bar_->minimum() != 0)
            bar_->setRange(0, total_);
        bar_->setValue(std::clamp(done_, 0, total_));
        bar_->show();
    }
    void LetEventsThrough() {
        if (started_.elapsed() < kFirstEventsAfterMs || sinceEvents_.elapsed() < kEventsEveryMs)
            return;
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }

    RunGuard::Hold hold_; // let go last
    QPointer<QProgressBar> bar_;
    qint64 showAfterMs_; // how long the work runs before its bar shows
    QPointer<QWidget> active_ = QApplication::activeWindow();
    ProjectProgress progress_;
    std::optional<db::StatementProgress> statements_;
    std::optional<HeldInput> held_; // a message box the command shows takes its own input
    QElapsedTimer started_;
    QElapsedTimer sinceEvents_;
    int done_ = 0;
    int total_ = 0;
};

LineResultsGridLayout LineResultsLayoutFor(int fieldCount) {
    if (fieldCount <= 20)
        return {4, 9, 15};
    return {17, 22, 30};
}

ProjectPresenter::ProjectPresenter(WindowServices& services, const ProjectControls& controls,
                                   const HandlerGuard& guard)
    : QObject(nullptr), services_(services), controls_(controls), session_(services.Session),
      sources_(new RecordsetTableModel(guard, this)), lineResults_(new RecordsetTableModel(guard, this)) {
    const ProjectControls& c = controls_;
    BindGrid(c.DBGrid1, sources_);
    BindGrid(c.DBGrid3, sources_);
    BindGrid(c.DBGrid2, lineResults_);

    // Every box bound to a field of the current source (copy 1, the mirror on tab 1, never stores; the
    // result boxes show what is stored until the recalculation writes its own text).
    const auto bind = [this](const QString& box, int copy, RecordsetTableModel& model, const QString& field,
                             bool readOnly) -> FieldBinding& {
        QWidget* control = services_.Main.Widget().findChild<QWidget*>(ControlName(box, copy));
        FieldBinding* binding = nullptr;
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            binding = &BindField(edit, model, field);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            binding = &BindField(combo, model, field);
        else
            throw Error(QStringLiteral("The main window has no box '%1'.").arg(ControlName(box, copy)));
        binding->setReadOnly(readOnly);
        return *binding;
    };
    for (const SourceField& field : vorlanta::SourceFields()) {
        const struct {
            unsigned copies;
            int copy;
            bool readOnly;
        } places[] = {
            {SingleBox, -1, false}, {MainTab, 0, false}, {PlacingTab, 2, false}, {MirrorTab, 1, true}};
        for (const auto& place : places)
            if (field.copies & place.copies)
                bindings_.push_back(&bind(field.box, place.copy, *sources_, field.def.name, place.readOnly));
    }
    // The mirror's boxes of the line point selected in DBGrid2.
    for (const LineRowField& field : LineRowFields())
        if (!field.mirrorBox.isEmpty())
            bind(field.mirrorBox, 1, *lineResults_, field.def.name, true);

    connect(sources_, &RecordsetTableModel::currentRowChanged, this, guard.slot([this] {
        if (!quiet_)
            SelectionWork();
    }));
    // A cell edited in a grid or a box stored into the working copy is an unsaved change.
    connect(sources_, &QAbstractItemModel::dataChanged, this, [this] {
        if (!quiet_ && session_.IsOpen())
            session_.MarkChanged();
    });
    connect(lineResults_, &RecordsetTableModel::currentRowChanged, this, guard.slot([this] {
        if (!quiet_)
            services_.Main.Recalculate(); // at the line point now current
    }));
    HandleBoxEvents(c.DBGrid1,
                    {.keyPress = [this](int key) { return SourceGridKey(key, true); },
                     .gotFocus = [this] { Dbgrid1GotFocus(); }},
                    guard);
    HandleBoxEvents(c.DBGrid3, {.keyPress = [this](int key) { return SourceGridKey(key, false); }}, guard);
}

ProjectPresenter::~ProjectPresenter() {
    const FlagScope quiet(quiet_);
    lineResults_->setRecordset(nullptr);
    sources_->setRecordset(nullptr);
    session_.Release();
}

// --- Parts of the program's state ------------------------------------------------------------------

ProjectParts ProjectPresenter::Parts(bool quietLookup) {
    AppState& state = services_.State;
    return ProjectParts{state.Totals,
                        state.CurrentPattern,
                        state.PatternTexts,
                        state.Limits,
                        state.Calculation,
                        state.Charts,
                        state.Settings.WorkingDirectory,
                        state.Settings.DatabasePassword,
                        ToWindows1252(state.Settings.PatternScrambleKey),
                        [this, quietLookup](const QString& fileName, int showMessage,
                                            const PatternPlaces& places, PatternMemory& pattern) {
                            return LoadLibraryPattern(fileName, quietLookup ? 0 : showMessage, places,
                                                      pattern);
                        }};
}

bool ProjectPresenter::LoadLibraryPattern(const QString& fileName, int showMessage,
                                          const PatternPlaces& places, PatternMemory& pattern) {
    AppState& state = services_.State;
    QString name = fileName; // the lookup may replace it by the path where the file was found
    const auto show = [this](const QString& text) { ShowMessage(text); };
    if (!FindPatternFile(name, showMessage, places, show))
        return false;
    const PatternFileLoad load = TryLoadPatternFile(name, 0, pattern, state.PatternTexts, places,
                                                    ToWindows1252(state.Settings.PatternScrambleKey));
    // Said as a file found nowhere is: the source that is current names it.
    if (load == PatternFileLoad::WithoutGain && showMessage == 1 && session_.IsOpen() &&
        session_.HasCurrent()) {
        const db::Value source = session_.Field(0);
        ShowMessage(PatternsNotFoundMessage(
            {{session_.CurrentPosition(), source.isNull() ? QString() : source.toString(), fileName, true}}));
    }
    return load == PatternFileLoad::Loaded;
}

std::unique_ptr<LongProjectCommand> ProjectPresenter::BeginLongCommand() {
    std::optional<RunGuard::Hold> hold = services_.Runs.Take(RunKind::Project);
    if (!hold)
        return nullptr;
    return std::make_unique<LongProjectCommand>(std::move(*hold), controls_.ProgressBar3,
                                                progressShownAfterMs_);
}

// The grids read the working copy as they paint (a row written since they read it is read again), which
// must never happen within one of the command's statements: they let go of it while events pass, and the
// command's end binds them again (FollowSessionRow), also after a failure.
void ProjectPresenter::LetGoOfSourceGrids() {
    ReleaseLineResults();
    const FlagScope quiet(quiet_);
    sources_->setRecordset(nullptr);
}

ProjectParts ProjectPresenter::CommandParts(const LongProjectCommand* command) {
    ProjectParts parts = Parts();
    if (command)
        parts.progress = command->Progress();
    return parts;
}

// A run rewrites the working copy's rows and reads the source list while it lets the window answer: the
// commands that would change or replace what it uses wait for its end.
bool ProjectPresenter::RefusedWhileRunning() {
    return services_.RefusedWhileRunning();
}

void ProjectPresenter::ShowMessage(const QString& text) {
    services_.Dialogs.message(&services_.Main.Widget(), text,
                              ProgramTitle(services_.State.Calculation.NationalVariant),
                              UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
}

bool ProjectPresenter::GroundReflection() const {
    return controls_.Check1->isChecked();
}

QString ProjectPresenter::ProjectFilter() const {
    return QStringLiteral("File project - EXP|*.exp");
}

QString ProjectPresenter::WorkingFolder() const {
    return QString::fromStdString(services_.State.Settings.WorkingDirectory.string());
}

bool ProjectPresenter::MayOverwrite() {
    return services_.Dialogs.message(&services_.Main.Widget(), QStringLiteral("File exists. Overwrite ?"),
                                     QStringLiteral("New file"), UserDialogs::Buttons::YesNo,
                                     UserDialogs::Icon::Critical) == UserDialogs::Answer::Yes;
}

// --- New and Open -----------------------------------------------------------------------------------

void ProjectPresenter::New() {
    if (RefusedWhileRunning())
        return;
    if (!MayDiscardProject())
        return;
    const std::optional<QString> path =
        services_.Dialogs.saveFile(&services_.Main.Widget(), QStringLiteral("Create new file"),
                                   WorkingFolder(), ProjectFilter(), QString());
    if (!path)
        return;
    if (FileExists(*path) && !MayOverwrite())
        return;
    DetachWindow();
    try {
        const std::unique_ptr<LongProjectCommand> command = BeginLongCommand();
        ProjectParts parts = CommandParts(command.get());
        TakeReport(NewProject(session_, parts, *path, GroundReflection()));
    } catch (...) {
        ShowNoProject();
        throw;
    }
    session_.project().MaxSourceHeight = session_.HighestSourceHeight();
    selected_.reset(); // its source becomes current
    ShowOpenProject();
    SetTitle(*path);
}

void ProjectPresenter::Open() {
    if (RefusedWhileRunning())
        return;
    if (!MayDiscardProject())
        return;
    QTabWidget* tabs = controls_.SSTab1;
    const bool tabsShown = !tabs->isHidden();
    tabs->setCurrentIndex(kTabSources);
    tabs->hide();
    const std::optional<QString> path = services_.Dialogs.openFile(
        &services_.Main.Widget(), QStringLiteral("Open file"), WorkingFolder(), ProjectFilter());
    if (!path) {
        tabs->setVisible(tabsShown);
        return;
    }
    DetachWindow();
    OpenOutcome outcome;
    try {
        const std::unique_ptr<LongProjectCommand> command = BeginLongCommand();
        ProjectParts parts = CommandParts(command.get());
        outcome = OpenProject(session_, parts, *path);
    } catch (...) {
        ShowNoProject();
        throw;
    }
    emit chartMemoryEmptied(); // the chart memory went with the old project; its list goes too
    TakeReport(outcome.recompute);
    session_.project().MaxSourceHeight = session_.HighestSourceHeight();
    // The first source becomes current: a missing pattern file of it is named in the one message below
    // that names every source whose file is missing, and not again by its selection.
    selected_ = CurrentSelection();
    ShowOpenProject();
    SetTitle(*path);
    if (!outcome.limitsMessage.isEmpty())
        ShowMessage(outcome.limitsMessage);
    const QString missingPatterns = PatternsNotFoundMessage(outcome.recompute.patternUnavailable);
    if (!missingPatterns.isEmpty())
        ShowMessage(missingPatterns);
    const ProjectControls& c = controls_;
    if (session_.RowCount() == 0) {
        // No source: the all-sources thermal quotients read 0.
        c.Text36->setText(QStringLiteral("0.00"));
        c.Text38->setText(QStringLiteral("0.00"));
    }
    c.DBGrid1->setFocus(Qt::OtherFocusReason);
}

// --- Save and Save as -------------------------------------------------------------------------------

void ProjectPresenter::Save() {
    if (RefusedWhileRunning())
        return;
    if (!session_.IsOpen())
        return;
    const QString path = session_.project().ProjectPath;
    if (FileExists(path) && !MayOverwrite())
        return;
    StoreChangedBoxes();
    controls_.DBGrid1->setFocus(Qt::OtherFocusReason);
    WriteProjectFile([this](ProjectParts& parts) { SaveProject(session_, parts, GroundReflection()); });
    services_.Main.RebindShownTab(controls_.SSTab1->currentIndex());
}

// Save and Save as: the window lets go of the working copy while the file is written, then shows it bound
// again, also after a failure (the project stays open), or shows no project when it could not be bound.
void ProjectPresenter::WriteProjectFile(const std::function<void(ProjectParts&)>& write) {
    DetachWindow();
    try {
        const std::unique_ptr<LongProjectCommand> command = BeginLongCommand();
        ProjectParts parts = CommandParts(command.get());
        write(parts);
    } catch (...) {
        if (session_.IsOpen())
            ShowBoundWorkingCopy();
        else
            ShowNoProject();
        throw;
    }
    ShowBoundWorkingCopy();
}

void ProjectPresenter::SaveAs() {
    if (RefusedWhileRunning())
        return;
    if (!session_.IsOpen())
        return;
    const ProjectControls& c = controls_;
    c.DBGrid1->setFocus(Qt::OtherFocusReason);
    const std::optional<QString> path = services_.Dialogs.saveFile(
        &services_.Main.Widget(), QStringLiteral("Save as ..."), WorkingFolder(), ProjectFilter(), QString());
    if (!path)
        return;
    if (FileExists(*path) && !MayOverwrite())
        return;
    StoreChangedBoxes();
    c.DBGrid1->setFocus(Qt::OtherFocusReason);
    WriteProjectFile(
        [this, &path](ProjectParts& parts) { SaveProjectAs(session_, parts, *path, GroundReflection()); });
    services_.Main.RebindShownTab(controls_.SSTab1->currentIndex());
    SetTitle(*path);
}

// --- The source commands ----------------------------------------------------------------------------

void ProjectPresenter::AddSource() {
    RunNewSourceCommand([](ProjectSession& session, ProjectParts& parts, bool groundReflection) {
        AddNewSource(session, parts, groundReflection);
    });
}

void ProjectPresenter::CopySource() {
    RunNewSourceCommand([](ProjectSession& session, ProjectParts& parts, bool groundReflection) {
        vorlanta::CopySource(session, parts, groundReflection);
    });
}

void ProjectPresenter::RunNewSourceCommand(
    const std::function<void(ProjectSession&, ProjectParts&, bool groundReflection)>& command) {
    if (RefusedWhileRunning())
        return;
    if (!session_.IsOpen())
        return;
    StoreChangedBoxes();
    try {
        const std::unique_ptr<LongProjectCommand> longCommand = BeginLongCommand();
        if (longCommand)
            LetGoOfSourceGrids();
        ProjectParts parts = CommandParts(longCommand.get());
        command(session_, parts, GroundReflection());
    } catch (...) {
        FollowSessionRow();
        throw;
    }
    session_.project().MaxSourceHeight = session_.HighestSourceHeight();
    FollowSessionRow();
    controls_.DBGrid1->setFocus(Qt::OtherFocusReason);
}

void ProjectPresenter::RemoveSource() {
    if (RefusedWhileRunning())
        return;
    if (!MayRemoveSource(session_))
        return;
    if (services_.Dialogs.message(&services_.Main.Widget(), QStringLiteral("Delete source?"),
                                  QStringLiteral("Deleting source"), UserDialogs::Buttons::YesNo,
                                  UserDialogs::Icon::Critical) != UserDialogs::Answer::Yes)
        return;
    try {
        const std::unique_ptr<LongProjectCommand> command = BeginLongCommand();
        if (command)
            LetGoOfSourceGrids();
        ProjectParts parts = CommandParts(command.get());
        vorlanta::RemoveSource(session_, parts, GroundReflection());
    } catch (...) {
        FollowSessionRow();
        throw;
    }
    session_.project().MaxSourceHeight = session_.HighestSourceHeight();
    FollowSessionRow();
}

void ProjectPresenter::RecomputeEverySourceForGroundReflection() {
    if (!session_.IsOpen())
        return;
    // Two sources may share a name: the source comes back by its position.
    const int remembered = session_.CurrentPosition();
    try {
        // Without the guard (and as before) when a run that holds it recomputes every source as its own
        // step.
        const std::unique_ptr<LongProjectCommand> command = BeginLongCommand();
        if (command)
            LetGoOfSourceGrids();
        ProjectParts parts = CommandParts(command.get());
        TakeReport(RecomputeEverySource(session_, parts, GroundReflection()));
        if (remembered >= 0 && remembered < session_.RowCount())
            session_.MoveTo(remembered);
    } catch (...) {
        FollowSessionRow();
        throw;
    }
    FollowSessionRow();
    if (session_.RowCount() == 0) {
        const ProjectControls& c = controls_;
        c.Text36->setText(QStringLiteral("0.00"));
        c.Text38->setText(QStringLiteral("0.00"));
    }
}

// --- Unsaved changes --------------------------------------------------------------------------------

bool ProjectPresenter::MayDiscardProject() {
    StoreChangedBoxes();
    if (!session_.IsOpen() || !session_.HasUnsavedChanges())
        return true;
    const UserDialogs::Answer answer =
        services_.Dialogs.message(&services_.Main.Widget(), QStringLiteral("Save changes to the project?"),
                                  ProgramTitle(services_.State.Calculation.NationalVariant),
                                  UserDialogs::Buttons::YesNoCancel, UserDialogs::Icon::Question);
    if (answer == UserDialogs::Answer::Cancel)
        return false;
    if (answer != UserDialogs::Answer::Yes)
        return true;
    // The user asked for the save: their own file is replaced without a second question.
    controls_.DBGrid1->setFocus(Qt::OtherFocusReason);
    WriteProjectFile([this](ProjectParts& parts) { SaveProject(session_, parts, GroundReflection()); });
    return true;
}

// --- The outcome on the window ----------------------------------------------------------------------

void ProjectPresenter::DetachWindow() {
    ReleaseLineResults();
    {
        const FlagScope quiet(quiet_);
        sources_->setRecordset(nullptr);
    }
    const ProjectControls& c = controls_;
    for (DataControl* data : {c.Data1, c.Data3, c.HRP_VRP_header, c.HRP_VRP})
        data->Unbind();
}

void ProjectPresenter::ShowBoundWorkingCopy() {
    const QString workingCopy = QString::fromStdString(session_.WorkingCopyPath().string());
    const ProjectControls& c = controls_;
    c.Data1->DatabaseName = workingCopy;
    c.Data1->RecordSource = QStringLiteral("Systems");
    c.HRP_VRP_header->DatabaseName = workingCopy;
    c.HRP_VRP_header->RecordSource = QString::fromLatin1(kPatternHeaderQuery);
    c.HRP_VRP->DatabaseName = workingCopy;
    c.HRP_VRP->RecordSource = QString::fromLatin1(kPatternPointQuery);
    ShowGeneralData();
    FollowSessionRow();
    HideAllButNameColumn();
}

void ProjectPresenter::ShowOpenProject() {
    const ProjectControls& c = controls_;
    c.SSTab1->show();
    for (QWidget* input : controls_.projectInputs)
        input->setEnabled(input != c.Text51);
    c.Text21->setEnabled(true);
    for (QLineEdit* box : c.Text40to43)
        box->setEnabled(true);
    c.eAddSystem->setEnabled(true);
    c.eDeleteSystem->setEnabled(true);
    c.ePrintSystem->menuAction()->setEnabled(true);
    ShowBoundWorkingCopy();
    c.eCopy->setEnabled(true);
}

void ProjectPresenter::ShowNoProject() {
    DetachWindow();
    session_.Release();
    selected_.reset();
    const ProjectControls& c = controls_;
    services_.Main.Widget().setWindowTitle(ProgramTitle(services_.State.Calculation.NationalVariant));
    c.SSTab1->setCurrentIndex(kTabSources);
    c.SSTab1->hide();
    SetSelectedSourceCaption(kNoSourceSelected);
    for (QWidget* input : controls_.projectInputs)
        input->setEnabled(false);
    c.eAddSystem->setEnabled(false);
    c.eDeleteSystem->setEnabled(false);
    c.ePrintSystem->menuAction()->setEnabled(false);
    for (QLineEdit* box :
         {c.Text47, c.Text44, c.Text45, c.Text46, c.Text21, c.Text54, c.Text55, c.Text56, c.Text61})
        box->clear();
}

void ProjectPresenter::SetSelectedSourceCaption(const QString& caption) {
    QString shown = caption;
    controls_.SSTab1->setTabText(kTabSelectedSource, shown.replace(QLatin1Char('&'), QLatin1String("&&")));
}

QString ProjectPresenter::SelectedSourceCaption() const {
    return controls_.SSTab1->tabText(kTabSelectedSource).replace(QLatin1String("&&"), QLatin1String("&"));
}

void ProjectPresenter::SetTitle(const QString& path) {
    services_.Main.Widget().setWindowTitle(ProgramTitle(services_.State.Calculation.NationalVariant) +
                                           QStringLiteral(" - ") + path);
}

void ProjectPresenter::ShowGeneralData() {
    const ProjectControls& c = controls_;
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {c.Text47, "PointHeight"}, {c.Text44, "PointFrom"}, {c.Text45, "PointTo"},
        {c.Text46, "PointStep"},   {c.Text21, "Pkt1X"},     {c.Text54, "Pkt1Y"},
        {c.Text55, "Pkt2X"},       {c.Text56, "Pkt2Y"},     {c.Text61, "LimitsFile"}};
    for (const auto& [box, field] : boxes)
        box->setText(
            FieldText(session_.GeneralField(QString::fromLatin1(field)), sources_->decimalSeparator()));
}

void ProjectPresenter::HideAllButNameColumn() {
    const ProjectControls& c = controls_;
    for (int column = 0; column < sources_->columnCount(); ++column) {
        c.DBGrid1->setColumnHidden(column, column != 0);
        c.DBGrid3->setColumnHidden(column, false);
    }
}

void ProjectPresenter::StoreChangedBoxes() {
    if (!session_.IsOpen())
        return;
    for (FieldBinding* binding : bindings_)
        binding->store(); // only what the user changed
}

void ProjectPresenter::StoreBox(QWidget* box) {
    if (!session_.IsOpen())
        return;
    for (FieldBinding* binding : bindings_)
        if (binding->parent() == box)
            binding->store();
}

void ProjectPresenter::FollowSessionRow() {
    if (!session_.IsOpen()) {
        const FlagScope quiet(quiet_);
        sources_->setRecordset(nullptr);
        return;
    }
    {
        const FlagScope quiet(quiet_);
        sources_->setRecordset(&session_.Systems());
    }
    SelectionWork();
}

void ProjectPresenter::SelectionWork() {
    if (!session_.IsOpen() || !session_.HasCurrent())
        return;
    const db::Value name = session_.Field(0);
    SetSelectedSourceCaption(QStringLiteral("Source - ") + (name.isNull() ? QString() : name.toString()));
    // Tab 1 shows the line points of the source that is current: a recalculation never writes one
    // source's results into another's line row.
    if (controls_.SSTab1->currentIndex() == kTabSelectedSource)
        services_.Main.BindLineResults();
    // A missing pattern file is named once each time its source becomes current, not again when the
    // same source is only shown anew (Save, ground reflection, the source list's focus).
    const std::optional<SelectedSource> now = CurrentSelection();
    const int showMessage = now == selected_ ? 0 : 1;
    selected_ = now;
    ProjectParts parts = Parts();
    LoadSourcePattern(session_, parts, showMessage);
    services_.Main.Recalculate();
    services_.Main.RedrawGeometry();
}

std::optional<ProjectPresenter::SelectedSource> ProjectPresenter::CurrentSelection() const {
    if (!session_.IsOpen() || !session_.HasCurrent())
        return std::nullopt;
    const db::Value order = session_.Field(QStringLiteral("Kolejnosc"));
    const db::Value file = session_.Field(QStringLiteral("VRPfile"));
    return SelectedSource{session_.CurrentPosition(), order.isNull() ? 0 : order.toInt(),
                          file.isNull() ? QString() : file.toString()};
}

void ProjectPresenter::RestoreCurrentSourcePattern() {
    if (!session_.IsOpen() || !session_.HasCurrent())
        return;
    ProjectParts parts = Parts();
    LoadSourcePattern(session_, parts, 0);
}

void ProjectPresenter::Dbgrid1GotFocus() {
    QTableView* grid = controls_.DBGrid1;
    if (!session_.IsOpen() || grid->currentIndex().column() <= 0)
        return; // the name column: nothing to do
    for (int column = 1; column <= 24 && column < sources_->columnCount(); ++column)
        grid->setColumnHidden(column, true);
    ProjectParts parts = Parts();
    LoadSourcePattern(session_, parts, 0); // the source is current already: its message has been shown
    services_.Main.Recalculate();
}

} // namespace vorlanta::ui

namespace vorlanta::ui {

int ProjectPresenter::SourceGridKey(int key, bool wrap) {
    if (key != kKeyEnter || !session_.IsOpen())
        return key;
    if (!sources_->moveNext() && wrap)
        sources_->moveFirst();
    return key; // the grid has the key too
}

// --- The line results of tab 1 ----------------------------------------------------------------------

bool ProjectPresenter::BindLineResults() {
    ReleaseLineResults();
    if (!session_.IsOpen() || !session_.HasCurrent())
        return false;
    db::Recordset* points = nullptr;
    try {
        points = &session_.BindLineResults();
    } catch (const Error&) {
        return false; // a Systems2 that cannot be read: the tab stays unbound, without results
    }
    const int fieldCount = session_.LineResultsFieldCount();
    {
        const FlagScope quiet(quiet_); // the tab switch recalculates once it has laid out the grid
        lineResults_->setRecordset(points);
    }
    const LineResultsGridLayout layout = LineResultsLayoutFor(fieldCount);
    const QChar separator = lineResults_->decimalSeparator();
    const std::pair<int, const char*> shown[] = {{layout.distanceColumn, "#0.00"},
                                                 {layout.densityColumn, "#0.0000"}};
    for (const auto& [column, mask] : shown) {
        if (column >= lineResults_->columnCount())
            continue;
        lineResults_->setColumnConversion(
            column, [mask = QString::fromLatin1(mask), separator](const db::Value& value) {
                return value.isNull() ? QString() : FormatMask(value.toDouble(), mask, separator);
            });
        lineResults_->setColumnAlignment(column, Qt::AlignCenter);
    }
    const ProjectControls& c = controls_;
    c.Data3->DatabaseName = QString::fromStdString(session_.WorkingCopyPath().string());
    c.Data3->RecordSource = QStringLiteral("Systems2");
    LayOutLineResultsGrid(fieldCount);
    return points->RecordCount() > 0;
}

void ProjectPresenter::LayOutLineResultsGrid(int fieldCount) {
    QTableView* grid = controls_.DBGrid2;
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    const LineResultsGridLayout layout = LineResultsLayoutFor(fieldCount);
    for (int column = 0; column < model->columnCount(); ++column)
        grid->setColumnHidden(column, column != layout.distanceColumn && column != layout.densityColumn);
    QHeaderView* header = grid->horizontalHeader();
    // The captions wrap at their blanks; a column narrower than a caption's longest word would cut that
    // word at both ends (the text is centred), so it widens to fit it with the header's margins.
    // The caption of the current point's column is drawn in bold. A unit starts a line of its own: the
    // line breaker may break after its "/", so beside another word "[mW/m2]" would be split.
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    const auto setColumn = [&](int column, const QString& caption, int twips) {
        model->setHeaderData(column, Qt::Horizontal, caption);
        int widestWord = 0;
        for (const QString& word : caption.simplified().split(QLatin1Char(' ')))
            widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
        grid->setColumnWidth(column, std::max(Twips(twips), widestWord + margins));
    };
    setColumn(layout.distanceColumn, QStringLiteral("Horizontal distance [m]"), 800);
    setColumn(layout.densityColumn, QStringLiteral("Power density\n[mW/m2]"), 1150);
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setFixedHeight(3 * header->fontMetrics().lineSpacing() + 6);
}

void ProjectPresenter::ReleaseLineResults() {
    {
        const FlagScope quiet(quiet_);
        lineResults_->setRecordset(nullptr);
    }
    session_.ReleaseLineResults();
    controls_.Data3->Unbind();
}

// --- What a recalculation tells ---------------------------------------------------------------------

void ProjectPresenter::ShowComputedFields(const QStringList& sourceFields, const QStringList& pointFields) {
    const FlagScope quiet(quiet_);
    const std::pair<RecordsetTableModel*, const QStringList*> models[] = {{sources_, &sourceFields},
                                                                          {lineResults_, &pointFields}};
    for (const auto& [model, fields] : models) {
        const int row = model->currentRow();
        if (row < 0)
            continue;
        for (const QString& field : *fields) {
            const int column = model->fieldColumn(field);
            if (column >= 0)
                emit model->dataChanged(model->index(row, column), model->index(row, column));
        }
    }
}

void ProjectPresenter::NotePatternAvailability(int order, bool available) {
    if (available)
        withoutPattern_.erase(order);
    else
        withoutPattern_.insert(order);
}

void ProjectPresenter::TakeReport(const RecomputeReport& report) {
    withoutPattern_.clear();
    if (!session_.IsOpen())
        return;
    // The report names sources by position; they are kept by order number, which no command renumbers.
    const db::Recordset& systems = session_.Systems();
    const std::vector<QString> names = systems.FieldNames();
    int orderColumn = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(QLatin1String("Kolejnosc"), Qt::CaseInsensitive) == 0)
            orderColumn = static_cast<int>(i);
    if (orderColumn < 0)
        return;
    for (const UnavailablePattern& source : report.patternUnavailable)
        withoutPattern_.insert(systems.RowField(source.position, orderColumn).toInt());
}

QStringList ProjectPresenter::SourcesWithoutPattern() const {
    QStringList names;
    if (withoutPattern_.empty() || !session_.IsOpen())
        return names;
    const int orderColumn = sources_->fieldColumn(QStringLiteral("Kolejnosc"));
    if (orderColumn < 0)
        return names;
    // Read afresh: a removed source drops out, a renamed one shows its new name.
    for (int row = 0; row < sources_->rowCount(); ++row) {
        if (withoutPattern_.count(sources_->value(row, orderColumn).toInt()) > 0)
            names << sources_->value(row, 0).toString();
    }
    return names;
}

} // namespace vorlanta::ui
