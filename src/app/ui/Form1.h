#pragma once

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>
#include <vector>

#include "app/ui/Form1Controls.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/WindowRegistry.h"
#include "project/ProjectSession.h"
#include "project/ui/ProjectPresenter.h"

namespace vorlanta {

struct AppState;

namespace ui {

class UserDialogs;
class Form4;
class frmAbout;
class ResultDisplay;
class SourceFields;
class PowerGainFields;
class LineFields;
class Form1Access;
struct WindowServices;

// The font of the main window, which the windows opened over it take.
QFont MainWindowFont();

// Told of every call of a main-window entry point that belongs to a part of the program (the project
// commands, the recalculation, the drawing, the runs, the importers), before that part's work. The
// program installs none. Tests install one to see which entry points ran, to make one fail and to answer
// the question before the window closes.
class Form1HookObserver {
public:
    virtual ~Form1HookObserver() = default;
    // entryPoint ("eNew_Click", "ObliczStrefy") ran; a failure thrown here is that entry point's failure.
    virtual void reached(std::string_view entryPoint) = 0;
    // Asked before the window closes, ahead of the project's "Save changes to the project?": false keeps
    // the window open.
    virtual bool mayClose() { return true; }
};

// The main window: the source list, every input and result of the current source on the three tabs of
// SSTab1, the calculation line, the geometry views and the menus from which every other window is reached.
// Built in code (Form1Layout.cpp, Form1Menus.cpp); the controls that code reaches are typed members of
// Controls(), each carrying its program name as objectName (copy k of a control array is "Name_k").
//
// Start: construct, then Form_Load (the start-up sequence), then show; no project is open afterwards, so
// SSTab1 is hidden and the inputs that need a project are disabled.
//
// The window is a host. Its own work is the tab switch, the ground-reflection and type-of-service boxes,
// the Options dialog and the about box. Every other entry point belongs to a part of the program owned by
// its subsystem, grouped below by that part: the project commands call ProjectPresenter, which shows the
// open project's session (the one WindowServices hands out); until a part is built its entry points are
// hooks that only report to the hook observer.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~Form1() override;

    // The load handler: runs the start-up model (RunStartUp with the program's own arguments), places
    // the window at the top left of the screen, fills the type-of-service list, disables the inputs that
    // need a project and sets the title. Runs once; returns the start-up problems for the caller to show
    // once the window is up (empty when there were none).
    QStringList Form_Load(const QStringList& programArguments);

    // Shows the about box as the splash over the main window; it closes itself after intervalMs.
    void ShowSplash(int intervalMs = 5000);
    frmAbout* AboutBox() const;   // the about box while it is open, else nullptr
    Form4* OptionsDialog() const; // the Options dialog while it is open, else nullptr

    AppState& State() const { return state_; }
    UserDialogs& Dialogs() const { return dialogs_; }
    const Form1Controls& Controls() const { return controls_; }
    // The program's other windows; they close when this one closes.
    WindowRegistry& Windows() { return windows_; }
    // Runs the handlers of this window; the parts that connect handlers of their own use it too.
    const HandlerGuard& Guard() const { return guard_; }
    void SetHookObserver(Form1HookObserver* observer) { hookObserver_ = observer; }
    // The project commands and the showing of the open project, whose session windows that need the
    // current source are given.
    ProjectPresenter& Project() const { return *project_; }
    // The recalculation of the current source and the texts it shows.
    ResultDisplay& Results() const { return *results_; }
    // What the other windows receive in place of this window: the state, the dialogs, the registry, the
    // project's session, the run guard and a narrow access to this window.
    WindowServices& Services() const { return *services_; }
    // The inputs that need an open project: start-up disables them, New and Open enable them (copy 0 of
    // Text51 stays disabled), a failed New or Open disables them again.
    std::vector<QWidget*> ProjectInputs() const;

    // --- Data controls (bound by the project commands) -----------------------------------------------
    DataControl Data1;          // Systems of the working copy, in the order of the index Kolejka
    DataControl Data3;          // the current source's Systems2 rows, only while tab 1 is shown
    DataControl HRP_VRP_header; // embedded-pattern headers, ordered by Kol
    DataControl HRP_VRP;        // embedded-pattern points, ordered by Kol, Kol_rek

    // --- Tabs ---------------------------------------------------------------------------------------
    // The tab switch: binds the tab shown to the project's data and recalculates. Does nothing while the
    // caption of tab 1 still reads "Selected source". Raised by every change of the tab shown; commands
    // also call it directly (PreviousTab = the tab shown before, or the tab in view to rebuild it).
    void SSTab1_Click(int& PreviousTab);
    int ShownTab() const;
    // The caption of tab 1 and the layout of DBGrid2, which the project presenter keeps (see there).
    void SetSelectedSourceCaption(const QString& caption);
    QString SelectedSourceCaption() const;
    void LayOutLineResultsGrid(int fieldCount);
    // The line results of tab 1. BindLineResults opens the working copy once more and binds Data3 and
    // DBGrid2 to the current source's Systems2 rows in ascending OdlPoziom (the name matched exactly),
    // laid out as LayOutLineResultsGrid says; true when there are rows. Nothing while no project is open.
    // Only while tab 1 is shown (else it releases them); shows or hides tab 1's result frames and the
    // "Chart" and "Export" buttons with the rows. ReleaseLineResults closes that connection and empties
    // DBGrid2; a run that rewrites or reads Systems2 itself calls it first, and BindLineResults
    // afterwards when tab 1 is shown.
    bool BindLineResults();
    void ReleaseLineResults();

    // --- Ground reflection and type of service --------------------------------------------------------
    void Check1_Click(int Index);
    void Combo1_Click(int Index);
    void Combo1_GotFocus(int Index);
    // Returns the key code the box receives; 0 swallows the key.
    int Combo1_KeyPress(int Index, int KeyAscii);
    void Combo1_LostFocus(int Index);

    // --- Options and about box ----------------------------------------------------------------------
    void mnuOptions_Click(); // one Options dialog, modeless, brought to the front when open
    void eAbout_Click();     // the about box; the splash, when still up, stays as the about box

    // --- Project store and source list: calls into ProjectPresenter --------------------------------
    void eNew_Click();
    void eOpen_Click();
    void eSave_Click();
    void eCopy_Click();
    void eAddSystem_Click();
    void eDeleteSystem_Click();
    void eCopySource_Click();
    // === Entry points of the other parts of the program: each calls the part that owns it =============
    // --- Field calculation (the result display) -----------------------------------------------------
    // Recalculates the current source for the tab in view and shows its results. Needs a project.
    void ObliczStrefy();
    // The main window's number conversion: see ParseNumber.
    double Liczba(QString& text) const;
    // --- Geometry views and the printed report ------------------------------------------------------
    // Redraws the top and side views in Picture1. Needs a project.
    void RysujGeom();
    void ePrint1_Click();
    void eprint2_Click();
    // --- Pattern window and pattern files -----------------------------------------------------------
    void Command14_Click(); // "Show / Set VLP File"
    void Command1_Click();  // "Set VL3 file"
    // --- Pattern importers --------------------------------------------------------------------------
    void mnuImportVRP_Click();
    void mnuKathrein_Click();
    void mnuAndrew_Click();
    void mnuRFS_Click();
    // --- Limits editor ------------------------------------------------------------------------------
    void exposure_limits_Click();
    void UserDefinedLimits_Click();
    // --- Line calculations and distance charts ------------------------------------------------------
    void mnuCalcLine_Click();
    void Command12_Click(); // "Line calculations"
    void Command15_Click(); // "Export"
    void Command2_Click();  // "Show all charts"
    void Command13_Click(); // "Chart"
    // --- Total exposure -----------------------------------------------------------------------------
    void nmuSimExpPub_Click();
    void nmuSimExpOcc_Click();
    // --- Grid calculations --------------------------------------------------------------------------
    void nmuSimExpGrid_Click();
    void mnuCalcGrid_Click();
    void Command3_Click(); // "Grid calculations"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControls();
    // Asked before the window closes; false keeps it open. The "Save changes to the project?" question
    // of the project commands belongs here.
    bool QueryUnload();
    void Form_Unload();
    void tabChanged(int index);
    void showLineResultControls(bool hasRows);
    // Hides every column of DBGrid3 but the source name.
    void showSourceNameColumnOnly();
    // Recomputes every source in table order with tab 0 in view (the ground-reflection command).
    void recomputeEverySource();
    // Stores the text of Combo1(Index) in the current source's TypeSystem.
    void storeTypeSystem(int Index);
    void moveOnTo(QWidget* target);
    // Tells the hook observer, if one is installed, that an entry point ran, before its part's work.
    void reachedHook(std::string_view entryPoint);

    AppState& state_;
    UserDialogs& dialogs_;
    HandlerGuard guard_;
    Form1Controls controls_;
    WindowRegistry windows_;
    Form1HookObserver* hookObserver_ = nullptr;
    bool loaded_ = false;
    int shownTab_ = 0;
    ProjectSession session_; // the open project; the services hand it out, the presenter binds it
    std::unique_ptr<Form1Access> access_;
    std::unique_ptr<WindowServices> services_; // goes after every part that holds it
    std::unique_ptr<ResultDisplay> results_;
    std::unique_ptr<SourceFields> sourceFields_;
    std::unique_ptr<PowerGainFields> powerGainFields_;
    std::unique_ptr<LineFields> lineFields_;
    std::unique_ptr<ProjectPresenter> project_; // first to go: it unbinds the grids and boxes
};

} // namespace ui
} // namespace vorlanta
