/*
 * Runs the modeless options dialog that edits the column separator, shown both as a character and
 * as its decimal code. The two boxes are views of one value, CsvSeparatorCode in the shared state.
 * A key typed in the character box changes it at once, while the code box is checked and taken
 * over only when it loses focus. Both paths redraw the pair through one helper, so the boxes stay
 * in step. OK hands the settings on to be written and closes the dialog.
 */
#include "app/ui/Form4.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calc/NumberEntry.h"
#include "platform/Text.h"
#include "platform/ui/BoxEvents.h"
#include "platform/ui/Controls.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/UserDialogs.h"
#include "program/AppState.h"
#include "program/Settings.h"

namespace vorlanta::ui {

namespace {

// Only printable characters become the separator from the character box.
bool isPrintableCode(int code) {
    // Code 127 is the delete control character, although it lies inside the range. A tab (9) is
    // below 32 and is refused as well.
    return code >= 32 && code <= 255 && code != 127;
}

QString characterOf(int code) {
    // The code is one Windows-1252 byte, not a Unicode value: 128 gives the euro sign, where a
    // direct QChar(128) would give a control character.
    return FromWindows1252(QByteArray(1, static_cast<char>(static_cast<unsigned char>(code))));
}

} // namespace

Form4::Form4(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      state_(state), dialogs_(dialogs), guard_(dialogs, this, QStringLiteral("Options")) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Options"));
    // Closing destroys the dialog, so it must be created with new, and a plain pointer to it must
    // not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips(4200), Twips(2100));

    Frame1 = Make<QGroupBox>(this, QStringLiteral("Frame1"), {120, 90, 3960, 1170},
                             QStringLiteral("Character used as columns separator"));
    Label1 =
        Make<QLabel>(Frame1, QStringLiteral("Label1"), {180, 510, 1050, 300}, QStringLiteral("Character"));
    Text1 = Make<QLineEdit>(Frame1, QStringLiteral("Text1"), {1230, 450, 450, 375}, QStringLiteral(";"));
    Text1->setAlignment(Qt::AlignCenter);
    Label2 = Make<QLabel>(Frame1, QStringLiteral("Label2"), {1920, 510, 1290, 300},
                          QStringLiteral("decimal code"));
    Text2 = Make<QLineEdit>(Frame1, QStringLiteral("Text2"), {3210, 450, 600, 375}, QStringLiteral("59"));

    Command1 =
        Make<QPushButton>(this, QStringLiteral("Command1"), {1560, 1440, 1080, 420}, QStringLiteral("OK"));
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);
    Command1->setAutoDefault(true);

    // The boxes take their keys one by one; pasted or dropped text would bypass the rules of the keys.
    HandleBoxEvents(Text1, {.keyPress = [this](int key) { return Text1_KeyPress(key); }}, guard_,
                    BoxKeys::TypedOnly);
    HandleBoxEvents(Text2,
                    {.keyPress = [this](int key) { return Text2_KeyPress(key); },
                     .lostFocus = [this] { Text2_LostFocus(); }},
                    guard_, BoxKeys::TypedOnly);
    connect(Command1, &QPushButton::clicked, this, guard_.slot([this] { Command1_Click(); }));

    // Comes last because it fills and focuses boxes that must already exist; the ";" and "59"
    // given above are replaced here by the stored code.
    Form_Load();
}

void Form4::Form_Load() {
    showSeparator(state_.Settings.CsvSeparatorCode);
    Text1->setFocus();
    Text1->selectAll();
}

// Only draws: callers store the code themselves. For 59 the boxes show ";" and "59".
void Form4::showSeparator(int code) {
    Text1->setText(characterOf(code));
    Text2->setText(QString::number(code));
}

// Returns 0 on every path, so the box never inserts a key itself; its text comes from
// showSeparator. Typing "," (44) replaces the old character, shows "44" beside it and stores 44.
// Backspace is swallowed silently, so the box cannot be emptied.
int Form4::Text1_KeyPress(int KeyAscii) {
    if (KeyAscii == kKeyEnter) {
        Text2->setFocus();
        Text2->selectAll();
        return 0;
    }
    if (!isPrintableCode(KeyAscii)) {
        // Backspace, other control keys and characters outside the code page never become the separator.
        if (KeyAscii != kKeyBackspace)
            QApplication::beep();
        return 0;
    }
    // The box holds exactly the typed character, the code box its code.
    showSeparator(KeyAscii);
    state_.Settings.CsvSeparatorCode = KeyAscii;
    return 0;
}

int Form4::Text2_KeyPress(int KeyAscii) {
    bool beep = false;
    // The filter may change the key: 0 afterwards means it was refused, and any other value is
    // what the box receives.
    FilterNumericKey(KeyAscii, Text2->text(), &beep); // "," becomes "."
    if (KeyAscii == 0) {
        if (beep)
            QApplication::beep();
        return 0;
    }
    if (KeyAscii == kKeyEnter) {
        // Moving the focus away triggers Text2_LostFocus, so the typed code is checked before OK
        // can be pressed from the keyboard.
        Command1->setFocus();
        return 0;
    }
    return KeyAscii;
}

void Form4::Text2_LostFocus() {
    QString text = Text2->text();
    // The cut comes before the check, so "1234" is judged as 123.
    if (text.size() > 3) {
        text.truncate(3);
        Text2->setText(text);
    }
    QString number = text;
    const double value = VbRound(ParseNumber(number));
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. "300" becomes -1 and goes to the check below as a refused code.
    const int code = value >= 0.0 && value <= 255.0 ? static_cast<int>(value) : -1;
    if (!IsUsableSeparatorCode(code)) {
        // Text1 still shows the stored separator, so resetting this box alone makes the pair agree
        // again. It happens before the message opens, so no refused text stays behind it.
        Text2->setText(QString::number(state_.Settings.CsvSeparatorCode));
        dialogs_.message(
            this, QStringLiteral("The decimal code must be a whole number from 1 to 255, except 10 and 13."),
            QStringLiteral("Options"), UserDialogs::Buttons::Ok, UserDialogs::Icon::Warning);
        return;
    }
    // Redraws the code box too, which tidies the entry: "044" becomes "44" and the character box
    // shows ",".
    showSeparator(code);
    state_.Settings.CsvSeparatorCode = code;
}

// A failed store is shown by the guard ("Error - ..."); the dialog then stays open.
void Form4::Command1_Click() {
    WriteSeparatorSetting(state_.Settings, state_.Limits);
    // Must stay last, because closing also sets off the deletion of the dialog.
    close();
}

} // namespace vorlanta::ui
