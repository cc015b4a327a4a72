// The menus of the main window.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/Form1Controls.h"

namespace vorlanta::ui {

// Builds the menu bar from left to right in the order of the blocks below, so moving a block or a
// line moves the entry on screen. The pointers to the created menus and actions go into c, while
// the Qt objects stay owned by the bar and its menus. No signal is connected here. A second call
// on the same window would append the entries again and overwrite the pointers in c.
void BuildForm1Menus(QMainWindow& window, Form1Controls& c) {
    // QMainWindow creates an empty bar on the first request, so the window needs no menu bar
    // beforehand.
    QMenuBar* bar = window.menuBar();
    bar->setObjectName(QStringLiteral("Form1Menu"));
    // The slot is a reference to a pointer, so the assignment lands in the field of c. The
    // returned copy lets the block below add items to the same menu.
    auto menu = [bar](QMenu*& slot, const QString& name, const QString& caption) {
        slot = bar->addMenu(caption);
        slot->setObjectName(name);
        return slot;
    };
    auto item = [](QAction*& slot, QMenu* menu, const QString& name, const QString& caption) {
        slot = menu->addAction(caption);
        slot->setObjectName(name);
    };

    QMenu* project = menu(c.eFile, QStringLiteral("eFile"), QStringLiteral("Project"));
    item(c.eNew, project, QStringLiteral("eNew"), QStringLiteral("New ..."));
    item(c.eOpen, project, QStringLiteral("eOpen"), QStringLiteral("Open ..."));
    item(c.eSave, project, QStringLiteral("eSave"), QStringLiteral("Save"));
    // The caption tells what the user sees here, not the name: eCopy is "Save as ...", while "Copy
    // source" is eCopySource in the next menu.
    item(c.eCopy, project, QStringLiteral("eCopy"), QStringLiteral("Save as ..."));
    item(c.mnuImportVRP, project, QStringLiteral("mnuImportVRP"),
         QStringLiteral("New radiation pattern - Import"));
    item(c.mnuKathrein, project, QStringLiteral("mnuKathrein"),
         QStringLiteral("New radiation pattern - Import Kathrein file"));
    item(c.mnuAndrew, project, QStringLiteral("mnuAndrew"),
         QStringLiteral("New radiation pattern - Import Andrew file"));
    item(c.mnuRFS, project, QStringLiteral("mnuRFS"),
         QStringLiteral("New radiation pattern - Import RFS file"));

    QMenu* source = menu(c.eOperating, QStringLiteral("eOperating"), QStringLiteral("Radiating source"));
    item(c.eAddSystem, source, QStringLiteral("eAddSystem"), QStringLiteral("Add new source"));
    item(c.eDeleteSystem, source, QStringLiteral("eDeleteSystem"), QStringLiteral("Remove source"));
    item(c.eCopySource, source, QStringLiteral("eCopySource"), QStringLiteral("Copy source"));

    QMenu* print = menu(c.ePrintSystem, QStringLiteral("ePrintSystem"), QStringLiteral("Print"));
    item(c.ePrint1, print, QStringLiteral("ePrint1"), QStringLiteral("Project ..."));
    // The lower-case p is part of the object name. Lookups by name are case-sensitive, so
    // "ePrint2" would not find this action.
    item(c.eprint2, print, QStringLiteral("eprint2"), QStringLiteral("Radiating source ..."));

    QMenu* limits = menu(c.mnuChart, QStringLiteral("mnuChart"), QStringLiteral("Reference Limits"));
    item(c.exposure_limits, limits, QStringLiteral("exposure_limits"), QStringLiteral("Limits"));
    item(c.UserDefinedLimits, limits, QStringLiteral("UserDefinedLimits"),
         QStringLiteral("User Defined Limits"));

    QMenu* total = menu(c.Sim_exp, QStringLiteral("Sim_exp"), QStringLiteral("Total exposure"));
    item(c.nmuSimExpPub, total, QStringLiteral("nmuSimExpPub"), QStringLiteral("Public"));
    item(c.nmuSimExpOcc, total, QStringLiteral("nmuSimExpOcc"), QStringLiteral("Occupational"));
    // The grid window is reached from here too.
    item(c.nmuSimExpGrid, total, QStringLiteral("nmuSimExpGrid"), QStringLiteral("Grid calculations"));

    QMenu* calculations = menu(c.mnuCalc, QStringLiteral("mnuCalc"), QStringLiteral("Calculations"));
    item(c.mnuCalcLine, calculations, QStringLiteral("mnuCalcLine"), QStringLiteral("Line calculations"));
    // This caption also stands under "Total exposure". Tell the two actions apart by pointer or
    // object name (mnuCalcGrid, nmuSimExpGrid), not by text.
    item(c.mnuCalcGrid, calculations, QStringLiteral("mnuCalcGrid"), QStringLiteral("Grid calculations"));

    QMenu* tools = menu(c.mnuTools, QStringLiteral("mnuTools"), QStringLiteral("Tools"));
    item(c.mnuOptions, tools, QStringLiteral("mnuOptions"), QStringLiteral("Options..."));

    // "About" has no items: the entry of the menu bar is the command itself.
    c.eAbout = bar->addAction(QStringLiteral("About"));
    c.eAbout->setObjectName(QStringLiteral("eAbout"));
}

} // namespace vorlanta::ui
