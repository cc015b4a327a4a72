// A project command that takes a while (Open, Save of the 1,000-source project) shows how far it has got
// in the main window's status bar and keeps the windows painting; meanwhile every other command is
// refused with the message of the run guard and the user's clicks reach nothing. The bar is hidden and
// the guard let go when the command ends, by a failure as well; a short command never shows the bar.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "platform/db/FaultInjection.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

const QString kRefused = QStringLiteral("A calculation is under way.");

// Watches the status bar's progress bar while a command runs: whether it was ever shown, and once, at
// the first tick of a 10 ms timer that finds it shown (inside the command), runs `during`.
class WhileBarShown : public QObject {
public:
    WhileBarShown(QProgressBar* bar, std::function<void()> during) : bar_(bar), during_(std::move(during)) {
        bar_->installEventFilter(this);
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++ticks_;
            if (ran_ || !bar_->isVisible())
                return;
            ran_ = true;
            if (during_)
                during_();
        });
        timer_.start();
    }
    ~WhileBarShown() override { bar_->removeEventFilter(this); }
    bool shown() const { return shown_; }
    bool ran() const { return ran_; }
    int ticks() const { return ticks_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            shown_ = true;
        return false;
    }

private:
    QProgressBar* bar_;
    std::function<void()> during_;
    QTimer timer_;
    bool shown_ = false;
    bool ran_ = false;
    int ticks_ = 0;
};

class ProjectProgressTest : public ::testing::Test {
protected:
    // The large project is built once for all the tests (it takes seconds); each test opens a copy.
    static void SetUpTestSuite() {
        fixtureDir_ = new QTemporaryDir();
        AppState settings;
        test::ManySourcesWithTwoCutPatterns().Write(LargeFixture(), settings.Settings.DatabasePassword);
    }
    static void TearDownTestSuite() {
        delete fixtureDir_;
        fixtureDir_ = nullptr;
    }
    static std::filesystem::path LargeFixture() {
        return std::filesystem::path(fixtureDir_->path().toStdString()) / "Large.exp";
    }

    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.setAnswerMessagesWithOk(true);
        ASSERT_NE(bar(), nullptr) << "the main window has no progress bar in its status bar";
        // The bar shows from a command's first step: a fast machine opens the large project in under the
        // half second a user waits before it shows. The short command's test keeps the half second.
        form->Project().SetProgressShownAfter(0);
    }
    void TearDown() override {
        if (form)
            form->Project().Session().MarkSaved();
        form.reset();
    }

    const Form1Controls& c() const { return form->Controls(); }
    QProgressBar* bar() const { return form->findChild<QProgressBar*>(QStringLiteral("ProgressBar3")); }
    std::filesystem::path projectPath() const { return tempHome.path() / "Large.exp"; }
    QString projectText() const { return QString::fromStdString(projectPath().string()); }
    QByteArray fileBytes() const {
        QFile file(projectText());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int sourceCount() const { return form->Project().SourcesModel().rowCount(); }
    void copyLargeProject() {
        std::filesystem::copy_file(LargeFixture(), projectPath(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void openLargeProject() {
        copyLargeProject();
        dialogs.push(projectText());
        c().eOpen->trigger();
        ASSERT_TRUE(form->Project().Session().IsOpen())
            << dialogs.messages().join(QStringLiteral(" / ")).toStdString();
        ASSERT_EQ(sourceCount(), 1000);
        dialogs.clear();
    }
    // The message boxes shown since `from` (an index into dialogs.shown()), and whether any other dialog
    // (a file dialog: the command went on) was opened.
    QStringList messagesSince(std::size_t from, bool* otherDialog = nullptr) const {
        QStringList texts;
        for (std::size_t i = from; i < dialogs.shown().size(); ++i) {
            if (dialogs.shown()[i].kind == test::ScriptedUserDialogs::Shown::Kind::Message)
                texts << dialogs.shown()[i].text;
            else if (otherDialog)
                *otherDialog = true;
        }
        return texts;
    }
    // What a user tries with the mouse while the command runs: the File menu and the main window's
    // close box. Neither opens nor closes anything.
    void clickMenuAndClose() {
        QMenuBar* menuBar = form->menuBar();
        QMenu* file = menuBar->findChild<QMenu*>(QStringLiteral("eFile"));
        ASSERT_NE(file, nullptr);
        QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(file->menuAction()).center());
        QApplication::processEvents();
        EXPECT_FALSE(file->isVisible()) << "the File menu opened during the command";
        form->close();
        EXPECT_TRUE(form->isVisible()) << "the main window closed during the command";
    }

    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;

private:
    static inline QTemporaryDir* fixtureDir_ = nullptr;
};

TEST_F(ProjectProgressTest, OpenShowsItsProgressAndEveryOtherCommandWaits) {
    copyLargeProject();
    std::size_t during = 0;
    bool otherDialog = false;
    QStringList refusals;
    WhileBarShown watch(bar(), [&] {
        EXPECT_TRUE(bar()->isVisibleTo(form->statusBar()));
        EXPECT_GT(bar()->maximum(), 0);
        EXPECT_GE(bar()->value(), 0);
        EXPECT_LE(bar()->value(), bar()->maximum());
        during = dialogs.shown().size();
        // A second Open, New, Save and Save as issued as the menu does; each says why it waits.
        c().eOpen->trigger();
        c().eNew->trigger();
        c().eSave->trigger();
        c().eCopy->trigger();
        refusals = messagesSince(during, &otherDialog);
        clickMenuAndClose();
    });
    dialogs.push(projectText());
    c().eOpen->trigger();

    ASSERT_TRUE(watch.ran()) << "the progress bar never showed during Open";
    EXPECT_EQ(refusals, QStringList({kRefused, kRefused, kRefused, kRefused}));
    EXPECT_FALSE(otherDialog) << "a command asked for a file during Open";
    EXPECT_GT(watch.ticks(), 1) << "no timer ran during Open: the window did not paint";
    // The Open itself ended as usual, its bar hidden and the guard let go.
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(state.Runs.Running().has_value());
    ASSERT_TRUE(form->Project().Session().IsOpen());
    EXPECT_EQ(sourceCount(), 1000);
    EXPECT_EQ(state.Project.ProjectPath, projectText());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ProjectProgressTest, SaveShowsItsProgressAndTheSourceCommandsAndRunsWait) {
    openLargeProject();
    const bool reflection = c().Check1[0]->isChecked();
    std::size_t during = 0;
    bool otherDialog = false;
    QStringList refusals;
    WhileBarShown watch(bar(), [&] {
        test::SaveScreenshot(*form, QStringLiteral("Form1-project-progress.png"));
        during = dialogs.shown().size();
        c().eAddSystem->trigger();
        c().eCopySource->trigger();
        c().eDeleteSystem->trigger();
        c().eSave->trigger();
        c().nmuSimExpPub->trigger(); // the total exposure
        refusals = messagesSince(during, &otherDialog);
        // The ground-reflection box takes no click meanwhile.
        QTest::mouseClick(c().Check1[0], Qt::LeftButton);
        clickMenuAndClose();
    });
    dialogs.push(test::ScriptedUserDialogs::Answer::Yes); // "File exists. Overwrite ?"
    c().eSave->trigger();

    ASSERT_TRUE(watch.ran()) << "the progress bar never showed during Save";
    EXPECT_EQ(refusals, QStringList({kRefused, kRefused, kRefused, kRefused, kRefused}));
    EXPECT_FALSE(otherDialog);
    EXPECT_EQ(c().Check1[0]->isChecked(), reflection);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(state.Runs.Running().has_value());
    EXPECT_EQ(sourceCount(), 1000) << "a source command ran during Save";
    // Once the Save has ended, the commands work again.
    c().eAddSystem->trigger();
    EXPECT_EQ(sourceCount(), 1001);
}

TEST_F(ProjectProgressTest, AFailedSaveHidesTheBarAndLetsTheGuardGo) {
    openLargeProject();
    const QByteArray before = fileBytes();
    WhileBarShown watch(bar(), {});
    {
        db::faults::Injection faults;
        faults.FailFileStep(db::faults::FileStep::Rename); // once the new file is complete
        dialogs.push(test::ScriptedUserDialogs::Answer::Yes);
        c().eSave->trigger();
    }
    ASSERT_EQ(dialogs.messages().size(), 2) << dialogs.messages().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(dialogs.messages().back().startsWith(QStringLiteral("Error - ")))
        << dialogs.messages().back().toStdString();
    EXPECT_TRUE(watch.shown()) << "the save failed before it took half a second";
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(state.Runs.Running().has_value());
    EXPECT_EQ(fileBytes(), before);
    ASSERT_TRUE(form->Project().Session().IsOpen());
    c().eAddSystem->trigger();
    EXPECT_EQ(sourceCount(), 1001) << "the source commands stay refused after the failed save";
}

TEST_F(ProjectProgressTest, AFailedOpenHidesTheBarAndLetsTheGuardGo) {
    copyLargeProject();
    WhileBarShown watch(bar(), {});
    {
        db::faults::Injection faults;
        faults.FailWrite(990); // among the results the recompute of every source writes back
        dialogs.push(projectText());
        c().eOpen->trigger();
    }
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().back().startsWith(QStringLiteral("Error - ")));
    EXPECT_TRUE(watch.shown());
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(state.Runs.Running().has_value());
    EXPECT_FALSE(form->Project().Session().IsOpen());
    // Nothing waits for the failed Open any more.
    dialogs.clear();
    dialogs.push(projectText());
    c().eOpen->trigger();
    EXPECT_TRUE(form->Project().Session().IsOpen());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QStringLiteral(" / ")).toStdString();
}

TEST_F(ProjectProgressTest, AShortCommandNeverShowsTheBar) {
    test::ProjectBuilder small;
    small.AddSource(QStringLiteral("Mast"), 1);
    small.AddSource(QStringLiteral("Roof"), 2);
    small.Write(projectPath(), state.Settings.DatabasePassword);
    form->Project().SetProgressShownAfter(500);
    WhileBarShown watch(bar(), {});
    // The bar waits half a second: a command that took that long (a slow build, a loaded machine) may
    // show it, so the check holds for the commands that ended sooner.
    qint64 longestMs = 0;
    const auto timed = [&](QAction* entry) {
        QElapsedTimer clock;
        clock.start();
        entry->trigger();
        longestMs = std::max(longestMs, clock.elapsed());
    };
    dialogs.push(projectText());
    timed(c().eOpen);
    ASSERT_TRUE(form->Project().Session().IsOpen());
    timed(c().eAddSystem);
    dialogs.push(test::ScriptedUserDialogs::Answer::Yes);
    timed(c().eSave);
    EXPECT_EQ(sourceCount(), 3);
    if (longestMs < 450) {
        EXPECT_FALSE(watch.shown()) << "the longest command took " << longestMs << " ms";
    }
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(state.Runs.Running().has_value());
}

// The line window takes the line settings of a project once it is shown: a window activated while Open
// is still under way waits for the Open to end, and then takes the new project's own settings.
TEST_F(ProjectProgressTest, TheLineWindowTakesTheNewProjectsLineOnlyOnceOpenHasEnded) {
    test::ProjectBuilder small(1);
    small.SetGeneral("PointFrom", 11.0f).SetGeneral("PointTo", 50.0f).SetGeneral("PointStep", 1.0f);
    const std::filesystem::path smallPath = tempHome.path() / "Small.exp";
    small.Write(smallPath, state.Settings.DatabasePassword);
    dialogs.push(QString::fromStdString(smallPath.string()));
    c().eOpen->trigger();
    ASSERT_TRUE(form->Project().Session().IsOpen());
    c().mnuCalcLine->trigger();
    QApplication::processEvents();
    auto* line = form->findChild<QWidget*>(QStringLiteral("Form10"));
    if (!line)
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("Form10"))
                line = window;
    ASSERT_NE(line, nullptr);
    auto* from = line->findChild<QLineEdit*>(QStringLiteral("Text44"));
    ASSERT_NE(from, nullptr);
    ASSERT_EQ(from->text(), QStringLiteral("11"));
    dialogs.clear();

    // The user goes back to the main window for Open, ...
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    ASSERT_FALSE(line->isActiveWindow());
    copyLargeProject();
    WhileBarShown watch(bar(), [&] {
        // ... and brings the line window to the front while the Open runs.
        line->activateWindow();
        QApplication::setActiveWindow(line);
        QApplication::processEvents();
    });
    dialogs.push(projectText());
    c().eOpen->trigger();
    ASSERT_TRUE(watch.ran());
    ASSERT_EQ(sourceCount(), 1000);
    const QString mainFrom = form->findChild<QLineEdit*>(QStringLiteral("Text44"))->text();
    ASSERT_NE(mainFrom, QStringLiteral("11"));

    // Back to the main window and to the line window once more.
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    QApplication::setActiveWindow(line);
    for (int waited = 0; waited < 2000 && from->text() != mainFrom; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(from->text(), mainFrom) << "the line window kept the last project's line";
    line->close();
}

} // namespace
} // namespace vorlanta::ui
