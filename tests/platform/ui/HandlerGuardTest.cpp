/*
 * Checks that a failure inside a handler run by a HandlerGuard ends as one message to the user and
 * a false result, and never reaches the caller. Each test scripts the dialogs with an answer
 * before the handler runs and reads the recorded messages afterwards. Handlers get to the guard
 * directly through run(), wrapped by slot() for a Qt connection, or through a Link that can
 * outlive the guard.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "platform/Error.h"
#include "platform/ui/HandlerGuard.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

using Answer = UserDialogs::Answer;

TEST(HandlerGuard, AFailureBecomesErrorAndItsDescription) {
    test::ScriptedUserDialogs dialogs;
    QWidget window;
    const HandlerGuard guard(dialogs, &window, QStringLiteral("Options"));
    struct Case {
        const char* what;
        std::function<void()> handler;
        const char* shown;
    };
    // The cases cover three sources of text: the program's Error, what() of a standard exception,
    // and a thrown int, which carries no text and so gets a fixed sentence.
    const Case cases[] = {
        {"a failure of the program's own", [] { throw Error(QStringLiteral("The file is in use.")); },
         "Error - The file is in use."},
        {"a failure of the library", [] { throw std::runtime_error("bad_alloc"); }, "Error - bad_alloc"},
        {"anything else thrown", [] { throw 42; }, "Error - Unexpected failure."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        dialogs.push(Answer::Ok);
        EXPECT_FALSE(guard.run(c.handler));
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(c.shown)});
        // Stops the test here when nothing was shown, since the next line indexes the first entry.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Options"));
    }
    dialogs.clear();
    bool ran = false;
    EXPECT_TRUE(guard.run([&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(HandlerGuard, AMessageBoxThatFailsItselfIsSwallowed) {
    test::ScriptedUserDialogs dialogs;
    const HandlerGuard guard(dialogs, nullptr);
    // The queued Fail makes showing the message fail in its turn. The text is recorded even so,
    // and run() answers false instead of letting the second failure out.
    dialogs.push(test::ScriptedUserDialogs::Fail{QStringLiteral("No display.")});
    EXPECT_FALSE(guard.run([] { throw Error(QStringLiteral("Disk full.")); }));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Error - Disk full.")});
}

TEST(HandlerGuard, ASlotFailsOnceAndTheButtonGoesOnWorking) {
    test::ScriptedUserDialogs dialogs;
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    const HandlerGuard guard(dialogs, &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, &window, guard.slot([&clicks] {
        if (++clicks == 1)
            throw Error(QStringLiteral("The settings file could not be written."));
    }));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // One answer serves both clicks: the second click must show nothing.
    dialogs.push(Answer::Ok);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Error - The settings file could not be written.")});
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST(HandlerGuard, ASlotTakesTheSignalsArgumentsItAsksFor) {
    test::ScriptedUserDialogs dialogs;
    QSpinBox box;
    const HandlerGuard guard(dialogs, &box);
    // A spin box starts with the range 0 to 99, so -1 cannot come from the signal.
    int seen = -1;
    QObject::connect(&box, &QSpinBox::valueChanged, &box,
                     guard.slot<int>([&seen](int value) { seen = value; }));
    box.setValue(7);
    EXPECT_EQ(seen, 7);
}

// A window's controls are destroyed after its members: a signal they send then must find no handler.
TEST(HandlerGuard, NothingRunsOnceTheGuardIsGone) {
    test::ScriptedUserDialogs dialogs;
    QSpinBox box;
    auto guard = std::make_unique<HandlerGuard>(dialogs, &box);
    int calls = 0;
    QObject::connect(&box, &QSpinBox::valueChanged, &box, guard->slot([&calls] { ++calls; }));
    const HandlerGuard::Link link = guard->link();
    box.setValue(1);
    EXPECT_EQ(calls, 1);
    guard.reset();
    // The value has to differ from 1, as the box signals only real changes. The connection still
    // exists, so the count staying at 1 shows that the wrapped handler was skipped.
    box.setValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(link.run([&calls] { ++calls; }));
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace vorlanta::ui
