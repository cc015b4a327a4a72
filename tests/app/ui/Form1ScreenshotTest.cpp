#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/Form1.h"
#include "program/AppState.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

// Pictures of the main window for a person to look at.
TEST(Form1Screenshot, MainWindowAtStart) {
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    Form1 form(state, dialogs);
    EXPECT_TRUE(form.Form_Load({}).isEmpty());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    test::SaveScreenshot(form, QStringLiteral("Form1-start.png"));
}

// The three tabs as they stand once a project is open (inputs enabled), for a look at the layout.
TEST(Form1Screenshot, TabsWithInputsEnabled) {
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    Form1 form(state, dialogs);
    form.Form_Load({});
    for (QWidget* control : form.findChildren<QWidget*>())
        control->setEnabled(true);
    for (const char* name : {"Frame5_1", "Frame8", "Frame9", "Frame10", "Frame11", "Check1_1"})
        form.findChild<QWidget*>(QString::fromLatin1(name))->show();
    QTabWidget* tabs = form.Controls().SSTab1;
    tabs->show();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int tab = 0; tab < 3; ++tab) {
        tabs->setCurrentIndex(tab);
        test::SaveScreenshot(form, QStringLiteral("Form1-tab%1.png").arg(tab));
    }
}

} // namespace
} // namespace vorlanta::ui
