// While one run lets the windows answer, the user's other runs and the project commands New, Open and
// Save are refused with the message of the run under way, issued from inside the run as a user would:
// the line run from "Line calculations", the total exposure from its menu, the grid window's Start and
// "Show all charts".

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "charts/ui/Form2.h"
#include "grid/GridFixture.h"
#include "grid/ui/Form6.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "totalexp/ui/Form5.h"

namespace vorlanta::ui {
namespace {

constexpr int kTabSelectedSource = 1;
constexpr int kTabOrientation = 2;

// Runs `during` once, at the first moment the program lets events through after the main window's entry
// point `entry` was reached: inside the run that entry point starts.
class DuringRunOf : public Form1HookObserver {
public:
    DuringRunOf(Form1& form, std::string entry, std::function<void()> during)
        : form_(form), entry_(std::move(entry)), during_(std::move(during)) {}
    void reached(std::string_view entryPoint) override {
        if (armed_ || entryPoint != entry_)
            return;
        armed_ = true;
        QTimer::singleShot(0, &form_, [this] {
            ran_ = true;
            during_();
        });
    }
    bool ran() const { return ran_; }

private:
    Form1& form_;
    std::string entry_;
    std::function<void()> during_;
    bool armed_ = false;
    bool ran_ = false;
};

// Runs `during` once, when the run that moves `bar` reports its first progress: inside that run. (The
// total exposure lets events through only every few tens of milliseconds, which a small project never
// reaches.)
class DuringProgressOf {
public:
    DuringProgressOf(QProgressBar* bar, std::function<void()> during) {
        connection_ = QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, during](int value) {
            if (ran_ || value <= 0)
                return;
            ran_ = true;
            during();
        });
    }
    ~DuringProgressOf() { QObject::disconnect(connection_); }
    DuringProgressOf(const DuringProgressOf&) = delete;
    DuringProgressOf& operator=(const DuringProgressOf&) = delete;
    bool ran() const { return ran_; }

private:
    QMetaObject::Connection connection_;
    bool ran_ = false;
};

class RunGuardWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WorkedGridProject().Write(projectPath(), state.Settings.DatabasePassword);
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(QString::fromStdString(projectPath().string()));
        c().eOpen->trigger();
        ASSERT_TRUE(form->Project().Session().IsOpen());
        dialogs.clear();
        projectBytes = fileBytes();
    }
    void TearDown() override {
        if (form) {
            form->SetHookObserver(nullptr);
            form->Project().Session().MarkSaved();
        }
        form.reset();
    }

    std::filesystem::path projectPath() const { return tempHome.path() / "Site.exp"; }
    QByteArray fileBytes() const {
        QFile file(QString::fromStdString(projectPath().string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    const Form1Controls& c() const { return form->Controls(); }
    int lineRows() const {
        return form->Project()
            .Session()
            .Database()
            .OpenRecordset(QStringLiteral("SELECT * FROM Systems2"))
            ->RecordCount();
    }
    // A click with the mouse where the button can be seen; a button on a tab not shown is pressed the way
    // its click reaches the program (the run may have switched the tabs under the user).
    static void press(QPushButton* button) {
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->click();
    }
    void lineCalculations() {
        c().SSTab1->setCurrentIndex(kTabOrientation);
        QApplication::processEvents();
        QTest::mouseClick(c().Command12, Qt::LeftButton);
    }
    Form6& openGrid() {
        c().SSTab1->setCurrentIndex(kTabOrientation);
        QApplication::processEvents();
        QTest::mouseClick(c().Command3, Qt::LeftButton);
        Form6* grid = form->Windows().find<Form6>(QStringLiteral("Form6"));
        if (!grid)
            throw std::runtime_error("the grid window did not open");
        grid->EventIntervalMs = 0; // the run lets events through after every source
        return *grid;
    }
    static QPushButton* gridStart(Form6& grid) {
        return grid.findChild<QPushButton*>(QStringLiteral("Command1"));
    }

    // One command a user may give while a run is under way, and what it shows.
    struct Command {
        const char* name;
        std::function<void()> issue;
        QStringList messages;     // what the command showed, filled while the run is under way
        bool otherDialog = false; // a file dialog opened: the command went on
    };
    // The other runs and New, Open and Save; gridWindow: the grid window whose Start is one of them.
    std::vector<Command> commandsBeside(const char* runName, Form6* gridWindow) {
        std::vector<Command> commands;
        const auto add = [&](const char* name, std::function<void()> issue) {
            if (std::string(name) != runName)
                commands.push_back({name, std::move(issue), {}});
        };
        add("line", [this] { press(c().Command12); });
        add("total exposure", [this] { c().nmuSimExpPub->trigger(); });
        if (gridWindow)
            add("grid", [gridWindow] { press(gridStart(*gridWindow)); });
        add("charts", [this] { press(c().Command2); });
        add("New", [this] { c().eNew->trigger(); });
        add("Open", [this] { c().eOpen->trigger(); });
        add("Save", [this] { c().eSave->trigger(); });
        return commands;
    }
    // Gives every command in turn, noting what each showed.
    void issue(std::vector<Command>& commands) {
        for (Command& command : commands) {
            const std::size_t before = dialogs.shown().size();
            command.issue();
            for (std::size_t i = before; i < dialogs.shown().size(); ++i) {
                const test::ScriptedUserDialogs::Shown& shown = dialogs.shown()[i];
                if (shown.kind == test::ScriptedUserDialogs::Shown::Kind::Message)
                    command.messages << shown.text;
                else
                    command.otherDialog = true;
            }
        }
    }
    void expectRefused(const std::vector<Command>& commands, const QString& message) {
        ASSERT_FALSE(commands.empty()) << "nothing was issued during the run";
        for (const Command& command : commands) {
            EXPECT_EQ(command.messages.join(QLatin1Char('|')).toStdString(), message.toStdString())
                << command.name;
            EXPECT_FALSE(command.otherDialog) << command.name;
        }
        // Save wrote nothing and the project is the one opened.
        EXPECT_EQ(fileBytes(), projectBytes);
        EXPECT_EQ(state.Project.ProjectPath, QString::fromStdString(projectPath().string()));
    }

    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
    QByteArray projectBytes;
};

TEST_F(RunGuardWindowsTest, DuringALineRunTheOtherCommandsWait) {
    Form6& grid = openGrid();
    std::vector<Command> commands = commandsBeside("", &grid);
    DuringRunOf during(*form, "Command12_Click", [&] { issue(commands); });
    form->SetHookObserver(&during);
    lineCalculations();
    ASSERT_TRUE(during.ran());
    // Among the commands, "Line calculations" itself: a second line run is refused the same way.
    expectRefused(commands, QStringLiteral("A line calculation is under way."));
    EXPECT_FALSE(grid.GridComputed) << "a grid run started inside the line run";
    EXPECT_EQ(lineRows(), 10);
    EXPECT_FALSE(form->Windows().find<Form5>(QStringLiteral("Form5")));
}

TEST_F(RunGuardWindowsTest, DuringATotalExposureRunTheOtherCommandsWait) {
    lineCalculations(); // the rows the total exposure reads
    ASSERT_EQ(lineRows(), 10);
    Form6& grid = openGrid();
    dialogs.clear();
    std::vector<Command> commands = commandsBeside("total exposure", &grid);
    {
        const DuringProgressOf during(c().ProgressBar2, [&] { issue(commands); });
        c().nmuSimExpPub->trigger();
        ASSERT_TRUE(during.ran());
    }
    expectRefused(commands, QStringLiteral("A calculation is under way."));
    EXPECT_FALSE(grid.GridComputed) << "a grid run started inside the total exposure";
    EXPECT_TRUE(form->Windows().find<Form5>(QStringLiteral("Form5")));
    // A second total exposure waits too.
    std::vector<Command> again{{"total exposure", [this] { c().nmuSimExpOcc->trigger(); }, {}}};
    {
        const DuringProgressOf during(c().ProgressBar2, [&] { issue(again); });
        c().nmuSimExpPub->trigger();
        ASSERT_TRUE(during.ran());
    }
    expectRefused(again, QStringLiteral("A calculation is under way."));
}

// The grid window locks the user's clicks and keys everywhere during its run (Stop excepted): a click on
// "Line calculations" does nothing. A command that gets through all the same (a menu item, a button
// pressed on a tab not shown) is refused.
TEST_F(RunGuardWindowsTest, DuringAGridRunTheOtherCommandsWait) {
    Form6& grid = openGrid();
    std::vector<Command> commands = commandsBeside("grid", nullptr);
    bool screenshotTaken = false;
    auto* poll = new QTimer(&grid);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        if (!grid.findChild<QPushButton*>(QStringLiteral("Command5"))->isVisible())
            return; // Stop is shown while the run is under way
        poll->stop();
        test::SaveScreenshot(grid, QStringLiteral("RunGuard-grid-run-under-way.png"));
        screenshotTaken = true;
        issue(commands);
    });
    poll->start();
    const int rowsBefore = lineRows();
    QTest::mouseClick(gridStart(grid), Qt::LeftButton);
    ASSERT_TRUE(screenshotTaken);
    ASSERT_TRUE(c().Command12->isVisible());
    const QString message = QStringLiteral("A grid calculation is under way.");
    for (const Command& command : commands) {
        if (std::string(command.name) == "line") {
            EXPECT_TRUE(command.messages.isEmpty()) << command.messages.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(command.otherDialog);
        } else {
            EXPECT_EQ(command.messages.join(QLatin1Char('|')).toStdString(), message.toStdString())
                << command.name;
            EXPECT_FALSE(command.otherDialog) << command.name;
        }
    }
    EXPECT_EQ(fileBytes(), projectBytes);
    EXPECT_EQ(grid.Result().rowsComputed, grid.Result().cells) << "the grid run did not finish";
    EXPECT_EQ(rowsBefore, 0);
    EXPECT_EQ(lineRows(), 10); // the grid run's main line only
    EXPECT_FALSE(form->Windows().find<Form5>(QStringLiteral("Form5")));
    EXPECT_FALSE(form->Windows().find<Form2>(QStringLiteral("Form2")));
}

TEST_F(RunGuardWindowsTest, WhileShowAllChartsDrawsTheOtherCommandsWait) {
    lineCalculations(); // the rows the charts show
    ASSERT_EQ(lineRows(), 10);
    Form6& grid = openGrid();
    c().SSTab1->setCurrentIndex(kTabSelectedSource);
    QApplication::processEvents();
    dialogs.clear();
    std::vector<Command> commands = commandsBeside("", &grid);
    DuringRunOf during(*form, "Command2_Click", [&] { issue(commands); });
    form->SetHookObserver(&during);
    QTest::mouseClick(c().Command2, Qt::LeftButton);
    ASSERT_TRUE(during.ran());
    // Among the commands, "Show all charts" itself.
    expectRefused(commands, QStringLiteral("The charts are being drawn."));
    EXPECT_FALSE(grid.GridComputed) << "a grid run started inside Show all charts";
    EXPECT_FALSE(form->Windows().find<Form5>(QStringLiteral("Form5")));
    // Both sources charted: the first kept in the memory, the second the chart shown.
    EXPECT_EQ(state.Charts.ChartMemoryCount, 1);
    ASSERT_TRUE(form->Windows().find<Form2>(QStringLiteral("Form2")));
    EXPECT_EQ(c().SSTab1->currentIndex(), kTabSelectedSource);
}

// Once a run has ended, the commands it refused run again.
TEST_F(RunGuardWindowsTest, AfterARunTheCommandsRunAgain) {
    lineCalculations();
    ASSERT_EQ(lineRows(), 10);
    dialogs.clear();
    c().nmuSimExpPub->trigger();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form->Windows().find<Form5>(QStringLiteral("Form5")));
    Form6& grid = openGrid();
    QTest::mouseClick(gridStart(grid), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(grid.GridComputed);
    dialogs.push(ui::UserDialogs::Answer::No); // "Save changes to the project?" after the grid run
    dialogs.push(QString::fromStdString((tempHome.path() / "Other.exp").string()));
    c().eNew->trigger();
    EXPECT_TRUE(dialogs.allRepliesUsed());
    EXPECT_EQ(state.Project.ProjectPath, QString::fromStdString((tempHome.path() / "Other.exp").string()));
}

} // namespace
} // namespace vorlanta::ui
