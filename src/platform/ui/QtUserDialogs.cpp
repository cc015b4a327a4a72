/*
 * Runs modal Qt dialogs and turns their results into an answer, an optional value or a bool, where
 * an empty optional means the user cancelled. The two file methods translate the caller's filter
 * first and hand a chosen path to lastFolder() before returning it; message and input share one
 * fallback title. Calls block until the dialog closes, but events are still delivered meanwhile,
 * so other program code can run before they return.
 */
#include "platform/ui/QtUserDialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace vorlanta::ui {

namespace {

// Message boxes without a title of their own carry the program's name.
QString boxTitle(const QString& title) {
    return title.isEmpty() ? QStringLiteral("Vorlanta") : title;
}

QMessageBox::Icon toQt(UserDialogs::Icon icon) {
    switch (icon) {
    case UserDialogs::Icon::Information:
        return QMessageBox::Information;
    case UserDialogs::Icon::Warning:
        return QMessageBox::Warning;
    case UserDialogs::Icon::Critical:
        return QMessageBox::Critical;
    case UserDialogs::Icon::Question:
        return QMessageBox::Question;
    case UserDialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString QtFileDialogFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // The bound i + 1 keeps parts[i + 1] in range; a last description without a pattern is
    // dropped, so "A|*.a|B" gives only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        entries << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
    }
    // Text without "|" is a single part, so the loop never ran and the text is passed on as it
    // stands.
    if (entries.isEmpty() && !filter.trimmed().isEmpty())
        entries << filter.trimmed(); // a bare pattern such as "*.vlp"
    return entries.join(QStringLiteral(";;"));
}

UserDialogs::Answer QtUserDialogs::message(QWidget* parent, const QString& text, const QString& title,
                                           Buttons buttons, Icon icon) {
    QMessageBox box(toQt(icon), boxTitle(title), text, QMessageBox::NoButton, parent);
    // Messages carry names and paths the user chose; a "<" in them must never start markup.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        // Escape and the window's close button count as the escape button, so dismissing the
        // question answers No.
        box.setEscapeButton(QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        // Cancel is the default: a reflex Enter changes nothing.
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Cancel arrives here, as does any result not listed above; the fallback is an answer the
        // shown button set offers.
        return buttons == Buttons::Ok ? Answer::Ok
                                      : (buttons == Buttons::YesNo ? Answer::No : Answer::Cancel);
    }
}

std::optional<QString> QtUserDialogs::input(QWidget* parent, const QString& prompt, const QString& title,
                                            const QString& defaultText) {
    // Tells an accepted empty text from a cancelled box, as the returned string is empty in both
    // cases.
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, boxTitle(title), prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtUserDialogs::openFile(QWidget* parent, const QString& title, const QString& folder,
                                               const QString& filter) {
    const QString path = QFileDialog::getOpenFileName(parent, title, folder, QtFileDialogFilter(filter));
    if (path.isEmpty())
        return std::nullopt;
    // Reached only with a chosen path, so cancelling leaves the remembered folder as it was.
    lastFolder().Remember(path);
    return path;
}

std::optional<QString> QtUserDialogs::saveFile(QWidget* parent, const QString& title, const QString& folder,
                                               const QString& filter, const QString& proposedName) {
    // Joining folder and name opens the dialog in that folder with the name filled in: "/plans"
    // and "a.vlp" give "/plans/a.vlp".
    const QString start = proposedName.isEmpty() ? folder : QDir(folder).filePath(proposedName);
    // The commands ask their own overwrite questions.
    const QString path = QFileDialog::getSaveFileName(parent, title, start, QtFileDialogFilter(filter),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    lastFolder().Remember(path);
    return path;
}

std::optional<QColor> QtUserDialogs::color(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool QtUserDialogs::print(QWidget* parent, QPrinter& printer, const QString& title) {
    // The dialog works on the caller's printer, which holds the user's choices after acceptance;
    // printing itself is left to the caller.
    QPrintDialog dialog(&printer, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vorlanta::ui
