#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTabWidget;
class QTableView;
class QWidget;

namespace vorlanta {

namespace ui {

class FieldBinding;
class HandlerGuard;
class LongProjectCommand;
class RecordsetTableModel;
struct WindowServices;

// Stands in for one of the main window's data controls until they are bound to the working copy of a
// project: the database (the working copy's full path) and the table or query the control presents.
// Both are empty while the control is unbound.
struct DataControl {
    QString DatabaseName;
    QString RecordSource;
    bool IsBound() const { return !DatabaseName.isEmpty(); }
    void Unbind() {
        DatabaseName.clear();
        RecordSource.clear();
    }
};

// Which columns of the line-results grid are shown for a Systems2 table with fieldCount fields: the
// current 15-field layout up to 20 fields, else the older layout that copies the fields of Systems.
struct LineResultsGridLayout {
    int distanceColumn; // OdlPoziom, captioned "Horizontal distance [m]", 800 twips, "#0.00"
    int densityColumn;  // FM_S, captioned "Power density [mW/m2]", 1150 twips, "#0.0000"
    int columnCount;    // columns 0 .. columnCount - 1 exist; all but the two above are hidden
};
LineResultsGridLayout LineResultsLayoutFor(int fieldCount);

// What the presenter uses of the main window beyond what every window gets (WindowServices): the controls
// that show the open project (copy 0 of a control array where the main window has several) and its data
// controls. The main window fills it with its own; the boxes bound to the current source are found on
// the main window by their names.
struct ProjectControls {
    QTabWidget* SSTab1 = nullptr;
    QTableView* DBGrid1 = nullptr;        // the source names
    QTableView* DBGrid2 = nullptr;        // the line results of tab 1
    QTableView* DBGrid3 = nullptr;        // every field of the sources
    QCheckBox* Check1 = nullptr;          // ground reflection
    QProgressBar* ProgressBar3 = nullptr; // in the status bar: how far a long command has got
    QLineEdit* Text36 = nullptr;          // the all-sources thermal quotients
    QLineEdit* Text38 = nullptr;
    // The inputs that need an open project (copy 0 of Text51 among them stays disabled).
    std::vector<QWidget*> projectInputs;
    QLineEdit* Text51 = nullptr;
    // Enabled with a project open, with Text21, beside projectInputs.
    std::vector<QLineEdit*> Text40to43;
    // The boxes of GeneralData: PointHeight, PointFrom, PointTo, PointStep, Pkt1X, Pkt1Y, Pkt2X, Pkt2Y,
    // LimitsFile.
    QLineEdit* Text47 = nullptr;
    QLineEdit* Text44 = nullptr;
    QLineEdit* Text45 = nullptr;
    QLineEdit* Text46 = nullptr;
    QLineEdit* Text21 = nullptr;
    QLineEdit* Text54 = nullptr;
    QLineEdit* Text55 = nullptr;
    QLineEdit* Text56 = nullptr;
    QLineEdit* Text61 = nullptr;
    // The menu's items that need a project.
    QAction* eAddSystem = nullptr;
    QAction* eDeleteSystem = nullptr;
    QAction* eCopy = nullptr;
    QMenu* ePrintSystem = nullptr;
    // The data controls bound to the working copy.
    DataControl* Data1 = nullptr;          // Systems, in the order of the index Kolejka
    DataControl* Data3 = nullptr;          // the current source's Systems2 rows, only while tab 1 is shown
    DataControl* HRP_VRP_header = nullptr; // embedded-pattern headers, ordered by Kol
    DataControl* HRP_VRP = nullptr;        // embedded-pattern points, ordered by Kol, Kol_rek
};

// Shows the open project on the main window and runs the project menu's commands there: New, Open, Save,
// Save as, Add new source, Copy source, Remove source, the ground-reflection recomputation and the "Save
// changes to the project?" question. Each asks its questions through the services' UserDialogs, runs the
// command's rules (the model functions of project/ProjectCommands.h) and shows the outcome on the main
// window: the title, the tabs, the inputs and menu items that need a project, the source grids and the
// bound boxes.
//
// It works on the services' ProjectSession, which it binds to the grids and boxes. The
// source grids DBGrid1 (the name column only) and DBGrid3 (every field) share one table model over the
// session's Systems recordset, so both always show the same current source; every change of it runs the
// selection work (tab 1's caption, the source's pattern, the recalculation).
//
// Failures are vorlanta::Error, which the caller's handler guard shows as "Error - " and the
// description. A failed New or Open leaves the window as it is without a project (the start-up state:
// program title, tabs hidden, inputs and source menu items disabled, grids and boxes empty); a failed
// Save or Save as leaves the project open, bound to its unchanged working copy.
class ProjectPresenter : public QObject {
    Q_OBJECT
public:
    // The session is the services' one; the main window, whose handlers run under guard, outlives the
    // presenter.
    ProjectPresenter(WindowServices& services, const ProjectControls& controls, const HandlerGuard& guard);
    ~ProjectPresenter() override;

    ProjectSession& Session() { return session_; }
    const ProjectSession& Session() const { return session_; }
    // The table model DBGrid1 and DBGrid3 show; bound to the session's Systems while a project is open.
    RecordsetTableModel& SourcesModel() { return *sources_; }
    // The table model DBGrid2 shows: the line results of tab 1 while they are bound.
    RecordsetTableModel& LineResultsModel() { return *lineResults_; }

    // --- The line results of tab 1 (Data3) ------------------------------------------------------
    // Binds Data3 and DBGrid2 to the current source's line points (ascending OdlPoziom), the first one
    // current; true when there are any. A query that cannot run leaves them unbound (false).
    bool BindLineResults();
    void ReleaseLineResults();
    // Lays out DBGrid2 over the rows of a Systems2 table with fieldCount fields: every column hidden but
    // the distance and the power density, their captions and widths, headers three lines high. Applied
    // after every binding, which rebuilds the columns. The centred "#0.00" / "#0.0000" display of the two
    // columns is the line-results model's.
    void LayOutLineResultsGrid(int fieldCount);

    // The caption of tab 1: "Selected source" until a source is selected, then "Source - <name>". Set and
    // read as text: a "&" in a source's name shows as typed, never as a shortcut mark.
    void SetSelectedSourceCaption(const QString& caption);
    QString SelectedSourceCaption() const;

    // --- What a recalculation tells ---------------------------------------------------------------
    // The fields of the current source (sourceFields) and of the current line point (pointFields) that a
    // recalculation stored: the grids and bound boxes show them again. Not an unsaved change.
    void ShowComputedFields(const QStringList& sourceFields, const QStringList& pointFields);
    // Whether the pattern of the source with order number `order` was available at its last main-tab
    // calculation.
    void NotePatternAvailability(int order, bool available);
    // The names of the sources, in list order, whose pattern was unavailable at their last calculation:
    // the sources the all-sources totals are without.
    QStringList SourcesWithoutPattern() const;

    // --- The commands of the menus ----------------------------------------------------------------
    void New();
    void Open();
    void Save();
    void SaveAs();
    void AddSource();
    void CopySource();
    void RemoveSource();

    // The ground-reflection box changed: every source is computed again with the box's state, then the
    // source that was current before (by its position in the list) is current again.
    void RecomputeEverySourceForGroundReflection();

    // Writes what the user typed into a bound box (its lost-focus handler) into the current source;
    // nothing for a box that is not bound or was not changed.
    void StoreBox(QWidget* box);

    // True (and the run's message said) while a run is under way: the commands that change or replace
    // what it uses wait for its end.
    bool RefusedWhileRunning();

    // The parts of the program's state the project's rules take, with the window's lookup of pattern files
    // (its not-found message shown as the caller asks); quietLookup: never a message (runs and reports
    // that name missing files their own way).
    ProjectParts Parts(bool quietLookup = false);

    // Loads the current source's own pattern again (embedded, else its file), without a message: for a
    // recalculation after the pattern memory was used for another pattern.
    void RestoreCurrentSourcePattern();

    // How long a project command runs before the status bar shows its progress (half a second); a test
    // that watches the bar sets it, so that the bar shows however fast the machine is.
    void SetProgressShownAfter(qint64 ms) { progressShownAfterMs_ = ms; }

    // Asked before the window closes, and before New and Open: when the working copy changed since the
    // last New, Open or Save, "Save changes to the project?" (Yes / No / Cancel). Yes saves first. False
    // (the caller stops) for Cancel or a failed save.
    bool MayDiscardProject();

signals:
    // The chart memory went with the project Open replaced: an open chart window empties its list.
    void chartMemoryEmptied();

private:
    // The source the selection work ran for last, told apart by its position, order number and pattern
    // file.
    struct SelectedSource {
        int position = -1;
        int order = 0;
        QString patternFile;
        bool operator==(const SelectedSource&) const = default;
    };

    // The pattern files outside the project: looked up (a file found nowhere reported when showMessage
    // is 1) and loaded without embedding.
    bool LoadLibraryPattern(const QString& fileName, int showMessage, const PatternPlaces& places,
                            PatternMemory& pattern);
    // Add new source and Copy source: the boxes stored first, the command run as a long project command,
    // then the grids follow the source it made current.
    void RunNewSourceCommand(
        const std::function<void(ProjectSession&, ProjectParts&, bool groundReflection)>& command);
    // A message box with an OK button and the program's title.
    void ShowMessage(const QString& text);
    std::optional<SelectedSource> CurrentSelection() const;
    bool GroundReflection() const;
    QString ProjectFilter() const;
    QString WorkingFolder() const;
    // "File exists. Overwrite ?"; true for Yes.
    bool MayOverwrite();
    void WriteProjectFile(const std::function<void(ProjectParts&)>& write);

    // The outcome on the window.
    void ShowOpenProject();
    void ShowBoundWorkingCopy();
    void ShowNoProject();
    void DetachWindow();
    void SetTitle(const QString& path);
    void ShowGeneralData();
    void HideAllButNameColumn();
    void StoreChangedBoxes();
    // After a command moved the session's current source: the grids follow and the selection work runs
    // once for the source that is current now.
    void FollowSessionRow();
    // Tab 1's caption, the current source's pattern and its recalculation; then, as the selection in
    // DBGrid3, the geometry views. On tab 1 the line results follow the new source first.
    void SelectionWork();
    void Dbgrid1GotFocus();
    // Enter in a source grid makes the next source current; DBGrid1 wraps from the last to the first.
    int SourceGridKey(int key, bool wrap);
    // The sources a recomputation of every source found without their pattern.
    void TakeReport(const RecomputeReport& report);
    // The run guard for a project command's work, with its progress in the status bar (null when another
    // run holds the guard: a run that recomputes every source itself). Events pass within its long
    // statements too: the window lets go of the working copy first.
    std::unique_ptr<LongProjectCommand> BeginLongCommand();
    // The source grids and the line results let go of the working copy for a command's work.
    void LetGoOfSourceGrids();
    // The parts of the program's state for a command's work, reporting to `command` (may be null).
    ProjectParts CommandParts(const LongProjectCommand* command);

    WindowServices& services_;
    const ProjectControls controls_;
    ProjectSession& session_;
    RecordsetTableModel* sources_;     // a child of this object
    RecordsetTableModel* lineResults_; // a child of this object
    std::vector<FieldBinding*> bindings_;
    bool quiet_ = false; // the window's own rebinding: no selection work, no unsaved change counted
    qint64 progressShownAfterMs_ = 500;
    std::optional<SelectedSource> selected_;
    std::set<int> withoutPattern_; // order numbers of the sources whose pattern was unavailable
};

} // namespace ui
} // namespace vorlanta
