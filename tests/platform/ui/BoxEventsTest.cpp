/*
 * Sends Qt key clicks and focus changes to boxes wired through HandleBoxEvents, then checks which
 * handlers ran, what text the box kept and which messages were shown. The fixture supplies a
 * window with two line edits, and the tests that depend on real focus attach their handlers first
 * and then call show(), which waits for the window to become active. Key handlers append the codes
 * they receive to a shared list, so a test can compare what was typed with what arrived in the
 * box. An exception thrown by a handler is expected to end as a message in the scripted dialogs,
 * whose answer is queued before the failing action.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "platform/Error.h"
#include "platform/ui/BoxEvents.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/KeyEvents.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

using Answer = UserDialogs::Answer;

// A window with the box under test and a neighbour to move the focus to.
class BoxEventsTest : public ::testing::Test {
protected:
    // Both boxes are children of the window, which deletes them. The box comes first in the focus
    // chain, so activating the window gives it the focus.
    BoxEventsTest() {
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        neighbour = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(neighbour);
    }
    void show() {
        window.show();
        window.activateWindow();
        // ASSERT_TRUE returns on failure, so it needs a void function and could not stand in the
        // constructor.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    test::ScriptedUserDialogs dialogs;
    QWidget window;
    // Declared after the dialogs and the window because its initialiser uses both, and members are
    // built in the order of declaration.
    HandlerGuard guard{dialogs, &window};
    QLineEdit* box = nullptr;
    QLineEdit* neighbour = nullptr;
    std::vector<int> keys; // the codes the key handler saw
};

TEST_F(BoxEventsTest, TheKeyHandlerSwallowsReplacesOrPassesEachKey) {
    HandleBoxEvents(box,
                    {.keyPress =
                         [this](int key) {
                             // Recorded before the decision, so the list also holds keys that are
                             // then swallowed or replaced.
                             keys.push_back(key);
                             if (key == 'x')
                                 return 0; // swallowed
                             if (key == ',')
                                 return int('.'); // typed in its place
                             return key;
                         }},
                    guard);
    show();
    box->setFocus();
    // The 1 and the 5 pass, the comma becomes a point and the x is dropped. The handler still sees
    // the four codes as typed.
    QTest::keyClicks(box, QStringLiteral("1,x5"));
    EXPECT_EQ(box->text(), QStringLiteral("1.5"));
    EXPECT_EQ(keys, (std::vector<int>{'1', ',', 'x', '5'}));

    // Keys that type no character keep their own effect and reach no handler.
    keys.clear();
    // Left and Home bring the cursor from the end of 1.5 to its front, so the 2 gives 21.5. If the
    // box had lost these keys, the result would be 1.52.
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, '2');
    EXPECT_EQ(box->text(), QStringLiteral("21.5"));
    EXPECT_EQ(keys, (std::vector<int>{'2'}));
    // Return changes no text, and Backspace removes the 2 just before the cursor. Both do reach
    // the handler, unlike Left and Home.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(keys, (std::vector<int>{'2', kKeyEnter, kKeyBackspace}));
    EXPECT_EQ(box->text(), QStringLiteral("1.5"));
}

TEST_F(BoxEventsTest, AFailingKeyHandlerIsShownItsKeySwallowedAndTheBoxGoesOn) {
    HandleBoxEvents(box,
                    {.keyPress =
                         [](int key) {
                             // The throw leaves the handler without a return value, so the
                             // expected text also settles that a failed key counts as swallowed.
                             if (key == 'q')
                                 throw Error(QStringLiteral("The source could not be stored."));
                             return key;
                         }},
                    guard);
    show();
    box->setFocus();
    // Queued before typing because the message comes up while the q is being handled. The b typed
    // after it must still arrive.
    dialogs.push(Answer::Ok);
    QTest::keyClicks(box, QStringLiteral("aqb"));
    EXPECT_EQ(box->text(), QStringLiteral("ab"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Error - The source could not be stored.")});
}

TEST_F(BoxEventsTest, FocusHandlersRunForTheUsersOwnFocusChangesOnly) {
    int got = 0;
    int lost = 0;
    HandleBoxEvents(box, {.gotFocus = [&got] { ++got; }, .lostFocus = [&lost] { ++lost; }}, guard);
    show();
    // Moves the focus away first, so that the next setFocus on the box is a real change and sends
    // an event.
    neighbour->setFocus(Qt::TabFocusReason);
    got = lost = 0; // the window's activation put the focus into the box first
    box->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(got, 1);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), neighbour);
    EXPECT_EQ(lost, 1);

    // Another window taking the focus and giving it back (a message box, a drop-down list).
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        SCOPED_TRACE(reason);
        // Sent straight to the box without moving the focus, so nothing but the reason in the
        // event can keep the counters still.
        QFocusEvent out(QEvent::FocusOut, reason);
        QFocusEvent in(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(box, &out);
        QCoreApplication::sendEvent(box, &in);
        EXPECT_EQ(got, 1);
        EXPECT_EQ(lost, 1);
    }
    // A real window over this one.
    box->setFocus(Qt::MouseFocusReason);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), box);
    // The second count comes from the mouse focus given just before the other window opened.
    // Switching windows and back adds to neither counter.
    EXPECT_EQ(got, 2);
    EXPECT_EQ(lost, 1);
}

TEST_F(BoxEventsTest, AFailingFocusHandlerIsShownAndTheFocusMovesOn) {
    int lost = 0;
    HandleBoxEvents(box,
                    {.lostFocus =
                         [&lost] {
                             // Counted before the throw, so the failing first call is included.
                             // The second call succeeds, which gives two losses but one message.
                             if (++lost == 1)
                                 throw Error(QStringLiteral("The working copy is read-only."));
                         }},
                    guard);
    show();
    box->setFocus(Qt::MouseFocusReason);
    dialogs.push(Answer::Ok);
    neighbour->setFocus(Qt::TabFocusReason);
    // The error must not hold the focus back in the box the user is leaving.
    EXPECT_EQ(QApplication::focusWidget(), neighbour);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Error - The working copy is read-only.")});
    box->setFocus(Qt::MouseFocusReason);
    neighbour->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(BoxEventsTest, TypedKeysOnlyRefusesShortcutsTheContextMenuAndDrops) {
    struct Case {
        BoxKeys keys;
        const char* text; // after Ctrl+V with "99" on the clipboard
    };
    for (const Case& c : {Case{BoxKeys::TypedOnly, ""}, Case{BoxKeys::All, "99"}}) {
        SCOPED_TRACE(c.text);
        // A fresh field for each case, so the handlers and key setting of one round cannot affect
        // the next. It is destroyed at the end of the round and takes itself out of the window's
        // children.
        QLineEdit field(&window);
        keys.clear();
        HandleBoxEvents(&field,
                        {.keyPress =
                             [this](int key) {
                                 keys.push_back(key);
                                 return key;
                             }},
                        guard, c.keys);
        QGuiApplication::clipboard()->setText(QStringLiteral("99"));
        field.show();
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field.text(), QString::fromLatin1(c.text));
        // Comparing two conditions covers both cases in one line: the menu must be off exactly
        // when only typed keys are allowed.
        EXPECT_EQ(field.contextMenuPolicy() == Qt::NoContextMenu, c.keys == BoxKeys::TypedOnly);
        EXPECT_EQ(field.acceptDrops(), c.keys == BoxKeys::All);
        // AltGr arrives as Ctrl+Alt on some keyboards and types characters.
        QTest::keyClick(&field, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier);
        // Looks at the newest code alone, whatever the Ctrl+V before it left in the list.
        EXPECT_EQ(keys.back(), '@');
    }
}

// A combo box whose text field gets some of the keys itself.
TEST_F(BoxEventsTest, KeysOfAPartReachTheHandlerOfTheBox) {
    auto* combo = new QComboBox(&window);
    // Must come before lineEdit() is used below, since a combo box that is not editable has no
    // line edit and returns null.
    combo->setEditable(true);
    window.layout()->addWidget(combo);
    int got = 0;
    HandleBoxEvents(combo,
                    {.keyPress =
                         [this](int key) {
                             keys.push_back(key);
                             return key == 'z' ? 0 : key;
                         },
                     .gotFocus = [&got] { ++got; }},
                    guard)
        .takeKeysOf(combo->lineEdit());
    show();
    combo->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(got, 1);
    // A combo box hands a key sent to it on to its line edit. The a and z must still be recorded
    // once each, although the line edit's own keys go to the same handler.
    QTest::keyClicks(combo, QStringLiteral("az"));
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("bz"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("ab"));
    EXPECT_EQ(keys, (std::vector<int>{'a', 'z', 'b', 'z'}));
    EXPECT_EQ(got, 1) << "the text field's focus is the combo's own affair";
}

} // namespace
} // namespace vorlanta::ui
