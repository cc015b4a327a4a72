/*
 * Starts the total-exposure calculation from the main window and shows its result as a chart with
 * a list of memorised curves and a CSV export. Sim_Expose takes the run guard, computes, stores
 * the result as LastRun in the application state and then has the window draw it through ShowRun.
 * Drawing and export read that stored state, so they do nothing or must not be called while no run
 * is stored. Later changes of size, ticks or colours go through ResizeStep to PokazPamiec2, which
 * draws the memorised curves or, through ShowSources, the run itself. The view flags live in the
 * window and end with it, while the run and the curve memory stay in the state.
 */
#include "totalexp/ui/Form5.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabWidget>

#include "line/LineCsv.h"
#include "line/ui/LineCommands.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MouseEvents.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "project/ProjectSession.h"
#include "totalexp/TotalExposureChart.h"

namespace vorlanta::ui {

namespace {

const QString kWindowName = QStringLiteral("Form5");
constexpr int kMinimumWidthTwips = 12400;

// Fixed at 15 twips a pixel, so a picture 800 pixels wide is passed to the layout functions as
// 12000.
double PixelsToTwips(int pixels) {
    return pixels * 15.0;
}

// Copied afresh for each drawing, so a colour changed in ListView1_MouseUp shows at the next
// redraw. The settings' palette must have at least as many entries as this one.
TotalExposurePalette PaletteOf(const AppState& state) {
    TotalExposurePalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = state.Settings.SourcePalette[i];
    return palette;
}

void ShowMessage(const WindowServices& services, QWidget* parent, const QString& text) {
    services.Dialogs.message(parent, text, ProgramTitle(services.State.Calculation.NationalVariant),
                             UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
}

// Shows the run's progress on the main window's bar. The bar is borrowed, and Sim_Expose hides it
// again when the run ends.
class RunHost : public TotalExposureHost {
public:
    explicit RunHost(QProgressBar* bar) : bar_(bar) {}
    void StartProgress(int maximum) override {
        // A range of 0 to 0 would turn the bar into Qt's busy indicator, so a run without rows
        // gets 0 to 1.
        bar_->setRange(0, std::max(maximum, 1));
        bar_->setValue(0);
        bar_->show();
    }
    // QProgressBar ignores a value outside its range, so a count past the end is cut: 120 rows
    // with a maximum of 100 set 100.
    void Progress(int rowsRead) override { bar_->setValue(std::min(rowsRead, bar_->maximum())); }
    // Clicks and resizes can arrive in the middle of the calculation. That is why ResizeStep asks
    // whether the run guard is held.
    void ProcessEvents() override { QCoreApplication::processEvents(); }

private:
    QProgressBar* bar_;
};

} // namespace

Form5::Form5(const WindowServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services),
      guard_(services.Dialogs, this, ProgramTitle(services.State.Calculation.NationalVariant)) {
    setObjectName(kWindowName);
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    setFont(services.Main.Widget().font());
    // Closing destroys the window and its view flags. The next one starts with the sources shown
    // and the memory hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    Picture1 = Make<CanvasWidget>(this, QStringLiteral("Picture1"), {0, 0, 12760, 6224});
    const int top = 120;
    Command1 = Make<QPushButton>(Picture1, QStringLiteral("Command1"), {5200, top, 1100, 300},
                                 QStringLiteral("To Memory"));
    Command2 = Make<QPushButton>(Picture1, QStringLiteral("Command2"), {6350, top, 1200, 300},
                                 QStringLiteral("Show Memory"));
    Command5 = Make<QPushButton>(Picture1, QStringLiteral("Command5"), {7600, top, 1200, 300},
                                 QStringLiteral("Clear memory"));
    Command4 = Make<QPushButton>(Picture1, QStringLiteral("Command4"), {8850, top, 1200, 300},
                                 QStringLiteral("Hide sources"));
    Command6 = Make<QPushButton>(Picture1, QStringLiteral("Command6"), {10100, top, 1500, 300},
                                 QStringLiteral("Export to CSV file"));
    Command3 = Make<QPushButton>(Picture1, QStringLiteral("Command3"), {11650, top, 700, 300},
                                 QStringLiteral("Copy"));
    Check1 = Make<QCheckBox>(Picture1, QStringLiteral("Check1"), {5200, top + 350, 2000, 300},
                             QStringLiteral("Compare with limit"));
    ListView1 = Make<QListWidget>(this, QStringLiteral("ListView1"), {500, 6500, 10000, 500});
    ListView1->hide();
    StatusBar1 = Make<QStatusBar>(this, QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    connect(Command2, &QPushButton::clicked, this, guard_.slot([this] { Command2_Click(); }));
    connect(Command3, &QPushButton::clicked, this, guard_.slot([this] { Command3_Click(); }));
    connect(Command4, &QPushButton::clicked, this, guard_.slot([this] { Command4_Click(); }));
    connect(Command5, &QPushButton::clicked, this, guard_.slot([this] { Command5_Click(); }));
    connect(Command6, &QPushButton::clicked, this, guard_.slot([this] { Command6_Click(); }));
    HandleMouseRelease(
        Command1, [this] { Command1_MouseUp(); }, guard_);
    // The drawing reads the box's state itself, so a release only has to start a redraw.
    HandleMouseRelease(
        Check1, [this] { ResizeStep(); }, guard_);
    // A list's mouse events go to its viewport, not to the list widget, so the filter has to sit
    // there.
    ListView1->viewport()->installEventFilter(this);

    // The calculation line as the main window shows it when the window is made.
    const auto box = [&services](const char* name) {
        return services.Main.Box(QString::fromLatin1(name))->text();
    };
    // The arguments of one text go into a single arg call, so a "%1" typed into a box is shown as
    // typed and not replaced by the next value.
    const QStringList panels = {
        QStringLiteral("Coordinates of the calculation line [m] :"),
        QStringLiteral("Start point: X = %1; Y = %2").arg(box("Text21"), box("Text54")),
        QStringLiteral("Any next point: X = %1; Y = %2").arg(box("Text55"), box("Text56")),
        QStringLiteral("Distance (horizontal) [m] :"),
        QStringLiteral("from : %1; to : %2; step : %3").arg(box("Text44"), box("Text45"), box("Text46"))};
    const QFontMetrics metrics(Picture1->font());
    for (int i = 0; i < panels.size(); ++i) {
        auto* panel = Make<QLabel>(StatusBar1, QStringLiteral("Panel%1").arg(i + 1));
        panel->setText(panels[i]);
        panel->setFixedWidth(metrics.horizontalAdvance(panels[i]) + Twips(100));
        StatusBar1->addWidget(panel);
    }
}

bool Form5::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Taken out now because the event no longer exists when the queued call runs.
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // The item's check box takes the click first; the layout follows it.
        QMetaObject::invokeMethod(
            this, [this, button, link = guard_.link()] { link.run([&] { ListView1_MouseUp(button); }); },
            Qt::QueuedConnection);
    }
    // The release is only watched, not consumed, so the list still gets it and can change the
    // tick.
    return QWidget::eventFilter(watched, event);
}

// Resizes by the user and by the window's own code both arrive here. ResizeStep can widen the
// window but leaves its height alone, so the call caused by fitHeightToList does not start a loop.
void Form5::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guard_.run([this] { ResizeStep(); });
}

// Entry i belongs to list row i, which stands for memory curve i + 1, since the memory counts from
// 1.
std::vector<bool> Form5::checkedItems() const {
    std::vector<bool> checked;
    for (int i = 0; i < ListView1->count(); ++i)
        checked.push_back(ListView1->item(i)->checkState() == Qt::Checked);
    return checked;
}

// Rebuilds the list from the memory, which outlives the window. Rows must keep the memory's order
// because ticks and colours are matched by position; all ticks are lost here.
void Form5::fillMemoryList() {
    ListView1->clear();
    const CurveMemory& memory = services_.State.TotalExposure.Memory;
    for (int i = 1; i <= memory.TotalMemoryCount(); ++i) {
        auto* item = new QListWidgetItem(memory.Curve(i).Label, ListView1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so even "unchecked" must
        // be set.
        item->setCheckState(Qt::Unchecked);
    }
}

// Call it after ResizeStep, which settles the heights added up here. A hidden list still reports
// its old height, hence the explicit 0.
void Form5::fitHeightToList() {
    const int list = memoryShown_ ? ListView1->height() : 0;
    resize(width(), list + Picture1->height() + Twips(500) + StatusBar1->sizeHint().height());
}

// LastRun must be set: it is used here without a test. Sim_Expose still holds the run guard, so
// resize events caused here are ignored by ResizeStep and this method does the whole layout and
// drawing itself.
void Form5::ShowRun() {
    AppState& state = services_.State;
    setWindowTitle(TotalExposureCaption(services_.Main.Widget().windowTitle()));
    Place(this, {0, 500, 13000, 7000});
    move(0, Twips(500));
    const int pictureWidth = width() - Twips(240);
    Picture1->resize(pictureWidth, Twips(static_cast<int>(ChartPictureHeight(PixelsToTwips(pictureWidth)))));
    resize(width(), StatusBar1->sizeHint().height() + Picture1->height() + Twips(550));
    // Placed after the window's resize because its position is counted from the new height.
    StatusBar1->setGeometry(0, height() - StatusBar1->sizeHint().height(), width(),
                            StatusBar1->sizeHint().height());
    Command4->show();
    Command4->setToolTip(TotalExposureTitle(state.TotalExposure.LastRun->Wariant));
    fillMemoryList();
    DrawSourcesView(Picture1->canvas(), *state.TotalExposure.LastRun, PaletteOf(state), sourcesShown_,
                    Check1->isChecked());
    Picture1->update();
}

void Form5::ResizeStep() {
    AppState& state = services_.State;
    // While a run is held the layout waits for ShowRun, and resizing_ keeps out calls caused by
    // the layout's own resizing.
    if (state.Runs.Holds(RunKind::TotalExposure) || resizing_ || !state.TotalExposure.LastRun)
        return;
    // The test and the new width use the same converted value, so the second pass gets beyond this
    // check.
    if (width() < Twips(kMinimumWidthTwips)) {
        resize(Twips(kMinimumWidthTwips), height());
        return; // the resize comes back here
    }
    resizing_ = true;
    const int pictureWidth = width() - Twips(240);
    Picture1->resize(pictureWidth, Twips(static_cast<int>(ChartPictureHeight(PixelsToTwips(pictureWidth)))));
    StatusBar1->setGeometry(0, height() - StatusBar1->sizeHint().height(), width(),
                            StatusBar1->sizeHint().height());
    resizing_ = false;
    PokazPamiec2();
}

// Draws whichever view is current. With the memory shown, the picture's height and the list's
// place depend on the number of ticked curves, so both are set before the drawing.
void Form5::PokazPamiec2() {
    AppState& state = services_.State;
    if (!state.TotalExposure.LastRun)
        return;
    if (!memoryShown_) {
        ShowSources(0);
        return;
    }
    const CurveMemory& memory = state.TotalExposure.Memory;
    if (memory.TotalMemoryCount() == 0)
        return;
    const TotalExposurePalette palette = PaletteOf(state);
    for (int i = 0; i < ListView1->count(); ++i) {
        // Colours count from 1: row 0 takes entry 1, row 39 takes entry 40, and every later row
        // shares entry 40.
        const Rgb c = palette[static_cast<std::size_t>(std::min(i + 1, 40))];
        ListView1->item(i)->setForeground(QColor(c.red, c.green, c.blue));
    }
    const std::vector<bool> checked = checkedItems();
    const int checkedCount = static_cast<int>(std::count(checked.begin(), checked.end(), true));
    const double pictureWidth = PixelsToTwips(Picture1->width());
    const MemoryViewLayout layout = MemoryLayoutFor(pictureWidth, checkedCount, ListView1->count());
    resizing_ = true;
    Picture1->resize(Picture1->width(), Twips(static_cast<int>(layout.pictureHeight)));
    Place(ListView1, {500, static_cast<int>(layout.listTop), 10000, static_cast<int>(layout.listHeight)});
    resizing_ = false;
    DrawMemoryView(Picture1->canvas(), *state.TotalExposure.LastRun, memory, checked, palette,
                   Check1->isChecked());
    Command4->setToolTip(TotalExposureTitle(state.TotalExposure.LastRun->Wariant));
    Picture1->update();
}

// Zmiana 0 redraws the current view; any other value first switches between the per-source and the
// total view. The button names what the next click will do, so its text changes together with the
// flag.
void Form5::ShowSources(int Zmiana) {
    AppState& state = services_.State;
    if (!state.TotalExposure.LastRun)
        return;
    if (Zmiana != 0) {
        sourcesShown_ = !sourcesShown_;
        Command4->setText(sourcesShown_ ? QStringLiteral("Hide sources") : QStringLiteral("Show sources"));
    }
    DrawSourcesView(Picture1->canvas(), *state.TotalExposure.LastRun, PaletteOf(state), sourcesShown_,
                    Check1->isChecked());
    Picture1->update();
}

void Form5::Command1_MouseUp() {
    AppState& state = services_.State;
    if (!state.TotalExposure.LastRun)
        return;
    const TotalExposureResult& run = *state.TotalExposure.LastRun;
    MemorisedCurve curve{run.CurveLabel, run.CurveX, {}, static_cast<float>(run.CurveYMax)};
    // A memorised curve carries no validity flags, so invalid points are stored as 0. With
    // CurvePointLast at -1 the loop adds nothing.
    for (int k = 0; k <= run.CurvePointLast; ++k)
        curve.Y.push_back(run.CurvePointValid[static_cast<std::size_t>(k)]
                              ? run.CurveY[static_cast<std::size_t>(k)]
                              : 0.0f);
    // When the memory is full no list row is added either, which keeps rows and curves in step.
    if (!state.TotalExposure.Memory.Add(std::move(curve))) {
        ShowMessage(services_, this,
                    QStringLiteral("The memory holds %1 curves, as many as it can: clear it first.")
                        .arg(CurveMemory::kMaxCurves));
        return;
    }
    // The label comes from the run because curve has been moved from. The new row is unticked, so
    // its curve is not drawn until the user ticks it.
    auto* item = new QListWidgetItem(run.CurveLabel, ListView1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    if (memoryShown_) {
        ResizeStep();
        fitHeightToList();
    }
}

void Form5::Command2_Click() {
    if (services_.State.TotalExposure.Memory.TotalMemoryCount() == 0)
        return;
    if (memoryShown_) {
        memoryShown_ = false;
        Command2->setText(QStringLiteral("Show Memory"));
        ListView1->hide();
        ResizeStep();
        fitHeightToList();
        return;
    }
    // Opening the memory ticks every curve, whatever was ticked before. This must precede
    // ResizeStep, which reads the ticks.
    for (int i = 0; i < ListView1->count(); ++i)
        ListView1->item(i)->setCheckState(Qt::Checked);
    memoryShown_ = true;
    Command2->setText(QStringLiteral("Hide Memory"));
    ListView1->show();
    ResizeStep();
    fitHeightToList();
}

void Form5::Command3_Click() {
    Picture1->CopyToClipboard();
}

// Leaves the memory view and also switches the source view. With the sources on and the memory
// open, one click gives the total curve alone.
void Form5::Command4_Click() {
    if (memoryShown_) {
        memoryShown_ = false;
        Command2->setText(QStringLiteral("Show Memory"));
        ListView1->hide();
    }
    ShowSources(1);
}

// The list and the memory are emptied together so that rows still match curves. The flag is
// dropped first, so ResizeStep draws the run.
void Form5::Command5_Click() {
    memoryShown_ = false;
    Command2->setText(QStringLiteral("Show Memory"));
    ListView1->hide();
    ListView1->clear();
    services_.State.TotalExposure.Memory.Clear();
    ResizeStep();
}

void Form5::ListView1_MouseUp(Qt::MouseButton button) {
    AppState& state = services_.State;
    QListWidgetItem* selected = ListView1->currentItem();
    if (button == Qt::RightButton && selected && selected->isSelected()) {
        // The same numbering as in PokazPamiec2: the first row edits entry 1. The source view uses
        // this palette too, so a new colour appears there as well.
        const int i = ListView1->row(selected) + 1;
        if (i <= 40) {
            Rgb& colour = state.Settings.SourcePalette[static_cast<std::size_t>(i)];
            // Kept in memory only: the settings file keeps its colours.
            if (const std::optional<QColor> chosen =
                    services_.Dialogs.color(this, QColor(colour.red, colour.green, colour.blue)))
                colour = {chosen->red(), chosen->green(), chosen->blue()};
        }
    }
    // Runs for every button, since a left click may have changed a tick and with it the height the
    // layout needs.
    ResizeStep();
    fitHeightToList();
}

void Form5::Command6_Click() {
    AppState& state = services_.State;
    if (!state.TotalExposure.LastRun)
        return;
    const std::optional<std::filesystem::path> target =
        ChooseCsvFile(this, services_.Dialogs, state.Settings.WorkingDirectory);
    if (!target)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back even when writing the file throws.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    (void)restore;
    // The export follows the view: sourcesShown_ is passed on just as it is to the drawing.
    WriteCsvFile(*target, TotalExposureCsvText(*state.TotalExposure.LastRun, sourcesShown_,
                                               CsvSeparator(state.Settings.CsvSeparatorCode)));
}

void Sim_Expose(const WindowServices& services, int Wariant) {
    AppState& state = services.State;
    ProjectSession& session = services.Session;
    QWidget* main = &services.Main.Widget();
    if (!session.IsOpen())
        return;
    // Held from here to the end of the drawing: the window's resize step waits for it too.
    std::optional<RunGuard::Hold> running = state.Runs.Take(RunKind::TotalExposure);
    // Events are processed during a run, so the menu entry can be reached again before it ends;
    // that second start is turned away here.
    if (!running) {
        ShowMessage(services, main, state.Runs.RefusalMessage());
        return;
    }
    services.Main.ShowTab(0);
    services.Main.ReleaseLineResults();
    QProgressBar* bar = &services.Main.RunProgress();
    RunHost host(bar);
    // Kept local until the run succeeds, so a refused or failed run leaves the previous LastRun in
    // place.
    std::optional<TotalExposureResult> result;
    // Covers every way out, including errors other than a refusal, which pass through to the
    // caller. Without it a failed run would keep the guard held and block the next one.
    struct Restore {
        std::optional<RunGuard::Hold>& running;
        QProgressBar* bar;
        ~Restore() {
            running.reset();
            bar->hide();
            QApplication::restoreOverrideCursor();
        }
    } restore{running, bar};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        result = RunTotalExposure(session, state.Limits, state.Calculation.PiValue, Wariant, host);
    } catch (const TotalExposureRefused& refused) {
        ShowMessage(services, main, refused.description());
        return;
    }
    // Only a notice: the run is kept, and the named sources add nothing to the total.
    if (!result->NoReferenceLevel.isEmpty())
        ShowMessage(
            services, main,
            QStringLiteral("No reference level covers the frequency of %1: its exposure quotients are 0.")
                .arg(result->NoReferenceLevel.join(QStringLiteral(", "))));
    // Must come before the window is shown, because ShowRun draws from the state and not from this
    // variable.
    state.TotalExposure.LastRun = std::move(result);
    Form5& window = services.Windows.show<Form5>(kWindowName, [&] { return new Form5(services, main); });
    window.ShowRun();
    bar->setValue(bar->maximum());
    window.raise();
}

} // namespace vorlanta::ui
