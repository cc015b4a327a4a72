#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

#include "charts/DistanceChart.h"
#include "platform/ui/HandlerGuard.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace vorlanta {

struct AppState;

namespace ui {

class CanvasWidget;
class UserDialogs;

// The chart window: one picture (Picture1) with the button Command3 "Copy" on it, serving the distance
// chart or the reference-level chart. Which one it shows is its mode, set once when it is built (a window
// for the other chart is built anew), whatever its caption says. Modeless, resizable, without a minimise
// button; it deletes itself when it closes.
//
// In distance mode it also carries the chart memory's controls: "To Memory" (Command1), "Show Memory" /
// "Hide Memory" (Command2), "Clear memory" (Command4), "Load to memory from file" (Command5), the compare
// boxes Check1 (public) and Check2 (occupational) and the memory list ListView1, whose entry k is
// memorised curve k (checked: drawn).
class Form2 : public QWidget {
    Q_OBJECT
public:
    enum class Mode { DistanceChart, Limits };

    Form2(AppState& state, UserDialogs& dialogs, Mode mode, QWidget* parent = nullptr);
    ~Form2() override;

    Mode ChartMode() const { return mode_; }

    // While set, the window is being set up by its chart and its resize handler does nothing. The window's
    // own: the set-up happens inside a "Show all charts" run too, whose later redraws must not wait.
    bool ChartWindowBusy = false;

    // The reference-level chart's opening, once the window is shown: the caption, the place and size
    // (left 0, top 500, 15300 x 6550 twips, the picture 15100 x 6050), then the chart.
    void ShowLimitsChart(const QString& caption);
    // Draws the reference levels in force on Picture1 at its size.
    void RysLimity();
    // "Copy": the picture onto the clipboard.
    void Command3_Click();

    // --- Distance mode -------------------------------------------------------------------------------
    // The distance chart's opening, once the window is shown: 13200 x 6470 twips at (0, 500), the picture
    // 11000 x 6000, the chart of the current curve, the memory listed (unchecked) when it holds curves.
    void ShowDistanceChart();
    // Redraws the current curve with the checked reference level and, while the memory is shown, the
    // checked memorised curves and their legend; places the memory list under the picture.
    void PokazPamiec2();
    // "To Memory": the current curve becomes the last memorised curve. False (said once) when the memory
    // is full.
    bool Command1_MouseUp();
    void Command2_Click(); // "Show Memory" / "Hide Memory"
    void Command4_Click(); // "Clear memory"
    void Command5_Click(); // "Load to memory from file"
    // A mouse button released over the memory list: the right one recolours the selected curve.
    void ListView1_MouseUp(Qt::MouseButton button);
    // The window's side of emptying the memory: the list emptied and hidden, its buttons hidden.
    void EmptyMemoryList();
    // Adds a curve to the memory and its list (the import and "To Memory"); false when the memory is full.
    bool AppendToMemory(const std::vector<float>& x, const std::vector<float>& y, float ymax,
                        const QString& label);

    // The frequency text (MHz) the reference levels are taken at: the main window's frequency box.
    std::function<QString()> FrequencyText;
    // Asked before the import: true (and said) while a run is under way.
    std::function<bool()> RefusedWhileRunning;

    // The distance chart's redraw on resize; the distance mode installs its own.
    std::function<void()> RedrawDistanceChart;

    // Picture1's size in twips as the chart was laid out for it.
    QSize PictureTwips() const { return pictureTwips_; }
    CanvasWidget* Picture() const { return Picture1; }
    // The outcome of the last distance redraw (axis maxima in the unit shown).
    const DistanceRedrawOutcome& LastRedraw() const { return lastRedraw_; }
    // For a command that charts one curve after another faster than the window can be painted: while
    // postponed, the distance chart is drawn only as the picture is about to be painted (or drawing is
    // no longer postponed), the last of the redraws asked for meanwhile; nothing else is put off.
    void PostponeDrawing(bool postpone);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDistanceControls();
    void Form_Resize();
    void layOutDistanceChart();
    void placePicture(int widthTwips, int heightTwips);
    // Gives the window a new size (twips) and runs the resize handler for it.
    void resizeWindow(int widthTwips, int heightTwips);
    void showMemory();
    void hideMemory();
    void compareBoxClicked(QCheckBox* box, QCheckBox* other);
    bool memoryShown() const;
    std::optional<float> referenceLevel(QCheckBox* box, bool occupational) const;

    AppState& state_;
    UserDialogs& dialogs_;
    HandlerGuard guard_;
    Mode mode_;
    CanvasWidget* Picture1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QListWidget* ListView1 = nullptr;
    QSize pictureTwips_;
    QSize windowTwips_;
    QSize laidOutFor_; // the window size (pixels) the picture was last laid out for
    DistanceRedrawOutcome lastRedraw_;
    bool postponeDrawing_ = false;
    bool drawPostponed_ = false;
    QSize chartTwips_; // the chart's size (twips) as the last redraw laid it out
    void drawChart();
    void DrawPostponed();
};

} // namespace ui
} // namespace vorlanta
