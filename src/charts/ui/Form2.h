#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/ui/HandlerGuard.h"

class QPushButton;

namespace vorlanta {

struct AppState;

namespace ui {

class CanvasWidget;
class UserDialogs;

// The chart window: one picture (Picture1) with the button Command3 "Copy" on it, serving the distance
// chart or the reference-level chart. Which one it shows is its mode, set once when it is built (a window
// for the other chart is built anew). Modeless, resizable, without a minimise button; it deletes itself
// when it closes.
class Form2 : public QWidget {
    Q_OBJECT
public:
    enum class Mode { DistanceChart, Limits };

    Form2(AppState& state, UserDialogs& dialogs, Mode mode, QWidget* parent = nullptr);
    ~Form2() override;

    Mode ChartMode() const { return mode_; }

    // While set, the window is being set up by its chart and its resize handler does nothing.
    bool ChartWindowBusy = false;

    // The reference-level chart's opening, once the window is shown: the caption, the place and size
    // (left 0, top 500, 15300 x 6550 twips, the picture 15100 x 6050), then the chart.
    void ShowLimitsChart(const QString& caption);
    // Draws the reference levels in force on Picture1 at its size.
    void RysLimity();
    // "Copy": the picture onto the clipboard.
    void Command3_Click();

    // The distance chart's redraw on resize; the distance chart installs it.
    std::function<void()> RedrawDistanceChart;

    // Picture1's size in twips as the chart was laid out for it.
    QSize PictureTwips() const { return pictureTwips_; }
    CanvasWidget* Picture() const { return Picture1; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();
    void placePicture(int widthTwips, int heightTwips);

    AppState& state_;
    HandlerGuard guard_;
    Mode mode_;
    CanvasWidget* Picture1 = nullptr;
    QPushButton* Command3 = nullptr;
    QSize pictureTwips_;
    QSize laidOutFor_; // the window size (pixels) the picture was last laid out for
};

} // namespace ui
} // namespace vorlanta
