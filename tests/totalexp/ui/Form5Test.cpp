#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "app/AppState.h"
#include "app/ui/Form1.h"
#include "line/LineFixture.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Twips.h"
#include "project/ui/ProjectCommands.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "totalexp/ui/Form5.h"

namespace vorlanta::ui {
namespace {

namespace fs = std::filesystem;

class Form5Test : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        if (window())
            window()->close();
        QApplication::processEvents();
        form->Project().Session().MarkSaved();
        form.reset();
    }
    void openProject() {
        const fs::path path = state.Settings.WorkingDirectory / "Site.exp";
        test::LineFixture().Write(path, state.Settings.DatabasePassword);
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(QString::fromStdString(path.string()));
        form->eOpen_Click();
        dialogs.setAnswerMessagesWithOk(false);
        dialogs.clear();
        ASSERT_TRUE(form->Project().Session().IsOpen());
    }
    Form5* window() const { return form->Windows().find<Form5>(QStringLiteral("Form5")); }
    template <class W = QWidget> W* control(const char* name) const {
        if (W* found = window()->findChild<W*>(QString::fromLatin1(name)))
            return found;
        throw std::runtime_error(std::string("no control ") + name);
    }

    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

TEST_F(Form5Test, RefusesWithoutALineRun) {
    form->nmuSimExpPub_Click(); // no project: nothing
    EXPECT_EQ(window(), nullptr);
    openProject();
    dialogs.setAnswerMessagesWithOk(true);
    form->nmuSimExpPub_Click();
    EXPECT_EQ(window(), nullptr);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("Execution of calculation is required")));
}

TEST_F(Form5Test, DrawsTheRunKeepsCurvesAndExportsTheTotals) {
    openProject();
    form->Command12_Click(); // the line run
    form->Project().Session().MoveTo(1);
    form->nmuSimExpPub_Click();
    QApplication::processEvents();
    ASSERT_NE(window(), nullptr);
    Form5& w = *window();
    EXPECT_EQ(form->Project().Session().CurrentPosition(), 1);
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Total exposure - ")));
    EXPECT_EQ(control("Command4")->toolTip(), QStringLiteral("Simultaneous exposure - Public [%]"));
    EXPECT_NEAR(control("Picture1")->width(), Twips(12760), 1);
    EXPECT_NEAR(control("Picture1")->height(), Twips(6224), 2);
    const QList<QLabel*> panels = control<QStatusBar>("StatusBar1")->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* panel : panels)
        texts << panel->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Start point: X = 0; Y = 0"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Any next point: X = 0; Y = 1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("from : 0; to : 200; step : 50")));
    test::SaveScreenshot(w, QStringLiteral("Form5Sources.png"));

    // Memory: stored unchecked without redraw, then shown checked.
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    auto* list = control<QListWidget>("ListView1");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(list->isVisible());
    QTest::mouseClick(control("Command2"), Qt::LeftButton);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(control<QPushButton>("Command2")->text(), QStringLiteral("Hide Memory"));
    QApplication::processEvents();
    test::SaveScreenshot(w, QStringLiteral("Form5Memory.png"));
    const int height = w.height();
    QTest::mouseClick(control("Command5"), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w.height(), height);

    QTest::mouseClick(control("Command4"), Qt::LeftButton);
    EXPECT_EQ(control<QPushButton>("Command4")->text(), QStringLiteral("Show sources"));
    EXPECT_FALSE(w.SourcesShown());

    // Export with the sources hidden: two columns.
    const fs::path csv = state.Settings.WorkingDirectory / "total.csv";
    dialogs.push(QString::fromStdString((state.Settings.WorkingDirectory / "total.exp").string()));
    QTest::mouseClick(control("Command6"), Qt::LeftButton);
    EXPECT_EQ(test::ReadBytes(csv), QByteArray("Distance X [m];Total exposure [%]\r\n 0;\r\n 50; .2921403\r\n"
                                               " 100; .1314631\r\n 150; .2921403\r\n 200;\r\n\r\n"));
    EXPECT_EQ(form->Project().Session().CurrentPosition(), 1);

    // Narrower than 12400 snaps back.
    w.resize(Twips(10000), w.height());
    QApplication::processEvents();
    EXPECT_NEAR(w.width(), Twips(12400), 1);
}

} // namespace
} // namespace vorlanta::ui
