/*
 * Builds one small dialog that serves as a splash window and as the About box. The constructor
 * lays out the labels, lines and painted pictures, then fills in title and version. After that the
 * caller picks the role: showAsSplash starts a timer that closes the window, showAsAbout stops
 * that timer and hides the waiting text. Closing deletes the dialog in both roles.
 */
#include "app/ui/frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "app/Emblems.h"
#include "platform/gui/PainterCanvas.h"
#include "platform/ui/Controls.h"
#include "program/AppState.h"
#include "program/StartUp.h"

namespace vorlanta::ui {

namespace {

// A picture of the box, drawn smooth on the canvas.
QPixmap picture(int width, int height, void (*draw)(Canvas&, double, double)) {
    // The size comes in pixels and is handed on to the drawing function, which scales its picture
    // to it.
    return QPixmap::fromImage(PaintedImage(
        width, height, [&](Canvas& canvas) { draw(canvas, width, height); }, true));
}

// Separate from picture because DrawAboutIcon takes a single size for its square.
QPixmap iconPixmap(int size) {
    return QPixmap::fromImage(PaintedImage(
        size, size, [&](Canvas& canvas) { DrawAboutIcon(canvas, size); }, true));
}

// The rectangle is in twips but the pixmap is in pixels, so callers pass the same lengths through
// Twips() to make the picture fill its label.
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
    // The dialog must be created with new, and a plain pointer to it is invalid once it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips(5760), Twips(4020));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    pictureLabel(this, QStringLiteral("picIcon"), {240, 240, 720, 720}, iconPixmap(Twips(720)));

    // The text here is provisional; Form_Load replaces it with the title for the variant in use.
    lblTitle =
        Make<QLabel>(this, QStringLiteral("lblTitle"), {1140, 210, 4380, 540}, QStringLiteral("Vorlanta"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    lblTitle->setFont(titleFont);

    lblVersion = Make<QLabel>(this, QStringLiteral("lblVersion"), {1140, 750, 4380, 300});

    for (int k = 0; k < 2; ++k) {
        // The lines at 1170 and 2760 enclose the note, which reaches from 1290 to 2640. Moving or
        // enlarging the note means moving the second line too.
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
                 picture(Twips(1800), Twips(450), DrawAboutCurve));
    pictureLabel(this, QStringLiteral("Picture2"), {2280, 3030, 3240, 150},
                 picture(Twips(3240), Twips(150), DrawAboutScale));

    lblDisclaimer = Make<QLabel>(this, QStringLiteral("lblDisclaimer"), {240, 3480, 5280, 300},
                                 QStringLiteral("Waiting . . ."));
    lblDisclaimer->setAlignment(Qt::AlignCenter);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One shot is enough, as the timeout closes the window for good.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmAbout::Timer1_Timer);

    // Must come after the labels are made, because it writes into lblTitle and lblVersion.
    Form_Load();
}

void frmAbout::Form_Load() {
    // The variant is read once, during construction, so a dialog that is already open keeps its
    // title.
    lblTitle->setText(ProgramTitle(state_.Calculation.NationalVariant));
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(kProgramVersion.major)
                            .arg(kProgramVersion.minor)
                            .arg(kProgramVersion.revision));
}

// The interval is in milliseconds and counts from the moment of showing. A second call restarts
// the count. Unlike showAsAbout, it does not ask for the window to be activated.
void frmAbout::showAsSplash(int intervalMs) {
    lblDisclaimer->show();
    show();
    raise();
    Timer1->start(intervalMs);
}

void frmAbout::showAsAbout() {
    // Stopped first, so that a window already shown as a splash does not close under the user who
    // opened it as the About box.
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
