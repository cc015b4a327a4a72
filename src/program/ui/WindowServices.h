#pragma once

#include <QChar>
#include <QString>
#include <vector>

class QAction;
class QLineEdit;
class QProgressBar;
class QVariant;
class QWidget;

namespace vorlanta {

struct AppState;
struct ProjectParts;
class ProjectSession;
class RunGuard;

namespace ui {

class UserDialogs;
class WindowRegistry;

// What the other windows use of the main window: the few of its boxes they read or fill, its tabs and the
// commands of it that they start. The main window implements it; a window test implements it with a
// bare widget of its own.
class MainWindowAccess {
public:
    virtual ~MainWindowAccess() = default;
    // The main window as a widget: the parent of the windows opened from it, whose font and title they take.
    virtual QWidget& Widget() = 0;
    // The main window's box named objectName ("Text61", copy k of an array "Text22_k"); nullptr when it
    // has none of that name.
    virtual QLineEdit* Box(const QString& objectName) const = 0;
    // A project is shown: the main window's tabs are visible.
    virtual bool ShowsProject() const = 0;
    // Brings tab `index` of the main window's tabs to the front.
    virtual void ShowTab(int index) = 0;
    // The tab in view, and its tab switch run again as if the user had come from previousTab (the tab
    // in view bound afresh).
    virtual int ShownTab() const = 0;
    virtual void RebindShownTab(int previousTab) = 0;
    // The caption of tab 1 ("Selected source", "Source - <name>").
    virtual QString SelectedSourceCaption() const = 0;
    virtual void SetSelectedSourceCaption(const QString& caption) = 0;
    // The source selected in the main window's source grids (from 0; -1 when none), and selecting one,
    // which runs the selection's work as a user's click does.
    virtual int SelectedSourceRow() const = 0;
    virtual void SelectSourceRow(int position) = 0;
    // Writes field of the selected source through the main window's source grids, which show it at once.
    virtual void WriteSelectedSourceField(const QString& field, const QVariant& value) = 0;
    // The decimal separator the main window shows numbers with.
    virtual QChar DecimalSeparator() const = 0;
    // The main window's inputs that need an open project (a run holds them read-only).
    virtual std::vector<QWidget*> ProjectInputs() const = 0;
    // The main window's entries that replace the open project (New, Open); a window that keeps something
    // of the project looks after them whether it was replaced.
    virtual std::vector<QAction*> ProjectReplacingEntries() const = 0;
    // The main window recalculates its current source for the tab in view (ObliczStrefy).
    virtual void Recalculate() = 0;
    // The main window redraws its top and side views (RysujGeom).
    virtual void RedrawGeometry() = 0;
    // The line results of the main window's tab 1: a run that rewrites or reads Systems2 itself releases
    // them first and binds them again afterwards (true when there are rows).
    virtual void ReleaseLineResults() = 0;
    virtual bool BindLineResults() = 0;
    // The main window's progress bar of the runs started from it (ProgressBar2).
    virtual QProgressBar& RunProgress() = 0;
    // The parts of the program's state the project's rules take, with the main window's lookup of the
    // pattern files outside the project kept quiet (a run names every missing one in one message).
    virtual ProjectParts QuietProjectParts() = 0;
    // Every source computed again with the main window's ground-reflection box, the source current before
    // current again.
    virtual void RecomputeEverySource() = 0;
};

// What a window of the program receives in place of the main window: the program's state, the dialogs
// seam, the registry of open windows, the open project's session, the run guard and the main window's
// narrow access. The references live as long as the main window that hands them out.
struct WindowServices {
    AppState& State;
    UserDialogs& Dialogs;
    WindowRegistry& Windows;
    ProjectSession& Session;
    RunGuard& Runs;
    MainWindowAccess& Main;

    // True (and the run's message said over the main window) while a run is under way: the command asking
    // waits for its end.
    bool RefusedWhileRunning() const;
};

} // namespace ui
} // namespace vorlanta
