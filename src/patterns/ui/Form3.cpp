/*
 * Runs the pattern window: it charts the horizontal and vertical cut of an antenna pattern,
 * browses folders for pattern files, assigns a chosen file to the source and exports the shown
 * values. OpenPatternWindow builds the window and then calls Opening, which sizes it, fills the
 * lists and charts the current source's pattern. Selecting a file reads it into the program's
 * shared CurrentPattern, from which DrawLayout and ExportToCsv both work. HalfSide gives h, half
 * the picture's side, on which the charts are placed, so the window needs its size before anything
 * is drawn. SzerokoscPicture2 remembers which of the two layouts is on show.
 */
#include "patterns/ui/Form3.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "calc/ProjectPattern.h"
#include "patterns/PatternChart.h"
#include "patterns/PatternLoading.h"
#include "patterns/PatternLookup.h"
#include "patterns/PatternWindowRules.h"
#include "patterns/ui/PatternAssignment.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "project/ProjectSession.h"
#include "view3d/ui/OpenGlView.h"

namespace vorlanta::ui {

namespace {

const QString kWindowName = QStringLiteral("Form3");
const QString kSelect = QStringLiteral("Select");
const QString kExport = QStringLiteral("Export to CSV");
const QString kFileLabel = QStringLiteral("File : ");
constexpr Rgb kBlack{0, 0, 0};

// The height the window's layout is built on, H: the window is H - 500 twips tall and its lists are placed
// from H. It fits the part of the screen windows may cover, with the frame the window manager adds (as
// it frames the main window; before that, the style's title bar and borders).
int ScreenHeightTwips(const QWidget& mainWindow) {
    const QScreen* screen = mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return ToTwips(600);
    int frame = mainWindow.frameGeometry().height() - mainWindow.geometry().height();
    if (frame <= 0) {
        const QStyle* style = mainWindow.style();
        frame = style->pixelMetric(QStyle::PM_TitleBarHeight) +
                2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    }
    // PatternWindowHeightTwips has already taken off 500 twips, so they are put back to get H: a
    // window of 15150 twips gives H = 15650, and Opening subtracts the 500 again.
    return PatternWindowHeightTwips(screen->geometry().height(), screen->availableGeometry().height(),
                                    frame) +
           500;
}

// The available area starts beside or below a panel at the left or top edge, so the window does
// not open underneath one.
QPoint ScreenTopLeft(const QWidget& mainWindow) {
    const QScreen* screen = mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().topLeft() : QPoint(0, 0);
}

// Chart arguments are whole numbers of the picture's units.
int Whole(double value) {
    // Rounds to the nearest whole number, halves away from zero: h = 7275 makes h/2 = 3637.5,
    // which becomes 3638. A plain cast would cut it to 3637.
    return static_cast<int>(std::lround(value));
}

// Resolves "." and ".." and doubled separators, so "/a/b/../c" is kept as "/a/c" and the prefix
// tests against the drive list work on a plain path.
QString NativeFolder(const QString& folder) {
    return QDir::cleanPath(folder);
}

} // namespace

// Only makes the controls and connects them; Opening gives most of them their final places, shows
// the hidden ones and reads the pattern. The positions here are in twips. Label1 and the five
// buttons are children of Picture1 and move with it, while the lists and the drive box are its
// siblings and lie over it.
Form3::Form3(const WindowServices& services)
    : QWidget(&services.Main.Widget(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                           Qt::MSWindowsFixedSizeDialogHint),
      services_(services),
      guard_(services.Dialogs, this, ProgramTitle(services.State.Calculation.NationalVariant)) {
    setObjectName(kWindowName);
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    setFont(services.Main.Widget().font());
    setWindowTitle(QStringLiteral("HRP / VRP"));
    // Closing destroys the window, so nothing may keep a pointer or reference to it past that;
    // what must outlast it belongs in the program's state.
    setAttribute(Qt::WA_DeleteOnClose);

    Picture1 = Make<CanvasWidget>(this, QStringLiteral("Picture1"), {120, 120, 8895, 7095});
    Picture1->setFocusPolicy(Qt::StrongFocus); // a key on the picture copies it
    Command1 =
        Make<QPushButton>(Picture1, QStringLiteral("Command1"), {960, 120, 615, 255}, QStringLiteral("Copy"));
    Command5 = Make<QPushButton>(Picture1, QStringLiteral("Command5"), {3240, 120, 1095, 255},
                                 QStringLiteral("3D view"));
    Command5->hide();
    Label1 = Make<QLabel>(Picture1, QStringLiteral("Label1"), {0, 1440, 6000, 255}, QStringLiteral("File :"));
    // A label paints no background of its own by default; filled with white it hides the chart
    // lines it lies on.
    Label1->setAutoFillBackground(true);
    QPalette white = Label1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label1->setPalette(white);
    Label1->hide();
    Command2 = Make<QPushButton>(Picture1, QStringLiteral("Command2"), {480, 1920, 1215, 375}, kSelect);
    Command2->hide();
    // Without tracking, move events come only while a mouse button is held, and the event filter
    // could not switch the caption as the pointer passes over the button.
    Command2->setMouseTracking(true);
    Command3 = Make<QPushButton>(Picture1, QStringLiteral("Command3"), {1800, 1920, 1215, 375},
                                 QStringLiteral("Cancel"));
    Command3->hide();
    Command4 = Make<QPushButton>(Picture1, QStringLiteral("Command4"), {3120, 1920, 2000, 375},
                                 QStringLiteral("HRP and VRP unknown"));

    const QString grey = QStringLiteral("background-color: #E0E0E0;");
    Dir1 = Make<QListWidget>(this, QStringLiteral("Dir1"), {4440, 3480, 2175, 2790});
    Dir1->setStyleSheet(grey);
    Dir1->hide();
    File1 = Make<QListWidget>(this, QStringLiteral("File1"), {6720, 3480, 2055, 3540});
    File1->setStyleSheet(grey);
    File1->hide();
    Drive1 = Make<QComboBox>(this, QStringLiteral("Drive1"), {4440, 6480, 2175, 315});

    // The mount points; the list starts at the one that holds the current folder.
    const QString current = QDir::currentPath();
    int currentDrive = -1;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // The same mount point can be reported more than once; it is listed a single time.
        if (Drive1->findText(root) >= 0)
            continue;
        Drive1->addItem(root);
        // Of several mount points that begin the current path the longest wins: with "/" and
        // "/home" listed and "/home/u" as current folder, "/home" is chosen whichever comes first.
        if (current.startsWith(root) &&
            (currentDrive < 0 || root.size() > Drive1->itemText(currentDrive).size()))
            currentDrive = Drive1->count() - 1;
    }
    if (currentDrive >= 0)
        Drive1->setCurrentIndex(currentDrive);

    connect(Command1, &QPushButton::clicked, this, guard_.slot([this] { CopyPicture(); }));
    connect(Command2, &QPushButton::clicked, this, guard_.slot([this] { Command2_Click(); }));
    connect(Command3, &QPushButton::clicked, this, guard_.slot([this] { close(); }));
    connect(Command4, &QPushButton::clicked, this, guard_.slot([this] { Command4_Click(); }));
    connect(Command5, &QPushButton::clicked, this, guard_.slot([this] {
        ShowPattern3D({services_.State, services_.Dialogs, services_.Windows, this}, 0);
    }));
    // Follows the current row, so the arrow keys preview files too. While ShowFolder refills the
    // list the row changes by itself, and fillingLists_ keeps those changes from reading files;
    // row -1 means that no file is current.
    connect(File1, &QListWidget::currentRowChanged, this, guard_.slot([this] {
        if (!fillingLists_ && File1->currentRow() >= 0)
            File1_Click();
    }));
    // A click on the row that is already current does not change the row, so this second
    // connection is what previews that file again.
    connect(File1, &QListWidget::itemClicked, this, guard_.slot([this] {
        if (!fillingLists_)
            File1_Click();
    }));
    // The item's text may be a bare name or "..", so the folder to open comes from the path
    // ShowFolder stored with the item.
    connect(Dir1, &QListWidget::itemActivated, this,
            guard_.slot<QListWidgetItem*>([this](QListWidgetItem* item) {
                if (item)
                    ShowFolder(item->data(Qt::UserRole).toString());
            }));
    connect(Drive1, &QComboBox::activated, this,
            guard_.slot<int>([this](int index) { DriveChanged(index); }));
    Picture1->installEventFilter(this);
    Command2->installEventFilter(this);
}

Form3::~Form3() = default;

// The picture's side is the window's height less 600 twips, and this is half of it: 15150 gives
// (15150 - 600) / 2 = 7275. The value follows height(), so it is right only after Opening has
// fixed the size.
double Form3::HalfSide() const {
    return (height() > 0 ? ToTwips(height()) - 600 : 0) / 2.0;
}

// Puts the lists and buttons in the right half, below the info table. For H = 15650, L is 7575 and
// W is 3287: Dir1 starts at x = 7575, File1 at 11062, both at y = 2200, and the button row T lies
// at 7225. Dir1 is 500 twips shorter than File1 to leave room for the drive box under it.
void Form3::PlaceControls() {
    const int H = screenHeightTwips_;
    const int L = (H - 500) / 2;
    const int W = L / 2 - 500;
    Place(Dir1, {L, 2200, W, H / 2 - 3500});
    Place(File1, {L + W + 200, 2200, L / 2 - 500, H / 2 - 3000});
    Place(Drive1, {L, 2200 + (H / 2 - 3500) + 200, W, 315});
    const int T = 2200 + (H / 2 - 3500) + 700;
    Place(Label1, {L - 120, 1900, 6000, 255});
    Place(Command2, {L, T, 1215, 375});
    Place(Command3, {L + 1215 + 100, T, 1215, 375});
    Place(Command4, {L + 1215 + 100 + 1215 + 100, T, 2000, 375});
    // Raising works among siblings: Label1 rises above the buttons inside the picture, the lists
    // and the drive box above the picture itself.
    Label1->raise();
    Dir1->raise();
    File1->raise();
    Drive1->raise();
}

// Prepares and shows a newly built window. The order matters: the size comes first because
// HalfSide reads it, then the picture and controls are placed, then the lists are filled, and only
// then is a pattern looked for. A pattern stored in the project goes before a file of the same
// name; the file is searched for on its own only when the project gives none.
void Form3::Opening() {
    AppState& state = services_.State;
    ProjectSession& session = services_.Session;
    // Fields can be read only from a current record, so an open project standing at its end counts
    // as no project here, and order stays 0.
    const bool project = session.IsOpen() && !session.IsEof();
    const int order = project ? session.Field(QStringLiteral("Kolejnosc")).toInt() : 0;

    // The info table starts from the current source's embedded pattern header, when it has one.
    if (project) {
        db::Recordset& headers = session.PatternHeaders();
        if (headers.RecordCount() > 0) {
            headers.FindFirst(QStringLiteral("Kol = ?"), {db::Value(order)});
            if (!headers.NoMatch()) {
                // A NULL number reads as 0; for the frequency this makes PatternInfoTextsOf leave
                // the text empty.
                const auto single = [&](const char* field) {
                    const db::Value value = headers.Field(QString::fromLatin1(field));
                    return value.isNull() ? 0.0f : value.toFloat();
                };
                const db::Value name = headers.Field(QStringLiteral("Antena_name"));
                state.PatternWindow.PatternInfoTexts =
                    PatternInfoTextsOf(name.isNull() ? QString() : name.toString(), single("Antena_heigth"),
                                       single("Antena_gain"), single("Horizontal_beam"),
                                       single("Vertical_beam"), single("Downtilt"), single("Frequency"));
            }
        }
    }

    // The window: the height of the screen less 500 twips, 250 less wide; the picture a square of 2h.
    screenHeightTwips_ = ScreenHeightTwips(services_.Main.Widget());
    const int windowHeight = screenHeightTwips_ - 500;
    // A control hidden explicitly does not come up with its parent's show(), so the constructor's
    // hide() calls must be undone one by one. Command5 stays hidden until a VL3 name asks for it.
    Label1->show();
    Command2->show();
    Command3->show();
    Dir1->show();
    File1->show();
    move(ScreenTopLeft(services_.Main.Widget()));
    // Must come before the first HalfSide call, which takes the picture's size from the window's
    // height.
    setFixedSize(Twips(windowHeight - 250), Twips(windowHeight));
    const double h = HalfSide();
    Place(Picture1, {50, 50, Whole(2 * h), Whole(2 * h)});
    PlaceControls();
    show();
    // Pattern files belong in Library: the lists start there until a pattern points them elsewhere.
    const QString library = QString::fromStdString((state.Settings.WorkingDirectory / "Library").string());
    // ShowFolder changes nothing when it fails, so without a readable Library folder the lists
    // would stay empty; the home folder takes its place.
    if (!ShowFolder(library))
        ShowFolder(QDir::homePath());

    Canvas& canvas = Picture1->canvas();
    // The vertical scale runs upwards, from 0 at the bottom edge to 2h at the top, so a smaller y
    // is lower in the picture.
    canvas.SetScale(0, 2 * h, 2 * h, 0);
    canvas.Cls();
    const PatternChartLevels& levels = state.PatternChart;
    DrawPatternGrid(canvas, QStringLiteral("B"), Whole(h), Whole(h), 0, Whole(h / 2), levels);
    DrawPatternGrid(canvas, QStringLiteral("P"), Whole(h), Whole(2 * h), 0, 0, levels);
    DrawTitle(200);

    const QString boxText = services_.Main.Box(QStringLiteral("Text53"))->text();
    // With no pattern name in the main window's box the empty grids stay and nothing is looked up
    // or reported.
    if (boxText.isEmpty()) {
        Label1->setText(kFileLabel);
        return;
    }

    QString name = boxText;
    const PatternPlaces places{state.Settings.WorkingDirectory, state.Project.ProjectPath};
    const QString title = ProgramTitle(state.Calculation.NationalVariant);
    bool charted = false;
    bool readFromFile = false;
    bool previewed = false;
    // The count taken here shows later whether selecting the list entry really read a file.
    const int previewsBefore = previews_;
    QString toSelect = name;
    if (project && LoadProjectPattern(state.CurrentPattern, session.PatternHeaders(), session.PatternPoints(),
                                      name, order)) {
        // The pattern in the project is the source's own; its file, where it still is, is previewed too.
        charted = true;
        if (const std::optional<std::filesystem::path> found = LocatePatternFile(name, places)) {
            const QString path = QString::fromStdString(found->string());
            ShowFolder(QFileInfo(path).absolutePath());
            // The preview of the selection below reads it; a file the list does not show (a VL3 file) is
            // not read, and the info table then shows the project's header row.
            previewed = true;
        } else {
            ShowFolder(library);
        }
    } else if (FindPatternFile(name, 1, places,
                               [&](const QString& text) { services_.Dialogs.message(this, text, title); })) {
        // FindPatternFile answers only yes or no and leaves a bare name as it is, so the path is
        // looked up once more. For "a.vlp" found in Library this gives the full path there.
        const std::optional<std::filesystem::path> found = LocatePatternFile(name, places);
        const QString path = found ? QString::fromStdString(found->string()) : name;
        ReadPatternForDisplay(path, state.CurrentPattern, state.PatternTexts, places,
                              state.Settings.PatternScrambleKey.toLatin1());
        ShowFolder(QFileInfo(path).absolutePath());
        charted = true;
        readFromFile = true;
        // The path found carries the file's own letter case, which SelectFileEntry compares
        // exactly: a stored "ANT.vlp" for a file "ant.vlp" would otherwise match no row.
        toSelect = path;
    } else {
        ShowFolder(library);
    }

    // The letter case of the ending does not matter. File1_Click hides this button, but the list
    // holds only vlp files, so selecting the entry for a VL3 name below finds no row and the
    // button stays.
    if (boxText.right(3).toUpper() == QLatin1String("VL3")) {
        Place(Command5, {4000, 120, 1095, 255});
        Command5->show();
    }

    Label1->setText(kFileLabel);
    SelectFileEntry(FilePartOf(toSelect));
    // True only if the selection below ShowFolder ran a preview to its end. The texts and charts
    // then come from the file and no longer from the project's rows.
    if (previewed && previews_ != previewsBefore)
        readFromFile = true;

    if (charted) {
        DrawLayout(false);
        SzerokoscPicture2 = 1;
        // An empty header line makes PatternInfoRows fall back on PatternInfoTexts, which hold the
        // project's header row when there was one.
        TytWykres = readFromFile ? state.PatternTexts.PatternHeaderSaved : QString();
        DrawInfoTable();
    }
}

// Making the row current sends currentRowChanged, and the slot connected to it runs File1_Click
// before setCurrentRow returns. Without a matching entry nothing is selected and nothing is read.
void Form3::SelectFileEntry(const QString& fileName) {
    for (int row = 0; row < File1->count(); ++row) {
        if (File1->item(row)->text() == fileName) { // letter case counts
            File1->setCurrentRow(row);              // previews the file
            Label1->setText(kFileLabel + File1->item(row)->text());
            return;
        }
    }
}

// Previews the current file: reads it into CurrentPattern, draws the layout with the cartesian
// vertical cut and fills the info table. Whatever pattern was there before is replaced, so later
// charts and the CSV export show this file, although the source keeps its own file name until
// Select is pressed.
void Form3::File1_Click() {
    AppState& state = services_.State;
    // Emptied first so that a file whose header has no "Antenna name" shows blank values and not
    // those of the pattern before it.
    state.PatternWindow.PatternInfoTexts.fill(QString());
    Command5->hide();
    const QListWidgetItem* item = File1->currentItem();
    if (!item)
        return;
    Label1->setText(kFileLabel + item->text());
    Canvas& canvas = Picture1->canvas();
    canvas.Cls();
    const PatternPlaces places{state.Settings.WorkingDirectory, state.Project.ProjectPath};
    const QString path = QDir(folder_).absoluteFilePath(item->text());
    // A file that cannot be read is reported; the charts then stay empty.
    if (!ReadPatternForDisplay(path, state.CurrentPattern, state.PatternTexts, places,
                               state.Settings.PatternScrambleKey.toLatin1()))
        throw Error(QStringLiteral("The file %1 cannot be found.").arg(path));
    TytWykres = state.PatternTexts.PatternHeaderSaved;
    // Counted only after a successful read; Opening compares the count to learn whether a preview
    // took place.
    ++previews_;
    DrawLayout(false);
    SzerokoscPicture2 = 1;
    DrawInfoTable();
    const std::vector<PatternInfoRow> rows = PatternInfoRows(TytWykres, state.PatternWindow.PatternInfoTexts);
    // Without "Antenna name" the rows are only the blank texts again, so there is nothing to
    // store. A header may hold more entries than the array has places, hence the limit of 7.
    if (TytWykres.contains(QLatin1String("Antenna name")))
        for (std::size_t k = 0; k < rows.size() && k < 7; ++k)
            state.PatternWindow.PatternInfoTexts[k] = rows[k].value;
    DrawTitle(250);
}

// Switches between the two layouts; 2 stands for the polar vertical cut, and another value leads
// to it. The canvas is cleared first because both layouts use the lower half and would otherwise
// lie on top of each other.
void Form3::Picture1_MouseUp() {
    Picture1->canvas().Cls();
    if (SzerokoscPicture2 == 2) {
        DrawLayout(false);
        SzerokoscPicture2 = 1;
    } else {
        PatternWindowState& window = services_.State.PatternWindow;
        // DrawLayout(true) reads the turned cut from the window state, so it is worked out again
        // from the current pattern before the call.
        window.VrpPlotValues = VrpPlotValuesOf(services_.State.CurrentPattern.VrpChartValues);
        DrawLayout(true);
        SzerokoscPicture2 = 2;
    }
    DrawInfoTable();
    DrawTitle(200);
}

// Both layouts: the horizontal cut as a polar chart in the upper left quarter, centred on (h/2, 3h/2),
// and below it the vertical cut, cartesian across the lower half or polar in the lower left quarter.
void Form3::DrawLayout(bool polarVertical) {
    const double h = HalfSide();
    Canvas& canvas = Picture1->canvas();
    canvas.SetScale(0, 2 * h, 2 * h, 0);
    const PatternMemory& pattern = services_.State.CurrentPattern;
    const PatternChartLevels& levels = services_.State.PatternChart;
    const QString polar = QStringLiteral("B");
    const QString cartesian = QStringLiteral("P");
    DrawPatternGrid(canvas, polar, Whole(h), Whole(h), 0, Whole(h / 2), levels);
    if (polarVertical)
        DrawPatternGrid(canvas, polar, Whole(h), Whole(h), 0, 0, levels);
    else
        DrawPatternGrid(canvas, cartesian, Whole(h), Whole(2 * h), 0, 0, levels);
    canvas.SetDrawWidth(3);
    if (polarVertical) {
        DrawPatternCurve(canvas, pattern.HrpChartAngles, pattern.HrpChartValues, polar, 361, Whole(h),
                         Whole(h), 0, Whole(h));
        // The values are turned but the angles are not: what belonged to index 0 is now at index
        // 90 and is drawn at the angle stored there.
        DrawPatternCurve(canvas, pattern.VrpChartAngles, services_.State.PatternWindow.VrpPlotValues, polar,
                         361, Whole(h), Whole(h), 0, 0);
    } else {
        // The cartesian chart takes 180 points of the vertical cut, the polar charts all 361.
        DrawPatternCurve(canvas, pattern.VrpChartAngles, pattern.VrpChartValues, cartesian, 180, Whole(h),
                         Whole(2 * h), 0, 0);
        DrawPatternCurve(canvas, pattern.HrpChartAngles, pattern.HrpChartValues, polar, 361, Whole(h),
                         Whole(h), 0, Whole(h));
    }
    // Width and bold type stay set on the canvas, so both are put back for whatever is drawn next.
    canvas.SetDrawWidth(1);
    canvas.SetFontBold(true);
    canvas.MoveTo(200, 2 * h - 150);
    canvas.Print(QStringLiteral("HRP"));
    if (polarVertical) {
        canvas.MoveTo(200, h - 150);
        canvas.Print(QStringLiteral("VRP"));
    }
    canvas.SetFontBold(false);
}

void Form3::DrawInfoTable() {
    const double h = HalfSide();
    Canvas& canvas = Picture1->canvas();
    canvas.SetFontBold(false);
    // Rows run down from 500 below the top edge in steps of 200, so the seventh starts at 500 + 6
    // * 200 = 1700, above Label1 at 1900.
    double y = 2 * h - 500;
    for (const PatternInfoRow& row :
         PatternInfoRows(TytWykres, services_.State.PatternWindow.PatternInfoTexts)) {
        canvas.MoveTo(h + 200, y);
        canvas.Print(row.label);
        canvas.MoveTo(h + 2000, y);
        canvas.Print(row.value);
        y -= 200;
    }
}

void Form3::DrawTitle(double y) {
    Canvas& canvas = Picture1->canvas();
    canvas.SetFontBold(false);
    canvas.SetForeColor(kBlack);
    canvas.MoveTo(50, y);
    canvas.Print(QStringLiteral("Vorlanta"));
}

QString Form3::FolderShown() const {
    return folder_;
}

// Makes the folder the current one and refills both lists. A folder that is missing or unreadable
// gives false before anything is touched, so the old folder and its lists stay, which DriveChanged
// relies on.
bool Form3::ShowFolder(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return false;
    folder_ = NativeFolder(dir.absolutePath());
    // Clearing and filling change the current row; the flag must cover all of it, up to the end of
    // FillFileList, or File1's slot could start a preview.
    fillingLists_ = true;
    Dir1->clear();
    // The folder itself, its parent to go up, and its subfolders to go down.
    auto* self = new QListWidgetItem(folder_, Dir1);
    self->setData(Qt::UserRole, folder_);
    QDir parent(folder_);
    // At the root there is no parent, cdUp fails and the ".." entry is left out.
    if (parent.cdUp()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), Dir1);
        up->setData(Qt::UserRole, parent.absolutePath());
    }
    for (const QFileInfo& sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(sub.fileName(), Dir1);
        item->setData(Qt::UserRole, sub.absoluteFilePath());
    }
    Dir1->setCurrentRow(0);
    FillFileList();
    fillingLists_ = false;
    return true;
}

void Form3::FillFileList() {
    File1->clear();
    // "*.vlp" in any letter case: pattern files come from systems that do not tell cases apart.
    const QDir dir(folder_);
    QStringList names;
    for (const QFileInfo& file :
         dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        if (file.suffix().compare(QLatin1String("vlp"), Qt::CaseInsensitive) == 0)
            names << file.fileName();
    File1->addItems(names);
    // No file is current after filling, so SelectFile asks for a choice until a row is picked or
    // SelectFileEntry sets one.
    File1->setCurrentRow(-1);
}

void Form3::DriveChanged(int index) {
    const QString root = Drive1->itemText(index);
    const QStorageInfo volume(root);
    // ShowFolder is tried only on a drive that is valid and ready, and on success it has already
    // switched the lists. The activated signal comes from the user's choice alone, so setting the
    // index below does not call this method again.
    if (!volume.isValid() || !volume.isReady() || !ShowFolder(root)) {
        services_.Dialogs.message(this, QStringLiteral("The drive %1 is not ready.").arg(root),
                                  ProgramTitle(services_.State.Calculation.NationalVariant));
        // The drive list goes back to the drive of the folder shown.
        for (int i = 0; i < Drive1->count(); ++i)
            if (folder_.startsWith(Drive1->itemText(i)))
                Drive1->setCurrentIndex(i);
    }
}

// The caption decides the action: the event filter sets it while the pointer moves over the
// button, so what the user reads is what a click does.
void Form3::Command2_Click() {
    if (Command2->text() == kSelect)
        SelectFile();
    else
        ExportToCsv();
}

void Form3::SelectFile() {
    const QListWidgetItem* item = File1->currentItem();
    // An entry can be current without being selected, so both are checked before a file is
    // assigned.
    if (!item || !item->isSelected()) {
        services_.Dialogs.message(this, QStringLiteral("VLP file not selected!"),
                                  ProgramTitle(services_.State.Calculation.NationalVariant));
        return;
    }
    // While the main window's name box is disabled the choice is ignored without a message.
    if (!services_.Main.Box(QStringLiteral("Text53"))->isEnabled())
        return;
    AssignPatternFile(services_, QDir(folder_).absoluteFilePath(item->text()), PatternAssignment::Select,
                      this);
}

void Form3::ExportToCsv() {
    const std::optional<QString> chosen = services_.Dialogs.saveFile(
        this, QStringLiteral("Enter file name to export"), services_.Dialogs.lastFolder().Folder(),
        QStringLiteral("Excel File CSV|*.csv"), QString());
    // A cancelled dialog and a name shorter than two characters both end the export without a
    // message.
    if (!chosen || chosen->size() < 2)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const AppState& state = services_.State;
        files::WriteFileAtomically(std::filesystem::path(chosen->toStdString()),
                                   PatternCsvText(state.CurrentPattern, state.Settings.CsvSeparatorCode));
    } catch (const Error& error) {
        // The wait cursor is taken back before the message opens, so the user answers it with the
        // normal pointer. Each path out of the export needs its own restore, since override
        // cursors are stacked.
        QGuiApplication::restoreOverrideCursor();
        services_.Dialogs.message(this, QStringLiteral("Operation failure!\rError - ") + error.description(),
                                  ProgramTitle(services_.State.Calculation.NationalVariant));
        return;
    }
    QGuiApplication::restoreOverrideCursor();
}

void Form3::Command4_Click() {
    ProjectSession& session = services_.Session;
    if (session.IsOpen() && !session.IsEof()) {
        // The source has no pattern file from now on; its embedded rows stay in the project.
        services_.Main.WriteSelectedSourceField(QStringLiteral("VRPfile"),
                                                db::Value(QString(QLatin1String(""))));
        session.MarkChanged();
    }
    services_.Main.Box(QStringLiteral("Text53"))->clear();
    // Closing only schedules the deletion for when control is back in the event loop, so services_
    // can still be used for the recalculation. The box is cleared before that, so the
    // recalculation starts with no pattern name in it.
    close();
    services_.Main.Recalculate();
}

void Form3::CopyPicture() {
    Picture1->CopyToClipboard();
}

// Sees the events of Picture1 and Command2 before they do. Returning true ends an event here, so
// the picture itself never gets the button release or the key press; Command2's moves are passed
// on, and the button behaves as usual.
bool Form3::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease) {
        guard_.run([this] { Picture1_MouseUp(); });
        return true;
    }
    if (watched == Picture1 && event->type() == QEvent::KeyPress) {
        guard_.run([this] { CopyPicture(); });
        return true;
    }
    if (watched == Command2 && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Shift must be the only modifier: Ctrl with Shift gives "Select". The caption changes
        // with the next mouse move, not at the moment the key goes down.
        Command2->setText(move->modifiers() == Qt::ShiftModifier ? kExport : kSelect);
    }
    return QWidget::eventFilter(watched, event);
}

// Reached by keys that the focused control does not use and passes up to the window, so such a key
// copies the picture even when the picture has no focus.
void Form3::keyPressEvent(QKeyEvent* event) {
    guard_.run([this] { CopyPicture(); });
    event->accept();
}

// Opening is a separate step after construction and must be called once the window exists. The
// reference returned holds only until the window is closed, because closing deletes it.
Form3& OpenPatternWindow(const WindowServices& services) {
    Form3& window = services.Windows.rebuild<Form3>(kWindowName, [&services] { return new Form3(services); });
    window.Opening();
    return window;
}

} // namespace vorlanta::ui
