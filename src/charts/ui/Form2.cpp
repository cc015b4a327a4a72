#include "charts/ui/Form2.h"

#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

#include "app/AppState.h"
#include "limits/ReferenceLevelChart.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Controls.h"

namespace vorlanta::ui {

namespace {

constexpr int kCopyButtonWidth = 1215;
constexpr int kCopyButtonHeight = 375;

} // namespace

Form2::Form2(AppState& state, UserDialogs& dialogs, Mode mode, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      state_(state), guard_(dialogs, this), mode_(mode) {
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    if (parent)
        setFont(parent->font());
    setWindowTitle(QStringLiteral("ICNIRP Exposure Limits"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(palette);
    setAutoFillBackground(true);

    Picture1 = Make<CanvasWidget>(this, QStringLiteral("Picture1"));
    Command3 = Make<QPushButton>(Picture1, QStringLiteral("Command3"),
                                 {13800, 60, kCopyButtonWidth, kCopyButtonHeight}, QStringLiteral("Copy"));
    connect(Command3, &QPushButton::clicked, this, guard_.slot([this] { Command3_Click(); }));
}

Form2::~Form2() = default;

void Form2::placePicture(int widthTwips, int heightTwips) {
    pictureTwips_ = QSize(widthTwips, heightTwips);
    Place(Picture1, {0, 0, widthTwips, heightTwips});
}

void Form2::ShowLimitsChart(const QString& caption) {
    ChartWindowBusy = true;
    setWindowTitle(caption);
    Picture1->canvas().Cls();
    Place(this, {0, 500, 15300, 6550});
    placePicture(15300 - 200, 6550 - 500);
    laidOutFor_ = size();
    ChartWindowBusy = false;
    RysLimity();
}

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
    laidOutFor_ = size();
    if (mode_ == Mode::Limits) {
        const int widthTwips = ToTwips(width()) - 200;
        placePicture(widthTwips, static_cast<int>(std::lround(widthTwips / 15.0 * 6.0)));
        RysLimity();
    } else if (RedrawDistanceChart) {
        RedrawDistanceChart();
    }
}

} // namespace vorlanta::ui
