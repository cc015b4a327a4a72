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

class QWidget;

namespace vorlanta {

struct AppState;

namespace ui {

class Form1;
class FieldBinding;
class RecordsetTableModel;

// The window side of the project commands on the main window: New, Open, Save, Save as, Add new source,
// Copy source, Remove source, the ground-reflection recomputation and the "Save changes to the project?"
// question. Each asks its questions through the window's UserDialogs, runs the command's rules (the
// model functions of project/ProjectCommands.h) and shows the outcome on Form1: the title, the tabs, the
// inputs and menu items that need a project, the source grids and the bound boxes.
//
// It owns the open project's ProjectSession; windows that need the current source get Session(). The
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
    explicit ProjectPresenter(Form1& form);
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

    Form1& form_;
    ProjectSession session_;
    RecordsetTableModel* sources_;     // a child of this object
    RecordsetTableModel* lineResults_; // a child of this object
    std::vector<FieldBinding*> bindings_;
    bool quiet_ = false; // the window's own rebinding: no selection work, no unsaved change counted
    std::optional<SelectedSource> selected_;
    std::set<int> withoutPattern_; // order numbers of the sources whose pattern was unavailable
};

} // namespace ui
} // namespace vorlanta
