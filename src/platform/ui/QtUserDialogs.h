#pragma once

#include "platform/ui/UserDialogs.h"

namespace vorlanta::ui {

// The program's dialogs: Qt message boxes (No is the default of Yes/No questions, Cancel of
// Yes/No/Cancel ones), input boxes, file, colour and print dialogs.
class QtUserDialogs : public UserDialogs {
public:
    Answer message(QWidget* parent, const QString& text, const QString& title = QString(),
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None) override;
    std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter, const QString& proposedName) override;
    std::optional<QColor> color(QWidget* parent, const QColor& initial) override;
    bool print(QWidget* parent, QPrinter& printer, const QString& title = QString()) override;
};

// A filter in the program's "Description|*.ext|Description|*.a;*.b" form as a Qt file-dialog filter
// ("Description (*.ext);;Description (*.a *.b)").
QString QtFileDialogFilter(const QString& filter);

} // namespace vorlanta::ui
