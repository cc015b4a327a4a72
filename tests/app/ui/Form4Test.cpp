/*
 * Drives the Options dialog with simulated keys and clicks and checks the CSV separator in three
 * places: the two text boxes, the shared AppState and the bytes of the settings file. Typing a
 * character, or leaving the code box with an accepted code, changes the boxes and the state at
 * once; the file changes only through OK. Start-up runs before each test, so every file comparison
 * begins from known bytes. Message boxes are answered from a queue that a test must fill before
 * the step that raises them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/ui/Form4.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "program/SettingsFixture.h"
#include "program/StartUp.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

using Answer = UserDialogs::Answer;

// Zero-based index, 65, of the separator character in the first-start settings file. Tests
// overwrite that one byte to build the expected file, which works because ";", "," and "|" are one
// byte each and nothing after them shifts.
constexpr qsizetype kSeparatorOffset = 29 + 36;

// The Options dialog over a working folder whose settings file is the one of a first start.
class Form4Test : public ::testing::Test {
protected:
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow. The byte comparison pins the starting file that later tests edit into their
    // expected result.
    Form4Test() {
        EXPECT_TRUE(RunStartUp(state, {}).isEmpty());
        EXPECT_EQ(ReadBytes(ini()), test::FirstStartSettingsFile());
    }
    // The QPointer is null once the dialog has deleted itself, and deleting null does nothing, so
    // this suits tests that close the dialog as well as those that leave it open.
    ~Form4Test() override { delete form.data(); }
    std::filesystem::path ini() const { return home.file("Vorlanta.ini"); }

    // Waits for the window to become active, since keyboard focus and the hasFocus checks depend
    // on it. A test that opens twice must delete the first dialog itself, because the pointer to
    // it is overwritten here.
    Form4* open() {
        form = new Form4(state, dialogs);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.data()));
        text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        text2 = form->findChild<QLineEdit*>(QStringLiteral("Text2"));
        ok = form->findChild<QPushButton*>(QStringLiteral("Command1"));
        EXPECT_TRUE(text1 && text2 && ok);
        return form.data();
    }
    // Types text into the code box and leaves it.
    void enterCode(const QString& typed) {
        text2->setFocus();
        text2->clear();
        QTest::keyClicks(text2, typed);
        // Tab moves the focus away, and leaving the box is what makes the dialog judge the typed
        // code.
        QTest::keyClick(text2, Qt::Key_Tab);
    }
    // No event loop runs in a test, so a deletion the dialog has scheduled for itself is carried
    // out here by hand. After a true result text1, text2 and ok point to destroyed widgets.
    bool closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form.isNull();
    }

    // The folder is declared first, so it exists before start-up writes into it and goes last. The
    // state and the dialogs outlive the form, which the destructor body deletes before any member
    // is destroyed.
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    QPointer<Form4> form;
    QLineEdit* text1 = nullptr;
    QLineEdit* text2 = nullptr;
    QPushButton* ok = nullptr;
};

TEST_F(Form4Test, OpensWithTheSeparatorInForce) {
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(text1->text(), QStringLiteral(";"));
    EXPECT_EQ(text2->text(), QStringLiteral("59"));
    // The character is selected on opening, so the first key typed replaces it.
    EXPECT_EQ(text1->selectedText(), QStringLiteral(";"));
    EXPECT_TRUE(ok->font().bold());
    delete form.data();

    state.Settings.CsvSeparatorCode = 9;
    open();
    EXPECT_EQ(text1->text(), QStringLiteral("\t"));
    EXPECT_EQ(text2->text(), QStringLiteral("9"));
}

TEST_F(Form4Test, TypedCommaIsStoredAsTheOnlyChangeAndReadBackAtTheNextStart) {
    open();
    QTest::keyClick(text1, ',');
    EXPECT_EQ(text1->text(), QStringLiteral(","));
    EXPECT_EQ(text2->text(), QStringLiteral("44"));
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 44);
    EXPECT_EQ(ReadBytes(ini()), test::FirstStartSettingsFile()) << "nothing stored before OK";

    QTest::mouseClick(ok, Qt::LeftButton);
    QByteArray expected = test::FirstStartSettingsFile();
    expected[kSeparatorOffset] = ',';
    // Comparing the whole file proves that no other setting moved: byte 65 turns from ";" to ","
    // and one line end is added at the end.
    EXPECT_EQ(ReadBytes(ini()), expected + "\r\n");
    EXPECT_TRUE(closed());

    // A fresh state started in the same folder can know 44 only from the file.
    AppState next;
    EXPECT_TRUE(RunStartUp(next, {}).isEmpty());
    EXPECT_EQ(next.Settings.CsvSeparatorCode, 44);
    EXPECT_TRUE(next.Limits.UseIcnirpLimits);
    EXPECT_EQ(next.Settings.SourcePalette[39], state.Settings.SourcePalette[39]);
}

TEST_F(Form4Test, ControlKeysNeverBecomeTheSeparator) {
    open();
    // Starting from "|" (124) rather than the default 59 also exposes a key that would merely
    // reset the separator.
    QTest::keyClick(text1, '|');
    ASSERT_EQ(state.Settings.CsvSeparatorCode, '|');
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Key& k :
         {Key{"Backspace", Qt::Key_Backspace, Qt::NoModifier}, Key{"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
          Key{"Ctrl+A", Qt::Key_A, Qt::ControlModifier}, Key{"Escape", Qt::Key_Escape, Qt::NoModifier}}) {
        SCOPED_TRACE(k.name);
        // Escape is sent as a press that carries character 27 as its text, so there is something
        // that could wrongly be taken as code 27.
        if (k.key != Qt::Key_Escape)
            QTest::keyClick(text1, k.key, k.modifiers);
        else
            QTest::sendKeyEvent(QTest::Press, text1, k.key, QStringLiteral("\x1b"), Qt::NoModifier);
        EXPECT_EQ(state.Settings.CsvSeparatorCode, '|');
        EXPECT_EQ(text1->text(), QStringLiteral("|"));
        EXPECT_EQ(text2->text(), QStringLiteral("124"));
    }
    // A character outside the 8-bit code page is refused too.
    QTest::sendKeyEvent(QTest::Press, text1, Qt::Key_unknown, QString(QChar(0x0142)), Qt::NoModifier);
    EXPECT_EQ(state.Settings.CsvSeparatorCode, '|');
    // One inside it (the euro sign is 128 there) is taken.
    QTest::sendKeyEvent(QTest::Press, text1, Qt::Key_unknown, QString(QChar(0x20AC)), Qt::NoModifier);
    // The stored code is the code page's 128, not the character's Unicode number 0x20AC, which is
    // 8364.
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 128);
    EXPECT_EQ(text2->text(), QStringLiteral("128"));
}

TEST_F(Form4Test, CodeBoxAcceptsOneToTwoFiftyFiveWithoutLineEnds) {
    open();
    struct Case {
        const char* typed;
        int code;        // the separator afterwards, 0 when refused
        const char* box; // the code box afterwards
    };
    // The box ends up showing the code taken, not the text typed: "1234" gives 123 and "a7b" gives
    // 7. "9.5" is refused because it rounds to 10, a line feed; 13 is the other line end.
    const Case cases[]{
        {"9", 9, "9"}, {"1234", 123, "123"}, {"44", 44, "44"}, {"4,5", 4, "4"},  {"255", 255, "255"},
        {"1", 1, "1"}, {"300", 0, "59"},     {"0", 0, "59"},   {"10", 0, "59"},  {"13", 0, "59"},
        {"", 0, "59"}, {"-5", 0, "59"},      {"-", 0, "59"},   {"9.5", 0, "59"}, {"a7b", 7, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row starts again from 59, otherwise a refusal after an accepted 9 would fall back
        // to 9 instead of 59.
        state.Settings.CsvSeparatorCode = 59;
        text1->setText(QStringLiteral(";"));
        if (c.code == 0)
            dialogs.push(Answer::Ok);
        enterCode(QString::fromLatin1(c.typed));
        EXPECT_EQ(state.Settings.CsvSeparatorCode, c.code == 0 ? 59 : c.code);
        EXPECT_EQ(text2->text(), QString::fromLatin1(c.box));
        // QChar(c.code) fits because these codes equal their Unicode numbers; a row with 128 would
        // need the euro sign instead.
        if (c.code != 0)
            EXPECT_EQ(text1->text(), QString(QChar(c.code)));
        else
            EXPECT_EQ(text1->text(), QStringLiteral(";"));
        EXPECT_TRUE(dialogs.allRepliesUsed());
    }
    // One message for each of the eight rows with code 0, and none for the accepted ones.
    EXPECT_EQ(dialogs.messages().size(), 8);
    EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("1 to 255")));
}

TEST_F(Form4Test, EnterChainStoresOnceAndCloses) {
    open();
    QTest::keyClick(text1, Qt::Key_Return);
    EXPECT_TRUE(text2->hasFocus());
    // Enter selects the old code on arrival, so typing 124 replaces 59 instead of adding to it.
    EXPECT_EQ(text2->selectedText(), QStringLiteral("59"));
    QTest::keyClicks(text2, "124");
    QTest::keyClick(text2, Qt::Key_Return);
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 124);
    EXPECT_EQ(text1->text(), QStringLiteral("|"));
    QTest::keyClick(ok, Qt::Key_Return);
    QByteArray expected = test::FirstStartSettingsFile();
    expected[kSeparatorOffset] = '|';
    EXPECT_EQ(ReadBytes(ini()), expected + "\r\n") << "stored exactly once";
    EXPECT_TRUE(closed());
}

// Enter in the code box moves on to OK; leaving the box tells of a refused code, and here that message box
// fails itself.
TEST_F(Form4Test, AFailureWhileAKeyIsHandledIsShownAndTheDialogGoesOn) {
    open();
    text2->setFocus();
    text2->clear();
    QTest::keyClicks(text2, "300");
    // Replies are used in order: the first makes the range message fail, the second answers the
    // error message that reports this failure.
    dialogs.push(test::ScriptedUserDialogs::Fail{QStringLiteral("The message could not be shown.")});
    dialogs.push(Answer::Ok);
    QTest::keyClick(text2, Qt::Key_Return);
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("1 to 255")));
    EXPECT_EQ(dialogs.messages()[1], QStringLiteral("Error - The message could not be shown."));
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Options"));
    // The failed message does not stop the refusal: the old code is back in the box and the focus
    // still reaches OK.
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);
    EXPECT_EQ(text2->text(), QStringLiteral("59"));
    EXPECT_TRUE(ok->hasFocus());

    // The boxes and OK work on.
    enterCode(QStringLiteral("124"));
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 124);
    EXPECT_EQ(text1->text(), QStringLiteral("|"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QByteArray expected = test::FirstStartSettingsFile();
    expected[kSeparatorOffset] = '|';
    EXPECT_EQ(ReadBytes(ini()), expected + "\r\n");
    EXPECT_TRUE(closed());
    // Still two, so neither the accepted 124 nor the store raised another message.
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(Form4Test, ClosingWithoutOkKeepsTheChoiceInMemoryOnly) {
    open();
    QTest::keyClick(text1, ',');
    // A refused code still being typed when the window closes asks nothing.
    text2->setFocus();
    QTest::keyClicks(text2, "300");
    form->close();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(dialogs.shown().empty());
    // The comma took effect when typed, so 44 stays in the state after closing, while the
    // unfinished entry in the code box is dropped.
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 44);
    EXPECT_EQ(ReadBytes(ini()), test::FirstStartSettingsFile());
}

TEST_F(Form4Test, FailedStoreSaysSoAndKeepsTheDialog) {
    open();
    std::filesystem::remove(ini());
    std::filesystem::create_directory(ini()); // cannot be replaced by a file
    QTest::keyClick(text1, ',');
    dialogs.push(Answer::Ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Error - ")));
    // Pending deletions run inside this call, so a dialog that had closed but was not yet
    // destroyed would be noticed too.
    EXPECT_FALSE(closed());
    EXPECT_TRUE(form->isVisible());
}

} // namespace
} // namespace vorlanta::ui
