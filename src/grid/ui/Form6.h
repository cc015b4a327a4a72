#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "grid/GridResult.h"
#include "platform/Color.h"
#include "platform/ui/HandlerGuard.h"
#include "program/ui/WindowServices.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vorlanta {
namespace db {
class Database;
}
namespace ui {

class CanvasWidget;

// The grid window "Grid calculations": the total public exposure of every source over a square around
// the site, computed row by row (Start), drawn as a colour map with its legend and a readout of the cell
// under the pointer; its result exported as CSV, copied, laid over an online map (Form11); the site's
// geographic position entered in degrees, minutes and seconds.
//
// Built anew at every opening (OpenGridWindow); modeless; deletes itself when it closes (after the run,
// when it is closed during one). The run's geometry and matrix are one GridResult, fixed at Start: the
// redraws, the readout, the export and the overlay read it, never the boxes edited since. The rows are
// computed by workers on other threads and painted here in order as they come; the window waits for the
// workers before it goes. While a run lets events through, every other command of every window is refused,
// and the inputs the run reads are locked. New and Open clear the window and close the map window.
class Form6 : public QWidget {
    Q_OBJECT
public:
    explicit Form6(const WindowServices& services);
    ~Form6() override;

    // The run's state: a run has been started in this window; N of the last run; a grid run is in progress
    // (the program's run guard holds it); the user asked it to stop.
    bool GridComputed = false;
    int GridCellCount = 0;
    bool GridRunning() const;
    bool StopRequested = false;
    const GridResult& Result() const { return result_; }
    // How often, at most, a run lets window events through (ms): often enough for Stop and the close box
    // to answer at once, seldom enough to cost the run nothing. 0: after every source of every row.
    int EventIntervalMs = 20;
    // How many workers compute a run's rows side by side; 0: as many as GridWorkerCount() says.
    int Workers = 0;

    void Form_Load();
    void Command1_Click();             // "Start"
    void Command5_Click();             // "Stop"
    void Command3_Click();             // "Copy"
    void Command4_Click();             // "Export to CSV file"
    void Command6_Click();             // "View in Google Maps"
    void Option_Click(int scaleIndex); // "Scale 1" .. "Scale 3"
    void Text3_LostFocus();            // "Max scale" left
    void Picture1_MouseMove(double xTwips, double yTwips);
    void Label13_Click();
    void Label14_Click();
    // New or Open ran: the window forgets its result, as when it was loaded.
    void ProjectReplaced();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class RedrawEntry { Option1, Option2, Option3, MaxScale };
    void BuildControls();
    void ConnectControls();
    void RedrawGridMap(RedrawEntry entry);
    void ShowResultControls(bool shown);
    void SetRunInputsEnabled(bool enabled);
    void ShowProgress(bool shown);
    void StorePosition();
    void StoreBoxField(QLineEdit* box, const char* field);
    int BoxKey(QLineEdit* box, int key);
    int SelectedScale() const;
    // The main window's box of that name (its calculation line).
    QLineEdit* LineBox(const char* name) const;
    QChar DecimalSeparator() const;
    void Message(const QString& text);
    bool ProjectOpen() const;

    WindowServices services_;
    HandlerGuard guard_;
    GridResult result_;
    std::weak_ptr<db::Database> project_; // the working copy the window was loaded for
    bool closeAfterRun_ = false;

    CanvasWidget* Picture1 = nullptr;
    QLineEdit* Text1 = nullptr;  // "Square dimension"
    QLineEdit* Text2 = nullptr;  // "Step calculation"
    QLineEdit* Text47 = nullptr; // "Observation point height"
    QLineEdit* Text3 = nullptr;  // "Max scale"
    QLineEdit* Text4 = nullptr;  // "Max cummulative"
    QLineEdit* Text5 = nullptr;  // "Designated point"
    QLineEdit* Text6 = nullptr;  // latitude degrees, minutes, seconds
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text9 = nullptr; // longitude degrees, minutes, seconds
    QLineEdit* Text10 = nullptr;
    QLineEdit* Text11 = nullptr;
    QPushButton* Command1 = nullptr; // "Start"
    QPushButton* Command2 = nullptr; // "3D view"
    QPushButton* Command3 = nullptr; // "Copy"
    QPushButton* Command4 = nullptr; // "Export to CSV file"
    QPushButton* Command5 = nullptr; // "Stop"
    QPushButton* Command6 = nullptr; // "View in Google Maps"
    QGroupBox* Frame1 = nullptr;     // "Colors"
    QGroupBox* Frame2 = nullptr;     // "Geographic coordinates:"
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QCheckBox* Check1 = nullptr; // "View with grid lines"
    QLabel* Label5 = nullptr;    // "Progress:"
    QLabel* Label13 = nullptr;   // "N" / "S"
    QLabel* Label14 = nullptr;   // "E" / "W"
    QProgressBar* ProgressBar1 = nullptr;
};

// The three grid entries of the main window: the main window's line must be valid (step above 0, from
// not beyond to) and a project open, else a message says which and what to set; an open grid window is
// closed and a new one opened. Returns the window, or nullptr when none was opened.
Form6* OpenGridWindow(const WindowServices& services);

} // namespace ui
} // namespace vorlanta
