// The menus of the main window.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/Form1.h"

namespace vorlanta::ui {

QAction* Form1::makeItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    registerControl(item, name);
    actions_.insert(name, item);
    return item;
}

void Form1::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("Form1Menu"));
    auto addMenu = [&](const QString& name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        registerControl(menu, name);
        menus_.insert(name, menu);
        // The menu's entry in the bar carries the menu's name too, so that it can be enabled as one item.
        actions_.insert(name, menu->menuAction());
        return menu;
    };
    using Handler = void (Form1::*)();
    auto item = [&](QMenu* menu, const QString& name, const QString& caption, Handler handler) {
        QAction* action = makeItem(menu, name, caption);
        connect(action, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };

    QMenu* project = addMenu(QStringLiteral("eFile"), QStringLiteral("Project"));
    item(project, QStringLiteral("eNew"), QStringLiteral("New ..."), &Form1::eNew_Click);
    item(project, QStringLiteral("eOpen"), QStringLiteral("Open ..."), &Form1::eOpen_Click);
    item(project, QStringLiteral("eSave"), QStringLiteral("Save"), &Form1::eSave_Click);
    item(project, QStringLiteral("eCopy"), QStringLiteral("Save as ..."), &Form1::eCopy_Click);
    item(project, QStringLiteral("mnuImportVRP"), QStringLiteral("New radiation pattern - Import"),
         &Form1::mnuImportVRP_Click);
    item(project, QStringLiteral("mnuKathrein"),
         QStringLiteral("New radiation pattern - Import Kathrein file"), &Form1::mnuKathrein_Click);
    item(project, QStringLiteral("mnuAndrew"), QStringLiteral("New radiation pattern - Import Andrew file"),
         &Form1::mnuAndrew_Click);
    item(project, QStringLiteral("mnuRFS"), QStringLiteral("New radiation pattern - Import RFS file"),
         &Form1::mnuRFS_Click);

    QMenu* source = addMenu(QStringLiteral("eOperating"), QStringLiteral("Radiating source"));
    item(source, QStringLiteral("eAddSystem"), QStringLiteral("Add new source"), &Form1::eAddSystem_Click);
    item(source, QStringLiteral("eDeleteSystem"), QStringLiteral("Remove source"),
         &Form1::eDeleteSystem_Click);
    item(source, QStringLiteral("eCopySource"), QStringLiteral("Copy source"), &Form1::eCopySource_Click);

    QMenu* print = addMenu(QStringLiteral("ePrintSystem"), QStringLiteral("Print"));
    item(print, QStringLiteral("ePrint1"), QStringLiteral("Project ..."), &Form1::ePrint1_Click);
    item(print, QStringLiteral("eprint2"), QStringLiteral("Radiating source ..."), &Form1::eprint2_Click);

    QMenu* limits = addMenu(QStringLiteral("mnuChart"), QStringLiteral("Reference Limits"));
    item(limits, QStringLiteral("exposure_limits"), QStringLiteral("Limits"), &Form1::exposure_limits_Click);
    item(limits, QStringLiteral("UserDefinedLimits"), QStringLiteral("User Defined Limits"),
         &Form1::UserDefinedLimits_Click);

    QMenu* total = addMenu(QStringLiteral("Sim_exp"), QStringLiteral("Total exposure"));
    item(total, QStringLiteral("nmuSimExpPub"), QStringLiteral("Public"), &Form1::nmuSimExpPub_Click);
    item(total, QStringLiteral("nmuSimExpOcc"), QStringLiteral("Occupational"), &Form1::nmuSimExpOcc_Click);
    // The grid window is reached from here too.
    item(total, QStringLiteral("nmuSimExpGrid"), QStringLiteral("Grid calculations"),
         &Form1::nmuSimExpGrid_Click);

    QMenu* calculations = addMenu(QStringLiteral("mnuCalc"), QStringLiteral("Calculations"));
    item(calculations, QStringLiteral("mnuCalcLine"), QStringLiteral("Line calculations"),
         &Form1::mnuCalcLine_Click);
    item(calculations, QStringLiteral("mnuCalcGrid"), QStringLiteral("Grid calculations"),
         &Form1::mnuCalcGrid_Click);

    QMenu* tools = addMenu(QStringLiteral("mnuTools"), QStringLiteral("Tools"));
    item(tools, QStringLiteral("mnuOptions"), QStringLiteral("Options..."), &Form1::mnuOptions_Click);

    // "About" has no items: the entry of the menu bar is the command itself.
    QAction* about = bar->addAction(QStringLiteral("About"));
    registerControl(about, QStringLiteral("eAbout"));
    actions_.insert(QStringLiteral("eAbout"), about);
    connect(about, &QAction::triggered, this, [this] { guarded([this] { eAbout_Click(); }); });
}

} // namespace vorlanta::ui
