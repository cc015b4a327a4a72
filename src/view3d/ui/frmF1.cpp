/*
 * Fills a small fixed-size tool window once, in its constructor, with the key help that
 * PrintKeyHelp prints on the window's only canvas.
 */
#include "view3d/ui/frmF1.h"

#include <QPalette>

#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Controls.h"
#include "view3d/ViewState.h"

namespace vorlanta::ui {

frmF1::frmF1(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmF1"));
    // Closing the window deletes it, so a plain pointer kept to it is no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Shortcut keys\r\n"));
    Picture1 = Make<CanvasWidget>(this, QStringLiteral("Picture1"), {120, 120, 4335, 6015});
    Canvas& canvas = Picture1->canvas();
    const QColor back = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    canvas.SetBackColor(Rgb{back.red(), back.green(), back.blue()});
    canvas.SetForeColor(Rgb{text.red(), text.green(), text.blue()});
    canvas.Cls();
    PrintKeyHelp(canvas);
}

} // namespace vorlanta::ui
