/*
 * Checks how key presses map to integer character codes and back, and which focus reasons count as
 * a change of focus. KeyCode reads a press and gives a code, -1, or no value; KeyPressFor builds a
 * press from a code, so the two are checked against each other in a round trip. The events are
 * built directly, so no window or focus is needed.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <optional>

#include "platform/ui/KeyEvents.h"

namespace vorlanta::ui {
namespace {

TEST(KeyCode, KeyPressesBecomeTheCodesOfTheirCharacters) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        // No value means the key is not a typed character at all, such as an arrow or Tab; -1
        // means that text was typed but has no single code.
        std::optional<int> code;
    };
    const QString none;
    // The text decides before the key does: Key_A gives 97, 65 or 1 depending on its text, and
    // Key_unknown with the euro sign gives 128. Delete gives 127 even without a text, while Tab
    // gives no value although it carries one.
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 13},
        {"Enter of the keypad", Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), 13},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), 8},
        {"Delete as desktops give it", Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), 127},
        {"Delete without a text", Qt::Key_Delete, Qt::NoModifier, none, 127},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), 27},
        {"a", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 97},
        {"Shift+A", Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 65},
        {"comma", Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","), 44},
        {"blank", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), 32},
        {"question mark, which the codec also writes for what it lacks", Qt::Key_Question, Qt::ShiftModifier,
         QStringLiteral("?"), 63},
        {"euro sign: 128 in the code page, not its Unicode value", Qt::Key_unknown, Qt::NoModifier,
         QString(QChar(0x20AC)), 128},
        {"e acute", Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), 233},
        {"l with stroke: not in the code page", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0142)), -1},
        {"two characters of an input method", Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ab"), -1},
        {"Ctrl+A: a control character for the handler to judge", Qt::Key_A, Qt::ControlModifier,
         QStringLiteral("\x01"), 1},
        {"Left arrow", Qt::Key_Left, Qt::NoModifier, none, std::nullopt},
        {"Home", Qt::Key_Home, Qt::NoModifier, none, std::nullopt},
        {"F1", Qt::Key_F1, Qt::NoModifier, none, std::nullopt},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, none, std::nullopt},
        {"Tab, which moves the focus", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), std::nullopt},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, none, std::nullopt},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(KeyCode(event), c.code) << c.what;
    }
}

TEST(KeyCode, AReplacementKeyTypesTheCodeItWasMadeFor) {
    // The list mixes control codes (8, 13, 127), plain characters, and codes above 127, up to 255,
    // the highest that fits in one byte.
    for (const int code : {8, 13, 32, 44, 46, 48, 65, 97, 127, 128, 233, 255}) {
        const auto event = KeyPressFor(code);
        EXPECT_EQ(event->type(), QEvent::KeyPress) << code;
        EXPECT_EQ(KeyCode(*event), std::optional<int>(code)) << code;
    }
    // The round trip alone would pass if both functions shared a mistake, so the text and key are
    // also checked by themselves. Code 97 is a small "a", yet its key is Key_A, because Qt has one
    // key value for both cases of a letter.
    EXPECT_EQ(KeyPressFor(46)->text(), QStringLiteral("."));
    EXPECT_EQ(KeyPressFor(46)->key(), Qt::Key_Period);
    EXPECT_EQ(KeyPressFor(97)->key(), Qt::Key_A);
    EXPECT_EQ(KeyPressFor(128)->text(), QString(QChar(0x20AC)));
}

TEST(CountsAsFocusChange, AnotherWindowTakingOrReturningTheFocusDoesNot) {
    struct Case {
        Qt::FocusReason reason;
        bool counts;
    };
    // A handler tied to leaving a field must not run merely because a message box or drop-down
    // list took the focus for a while.
    for (const Case& c : {
             Case{Qt::MouseFocusReason, true}, Case{Qt::TabFocusReason, true},
             Case{Qt::BacktabFocusReason, true}, Case{Qt::ShortcutFocusReason, true},
             Case{Qt::MenuBarFocusReason, true},
             Case{Qt::OtherFocusReason, true},         // setFocus() from code, as an Enter chain moves on
             Case{Qt::ActiveWindowFocusReason, false}, // a message box came up or went away
             Case{Qt::PopupFocusReason, false},        // a drop-down list opened or closed
         }) {
        EXPECT_EQ(CountsAsFocusChange(c.reason), c.counts) << c.reason;
    }
}

} // namespace
} // namespace vorlanta::ui
