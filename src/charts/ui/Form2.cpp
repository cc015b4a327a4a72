/*
 * Shows either the exposure-limits chart or a distance chart in its own window, drawing on one
 * canvas with the buttons on top of it. In distance mode the handlers change the shared chart
 * memory, the list or the boxes, then call layOutDistanceChart, which sizes the picture and hands
 * on to PokazPamiec2 for the legend strip and the drawing. The list's entries follow the memory's
 * curves by position, so the two must be filled and emptied together. Sizes the code sets are
 * noted in laidOutFor_, so that the resize events they cause start no second layout.
 */
#include "charts/ui/Form2.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

#include "calc/NumberEntry.h"
#include "calc/ReferenceLevels.h"
#include "charts/CurveImport.h"
#include "limits/ReferenceLevelChart.h"
#include "line/LineCsv.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MouseEvents.h"
#include "platform/ui/UserDialogs.h"
#include "program/AppState.h"
#include "program/Settings.h"

namespace vorlanta::ui {

namespace {

constexpr int kCopyButtonWidth = 1215;
constexpr int kCopyButtonHeight = 375;
constexpr int kDistanceCopyWidth = 735;
constexpr int kDistanceButtonHeight = 255;

// These captions also hold state: memoryShown compares the button's text with the second one to
// decide whether the memory is on show.
const QString kShowMemory = QStringLiteral("Show Memory");
const QString kHideMemory = QStringLiteral("Hide Memory");

// A check box that tells when a mouse click (not a key) changed its mark, after the change.
class MouseCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    std::function<void()> clickedByMouse;

protected:
    // The mark is compared before and after because a release outside the box changes nothing.
    // Calling setChecked from code doesn't pass through here, so compareBoxClicked can clear the
    // other box without setting off its handler.
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool before = isChecked();
        QCheckBox::mouseReleaseEvent(event);
        if (isChecked() != before && clickedByMouse)
            clickedByMouse();
    }
};

// A check box's caption broken into lines that fit its width, as the captions of the compare boxes wrap.
QString WrappedCaption(const QString& caption, const QFontMetrics& metrics, int width) {
    QString wrapped;
    QString line;
    for (const QString& word : caption.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            wrapped += line + QLatin1Char('\n');
            line = word;
        } else {
            line = longer;
        }
    }
    return wrapped + line;
}

// The memory list: tells every mouse button released over it, after the list has taken the click (so a
// check box clicked shows its new mark).
class MemoryList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void(Qt::MouseButton)> released;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QListWidget::mouseReleaseEvent(event);
        if (released)
            released(event->button());
    }
};

int Rounded(double twips) {
    return static_cast<int>(std::lround(twips));
}

} // namespace

Form2::Form2(AppState& state, UserDialogs& dialogs, Mode mode, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      state_(state), dialogs_(dialogs), guard_(dialogs, this), mode_(mode) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    if (parent)
        setFont(parent->font());
    setWindowTitle(QStringLiteral("ICNIRP Exposure Limits"));
    // Closing deletes the window, so a pointer kept by a caller is dead afterwards and has to be
    // looked up again.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(palette);
    setAutoFillBackground(true);

    Picture1 = Make<CanvasWidget>(this, QStringLiteral("Picture1"));
    Command3 = Make<QPushButton>(Picture1, QStringLiteral("Command3"),
                                 {13800, 60, kCopyButtonWidth, kCopyButtonHeight}, QStringLiteral("Copy"));
    connect(Command3, &QPushButton::clicked, this, guard_.slot([this] { Command3_Click(); }));
    if (mode_ == Mode::DistanceChart)
        buildDistanceControls();
}

Form2::~Form2() = default;

// Runs once, from the constructor, and only in distance mode; in limits mode these controls are
// never made, and code reachable there must not use them.
void Form2::buildDistanceControls() {
    Place(Command3, {8160, 120, kDistanceCopyWidth, kDistanceButtonHeight});
    Command2 = Make<QPushButton>(Picture1, QStringLiteral("Command2"),
                                 {2040, 120, 1215, kDistanceButtonHeight}, kShowMemory);
    Command5 =
        Make<QPushButton>(Picture1, QStringLiteral("Command5"), {3360, 120, 1935, kDistanceButtonHeight},
                          QStringLiteral("Load to memory from file"));
    Command1 = Make<QPushButton>(Picture1, QStringLiteral("Command1"),
                                 {5400, 120, 975, kDistanceButtonHeight}, QStringLiteral("To Memory"));
    Command4 = Make<QPushButton>(Picture1, QStringLiteral("Command4"),
                                 {6480, 120, 1335, kDistanceButtonHeight}, QStringLiteral("Hide sources"));
    auto* public_ = Make<MouseCheckBox>(this, QStringLiteral("Check1"), {9120, 120, 1935, 495},
                                        QStringLiteral("Compare with limit for public exposure"));
    auto* occupational = Make<MouseCheckBox>(this, QStringLiteral("Check2"), {9120, 720, 1935, 615},
                                             QStringLiteral("Compare with limit for occupational exposure"));
    for (QCheckBox* box : {static_cast<QCheckBox*>(public_), static_cast<QCheckBox*>(occupational)}) {
        // The text beside the mark: the box's width less the mark and its gap.
        box->setText(WrappedCaption(box->text(), box->fontMetrics(), box->width() - 24));
    }
    Check1 = public_;
    Check2 = occupational;
    public_->clickedByMouse = [this] { guard_.run([this] { compareBoxClicked(Check1, Check2); }); };
    occupational->clickedByMouse = [this] { guard_.run([this] { compareBoxClicked(Check2, Check1); }); };
    auto* list = Make<MemoryList>(this, QStringLiteral("ListView1"), {240, 3600, 2535, 375});
    list->released = [this](Qt::MouseButton button) {
        guard_.run([this, button] { ListView1_MouseUp(button); });
    };
    ListView1 = list;
    // All but the copy button start hidden. ShowDistanceChart brings up the ones that are always
    // of use, while Command2 and Command4 wait until the memory holds a curve.
    for (QWidget* hidden :
         {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command4),
          static_cast<QWidget*>(Command5), static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2),
          static_cast<QWidget*>(ListView1)})
        hidden->hide();

    // "To Memory" answers any mouse button released over it.
    HandleMouseRelease(
        Command1, [this] { Command1_MouseUp(); }, guard_);
    connect(Command2, &QPushButton::clicked, this, guard_.slot([this] { Command2_Click(); }));
    connect(Command4, &QPushButton::clicked, this, guard_.slot([this] { Command4_Click(); }));
    connect(Command5, &QPushButton::clicked, this, guard_.slot([this] { Command5_Click(); }));
}

// Keeps the size in twips as it was asked for, so later proportions are worked out from exact
// numbers and not from a widget size rounded to pixels.
void Form2::placePicture(int widthTwips, int heightTwips) {
    pictureTwips_ = QSize(widthTwips, heightTwips);
    Place(Picture1, {0, 0, widthTwips, heightTwips});
}

// The busy flag covers the placing, so a resize event arriving meanwhile is ignored, and
// laidOutFor_ catches one that arrives later. The picture gets 15300 - 200 = 15100 by 6550 - 500 =
// 6050 twips.
void Form2::ShowLimitsChart(const QString& caption) {
    ChartWindowBusy = true;
    setWindowTitle(caption);
    Picture1->canvas().Cls();
    Place(this, {0, 500, 15300, 6550});
    windowTwips_ = QSize(15300, 6550);
    placePicture(15300 - 200, 6550 - 500);
    laidOutFor_ = size();
    ChartWindowBusy = false;
    RysLimity();
}

// Redraws at the present picture size without changing it; callers place the picture first. The
// drawing itself is the free function of the same name, which the leading :: picks instead of this
// method.
void Form2::RysLimity() {
    // The button stands 1500 twips left of the window's right edge.
    Place(Command3, {ToTwips(width()) - 1500, 60, kCopyButtonWidth, kCopyButtonHeight});
    Canvas& canvas = Picture1->canvas();
    canvas.SetTwipsScale();
    ::vorlanta::RysLimity(canvas, pictureTwips_.width(), pictureTwips_.height(), state_.Limits);
    Picture1->update();
}

void Form2::Command3_Click() {
    Picture1->CopyToClipboard();
}

void Form2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guard_.run([this] { Form_Resize(); });
}

void Form2::Form_Resize() {
    // The opening lays the picture out itself; the size it set up reaches this handler afterwards.
    if (ChartWindowBusy || size() == laidOutFor_)
        return;
    // Noted before the layout starts, so an event for the same size that comes during or after it
    // returns at once.
    laidOutFor_ = size();
    windowTwips_ = QSize(ToTwips(width()), ToTwips(height()));
    if (mode_ == Mode::Limits) {
        const int widthTwips = ToTwips(width()) - 200;
        // The limits picture keeps the proportion 15 : 6 whatever the window's height: a window
        // 15300 wide gives 15100 / 15 * 6 = 6040.
        placePicture(widthTwips, static_cast<int>(std::lround(widthTwips / 15.0 * 6.0)));
        RysLimity();
    } else if (RedrawDistanceChart) {
        RedrawDistanceChart();
    } else {
        layOutDistanceChart();
    }
}

// --- Distance mode ---------------------------------------------------------------------------------------

void Form2::resizeWindow(int widthTwips, int heightTwips) {
    Place(this, {ToTwips(x()), ToTwips(y()), widthTwips, heightTwips});
    windowTwips_ = QSize(widthTwips, heightTwips);
    laidOutFor_ = size();
    if (!ChartWindowBusy)
        layOutDistanceChart();
}

// Puts the picture back to the bare chart height, without a legend strip, before PokazPamiec2 adds
// the strip anew. The two branches meet at the limit: 13200 - 2200 = 11000 wide and 11000 / 22 *
// 12 = 6000 high, the same as the fixed size.
void Form2::layOutDistanceChart() {
    // A wide window scales the picture with it in the proportion 22 : 12.
    if (windowTwips_.width() >= 13200) {
        const int width = windowTwips_.width() - 2200;
        placePicture(width, Rounded(width / 22.0 * 12.0));
    } else {
        placePicture(11000, 6000);
    }
    for (QCheckBox* box : {Check1, Check2})
        Place(box, {pictureTwips_.width() + 120, ToTwips(box->y()), 1935, ToTwips(box->height())});
    PokazPamiec2();
}

// Meant for a window just built: it adds the memory's curves to the list without clearing it
// first. The window is placed twice, the second time fitted to the picture: 6000 / 12 * 22 =
// 11000, plus 2200 for the compare boxes at the right, makes 13200.
void Form2::ShowDistanceChart() {
    const CurrentCurve& curve = state_.Charts.Current;
    ChartWindowBusy = true;
    Picture1->canvas().Cls();
    Place(this, {0, 500, 17200, 6470});
    placePicture(Rounded(6000 / 12.0 * 22.0), 6000);
    Place(this, {0, 500, pictureTwips_.width() + 2200, 6470});
    windowTwips_ = QSize(pictureTwips_.width() + 2200, 6470);
    laidOutFor_ = size();
    Command1->show();
    Command5->show();
    Place(Command3,
          {pictureTwips_.width() - kDistanceCopyWidth - 500, 120, kDistanceCopyWidth, kDistanceButtonHeight});
    Place(Check1, {pictureTwips_.width() + 120, 120, 1935, 495});
    Place(Check2, {pictureTwips_.width() + 120, 720, 1935, 615});
    Check1->show();
    Check2->show();
    ChartWindowBusy = false;

    Canvas& canvas = Picture1->canvas();
    canvas.SetTwipsScale();
    // The first picture shows the current curve alone, with no level lines and no memorised
    // curves; those come with the redraws through PokazPamiec2.
    DrawDistanceChart(canvas, pictureTwips_.width(), pictureTwips_.height(), curve.CurveXMax, curve.CurveYMax,
                      curve.CurveX, curve.CurveY);
    setWindowTitle(DistanceChartCaption(curve.CurveLabel));
    Picture1->update();

    const ChartMemory& memory = state_.Charts;
    if (memory.ChartMemoryCount > 0) {
        for (int k = 0; k < memory.ChartMemoryCount; ++k) {
            auto* item =
                new QListWidgetItem(memory.ChartMemoryLabels[static_cast<std::size_t>(k)], ListView1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        Command2->show();
        Command4->setText(QStringLiteral("Clear memory"));
        Command4->show();
    }
}

bool Form2::memoryShown() const {
    return Command2 && Command2->text() == kHideMemory;
}

// Gives nothing while the box is unchecked. The frequency is read through the callback at each
// drawing, so the level follows the field as it stands then. The factor 1000 turns W/m2 into the
// chart's mW/m2: a limit of 10 becomes 10000.
std::optional<float> Form2::referenceLevel(QCheckBox* box, bool occupational) const {
    if (!box->isChecked())
        return std::nullopt;
    QString text = FrequencyText ? FrequencyText() : QString();
    const double f = ParseNumber(text);
    const float pi = state_.Calculation.PiValue;
    const double level = occupational ? OccupationalDensityLimit(state_.Limits, pi, f)
                                      : PublicDensityLimit(state_.Limits, pi, f);
    return static_cast<float>(1000.0 * level);
}

void Form2::PokazPamiec2() {
    if (mode_ != Mode::DistanceChart)
        return;
    const ChartMemory& memory = state_.Charts;
    // The list never holds more entries than the memory holds curves.
    if (ListView1->count() > memory.ChartMemoryCount)
        EmptyMemoryList();
    const bool shown = memoryShown();
    int checkedCount = 0;
    for (int k = 0; k < ListView1->count(); ++k) {
        QListWidgetItem* item = ListView1->item(k);
        if (item->checkState() == Qt::Checked)
            ++checkedCount;
        if (shown) {
            // Row k shows memorised curve k + 1 and takes that palette entry: the first row uses
            // entry 1, and rows from the fortieth on share entry 40, which keeps the index inside
            // the 41 entries.
            const Rgb colour = state_.Settings.SourcePalette[static_cast<std::size_t>(std::min(k + 1, 40))];
            item->setForeground(QColor(colour.red, colour.green, colour.blue));
        }
    }
    const int width = pictureTwips_.width();
    // With the memory shown the height comes from the width, since the picture may still include
    // the strip of an earlier redraw and would otherwise grow each time.
    const int chartHeight = shown ? Rounded(width / 22.0 * 12.0) : pictureTwips_.height();
    if (shown) {
        const int rows = LegendRows(checkedCount);
        // Reckoned from the picture height before the strip is added, so the picture should be at
        // chart height here. With a chart of 6000 and 2 legend rows the list starts at 6000 + 200
        // + 620 = 6820, and the picture then becomes 6600 high.
        Place(ListView1,
              {500, pictureTwips_.height() + 200 + 310 * rows, 10000, 310 * ListView1->count() + 200});
        placePicture(width, chartHeight + 300 * rows);
    }
    chartTwips_ = QSize(width, chartHeight);
    // Records whether a drawing is owed. A direct drawing clears the mark, and several postponed
    // redraws leave just one to be made.
    drawPostponed_ = postponeDrawing_;
    if (!drawPostponed_)
        drawChart();
    setWindowTitle(DistanceChartCaption(memory.Current.CurveLabel));
    Picture1->update();
    Picture1->setFocus(Qt::OtherFocusReason);
}

// The distance chart as the last redraw laid it out, with the curves, marks and boxes as they are now.
void Form2::drawChart() {
    const ChartMemory& memory = state_.Charts;
    std::vector<bool> checked;
    for (int k = 0; k < ListView1->count(); ++k)
        checked.push_back(ListView1->item(k)->checkState() == Qt::Checked);
    const DistanceRedrawInput input{memory.Current,
                                    memory,
                                    referenceLevel(Check1, false),
                                    referenceLevel(Check2, true),
                                    memoryShown(),
                                    checked,
                                    state_.Settings.SourcePalette,
                                    static_cast<double>(chartTwips_.width()),
                                    static_cast<double>(chartTwips_.height())};
    Canvas& canvas = Picture1->canvas();
    canvas.SetTwipsScale();
    lastRedraw_ = ::vorlanta::PokazPamiec2(canvas, input);
}

// While on, redraws still lay the window out but leave the canvas alone until Picture1 is about to
// be painted. Switching it off makes the drawing still owed, if there is one. A repeated call with
// the same value changes nothing.
void Form2::PostponeDrawing(bool postpone) {
    if (postpone == postponeDrawing_)
        return;
    if (postpone)
        Picture1->installEventFilter(this);
    else
        Picture1->removeEventFilter(this);
    postponeDrawing_ = postpone;
    if (!postpone && drawPostponed_) {
        DrawPostponed();
        Picture1->update();
    }
}

void Form2::DrawPostponed() {
    if (!drawPostponed_)
        return;
    // Cleared first, so a drawing that fails isn't tried again at every paint.
    drawPostponed_ = false;
    drawChart();
}

// A filter sees the paint event before Picture1 does, so the canvas is up to date when it is
// painted. The event is passed on and not swallowed.
bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 && event->type() == QEvent::Paint)
        DrawPostponed();
    return QWidget::eventFilter(watched, event);
}

// At most one of the two levels is compared at a time: checking one box clears the other, while
// unchecking leaves both clear.
void Form2::compareBoxClicked(QCheckBox* box, QCheckBox* other) {
    if (box->isChecked())
        other->setChecked(false);
    laidOutFor_ = size();
    layOutDistanceChart();
}

// The memory takes the curve before the list gets its entry; the other way round a redraw would
// find more entries than curves and empty the list. When the memory is full the user is told, the
// list stays as it was and false lets a caller stop adding.
bool Form2::AppendToMemory(const std::vector<float>& x, const std::vector<float>& y, float ymax,
                           const QString& label) {
    if (!AppendChartCurve(state_.Charts, x, y, ymax, label)) {
        dialogs_.message(this, QString::fromLatin1(kChartMemoryFullMessage), QStringLiteral("Vorlanta"),
                         UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
        return false;
    }
    Command4->setText(QStringLiteral("Clear memory"));
    Command4->show();
    auto* item = new QListWidgetItem(label, ListView1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    // With the memory on show this checks every entry again, including ones the user had
    // unchecked.
    if (memoryShown())
        showMemory();
    else
        layOutDistanceChart();
    Command2->show();
    return true;
}

// Stores the first CurvePointCount points of the current curve, so that count must not exceed the
// length of either vector.
bool Form2::Command1_MouseUp() {
    const CurrentCurve& curve = state_.Charts.Current;
    const auto count = static_cast<std::size_t>(curve.CurvePointCount);
    const std::vector<float> x(curve.CurveX.begin(), curve.CurveX.begin() + static_cast<long>(count));
    const std::vector<float> y(curve.CurveY.begin(), curve.CurveY.begin() + static_cast<long>(count));
    return AppendToMemory(x, y, curve.CurveYMax, curve.CurveLabel);
}

void Form2::showMemory() {
    for (int k = 0; k < ListView1->count(); ++k)
        ListView1->item(k)->setCheckState(Qt::Checked);
    // Set before the layout, which reads the caption to decide on the legend strip.
    Command2->setText(kHideMemory);
    const int entries = ListView1->count() + (ListView1->count() > 0 ? 1 : 0);
    // Three legend entries to a row, rounded up, with the current curve counted as one: 5 curves
    // make 6 entries and 2 rows, 6 curves make 7 entries and 3 rows.
    const int rows = (entries + 2) / 3;
    Place(ListView1, {500, 6200 + 310 * rows, 10000, 310 * state_.Charts.ChartMemoryCount + 200});
    ListView1->show();
    // The layout gives the list and the picture their final heights, and the window height is then
    // added up from them.
    layOutDistanceChart();
    resizeWindow(windowTwips_.width(), ToTwips(ListView1->height()) + pictureTwips_.height() + 500);
}

void Form2::hideMemory() {
    Command2->setText(kShowMemory);
    ListView1->hide();
    // Takes the legend strip off the picture first, so the window shrinks to the bare chart: 6000
    // + 500 = 6500 at the smallest size.
    layOutDistanceChart();
    resizeWindow(windowTwips_.width(), pictureTwips_.height() + 500);
}

void Form2::Command2_Click() {
    if (memoryShown())
        hideMemory();
    else
        showMemory();
}

// The caption goes back first, so the layout started by resizeWindow adds no legend strip. The
// list is cleared before the memory, so no redraw in between finds more entries than curves.
void Form2::Command4_Click() {
    Command2->setText(kShowMemory);
    Command4->hide();
    Command2->hide();
    resizeWindow(windowTwips_.width(), 6470);
    placePicture(pictureTwips_.width(), 6000);
    ListView1->hide();
    ListView1->clear();
    PokazPamiec2();
    EmptyChartMemory(state_.Charts);
}

// Clears only the window's side; the memory itself is left to the caller. It must not start a
// redraw, because PokazPamiec2 calls it partway through its own.
void Form2::EmptyMemoryList() {
    ListView1->clear();
    ListView1->hide();
    Command2->hide();
    Command4->hide();
    Command2->setText(kShowMemory);
}

// The refusal comes before the file dialog, so no file is asked for during a run. The curve read
// joins the memory only; the current curve stays as it is.
void Form2::Command5_Click() {
    if (RefusedWhileRunning && RefusedWhileRunning())
        return;
    const std::optional<QString> path =
        dialogs_.openFile(this, QStringLiteral("Loading data from file to memory"), QString(),
                          QStringLiteral("Excel file - CSV|*.csv"));
    if (!path || path->isEmpty())
        return;
    const ImportedCurve curve = ReadCurveFile(*path, CsvSeparator(state_.Settings.CsvSeparatorCode));
    AppendToMemory(curve.x, curve.y, curve.yMaximum, curve.label);
}

// A right click on a selected row among the first 40 edits the palette entry that row is drawn
// with: the third row edits entry 3. Any button ends in a redraw, which is how a changed check
// mark reaches the chart.
void Form2::ListView1_MouseUp(Qt::MouseButton button) {
    const int k = ListView1->currentRow() + 1;
    if (button == Qt::RightButton && k >= 1 && k <= 40 && ListView1->currentItem() &&
        ListView1->currentItem()->isSelected()) {
        PaletteColor& entry = state_.Settings.SourcePalette[static_cast<std::size_t>(k)];
        const std::optional<QColor> chosen = dialogs_.color(this, QColor(entry.red, entry.green, entry.blue));
        if (chosen) {
            entry = PaletteColor{chosen->red(), chosen->green(), chosen->blue()};
        }
        // Written after a cancelled dialog too, then with the colour unchanged.
        WriteColorSettings(state_.Settings, state_.Limits);
    }
    // Called directly, this starts from a picture that may still include the legend strip and so
    // can put the list too low; the full layout after it resets the height and places the list
    // again.
    PokazPamiec2();
    layOutDistanceChart();
}

} // namespace vorlanta::ui
