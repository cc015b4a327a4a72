#pragma once

#include <QWidget>

#include "platform/ui/HandlerGuard.h"
#include "program/ui/WindowServices.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace vorlanta::ui {

class CanvasWidget;

// The total-exposure window: the chart of the last run (AppState's TotalExposure), its curve memory,
// the 100 % comparison, the per-source or total view and the CSV export. The view and the memory list's
// visibility are held in members; the chart's title is also the tool tip of Command4.
class Form5 : public QWidget {
    Q_OBJECT
public:
    explicit Form5(const WindowServices& services, QWidget* parent = nullptr);

    // The first drawing of a run: caption, place and size, the per-source view and the memory list.
    void ShowRun();
    void PokazPamiec2();
    void ShowSources(int Zmiana);
    void ResizeStep();

    void Command1_MouseUp(); // "To Memory"
    void Command2_Click();   // "Show Memory" / "Hide Memory"
    void Command3_Click();   // "Copy"
    void Command4_Click();   // "Hide sources" / "Show sources"
    void Command5_Click();   // "Clear memory"
    void Command6_Click();   // "Export to CSV file"
    void ListView1_MouseUp(Qt::MouseButton button);

    bool MemoryShown() const { return memoryShown_; }
    bool SourcesShown() const { return sourcesShown_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillMemoryList();
    void fitHeightToList();
    std::vector<bool> checkedItems() const;

    WindowServices services_;
    HandlerGuard guard_;
    CanvasWidget* Picture1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QCheckBox* Check1;
    QListWidget* ListView1;
    QStatusBar* StatusBar1;
    bool memoryShown_ = false;
    bool sourcesShown_ = true;
    bool resizing_ = false;
};

// The main window's "Total exposure" entries: Wariant 1 public, 2 occupational. Nothing without a project.
void Sim_Expose(const WindowServices& services, int Wariant);

} // namespace vorlanta::ui
