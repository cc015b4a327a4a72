#include "app/ui/Form4.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppState.h"
#include "app/Settings.h"
#include "calc/NumberEntry.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UserDialogs.h"

namespace vorlanta::ui {

namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;

// The codes the code box accepts: 1..255 without the line ends, which would break every CSV line.
bool isAcceptedCode(int code) {
    return code >= 1 && code <= 255 && code != 10 && code != 13;
}

// Only printable characters become the separator from the character box.
bool isPrintableCode(int code) {
    return code >= 32 && code <= 255 && code != 127;
}

QString characterOf(int code) {
    return FromWindows1252(QByteArray(1, static_cast<char>(static_cast<unsigned char>(code))));
}

// The code of a typed text in the program's 8-bit code page; -1 when it is not one character of it.
int codeOfTypedText(const QString& text) {
    if (text.size() != 1)
        return -1;
    const QByteArray bytes = ToWindows1252(text);
    if (bytes.size() != 1 || (bytes[0] == '?' && text != QStringLiteral("?")))
        return -1;
    return static_cast<unsigned char>(bytes[0]);
}

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

} // namespace

Form4::Form4(AppState& state, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      state_(state), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Options"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips(4200), Twips(2100));

    Frame1 = new QGroupBox(QStringLiteral("Character used as columns separator"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 90, 3960, 1170);

    Label1 = new QLabel(QStringLiteral("Character"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 180, 510, 1050, 300);

    Text1 = new QLineEdit(QStringLiteral(";"), Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    placeTwips(Text1, 1230, 450, 450, 375);
    Text1->setAlignment(Qt::AlignCenter);

    Label2 = new QLabel(QStringLiteral("decimal code"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(Label2, 1920, 510, 1290, 300);

    Text2 = new QLineEdit(QStringLiteral("59"), Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    placeTwips(Text2, 3210, 450, 600, 375);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);
    Command1->setAutoDefault(true);
    placeTwips(Command1, 1560, 1440, 1080, 420);

    // The boxes take their keys one by one; pasted or dropped text would bypass the rules of the keys.
    for (QLineEdit* box : {Text1, Text2}) {
        box->installEventFilter(this);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
    }
    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);

    Form_Load();
}

void Form4::Form_Load() {
    showSeparator(state_.CsvSeparatorCode);
    Text1->setFocus();
    Text1->selectAll();
}

void Form4::showSeparator(int code) {
    Text1->setText(characterOf(code));
    Text2->setText(QString::number(code));
}

bool Form4::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Text1 && watched != Text2)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false; // focus moves as usual
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier))
            return true; // shortcuts (paste, undo) would bypass the rules of the keys
        int code = -1;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = kEnter;
        else if (key->key() == Qt::Key_Backspace)
            code = kBackspace;
        else if (!key->text().isEmpty())
            code = codeOfTypedText(key->text());
        else
            return false; // arrows, Home, Delete and the like keep their editing effect
        if (watched == Text1)
            return Text1_KeyPress(code);
        if (code < 0) {
            QApplication::beep();
            return true;
        }
        return Text2_KeyPress(code);
    }
    if (event->type() == QEvent::FocusOut && watched == Text2) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Text2_LostFocus();
    }
    return false;
}

bool Form4::Text1_KeyPress(int keyCode) {
    if (keyCode == kEnter) {
        Text2->setFocus();
        Text2->selectAll();
        return true;
    }
    if (!isPrintableCode(keyCode)) {
        // Backspace, other control keys and characters outside the code page never become the separator.
        if (keyCode != kBackspace)
            QApplication::beep();
        return true;
    }
    // The box holds exactly the typed character, the code box its code.
    showSeparator(keyCode);
    state_.CsvSeparatorCode = keyCode;
    return true;
}

bool Form4::Text2_KeyPress(int& keyCode) {
    const int typed = keyCode;
    bool beep = false;
    FilterNumericKey(keyCode, Text2->text(), &beep);
    if (keyCode == 0) {
        if (beep)
            QApplication::beep();
        return true;
    }
    if (keyCode == kEnter) {
        Command1->setFocus();
        return true;
    }
    if (keyCode == typed)
        return false;                       // the key takes its ordinary effect
    Text2->insert(QString(QChar(keyCode))); // "," typed, "." kept
    return true;
}

void Form4::Text2_LostFocus() {
    QString text = Text2->text();
    if (text.size() > 3) {
        text.truncate(3);
        Text2->setText(text);
    }
    QString number = text;
    const double value = VbRound(ParseNumber(number));
    const int code = value >= 0.0 && value <= 255.0 ? static_cast<int>(value) : -1;
    if (!isAcceptedCode(code)) {
        Text2->setText(QString::number(state_.CsvSeparatorCode));
        dialogs_.message(
            this, QStringLiteral("The decimal code must be a whole number from 1 to 255, except 10 and 13."),
            QStringLiteral("Options"), UserDialogs::Buttons::Ok, UserDialogs::Icon::Warning);
        return;
    }
    showSeparator(code);
    state_.CsvSeparatorCode = code;
}

void Form4::Command1_Click() {
    try {
        WriteSeparatorSetting(state_);
    } catch (const Error& e) {
        dialogs_.message(this, QStringLiteral("Error - ") + e.description(), QStringLiteral("Options"),
                         UserDialogs::Buttons::Ok, UserDialogs::Icon::Critical);
        return;
    }
    close();
}

} // namespace vorlanta::ui
