#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/ui/LastDialogFolder.h"

class QWidget;
class QPrinter;

namespace vorlanta::ui {

// Every message box, input box and common dialog of the program goes through this interface, so that
// tests can answer them from a script. The program installs QtUserDialogs.
class UserDialogs {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Answer { Ok, Yes, No, Cancel };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };

    virtual ~UserDialogs() = default;

    // A message box; returns the button pressed. The default button of Yes/No questions is No.
    virtual Answer message(QWidget* parent, const QString& text, const QString& title = QString(),
                           Buttons buttons = Buttons::Ok, Icon icon = Icon::None) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(QWidget* parent, const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // File dialogs; filter in the "Description|*.ext" form of the program's texts. nullopt when cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& folder,
                                            const QString& filter) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& folder,
                                            const QString& filter, const QString& proposedName) = 0;
    virtual std::optional<QColor> color(QWidget* parent, const QColor& initial) = 0;
    // Print dialog with its title; false when cancelled.
    virtual bool print(QWidget* parent, QPrinter& printer, const QString& title = QString()) = 0;

    // The folder of the file last chosen in openFile or saveFile; implementations remember every choice.
    LastDialogFolder& lastFolder() { return lastFolder_; }

private:
    LastDialogFolder lastFolder_;
};

} // namespace vorlanta::ui
