#pragma once

#include <QDialog>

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
// closes the dialog. Modeless; the dialog deletes itself when it closes (hold it in a QPointer).
class Form4 : public QDialog {
    Q_OBJECT
public:
    Form4(AppState& state, UserDialogs& dialogs, QWidget* parent = nullptr);

    void Command1_Click(); // OK: store the separator, close

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    bool Text1_KeyPress(int keyCode); // true when the key is handled (swallowed)
    bool Text2_KeyPress(int& keyCode);
    void Text2_LostFocus();
    void showSeparator(int code);

    AppState& state_;
    UserDialogs& dialogs_;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace ui
} // namespace vorlanta
