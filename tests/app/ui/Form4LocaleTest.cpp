#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "app/ui/Form4.h"
#include "platform/CLocaleGuard.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

using Answer = UserDialogs::Answer;

// The Options dialog's code box on a desktop whose C locale has a decimal comma: what is typed is read
// with "." as the decimal point all the same.
TEST(Form4Locale, CodeBoxReadsAPointWhateverTheDesktopLocale) {
    // The test command's comma-locale run gives the whole program that locale, as a desktop would.
    if (const char* required = std::getenv("VORLANTA_REQUIRE_DECIMAL_COMMA"); required && *required == '1') {
        EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the run's LC_ALL locale is not installed";
    }
    test::TempWorkingDirectory home;
    AppState state;
    ASSERT_TRUE(RunStartUp(state, {}).isEmpty());
    test::ScriptedUserDialogs dialogs;

    for (const char* locale : test::kCommaLocales) {
        SCOPED_TRACE(locale);
        test::CLocaleGuard guard(locale);
        ASSERT_TRUE(guard.ok()) << guard.problem();
        QPointer<Form4> form = new Form4(state, dialogs, nullptr);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.data()));
        auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* text2 = form->findChild<QLineEdit*>(QStringLiteral("Text2"));
        ASSERT_TRUE(text1 && text2);

        struct Case {
            const char* typed;
            int code; // the separator afterwards; 0 when the box refuses what was typed
        };
        const Case cases[] = {
            {"9.5", 0},  // 9.5 rounds half to even to 10, a line end; read as 9 it would be a tab
            {"9.6", 0},  // 10 again; read as 9 it would be a tab
            {"1.5", 2},  // half to even; read as 1 it would be code 1
            {"12.5", 12} // half to even down
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            state.Settings.CsvSeparatorCode = 59;
            text1->setText(QStringLiteral(";"));
            text2->setText(QStringLiteral("59"));
            dialogs.clear();
            if (c.code == 0)
                dialogs.push(Answer::Ok);
            text2->setFocus();
            text2->selectAll();
            QTest::keyClicks(text2, QString::fromLatin1(c.typed));
            QTest::keyClick(text2, Qt::Key_Tab);
            EXPECT_TRUE(dialogs.allRepliesUsed());
            if (c.code == 0) {
                EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);
                EXPECT_EQ(text2->text(), QStringLiteral("59"));
                EXPECT_EQ(text1->text(), QStringLiteral(";"));
                ASSERT_EQ(dialogs.messages().size(), 1);
                EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("1 to 255")));
            } else {
                EXPECT_EQ(state.Settings.CsvSeparatorCode, c.code);
                EXPECT_EQ(text2->text(), QString::number(c.code));
                EXPECT_TRUE(dialogs.messages().isEmpty());
            }
        }
        delete form.data();
    }
}

} // namespace
} // namespace vorlanta::ui
