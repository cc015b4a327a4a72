/*
 * Takes a grid calculation from its input boxes to a coloured picture, a CSV file and a map page.
 * OpenGridWindow checks the main window's line, builds the window and calls Form_Load;
 * Command1_Click then checks the inputs, prepares the sources and hands result_ to RunGrid, while
 * a WindowHost paints the rows and shows the progress. Redraws, the mouse readout, the 3D view and
 * both exports work from result_ afterwards. The main window's line boxes and the colour table in
 * AppState are shared with the rest of the program, so the run saves the box texts and puts them
 * back, and the table is rebuilt when a scale is chosen.
 */
#include "grid/ui/Form6.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <exception>
#include <filesystem>

#include "calc/NumberEntry.h"
#include "grid/GridCsv.h"
#include "grid/GridMap.h"
#include "grid/GridRun.h"
#include "grid/MapPage.h"
#include "grid/SitePosition.h"
#include "grid/gui/GridPixels.h"
#include "grid/gui/OverlayPicture.h"
#include "grid/ui/Form11.h"
#include "grid/ui/GridRunGate.h"
#include "line/LineRun.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/ui/BoxEvents.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "project/ProjectSession.h"
#include "view3d/ui/OpenGlView.h"

namespace vorlanta::ui {

namespace {

const QString kWindowName = QStringLiteral("Form6");
const QString kExportTitle = QStringLiteral("Export to CSV file");
constexpr Rgb kBlack{0, 0, 0};
// How often, at most, a grid run changes the texts of the boxes it shows its progress in (ms).
constexpr qint64 kTextsIntervalMs = 50;

// Restores the cursor when a command ends, however it ends.
struct WaitCursor {
    // Qt keeps override cursors on a stack: each one set needs exactly one restore, or the wait
    // cursor stays.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

double Parsed(const QLineEdit* box) {
    QString text = box->text(); // a copy: the box keeps its text
    return ParseNumber(text);
}

} // namespace

Form6::Form6(const WindowServices& services)
    : QWidget(&services.Main.Widget(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      services_(services),
      guard_(services.Dialogs, this, ProgramTitle(services.State.Calculation.NationalVariant)) {
    setObjectName(kWindowName);
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    setFont(services.Main.Widget().font());
    setWindowTitle(QStringLiteral("Grid calculations"));
    // An accepted close deletes the window. closeEvent therefore turns a close down while a run is
    // still working on the members.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips(13020), Twips(8580));
    // The order matters: ConnectControls uses the control pointers that BuildControls fills. The
    // boxes get the project's values only in Form_Load, which OpenGridWindow calls after the
    // constructor.
    BuildControls();
    ConnectControls();
    CentreOnScreen(*this, &services.Main.Widget());
}

Form6::~Form6() = default;

void Form6::BuildControls() {
    Picture1 = Make<CanvasWidget>(this, QStringLiteral("Picture1"), {120, 120, 10000, 8000});
    // Without tracking, Qt sends move events only while a mouse button is down, and the readout in
    // Text5 would not follow the pointer.
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);

    // Builds one line of label, box and unit. The boxes share the column at 11760 and the units
    // the one at 12600, while the label fills the space from its left edge up to the box: 1560
    // twips from 10200, 1320 from 10440.
    const auto row = [this](const char* label, const char* box, const char* unit, int left, int top,
                            const QString& caption, const QString& unitText) {
        Make<QLabel>(this, QString::fromLatin1(label), {left, top, 11760 - left, 285}, caption);
        auto* edit = Make<QLineEdit>(this, QString::fromLatin1(box), {11760, top, 735, 285});
        Make<QLabel>(this, QString::fromLatin1(unit), {12600, top, 400, 285}, unitText);
        return edit;
    };
    const QString metres = QStringLiteral("[m]");
    const QString percent = QStringLiteral("[%]");
    Text1 = row("Label1", "Text1", "Label3", 10200, 240, QStringLiteral("Square dimension"), metres);
    Text2 = row("Label2", "Text2", "Label4", 10200, 600, QStringLiteral("Step calculation"), metres);
    Text47 =
        row("Label11", "Text47", "Label12", 10200, 960, QStringLiteral("Observation point height"), metres);
    // The longest caption takes two lines beside its box.
    if (auto* label = findChild<QLabel*>(QStringLiteral("Label11"))) {
        label->setWordWrap(true);
        Place(label, {10200, 900, 11760 - 10200 - 30, 420});
    }
    Text3 = row("Maximum", "Text3", "Label6", 10440, 3840, QStringLiteral("Max scale"), percent);
    Text3->setText(QStringLiteral("1"));
    Text3->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
    Text4 = row("Label7", "Text4", "Label8", 10440, 4200, QStringLiteral("Max cummulative"), percent);
    Text5 = row("Label10", "Text5", "Label9", 10440, 4560, QStringLiteral("Designated point"), percent);
    Text4->setReadOnly(true);
    Text5->setReadOnly(true);

    QFont big = font();
    big.setBold(true);
    big.setPointSize(12);
    Command1 = Make<QPushButton>(this, QStringLiteral("Command1"), {10440, 1680, 2055, 615},
                                 QStringLiteral("Start"));
    Command1->setFont(big);
    Command5 =
        Make<QPushButton>(this, QStringLiteral("Command5"), {10920, 1440, 2055, 615}, QStringLiteral("Stop"));
    Command5->setFont(big);
    Command5->hide();

    Frame1 =
        Make<QGroupBox>(this, QStringLiteral("Frame1"), {10440, 2400, 2055, 1335}, QStringLiteral("Colors"));
    // The three options share Frame1 as parent, which is what makes them exclude one another.
    Option1 = Make<QRadioButton>(Frame1, QStringLiteral("Option1"), {120, 240, 1800, 285},
                                 QStringLiteral("Scale 1"));
    Option2 = Make<QRadioButton>(Frame1, QStringLiteral("Option2"), {120, 600, 1800, 285},
                                 QStringLiteral("Scale 2"));
    Option3 = Make<QRadioButton>(Frame1, QStringLiteral("Option3"), {120, 960, 1800, 285},
                                 QStringLiteral("Scale 3"));
    Option1->setChecked(true);

    Command4 = Make<QPushButton>(this, QStringLiteral("Command4"), {10560, 5040, 2055, 350},
                                 QStringLiteral("Export to CSV file"));
    Command3 =
        Make<QPushButton>(this, QStringLiteral("Command3"), {10560, 5400, 2055, 350}, QStringLiteral("Copy"));
    Command2 = Make<QPushButton>(this, QStringLiteral("Command2"), {10560, 5760, 2055, 350},
                                 QStringLiteral("3D view"));

    Frame2 = Make<QGroupBox>(this, QStringLiteral("Frame2"), {10320, 6240, 2535, 2175},
                             QStringLiteral("Geographic coordinates:"));
    Frame2->setStyleSheet(QStringLiteral("QGroupBox#Frame2 { background-color: #C0E0FF; }"));
    QFont red = font();
    red.setBold(true);
    Label13 = Make<QLabel>(Frame2, QStringLiteral("Label13"), {120, 310, 315, 375}, QStringLiteral("N"));
    Label14 = Make<QLabel>(Frame2, QStringLiteral("Label14"), {120, 720, 315, 375}, QStringLiteral("E"));
    for (QLabel* label : {Label13, Label14}) {
        label->setFont(red);
        label->setStyleSheet(QStringLiteral("color: red;"));
        label->setToolTip(QStringLiteral("Click to change"));
        // A QLabel has no clicked signal, so clicks on N and E reach the window through
        // eventFilter.
        label->installEventFilter(this);
    }
    // Columns for degrees, minutes and seconds, the same for both rows. The boxes go into one
    // array, latitude at 0 to 2 and longitude at 3 to 5: i = 1 makes Text7 and Text10 (index 4),
    // both at 990 and 375 wide, with their unit labels at 990 + 375 + 10 = 1375.
    const int lefts[3] = {430, 990, 1500};
    const int widths[3] = {440, 375, 830};
    const char* latitude[3] = {"Text6", "Text7", "Text8"};
    const char* longitude[3] = {"Text9", "Text10", "Text11"};
    const char* latitudeUnits[3] = {"Label15", "Label16", "Label17"};
    const char* longitudeUnits[3] = {"Label18", "Label19", "Label20"};
    QLineEdit* boxes[6] = {};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = Make<QLineEdit>(Frame2, QString::fromLatin1(latitude[i]), {lefts[i], 310, widths[i], 285});
        boxes[3 + i] =
            Make<QLineEdit>(Frame2, QString::fromLatin1(longitude[i]), {lefts[i], 720, widths[i], 285});
        // The unit labels are made empty. Form_Load looks them up by these object names to write
        // the degree, minute and second signs, so the names must agree in both places.
        Make<QLabel>(Frame2, QString::fromLatin1(latitudeUnits[i]),
                     {lefts[i] + widths[i] + 10, 310, 90, 285});
        Make<QLabel>(Frame2, QString::fromLatin1(longitudeUnits[i]),
                     {lefts[i] + widths[i] + 10, 720, 90, 285});
    }
    Text6 = boxes[0];
    Text7 = boxes[1];
    Text8 = boxes[2];
    Text9 = boxes[3];
    Text10 = boxes[4];
    Text11 = boxes[5];
    Command6 = Make<QPushButton>(Frame2, QStringLiteral("Command6"), {240, 1200, 2055, 375},
                                 QStringLiteral("View in Google Maps"));
    Command6->setFont(red);
    Check1 = Make<QCheckBox>(Frame2, QStringLiteral("Check1"), {240, 1800, 2055, 285},
                             QStringLiteral("View with grid lines"));
    Check1->setChecked(true);

    Label5 =
        Make<QLabel>(this, QStringLiteral("Label5"), {120, 8250, 2000, 255}, QStringLiteral("Progress: "));
    ProgressBar1 = Make<QProgressBar>(this, QStringLiteral("ProgressBar1"), {2160, 8250, 7995, 195});
    ProgressBar1->setTextVisible(false);
    auto* picture2 = Make<QLabel>(this, QStringLiteral("Picture2"), {12600, 2160, 255, 495});
    picture2->hide();
    // Comes last because both calls go through pointers to controls made above.
    ShowProgress(false);
    ShowResultControls(false);
}

void Form6::ConnectControls() {
    connect(Command1, &QPushButton::clicked, this, guard_.slot([this] { Command1_Click(); }));
    connect(Command5, &QPushButton::clicked, this, guard_.slot([this] { Command5_Click(); }));
    connect(Command3, &QPushButton::clicked, this, guard_.slot([this] { Command3_Click(); }));
    connect(Command4, &QPushButton::clicked, this, guard_.slot([this] { Command4_Click(); }));
    connect(Command6, &QPushButton::clicked, this, guard_.slot([this] { Command6_Click(); }));
    // The scale maximum is read at the moment of the click, so the 3D view takes what stands in
    // Text3 then, whether typed or left there by the last run.
    connect(Command2, &QPushButton::clicked, this, guard_.slot([this] {
        ShowGrid3D({services_.State, services_.Dialogs, services_.Windows, this}, result_, Parsed(Text3));
    }));
    // clicked is not emitted by setChecked, so ProjectReplaced can go back to Option1 without
    // setting off a redraw of the old result.
    connect(Option1, &QRadioButton::clicked, this, guard_.slot([this] { Option_Click(0); }));
    connect(Option2, &QRadioButton::clicked, this, guard_.slot([this] { Option_Click(1); }));
    connect(Option3, &QRadioButton::clicked, this, guard_.slot([this] { Option_Click(2); }));

    // The lambda copies the box pointer, since it is called long after the loop variable is gone.
    // Text47 gets no lostFocus handler: its value is read at Start and not stored in the project.
    // The six angle boxes share StorePosition, which writes latitude and longitude together.
    for (QLineEdit* box : {Text1, Text2, Text47, Text3, Text6, Text7, Text8, Text9, Text10, Text11}) {
        BoxHandlers handlers{.keyPress = [this, box](int key) { return BoxKey(box, key); }};
        if (box == Text1)
            handlers.lostFocus = [this] { StoreBoxField(Text1, "SqDim"); };
        else if (box == Text2)
            handlers.lostFocus = [this] { StoreBoxField(Text2, "StCal"); };
        else if (box == Text3)
            handlers.lostFocus = [this] { Text3_LostFocus(); };
        else if (box != Text47)
            handlers.lostFocus = [this] { StorePosition(); };
        HandleBoxEvents(box, std::move(handlers), guard_, BoxKeys::TypedOnly);
    }

    // New and Open replace the project under the window: it forgets its result.
    for (QAction* item : services_.Main.ProjectReplacingEntries()) {
        // An entry that leaves the same database open gives equal handles, and the result stays.
        // When the old database is gone, lock() gives null, which differs from the new project's
        // handle, and the window starts afresh.
        connect(item, &QAction::triggered, this, guard_.slot([this] {
            if (services_.Session.DatabaseHandle() != project_.lock())
                ProjectReplaced();
        }));
    }
}

// True from Take in Command1_Click until the hold made there is destroyed at the end of that
// method, so it still holds while the controls are being brought back.
bool Form6::GridRunning() const {
    return services_.State.Runs.Holds(RunKind::Grid);
}

bool Form6::ProjectOpen() const {
    return services_.Session.IsOpen();
}

QLineEdit* Form6::LineBox(const char* name) const {
    return services_.Main.Box(QString::fromLatin1(name));
}

QChar Form6::DecimalSeparator() const {
    return services_.Main.DecimalSeparator();
}

void Form6::Message(const QString& text) {
    services_.Dialogs.message(this, text, ProgramTitle(services_.State.Calculation.NationalVariant),
                              UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
}

int Form6::SelectedScale() const {
    // The numbers 0, 1 and 2 serve both as index for BuildScaleColors and, by a cast, as
    // RedrawEntry. Scale 1 is the answer whenever neither of the other two is checked.
    return Option2->isChecked() ? 1 : (Option3->isChecked() ? 2 : 0);
}

void Form6::ShowResultControls(bool shown) {
    // The casts give the list one element type, as the controls are of different classes. Frame2
    // takes the coordinate boxes, the map button and the grid lines box with it.
    for (QWidget* control : {static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command3),
                             static_cast<QWidget*>(Command4), static_cast<QWidget*>(Frame2)})
        control->setVisible(shown);
}

void Form6::ShowProgress(bool shown) {
    Label5->setVisible(shown);
    ProgressBar1->setVisible(shown);
}

void Form6::SetRunInputsEnabled(bool enabled) {
    // Disabling a frame disables its children, so Frame1 stands for the three options and Frame2
    // for the position and map controls. Stop is left out, because it must work during a run.
    for (QWidget* control :
         {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text47),
          static_cast<QWidget*>(Text3), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Command2),
          static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command4), static_cast<QWidget*>(Frame2)})
        control->setEnabled(enabled);
}

// --- Load ------------------------------------------------------------------------------------------------

void Form6::Form_Load() {
    findChild<QLabel*>(QStringLiteral("Label15"))->setText(QString(QChar(0xB0)));
    findChild<QLabel*>(QStringLiteral("Label18"))->setText(QString(QChar(0xB0)));
    findChild<QLabel*>(QStringLiteral("Label16"))->setText(QStringLiteral("'"));
    findChild<QLabel*>(QStringLiteral("Label19"))->setText(QStringLiteral("'"));
    findChild<QLabel*>(QStringLiteral("Label17"))->setText(QStringLiteral("\""));
    findChild<QLabel*>(QStringLiteral("Label20"))->setText(QStringLiteral("\""));

    ProjectSession& session = services_.Session;
    // Kept so that the handler on the project-replacing entries can tell a new project from the
    // one these boxes were filled from.
    project_ = session.IsOpen() ? session.DatabaseHandle() : nullptr;
    if (session.IsOpen()) {
        // A null field counts as 0, so a project without a position shows N and E, since 0 passes
        // both tests for >= 0.
        const auto number = [&](const char* field) {
            const db::Value value = session.GeneralField(QString::fromLatin1(field));
            return value.isNull() ? 0.0 : value.toDouble();
        };
        Text1->setText(GridBoxText(number("SqDim")));
        Text2->setText(GridBoxText(number("StCal")));
        const double north = number("GeoN");
        const double east = number("GeoE");
        // The sign goes into the letter and the size into the boxes: -33.5 gives "S" and the angle
        // 33.5, that is 33 degrees 30 minutes. StorePosition puts the two together again, so the
        // letter and the boxes must be changed as a pair.
        Label13->setText(north >= 0 ? QStringLiteral("N") : QStringLiteral("S"));
        const AngleTexts latitude = SplitAngle(std::abs(north));
        Text6->setText(latitude.degrees);
        Text7->setText(latitude.minutes);
        Text8->setText(latitude.seconds);
        Label14->setText(east >= 0 ? QStringLiteral("E") : QStringLiteral("W"));
        const AngleTexts longitude = SplitAngle(std::abs(east));
        Text9->setText(longitude.degrees);
        Text10->setText(longitude.minutes);
        Text11->setText(longitude.seconds);
    }
    // The height starts from the main window's box of the same name. A run writes to that box too,
    // through ShowLine, and RowsEnded restores it.
    Text47->setText(services_.Main.Box(QStringLiteral("Text47"))->text());
    // The flag, the count and the result are reset together: with GridComputed false, redraws stop
    // at the legend, and the readout and exports do nothing.
    GridComputed = false;
    GridCellCount = 0;
    result_ = GridResult{};
    AppState& state = services_.State;
    // Index 0 belongs to Option1, which is checked whenever this runs: BuildControls checks it for
    // a new window, and ProjectReplaced does so before it calls Form_Load. The table is shared
    // through AppState and may still hold another scale.
    BuildScaleColors(state.ScaleColors, 0);
    Canvas& canvas = Picture1->canvas();
    DrawGridFrame(canvas, Parsed(Text1));
    DrawScaleLegend(canvas, state.ScaleColors, 1.0f, 1, 1, DecimalSeparator());
}

void Form6::ProjectReplaced() {
    // An open map shows the grid of the project that has just been replaced.
    if (Form11* map = services_.Windows.find<Form11>(QStringLiteral("Form11")))
        map->close();
    Picture1->canvas().Cls();
    ShowResultControls(false);
    Text4->clear();
    Text5->clear();
    Text3->setText(QStringLiteral("1"));
    Option1->setChecked(true);
    Form_Load();
    Picture1->canvas().Cls(); // white, as the window is left until the next run
}

// --- The run ---------------------------------------------------------------------------------------------

void Form6::Command1_Click() {
    if (!ProjectOpen())
        return;
    AppState& state = services_.State;
    // A run lets events through, so a command can arrive while one is still active. The registry
    // supplies the text that says why this one is refused.
    if (state.Runs.Running()) {
        Message(state.Runs.RefusalMessage());
        return;
    }
    ProjectSession& session = services_.Session;
    // The main window's calculation line, which the run borrows row by row and gives back afterwards.
    QLineEdit* const lineBoxes[8] = {LineBox("Text21"), LineBox("Text54"), LineBox("Text55"),
                                     LineBox("Text56"), LineBox("Text44"), LineBox("Text45"),
                                     LineBox("Text46"), LineBox("Text47")};

    // Everything is checked before anything changes: the square, the main window's line, the patterns.
    GridResult result;
    // The new grid is built in a local, so a refusal here or further down leaves the earlier
    // result_, its picture and its exports as they were.
    try {
        result = MakeGridResult(Parsed(Text1), Parsed(Text2), static_cast<float>(Parsed(Text47)));
    } catch (const Error& refusal) {
        Message(refusal.description());
        return;
    }
    // Positions 4, 5 and 6 are Text44, Text45 and Text46, the boxes OpenGridWindow also reads as
    // from, to and step. The order of lineBoxes is shared by saved, request.mainLine and ShowLine,
    // so a box moved in one must move in all.
    const double from = Parsed(lineBoxes[4]);
    const double to = Parsed(lineBoxes[5]);
    const double step = Parsed(lineBoxes[6]);
    if (!IsValidLineRange(from, to, step)) {
        Message(WrongGridDataMessage());
        return;
    }
    std::vector<GridSource> sources;
    try {
        const PatternPlaces places{state.Settings.WorkingDirectory, state.Project.ProjectPath};
        sources = PrepareGridSources(session, places, ToWindows1252(state.Settings.PatternScrambleKey));
    } catch (const Error& refusal) {
        Message(refusal.description());
        return;
    }

    // Kept as text and not as numbers, so that the boxes get back exactly what the user typed.
    QString saved[8];
    for (int i = 0; i < 8; ++i)
        saved[i] = lineBoxes[i]->text();

    // An earlier Stop leaves this set, and the new run would end at its first check.
    StopRequested = false;
    Command1->hide();
    Command5->move(Command1->pos());
    Command5->show();
    // Held to the end of the run, the main line's rows included. Nothing since the check above let another
    // run start.
    const std::optional<RunGuard::Hold> running = state.Runs.Take(RunKind::Grid);
    // Set before any row exists. Until the run ends, GridRunning holds off the mouse readout, and
    // the disabled controls hold off the exports and the scale options.
    GridComputed = true;
    // Read before the move in the next line, after which the local result is no longer to be
    // relied on.
    GridCellCount = result.cells;
    result_ = std::move(result);
    SetRunInputsEnabled(false);
    {
        // The gate lives to the end of this block, beyond the point where the controls are brought
        // back and beyond a rethrow, so its holds last as long as the run needs them.
        GridRunGate gate(state.Runs, this, Command5);
        for (QLineEdit* box : lineBoxes)
            gate.holdReadOnly(box);
        for (QWidget* input : services_.Main.ProjectInputs())
            gate.holdReadOnly(qobject_cast<QLineEdit*>(input));

        ProgressBar1->setRange(0, result_.cells);
        ProgressBar1->setValue(0);
        Label5->setText(QStringLiteral("Progress:"));
        ShowProgress(true);
        Canvas& canvas = Picture1->canvas();
        canvas.Cls();
        DrawGridFrame(canvas, result_.side);
        DrawScaleLegend(canvas, state.ScaleColors, 1.0f, 1, 1, DecimalSeparator());

        // The window shows the run: the main window's boxes hold each row's line, the picture each
        // finished row, the progress bar how far it got; Stop and the close box end it between rows.
        // What the window shows is brought up to date whenever the run lets events through, since only
        // then can it be seen, and when the rows end: the picture then holds every row shown, the boxes
        // the last row's figures (their texts change at most every kTextsIntervalMs, being costly to lay
        // out). The rows are painted as soon as the run waits for the next one.
        class WindowHost : public GridRunHost {
        public:
            // Reads result_ and the picture while it is being built. It can therefore be made only
            // after result_ has received the new grid and the frame and legend have been drawn.
            WindowHost(Form6& window, QLineEdit* const (&lineBoxes)[8], const QString (&saved)[8])
                : window_(window), canvas_(window.Picture1->canvas()), separator_(window.DecimalSeparator()),
                  lineBoxes_(lineBoxes), saved_(saved),
                  pixels_(window.Picture1->pixels(), window.result_.cells, window.result_.side) {
                // Started at once, so the first round of events also waits for EventIntervalMs.
                sinceEvents_.start();
            }
            // Only notes the row. ShowLine writes its line later, and just for the row that is
            // current when the texts are due, so rows that pass in between cost no text layout.
            void RowStarting(const GridResult& result, int i) override {
                result_ = &result;
                startingRow_ = i;
            }
            // Takes over the figures and works out the scale, but leaves usable pixels to
            // PaintRows, so several finished rows can be painted in one go. Only a picture of
            // another format is drawn here at once.
            void RowComputed(const GridResult& result, int i) override {
                result_ = &result;
                shownRow_ = i;
                maximum_ = result.maximum;
                // While every value is still 0 the scale is built for 1 in place of 0, as
                // RedrawGridMap also does for a typed 0.
                const float m = maximum_ == 0.0f ? 1.0f : maximum_;
                nice_ = static_cast<float>(NiceScaleMaximum(m));
                if (pixels_.Usable())
                    pixels_.AddSurroundings(nice_);
                else
                    PaintByCanvas(result, i);
            }
            // True tells the run that something was painted, false that nothing is left to do.
            // Finished rows come first; the surroundings are drawn again only when no row is
            // waiting. With unusable pixels RowComputed has already drawn everything.
            bool IdleWork() override {
                if (!pixels_.Usable())
                    return false;
                if (PaintRows())
                    return true;
                return pixels_.DrawSurroundingsAgain(window_.services_.State.ScaleColors, separator_);
            }
            void ProcessEvents() override {
                if (sinceEvents_.elapsed() < window_.EventIntervalMs)
                    return;
                PaintRows();
                // sinceTexts_ is invalid until its first start, so the first pass writes the texts
                // without waiting.
                if (!sinceTexts_.isValid() || sinceTexts_.elapsed() >= kTextsIntervalMs) {
                    ShowLine();
                    ShowFigures();
                    sinceTexts_.start();
                }
                // Here the clicks on Stop and on the close box are handled; they set
                // StopRequested, which the run then reads through the host. Other handlers can run
                // here as well, which is why the inputs are locked for the length of the run.
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                // Restarted after the events, so the time spent handling them does not count
                // towards the next interval.
                sinceEvents_.restart();
            }
            bool StopRequested() override { return window_.StopRequested; }
            void Stopped(const GridResult& result, int) override {
                // Keeps PaintRows and RowsEnded from putting rows back on the picture, which is
                // cleared here and given the frame and legend it had at Start.
                stopped_ = true;
                canvas_.Cls();
                DrawGridFrame(canvas_, result.side);
                DrawScaleLegend(canvas_, window_.services_.State.ScaleColors, 1.0f, 1, 1, separator_);
            }
            void RowsEnded() override {
                ShowFigures();
                // Nothing is painted after a stop or when no row was shown. Otherwise the rows go
                // in first, in case some came after the last round of events, and the surroundings
                // follow over them.
                if (!stopped_ && pixels_.Usable() && shownRow_ >= 0) {
                    PaintRows();
                    window_.Picture1->update(pixels_.PaintSurroundings(
                        window_.Picture1->pixels(), window_.services_.State.ScaleColors, separator_));
                }
                canvas_.SetFontBold(false);
                canvas_.SetForeColor(kBlack);
                canvas_.MoveTo(50, 8000 - 250); // the picture's height less 250 twips
                canvas_.Print(QStringLiteral("Vorlanta"));
                for (int i = 0; i < 8; ++i)
                    lineBoxes_[i]->setText(saved_[i]);
            }

        private:
            // The rows shown and not yet painted go straight into the picture; a higher scale recolours
            // every row so far, which gives the picture that painting each row as it came would give.
            // False when there was nothing to paint.
            bool PaintRows() {
                // Nothing is due when the last shown row is already painted with the present
                // scale. Both must be compared, since either can change the picture.
                if (stopped_ || !pixels_.Usable() || shownRow_ < 0 ||
                    (shownRow_ == paintedRow_ && nice_ == paintedMaximum_))
                    return false;
                const ScaleColorTable& colours = window_.services_.State.ScaleColors;
                // With rows up to 4 painted and rows up to 7 shown, an unchanged scale gives
                // firstRow 5 and paints 5 to 7; a scale that has changed gives 0 and paints 0 to 7
                // again. paintedMaximum_ starts at 0, so the first call begins at row 0.
                const int firstRow = nice_ == paintedMaximum_ ? paintedRow_ + 1 : 0;
                window_.Picture1->update(pixels_.PaintRows(window_.Picture1->pixels(), *result_, colours,
                                                           nice_, firstRow, shownRow_, kNearFieldGrey));
                paintedRow_ = shownRow_;
                paintedMaximum_ = nice_;
                // The legend clears its labels' box first: its last drawing is all that shows of it.
                if (nice_ != legendMaximum_)
                    DrawScaleLegend(canvas_, colours, nice_, 0, 1, separator_);
                // Starts at 1, the value of the legend drawn at Start, so a run whose scale
                // maximum is 1 leaves that legend alone.
                legendMaximum_ = nice_;
                return true;
            }
            // A picture of another format: every row drawn on the canvas as it comes, with the frame and
            // the legend over it.
            void PaintByCanvas(const GridResult& result, int i) {
                const ScaleColorTable& colours = window_.services_.State.ScaleColors;
                // The same choice as in PaintRows for a single new row: row i alone while the
                // scale stays, rows 0 to i when it has changed.
                DrawGridCells(canvas_, result, colours, nice_, nice_ == paintedMaximum_ ? i : 0, i,
                              kNearFieldGrey);
                DrawGridFrame(canvas_, result.side);
                DrawScaleLegend(canvas_, colours, nice_, 0, 1, separator_);
                paintedRow_ = i;
                paintedMaximum_ = nice_;
            }
            // The main window's boxes hold the line of the row being computed.
            void ShowLine() {
                if (!result_ || startingRow_ < 0)
                    return;
                const GridResult& result = *result_;
                const int i = startingRow_;
                // For side 100, step 10 and row 3 the boxes show -50, -20, -40 and -20, then 0,
                // 100 and 10, and last the point height. The second and fourth are equal because
                // both hold the row's own offset, -50 + 3 * 10; only they change from row to row.
                const GeneralDataRecord line = GridRowLine(result, i);
                lineBoxes_[0]->setText(DoubleToText(-result.side / 2.0, NumberForm::Str));
                lineBoxes_[1]->setText(DoubleToText(-result.side / 2.0 + i * result.step, NumberForm::Str));
                lineBoxes_[2]->setText(
                    DoubleToText(-result.side / 2.0 + result.step, NumberForm::General, separator_));
                lineBoxes_[3]->setText(lineBoxes_[1]->text());
                lineBoxes_[4]->setText(QStringLiteral("0"));
                lineBoxes_[5]->setText(DoubleToText(result.side, NumberForm::General, separator_));
                lineBoxes_[6]->setText(DoubleToText(result.step, NumberForm::General, separator_));
                lineBoxes_[7]->setText(SingleToText(line.PointHeight, NumberForm::General, separator_));
            }
            // The maximum so far, the scale maximum and the progress, as the last row shown leaves them.
            void ShowFigures() {
                // With no new row since the last call the texts would come out the same, so their
                // layout is saved.
                if (!result_ || shownRow_ < 0 || shownRow_ == figuresRow_)
                    return;
                figuresRow_ = shownRow_;
                window_.Text4->setText(FormatMask(maximum_, QStringLiteral("#0.000"), separator_));
                // Overwrites what the user typed. After the run this box holds the scale maximum
                // the picture was painted with, and redraws, the 3D view and the map page start
                // from it.
                window_.Text3->setText(SingleToText(nice_, NumberForm::General, separator_));
                // Rows count from 0 and the range ends at cells: with 200 cells, row 50 shows
                // 25.0% and the last row, 199, shows 99.5%.
                window_.ProgressBar1->setValue(shownRow_);
                window_.Label5->setText(QStringLiteral("Progress: ") +
                                        FormatMask(static_cast<double>(shownRow_) / result_->cells * 100.0,
                                                   QStringLiteral("#0.0"), separator_) +
                                        QStringLiteral("%"));
            }

            Form6& window_;
            Canvas& canvas_;
            const QChar separator_;
            // This and saved_ refer to arrays in Command1_Click's own frame, so the host must not
            // outlive that call. RunGrid is called in the same block and returns before the arrays
            // go.
            QLineEdit* const (&lineBoxes_)[8];
            const QString (&saved_)[8];
            GridPixels pixels_;
            QElapsedTimer sinceEvents_;
            QElapsedTimer sinceTexts_;
            const GridResult* result_ = nullptr;
            int startingRow_ = -1;        // the row being computed
            int shownRow_ = -1;           // the last row shown
            float maximum_ = 0.0f;        // the result's maximum with that row
            float nice_ = 0.0f;           // the scale maximum with that row
            int paintedRow_ = -1;         // the last row in the picture
            float paintedMaximum_ = 0.0f; // the scale maximum the picture's rows are painted with
            float legendMaximum_ = 1.0f;  // the legend drawn at Start
            int figuresRow_ = -1;         // the row whose figures the boxes show
            bool stopped_ = false;
        } host(*this, lineBoxes, saved);

        // Parses a copy, so that saved keeps the exact text RowsEnded puts back.
        const auto stored = [&](int i) {
            QString text = saved[i];
            return static_cast<float>(ParseNumber(text));
        };
        GridRunRequest request;
        // Positions 4 to 6 are from, to and step as floats. The same three are handed over again
        // below as the doubles that passed IsValidLineRange.
        request.mainLine = {stored(0), stored(1), stored(2), stored(3),
                            stored(4), stored(5), stored(6), stored(7)};
        request.from = from;
        request.to = to;
        request.step = step;
        request.workers = Workers;
        // Whatever ends the run (an Error, a thread that cannot start, memory running out), the window
        // comes back to its state before Start, and the handler's guard tells the failure.
        std::exception_ptr failure;
        try {
            RunGrid(session, state.Calculation, state.Limits, sources, result_, request, host);
        } catch (...) {
            failure = std::current_exception();
        }
        ShowProgress(false);
        // The copy, export, 3D and map controls come back only after a complete run; after a stop
        // or a failure they stay hidden.
        ShowResultControls(!StopRequested && !failure);
        Command1->show();
        Command5->hide();
        SetRunInputsEnabled(true);
        // deleteLater and not delete: this method, the gate and the host still use the window,
        // which goes only when control is back in the event loop.
        if (closeAfterRun_)
            deleteLater();
        if (failure)
            std::rethrow_exception(failure);
    }
}

void Form6::Command5_Click() {
    // Only leaves a note. The run asks for it through the host, so it ends a little later and not
    // inside this handler.
    StopRequested = true;
}

void Form6::closeEvent(QCloseEvent* event) {
    StopRequested = true;
    if (GridRunning()) {
        // The run finishes its row and ends as after Stop; the window goes once the run has returned.
        closeAfterRun_ = true;
        hide();
        // Accepting would delete the window under Command1_Click, which is still running further
        // down the stack. That method sees closeAfterRun_ and disposes of the window itself.
        event->ignore();
        return;
    }
    event->accept();
}

// --- Redraws and readout ---------------------------------------------------------------------------------

void Form6::Option_Click(int scaleIndex) {
    // Relies on the first three values of RedrawEntry being 0, 1 and 2 in the order of the
    // options; RedrawGridMap casts them back to choose the colours.
    RedrawGridMap(static_cast<RedrawEntry>(scaleIndex));
}

void Form6::Text3_LostFocus() {
    RedrawGridMap(RedrawEntry::MaxScale);
}

void Form6::RedrawGridMap(RedrawEntry entry) {
    AppState& state = services_.State;
    // A new maximum changes only how values are spread over the colours, so the table of the
    // chosen scale stays.
    if (entry != RedrawEntry::MaxScale)
        BuildScaleColors(state.ScaleColors, static_cast<int>(entry));
    Canvas& canvas = Picture1->canvas();
    const QChar separator = DecimalSeparator();
    // Before the first run there are no cells to colour; the legend alone shows the chosen scale.
    if (!GridComputed) {
        DrawScaleLegend(canvas, state.ScaleColors, 1.0f, 1, 1, separator);
        return;
    }
    float m = static_cast<float>(Parsed(Text3));
    // Decides whether the legend sees the typed value before or after 0 is replaced. With "0" in
    // Text3, Option1 and MaxScale draw the legend for 0 and the cells for 1; Option2 and Option3
    // use 1 for both.
    const bool legendAsTyped = entry == RedrawEntry::Option1 || entry == RedrawEntry::MaxScale;
    if (legendAsTyped)
        DrawScaleLegend(canvas, state.ScaleColors, m, 1, 1, separator);
    if (m == 0.0f)
        m = 1.0f;
    if (!legendAsTyped)
        DrawScaleLegend(canvas, state.ScaleColors, m, 1, 1, separator);
    DrawGridCells(canvas, result_, state.ScaleColors, m, 0, result_.cells - 1,
                  entry == RedrawEntry::MaxScale ? kBlack : kNearFieldGrey);
    // Drawn after the cells, which would otherwise cover its lines.
    DrawGridFrame(canvas, result_.side);
}

void Form6::Picture1_MouseMove(double xTwips, double yTwips) {
    // During a run result_ is still being filled, so no value is read from it.
    if (!GridComputed || GridRunning())
        return;
    Text5->setText(GridReadout(result_, xTwips, yTwips, DecimalSeparator()));
}

bool Form6::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 && event->type() == QEvent::MouseMove) {
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        // These calls come straight from Qt's event delivery and not through a slot wrapped by
        // guard_, so they are run through it here. Positions arrive in pixels, while the picture
        // is laid out in twips.
        guard_.run([&] { Picture1_MouseMove(at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel); });
    } else if ((watched == Label13 || watched == Label14) && event->type() == QEvent::MouseButtonRelease) {
        guard_.run([&] { watched == Label13 ? Label13_Click() : Label14_Click(); });
        // The release is used up here. Mouse moves over the picture go on to the base class
        // instead.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Boxes and the site position -------------------------------------------------------------------------

int Form6::BoxKey(QLineEdit* box, int key) {
    bool beep = false;
    FilterNumericKey(key, box->text(), &beep);
    if (beep)
        QApplication::beep();
    // Any other key goes back to the caller. Enter gives 0, whether or not the focus could move
    // on.
    if (key != kKeyEnter)
        return key;
    struct Chain {
        QLineEdit* box;
        const char* emptyBecomes; // nullptr: an empty box stays empty
        QWidget* next;
    };
    // The path Enter takes: the three inputs lead to Start, Max scale leads there directly, and
    // the six angle boxes lead to the map button. Enter in an empty Text6 writes "0", moves to
    // Text7 and selects its text.
    const Chain chain[] = {{Text1, nullptr, Text2}, {Text2, nullptr, Text47}, {Text47, nullptr, Command1},
                           {Text3, "1", Command1},  {Text6, "0", Text7},      {Text7, "0", Text8},
                           {Text8, "0", Text9},     {Text9, "0", Text10},     {Text10, "0", Text11},
                           {Text11, "0", Command6}};
    for (const Chain& link : chain) {
        if (link.box != box)
            continue;
        // Must come before setFocus: leaving the box runs its lostFocus handler, which reads the
        // text to store it or to redraw the map.
        if (link.emptyBecomes && box->text().isEmpty())
            box->setText(QString::fromLatin1(link.emptyBecomes));
        // Start is hidden during a run and Frame2 until there is a result. The focus then stays
        // where it is.
        if (link.next->isEnabled() && link.next->isVisible()) {
            link.next->setFocus(Qt::TabFocusReason);
            if (auto* edit = qobject_cast<QLineEdit*>(link.next))
                edit->selectAll();
        }
    }
    return 0;
}

void Form6::StoreBoxField(QLineEdit* box, const char* field) {
    if (!ProjectOpen())
        return; // nothing is stored while no project is open
    services_.Session.SetGeneralField(QString::fromLatin1(field), db::Value(BoxNumber(box->text())));
}

void Form6::StorePosition() {
    if (!ProjectOpen())
        return;
    // The letter is the only place where the window keeps the sign: "S" with 33, 30 and 0 gives
    // -33.5. Both angles are written even when just one was changed.
    const int north = Label13->text() == QLatin1String("N") ? 1 : -1;
    const int east = Label14->text() == QLatin1String("E") ? 1 : -1;
    const double latitude = CombineAngle({Text6->text(), Text7->text(), Text8->text()}, north);
    const double longitude = CombineAngle({Text9->text(), Text10->text(), Text11->text()}, east);
    services_.Session.WriteSitePosition(latitude, longitude);
}

void Form6::Label13_Click() {
    // The letter must change before StorePosition, which takes the sign from it.
    Label13->setText(Label13->text() == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("N"));
    StorePosition();
}

void Form6::Label14_Click() {
    Label14->setText(Label14->text() == QLatin1String("E") ? QStringLiteral("W") : QStringLiteral("E"));
    StorePosition();
}

// --- Copy, CSV export and the map page -------------------------------------------------------------------

void Form6::Command3_Click() {
    Picture1->CopyToClipboard();
}

void Form6::Command4_Click() {
    if (!GridComputed || result_.IsEmpty())
        return;
    AppState& state = services_.State;
    UserDialogs& dialogs = services_.Dialogs;
    const std::optional<QString> chosen =
        dialogs.saveFile(this, kExportTitle, QString::fromStdString(state.Settings.WorkingDirectory.string()),
                         QStringLiteral("CSV file - CSV|*.csv"), QString());
    if (!chosen || chosen->isEmpty())
        return;
    // The question about overwriting is asked for this name, the one that is written, since it may
    // differ from the name chosen in the dialog.
    const QString path = GridCsvFileName(*chosen);
    if (QFileInfo::exists(path) &&
        dialogs.message(this, QStringLiteral("File exists!\r") + path + QStringLiteral("\r Overwrite ?"),
                        kExportTitle, UserDialogs::Buttons::YesNo,
                        UserDialogs::Icon::Critical) != UserDialogs::Answer::Yes)
        return;
    const WaitCursor cursor;
    const QChar separator = DecimalSeparator();
    // Hides the progress on every way out, also when building the text or writing the file throws.
    struct HideProgress {
        Form6* window;
        ~HideProgress() { window->ShowProgress(false); }
    } hide{this};
    ProgressBar1->setRange(0, result_.cells);
    ShowProgress(true);
    const QByteArray text = GridCsvText(result_, QChar(state.Settings.CsvSeparatorCode), [&](int row) {
        ProgressBar1->setValue(row);
        Label5->setText(
            QStringLiteral("Progress: ") +
            FormatMask(static_cast<double>(row) / result_.cells * 100.0, QStringLiteral("#0.0"), separator) +
            QStringLiteral("%"));
    });
    // Reached only with the whole text in memory, so an error while it is being built leaves an
    // existing file untouched.
    files::WriteFileAtomically(std::filesystem::path(path.toStdString()), text);
}

void Form6::Command6_Click() {
    if (!GridComputed || result_.IsEmpty())
        return;
    AppState& state = services_.State;
    ProjectSession& session = services_.Session;
    if (!session.IsOpen())
        return;
    // The overlay is coloured from the shared table, so it is first brought in line with the
    // option checked in this window.
    BuildScaleColors(state.ScaleColors, SelectedScale());
    MapPageInput input;
    input.side = result_.side;
    input.scaleMaximum = Parsed(Text3);
    // The position comes from the project and not from the boxes, whose lostFocus handlers and N/E
    // clicks store it there. A null field counts as 0, as in Form_Load.
    const db::Value north = session.GeneralField(QStringLiteral("GeoN"));
    const db::Value east = session.GeneralField(QStringLiteral("GeoE"));
    input.latitude = north.isNull() ? 0.0 : north.toDouble();
    input.longitude = east.isNull() ? 0.0 : east.toDouble();
    input.gridLines = Check1->isChecked();
    input.pi = state.Calculation.PiValue;
    QByteArray page;
    // Made before any file is touched, so a refusal leaves the Temp folder and an open map as they
    // were.
    try {
        page = MapPageText(input, state.Map);
    } catch (const Error& refusal) {
        Message(refusal.description());
        return;
    }
    {
        const WaitCursor cursor;
        const std::filesystem::path temp = state.Settings.WorkingDirectory / "Temp";
        // Does nothing when the folder is already there.
        std::filesystem::create_directories(temp);
        const QImage overlay =
            OverlayImage(result_, state.ScaleColors, static_cast<float>(Parsed(Text3)), input.gridLines);
        WriteOverlayFiles(overlay, temp);
        // Written after the overlay files and before OpenMapWindow, so the window loads a complete
        // set.
        files::WriteFileAtomically(temp / "gm.htm", page);
    }
    Picture1->canvas().Cls();
    // SelectedScale gives 0 to 2, so this redraw goes the way of an option click: colours rebuilt,
    // near field in grey.
    RedrawGridMap(static_cast<RedrawEntry>(SelectedScale()));
    OpenMapWindow(services_);
}

// --- The entries -----------------------------------------------------------------------------------------

Form6* OpenGridWindow(const WindowServices& services) {
    MainWindowAccess& main = services.Main;
    // Copies, because ParseNumber works on the string it is given and the main window's boxes must
    // keep their text.
    QString from = main.Box(QStringLiteral("Text44"))->text();
    QString to = main.Box(QStringLiteral("Text45"))->text();
    QString step = main.Box(QStringLiteral("Text46"))->text();
    const double f = ParseNumber(from);
    const double t = ParseNumber(to);
    const double s = ParseNumber(step);
    // The run borrows the main window's line: say what keeps the window from opening and what to set.
    QString refusal;
    // The first reason found is the one shown: no project, then the step, then the range. Writing
    // !(s > 0) refuses 0, negative numbers and a NaN alike. From 0 to 0 passes, since only a
    // "from" above "to" is turned down.
    if (!services.Session.IsOpen())
        refusal = QStringLiteral(
            "Grid calculations need an open project.\rOpen a project or make a new one first.");
    else if (!(s > 0))
        refusal =
            WrongGridDataMessage() + QStringLiteral("\rThe distance step on the \"Antenna orientation\" tab "
                                                    "is not above 0: set \"step\" to more than 0.");
    else if (f > t)
        refusal =
            WrongGridDataMessage() + QStringLiteral("\rThe distance \"from\" on the \"Antenna orientation\" "
                                                    "tab is above \"to\": set \"from\" to at most \"to\".");
    if (!refusal.isEmpty()) {
        services.Dialogs.message(&main.Widget(), refusal,
                                 ProgramTitle(services.State.Calculation.NationalVariant),
                                 UserDialogs::Buttons::Ok, UserDialogs::Icon::None);
        return nullptr;
    }
    Form6& window = services.Windows.rebuild<Form6>(kWindowName, [&services] { return new Form6(services); });
    // Fills the boxes and draws the empty frame and legend, which the constructor leaves undone.
    window.Form_Load();
    return &window;
}

} // namespace vorlanta::ui
