#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace vorlanta {

struct AppState;

namespace ui {

class UserDialogs;
class Form4;
class frmAbout;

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

// The widget's own Visible property: true unless the widget itself was hidden, whatever its parents, the
// tab page it stands on or the window are showing.
bool IsVisibleProperty(const QWidget* widget);

// The name of copy `copy` of a control array ("Text26", 1 -> "Text26_1"); a negative copy names a single
// control ("Text29").
QString ControlName(const QString& base, int copy);

// The main window: the source list, every input and result of the current source on the three tabs of
// SSTab1, the calculation line, the geometry views and the menus from which every other window is reached.
// Built in code; every control carries its program name as objectName (copy k of a control array is
// "Name_k"), positions and sizes in twips.
//
// Start: construct, then Form_Load (the start-up sequence), then show; no project is open afterwards, so
// SSTab1 is hidden and the inputs that need a project are disabled. The project, calculation and drawing
// parts are hooks (ObliczStrefy, RysujGeom, the handlers of the menu items and buttons) that do nothing
// until the later parts of the program fill them in.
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

    // --- Controls ----------------------------------------------------------------------------------
    // A control by objectName; nullptr when there is none (or it is of another type).
    QWidget* Control(const QString& objectName) const { return controls_.value(objectName); }
    template <class W> W* ControlAs(const QString& objectName) const {
        return qobject_cast<W*>(Control(objectName));
    }
    // Text box `number`, copy `copy` (-1 for the single boxes such as Text29, Text44 .. Text50).
    QLineEdit* Text(int number, int copy = -1) const;
    QGroupBox* Frame(int number, int copy = -1) const;
    QLabel* Label(int number, int copy = -1) const;
    QPushButton* Command(int number) const;
    QCheckBox* Check1(int copy) const;
    QComboBox* Combo1(int copy) const;
    QTabWidget* SSTab1() const { return SSTab1_; }
    QTableView* DBGrid1() const { return DBGrid1_; }
    QTableView* DBGrid2() const { return DBGrid2_; }
    QTableView* DBGrid3() const { return DBGrid3_; }
    QLabel* Picture1() const { return Picture1_; }
    QProgressBar* ProgressBar1() const { return ProgressBar1_; }
    QProgressBar* ProgressBar2() const { return ProgressBar2_; }
    // A menu item (or the About command of the menu bar) by name; Menu gives a top-level menu.
    QAction* MenuItem(const QString& name) const { return actions_.value(name); }
    QMenu* Menu(const QString& name) const { return menus_.value(name); }
    // Every control and menu by name, in the order they were made.
    const QStringList& ControlNames() const { return controlOrder_; }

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
    // Lays out DBGrid2 over the rows of a Systems2 table with fieldCount fields: every column hidden but
    // the distance and the power density, their captions and widths, headers three lines high. Applied
    // after every binding, which rebuilds the columns. The centred "#0.00" / "#0.0000" display of the two
    // columns is the line-results model's.
    void LayOutLineResultsGrid(int fieldCount);

    // --- Ground reflection and type of service --------------------------------------------------------
    void Check1_Click(int Index);
    void Combo1_Click(int Index);
    void Combo1_GotFocus(int Index);
    // Returns the key code the box receives; 0 swallows the key.
    int Combo1_KeyPress(int Index, int KeyAscii);
    void Combo1_LostFocus(int Index);

    // --- Calculation and drawing (filled in by the calculation and geometry views) ------------------
    // Recalculates the current source for the tab in view and shows its results. Needs a project.
    virtual void ObliczStrefy();
    // Redraws the top and side views in Picture1. Needs a project.
    virtual void RysujGeom();
    // The main window's number conversion: see ParseNumber.
    double Liczba(QString& text) const;

    // --- Menu commands ------------------------------------------------------------------------------
    void eNew_Click();
    void eOpen_Click();
    void eSave_Click();
    void eCopy_Click();
    void mnuImportVRP_Click();
    void mnuKathrein_Click();
    void mnuAndrew_Click();
    void mnuRFS_Click();
    void eAddSystem_Click();
    void eDeleteSystem_Click();
    void eCopySource_Click();
    void ePrint1_Click();
    void eprint2_Click();
    void exposure_limits_Click();
    void UserDefinedLimits_Click();
    void nmuSimExpPub_Click();
    void nmuSimExpOcc_Click();
    void nmuSimExpGrid_Click();
    void mnuCalcLine_Click();
    void mnuCalcGrid_Click();
    void mnuOptions_Click();
    void eAbout_Click();

    // --- Buttons ------------------------------------------------------------------------------------
    void Command1_Click();  // "Set VL3 file"
    void Command14_Click(); // "Show / Set VLP File"
    void Command2_Click();  // "Show all charts"
    void Command13_Click(); // "Chart"
    void Command15_Click(); // "Export"
    void Command12_Click(); // "Line calculations"
    void Command3_Click();  // "Grid calculations"

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Asked before the window closes; false keeps it open. The "Save changes to the project?" question
    // of the project commands belongs here.
    virtual bool QueryUnload();

private:
    // Layout (Form1Layout.cpp) and menus (Form1Menus.cpp).
    void buildWindow();
    void buildSourcesTab(QWidget* page);
    void buildSelectedSourceTab(QWidget* page);
    void buildOrientationTab(QWidget* page);
    void buildSourceFrame(QWidget* page, int copy, int left, int width);
    void buildFieldFrame(QWidget* page, int copy);
    void buildLimitsFrame(QWidget* page, int copy);
    void buildSimultaneousFrame(QWidget* page, int copy);
    void buildRegionsFrame(QWidget* page, int copy, int left, int top);
    void buildNotices(QWidget* page, int copy);
    void buildMenus();
    void connectControls();

    template <class W> W* make(QWidget* parent, const QString& name);
    QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                      int width, int height);
    QLineEdit* makeBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                       const QColor& back);
    QAction* makeItem(QMenu* menu, const QString& name, const QString& caption);
    void registerControl(QObject* control, const QString& name);

    void Form_Unload();
    // Runs a handler that the toolkit calls (a signal, an event): a failure the handler left unhandled is
    // shown as "Error - " and its description, so that no exception reaches the event loop. False when
    // the handler failed.
    bool guarded(const std::function<void()>& handler);
    void tabChanged(int index);
    // Line-results connection of tab 1; the project part opens the working copy once more and binds
    // Data3 to the current source's Systems2 rows. Returns whether there are rows.
    bool bindLineResults();
    void releaseLineResults();
    void showLineResultControls(bool hasRows);
    // Hides every column of DBGrid3 but the source name.
    void showSourceNameColumnOnly();
    // Recomputes every source in table order with tab 0 in view (the ground-reflection command).
    void recomputeEverySource();
    // Stores the text of Combo1(Index) in the current source's TypeSystem.
    void storeTypeSystem(int Index);
    void moveOnTo(QWidget* target);

    AppState& state_;
    UserDialogs& dialogs_;
    bool loaded_ = false;
    int shownTab_ = 0;

    QHash<QString, QWidget*> controls_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QStringList controlOrder_;

    QTabWidget* SSTab1_ = nullptr;
    QTableView* DBGrid1_ = nullptr;
    QTableView* DBGrid2_ = nullptr;
    QTableView* DBGrid3_ = nullptr;
    QLabel* Picture1_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
    QProgressBar* ProgressBar2_ = nullptr;

    QPointer<frmAbout> aboutBox_;
    QPointer<Form4> optionsDialog_;
};

} // namespace ui
} // namespace vorlanta
