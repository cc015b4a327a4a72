/*
 * Opens a new project in a real main window, shrinks the window until its content no longer fits,
 * and checks that a control can be scrolled into view and that the scroll bar goes away at full
 * size.
 */
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

// A window smaller than the tabs (a 1366 x 768 screen with a taskbar, or a larger font) scrolls them:
// every control can still be reached.
TEST(Form1Scroll, WhatDoesNotFitScrolls) {
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    Form1 form(state, dialogs);
    form.Form_Load({});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Queued before the click, so that the scripted dialogs have a file path to answer with.
    dialogs.push(QString::fromStdString((home.path() / "Scroll.exp").string()));
    form.eNew_Click();
    ASSERT_TRUE(form.Project().Session().IsOpen());

    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("Form1Scroll"));
    ASSERT_NE(scroll, nullptr);
    form.resize(1000, 420);
    // Lets the pending layout work run, since the scroll bar is read right after the resize.
    QApplication::processEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);

    QPushButton* button = form.Controls().Command14;
    scroll->ensureWidgetVisible(button);
    QApplication::processEvents();
    // The button's place in viewport coordinates; contains then demands that all of it is visible,
    // not just a corner.
    const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "the bottom of tab 0 scrolls into view";
    test::SaveScreenshot(form, QStringLiteral("Form1-scrolled.png"));

    // At its own size nothing scrolls.
    form.resize(form.sizeHint().expandedTo(QSize(980, 700)));
    QApplication::processEvents();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    form.Project().Session().MarkSaved();
}

} // namespace
} // namespace vorlanta::ui
