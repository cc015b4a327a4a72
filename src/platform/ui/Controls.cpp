#include "platform/ui/Controls.h"

namespace vorlanta::ui {

void Place(QWidget* control, const TwipsRect& rect) {
    control->setGeometry(ToPixels(rect));
}

QString ControlName(const QString& base, int copy) {
    return copy < 0 ? base : QStringLiteral("%1_%2").arg(base).arg(copy);
}

bool IsVisibleProperty(const QWidget* widget) {
    return !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

} // namespace vorlanta::ui
