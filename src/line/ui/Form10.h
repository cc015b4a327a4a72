#pragma once

#include <QDialog>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "line/LineRun.h"
#include "platform/ui/HandlerGuard.h"
#include "program/ui/WindowServices.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class QSlider;

namespace vorlanta {
struct AppState;
namespace ui {

class CanvasWidget;
class LineRunWindowHost;
class UserDialogs;

// The line window "Line calculations": its own copies of the eight line settings (stored into the
// project at once and copied to the main window's boxes), the line run over every source, the list of
// the sources with check boxes in their palette colours, the chart of the checked sources' power density
// along the line, the zoomable top view of the current source and the line, Copy, the CSV export and the
// source colours. Modeless; it deletes itself when it closes, and its results go with it. While no
// project is open the boxes and Start are disabled and the top view shows its axes alone; another project
// opened meanwhile refills the boxes from the main window and drops the results.
class Form10 : public QDialog {
    Q_OBJECT
public:
    explicit Form10(const WindowServices& services, QWidget* parent = nullptr);
    ~Form10() override;

    // The menu entry's focus: Text21 with its whole text selected.
    void FocusFirstBox();

    void Command1_Click(); // "Start"
    void Command2_Click(); // "Copy"
    void Command3_Click(); // "Export to CSV file"
    void mnuColor_Click();
    void DrawLineChart();
    void DrawLineTopView();

    // The last run's results (none before the first Start).
    const std::optional<LineRun>& Run() const { return run_; }
    int PointCount() const { return run_ ? run_->PointCount : 0; }
    int SourceCount() const { return run_ ? run_->SourceCount() : 0; }
    const QString& ValueUnitSuffix() const { return valueUnitSuffix_; }
    CanvasWidget* Picture() const { return Picture1; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box {
        QLineEdit* box;
        const char* field; // GeneralData
        bool zeroWhenEmpty;
    };
    void buildControls();
    void connectControls();
    // Follows the main window's project: another project (or none) refills the boxes and drops the
    // results; the boxes and Start are enabled only while a project is open. True when it changed.
    // Each box shows what the main window's box of the same name shows.
    void takeMainWindowBoxes();
    bool followProject();
    int keyPress(std::size_t index, int key);
    void gotFocus();
    void lostFocus(std::size_t index);
    std::vector<bool> checkedSources() const;
    void recolourItems();
    void setRunning(bool running);
    // Shows a completed run: the list of its sources, all checked, and their chart. False when the window
    // was closed while the chart was drawn.
    bool showRun(LineRun run, LineRunWindowHost& host);
    void drawLineChart(const std::function<void()>& pause);

    WindowServices services_;
    AppState& state_;
    UserDialogs& dialogs_;
    HandlerGuard guard_;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QSlider* Slider1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    CanvasWidget* Picture1 = nullptr;
    QListWidget* ListView1 = nullptr;
    QMenu* mnuPopUp = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuCopyAll = nullptr;
    QAction* mnuColor = nullptr;
    std::vector<Box> boxes_;

    std::optional<LineRun> run_;
    QString valueUnitSuffix_;
    QString projectSeen_; // the project the boxes belong to ("" none)
    bool projectOpenSeen_ = false;
    bool followPending_ = false; // a look at the project after a project command is due
    // Sources whose missing pattern file the top view has named ("order|file"), once while it is open.
    QSet<QString> reportedPatterns_;
    LineRunWindowHost* runningHost_ = nullptr;
    bool closeAfterRun_ = false;
};

} // namespace ui
} // namespace vorlanta
