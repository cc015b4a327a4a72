/*
 * Lets the user edit the line settings, run the calculation over all sources and see the outcome
 * as a top view or as a chart, both painted on one canvas. Entering or leaving a box brings the
 * top view, and leaving also stores the value; a completed Start brings the chart. These paths
 * call followProject first, so that they work on the project now open. During a run runningHost_
 * points at a host on the stack of Command1_Click, which keeps the boxes disabled and turns a
 * close into a stop request. Chart and export both read run_ and the ticks in the list.
 */
#include "line/ui/Form10.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "calc/NumberEntry.h"
#include "calc/ProjectPattern.h"
#include "line/LineChart.h"
#include "line/LineCsv.h"
#include "line/LineTopView.h"
#include "line/ui/LineCommands.h"
#include "patterns/PatternLoading.h"
#include "patterns/PatternLookup.h"
#include "platform/Text.h"
#include "platform/ui/BoxEvents.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/WaitCursor.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "program/StartUp.h"
#include "project/ProjectSession.h"

namespace vorlanta::ui {

namespace {

constexpr int kTabOrientation = 2;
// Picture1 is given the same height in buildControls, and both the chart and the top view are
// drawn to this figure, so the two numbers have to change together.
constexpr double kPictureHeight = 6000; // twips
// While a long line's chart is drawn after its run, the window's events go through this often.
constexpr qint64 kChartEventsEveryMs = 20;
// How soon a window activated during a project command looks at the project again.
constexpr int kFollowAgainMs = 50;

// Only size and weight are replaced; the family and the rest come from the base font, so the
// window's own font has to be set before buildControls asks for a button font.
QFont ButtonFont(const QFont& base, double points) {
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

// The order of the steps matters: the parent's font is taken over before buildControls derives the
// button fonts from it, the controls exist before connectControls wires them, and followProject
// then enables or disables them for the project now open.
Form10::Form10(const WindowServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      services_(services), state_(services.State), dialogs_(services.Dialogs),
      guard_(services.Dialogs, this) {
    setObjectName(QStringLiteral("Form10"));
    setAttribute(Qt::WA_WindowPropagation);
    if (parent)
        setFont(parent->font());
    setWindowTitle(QStringLiteral("Line calculations"));
    // Because a close deletes the object, closeEvent has to hold a close back while Command1_Click
    // is still running in it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips(12870), Twips(8430));
    buildControls();
    connectControls();
    followProject();
    CentreOnScreen(*this, parent); // when first shown; it stays where the user moves it while open
}

Form10::~Form10() = default;

// The order in which boxes_ is filled is part of the behaviour: 0 to 3 are the two points, 4 to 6
// are from, to and step, 7 is the height. keyPress walks it on Enter, and Command1_Click reads 4,
// 5 and 6 by number.
void Form10::buildControls() {
    Frame1 = Make<QGroupBox>(this, QStringLiteral("Frame1"), {120, 120, 3015, 1870},
                             QStringLiteral("Coordinates of the calculation line [m]:"));
    Frame2 = Make<QGroupBox>(this, QStringLiteral("Frame2"), {3240, 120, 2775, 1515},
                             QStringLiteral("Distance (horizontal) [m]:"));
    // The table is local, but its texts are string literals, so the field pointers kept in boxes_
    // stay valid. The box names have to match those of the main window, where takeMainWindowBoxes
    // and lostFocus look boxes up by object name.
    const struct {
        QGroupBox* frame;
        const char *label, *caption, *box, *field;
        int x, labelWidth, y;
        bool zeroWhenEmpty;
    } design[] = {
        {Frame1, "Label113", "Start point : X", "Text21", "Pkt1X", 1800, 1600, 360, true},
        {Frame1, "Label114", "Y", "Text54", "Pkt1Y", 1800, 1600, 720, true},
        {Frame1, "Label96", "Any next point : X", "Text55", "Pkt2X", 1800, 1600, 1080, true},
        {Frame1, "Label116", "Y", "Text56", "Pkt2Y", 1800, 1600, 1440, true},
        {Frame2, "Label91", "from", "Text44", "PointFrom", 1920, 1700, 360, false},
        {Frame2, "Label92", "to", "Text45", "PointTo", 1920, 1700, 720, false},
        {Frame2, "Label93", "step", "Text46", "PointStep", 1920, 1700, 1080, false},
    };
    for (const auto& d : design) {
        // The label ends shortly before its box: in Frame1 at 120 + 1600 = 1720 with the box at
        // 1800, in Frame2 at 120 + 1700 = 1820 with the box at 1920.
        auto* label = Make<QLabel>(d.frame, QString::fromLatin1(d.label), {120, d.y + 30, d.labelWidth, 255},
                                   QString::fromLatin1(d.caption));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = Make<QLineEdit>(d.frame, QString::fromLatin1(d.box),
                                    {d.x, d.y, d.frame == Frame1 ? 735 : 700, 285});
        boxes_.push_back({box, d.field, d.zeroWhenEmpty});
    }
    Label1 = Make<QLabel>(this, QStringLiteral("Label1"), {3240, 1710, 1935, 195},
                          QStringLiteral("Observation point height"));
    boxes_.push_back(
        {Make<QLineEdit>(this, QStringLiteral("Text47"), {5160, 1680, 700, 285}), "PointHeight", false});

    Label2 = Make<QLabel>(this, QStringLiteral("Label2"), {6480, 240, 495, 255}, QStringLiteral("Zoom"));
    Slider1 = Make<QSlider>(this, QStringLiteral("Slider1"), {6960, 240, 3015, 315});
    Slider1->setOrientation(Qt::Horizontal);
    Slider1->setRange(-8, 8);
    Slider1->setValue(0);
    Slider1->setTickPosition(QSlider::TicksBelow);

    Command1 =
        Make<QPushButton>(this, QStringLiteral("Command1"), {10560, 240, 2055, 615}, QStringLiteral("Start"));
    Command1->setFont(ButtonFont(font(), 13.5));
    Command2 =
        Make<QPushButton>(this, QStringLiteral("Command2"), {10560, 960, 2055, 375}, QStringLiteral("Copy"));
    Command2->setFont(ButtonFont(font(), 8.25));
    Command3 = Make<QPushButton>(this, QStringLiteral("Command3"), {10560, 1440, 2055, 375},
                                 QStringLiteral("Export to CSV file"));
    Command3->setFont(ButtonFont(font(), 8.25));
    // Both buttons belong to the chart: Command1_Click shows them after a completed run, and
    // DrawLineTopView hides them again.
    Command2->hide();
    Command3->hide();

    ProgressBar1 = Make<QProgressBar>(this, QStringLiteral("ProgressBar1"), {120, 2040, 10000, 250});
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    Picture1 = Make<CanvasWidget>(this, QStringLiteral("Picture1"), {120, 2300, 12525, 6000});
    ListView1 = Make<QListWidget>(this, QStringLiteral("ListView1"), {10080, 2280, 2655, 6015});
    // The list starts at x 10080 while the picture reaches 120 + 12525 = 12645, so the two overlap
    // and the list has to lie on top to be seen and clicked.
    ListView1->raise();

    mnuPopUp = new QMenu(QStringLiteral("PopUp"), this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    mnuCopy = mnuPopUp->addAction(QStringLiteral("Copy to memory"));
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    mnuCopyAll = mnuPopUp->addAction(QStringLiteral("Copy all to memory"));
    mnuCopyAll->setObjectName(QStringLiteral("mnuCopyAll"));
    mnuColor = mnuPopUp->addAction(QStringLiteral("Color"));
    mnuColor->setObjectName(QStringLiteral("mnuColor"));

    // The boxes start as the main window's stand.
    takeMainWindowBoxes();
}

// Filling the boxes stores nothing in the project; only lostFocus does that.
void Form10::takeMainWindowBoxes() {
    for (Box& box : boxes_)
        box.box->setText(services_.Main.Box(box.box->objectName())->text());
}

void Form10::connectControls() {
    // The handlers keep the index and not the box, because Enter also needs the following box.
    // boxes_ must therefore keep its order and size once this has run.
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        HandleBoxEvents(boxes_[i].box,
                        {.keyPress = [this, i](int key) { return keyPress(i, key); },
                         .gotFocus = [this] { gotFocus(); },
                         .lostFocus = [this, i] { lostFocus(i); }},
                        guard_);
    }
    connect(Command1, &QPushButton::clicked, this, guard_.slot([this] { Command1_Click(); }));
    connect(Command2, &QPushButton::clicked, this, guard_.slot([this] { Command2_Click(); }));
    connect(Command3, &QPushButton::clicked, this, guard_.slot([this] { Command3_Click(); }));
    connect(mnuColor, &QAction::triggered, this, guard_.slot([this] { mnuColor_Click(); }));
    connect(Slider1, &QSlider::valueChanged, this, guard_.slot([this] { DrawLineTopView(); }));
    connect(ListView1, &QListWidget::itemClicked, this, guard_.slot([this] { DrawLineChart(); }));
    // Key events arrive at the list itself, mouse events at its viewport, so the filter is
    // installed on both.
    ListView1->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);
}

// Draws the top view whichever way the focus goes: through the box's own focus event when it newly
// receives the focus, or by a direct call when no such event comes. With the box disabled there is
// nothing to focus, and the view alone is drawn.
void Form10::FocusFirstBox() {
    QLineEdit* first = boxes_.front().box;
    if (!first->isEnabled()) {
        guard_.run([this] { DrawLineTopView(); });
        return;
    }
    activateWindow();
    const bool hadFocus = first->hasFocus();
    first->setFocus(Qt::OtherFocusReason);
    first->selectAll();
    // A window that is not active yet receives the focus only when it is activated, which counts as no
    // entry of the box: the view is drawn here then.
    if (hadFocus || !first->hasFocus())
        guard_.run([this] { gotFocus(); });
}

// --- The project the window belongs to -------------------------------------------------------------------

bool Form10::followProject() {
    // While a project command runs, the session may hold the next project while the main window's boxes
    // still show the last one's: the window follows once the command has shown the project (looked at
    // again shortly while it stays active; else at its next activation or Start).
    if (services_.Runs.Holds(RunKind::Project)) {
        // One timer at a time, however many activations and box events ask while the command runs.
        // With the window as the timer's context, the call is dropped if the window is destroyed
        // first.
        if (!followPending_) {
            followPending_ = true;
            QTimer::singleShot(kFollowAgainMs, this, [this] {
                followPending_ = false;
                if (isActiveWindow())
                    guard_.run([this] { followProject(); });
            });
        }
        return false;
    }
    ProjectSession& session = services_.Session;
    const bool open = session.IsOpen();
    const QString project = open ? state_.Project.ProjectPath : QString();
    // The path counts as empty while nothing is open, so opening, closing and switching from one
    // path to another all show up here.
    const bool changed = open != projectOpenSeen_ || project != projectSeen_;
    // projectSeen_ is null only until a look has stored something; after that it is at least the
    // empty string, which equals a null string in the comparison above but is not null here. The
    // first look is thus not taken for a change of project, the boxes having been filled by
    // buildControls.
    const bool firstLook = projectSeen_.isNull() && !projectOpenSeen_;
    projectSeen_ = project.isNull() ? QString(QLatin1String("")) : project;
    projectOpenSeen_ = open;
    const bool running = runningHost_ != nullptr;
    // Set at each completed look, even when the project is the same. The test for a run keeps an
    // activation in mid-run from enabling what setRunning has switched off.
    for (const Box& box : boxes_)
        box.box->setEnabled(open && !running);
    Command1->setEnabled(open && !running);
    if (!changed || firstLook)
        return false;
    // Another project: its own line settings, and nothing of the last one's results.
    takeMainWindowBoxes();
    // With run_ empty the chart and the export return at once and the counts read 0. Clearing
    // reportedPatterns_ further down lets the new project's missing files be named even where
    // order and file name equal those of the last one.
    run_.reset();
    ListView1->clear();
    Command2->hide();
    Command3->hide();
    reportedPatterns_.clear();
    return true;
}

// The project can change while another window is active, so becoming active is the moment to look;
// losing activation is passed on without a look.
void Form10::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guard_.run([this] { followProject(); });
    QDialog::changeEvent(event);
}

// --- The eight boxes ---------------------------------------------------------------------------------------

int Form10::keyPress(std::size_t index, int key) {
    bool beep = false;
    int code = key;
    FilterNumericKey(code, boxes_[index].box->text(), &beep);
    if (beep)
        QApplication::beep();
    // Any other key goes back as the filter left it. Enter is used up here, which the returned 0
    // tells, and moves down boxes_: from index 6 to 7, and from 7, the last, to Start.
    if (code != kKeyEnter)
        return code;
    QLineEdit* box = boxes_[index].box;
    // Only the four coordinates turn an empty text into 0. It is done before the focus moves,
    // because the move sets off lostFocus, which parses the text.
    if (boxes_[index].zeroWhenEmpty && box->text().isEmpty())
        box->setText(QStringLiteral("0"));
    if (index + 1 < boxes_.size()) {
        QLineEdit* next = boxes_[index + 1].box;
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
    } else {
        Command1->setFocus(Qt::TabFocusReason);
    }
    return 0;
}

// Entering any box leads from the chart back to the top view: the zoom slider and label that
// Command1_Click hid return. The project is looked at first, so the view is drawn from the one now
// open.
void Form10::gotFocus() {
    followProject();
    Slider1->show();
    Label2->show();
    DrawLineTopView();
}

void Form10::lostFocus(std::size_t index) {
    if (followProject() || !projectOpenSeen_) {
        DrawLineTopView(); // another project's boxes, or none: nothing of the old text is stored
        return;
    }
    const Box& box = boxes_[index];
    QString text = box.box->text();
    const double value = ParseNumber(text);
    // The field takes a float. A finite double such as 1e39 lies above FLT_MAX, about 3.4e38, and
    // has no float value; throwing here leaves both the project and the main window's box as they
    // were.
    if (!std::isfinite(value) || std::abs(value) > FLT_MAX)
        throw Error(QStringLiteral("The value %1 does not fit the field %2.")
                        .arg(box.box->text(), QString::fromLatin1(box.field)));
    // DrawLineTopView takes the line from the session's general data and not from the boxes, so
    // the field is set before the drawing below.
    services_.Session.SetGeneralField(QString::fromLatin1(box.field), static_cast<float>(value));
    if (QLineEdit* mainBox = services_.Main.Box(box.box->objectName())) {
        // With its signals blocked, the main window's box does not report the copied text as a
        // change of its own.
        const QSignalBlocker quiet(mainBox);
        mainBox->setText(box.box->text());
    }
    DrawLineTopView();
    // Only the height asks for a recalculation; for the other seven fields the redraw of the
    // geometry is enough.
    if (QLatin1String(box.field) == QLatin1String("PointHeight"))
        services_.Main.Recalculate();
    services_.Main.RedrawGeometry();
}

// --- Start -------------------------------------------------------------------------------------------------

void Form10::setRunning(bool running) {
    // Switching on again depends on projectOpenSeen_, so the end of a run cannot enable the boxes
    // or Start while no project is open.
    for (const Box& box : boxes_)
        box.box->setEnabled(!running && projectOpenSeen_);
    Command1->setEnabled(!running && projectOpenSeen_);
    Command3->setEnabled(!running);
    ListView1->setEnabled(!running);
}

// The host lives on this stack, so runningHost_ is cleared on the normal way out and in the
// handler alike, before the pointer could outlive it. It also covers showRun, during which events
// are still let through and a close must be held back.
void Form10::Command1_Click() {
    services_.Main.ShowTab(kTabOrientation);
    // This look may refill the boxes, so it comes before they are read. runningHost_ stays set
    // while the run processes events, which is how a second Start arriving then is turned away.
    followProject();
    if (!projectOpenSeen_ || runningHost_)
        return;
    QString from = boxes_[4].box->text();
    QString to = boxes_[5].box->text();
    QString step = boxes_[6].box->text();
    const LineRunRequest request{ParseNumber(from), ParseNumber(to), ParseNumber(step), true};
    LineRunWindowHost host(services_, ProgressBar1);
    runningHost_ = &host;
    setRunning(true);
    bool shown = false;
    try {
        std::optional<LineRun> run = RunLineCalculationFor(services_, this, host, request);
        // A run can complete although the window was closed in the meantime; its result is then
        // dropped. When no run came back, the earlier run_ and its list stay as they are.
        if (run && !closeAfterRun_)
            shown = showRun(std::move(*run), host);
    } catch (...) {
        runningHost_ = nullptr;
        setRunning(false);
        // Makes up for the close that closeEvent put off. deleteLater waits for the event loop, so
        // the object still exists while the exception leaves this method.
        if (closeAfterRun_)
            deleteLater();
        throw;
    }
    runningHost_ = nullptr;
    setRunning(false);
    if (closeAfterRun_) {
        deleteLater();
        return;
    }
    if (!shown)
        return;
    // The slider zooms the top view only, so it goes while the chart is shown. A refused or
    // stopped run has returned above and leaves the controls as they were.
    Slider1->hide();
    Label2->hide();
    Command2->show();
    Command3->show();
}

// The run is stored and the list filled with ticks before the drawing, because drawLineChart reads
// run_ and takes its selection from the list. Three names, for example, give three checked rows
// and so three selected sources.
bool Form10::showRun(LineRun run, LineRunWindowHost& host) {
    run_ = std::move(run);
    ListView1->clear();
    for (const QString& name : run_->Names) {
        auto* item = new QListWidgetItem(name, ListView1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    recolourItems();
    // A long line's chart takes a while to draw (a line per point and source): the window keeps painting
    // meanwhile, with the run guard taken again so that every other command still waits, and this
    // window's own controls still off. The picture shows the chart once it is whole.
    std::optional<RunGuard::Hold> drawing = state_.Runs.Take(RunKind::Line);
    // Without the hold another command could start from an event in mid-drawing, so the chart is
    // then drawn in one go and no events are processed.
    if (!drawing) {
        DrawLineChart();
        return true;
    }
    const WaitCursor cursor;
    QElapsedTimer sinceEvents;
    // The timer restarts after the events are handled, so the interval measures drawing time
    // alone. The first call below also starts it, which elapsed() needs.
    const auto letEventsThrough = [&] {
        host.ProcessEvents();
        sinceEvents.start();
    };
    // Painting is switched on again however the block is left, also when LineRunStopped or another
    // exception passes through.
    struct Quiet {
        CanvasWidget* picture;
        ~Quiet() {
            picture->setUpdatesEnabled(true);
            picture->update();
        }
    } quiet{Picture1};
    try {
        letEventsThrough(); // what came in since the run's last step
        Picture1->setUpdatesEnabled(false);
        drawLineChart([&] {
            if (sinceEvents.elapsed() >= kChartEventsEveryMs)
                letEventsThrough();
        });
    } catch (const LineRunStopped&) {
        return false; // the window closed meanwhile
    }
    return true;
}

// --- The list, the chart, the top view ---------------------------------------------------------------

std::vector<bool> Form10::checkedSources() const {
    // Element i belongs to list row i, which has the order of run_->Names.
    std::vector<bool> checked;
    for (int i = 0; i < ListView1->count(); ++i)
        checked.push_back(ListView1->item(i)->checkState() == Qt::Checked);
    return checked;
}

// Row i takes palette entry i + 1, so entry 0 is not used here: row 0 gets entry 1, row 39 gets
// entry 40, and every later row shares entry 40.
void Form10::recolourItems() {
    const auto& palette = state_.Settings.SourcePalette;
    for (int i = 0; i < ListView1->count(); ++i) {
        const Rgb colour = palette[static_cast<std::size_t>(std::min(i + 1, 40))];
        ListView1->item(i)->setForeground(QColor(colour.red, colour.green, colour.blue));
    }
}

void Form10::DrawLineChart() {
    drawLineChart({});
}

void Form10::drawLineChart(const std::function<void()>& pause) {
    if (!run_)
        return;
    // pause is empty for ordinary redraws; showRun passes one that processes events. If it throws,
    // the suffix and the title below keep their former values.
    const LineChartOutcome outcome = vorlanta::DrawLineChart(
        Picture1->canvas(), {*run_, checkedSources(), state_.Settings.SourcePalette, kPictureHeight}, pause);
    valueUnitSuffix_ = outcome.ValueUnitSuffix;
    setWindowTitle(QStringLiteral("Power density"));
    Picture1->update();
}

// Gathers what is available and draws in any case: without an open project or a current source,
// the source and line stay unset, and a pattern that cannot be found leaves out only the pattern.
void Form10::DrawLineTopView() {
    Command2->hide();
    Command3->hide();
    LineTopViewInput input;
    input.zoom = Slider1->value();
    input.pictureHeight = kPictureHeight;
    ProjectSession& session = services_.Session;
    if (session.IsOpen() && session.HasCurrent() && projectOpenSeen_) {
        const SourceRecord source = session.CurrentSource();
        input.source = LineTopViewInput::Source{source.OdlX, source.OdlY, source.Azymut};
        const GeneralDataRecord general = session.General();
        input.Pkt1X = general.Pkt1X;
        input.Pkt1Y = general.Pkt1Y;
        input.Pkt2X = general.Pkt2X;
        input.Pkt2Y = general.Pkt2Y;
        if (!source.VRPfile.isEmpty()) {
            PatternMemory& memory = state_.CurrentPattern;
            const auto chartCopy = [&](const PatternMemory& from) {
                LineTopViewInput::Pattern pattern;
                pattern.angles = from.HrpChartAngles;
                pattern.values = from.HrpChartValues;
                input.pattern = pattern;
            };
            // The pattern in memory is asked first and the project's tables only if it belongs to
            // another source or file; a file on disk is the last resort.
            if (memory.HoldsPatternOf(source.Kolejnosc, source.VRPfile) ||
                LoadProjectPattern(memory, session.PatternHeaders(), session.PatternPoints(), source.VRPfile,
                                   source.Kolejnosc)) {
                chartCopy(memory);
            } else {
                // Named once per source and file while the window is open, not at every redraw.
                const QString key = QString::number(source.Kolejnosc) + QLatin1Char('|') + source.VRPfile;
                const int showMessage = reportedPatterns_.contains(key) ? 0 : 1;
                reportedPatterns_.insert(key);
                const PatternPlaces places{state_.Settings.WorkingDirectory, state_.Project.ProjectPath};
                QString name = source.VRPfile;
                const auto show = [this](const QString& text) {
                    dialogs_.message(this, text, ProgramTitle(state_.Calculation.NationalVariant),
                                     UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
                };
                if (FindPatternFile(name, showMessage, places, show)) {
                    // A pattern read from a file goes into a local memory for this one drawing, so
                    // it does not take the place of the project pattern in state_.CurrentPattern.
                    PatternMemory display;
                    PatternHeaderTexts texts;
                    if (ReadPatternForDisplay(name, display, texts, places,
                                              ToWindows1252(state_.Settings.PatternScrambleKey)))
                        chartCopy(display);
                }
            }
        }
    }
    vorlanta::DrawLineTopView(Picture1->canvas(), input);
    Picture1->update();
}

bool Form10::eventFilter(QObject* watched, QEvent* event) {
    // A released key may have changed a tick or the current row, so the chart is drawn anew.
    if (watched == ListView1 && event->type() == QEvent::KeyRelease) {
        guard_.run([this] { DrawLineChart(); });
    } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QListWidgetItem* item = ListView1->itemAt(mouse->position().toPoint());
        // The row under the pointer is made current before the menu opens, because mnuColor_Click
        // works on the current row.
        if (item && mouse->button() == Qt::RightButton) {
            ListView1->setCurrentItem(item);
            mnuPopUp->popup(mouse->globalPosition().toPoint());
        } else if (ListView1->currentItem() && mouse->button() != Qt::RightButton) {
            // The filter runs before the list handles the release, so a tick that this release
            // changes is not set yet; itemClicked, emitted afterwards, draws the chart with it.
            guard_.run([this] {
                recolourItems();
                DrawLineChart();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Copy, export, colours -------------------------------------------------------------------------------

void Form10::Command2_Click() {
    Picture1->CopyToClipboard();
}

void Form10::Command3_Click() {
    if (!run_)
        return;
    const std::optional<std::filesystem::path> target =
        ChooseCsvFile(this, dialogs_, state_.Settings.WorkingDirectory);
    if (!target)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1.
    ProgressBar1->setRange(0, std::max(1, run_->PointCount));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Hides the bar and restores the cursor also when building or writing the text throws.
    struct Restore {
        QProgressBar* bar;
        ~Restore() {
            bar->hide();
            QApplication::restoreOverrideCursor();
        }
    } restore{ProgressBar1};
    const QString text =
        LineWindowCsvText(*run_, checkedSources(), CsvSeparator(state_.Settings.CsvSeparatorCode));
    ProgressBar1->setValue(run_->PointCount);
    WriteCsvFile(*target, text);
}

void Form10::mnuColor_Click() {
    QListWidgetItem* item = ListView1->currentItem();
    if (!item)
        return;
    // The same numbering as in recolourItems: row 0 is entry 1. Rows from index 40 on share entry
    // 40 and cannot be recoloured themselves, since k is then 41 or more.
    const int k = ListView1->row(item) + 1;
    if (k > 40)
        return;
    Rgb& entry = state_.Settings.SourcePalette[static_cast<std::size_t>(k)];
    const std::optional<QColor> chosen = dialogs_.color(this, QColor(entry.red, entry.green, entry.blue));
    if (!chosen)
        return;
    // entry refers into the settings' palette, so this assignment changes the colour for list and
    // chart at once. Both are redrawn before the file is written, so a failure there comes after
    // the new colour is visible.
    entry = Rgb{chosen->red(), chosen->green(), chosen->blue()};
    recolourItems();
    DrawLineChart();
    // The palette is kept in the settings file; a file that cannot be written is reported, the colour
    // stays for this session.
    WriteColorSettings(state_.Settings, state_.Limits);
}

// --- Closing -----------------------------------------------------------------------------------------------

void Form10::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the object alive for Command1_Click, which is still on the stack,
    // while hiding makes the window look closed. The host throws LineRunStopped at its next
    // ProcessEvents, and Command1_Click then deletes the window.
    if (runningHost_) {
        // The run stops at its next pause; the window goes once the run has returned.
        runningHost_->stopRequested = true;
        closeAfterRun_ = true;
        hide();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vorlanta::ui
