// The controls of the main window and where they stand. Positions and sizes are in twips from the top
// left of the tab page (or frame) that holds the control.

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "app/Emblems.h"
#include "app/ui/Form1Controls.h"
#include "platform/gui/PainterCanvas.h"
#include "platform/ui/Controls.h"
#include "views/ui/GeometryView.h"

namespace vorlanta::ui {

// Builds every widget of the main window by hand and records the pointers that other code needs in
// one Form1Controls. BuildForm1Controls makes a short-lived Form1Builder whose build() sets the
// font, lays out the scroll area and the three tab pages, adds menus and status bar, and sizes the
// window last. Tabs 0 and 1 share the same frame methods, told apart by a copy number that picks
// names, colours and array slots. Order matters: captions are measured with the window font, and
// several frames take their top edge from the bottom of a frame already placed, so those calls
// cannot be swapped.
QFont MainWindowFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    // The hint takes effect when the named family is not installed: Qt then looks for another
    // sans-serif face. Row heights follow the metrics of whatever font results, because captions
    // are measured rather than assumed to have a fixed number of lines.
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels rather than points, so the text height does not follow the logical
    // resolution of the screen.
    font.setPixelSize(11);
    return font;
}

namespace {

// The ground colour of a box tells the user its role: white for inputs, light grey for computed
// values, the darker grey for the stimulation quotients, light yellow for the whole of tab 1.
// kStaleRed is the text colour of Label126.
const QColor kWhite(255, 255, 255);
const QColor kLightGrey(224, 224, 224);
const QColor kGrey(192, 192, 192);
const QColor kLightYellow(255, 255, 192);
const QColor kStaleRed(255, 0, 0);

// Size of a tab page.
constexpr int kPageWidth = 14400;
// With kPageWidth this is the space all absolute positions below are worked out for. The rightmost
// controls end at 14280 twips, leaving 120 of the 14400 as a margin, and the lowest ones of tab 2
// end at 9215 of the 9330.
constexpr int kPageHeight = 9330;

// Rows of boxes: a box is 255 twips high; a row of one text line is 270 twips, each further line of a
// wrapped caption adds one line of text.
constexpr int kBoxHeight = 255;
// The 15 twips above kBoxHeight are the gap between two stacked boxes; a box is centred in its
// row, so changing one of the two constants shifts the boxes against their captions.
constexpr int kRowHeight = 270;
constexpr int kButtonHeight = 375;
// The first row inside a frame with a caption, below the caption.
constexpr int kTitledTop = 330;

// Lines that caption needs in a label widthTwips wide.
int linesFor(const QFont& font, const QString& caption, int widthTwips) {
    // The measuring rectangle is far taller than a caption needs, so only its width limits the
    // text. The height of the wrapped text divided by the line spacing gives the line count, and
    // rounding absorbs a height slightly off a whole multiple: with a spacing of 13 pixels, 25
    // pixels give 1.92 and so 2 lines.
    const QFontMetrics metrics(font);
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, Twips(widthTwips), 10000), Qt::TextWordWrap, caption);
    // An empty caption measures less than one line, and the lower bound of 1 keeps the callers'
    // (lines - 1) from going negative and shrinking the row. The cast brings the long from lround
    // to the int that std::max needs on both sides.
    return std::max(
        1, static_cast<int>(std::lround(static_cast<double>(bounds.height()) / metrics.lineSpacing())));
}

// The height that each wrapped line beyond the first adds to a row. It is converted to twips
// because the frame methods add up their rows in twips and go to pixels only when a control is
// placed.
int lineHeightTwips(const QFont& font) {
    return ToTwips(QFontMetrics(font).lineSpacing());
}

// The picture outside the tabs: a transmitter mast radiating, on a pale sky.
QPixmap siteEmblem(int width, int height) {
    // The drawing is made anew for each requested size instead of scaling one picture, so the
    // icon, the backdrop and the picture on tab 0 are each drawn at their own pixel size. Being a
    // QPixmap, the result needs the application object to exist already.
    return QPixmap::fromImage(PaintedImage(
        width, height, [&](Canvas& canvas) { DrawSiteEmblem(canvas, width, height); }, true));
}

// The object name of a box in a control array: number 12 and copy 2 give "Text12_2". Captions and
// units build their own names from it, such as "lblText1_0" and "lblText1_0_unit", so a change
// here renames those labels too.
QString TextName(int number, int copy) {
    return ControlName(QStringLiteral("Text%1").arg(number), copy);
}

// A box array of the controls and the copy of it that a box is made for.
using TwoCopies = Form1Controls::Boxes<2> Form1Controls::*;
using ThreeCopies = Form1Controls::Boxes<3> Form1Controls::*;
using BoxArray = std::variant<std::monostate, TwoCopies, ThreeCopies>;

// Makes the controls of the main window into the window and fills the controls that code reaches.
class Form1Builder {
public:
    // Keeps references only, so the window and the controls must outlive the builder. Nothing is
    // created until build() runs.
    Form1Builder(QMainWindow& window, Form1Controls& controls) : window_(window), c_(controls) {}
    void build();

private:
    // Each of the three page methods expects an empty page and fills it completely. The frame
    // methods below them depend on one another through c_: the limits frame reads the field
    // frame's geometry, and the simultaneous-exposure frame reads that of the limits frame.
    void buildSourcesTab(QWidget* page);
    void buildSelectedSourceTab(QWidget* page);
    void buildOrientationTab(QWidget* page);
    void buildSourceFrame(QWidget* page, int copy, int left, int width);
    void buildFieldFrame(QWidget* page, int copy);
    void buildLimitsFrame(QWidget* page, int copy);
    void buildSimultaneousFrame(QWidget* page, int copy);
    void buildRegionsFrame(QWidget* page, int copy, int left, int top);
    void buildNotices(QWidget* page, int copy);

    // A caption, wrapped, centred vertically at the left.
    QLabel* label(QWidget* parent, const QString& name, const QString& caption, const TwipsRect& rect);
    // For a control that belongs to no array: the caller stores the returned pointer itself. The
    // two overloads below store it in the array slot as well.
    QLineEdit* box(QWidget* parent, const QString& name, const TwipsRect& rect, const QColor& back);
    // Box `number`, copy `copy` of its array in the controls.
    QLineEdit* box(QWidget* parent, TwoCopies array, int number, int copy, const TwipsRect& rect,
                   const QColor& back);
    QLineEdit* box(QWidget* parent, BoxArray array, int number, int copy, const TwipsRect& rect,
                   const QColor& back);
    // The font used for measuring captions is the one the labels inherit from the window, so a
    // computed row height matches what is drawn. This holds only because build() sets the window
    // font before it creates any label.
    const QFont& font() const { return window_.font(); }

    QMainWindow& window_;
    Form1Controls& c_;
};

QLabel* Form1Builder::label(QWidget* parent, const QString& name, const QString& caption,
                            const TwipsRect& rect) {
    auto* label = Make<QLabel>(parent, name, rect, caption);
    // Wrapping is on for every label because the row heights are computed for wrapped text;
    // without it a long caption would be cut at the label's width while its row stayed several
    // lines high.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLineEdit* Form1Builder::box(QWidget* parent, const QString& name, const TwipsRect& rect,
                             const QColor& back) {
    auto* box = Make<QLineEdit>(parent, name, rect);
    // The palette is copied, changed in its Base role and set back, which colours the ground of
    // the box and leaves its other colours as they were. This sets only the look: no read-only or
    // enabled state is given to the box here.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, back);
    box->setPalette(palette);
    box->setTextMargins(1, 0, 1, 0);
    return box;
}

QLineEdit* Form1Builder::box(QWidget* parent, TwoCopies array, int number, int copy, const TwipsRect& rect,
                             const QColor& back) {
    return box(parent, BoxArray(array), number, copy, rect, back);
}

QLineEdit* Form1Builder::box(QWidget* parent, BoxArray array, int number, int copy, const TwipsRect& rect,
                             const QColor& back) {
    // The name comes from the number and the slot from the member pointer, so the two must agree:
    // &Form1Controls::Text12 passed with number 13 would compile and put a box named "Text13_0"
    // into the slot of Text12.
    QLineEdit* made = box(parent, TextName(number, copy), rect, back);
    std::visit(
        [&](auto member) {
            // The empty alternative has no array to store into, and the expression below would not
            // compile for it, so it is left out at compile time. For the others at() checks the
            // copy: copy 2 of a two-copy array throws std::out_of_range instead of writing past
            // the end.
            if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                (c_.*member).at(static_cast<std::size_t>(copy)) = made;
        },
        array);
    return made;
}

void Form1Builder::build() {
    // Must come before any page is built, because linesFor() and lineHeightTwips() measure with
    // this font. Set later, the rows would be sized for the default font and captions could be cut
    // off or leave gaps.
    window_.setFont(MainWindowFont());
    window_.setWindowIcon(QIcon(siteEmblem(64, 48)));

    // On a screen smaller than the tabs the window scrolls instead of cutting them off.
    auto* scroll = Make<QScrollArea>(&window_, QStringLiteral("Form1Scroll"));
    // The content grows with the window but does not shrink below its minimum size, which comes
    // from the minimum sizes of the tab pages. When the viewport is smaller than that, scroll bars
    // appear.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* central = Make<QWidget>(scroll, QStringLiteral("Form1Client"));
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(4, 4, 4, 4);
    // The grid layout is installed on the content before it is handed over; a layout added only
    // after setWidget would leave the content invisible. The scroll area takes ownership of the
    // content here, and the window takes the scroll area in the next step.
    scroll->setWidget(central);
    window_.setCentralWidget(scroll);

    auto* image2 = Make<QLabel>(central, QStringLiteral("Image2"));
    image2->setPixmap(siteEmblem(360, 270));
    image2->setFixedSize(360, 270);
    // The emblem and SSTab1 share cell (0, 0) of the grid. While the tabs are hidden the emblem is
    // what the window shows; once they are shown they lie over it, because they are created later
    // and so stand higher among the siblings.
    grid->addWidget(image2, 0, 0, Qt::AlignCenter);

    c_.SSTab1 = Make<QTabWidget>(central, QStringLiteral("SSTab1"));
    c_.SSTab1->setDocumentMode(false);
    c_.SSTab1->tabBar()->setExpanding(false);
    grid->addWidget(c_.SSTab1, 0, 0);

    // The caption of tab 1 is also a state: SSTab1_Click is declared to do nothing while it still
    // reads "Selected source", so a change of this text has to be made there too. The ampersand in
    // the third caption gives that tab an Alt+A shortcut.
    const QStringList captions{QStringLiteral("Radiation sources"), QStringLiteral("Selected source"),
                               QStringLiteral("&Antenna orientation")};
    QWidget* pages[3];
    for (int tab = 0; tab < 3; ++tab) {
        // A page starts without a parent and becomes a child of the tab widget in addTab, which
        // then owns it and passes the window font down. The fixed minimum size is needed because
        // controls placed at absolute positions give the page no size hint of their own.
        pages[tab] = Make<QWidget>(nullptr, QStringLiteral("SSTab1Page%1").arg(tab));
        pages[tab]->setMinimumSize(Twips(kPageWidth), Twips(kPageHeight));
        c_.SSTab1->addTab(pages[tab], captions[tab]);
    }
    buildSourcesTab(pages[0]);
    buildSelectedSourceTab(pages[1]);
    buildOrientationTab(pages[2]);
    c_.SSTab1->setCurrentIndex(0);

    // Taken for the resize at the end. A hidden widget adds nothing to its layout, so with SSTab1
    // hidden the window's own size hint would cover little more than the emblem, and the window
    // would be too small once a project opens.
    const QSize tabs = c_.SSTab1->minimumSizeHint();
    c_.SSTab1->hide(); // until a project is created or opened
    BuildForm1Menus(window_, c_);

    // The status bar shows how far a project command that takes a while has got.
    QStatusBar* status = window_.statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    c_.ProgressBar3 = Make<QProgressBar>(status, QStringLiteral("ProgressBar3"));
    c_.ProgressBar3->setTextVisible(false);
    // The width is fixed and, below, the height of the status bar is reserved, so that showing or
    // hiding the progress bar does not change the height of the status bar and move the tabs.
    c_.ProgressBar3->setFixedWidth(Twips(3050));
    status->addWidget(c_.ProgressBar3);
    c_.ProgressBar3->hide(); // shown by a project command that takes longer than half a second
    status->setMinimumHeight(c_.ProgressBar3->sizeHint().height() + 4);
    // The 8 pixels are the 4-pixel margins of the grid on both sides. The heights of the menu bar
    // and the status bar are added on top, which is why both are filled before this point: an
    // empty menu bar would report a smaller height.
    window_.resize(tabs.width() + 8,
                   tabs.height() + 8 + window_.menuBar()->sizeHint().height() + status->sizeHint().height());
}

// Tab 0: the source list, copy 0 of the source boxes, the field regions and the pattern file.
void Form1Builder::buildSourcesTab(QWidget* page) {
    // The left column runs from 120 to 1920 twips. The grid ends at 320 + 4900 = 5220 and the
    // emblem below starts 100 further down; the source frame begins at 2040 and ends at 7110, left
    // of the result column at 7230.
    c_.DBGrid1 = Make<QTableView>(page, QStringLiteral("DBGrid1"), {120, 320, 1800, 4900});

    auto* image1 = Make<QLabel>(page, QStringLiteral("Image1"));
    image1->setPixmap(siteEmblem(Twips(1800), Twips(1150)));
    Place(image1, {120, 5320, 1800, 1150});

    // These four calls must stay in this order. The limits frame is placed under Frame3 and the
    // simultaneous-exposure frame under Frame2, through pointers that are still null until the
    // call before has run.
    buildSourceFrame(page, 0, 2040, 5070);
    buildFieldFrame(page, 0);
    buildLimitsFrame(page, 0);
    buildSimultaneousFrame(page, 0);

    // Can stand at a fixed height although the frames above it vary, because the
    // simultaneous-exposure frame is stretched or shortened to end at 6020 twips, 100 above this
    // box.
    c_.Check1[0] = Make<QCheckBox>(page, ControlName(QStringLiteral("Check1"), 0), {7230, 6120, 5055, 285},
                                   QStringLiteral("Reflection from the ground (factor 2,56)"));

    // QRect::bottom() is the last pixel row inside the frame, hence the + 1 for the first row
    // below it. The pixels are turned back into twips and 60 are added as a gap. The height of
    // Frame5 depends on how its captions wrap, so this top cannot be a constant.
    buildRegionsFrame(page, 0, 120, ToTwips(c_.Frame5[0]->geometry().bottom() + 1) + 60);

    label(page, QStringLiteral("lblText29"), QStringLiteral("Additional comments :"),
          {7230, 6600, 4000, 220});
    c_.Text29 = box(page, QStringLiteral("Text29"), {7230, 6830, 7050, 285}, kWhite);
    // The limit holds for typing and for text set by code, which QLineEdit cuts at the same length
    // without a message.
    c_.Text29->setMaxLength(255);
    label(page, QStringLiteral("lblText53"), QStringLiteral("File with HRP and VRP"),
          {7230, 7230, 4000, 220});
    c_.Text53 = box(page, QStringLiteral("Text53"), {7230, 7460, 7050, 285}, kWhite);
    c_.Text53->setMaxLength(255);
    c_.Command14 = Make<QPushButton>(page, QStringLiteral("Command14"), {7230, 7900, 2200, kButtonHeight},
                                     QStringLiteral("Show / Set VLP File"));
    c_.Command1 = Make<QPushButton>(page, QStringLiteral("Command1"), {9530, 7900, 1800, kButtonHeight},
                                    QStringLiteral("Set VL3 file"));

    // Has to stay last on the page: the notice for the reactive near field is raised over the
    // siblings that exist at that moment, and a control created afterwards would lie on top of it.
    buildNotices(page, 0);
}

// Tab 1: the line results of the current source and the read-only mirror of its boxes (copy 1).
void Form1Builder::buildSelectedSourceTab(QWidget* page) {
    // Ends at 320 + 6085 = 6405 twips, level with the bottom of the reflection box at 6120 + 285.
    c_.DBGrid2 = Make<QTableView>(page, QStringLiteral("DBGrid2"), {120, 320, 2560, 6085});

    buildSourceFrame(page, 1, 2760, 4350);
    buildFieldFrame(page, 1);
    buildLimitsFrame(page, 1);
    buildSimultaneousFrame(page, 1);

    c_.Check1[1] = Make<QCheckBox>(page, ControlName(QStringLiteral("Check1"), 1), {7230, 6120, 5055, 285},
                                   QStringLiteral("Reflection from the ground (factor 2,56)"));

    // Below the grid and the mirror frames: the chart buttons and the field regions.
    const int bandTop = std::max(ToTwips(c_.Frame5[1]->geometry().bottom() + 1), 6120 + 285) + 80;
    // bandTop lies 80 twips below the lower of two edges, the bottom of Frame5 and that of the
    // reflection box at 6405, so it is at least 6485. The buttons and the region frame all hang
    // from it and move together when the source frame grows.
    c_.Command2 =
        Make<QPushButton>(page, QStringLiteral("Command2"), {120, bandTop + 40, 2560, kButtonHeight},
                          QStringLiteral("Show all charts"));
    c_.Command13 = Make<QPushButton>(page, QStringLiteral("Command13"),
                                     {2800, bandTop + 40, 1200, kButtonHeight}, QStringLiteral("Chart"));
    // The second button of the column: the first one's height and a gap of 80 below it, so it
    // starts 40 + 375 + 80 = 495 twips under bandTop.
    c_.Command15 = Make<QPushButton>(page, QStringLiteral("Command15"),
                                     {2800, bandTop + 40 + kButtonHeight + 80, 1200, kButtonHeight},
                                     QStringLiteral("Export"));

    buildRegionsFrame(page, 1, 4200, bandTop);
    buildNotices(page, 1);

    // Shown by the tab switch when the current source has line rows.
    for (QWidget* shownWithRows : std::initializer_list<QWidget*>{c_.Frame5[1], c_.Frame8, c_.Frame9,
                                                                  c_.Frame10, c_.Frame11, c_.Check1[1]})
        shownWithRows->hide();
}

// One row of the source frame: the caption (or named caption labels), the box and its unit.
struct SourceFrameRow {
    // Holds a two-copy or a three-copy array, since the placement boxes also have a copy on tab 2.
    // Only copies 0 and 1 are filled through these rows.
    BoxArray box;        // empty for the type-of-service combo
    int number;          // Text<number>; 0 for the type-of-service combo
    const char* caption; // on tab 0
    // Shown on tab 1, where the frame is 4350 twips wide instead of 5070 and the full caption
    // would wrap onto more lines. It may be empty only together with the named labels below.
    const char* shortCaption;
    // An empty string means that no unit label is made. It must not be null, as the loop looks at
    // its first character.
    const char* unit;
    const char* unitLabel = nullptr;    // the unit label's own name, when it has one
    const char* nameLabels = nullptr;   // "Label9|Label66": the caption is two named labels
    const char* nameCaptions = nullptr; // their captions, "HRP|(φ)"
};

// Frame5: power budget, pattern values, placement and the results at the point.
void Form1Builder::buildSourceFrame(QWidget* page, int copy, int left, int width) {
    using C = Form1Controls;
    // The order of this table is the order on the screen from top to bottom, and also the order of
    // creation, which Qt uses as the default order of the Tab key. The box numbers do not follow
    // it: Text13 stands above Text12.
    static const SourceFrameRow rows[] = {
        {{}, 0, "Type of service", "Type of service", ""},
        {&C::Text1, 1, "Transmitter power", "Transmitter power", "[W]"},
        {&C::Text2, 2, "Feeder attenuation", "Feeder attenuation", "[dB/100m]"},
        {&C::Text3, 3, "Feeder length", "Feeder length", "[m]"},
        {&C::Text4, 4, "Additional attenuation", "Additional attenuation", "[dB]"},
        {&C::Text5, 5, "Total attenuation", "Total attenuation", "[dB]"},
        {&C::Text30, 30, "Gain referred to isotropic antenna ", "Gain (isotropic)", "[dBi]"},
        {&C::Text6, 6, "Gain referred to half-wave dipole", "Gain (half-wave dipole)", "[dBd]"},
        {&C::Text39, 39, "ERP", "ERP", "[W]", "Label28"},
        {&C::Text7, 7, "EIRP", "EIRP", "[W]", "Label80"},
        {&C::Text8, 8, "EIRP (after type of service correction)", "EIRP (service corrected)", "[W]",
         "Label29"},
        {&C::Text9, 9, "", "", "[dB]", "Label30", "Label9|Label66", "HRP|(\u03c6)"},
        {&C::Text10, 10, "", "", "[V/V]", "Label31", "Label10|Label65", "VRP|(\u03b8)"},
        {&C::Text11, 11, "F (\u03b8, \u03c6)", "F (\u03b8, \u03c6)", "[V/V]"},
        {&C::Text13, 13, "Mechanical downtilt", "Mechanical downtilt", "[deg]"},
        {&C::Text12, 12, "Transmitting antenna height", "Antenna height", "[m]"},
        {&C::Text14, 14, "Distance from the start to the observation point", "Distance from the start",
         "[m]"},
        {&C::Text15, 15, "Elevation angle from transmitting antenna to the observation point ",
         "Elevation angle", "[deg]"},
        {&C::Text16, 16, "Distance from the antenna to the observation point", "Distance from the antenna",
         "[m]"},
        {&C::Text51, 51, "Azimuth from the antenna to the observation point", "Azimuth to the point",
         "[deg]"},
    };
    // Inputs of tab 0 on a white ground; the other boxes light grey; the mirror light yellow.
    static const QList<int> whiteOnTab0{1, 2, 3, 4, 7, 9, 10, 12, 13, 14, 22, 23, 30};

    // Made without a rectangle and placed at the end, because its height is known only when all
    // rows have been added up.
    auto* frame = c_.Frame5[copy] = Make<QGroupBox>(page, ControlName(QStringLiteral("Frame5"), copy));
    const int unitWidth = 780;
    const int boxWidth = 860;
    const int unitLeft = width - 60 - unitWidth;
    const int boxLeft = unitLeft - 40 - boxWidth;
    // The columns are worked out from the right edge, so the caption gets what is left. On tab 0,
    // width 5070 gives the unit at 4230, the box at 3330 and 3190 twips for the caption; on tab 1,
    // width 4350 gives 3510, 2610 and 2470.
    const int labelWidth = boxLeft - 40 - 100;
    const int lineHeight = lineHeightTwips(font());

    int y = 200;
    for (const SourceFrameRow& row : rows) {
        const QString caption = QString::fromUtf8(copy == 0 ? row.caption : row.shortCaption);
        // Measured with the width the label really gets, so a caption that fits one line on tab 0
        // can take two on tab 1. With a line height of 195 twips, a three-line caption makes a row
        // of 270 + 2 * 195 = 660, and its box starts (660 - 255) / 2 = 202 below the row's top.
        const int lines = caption.isEmpty() ? 1 : linesFor(font(), caption, labelWidth);
        const int rowHeight = kRowHeight + (lines - 1) * lineHeight;
        const int boxTop = y + (rowHeight - kBoxHeight) / 2;

        if (row.nameLabels) {
            // Both strings must split into exactly two parts at the bar, since parts 0 and 1 are
            // read without a check. The captions are decoded as UTF-8 because they hold Greek
            // letters; the names are plain ASCII.
            const QStringList names = QString::fromLatin1(row.nameLabels).split(QLatin1Char('|'));
            const QStringList captions = QString::fromUtf8(row.nameCaptions).split(QLatin1Char('|'));
            label(frame, ControlName(names[0], copy), captions[0], {100, y, 330, rowHeight});
            label(frame, ControlName(names[1], copy), captions[1], {480, y, 400, rowHeight});
        } else {
            label(frame,
                  QStringLiteral("lbl%1").arg(row.number == 0 ? QStringLiteral("Combo1_%1").arg(copy)
                                                              : TextName(row.number, copy)),
                  caption, {100, y, labelWidth, rowHeight});
        }

        if (row.number == 0) {
            auto* combo = c_.Combo1[copy] =
                Make<QComboBox>(frame, ControlName(QStringLiteral("Combo1"), copy));
            // Must come before lineEdit() is used, which returns null for a combo box that is not
            // editable. The user may type a service that is not listed, and NoInsert keeps such a
            // text from being added to the list.
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->lineEdit()->setMaxLength(25); // TypeSystem holds 25 characters
            // Spans the box and unit columns, 860 + 40 + 780 = 1680 twips, as this row has no
            // unit. It is 30 twips higher than a box and starts 15 earlier, so it stays centred on
            // the row.
            Place(combo, {boxLeft, boxTop - 15, boxWidth + 40 + unitWidth, kBoxHeight + 30});
        } else {
            const QColor back =
                copy == 1 ? kLightYellow : (whiteOnTab0.contains(row.number) ? kWhite : kLightGrey);
            box(frame, row.box, row.number, copy, {boxLeft, boxTop, boxWidth, kBoxHeight}, back);
        }

        if (*row.unit) {
            // Some unit labels carry a program name of their own, such as "Label28_0"; the others
            // get one derived from the box, such as "lblText1_0_unit".
            const QString unitName = row.unitLabel
                                         ? ControlName(QString::fromLatin1(row.unitLabel), copy)
                                         : QStringLiteral("lbl%1_unit").arg(TextName(row.number, copy));
            label(frame, unitName, QString::fromUtf8(row.unit), {unitLeft, y, unitWidth, rowHeight});
        }
        y += rowHeight;
    }
    Place(frame, {left, 320, width, y + 90});
}

// Frame3 (tab 0) and Frame9 (tab 1): electric field strength, power density, accompanying magnetic field.
void Form1Builder::buildFieldFrame(QWidget* page, int copy) {
    // The frames of the two tabs have different program names rather than being copies of one
    // array, so the name and the slot are chosen by copy separately. The same holds for the
    // limits, simultaneous-exposure and region frames.
    auto* frame = Make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame3") : QStringLiteral("Frame9"));
    (copy == 0 ? c_.Frame3 : c_.Frame9) = frame;
    const QColor back = copy == 0 ? kLightGrey : kLightYellow;
    const int labelWidth = 3100;
    const int lineHeight = lineHeightTwips(font());
    struct Row {
        TwoCopies box;
        int number;
        const char* caption;
        const char* unitLabel;
        const char* unit;
    };
    static const Row rows[] = {
        {&Form1Controls::Text17, 17, "Electric field strength", "Label37", "[V/m]"},
        {&Form1Controls::Text18, 18, "Power density", "Label38", "[mW/m  ]"},
        {&Form1Controls::Text28, 28, "Accompanied magnetic field strength (far-field region, plane wave) ",
         "Label54", "[mA/m]"},
    };
    int y = 200;
    for (const Row& row : rows) {
        const QString caption = QString::fromLatin1(row.caption);
        // A one-line row is 300 twips here, 30 more than in the source frame. The caption of the
        // magnetic field is long, so it may wrap and make the whole frame taller, which pushes the
        // two frames below it down.
        const int rowHeight = kRowHeight + 30 + (linesFor(font(), caption, labelWidth) - 1) * lineHeight;
        const QString name = TextName(row.number, copy);
        label(frame, QStringLiteral("lbl%1").arg(name), caption, {100, y, labelWidth, rowHeight});
        box(frame, row.box, row.number, copy, {3260, y + (rowHeight - kBoxHeight) / 2, 1010, kBoxHeight},
            back);
        // The power-density unit leaves room for the superscript 2 (Label56), which the unit switch moves
        // to 4730 twips for W and 4850 for mW.
        label(frame, ControlName(QString::fromLatin1(row.unitLabel), copy), QString::fromLatin1(row.unit),
              {4325, y, 700, rowHeight});
        if (row.number == 18) {
            // Created after the unit label it overlaps, so it is drawn over the blank left inside
            // the brackets. In a one-line row its top is 22 - 45 = -23 twips, slightly above the
            // row.
            QLabel* two = label(frame, ControlName(QStringLiteral("Label56"), copy), QStringLiteral("2"),
                                {4850, y + (rowHeight - kBoxHeight) / 2 - 45, 150, 165});
            QFont small = font();
            small.setPixelSize(8);
            two->setFont(small);
            two->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        y += rowHeight;
    }
    Place(frame, {7230, 320, 5055, y + 90});
}

// Frame2 (tab 0) and Frame8 (tab 1): the reference levels and the compliance distances.
void Form1Builder::buildLimitsFrame(QWidget* page, int copy) {
    auto* frame = Make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame2") : QStringLiteral("Frame8"));
    (copy == 0 ? c_.Frame2 : c_.Frame8) = frame;
    frame->setTitle(QStringLiteral("Exposure limits"));
    const QColor back = copy == 0 ? kLightGrey : kLightYellow;
    // Read for its geometry at the end of this method, so buildFieldFrame must already have run
    // for the same copy; before that the pointer is null.
    const QWidget* above = copy == 0 ? c_.Frame3 : c_.Frame9;
    const QString suffix = QStringLiteral("_%1").arg(copy);

    // These header names start with lblFrame2 on both tabs and differ only in the suffix, although
    // the frame on tab 1 is Frame8. Code that looks labels up by name has to use the suffix.
    label(frame, QStringLiteral("lblFrame2Public") + suffix, QStringLiteral("Public"),
          {2300, kTitledTop, 950, 220})
        ->setAlignment(Qt::AlignCenter);
    label(frame, QStringLiteral("lblFrame2Occupational") + suffix, QStringLiteral("Occupational"),
          {3330, kTitledTop, 950, 220})
        ->setAlignment(Qt::AlignCenter);
    struct Row {
        const char* caption;
        TwoCopies publicBox;
        int publicNumber;
        TwoCopies occupationalBox;
        int occupationalNumber;
        const char* unit;
    };
    using C = Form1Controls;
    static const Row rows[] = {
        {"Electric field limit", &C::Text31, 31, &C::Text33, 33, "[V/m]"},
        {"Power density limit", &C::Text32, 32, &C::Text34, 34, "[W/m\u00b2]"},
        {"ICNIRP Compliance distance", &C::Text19, 19, &C::Text20, 20, "[m]"},
    };
    int y = kTitledTop + 230;
    for (const Row& row : rows) {
        const int rowHeight = kRowHeight + 30;
        const QString publicName = TextName(row.publicNumber, copy);
        // One caption and one unit serve both boxes of the row, and both labels are named after
        // the public box; there is no lblText33_0, for example. The unit is read as UTF-8 for its
        // superscript, while the captions are ASCII.
        label(frame, QStringLiteral("lbl%1").arg(publicName), QString::fromLatin1(row.caption),
              {100, y, 2150, rowHeight});
        const int boxTop = y + (rowHeight - kBoxHeight) / 2;
        box(frame, row.publicBox, row.publicNumber, copy, {2300, boxTop, 950, kBoxHeight}, back);
        box(frame, row.occupationalBox, row.occupationalNumber, copy, {3330, boxTop, 950, kBoxHeight}, back);
        label(frame, QStringLiteral("lbl%1_unit").arg(publicName), QString::fromUtf8(row.unit),
              {4330, y, 680, rowHeight});
        y += rowHeight;
    }
    // The three rows of 300 start at 560, so y is 1460 here. The note takes 1480 to 1700, and the
    // frame is made 1460 + 330 = 1790 high. That room is kept while the note is hidden, so showing
    // it moves nothing.
    QLabel* note = c_.Label20[copy] =
        label(frame, ControlName(QStringLiteral("Label20"), copy),
              QStringLiteral("Compliance distance(s) may be overestimated"), {100, y + 20, 4850, 220});
    note->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    note->hide(); // shown by the point calculation
    Place(frame, {7230, ToTwips(above->geometry().bottom() + 1) + 60, 5055, y + 330});
}

// Frame6 (tab 0) and Frame10 (tab 1): the exposure quotients of this source and of all sources.
void Form1Builder::buildSimultaneousFrame(QWidget* page, int copy) {
    auto* frame = Make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame6") : QStringLiteral("Frame10"));
    (copy == 0 ? c_.Frame6 : c_.Frame10) = frame;
    frame->setTitle(QStringLiteral("Simultaneous exposure to multiple sources"));
    const QWidget* above = copy == 0 ? c_.Frame2 : c_.Frame8;
    // Depends on the final geometry of the limits frame, which in turn hangs from the field frame,
    // so this is the end of the chain of three frames in the column.
    const int top = ToTwips(above->geometry().bottom() + 1) + 60;
    const QString suffix = QStringLiteral("_%1").arg(copy);

    const int thisLeft = 1950;
    const int allLeft = 3150;
    const int boxWidth = 1000;
    label(frame, QStringLiteral("lblFrame6ThisSource") + suffix, QStringLiteral("This source"),
          {thisLeft, kTitledTop, boxWidth, 420})
        ->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    // Wider than its boxes by 100 twips on each side, so the heading runs from 3050 to 4250 and
    // stays centred over the boxes from 3150 to 4150. Both headings are 420 high and aligned to
    // the bottom, so one and two lines end at the same height.
    label(frame, QStringLiteral("lblFrame6AllSources") + suffix, QStringLiteral("All sources simultaneously"),
          {allLeft - 100, kTitledTop, boxWidth + 200, 420})
        ->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    struct Quotient {
        TwoCopies box;
        int number;
    };
    struct Section {
        const char* name;
        const char* caption;
        Quotient boxes[4]; // this source public, all public, this source occupational, all occupational
    };
    using C = Form1Controls;
    static const Section sections[] = {
        {"Thermal",
         "Thermal effect",
         {{&C::Text35, 35}, {&C::Text36, 36}, {&C::Text37, 37}, {&C::Text38, 38}}},
        {"Stimulation",
         "Stimulation effect",
         {{&C::Text40, 40}, {&C::Text41, 41}, {&C::Text42, 42}, {&C::Text43, 43}}},
    };
    int y = kTitledTop + 460;
    for (const Section& section : sections) {
        QLabel* heading =
            label(frame, QStringLiteral("lblFrame6%1").arg(QString::fromLatin1(section.name)) + suffix,
                  QString::fromLatin1(section.caption), {100, y, 1800, 230});
        QFont bold = font();
        bold.setBold(true);
        heading->setFont(bold);
        y += 230;
        for (int kind = 0; kind < 2; ++kind) {
            // The four boxes are pairs: kind 0 takes entries 0 and 1, kind 1 takes 2 and 3. For
            // the thermal section the second row is therefore Text37 for this source and Text38
            // for all sources.
            const Quotient& thisBox = section.boxes[2 * kind];
            const Quotient& allBox = section.boxes[2 * kind + 1];
            // The stimulation quotients stand on a darker grey.
            const QColor back = copy == 1 ? kLightYellow : (thisBox.number >= 40 ? kGrey : kLightGrey);
            const QString thisName = TextName(thisBox.number, copy);
            label(frame, QStringLiteral("lbl%1").arg(thisName),
                  kind == 0 ? QStringLiteral("Public") : QStringLiteral("Occupational"), {250, y, 1650, 280});
            box(frame, thisBox.box, thisBox.number, copy, {thisLeft, y + 12, boxWidth, kBoxHeight}, back);
            box(frame, allBox.box, allBox.number, copy, {allLeft, y + 12, boxWidth, kBoxHeight}, back);
            label(frame, QStringLiteral("lbl%1_unit").arg(thisName), QStringLiteral("[%]"),
                  {allLeft + boxWidth + 60, y, 500, 280});
            y += 280;
        }
        y += 60;
    }
    // The height is whatever is left down to 6020 twips, which keeps the bottom edge fixed for the
    // reflection box below it. The rows inside do not adapt, so anything that makes the two frames
    // above taller takes room from this one.
    Place(frame, {7230, top, 5055, 6020 - top});
}

// Frame1 (tab 0) and Frame11 (tab 1): frequency, antenna size and the field regions; on tab 0 also the user
// limits file and the progress of the total-exposure run.
void Form1Builder::buildRegionsFrame(QWidget* page, int copy, int left, int top) {
    auto* frame = Make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame1") : QStringLiteral("Frame11"));
    (copy == 0 ? c_.Frame1 : c_.Frame11) = frame;
    // On tab 0 the frequency and antenna size are inputs on white and the region distances are
    // results on grey. On tab 1 both colours are the same yellow.
    const QColor input = copy == 0 ? kWhite : kLightYellow;
    const QColor result = copy == 0 ? kLightGrey : kLightYellow;
    const QString suffix = QStringLiteral("_%1").arg(copy);

    label(frame, QStringLiteral("lbl") + TextName(22, copy), QStringLiteral("Frequency [MHz]"),
          {100, 220, 1900, 300});
    box(frame, &Form1Controls::Text22, 22, copy, {2050, 240, 1000, kBoxHeight}, input);
    label(frame, QStringLiteral("lbl") + TextName(23, copy),
          QStringLiteral("Maximum size of the antenna [m]"), {100, 540, 1900, 420});
    box(frame, &Form1Controls::Text23, 23, copy, {2050, 620, 1000, kBoxHeight}, input);

    // The limits file and this progress bar exist once, on tab 0, and have single pointers instead
    // of arrays. On tab 1 their place at the lower left of the frame stays empty.
    if (copy == 0) {
        label(frame, QStringLiteral("lblText61"), QStringLiteral("Limits file"), {100, 1040, 2900, 220});
        c_.Text61 = box(frame, QStringLiteral("Text61"), {100, 1270, 3050, kBoxHeight}, kWhite);
        c_.ProgressBar2 = Make<QProgressBar>(frame, QStringLiteral("ProgressBar2"));
        c_.ProgressBar2->setTextVisible(false);
        Place(c_.ProgressBar2, {100, 1650, 3050, 200});
        c_.ProgressBar2->hide(); // shown by the total-exposure run
    }

    // The field regions as a table of "from" and "to" distances.
    const int captionLeft = 3300;
    const int fromLeft = 5000;
    const int toLeft = 6000;
    const int boxWidth = 900;
    QLabel* heading = label(frame, QStringLiteral("lblFrame1Regions") + suffix,
                            QStringLiteral("Field regions"), {captionLeft, 220, 1650, 240});
    QFont bold = font();
    bold.setBold(true);
    heading->setFont(bold);
    label(frame, QStringLiteral("lblFrame1From") + suffix, QStringLiteral("from [m]"),
          {fromLeft, 220, boxWidth, 240})
        ->setAlignment(Qt::AlignCenter);
    label(frame, QStringLiteral("lblFrame1To") + suffix, QStringLiteral("to [m]"),
          {toLeft, 220, boxWidth, 240})
        ->setAlignment(Qt::AlignCenter);
    struct Row {
        const char* name;
        const char* caption;
        TwoCopies fromBox; // nullptr: none
        int fromNumber;
        TwoCopies toBox;
        int toNumber;
    };
    using C = Form1Controls;
    // A region bounded on one side only has a null member pointer on the other and number 0 beside
    // it, which is not used. The remaining box keeps its column, so the "from" and "to" values
    // line up.
    static const Row rows[] = {
        {"Reactive", "Reactive near field", nullptr, 0, &C::Text24, 24},
        {"Radiating", "Radiating near field", &C::Text58, 58, &C::Text26, 26},
        {"Far", "Far field", &C::Text59, 59, nullptr, 0},
        {"Validity", "Validity range", &C::Text25, 25, nullptr, 0},
    };
    int y = 480;
    for (const Row& row : rows) {
        label(frame, QStringLiteral("lblFrame1%1").arg(QString::fromLatin1(row.name)) + suffix,
              QString::fromLatin1(row.caption), {captionLeft, y, 1650, 300});
        // This test is required: a null member pointer handed to box() would count as a two-copy
        // array, not as the empty alternative, and storing through it would be undefined
        // behaviour.
        if (row.fromBox)
            box(frame, row.fromBox, row.fromNumber, copy, {fromLeft, y + 20, boxWidth, kBoxHeight}, result);
        if (row.toBox)
            box(frame, row.toBox, row.toNumber, copy, {toLeft, y + 20, boxWidth, kBoxHeight}, result);
        y += 300;
    }
    // The table ends at 480 + 4 * 300 = 1680. On tab 0 the left side reaches further down, so the
    // height is 1950 + 100 = 2050; on tab 1 the table decides and it is 1780. The width of 6990
    // makes the frame on tab 0 end at 7110, like the source frame above it.
    Place(frame, {left, top, 7050 - 60, std::max(y, copy == 0 ? 1950 : 1000) + 100});
}

// The notices of the recalculation: main beam (Frame4), field region (Frame7) and the reactive near field
// (Frame12 on tab 0, Frame13 on tab 1), all hidden until a result calls for them.
void Form1Builder::buildNotices(QWidget* page, int copy) {
    // The two side notices share the column right of the result frames, which end at 7230 + 5055 =
    // 12285. This one ends at 2220 twips and the next runs from 2300 to 6020. Each has its own
    // place, so both can be shown together.
    auto* beam = c_.Frame4[copy] =
        Make<QGroupBox>(page, ControlName(QStringLiteral("Frame4"), copy), {12405, 320, 1875, 1900});
    QLabel* beamNote =
        label(beam, ControlName(QStringLiteral("Label59"), copy),
              QStringLiteral("Reference levels were calculated in the main beam of the antenna "
                             "and in all other directions they are lower !"),
              {100, 150, 1675, 1650});
    beamNote->setAlignment(Qt::AlignCenter);
    beam->hide();

    auto* region = c_.Frame7[copy] =
        Make<QGroupBox>(page, ControlName(QStringLiteral("Frame7"), copy), {12405, 2300, 1875, 3720});
    QLabel* regionNote = label(
        region, ControlName(QStringLiteral("Label81"), copy),
        QStringLiteral("Receiving point located in radiating near-field region. The field calculation does "
                       "not take into account the antenna size (point-source model is used). Results of "
                       "calculations may overestimate or underestimate real values !"),
        {100, 150, 1675, 3450});
    regionNote->setAlignment(Qt::AlignCenter);
    region->hide();

    // Laid over the result frames of the tab when the point lies in the reactive near field.
    auto* reactive = Make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame12") : QStringLiteral("Frame13"));
    (copy == 0 ? c_.Frame12 : c_.Frame13) = reactive;
    // Without a filled background the result frames beneath would show through the notice. The
    // rectangle set next covers their whole column, from 320 to 320 + 5700 = 6020 twips.
    reactive->setAutoFillBackground(true);
    Place(reactive, {7230, 320, 5055, 5700});
    QLabel* reactiveNote =
        label(reactive, ControlName(QStringLiteral("Label98"), copy),
              QStringLiteral("Observation point is located in inductive near-field region in "
                             "which calculations using Vorlanta are not valid !"),
              {150, 5700 / 2 - 500, 5055 - 300, 1000});
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    reactiveNote->setFont(bold);
    reactiveNote->setAlignment(Qt::AlignCenter);
    reactive->hide();
    // Lifts the notice over the result frames created before it. The stacking order is kept while
    // it is hidden, so showing it later is enough to cover them.
    reactive->raise();
}

// Tab 2: the orientation of the source, the calculation line and the geometry views.
void Form1Builder::buildOrientationTab(QWidget* page) {
    // The height of the frame below is chosen so that it ends at 9330 - 115 = 9215 twips, the same
    // line on which the geometry view ends (320 + 8895).
    c_.DBGrid3 = Make<QTableView>(page, QStringLiteral("DBGrid3"), {120, 320, 4340, 1600});

    auto* frame = c_.Frame14 =
        Make<QGroupBox>(page, QStringLiteral("Frame14"), {120, 2020, 4340, kPageHeight - 2020 - 115},
                        QStringLiteral("Orientation of the antenna [m] "));

    const QFont bold = [this] {
        QFont f = font();
        f.setBold(true);
        return f;
    }();
    const int lineHeight = lineHeightTwips(font());
    int y = kTitledTop;
    // The three helpers share y by reference and move it down by what they have used, so the order
    // of the calls below is the layout, and a row can be inserted without renumbering the others.
    auto heading = [&](const QString& name, const QString& caption) {
        label(frame, name, caption, {100, y, 4100, 240})->setFont(bold);
        y += 250;
    };
    // A caption, one box and its unit.
    auto row = [&](QLineEdit*& slot, const QString& name, const QString& caption, const QString& unit,
                   const QColor& back) {
        // The caption width is fixed here, so only the number of lines changes the row height. The
        // helper takes the full name and a reference to the slot; for copy 2 of an array the
        // caller must therefore write both, as in Text12[2] with "Text12_2".
        const int labelWidth = 2750;
        const int rowHeight = kRowHeight + 30 + (linesFor(font(), caption, labelWidth) - 1) * lineHeight;
        label(frame, QStringLiteral("lbl") + name, caption, {100, y, labelWidth, rowHeight});
        slot = box(frame, name, {2900, y + (rowHeight - kBoxHeight) / 2, 800, kBoxHeight}, back);
        if (!unit.isEmpty())
            label(frame, QStringLiteral("lbl%1_unit").arg(name), unit, {3740, y, 560, rowHeight});
        y += rowHeight;
    };
    // Two boxes of a point: caption, "X"-box, "Y" and its box.
    auto pointRow = [&](const QString& caption, const QString& xCaption, QLineEdit*& xSlot,
                        const QString& xName, QLineEdit*& ySlot, const QString& yName) {
        const int rowHeight = kRowHeight + 30;
        if (!caption.isEmpty())
            label(frame, QStringLiteral("lbl%1_point").arg(xName), caption, {100, y, 1250, rowHeight});
        // Without a point caption the X label starts at 100 and takes the whole 1400 twips, which
        // leaves room for "Start point : X"; with one it is 250 wide from 1250. Either way it ends
        // at 1500, right-aligned, 50 before the box.
        QLabel* x = label(frame, QStringLiteral("lbl") + xName, xCaption,
                          {caption.isEmpty() ? 100 : 1250, y, caption.isEmpty() ? 1400 : 250, rowHeight});
        x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        xSlot = box(frame, xName, {1550, y + (rowHeight - kBoxHeight) / 2, 950, kBoxHeight}, kWhite);
        label(frame, QStringLiteral("lbl") + yName, QStringLiteral("Y"), {2550, y, 250, rowHeight})
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ySlot = box(frame, yName, {2850, y + (rowHeight - kBoxHeight) / 2, 950, kBoxHeight}, kWhite);
        y += rowHeight;
    };

    heading(QStringLiteral("lblSourcePoint"), QStringLiteral("Source point coordinates:"));
    pointRow(QString(), QStringLiteral("X"), c_.Text48, QStringLiteral("Text48"), c_.Text49,
             QStringLiteral("Text49"));
    y += 60;
    row(c_.Text12[2], QStringLiteral("Text12_2"), QStringLiteral("Transmitting antenna height"),
        QStringLiteral("[m]"), kWhite);
    row(c_.Text13[2], QStringLiteral("Text13_2"), QStringLiteral("Mechanical downtilt"),
        QStringLiteral("[deg]"), kWhite);
    row(c_.Text50, QStringLiteral("Text50"), QStringLiteral("Source azimuth [deg]"), QString(), kWhite);
    row(c_.Text14[2], QStringLiteral("Text14_2"),
        QStringLiteral("Distance from the start to the observation point"), QStringLiteral("[m]"), kWhite);
    row(c_.Text15[2], QStringLiteral("Text15_2"),
        QStringLiteral("Elevation angle from transmitting antenna to the observation point "),
        QStringLiteral("[deg]"), kLightGrey);
    row(c_.Text16[2], QStringLiteral("Text16_2"),
        QStringLiteral("Distance from the antenna to the observation point"), QStringLiteral("[m]"),
        kLightGrey);
    row(c_.Text51[2], QStringLiteral("Text51_2"),
        QStringLiteral("Azimuth from the antenna to the observation point"), QStringLiteral("[deg]"),
        kLightGrey);
    row(c_.Text47, QStringLiteral("Text47"), QStringLiteral("Observation point height"), QString(), kWhite);
    y += 120;
    heading(QStringLiteral("lblCalculationLine"), QStringLiteral("Coordinates of the calculation line:"));
    pointRow(QString(), QStringLiteral("Start point : X"), c_.Text21, QStringLiteral("Text21"), c_.Text54,
             QStringLiteral("Text54"));
    pointRow(QStringLiteral("Any next point :"), QStringLiteral("X"), c_.Text55, QStringLiteral("Text55"),
             c_.Text56, QStringLiteral("Text56"));
    y += 60;
    heading(QStringLiteral("lblDistanceRange"), QStringLiteral("Distance (horizontal) :"));
    {
        const int rowHeight = kRowHeight + 30;
        const int boxTop = y + (rowHeight - kBoxHeight) / 2;
        struct Part {
            QLineEdit* Form1Controls::*box;
            const char* caption;
            const char* name;
            int captionLeft;
            int boxLeft;
        };
        // Three caption and box pairs on one line. Each caption fills the space up to 40 twips
        // before its box: "from" is 500 - 100 - 40 = 360 wide. The boxes are 900 wide, so the
        // first ends at 1400, exactly where the caption "to" begins.
        static const Part parts[] = {{&Form1Controls::Text44, "from", "Text44", 100, 500},
                                     {&Form1Controls::Text45, "to", "Text45", 1400, 1700},
                                     {&Form1Controls::Text46, "step", "Text46", 2650, 3050}};
        for (const Part& part : parts) {
            label(frame, QStringLiteral("lbl%1").arg(QString::fromLatin1(part.name)),
                  QString::fromLatin1(part.caption),
                  {part.captionLeft, y, part.boxLeft - part.captionLeft - 40, rowHeight})
                ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The member access binds tighter than the pointer-to-member operator, so this reads
            // as c_.*(part.box) and assigns the pointer in the controls, not the one in the table.
            c_.*part.box =
                box(frame, QString::fromLatin1(part.name), {part.boxLeft, boxTop, 900, kBoxHeight}, kWhite);
        }
        y += rowHeight + 200;
    }
    c_.Command12 = Make<QPushButton>(frame, QStringLiteral("Command12"), {100, y, 1950, kButtonHeight},
                                     QStringLiteral("Line calculations"));
    c_.Command3 = Make<QPushButton>(frame, QStringLiteral("Command3"), {2190, y, 1950, kButtonHeight},
                                    QStringLiteral("Grid calculations"));
    y += kButtonHeight + 150;
    c_.ProgressBar1 = Make<QProgressBar>(frame, QStringLiteral("ProgressBar1"));
    c_.ProgressBar1->setTextVisible(false);
    Place(c_.ProgressBar1, {100, y, 4040, 200});
    c_.ProgressBar1->hide(); // shown by the line run
    // The space of the progress bar, 200 twips and a gap of 80, is kept while it is hidden, so
    // Label126 does not move when a run starts.
    y += 280;
    QLabel* stale = c_.Label126 =
        label(frame, QStringLiteral("Label126"), QStringLiteral("Execution of calculation is required"),
              {100, y, 4040, 240});
    // The style sheet text is built from the colour constant, giving "color: rgb(255, 0, 0);", so
    // the colour is changed in one place.
    stale->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);")
                             .arg(kStaleRed.red())
                             .arg(kStaleRed.green())
                             .arg(kStaleRed.blue()));
    stale->setFont(bold);
    stale->hide(); // shown when a stored value changed the line results

    c_.Picture1 = Make<GeometryView>(page, QStringLiteral("Picture1"));
    Place(c_.Picture1, {4580, 320, 9700, 8895});
}

} // namespace

// Returns plain pointers: the widgets belong to the window through their parents and die with it,
// so the struct must not be used after the window is gone. Call it once per window, since a second
// call would replace the central widget, and Qt would delete the old one along with the controls
// that the first result points to.
Form1Controls BuildForm1Controls(QMainWindow& window) {
    Form1Controls controls;
    Form1Builder(window, controls).build();
    return controls;
}

} // namespace vorlanta::ui
