#include "platform/ui/KeyEvents.h"

#include "platform/Text.h"

namespace vorlanta::ui {

std::optional<int> KeyCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Backspace:
        return kKeyBackspace;
    case Qt::Key_Delete:
        return kKeyDelete; // whether or not the platform gives it the text DEL
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::nullopt; // the focus moves on
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    if (text.size() != 1)
        return kKeyOutsideCodePage;
    const QByteArray bytes = ToWindows1252(text);
    // The codec writes "?" for what the code page lacks.
    if (bytes.size() != 1 || (bytes[0] == '?' && text != QStringLiteral("?")))
        return kKeyOutsideCodePage;
    return static_cast<unsigned char>(bytes[0]);
}

std::unique_ptr<QKeyEvent> KeyPressFor(int code) {
    if (code == kKeyEnter)
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                           QStringLiteral("\r"));
    if (code == kKeyBackspace)
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                                           QStringLiteral("\b"));
    if (code == kKeyDelete)
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier,
                                           QString(QChar(127)));
    const QString text = FromWindows1252(QByteArray(1, static_cast<char>(static_cast<unsigned char>(code))));
    // Printable ASCII characters have a key of their own (letters as capitals); the rest arrive as text.
    const int key = code >= 32 && code < 127 ? text.toUpper().at(0).unicode() : int(Qt::Key_unknown);
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier, text);
}

bool CountsAsFocusChange(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace vorlanta::ui
