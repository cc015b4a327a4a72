/*
 * Switches a maker import window between two inputs, a pair of CSV files and a single MSI file.
 * Each option handler enables and shows the controls of its own input, disables or hides the
 * other's, and sets the shared MakerSeparatorCode to match. The constructor puts the window in the
 * CSV state, and ShowKathreinWindow opens it through the window registry under kWindowName.
 */
#include "import/ui/frmKathrein.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/WindowRegistry.h"
#include "program/ui/WindowServices.h"

namespace vorlanta::ui {

namespace {

const QString kWindowName = QStringLiteral("frmKathrein");

} // namespace

frmKathrein::frmKathrein(const WindowServices& services)
    : MakerImportWindow(services, kWindowName, QStringLiteral("Import Kathrein VRP file"), 2415, 11) {
    connect(Option1, &QRadioButton::clicked, this, guard_.slot([this] { Option1_Click(); }));
    connect(Option2, &QRadioButton::clicked, this, guard_.slot([this] { Option2_Click(); }));
    // setChecked emits no clicked signal, so the handler is called directly; otherwise the
    // controls and the separator would not match the checked option.
    Option1->setChecked(true);
    Option1_Click();
    FitPreviewToLines(11);
}

void frmKathrein::Option1_Click() {
    for (QWidget* control : {static_cast<QWidget*>(Text7), static_cast<QWidget*>(Text13),
                             static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label11)})
        control->setEnabled(true);
    Command3->show();
    Command5->show();
    Text8->setEnabled(false);
    Label15->setEnabled(false);
    Command4->hide();
    // A typed path is read with the separator of its kind, as a chosen one is.
    MakerSeparatorCode = 44;
}

void frmKathrein::Option2_Click() {
    for (QWidget* control : {static_cast<QWidget*>(Text7), static_cast<QWidget*>(Text13),
                             static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label11)})
        control->setEnabled(false);
    Command3->hide();
    Command5->hide();
    Text8->setEnabled(true);
    Label15->setEnabled(true);
    Command4->show();
    // The MSI separator is looked up for this maker's variant, whereas the CSV option sets a fixed
    // code.
    MakerSeparatorCode = MsiSeparatorCode(MsiVariant::Kathrein);
}

frmKathrein& ShowKathreinWindow(const WindowServices& services) {
    return services.Windows.show<frmKathrein>(kWindowName, [&services] { return new frmKathrein(services); });
}

} // namespace vorlanta::ui
