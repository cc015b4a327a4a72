#pragma once

#include <QDialog>

#include "platform/ui/HandlerGuard.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorlanta {

struct AppState;

namespace ui {

class UserDialogs;

// The Options dialog: the CSV column separator as a character (Text1) or as its decimal code (Text2).
// Changes take effect in memory at once; OK (Command1) stores the separator in the settings file and
// closes the dialog. Modeless; the dialog deletes itself when it closes (hold it in a QPointer or a
// WindowRegistry).
class Form4 : public QDialog {
    Q_OBJECT
public:
    Form4(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);

    void Command1_Click(); // OK: store the separator, close

private:
    void Form_Load();
    // The key handlers return the key code the box receives; 0 swallows the key.
    int Text1_KeyPress(int KeyAscii);
    int Text2_KeyPress(int KeyAscii);
    void Text2_LostFocus();
    void showSeparator(int code);

    AppState& state_;
    UserDialogs& dialogs_;
    HandlerGuard guard_;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace ui
} // namespace vorlanta
