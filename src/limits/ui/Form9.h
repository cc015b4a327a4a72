#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>

#include "limits/LimitGrid.h"
#include "platform/db/Database.h"
#include "platform/ui/HandlerGuard.h"
#include "program/ui/WindowServices.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace vorlanta {

struct AppState;

namespace ui {

class CanvasWidget;
class RecordsetTableModel;
class UserDialogs;

// The limits editor: which reference levels are in force (Option1 ICNIRP, Option2 a user limits file),
// the Pub and Occ tables of the user limits file in force in two grids, edited in place (every changed
// row is written into the file at once and the tables in memory and the chart follow), adding and
// removing frequency points, loading a limits file and saving the one in use under another name, and
// the reference-level chart of the limits in force. Modeless; it deletes itself when it closes, and
// closing recalculates the main window's current source while a project is open.
class Form9 : public QDialog {
    Q_OBJECT
public:
    // The window with its controls; Load() takes the decision once it is shown, so that the chart is
    // drawn on the picture at its size.
    explicit Form9(const WindowServices& services, QWidget* parent = nullptr);
    ~Form9() override;
    // The window's load: the decision of the limits in force (and its message), the option, the grids'
    // binding and the chart. Failures are shown; the window stays open.
    void Load();

    // --- Limits switching -----------------------------------------------------------------------------
    void SwitchToIcnirpLimits(); // Click of Option1
    void Option2_Click();
    // Puts the limits file plik_def (full path) in force and binds the grids to it; without a project
    // plik_def becomes the default file, whose content the chosen file's replaces. A failure is shown as
    // "Error - ..." and changes nothing; the option of the limits in force is selected again.
    void ZmienLimity(QString& plik_def);

    // --- Limits files ---------------------------------------------------------------------------------
    void LoadLimitsFromFile(); // Command1
    void SaveLimitsToFile();   // Command6

    // --- Grids ----------------------------------------------------------------------------------------
    // Binds Data1 to Pub and Data2 to Occ of the file at path (opened once) and lays out both grids.
    void BindLimitGrids(const QString& path);
    void LayOutLimitColumns(LimitTab tab);
    // The tab's table in memory from its grid's rows; the chart redrawn.
    void ReloadLimitTable(LimitTab tab);
    void ShowLimitFormula(LimitTab tab);
    void AddLimitPoint(LimitTab tab);
    void RemoveLimitPoint(LimitTab tab);
    // Draws the reference levels in force on Picture1.
    void RysLimity();

    // The limits file the grids are bound to ("" when none) and the grids' table models.
    QString BoundFile() const;
    RecordsetTableModel& Model(LimitTab tab) const;
    bool LimitsEditorBusy() const { return busy_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DataControl {
        QString DatabaseName;
        QString RecordSource;
        std::unique_ptr<db::Recordset> recordset;
    };
    struct TabParts {
        LimitTab tab;
        DataControl data;
        RecordsetTableModel* model = nullptr;
        QTableView* grid = nullptr;
        QLabel* label = nullptr;
    };
    friend class LimitCellDelegate;

    void Form_Load();
    void Form_Unload();
    void UnbindLimitGrids();
    // Runs the key filter on a key typed into a tab's grid or cell editor; true when the key is dropped.
    bool FilterKey(LimitTab tab, QKeyEvent& event);
    void MoveToNextRow(LimitTab tab);
    void ShowFileControls(bool shown);
    // Selects the option of the limits in force without running its Click.
    void SelectOptionInForce();
    bool ProjectOpen() const;
    QLineEdit* LimitsFileBox() const; // the main window's Text61, the project's limits file
    void RecordProjectLimitsFile(const QString& name);
    TabParts& Parts(LimitTab tab) { return tabs_[tab == LimitTab::Public ? 0 : 1]; }
    const TabParts& Parts(LimitTab tab) const { return tabs_[tab == LimitTab::Public ? 0 : 1]; }

    WindowServices services_;
    AppState& state_;
    UserDialogs& dialogs_;
    HandlerGuard guard_;
    bool busy_ = false; // LimitsEditorBusy
    std::shared_ptr<db::Database> database_;
    std::array<TabParts, 2> tabs_;

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command6 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    CanvasWidget* Picture1 = nullptr;
};

} // namespace ui
} // namespace vorlanta
