#include "app/ui/frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

#include "app/AppState.h"
#include "app/StartUp.h"
#include "platform/ui/Controls.h"

namespace vorlanta::ui {

namespace {

// The program's icon: a mast with a radiating antenna.
QPixmap iconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    painter.setPen(QPen(QColor(60, 60, 60), s / 18.0));
    painter.drawLine(QPointF(s * 0.5, s * 0.3), QPointF(s * 0.3, s * 0.95));
    painter.drawLine(QPointF(s * 0.5, s * 0.3), QPointF(s * 0.7, s * 0.95));
    painter.drawLine(QPointF(s * 0.4, s * 0.62), QPointF(s * 0.6, s * 0.62));
    painter.setBrush(QColor(200, 0, 0));
    painter.drawEllipse(QPointF(s * 0.5, s * 0.28), s * 0.06, s * 0.06);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 250), s / 22.0));
    for (int ring = 1; ring <= 2; ++ring) {
        const double r = s * 0.14 * ring;
        const QRectF box(s * 0.5 - r, s * 0.28 - r, 2 * r, 2 * r);
        painter.drawArc(box, -40 * 16, 80 * 16);
        painter.drawArc(box, 140 * 16, 80 * 16);
    }
    return pixmap;
}

// The power density falling off with distance, as the distance chart draws it.
QPixmap curvePixmap(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(130, 130, 130), 1));
    painter.drawLine(2, height - 3, width - 2, height - 3);
    painter.drawLine(3, 2, 3, height - 2);
    QPainterPath path;
    for (int x = 0; x <= width - 8; ++x) {
        const double d = 1.0 + 12.0 * x / (width - 8);
        const QPointF point(4 + x, (height - 4) - (height - 8) / (d * d));
        if (x == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    painter.setPen(QPen(QColor(250, 0, 250), 2));
    painter.drawPath(path);
    return pixmap;
}

// A colour scale from blue over green and yellow to red, as the grid map uses.
QPixmap scalePixmap(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, width, 0);
    gradient.setColorAt(0.0, QColor(0, 0, 250));
    gradient.setColorAt(0.35, QColor(0, 250, 0));
    gradient.setColorAt(0.65, QColor(250, 250, 0));
    gradient.setColorAt(1.0, QColor(250, 0, 0));
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

QLabel* pictureLabel(QWidget* parent, const QString& name, const TwipsRect& rect, const QPixmap& pixmap) {
    auto* label = Make<QLabel>(parent, name, rect);
    label->setPixmap(pixmap);
    return label;
}

} // namespace

frmAbout::frmAbout(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      state_(state) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips(5760), Twips(4020));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    pictureLabel(this, QStringLiteral("picIcon"), {240, 240, 720, 720}, iconPixmap(Twips(720)));

    lblTitle =
        Make<QLabel>(this, QStringLiteral("lblTitle"), {1140, 210, 4380, 540}, QStringLiteral("Vorlanta"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    lblTitle->setFont(titleFont);

    lblVersion = Make<QLabel>(this, QStringLiteral("lblVersion"), {1140, 750, 4380, 300});

    for (int k = 0; k < 2; ++k) {
        auto* line = Make<QFrame>(this, ControlName(QStringLiteral("Line1"), k),
                                  {240, k == 0 ? 1170 : 2760, 5280, 30});
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }

    Label2 = Make<QLabel>(
        this, QStringLiteral("Label2"), {240, 1290, 5280, 1350},
        QStringLiteral("Fields are computed with a far-field point-source model and the antennas' "
                       "radiation patterns. Inside the near-field regions of a source the results "
                       "are estimates only and must be confirmed by measurement."));
    QFont noteFont = Label2->font();
    noteFont.setBold(true);
    Label2->setFont(noteFont);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label2->setFrameShape(QFrame::Box);
    Label2->setMargin(Twips(60));

    pictureLabel(this, QStringLiteral("Picture1"), {240, 2880, 1800, 450},
                 curvePixmap(Twips(1800), Twips(450)));
    pictureLabel(this, QStringLiteral("Picture2"), {2280, 3030, 3240, 150},
                 scalePixmap(Twips(3240), Twips(150)));

    lblDisclaimer = Make<QLabel>(this, QStringLiteral("lblDisclaimer"), {240, 3480, 5280, 300},
                                 QStringLiteral("Waiting . . ."));
    lblDisclaimer->setAlignment(Qt::AlignCenter);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmAbout::Timer1_Timer);

    Form_Load();
}

void frmAbout::Form_Load() {
    lblTitle->setText(ProgramTitle(state_));
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(kProgramVersion.major)
                            .arg(kProgramVersion.minor)
                            .arg(kProgramVersion.revision));
}

void frmAbout::showAsSplash(int intervalMs) {
    lblDisclaimer->show();
    show();
    raise();
    Timer1->start(intervalMs);
}

void frmAbout::showAsAbout() {
    Timer1->stop();
    lblDisclaimer->hide();
    show();
    raise();
    activateWindow();
}

void frmAbout::Timer1_Timer() {
    close();
}

} // namespace vorlanta::ui
