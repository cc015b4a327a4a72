/*
 * Places controls and windows, names the copies of control arrays and reads a widget's own
 * visibility.
 */
#include "platform/ui/Controls.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace vorlanta::ui {

void Place(QWidget* control, const TwipsRect& rect) {
    control->setGeometry(ToPixels(rect));
}

QString ControlName(const QString& base, int copy) {
    return copy < 0 ? base : QStringLiteral("%1_%2").arg(base).arg(copy);
}

bool IsVisibleProperty(const QWidget* widget) {
    // A child not yet shown also reports isHidden; only the explicit flag tells a real hide() from
    // that.
    return !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void CentreOnScreen(QWidget& window, const QWidget* onScreenOf) {
    const QScreen* screen = onScreenOf ? onScreenOf->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    // In a free width of 1000, a window 1200 wide gives -100, which is raised to 0.
    window.move(free.left() + std::max(0, (free.width() - size.width()) / 2),
                free.top() + std::max(0, (free.height() - size.height()) / 2));
}

} // namespace vorlanta::ui
