#include "import/ui/frmAndrew.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/Controls.h"
#include "platform/ui/WindowRegistry.h"
#include "program/ui/WindowServices.h"

namespace vorlanta::ui {

namespace {

const QString kWindowName = QStringLiteral("frmAndrew");

} // namespace

frmAndrew::frmAndrew(const WindowServices& services)
    : MakerImportWindow(services, kWindowName, QStringLiteral("Import Andrew VRP file"), 3495, 21) {
    // The MSI file is the only choice: the CSV option and its controls stay hidden.
    for (QWidget* control :
         {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Label7), static_cast<QWidget*>(Text7),
          static_cast<QWidget*>(Command3), static_cast<QWidget*>(Label11), static_cast<QWidget*>(Text13),
          static_cast<QWidget*>(Command5)})
        control->hide();
    Option2->setChecked(true);
    Place(Frame2, {120, 3120, 5880, 1080});
    Place(Option2, {120, 300, 2400, 255});
    Place(Label15, {360, 660, 1300, 255});
    Place(Text8, {1680, 630, 3480, 315});
    Place(Command4, {5220, 630, 495, 315});
    PlacePreview(120, 4320, 5775, 3495, QStringLiteral("Preview file:"));
    MakerSeparatorCode = MsiSeparatorCode(MsiVariant::Andrew);
    FitPreviewToLines(21);
}

void frmAndrew::SetRfsMode() {
    rfsMode_ = true;
    setWindowTitle(QStringLiteral("Import RFS files"));
    // A typed path is read with the separator of the mode, as a chosen one is.
    MakerSeparatorCode = MsiSeparatorCode(MsiVariant::Rfs);
}

frmAndrew& ShowAndrewWindow(const WindowServices& services) {
    return services.Windows.show<frmAndrew>(kWindowName, [&services] { return new frmAndrew(services); });
}

frmAndrew& ShowRfsWindow(const WindowServices& services) {
    frmAndrew& window = ShowAndrewWindow(services);
    window.SetRfsMode();
    return window;
}

} // namespace vorlanta::ui
