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
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "app/ui/Form1.h"
#include "platform/ui/Twips.h"

namespace vorlanta::ui {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kLightGrey(224, 224, 224);
const QColor kGrey(192, 192, 192);
const QColor kLightYellow(255, 255, 192);
const QColor kStaleRed(255, 0, 0);

// Size of a tab page.
constexpr int kPageWidth = 14400;
constexpr int kPageHeight = 9330;

// Rows of boxes: a box is 255 twips high; a row of one text line is 270 twips, each further line of a
// wrapped caption adds one line of text.
constexpr int kBoxHeight = 255;
constexpr int kRowHeight = 270;
constexpr int kButtonHeight = 375;
// The first row inside a frame with a caption, below the caption.
constexpr int kTitledTop = 330;

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

// Lines that caption needs in a label widthTwips wide.
int linesFor(const QFont& font, const QString& caption, int widthTwips) {
    const QFontMetrics metrics(font);
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, Twips(widthTwips), 10000), Qt::TextWordWrap, caption);
    return std::max(
        1, static_cast<int>(std::lround(static_cast<double>(bounds.height()) / metrics.lineSpacing())));
}

int lineHeightTwips(const QFont& font) {
    return ToTwips(QFontMetrics(font).lineSpacing());
}

// The picture outside the tabs: a transmitter mast radiating, on a pale sky.
QPixmap siteEmblem(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(214, 230, 245));
    sky.setColorAt(1.0, QColor(245, 248, 252));
    painter.setPen(QPen(QColor(160, 176, 196), 1));
    painter.setBrush(sky);
    painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 10, 10);

    const double mastX = width * 0.5;
    const double top = height * 0.22;
    const double ground = height * 0.86;
    // Waves on both sides of the mast top.
    for (int k = 1; k <= 4; ++k) {
        const double r = k * height * 0.085;
        QColor wave(40, 90, 170);
        wave.setAlphaF(1.0 - 0.2 * k);
        painter.setPen(QPen(wave, 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(mastX - r, top - r, 2 * r, 2 * r), -35 * 16, 70 * 16);
        painter.drawArc(QRectF(mastX - r, top - r, 2 * r, 2 * r), 145 * 16, 70 * 16);
    }
    // The lattice mast.
    const double halfBase = height * 0.12;
    const double halfTop = height * 0.02;
    QPen steel(QColor(70, 78, 92), 2.0);
    painter.setPen(steel);
    painter.drawLine(QPointF(mastX - halfBase, ground), QPointF(mastX - halfTop, top));
    painter.drawLine(QPointF(mastX + halfBase, ground), QPointF(mastX + halfTop, top));
    painter.setPen(QPen(QColor(70, 78, 92), 1.0));
    const int bays = 7;
    for (int i = 0; i < bays; ++i) {
        const double y0 = ground - (ground - top) * i / bays;
        const double y1 = ground - (ground - top) * (i + 1) / bays;
        const double w0 = halfBase - (halfBase - halfTop) * i / bays;
        const double w1 = halfBase - (halfBase - halfTop) * (i + 1) / bays;
        painter.drawLine(QPointF(mastX - w0, y0), QPointF(mastX + w1, y1));
        painter.drawLine(QPointF(mastX + w0, y0), QPointF(mastX - w1, y1));
        painter.drawLine(QPointF(mastX - w1, y1), QPointF(mastX + w1, y1));
    }
    // Antenna panels and the beacon.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(235, 238, 242));
    painter.drawRect(QRectF(mastX - halfTop - 5, top + 4, 4, height * 0.08));
    painter.drawRect(QRectF(mastX + halfTop + 1, top + 4, 4, height * 0.08));
    painter.setBrush(QColor(220, 40, 40));
    painter.drawEllipse(QPointF(mastX, top - 3), 3.5, 3.5);
    // Ground.
    painter.setPen(QPen(QColor(110, 140, 90), 2.0));
    painter.drawLine(QPointF(width * 0.12, ground), QPointF(width * 0.88, ground));
    return pixmap;
}

} // namespace

template <class W> W* Form1::make(QWidget* parent, const QString& name) {
    auto* widget = new W(parent);
    registerControl(widget, name);
    return widget;
}

void Form1::registerControl(QObject* control, const QString& name) {
    control->setObjectName(name);
    if (auto* widget = qobject_cast<QWidget*>(control))
        controls_.insert(name, widget);
    controlOrder_ << name;
}

QLabel* Form1::makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                         int width, int height) {
    auto* label = make<QLabel>(parent, name);
    label->setText(caption);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(label, left, top, width, height);
    return label;
}

QLineEdit* Form1::makeBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                          const QColor& back) {
    auto* box = make<QLineEdit>(parent, name);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, back);
    box->setPalette(palette);
    box->setTextMargins(1, 0, 1, 0);
    place(box, left, top, width, height);
    return box;
}

void Form1::buildWindow() {
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setWindowIcon(QIcon(siteEmblem(64, 48)));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Form1Client"));
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(4, 4, 4, 4);
    setCentralWidget(central);

    auto* image2 = make<QLabel>(central, QStringLiteral("Image2"));
    image2->setPixmap(siteEmblem(360, 270));
    image2->setFixedSize(360, 270);
    grid->addWidget(image2, 0, 0, Qt::AlignCenter);

    SSTab1_ = make<QTabWidget>(central, QStringLiteral("SSTab1"));
    SSTab1_->setDocumentMode(false);
    SSTab1_->tabBar()->setExpanding(false);
    grid->addWidget(SSTab1_, 0, 0);

    const QStringList captions{QStringLiteral("Radiation sources"), QStringLiteral("Selected source"),
                               QStringLiteral("&Antenna orientation")};
    QWidget* pages[3];
    for (int tab = 0; tab < 3; ++tab) {
        pages[tab] = new QWidget;
        pages[tab]->setObjectName(QStringLiteral("SSTab1Page%1").arg(tab));
        pages[tab]->setMinimumSize(Twips(kPageWidth), Twips(kPageHeight));
        SSTab1_->addTab(pages[tab], captions[tab]);
    }
    buildSourcesTab(pages[0]);
    buildSelectedSourceTab(pages[1]);
    buildOrientationTab(pages[2]);
    SSTab1_->setCurrentIndex(0);

    const QSize tabs = SSTab1_->minimumSizeHint();
    SSTab1_->hide(); // until a project is created or opened
    buildMenus();
    resize(tabs.width() + 8, tabs.height() + 8 + menuBar()->sizeHint().height());
}

// Tab 0: the source list, copy 0 of the source boxes, the field regions and the pattern file.
void Form1::buildSourcesTab(QWidget* page) {
    DBGrid1_ = make<QTableView>(page, QStringLiteral("DBGrid1"));
    place(DBGrid1_, 120, 320, 1800, 4900);

    auto* image1 = make<QLabel>(page, QStringLiteral("Image1"));
    image1->setPixmap(siteEmblem(Twips(1800), Twips(1150)));
    place(image1, 120, 5320, 1800, 1150);

    buildSourceFrame(page, 0, 2040, 5070);
    buildFieldFrame(page, 0);
    buildLimitsFrame(page, 0);
    buildSimultaneousFrame(page, 0);

    auto* check = make<QCheckBox>(page, ControlName(QStringLiteral("Check1"), 0));
    check->setText(QStringLiteral("Reflection from the ground (factor 2,56)"));
    place(check, 7230, 6120, 5055, 285);

    buildRegionsFrame(page, 0, 120, ToTwips(Frame(5, 0)->geometry().bottom() + 1) + 60);

    makeLabel(page, QStringLiteral("lblText29"), QStringLiteral("Additional comments :"), 7230, 6600, 4000,
              220);
    makeBox(page, QStringLiteral("Text29"), 7230, 6830, 7050, 285, kWhite)->setMaxLength(255);
    makeLabel(page, QStringLiteral("lblText53"), QStringLiteral("File with HRP and VRP"), 7230, 7230, 4000,
              220);
    makeBox(page, QStringLiteral("Text53"), 7230, 7460, 7050, 285, kWhite)->setMaxLength(255);
    auto* vlp = make<QPushButton>(page, QStringLiteral("Command14"));
    vlp->setText(QStringLiteral("Show / Set VLP File"));
    place(vlp, 7230, 7900, 2200, kButtonHeight);
    auto* vl3 = make<QPushButton>(page, QStringLiteral("Command1"));
    vl3->setText(QStringLiteral("Set VL3 file"));
    place(vl3, 9530, 7900, 1800, kButtonHeight);

    buildNotices(page, 0);
}

// Tab 1: the line results of the current source and the read-only mirror of its boxes (copy 1).
void Form1::buildSelectedSourceTab(QWidget* page) {
    DBGrid2_ = make<QTableView>(page, QStringLiteral("DBGrid2"));
    place(DBGrid2_, 120, 320, 2560, 6085);

    buildSourceFrame(page, 1, 2760, 4350);
    buildFieldFrame(page, 1);
    buildLimitsFrame(page, 1);
    buildSimultaneousFrame(page, 1);

    auto* check = make<QCheckBox>(page, ControlName(QStringLiteral("Check1"), 1));
    check->setText(QStringLiteral("Reflection from the ground (factor 2,56)"));
    place(check, 7230, 6120, 5055, 285);

    // Below the grid and the mirror frames: the chart buttons and the field regions.
    const int bandTop = std::max(ToTwips(Frame(5, 1)->geometry().bottom() + 1), 6120 + 285) + 80;
    auto* all = make<QPushButton>(page, QStringLiteral("Command2"));
    all->setText(QStringLiteral("Show all charts"));
    place(all, 120, bandTop + 40, 2560, kButtonHeight);
    auto* chart = make<QPushButton>(page, QStringLiteral("Command13"));
    chart->setText(QStringLiteral("Chart"));
    place(chart, 2800, bandTop + 40, 1200, kButtonHeight);
    auto* exportButton = make<QPushButton>(page, QStringLiteral("Command15"));
    exportButton->setText(QStringLiteral("Export"));
    place(exportButton, 2800, bandTop + 40 + kButtonHeight + 80, 1200, kButtonHeight);

    buildRegionsFrame(page, 1, 4200, bandTop);
    buildNotices(page, 1);

    // Shown by the tab switch when the current source has line rows.
    for (const char* name : {"Frame5_1", "Frame8", "Frame9", "Frame10", "Frame11", "Check1_1"})
        Control(QString::fromLatin1(name))->hide();
}

namespace {

// One row of the source frame: the caption (or named caption labels), the box and its unit.
struct SourceFrameRow {
    int number;          // Text<number>; 0 for the type-of-service combo
    const char* caption; // on tab 0
    const char* shortCaption;
    const char* unit;
    const char* unitLabel = nullptr;    // the unit label's own name, when it has one
    const char* nameLabels = nullptr;   // "Label9|Label66": the caption is two named labels
    const char* nameCaptions = nullptr; // their captions, "HRP|(φ)"
};

} // namespace

// Frame5: power budget, pattern values, placement and the results at the point.
void Form1::buildSourceFrame(QWidget* page, int copy, int left, int width) {
    static const SourceFrameRow rows[] = {
        {0, "Type of service", "Type of service", ""},
        {1, "Transmitter power", "Transmitter power", "[W]"},
        {2, "Feeder attenuation", "Feeder attenuation", "[dB/100m]"},
        {3, "Feeder length", "Feeder length", "[m]"},
        {4, "Additional attenuation", "Additional attenuation", "[dB]"},
        {5, "Total attenuation", "Total attenuation", "[dB]"},
        {30, "Gain referred to isotropic antenna ", "Gain (isotropic)", "[dBi]"},
        {6, "Gain referred to half-wave dipole", "Gain (half-wave dipole)", "[dBd]"},
        {39, "ERP", "ERP", "[W]", "Label28"},
        {7, "EIRP", "EIRP", "[W]", "Label80"},
        {8, "EIRP (after type of service correction)", "EIRP (service corrected)", "[W]", "Label29"},
        {9, "", "", "[dB]", "Label30", "Label9|Label66", "HRP|(\u03c6)"},
        {10, "", "", "[V/V]", "Label31", "Label10|Label65", "VRP|(\u03b8)"},
        {11, "F (\u03b8, \u03c6)", "F (\u03b8, \u03c6)", "[V/V]"},
        {13, "Mechanical downtilt", "Mechanical downtilt", "[deg]"},
        {12, "Transmitting antenna height", "Antenna height", "[m]"},
        {14, "Distance from the start to the observation point", "Distance from the start", "[m]"},
        {15, "Elevation angle from transmitting antenna to the observation point ", "Elevation angle",
         "[deg]"},
        {16, "Distance from the antenna to the observation point", "Distance from the antenna", "[m]"},
        {51, "Azimuth from the antenna to the observation point", "Azimuth to the point", "[deg]"},
    };
    // Inputs of tab 0 on a white ground; the other boxes light grey; the mirror light yellow.
    static const QList<int> whiteOnTab0{1, 2, 3, 4, 7, 9, 10, 12, 13, 14, 22, 23, 30};

    auto* frame = make<QGroupBox>(page, ControlName(QStringLiteral("Frame5"), copy));
    const int unitWidth = 780;
    const int boxWidth = 860;
    const int unitLeft = width - 60 - unitWidth;
    const int boxLeft = unitLeft - 40 - boxWidth;
    const int labelWidth = boxLeft - 40 - 100;
    const int lineHeight = lineHeightTwips(font());

    int y = 200;
    for (const SourceFrameRow& row : rows) {
        const QString caption = QString::fromUtf8(copy == 0 ? row.caption : row.shortCaption);
        const int lines = caption.isEmpty() ? 1 : linesFor(font(), caption, labelWidth);
        const int rowHeight = kRowHeight + (lines - 1) * lineHeight;
        const int boxTop = y + (rowHeight - kBoxHeight) / 2;

        if (row.nameLabels) {
            const QStringList names = QString::fromLatin1(row.nameLabels).split(QLatin1Char('|'));
            const QStringList captions = QString::fromUtf8(row.nameCaptions).split(QLatin1Char('|'));
            makeLabel(frame, ControlName(names[0], copy), captions[0], 100, y, 330, rowHeight);
            makeLabel(frame, ControlName(names[1], copy), captions[1], 480, y, 400, rowHeight);
        } else {
            makeLabel(frame,
                      QStringLiteral("lbl%1").arg(
                          row.number == 0 ? QStringLiteral("Combo1_%1").arg(copy)
                                          : ControlName(QStringLiteral("Text%1").arg(row.number), copy)),
                      caption, 100, y, labelWidth, rowHeight);
        }

        if (row.number == 0) {
            auto* combo = make<QComboBox>(frame, ControlName(QStringLiteral("Combo1"), copy));
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->lineEdit()->setMaxLength(25); // TypeSystem holds 25 characters
            place(combo, boxLeft, boxTop - 15, boxWidth + 40 + unitWidth, kBoxHeight + 30);
        } else {
            const QColor back =
                copy == 1 ? kLightYellow : (whiteOnTab0.contains(row.number) ? kWhite : kLightGrey);
            makeBox(frame, ControlName(QStringLiteral("Text%1").arg(row.number), copy), boxLeft, boxTop,
                    boxWidth, kBoxHeight, back);
        }

        if (*row.unit) {
            const QString unitName =
                row.unitLabel ? ControlName(QString::fromLatin1(row.unitLabel), copy)
                              : QStringLiteral("lbl%1_unit")
                                    .arg(ControlName(QStringLiteral("Text%1").arg(row.number), copy));
            makeLabel(frame, unitName, QString::fromUtf8(row.unit), unitLeft, y, unitWidth, rowHeight);
        }
        y += rowHeight;
    }
    place(frame, left, 320, width, y + 90);
}

// Frame3 (tab 0) and Frame9 (tab 1): electric field strength, power density, accompanying magnetic field.
void Form1::buildFieldFrame(QWidget* page, int copy) {
    auto* frame = make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame3") : QStringLiteral("Frame9"));
    const QColor back = copy == 0 ? kLightGrey : kLightYellow;
    const int labelWidth = 3100;
    const int lineHeight = lineHeightTwips(font());
    struct Row {
        int number;
        const char* caption;
        const char* unitLabel;
        const char* unit;
    };
    static const Row rows[] = {
        {17, "Electric field strength", "Label37", "[V/m]"},
        {18, "Power density", "Label38", "[mW/m  ]"},
        {28, "Accompanied magnetic field strength (far-field region, plane wave) ", "Label54", "[mA/m]"},
    };
    int y = 200;
    for (const Row& row : rows) {
        const QString caption = QString::fromLatin1(row.caption);
        const int rowHeight = kRowHeight + 30 + (linesFor(font(), caption, labelWidth) - 1) * lineHeight;
        const QString box = ControlName(QStringLiteral("Text%1").arg(row.number), copy);
        makeLabel(frame, QStringLiteral("lbl%1").arg(box), caption, 100, y, labelWidth, rowHeight);
        makeBox(frame, box, 3260, y + (rowHeight - kBoxHeight) / 2, 1010, kBoxHeight, back);
        // The power-density unit leaves room for the superscript 2 (Label56), which the unit switch moves
        // to 4730 twips for W and 4850 for mW.
        makeLabel(frame, ControlName(QString::fromLatin1(row.unitLabel), copy), QString::fromLatin1(row.unit),
                  4325, y, 700, rowHeight);
        if (row.number == 18) {
            QLabel* two = makeLabel(frame, ControlName(QStringLiteral("Label56"), copy), QStringLiteral("2"),
                                    4850, y + (rowHeight - kBoxHeight) / 2 - 45, 150, 165);
            QFont small = font();
            small.setPixelSize(8);
            two->setFont(small);
            two->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        y += rowHeight;
    }
    place(frame, 7230, 320, 5055, y + 90);
}

// Frame2 (tab 0) and Frame8 (tab 1): the reference levels and the compliance distances.
void Form1::buildLimitsFrame(QWidget* page, int copy) {
    auto* frame = make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame2") : QStringLiteral("Frame8"));
    frame->setTitle(QStringLiteral("Exposure limits"));
    const QColor back = copy == 0 ? kLightGrey : kLightYellow;
    const QWidget* above = Control(copy == 0 ? QStringLiteral("Frame3") : QStringLiteral("Frame9"));
    const QString suffix = QStringLiteral("_%1").arg(copy);

    makeLabel(frame, QStringLiteral("lblFrame2Public") + suffix, QStringLiteral("Public"), 2300, kTitledTop,
              950, 220)
        ->setAlignment(Qt::AlignCenter);
    makeLabel(frame, QStringLiteral("lblFrame2Occupational") + suffix, QStringLiteral("Occupational"), 3330,
              kTitledTop, 950, 220)
        ->setAlignment(Qt::AlignCenter);
    struct Row {
        const char* caption;
        int publicBox;
        int occupationalBox;
        const char* unit;
    };
    static const Row rows[] = {
        {"Electric field limit", 31, 33, "[V/m]"},
        {"Power density limit", 32, 34, "[W/m\u00b2]"},
        {"ICNIRP Compliance distance", 19, 20, "[m]"},
    };
    int y = kTitledTop + 230;
    for (const Row& row : rows) {
        const int rowHeight = kRowHeight + 30;
        const QString publicName = ControlName(QStringLiteral("Text%1").arg(row.publicBox), copy);
        makeLabel(frame, QStringLiteral("lbl%1").arg(publicName), QString::fromLatin1(row.caption), 100, y,
                  2150, rowHeight);
        const int boxTop = y + (rowHeight - kBoxHeight) / 2;
        makeBox(frame, publicName, 2300, boxTop, 950, kBoxHeight, back);
        makeBox(frame, ControlName(QStringLiteral("Text%1").arg(row.occupationalBox), copy), 3330, boxTop,
                950, kBoxHeight, back);
        makeLabel(frame, QStringLiteral("lbl%1_unit").arg(publicName), QString::fromUtf8(row.unit), 4330, y,
                  680, rowHeight);
        y += rowHeight;
    }
    QLabel* note =
        makeLabel(frame, ControlName(QStringLiteral("Label20"), copy),
                  QStringLiteral("Compliance distance(s) may be overestimated"), 100, y + 20, 4850, 220);
    note->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    note->hide(); // shown by the point calculation
    place(frame, 7230, ToTwips(above->geometry().bottom() + 1) + 60, 5055, y + 330);
}

// Frame6 (tab 0) and Frame10 (tab 1): the exposure quotients of this source and of all sources.
void Form1::buildSimultaneousFrame(QWidget* page, int copy) {
    auto* frame = make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame6") : QStringLiteral("Frame10"));
    frame->setTitle(QStringLiteral("Simultaneous exposure to multiple sources"));
    const QWidget* above = Control(copy == 0 ? QStringLiteral("Frame2") : QStringLiteral("Frame8"));
    const int top = ToTwips(above->geometry().bottom() + 1) + 60;
    const QString suffix = QStringLiteral("_%1").arg(copy);

    const int thisLeft = 1950;
    const int allLeft = 3150;
    const int boxWidth = 1000;
    makeLabel(frame, QStringLiteral("lblFrame6ThisSource") + suffix, QStringLiteral("This source"), thisLeft,
              kTitledTop, boxWidth, 420)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    makeLabel(frame, QStringLiteral("lblFrame6AllSources") + suffix,
              QStringLiteral("All sources simultaneously"), allLeft - 100, kTitledTop, boxWidth + 200, 420)
        ->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    struct Section {
        const char* name;
        const char* caption;
        int boxes[4]; // this source public, all public, this source occupational, all occupational
    };
    static const Section sections[] = {
        {"Thermal", "Thermal effect", {35, 36, 37, 38}},
        {"Stimulation", "Stimulation effect", {40, 41, 42, 43}},
    };
    int y = kTitledTop + 460;
    for (const Section& section : sections) {
        QLabel* heading =
            makeLabel(frame, QStringLiteral("lblFrame6%1").arg(QString::fromLatin1(section.name)) + suffix,
                      QString::fromLatin1(section.caption), 100, y, 1800, 230);
        QFont bold = font();
        bold.setBold(true);
        heading->setFont(bold);
        y += 230;
        for (int kind = 0; kind < 2; ++kind) {
            const int thisBox = section.boxes[2 * kind];
            const int allBox = section.boxes[2 * kind + 1];
            // The stimulation quotients stand on a darker grey.
            const QColor back = copy == 1 ? kLightYellow : (thisBox >= 40 ? kGrey : kLightGrey);
            const QString thisName = ControlName(QStringLiteral("Text%1").arg(thisBox), copy);
            makeLabel(frame, QStringLiteral("lbl%1").arg(thisName),
                      kind == 0 ? QStringLiteral("Public") : QStringLiteral("Occupational"), 250, y, 1650,
                      280);
            makeBox(frame, thisName, thisLeft, y + 12, boxWidth, kBoxHeight, back);
            makeBox(frame, ControlName(QStringLiteral("Text%1").arg(allBox), copy), allLeft, y + 12, boxWidth,
                    kBoxHeight, back);
            makeLabel(frame, QStringLiteral("lbl%1_unit").arg(thisName), QStringLiteral("[%]"),
                      allLeft + boxWidth + 60, y, 500, 280);
            y += 280;
        }
        y += 60;
    }
    place(frame, 7230, top, 5055, 6020 - top);
}

// Frame1 (tab 0) and Frame11 (tab 1): frequency, antenna size and the field regions; on tab 0 also the user
// limits file and the progress of the total-exposure run.
void Form1::buildRegionsFrame(QWidget* page, int copy, int left, int top) {
    auto* frame = make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame1") : QStringLiteral("Frame11"));
    const QColor input = copy == 0 ? kWhite : kLightYellow;
    const QColor result = copy == 0 ? kLightGrey : kLightYellow;
    const QString suffix = QStringLiteral("_%1").arg(copy);

    makeLabel(frame, QStringLiteral("lbl") + ControlName(QStringLiteral("Text22"), copy),
              QStringLiteral("Frequency [MHz]"), 100, 220, 1900, 300);
    makeBox(frame, ControlName(QStringLiteral("Text22"), copy), 2050, 240, 1000, kBoxHeight, input);
    makeLabel(frame, QStringLiteral("lbl") + ControlName(QStringLiteral("Text23"), copy),
              QStringLiteral("Maximum size of the antenna [m]"), 100, 540, 1900, 420);
    makeBox(frame, ControlName(QStringLiteral("Text23"), copy), 2050, 620, 1000, kBoxHeight, input);

    if (copy == 0) {
        makeLabel(frame, QStringLiteral("lblText61"), QStringLiteral("Limits file"), 100, 1040, 2900, 220);
        makeBox(frame, QStringLiteral("Text61"), 100, 1270, 3050, kBoxHeight, kWhite);
        ProgressBar2_ = make<QProgressBar>(frame, QStringLiteral("ProgressBar2"));
        ProgressBar2_->setTextVisible(false);
        place(ProgressBar2_, 100, 1650, 3050, 200);
        ProgressBar2_->hide(); // shown by the total-exposure run
    }

    // The field regions as a table of "from" and "to" distances.
    const int captionLeft = 3300;
    const int fromLeft = 5000;
    const int toLeft = 6000;
    const int boxWidth = 900;
    QLabel* heading = makeLabel(frame, QStringLiteral("lblFrame1Regions") + suffix,
                                QStringLiteral("Field regions"), captionLeft, 220, 1650, 240);
    QFont bold = font();
    bold.setBold(true);
    heading->setFont(bold);
    makeLabel(frame, QStringLiteral("lblFrame1From") + suffix, QStringLiteral("from [m]"), fromLeft, 220,
              boxWidth, 240)
        ->setAlignment(Qt::AlignCenter);
    makeLabel(frame, QStringLiteral("lblFrame1To") + suffix, QStringLiteral("to [m]"), toLeft, 220, boxWidth,
              240)
        ->setAlignment(Qt::AlignCenter);
    struct Row {
        const char* name;
        const char* caption;
        int fromBox; // 0: none
        int toBox;
    };
    static const Row rows[] = {
        {"Reactive", "Reactive near field", 0, 24},
        {"Radiating", "Radiating near field", 58, 26},
        {"Far", "Far field", 59, 0},
        {"Validity", "Validity range", 25, 0},
    };
    int y = 480;
    for (const Row& row : rows) {
        makeLabel(frame, QStringLiteral("lblFrame1%1").arg(QString::fromLatin1(row.name)) + suffix,
                  QString::fromLatin1(row.caption), captionLeft, y, 1650, 300);
        if (row.fromBox)
            makeBox(frame, ControlName(QStringLiteral("Text%1").arg(row.fromBox), copy), fromLeft, y + 20,
                    boxWidth, kBoxHeight, result);
        if (row.toBox)
            makeBox(frame, ControlName(QStringLiteral("Text%1").arg(row.toBox), copy), toLeft, y + 20,
                    boxWidth, kBoxHeight, result);
        y += 300;
    }
    place(frame, left, top, 7050 - 60, std::max(y, copy == 0 ? 1950 : 1000) + 100);
}

// The notices of the recalculation: main beam (Frame4), field region (Frame7) and the reactive near field
// (Frame12 on tab 0, Frame13 on tab 1), all hidden until a result calls for them.
void Form1::buildNotices(QWidget* page, int copy) {
    auto* beam = make<QGroupBox>(page, ControlName(QStringLiteral("Frame4"), copy));
    place(beam, 12405, 320, 1875, 1900);
    QLabel* beamNote =
        makeLabel(beam, ControlName(QStringLiteral("Label59"), copy),
                  QStringLiteral("Reference levels were calculated in the main beam of the antenna "
                                 "and in all other directions they are lower !"),
                  100, 150, 1675, 1650);
    beamNote->setAlignment(Qt::AlignCenter);
    beam->hide();

    auto* region = make<QGroupBox>(page, ControlName(QStringLiteral("Frame7"), copy));
    place(region, 12405, 2300, 1875, 3720);
    QLabel* regionNote = makeLabel(
        region, ControlName(QStringLiteral("Label81"), copy),
        QStringLiteral("Receiving point located in radiating near-field region. The field calculation does "
                       "not take into account the antenna size (point-source model is used). Results of "
                       "calculations may overestimate or underestimate real values !"),
        100, 150, 1675, 3450);
    regionNote->setAlignment(Qt::AlignCenter);
    region->hide();

    // Laid over the result frames of the tab when the point lies in the reactive near field.
    auto* reactive = make<QGroupBox>(page, copy == 0 ? QStringLiteral("Frame12") : QStringLiteral("Frame13"));
    reactive->setAutoFillBackground(true);
    place(reactive, 7230, 320, 5055, 5700);
    QLabel* reactiveNote =
        makeLabel(reactive, ControlName(QStringLiteral("Label98"), copy),
                  QStringLiteral("Observation point is located in inductive near-field region in "
                                 "which calculations using Vorlanta are not valid !"),
                  150, 5700 / 2 - 500, 5055 - 300, 1000);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    reactiveNote->setFont(bold);
    reactiveNote->setAlignment(Qt::AlignCenter);
    reactive->hide();
    reactive->raise();
}

// Tab 2: the orientation of the source, the calculation line and the geometry views.
void Form1::buildOrientationTab(QWidget* page) {
    DBGrid3_ = make<QTableView>(page, QStringLiteral("DBGrid3"));
    place(DBGrid3_, 120, 320, 4340, 1600);

    auto* frame = make<QGroupBox>(page, QStringLiteral("Frame14"));
    frame->setTitle(QStringLiteral("Orientation of the antenna [m] "));
    place(frame, 120, 2020, 4340, kPageHeight - 2020 - 115);

    const QFont bold = [this] {
        QFont f = font();
        f.setBold(true);
        return f;
    }();
    const int lineHeight = lineHeightTwips(font());
    int y = kTitledTop;
    auto heading = [&](const QString& name, const QString& caption) {
        makeLabel(frame, name, caption, 100, y, 4100, 240)->setFont(bold);
        y += 250;
    };
    // A caption, one box and its unit.
    auto row = [&](const QString& box, const QString& caption, const QString& unit, const QColor& back) {
        const int labelWidth = 2750;
        const int rowHeight = kRowHeight + 30 + (linesFor(font(), caption, labelWidth) - 1) * lineHeight;
        makeLabel(frame, QStringLiteral("lbl") + box, caption, 100, y, labelWidth, rowHeight);
        makeBox(frame, box, 2900, y + (rowHeight - kBoxHeight) / 2, 800, kBoxHeight, back);
        if (!unit.isEmpty())
            makeLabel(frame, QStringLiteral("lbl%1_unit").arg(box), unit, 3740, y, 560, rowHeight);
        y += rowHeight;
    };
    // Two boxes of a point: caption, "X"-box, "Y" and its box.
    auto pointRow = [&](const QString& caption, const QString& xCaption, const QString& xBox,
                        const QString& yBox) {
        const int rowHeight = kRowHeight + 30;
        if (!caption.isEmpty())
            makeLabel(frame, QStringLiteral("lbl%1_point").arg(xBox), caption, 100, y, 1250, rowHeight);
        QLabel* x = makeLabel(frame, QStringLiteral("lbl") + xBox, xCaption, caption.isEmpty() ? 100 : 1250,
                              y, caption.isEmpty() ? 1400 : 250, rowHeight);
        x->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        makeBox(frame, xBox, 1550, y + (rowHeight - kBoxHeight) / 2, 950, kBoxHeight, kWhite);
        makeLabel(frame, QStringLiteral("lbl") + yBox, QStringLiteral("Y"), 2550, y, 250, rowHeight)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        makeBox(frame, yBox, 2850, y + (rowHeight - kBoxHeight) / 2, 950, kBoxHeight, kWhite);
        y += rowHeight;
    };

    heading(QStringLiteral("lblSourcePoint"), QStringLiteral("Source point coordinates:"));
    pointRow(QString(), QStringLiteral("X"), QStringLiteral("Text48"), QStringLiteral("Text49"));
    y += 60;
    row(QStringLiteral("Text12_2"), QStringLiteral("Transmitting antenna height"), QStringLiteral("[m]"),
        kWhite);
    row(QStringLiteral("Text13_2"), QStringLiteral("Mechanical downtilt"), QStringLiteral("[deg]"), kWhite);
    row(QStringLiteral("Text50"), QStringLiteral("Source azimuth [deg]"), QString(), kWhite);
    row(QStringLiteral("Text14_2"), QStringLiteral("Distance from the start to the observation point"),
        QStringLiteral("[m]"), kWhite);
    row(QStringLiteral("Text15_2"),
        QStringLiteral("Elevation angle from transmitting antenna to the observation point "),
        QStringLiteral("[deg]"), kLightGrey);
    row(QStringLiteral("Text16_2"), QStringLiteral("Distance from the antenna to the observation point"),
        QStringLiteral("[m]"), kLightGrey);
    row(QStringLiteral("Text51_2"), QStringLiteral("Azimuth from the antenna to the observation point"),
        QStringLiteral("[deg]"), kLightGrey);
    row(QStringLiteral("Text47"), QStringLiteral("Observation point height"), QString(), kWhite);
    y += 120;
    heading(QStringLiteral("lblCalculationLine"), QStringLiteral("Coordinates of the calculation line:"));
    pointRow(QString(), QStringLiteral("Start point : X"), QStringLiteral("Text21"),
             QStringLiteral("Text54"));
    pointRow(QStringLiteral("Any next point :"), QStringLiteral("X"), QStringLiteral("Text55"),
             QStringLiteral("Text56"));
    y += 60;
    heading(QStringLiteral("lblDistanceRange"), QStringLiteral("Distance (horizontal) :"));
    {
        const int rowHeight = kRowHeight + 30;
        const int boxTop = y + (rowHeight - kBoxHeight) / 2;
        struct Part {
            const char* caption;
            const char* box;
            int captionLeft;
            int boxLeft;
        };
        static const Part parts[] = {
            {"from", "Text44", 100, 500}, {"to", "Text45", 1400, 1700}, {"step", "Text46", 2650, 3050}};
        for (const Part& part : parts) {
            makeLabel(frame, QStringLiteral("lbl%1").arg(QString::fromLatin1(part.box)),
                      QString::fromLatin1(part.caption), part.captionLeft, y,
                      part.boxLeft - part.captionLeft - 40, rowHeight)
                ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            makeBox(frame, QString::fromLatin1(part.box), part.boxLeft, boxTop, 900, kBoxHeight, kWhite);
        }
        y += rowHeight + 200;
    }
    auto* line = make<QPushButton>(frame, QStringLiteral("Command12"));
    line->setText(QStringLiteral("Line calculations"));
    place(line, 100, y, 1950, kButtonHeight);
    auto* gridButton = make<QPushButton>(frame, QStringLiteral("Command3"));
    gridButton->setText(QStringLiteral("Grid calculations"));
    place(gridButton, 2190, y, 1950, kButtonHeight);
    y += kButtonHeight + 150;
    ProgressBar1_ = make<QProgressBar>(frame, QStringLiteral("ProgressBar1"));
    ProgressBar1_->setTextVisible(false);
    place(ProgressBar1_, 100, y, 4040, 200);
    ProgressBar1_->hide(); // shown by the line run
    y += 280;
    QLabel* stale = makeLabel(frame, QStringLiteral("Label126"),
                              QStringLiteral("Execution of calculation is required"), 100, y, 4040, 240);
    stale->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);")
                             .arg(kStaleRed.red())
                             .arg(kStaleRed.green())
                             .arg(kStaleRed.blue()));
    stale->setFont(bold);
    stale->hide(); // shown when a stored value changed the line results

    Picture1_ = make<QLabel>(page, QStringLiteral("Picture1"));
    Picture1_->setAutoFillBackground(true);
    QPalette white = Picture1_->palette();
    white.setColor(QPalette::Window, kWhite);
    Picture1_->setPalette(white);
    Picture1_->setFrameShape(QFrame::Box);
    Picture1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Picture1_, 4580, 320, 9700, 8895);
}

} // namespace vorlanta::ui
