/*
 * Opens two dialogs on a freshly started state and saves three pictures of them; apart from the
 * start and the windows appearing, nothing is checked, so the pictures need a person's eye.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/Form4.h"
#include "app/ui/frmAbout.h"
#include "program/AppState.h"
#include "program/StartUp.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

// The Options dialog and the about box as they open, for a look at their layout.
TEST(DialogScreenshot, OptionsAndAbout) {
    test::TempWorkingDirectory home;
    AppState state;
    EXPECT_TRUE(RunStartUp(state, {}).isEmpty());
    test::ScriptedUserDialogs dialogs;

    Form4 options(state, dialogs);
    options.show();
    // A window has to be on screen before its picture is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    test::SaveScreenshot(options, QStringLiteral("Form4.png"));

    frmAbout about(state);
    about.showAsSplash(60000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    test::SaveScreenshot(about, QStringLiteral("frmAbout-splash.png"));
    // The same window changes from splash to about box, so it is already exposed.
    about.showAsAbout();
    test::SaveScreenshot(about, QStringLiteral("frmAbout.png"));
}

} // namespace
} // namespace vorlanta::ui
