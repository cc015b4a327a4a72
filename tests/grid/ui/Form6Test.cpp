/*
 * Drives the grid window as a user does, with clicks, keys and menu actions on a real main window,
 * and checks the boxes, map pixels, database rows and exported files that result. The fixture
 * writes a project into a temporary folder and opens it through the main window; a test then opens
 * the grid window and starts a run, which takes place inside the click on the start button.
 * Replies to dialogs are queued before the click that asks for them. Code that has to act in the
 * middle of a run is hung on a timer, which fires when the run lets events through. Closed windows
 * are deleted later, so tests deliver the pending deletions themselves before they look.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "grid/GridFixture.h"
#include "grid/GridMap.h"
#include "grid/GridRun.h"
#include "grid/ui/Form11.h"
#include "grid/ui/Form6.h"
#include "platform/gui/PainterCanvas.h"
#include "platform/ui/CanvasWidget.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "view3d/SceneQuads.h"

namespace vorlanta::ui {
namespace {

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look
// alike here. Tests that compare two files therefore check first that one of them has content.
QByteArray FileBytes(const std::filesystem::path& path) {
    QFile file(Text(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main window with the grid's worked case open.
class Form6Test : public ::testing::Test {
protected:
    void SetUp() override { openProject(test::WorkedGridProject()); }
    // Some tests drop the form themselves and build another, so it may be null here. The session
    // is marked saved first, so the form goes with no changes pending.
    void TearDown() override {
        if (form)
            form->Project().Session().MarkSaved();
        form.reset();
    }

    // Writes the project as Site.exp and opens it by the main window's own Open command. A test
    // that calls this a second time drops the old form and removes the old file first. The ASSERT_
    // checks return from this function alone, not from the test that called it.
    void openProject(const test::ProjectBuilder& builder) {
        builder.Write(home() / "Site.exp", state.Settings.DatabasePassword);
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(Text(home() / "Site.exp"));
        form->eOpen_Click();
        ASSERT_TRUE(form->Project().Session().IsOpen());
        // Messages from opening the project are dropped and automatic OK is turned off again, so a
        // test starts with an empty message list and must turn OK on itself where it expects a
        // message.
        dialogs.clear();
        dialogs.setAnswerMessagesWithOk(false);
    }

    std::filesystem::path home() const { return tempHome.path(); }
    ProjectSession& session() const { return form->Project().Session(); }
    // Looks the window up in the main window's registry and gives null when none is open. A closed
    // window is gone from the registry before it is deleted, so null does not mean that the object
    // has ended.
    Form6* window() const { return form->Windows().find<Form6>(QStringLiteral("Form6")); }
    // Opens the window by the main window's button and hands it over active. It throws where it
    // fails, because ASSERT_ cannot be used in a function that returns a value; the exception
    // fails the test.
    Form6* open() {
        QTest::mouseClick(form->Controls().Command3, Qt::LeftButton);
        Form6* opened = window();
        if (!opened)
            throw std::runtime_error("the grid window did not open");
        activate(opened);
        return opened;
    }
    // Makes the window the active one, as a user's click on it does, so that focus changes count.
    static void activate(QWidget* window) {
        QTest::qWait(20); // activations still on their way from the click that opened it
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            throw std::runtime_error("the window did not become active");
    }
    // Finds a control by object name and widget type at any depth below the parent. A wrong name
    // or type throws with the name in the text, so callers can use the pointer without a null
    // check.
    template <class W> W* child(QWidget* parent, const char* name) const {
        if (W* found = parent->findChild<W*>(QString::fromLatin1(name)))
            return found;
        throw std::runtime_error(std::string("no control named ") + name);
    }
    QLineEdit* box(Form6* w, const char* name) const { return child<QLineEdit>(w, name); }
    // The click is delivered directly and the whole run happens inside it. When this returns, the
    // run has finished, stopped, failed or been refused, so results can be read on the next line.
    void start(Form6* w) { QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton); }
    // Types text into a box (its old text replaced) and leaves it with Tab.
    void type(QLineEdit* target, const QString& text) {
        if (QApplication::activeWindow() != target->window())
            activate(target->window());
        target->setFocus(Qt::TabFocusReason);
        target->selectAll();
        // The keys replace the selected text and pass the box's own key filter. Focus is still in
        // the box afterwards; what happens on leaving it comes when focus moves on, for instance
        // with the next call for another box.
        QTest::keyClicks(target, text);
    }
    // The map is laid out in twips, 15 to a pixel, and the division drops the remainder: (800,
    // 7200) reads pixel (53, 480).
    QRgb pixelAtTwips(Form6* w, int x, int y) {
        return child<CanvasWidget>(w, "Picture1")->image().pixel(x / 15, y / 15);
    }
    double general(const char* field) const {
        return session().GeneralField(QString::fromLatin1(field)).toDouble();
    }
    int lineRows() const {
        return session().Database().OpenRecordset(QStringLiteral("SELECT * FROM Systems2"))->RecordCount();
    }
    // Runs `during` once, from inside the run, as soon as `when` holds (checked whenever the run lets
    // events through).
    void duringRun(Form6* w, std::function<bool()> when, std::function<void()> during) {
        // With an interval of 0 the run lets events through as often as it can, so the timer gets
        // its turn between early rows. If the condition does not come true before the run ends,
        // the action is not carried out.
        w->EventIntervalMs = 0;
        auto* timer = new QTimer(w);
        timer->setInterval(0);
        // The two functions are copied into the handler, since the arguments are gone by the time
        // the run starts. Variables that they hold by reference must still live until the run has
        // returned.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, when, during] {
            if (!when())
                return;
            // Stopped before the action, because the action may itself let events through and
            // would otherwise be entered again.
            timer->stop();
            during();
        });
        timer->start();
    }

    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    // Declared last and so destroyed first, while the state and dialogs handed to its constructor
    // still exist.
    std::unique_ptr<Form1> form;
};

TEST_F(Form6Test, WorkedCaseRunShowsItsCellsAndGivesTheLineBack) {
    const Form1Controls& c = form->Controls();
    // The run works through the main window's line and has to put it back. These eight texts, and
    // the totals and pattern below, are taken before the window opens and compared after the run.
    const QString savedLine[8] = {c.Text21->text(), c.Text54->text(), c.Text55->text(), c.Text56->text(),
                                  c.Text44->text(), c.Text45->text(), c.Text46->text(), c.Text47->text()};
    const float totalBefore = state.Totals.TotalThermalPublic;
    const bool patternBefore = state.CurrentPattern.HoldsSourcePattern();
    Form6* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Grid calculations"));
    EXPECT_EQ(box(w, "Text1")->text(), QStringLiteral("20"));
    EXPECT_EQ(box(w, "Text2")->text(), QStringLiteral("10"));
    EXPECT_EQ(box(w, "Text47")->text(), c.Text47->text());
    EXPECT_FALSE(child<QPushButton>(w, "Command4")->isVisible());
    EXPECT_FALSE(child<QProgressBar>(w, "ProgressBar1")->isVisible());
    EXPECT_EQ(w->font(), form->font());

    start(w);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
    const GridResult& result = w->Result();
    // Side 20 at step 10 gives 20/10 + 1 = 3 points a side, at -10, 0 and 10 m. At takes the
    // column first, the expected table the row first.
    ASSERT_EQ(result.cells, 3);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(result.At(k, r), test::kWorkedGridCells[r][k], 2e-6) << "point " << k << " row " << r;
    // The largest cell, 8.216446, is shown to three decimals, and the scale maximum is the round
    // figure above it, 10. Colours on the map are chosen against that 10.
    EXPECT_EQ(box(w, "Text4")->text(), QStringLiteral("8.216"));
    EXPECT_EQ(box(w, "Text3")->text(), QStringLiteral("10"));
    for (const char* name : {"Command2", "Command3", "Command4"})
        EXPECT_TRUE(child<QPushButton>(w, name)->isVisible()) << name;
    EXPECT_TRUE(child<QGroupBox>(w, "Frame2")->isVisible());
    EXPECT_TRUE(child<QPushButton>(w, "Command1")->isVisible());
    EXPECT_FALSE(child<QPushButton>(w, "Command5")->isVisible());

    // Scale 1 against 10: 3.49 in band 300, 6.90 in band 600, 8.22 in band 800, grey within a radius.
    const double cell = 7000.0 / 3;
    // Reads 300 twips in from the left and bottom edges of a cell, clear of its borders. Rows
    // count upwards while y grows downwards: cell (2, 1) is read at x 500 + 4666 + 300 = 5466 and
    // y 7500 - 2333 - 300 = 4866, which is pixel (364, 324).
    const auto at = [&](int k, int r) {
        return QColor(
            pixelAtTwips(w, static_cast<int>(500 + cell * k + 300), static_cast<int>(7500 - cell * r - 300)));
    };
    EXPECT_EQ(at(0, 0), QColor(0, 150, 200));
    EXPECT_EQ(at(1, 0), QColor(255, 150, 0));
    EXPECT_EQ(at(2, 1), QColor(150, 50, 50));
    EXPECT_EQ(at(1, 1), QColor(150, 150, 150));

    // The readout.
    const auto pointAt = [&](int x, int y) {
        const QPointF at(x / 15.0, y / 15.0);
        QMouseEvent move(QEvent::MouseMove, at, child<CanvasWidget>(w, "Picture1")->mapToGlobal(at),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(child<CanvasWidget>(w, "Picture1"), &move);
        return box(w, "Text5")->text();
    };
    // (6000 - 500) / 2333.3 = 2.36 and (7500 - 4005) / 2333.3 = 1.50 give column 2, row 1. At x
    // 4005 the column is 1, a point within a radius, which has no readout. At x 7500 the quotient
    // is exactly 3, past the last column, so the right edge counts as outside.
    EXPECT_EQ(pointAt(6000, 4005), QStringLiteral("8.216"));
    EXPECT_EQ(pointAt(4005, 4005), QString());
    EXPECT_EQ(pointAt(7500, 4005), QString());

    // The main window's line, GeneralData, Systems2 and the heights.
    const QString shown[8] = {c.Text21->text(), c.Text54->text(), c.Text55->text(), c.Text56->text(),
                              c.Text44->text(), c.Text45->text(), c.Text46->text(), c.Text47->text()};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shown[i], savedLine[i]) << "line box " << i;
    EXPECT_EQ(general("PointTo"), 20.0);
    EXPECT_EQ(general("PointStep"), 5.0);
    EXPECT_EQ(general("Pkt2Y"), 1.0);
    // The main line runs to 20 m in steps of 5 m, five points for each of the two sources. The
    // rows must be those of this line and not of a grid row, or the project would be left with
    // results that its own line does not give.
    EXPECT_EQ(lineRows(), 10);
    auto heights = session().Database().OpenRecordset(QStringLiteral("SELECT hodb FROM Systems"));
    for (; !heights->IsEof(); heights->MoveNext())
        EXPECT_EQ(heights->Field(0).toFloat(), 2.0f);
    EXPECT_EQ(state.Totals.TotalThermalPublic, totalBefore);
    EXPECT_EQ(state.CurrentPattern.HoldsSourcePattern(), patternBefore);

    test::SaveScreenshot(*w, QStringLiteral("Form6_WorkedCase.png"));
}

TEST_F(Form6Test, CopyAndCsvExport) {
    Form6* w = open();
    start(w);
    QTest::mouseClick(child<QPushButton>(w, "Command3"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->image(), child<CanvasWidget>(w, "Picture1")->image());

    // The name given ends in .exp, yet the file written is grid.csv: the export puts its own
    // extension in place of the typed one, so the export cannot land on a project file of that
    // name.
    dialogs.push(Text(home() / "grid.exp"));
    QTest::mouseClick(child<QPushButton>(w, "Command4"), Qt::LeftButton);
    // Numbers that are not negative carry a leading blank where the minus sign would stand. A
    // point within a radius leaves its field empty, without even the blank: row 0 has two
    // semicolons in a row, and row 10 ends with one.
    const QByteArray expected = "Total exposure (Public) [%] - Distance Y [m] \\ X [m];-10; 0; 10\r\n"
                                "-10; 3.491989; 6.901814; 3.697401\r\n"
                                " 0; 6.901814;; 8.216446\r\n"
                                " 10; 3.697401; 8.216446;\r\n"
                                "\r\n";
    EXPECT_EQ(FileBytes(home() / "grid.csv"), expected);
    EXPECT_FALSE(std::filesystem::exists(home() / "grid.exp"));

    // Boxes edited after the run do not change what is exported; No keeps the file, Yes replaces it.
    type(box(w, "Text1"), QStringLiteral("3000"));
    // Cut to 5 bytes, the file shows by its size whether it was written again: it keeps 5 after No
    // and has the full text after Yes.
    QFile::resize(Text(home() / "grid.csv"), 5);
    // Replies are used in the order they are queued: first the file name, then the answer to the
    // question about replacing the file.
    dialogs.push(Text(home() / "grid.csv"));
    dialogs.push(UserDialogs::Answer::No);
    QTest::mouseClick(child<QPushButton>(w, "Command4"), Qt::LeftButton);
    EXPECT_EQ(FileBytes(home() / "grid.csv").size(), 5);
    EXPECT_TRUE(dialogs.messages().last().startsWith(QStringLiteral("File exists!\r")));
    dialogs.push(Text(home() / "grid.csv"));
    dialogs.push(UserDialogs::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(w, "Command4"), Qt::LeftButton);
    EXPECT_EQ(FileBytes(home() / "grid.csv"), expected);
    // A folder that does not exist: a message, nothing written.
    dialogs.push(Text(home() / "nowhere" / "grid.csv"));
    dialogs.setAnswerMessagesWithOk(true);
    QTest::mouseClick(child<QPushButton>(w, "Command4"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().last().startsWith(QStringLiteral("Error - ")));
    EXPECT_FALSE(child<QProgressBar>(w, "ProgressBar1")->isVisible());
    // A reply left over would mean that a dialog expected above did not appear.
    EXPECT_TRUE(dialogs.allRepliesUsed());
}

TEST_F(Form6Test, StartRefusesBadInputBeforeAnyChange) {
    // The limit applies to points, not metres: side 2001 at step 1 needs 2001/1 + 1 = 2002 points,
    // one too many. Side 1e30 is far beyond what an int can count and must be refused by the same
    // message. A step of 0 would divide by zero.
    const struct {
        const char *side, *step, *message;
    } cases[] = {{"-1", "10", "Wrong data for generate !"},
                 {"20", "0", "Wrong data for generate !"},
                 {"20", "-5", "Wrong data for generate !"},
                 {"2001", "1", "Grid too fine: at most 2001 points a side."},
                 {"1e30", "1", "Grid too fine: at most 2001 points a side."}};
    Form6* w = open();
    dialogs.setAnswerMessagesWithOk(true);
    for (const auto& c : cases) {
        box(w, "Text1")->setText(QString::fromLatin1(c.side));
        box(w, "Text2")->setText(QString::fromLatin1(c.step));
        start(w);
        EXPECT_EQ(dialogs.messages().last(), QString::fromLatin1(c.message)) << c.side << " / " << c.step;
        EXPECT_FALSE(w->GridComputed) << c.side;
        EXPECT_EQ(lineRows(), 0) << c.side;
    }
    // The main window's line made invalid after the window opened.
    box(w, "Text1")->setText(QStringLiteral("20"));
    box(w, "Text2")->setText(QStringLiteral("10"));
    // Text46 is the step of the main window's line. It was valid when the grid window opened, so
    // the start has to check the line again instead of relying on the check made at opening.
    form->Controls().Text46->setText(QStringLiteral("0"));
    start(w);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Wrong data for generate !"));
    EXPECT_FALSE(w->GridComputed);
    EXPECT_EQ(general("Pkt1X"), 0.0);
}

TEST_F(Form6Test, AMissingPatternRefusesStartNamingTheSource) {
    // The open form goes first and its file next, so that openProject can write a project of the
    // same name with the changed source.
    form.reset();
    test::ProjectBuilder builder = test::WorkedGridProject();
    builder.source(1).Set("VRPfile", db::Value(QStringLiteral("gone.vlp")));
    std::filesystem::remove(home() / "Site.exp");
    openProject(builder);
    Form6* w = open();
    dialogs.setAnswerMessagesWithOk(true);
    start(w);
    // openProject has dropped the messages from opening, so the one message counted here comes
    // from the start itself.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("gone.vlp")));
    EXPECT_FALSE(w->GridComputed);
}

TEST_F(Form6Test, StopInRowOneKeepsRowsComputedAndHidesTheResults) {
    Form6* w = open();
    box(w, "Text1")->setText(QStringLiteral("100"));
    box(w, "Text2")->setText(QStringLiteral("10"));
    // Inside the run: every other command is refused and the inputs are locked.
    bool lockedDuringRun = false;
    bool reopenedDuringRun = false;
    duringRun(
        w, [w] { return w->Result().rowsComputed >= 1; },
        [&] {
            // The variables are set inside the run and checked after it. Disabled inputs and a
            // read-only main line matter because the run uses the main window's line until it
            // gives it back.
            lockedDuringRun = !box(w, "Text1")->isEnabled() &&
                              !child<QRadioButton>(w, "Option2")->isEnabled() &&
                              form->Controls().Text21->isReadOnly();
            QTest::mouseClick(form->Controls().Command3, Qt::LeftButton);
            // Outside a run, opening again replaces the window by a fresh one. The same pointer in
            // the registry therefore shows that the command was refused.
            reopenedDuringRun = window() != w;
            QTest::mouseClick(child<QPushButton>(w, "Command5"), Qt::LeftButton);
        });
    start(w);
    EXPECT_TRUE(lockedDuringRun);
    EXPECT_FALSE(reopenedDuringRun);
    EXPECT_TRUE(w->StopRequested);
    EXPECT_TRUE(w->GridComputed);
    // Stop is clicked once row 0 has been counted; row 1 is still completed. Two rows hold values
    // and row 2 keeps its initial 0. Eleven rows were asked for, 100/10 + 1.
    EXPECT_EQ(w->Result().rowsComputed, 2);
    EXPECT_GT(w->Result().At(0, 1), 0.0f);
    EXPECT_EQ(w->Result().At(0, 2), 0.0f);
    // A stopped run counts as computed, yet export is not offered for a grid that is only partly
    // filled.
    EXPECT_FALSE(child<QPushButton>(w, "Command4")->isVisible());
    EXPECT_TRUE(box(w, "Text1")->isEnabled());
    EXPECT_FALSE(form->Controls().Text21->isReadOnly());
    // The map holds the frame and the legend for 1 only.
    EXPECT_EQ(QColor(pixelAtTwips(w, 800, 7200)), QColor(Qt::white));
    EXPECT_EQ(general("PointTo"), 20.0);
    EXPECT_EQ(lineRows(), 10);
}

TEST_F(Form6Test, ClosingDuringARunStopsItAndTheWindowGoesAfterwards) {
    Form6* w = open();
    box(w, "Text1")->setText(QStringLiteral("100"));
    box(w, "Text2")->setText(QStringLiteral("10"));
    // Becomes null when the window is deleted, so the test can ask about the window without
    // touching a pointer that may no longer be valid.
    QPointer<Form6> watched(w);
    duringRun(
        w, [w] { return w->Result().rowsComputed >= 1; }, [w] { w->close(); });
    start(w);
    EXPECT_FALSE(window()) << "a closed window is not the registry's";
    // No event loop runs between the statements of a test, so a deletion put off until later has
    // to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(form->Controls().Text45->text(), QStringLiteral("20"));
    EXPECT_EQ(lineRows(), 10);
}

TEST_F(Form6Test, TheEntries) {
    const Form1Controls& c = form->Controls();
    c.SSTab1->setCurrentIndex(0);
    c.mnuCalcGrid->trigger();
    Form6* first = window();
    ASSERT_TRUE(first);
    EXPECT_EQ(c.SSTab1->currentIndex(), 2);
    EXPECT_EQ(first->focusWidget(), box(first, "Text1"));
    EXPECT_EQ(box(first, "Text1")->selectedText(), QStringLiteral("20"));
    start(first);
    // Watched instead of compared by address, since a new window could be given the memory of the
    // old one.
    QPointer<Form6> watched(first);
    c.nmuSimExpGrid->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull()) << "reopening gives a fresh window";
    ASSERT_TRUE(window());
    EXPECT_FALSE(window()->GridComputed);
}

TEST_F(Form6Test, TheEntriesSayWhyTheyOpenNoWindow) {
    const QString wrongData = QStringLiteral("Wrong data for generate !\r");
    const QString stepText =
        wrongData + QStringLiteral("The distance step on the \"Antenna orientation\" tab is "
                                   "not above 0: set \"step\" to more than 0.");
    const QString rangeText =
        wrongData + QStringLiteral("The distance \"from\" on the \"Antenna orientation\" "
                                   "tab is above \"to\": set \"from\" to at most \"to\".");
    // An empty step counts as 0. The last case shows that negative distances are not what is
    // refused: -1 to -2 fails because -1 is above -2.
    const struct {
        const char *from, *to, *step;
        QString message;
    } cases[] = {{"0", "200", "0", stepText},
                 {"0", "200", "-5", stepText},
                 {"0", "200", "", stepText},
                 {"201", "200", "50", rangeText},
                 {"-1", "-2", "1", rangeText}};
    const Form1Controls& c = form->Controls();
    dialogs.setAnswerMessagesWithOk(true);
    for (const auto& line : cases) {
        for (auto [box, text] :
             {std::pair{c.Text44, line.from}, {c.Text45, line.to}, {c.Text46, line.step}}) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            // The old text is removed by a key of its own, because typing an empty text sends no
            // keys and would leave the box as it was.
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QString::fromLatin1(text));
        }
        // Cleared after the typing, so that just the messages caused by the click are compared.
        dialogs.clear();
        QTest::mouseClick(c.Command3, Qt::LeftButton);
        EXPECT_FALSE(window()) << line.from << " " << line.to << " " << line.step;
        EXPECT_EQ(dialogs.messages(), QStringList{line.message})
            << line.from << " " << line.to << " " << line.step;
    }
    // The menu entries say the same.
    dialogs.clear();
    // The boxes still hold the last case, -1 to -2 with step 1, so both entries give the text
    // about the range.
    c.mnuCalcGrid->trigger();
    c.nmuSimExpGrid->trigger();
    EXPECT_EQ(dialogs.messages(), (QStringList{rangeText, rangeText}));
    EXPECT_FALSE(window());

    // Without a project.
    session().MarkSaved();
    form.reset();
    // A new main window without openProject, so that the three entries meet a session with no
    // project.
    form = std::make_unique<Form1>(state, dialogs);
    form->Form_Load({});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    dialogs.clear();
    QTest::mouseClick(form->Controls().Command3, Qt::LeftButton);
    form->Controls().mnuCalcGrid->trigger();
    form->Controls().nmuSimExpGrid->trigger();
    EXPECT_FALSE(window());
    const QString noProject =
        QStringLiteral("Grid calculations need an open project.\rOpen a project or make a new one first.");
    EXPECT_EQ(dialogs.messages(), (QStringList{noProject, noProject, noProject}));
}

TEST_F(Form6Test, OpensCentredOnTheScreen) {
    Form6* w = open();
    const QRect screen = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    // Centred where it fits; a window wider or taller than the screen keeps its top left corner on it.
    const int left = screen.left() + std::max(0, (screen.width() - frame.width()) / 2);
    const int top = screen.top() + std::max(0, (screen.height() - frame.height()) / 2);
    // The frame's size is the window system's until the window is first shown: half of it is allowed.
    const QRect inner = w->geometry();
    // The integer division may be off by one, hence the 1. A frame 16 pixels wider than its inside
    // would be allowed 8 + 1 = 9 pixels.
    EXPECT_NEAR(frame.left(), left, (frame.width() - inner.width()) / 2 + 1) << screen.width();
    EXPECT_NEAR(frame.top(), top, (frame.height() - inner.height()) / 2 + 1) << screen.height();
    test::SaveScreenPicture(*w, QStringLiteral("Form6_Centred.png"));
}

TEST_F(Form6Test, BoxesFilterKeysMoveOnEnterAndStoreWhenLeft) {
    Form6* w = open();
    EXPECT_EQ(child<QLabel>(w, "Label13")->text(), QStringLiteral("N"));
    EXPECT_EQ(box(w, "Text6")->text(), QStringLiteral("51"));
    EXPECT_EQ(box(w, "Text7")->text(), QStringLiteral("28"));
    EXPECT_EQ(box(w, "Text8")->text(), QStringLiteral("37.2000"));
    EXPECT_EQ(child<QLabel>(w, "Label14")->text(), QStringLiteral("E"));
    EXPECT_EQ(box(w, "Text11")->text(), QStringLiteral("0.0000"));
    EXPECT_EQ(child<QLabel>(w, "Label15")->text(), QString(QChar(0xB0)));
    activate(w);

    // The comma becomes a decimal point and the letter is dropped while typing, so the box holds
    // 1.5 before it is left. Enter then moves to the next box, and the value is in the project.
    type(box(w, "Text1"), QStringLiteral("1,5x"));
    EXPECT_EQ(box(w, "Text1")->text(), QStringLiteral("1.5"));
    QTest::keyClick(box(w, "Text1"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(w, "Text2"));
    EXPECT_EQ(general("SqDim"), 1.5);

    // What an emptied box turns into differs: the step stays empty, the scale maximum becomes 1
    // and the seconds become 0. Enter in the scale box leads to the start button.
    const struct {
        const char* from;
        const char* emptyBecomes;
        const char* to;
    } chain[] = {{"Text2", "", "Text47"}, {"Text3", "1", "Command1"}, {"Text8", "0", "Text9"}};
    for (const auto& link : chain) {
        QLineEdit* from = box(w, link.from);
        // The position boxes sit in a group that is hidden until a run has finished, and a hidden
        // box cannot take focus. The names are compared as strings, not as pointers.
        if (link.from == std::string("Text8"))
            child<QGroupBox>(w, "Frame2")->show();
        from->setFocus(Qt::TabFocusReason);
        from->clear();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(from->text(), QString::fromLatin1(link.emptyBecomes)) << link.from;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(link.to)) << link.from;
    }
    EXPECT_EQ(general("StCal"), 0.0) << "an empty step is stored as 0";
    // Leaving a seconds box stores the position; the label switches the hemisphere.
    box(w, "Text8")->setText(QStringLiteral("37.2"));
    QTest::mouseClick(child<QLabel>(w, "Label13"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(w, "Label13")->text(), QStringLiteral("S"));
    EXPECT_NEAR(general("GeoN"), -51.477, 1e-12);
    QTest::mouseClick(child<QLabel>(w, "Label14"), Qt::LeftButton);
    // Switching east to west must leave the stored latitude alone.
    EXPECT_NEAR(general("GeoN"), -51.477, 1e-12);
    EXPECT_EQ(child<QLabel>(w, "Label14")->text(), QStringLiteral("W"));
}

TEST_F(Form6Test, RedrawsAfterARun) {
    Form6* w = open();
    start(w);
    const double cell = 7000.0 / 3;
    // Reads cell (1, 1), the point within a radius, whose colour depends on which redraw came
    // last.
    const auto centre = [&] {
        return QColor(
            pixelAtTwips(w, static_cast<int>(500 + cell + 300), static_cast<int>(7500 - cell - 300)));
    };
    type(box(w, "Text3"), QStringLiteral("20"));
    box(w, "Text2")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(centre(), QColor(Qt::black)) << "leaving Max scale shows near-field cells black";
    // Choosing another palette redraws with grey again and rebuilds the shared colour table. Entry
    // 1000 stands for a value equal to the scale maximum, so it tells the palettes apart.
    QTest::mouseClick(child<QRadioButton>(w, "Option2"), Qt::LeftButton);
    EXPECT_EQ(centre(), QColor(150, 150, 150));
    EXPECT_EQ(state.ScaleColors[1000], (Rgb{70, 0, 0}));
}

TEST_F(Form6Test, MapExportWritesThePageAndTheOverlay) {
    Form6* w = open();
    start(w);
    QTest::mouseClick(child<QPushButton>(w, "Command6"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    const QByteArray png = FileBytes(home() / "Temp" / "test.png");
    EXPECT_EQ(png.mid(33, 18).toHex().toUpper(), QByteArray("0000000674524E53FFFFFFFFFFFF9EBD4B32"));
    EXPECT_TRUE(std::filesystem::exists(home() / "Temp" / "test.bmp"));
    const QByteArray page = FileBytes(home() / "Temp" / "gm.htm");
    // The page takes the side in hundreds of metres: 20 m gives .2.
    EXPECT_TRUE(page.contains("var szer = 360 / 400750 * .2;"));
    EXPECT_TRUE(page.contains("zoom: 21"));
    Form11* map = form->Windows().find<Form11>(QStringLiteral("Form11"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->MapMessage(),
              QStringLiteral("Map not available: no map service key.\nTo show the map, set the environment "
                             "variable VORLANTA_MAP_KEY to your key for the map service and start the "
                             "program again."))
        << "no key: the files, and the message with what to do";
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Google Maps"));
    EXPECT_EQ(child<QPushButton>(w, "Command4")->isVisible(), true);
    test::SaveScreenshot(*map, QStringLiteral("Form11_NoKey.png"));

    // A square too small for the map: a message, no files.
    std::filesystem::remove(home() / "Temp" / "gm.htm");
    form.reset();
    std::filesystem::remove(home() / "Site.exp");
    test::ProjectBuilder builder = test::WorkedGridProject();
    // The window fills its side and step boxes from these fields, so the small square comes in
    // with the project and no typing is needed. The grid itself is valid, 2 points a side; the map
    // export is what refuses it.
    builder.SetGeneral("SqDim", db::Value(0.01)).SetGeneral("StCal", db::Value(0.01));
    openProject(builder);
    w = open();
    start(w);
    // openProject turned automatic OK off again, and the refusal below shows a message.
    dialogs.setAnswerMessagesWithOk(true);
    QTest::mouseClick(child<QPushButton>(w, "Command6"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Square dimension too small for the map view."));
    EXPECT_FALSE(std::filesystem::exists(home() / "Temp" / "gm.htm"));
}

// Figures typed so large that the map page could not use them: refused before anything is written.
TEST_F(Form6Test, MapExportRefusesFiguresThePageCannotUse) {
    Form6* w = open();
    start(w);
    dialogs.setAnswerMessagesWithOk(true);
    const std::filesystem::path temp = home() / "Temp";
    // Old files are removed before the click, so a file found afterwards was written by this
    // export. The absence of a map window shows that the refusal came before that step too.
    const auto exportRefused = [&](const QString& message, const char* why) {
        std::filesystem::remove(temp / "gm.htm");
        std::filesystem::remove(temp / "test.png");
        dialogs.clear();
        QTest::mouseClick(child<QPushButton>(w, "Command6"), Qt::LeftButton);
        EXPECT_EQ(dialogs.messages(), QStringList{message}) << why;
        EXPECT_FALSE(std::filesystem::exists(temp / "gm.htm")) << why;
        EXPECT_FALSE(std::filesystem::exists(temp / "test.png")) << why;
        EXPECT_FALSE(form->Windows().find<Form11>(QStringLiteral("Form11"))) << why;
    };
    // (A latitude or longitude beyond double precision cannot be typed: storing it is refused.)
    // A scale maximum of 1e306 gives a scale step (M / 10 to four decimals) beyond double precision.
    const QString wrong = QStringLiteral("Wrong data for generate !\r");
    // Written out as 1 and 306 zeros. A tenth of it is 1e305, and keeping four decimals means
    // scaling that by 1e4, to 1e309, above the largest double of about 1.8e308.
    type(box(w, "Text3"), QStringLiteral("1") + QString(306, QLatin1Char('0')));
    // Typing here takes the focus from the scale box, so the new maximum is taken over before the
    // export.
    type(box(w, "Text11"), QStringLiteral("0"));
    exportRefused(wrong + QStringLiteral("\"Max scale\" is not a finite number: set the scale maximum in %."),
                  "max scale");
    type(box(w, "Text3"), QStringLiteral("10"));
    type(box(w, "Text10"), QStringLiteral("0"));
    dialogs.clear();
    QTest::mouseClick(child<QPushButton>(w, "Command6"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "finite figures again: the page";
    EXPECT_TRUE(std::filesystem::exists(temp / "gm.htm"));
    // The map window of the successful export has to be gone, or the next refusal would find it
    // and fail its last check.
    form->Windows().find<Form11>(QStringLiteral("Form11"))->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A square of 1e308 m (a step of 1e306 m keeps the grid small): its side in hundreds of metres is
    // beyond double precision.
    type(box(w, "Text1"), QStringLiteral("1") + QString(308, QLatin1Char('0')));
    type(box(w, "Text2"), QStringLiteral("1") + QString(306, QLatin1Char('0')));
    start(w);
    // The button appears after a completed run: 1e308 / 1e306 + 1 = 101 points are well within the
    // limit, so the start accepts a square that the map export then refuses.
    ASSERT_TRUE(child<QPushButton>(w, "Command6")->isVisible());
    exportRefused(QStringLiteral("Square dimension too large for the map view."), "side 1e308");
    test::SaveScreenshot(*w, QStringLiteral("Form6_HugeSquare.png"));
}

TEST_F(Form6Test, NewAndOpenClearTheWindowAndCloseTheMap) {
    Form6* w = open();
    start(w);
    QTest::mouseClick(child<QPushButton>(w, "Command6"), Qt::LeftButton);
    ASSERT_TRUE(form->Windows().find<Form11>(QStringLiteral("Form11")));
    dialogs.setAnswerMessagesWithOk(true);
    dialogs.push(Text(home() / "Site.exp"));
    // The run changed the project. Marked saved, it is replaced with the file name as the one
    // reply queued.
    session().MarkSaved();
    form->Controls().eOpen->trigger();
    EXPECT_FALSE(w->GridComputed);
    EXPECT_FALSE(child<QPushButton>(w, "Command4")->isVisible());
    // The first point is inside a cell and the second on the corner of the frame, pixel (33, 33),
    // so the frame is wiped along with the cells.
    EXPECT_EQ(QColor(pixelAtTwips(w, 4000, 4000)), QColor(Qt::white));
    EXPECT_EQ(QColor(pixelAtTwips(w, 500, 500)), QColor(Qt::white));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form->Windows().find<Form11>(QStringLiteral("Form11")));
}

TEST_F(Form6Test, RowsPaintedOnceGiveTheFullRepaintsPicture) {
    Form6* w = open();
    box(w, "Text1")->setText(QStringLiteral("60"));
    box(w, "Text2")->setText(QStringLiteral("1.5"));
    start(w);
    const GridResult& result = w->Result();
    // The same run drawn the long way: every row repaints every row so far.
    const QImage drawn = child<CanvasWidget>(w, "Picture1")->image();
    // The reference has to repeat the drawing order exactly, since a text gets darker each time it
    // is drawn over itself. It begins with the frame and the legend for 1, as the map does before
    // the first row.
    const QImage expected = PaintedImage(drawn.width(), drawn.height(), [&](Canvas& canvas) {
        DrawGridFrame(canvas, result.side);
        DrawScaleLegend(canvas, state.ScaleColors, 1.0f, 1, 1, QLatin1Char('.'));
        GridResult sofar = MakeGridResult(result.side, result.step, result.height);
        for (int i = 0; i < result.cells; ++i) {
            // Starting at 0 keeps the -1 of points within a radius out of the maximum. If the rows
            // so far hold nothing above 0, the maximum becomes 1, so that the scale is not zero.
            float m = 0;
            for (int r = 0; r <= i; ++r)
                for (int k = 0; k <= result.cells; ++k)
                    m = std::max(m, result.At(k, r));
            if (m == 0)
                m = 1;
            const float nice = static_cast<float>(NiceScaleMaximum(m));
            for (int r = 0; r <= i; ++r)
                for (int k = 0; k <= result.cells; ++k)
                    sofar.Ref(k, r) = result.At(k, r);
            DrawGridCells(canvas, sofar, state.ScaleColors, nice, 0, i, kNearFieldGrey);
            DrawGridFrame(canvas, result.side);
            DrawScaleLegend(canvas, state.ScaleColors, nice, 0, 1, QLatin1Char('.'));
        }
        // The caption is drawn once, after the last row; inside the loop it would darken with each
        // row.
        canvas.MoveTo(50, 8000 - 250);
        canvas.Print(QStringLiteral("Vorlanta"));
    });
    // Both pictures are brought to one format, so that equal colours give equal pixel values.
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
}

// The rows computed by one worker or by four give the same matrix, picture, boxes, CSV file, overlay, map
// page, 3D quads and main line rows, bit for bit, on a grid of several sources, two of them with embedded
// patterns (two cuts and 3D).
TEST_F(Form6Test, OneWorkerAndFourGiveTheSameResults) {
    form.reset();
    std::filesystem::remove(home() / "Site.exp");
    // Two sources are added to the two of the worked case. Their patterns vary from record to
    // record, so that a worker using the wrong source or direction would show in the values.
    test::ProjectBuilder builder = test::WorkedGridProject();
    test::WorkedGridSource(builder.AddSource(QStringLiteral("C"), 3), -7, 4, 60.0f)
        .WithPattern(test::TwoCutPattern([](int record) { return 0.2f + (record % 37) / 40.0f; }));
    test::WorkedGridSource(builder.AddSource(QStringLiteral("D"), 4), 12, -9, 40.0f)
        .Set("Azymut", db::Value(130.0f))
        .Set("Downtilt", db::Value(4.0f))
        .WithPattern(test::ThreeDPattern([](int phi, int theta) {
            return 0.1f + static_cast<float>((phi * 7 + theta * 3) % 90) / 100.0f;
        }));
    builder.SetGeneral("GeoN", db::Value(52.2297)).SetGeneral("GeoE", db::Value(21.0122));
    openProject(builder);
    struct Run {
        std::vector<float> matrix;
        float maximum = 0;
        QImage picture;
        QString maxScale, maxCumulative;
        QByteArray csv, overlay, page;
        std::vector<SceneQuad> quads, coarseQuads;
        QStringList lineRows;
    };
    // Carries one run through every export and keeps copies, since the window is deleted at the
    // end. The overlay and page are read at once because the next run writes the same two files;
    // the CSV name holds the worker count, so no question about replacing it comes up.
    const auto run = [&](int workers) {
        Form6* w = open();
        w->Workers = workers;
        type(box(w, "Text1"), QStringLiteral("60"));
        type(box(w, "Text2"), QStringLiteral("0.5"));
        start(w);
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
        Run made;
        made.matrix = w->Result().values;
        made.maximum = w->Result().maximum;
        // A copy of its own, independent of the image that belongs to the window.
        made.picture = child<CanvasWidget>(w, "Picture1")->image().copy();
        made.maxScale = box(w, "Text3")->text();
        made.maxCumulative = box(w, "Text4")->text();
        if (workers == 4)
            test::SaveScreenshot(*w, QStringLiteral("Form6_FourWorkers.png"));
        const std::filesystem::path csv = home() / ("grid" + std::to_string(workers) + ".csv");
        dialogs.push(Text(csv));
        QTest::mouseClick(child<QPushButton>(w, "Command4"), Qt::LeftButton);
        made.csv = FileBytes(csv);
        QTest::mouseClick(child<QPushButton>(w, "Command6"), Qt::LeftButton);
        made.overlay = FileBytes(home() / "Temp" / "test.png");
        made.page = FileBytes(home() / "Temp" / "gm.htm");
        // What "3D view" hands the view: the window's result against its "Max scale"; also drawn coarser.
        made.quads = BuildGridSurfaceQuads(w->Result(), made.maxScale.toDouble());
        // At most 25 points a side: the 120 intervals are taken five at a time, which leaves 24 x
        // 24 quads.
        made.coarseQuads = BuildGridSurfaceQuads(w->Result(), made.maxScale.toDouble(), 25);
        auto rows = session().Database().OpenRecordset(QStringLiteral("SELECT * FROM Systems2"));
        for (; !rows->IsEof(); rows->MoveNext()) {
            QStringList fields;
            for (int f = 0; f < rows->FieldCount(); ++f)
                fields << rows->Field(f).toString();
            made.lineRows << fields.join(QLatin1Char('|'));
        }
        if (Form11* map = form->Windows().find<Form11>(QStringLiteral("Form11")))
            map->close();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return made;
    };
    // Bit for bit: every float of every quad, the colour entries included.
    const auto sameQuads = [](const std::vector<SceneQuad>& a, const std::vector<SceneQuad>& b) {
        // Comparing raw bytes is sound as long as the struct is nothing but its 16 floats; padding
        // bytes could differ between equal quads. A field added to the struct stops the build
        // here.
        static_assert(sizeof(SceneQuad) == 16 * sizeof(float), "no padding between the quad's fields");
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(SceneQuad)) == 0;
    };
    const Run one = run(1);
    const Run four = run(4);
    // 60/0.5 + 1 = 121 points a side. The matrix has one more row and column than that, while
    // quads lie between points, 120 a side.
    ASSERT_EQ(one.matrix.size(), 122u * 122u);
    EXPECT_TRUE(one.matrix == four.matrix);
    EXPECT_GT(one.maximum, 0.0f);
    EXPECT_EQ(one.maximum, four.maximum);
    EXPECT_TRUE(one.picture == four.picture);
    EXPECT_EQ(one.maxScale, four.maxScale);
    EXPECT_EQ(one.maxCumulative, four.maxCumulative);
    EXPECT_FALSE(one.csv.isEmpty());
    EXPECT_EQ(one.csv, four.csv);
    EXPECT_FALSE(one.overlay.isEmpty());
    EXPECT_EQ(one.overlay, four.overlay);
    EXPECT_TRUE(one.page.contains("zoom"));
    EXPECT_EQ(one.page, four.page);
    EXPECT_EQ(one.quads.size(), 120u * 120u);
    EXPECT_TRUE(sameQuads(one.quads, four.quads));
    EXPECT_EQ(one.coarseQuads.size(), 24u * 24u);
    EXPECT_TRUE(sameQuads(one.coarseQuads, four.coarseQuads));
    // Four sources with the five points of the main line, 0 to 20 m in steps of 5.
    EXPECT_EQ(one.lineRows.size(), 4 * 5);
    EXPECT_EQ(one.lineRows, four.lineRows);
}

// Closing the window while four workers compute its rows: the run stops after the row being shown, the
// window goes once every worker has ended, and the rows shown stay in the result as after Stop. Nothing of
// the run is written back but the main window's line, as after Stop.
TEST_F(Form6Test, ClosingDuringAFourWorkerRunWaitsForTheWorkers) {
    Form6* w = open();
    w->Workers = 4;
    type(box(w, "Text1"), QStringLiteral("400"));
    type(box(w, "Text2"), QStringLiteral("0.5"));
    QPointer<Form6> watched(w);
    std::vector<float> shownWhenClosed;
    int rowsWhenClosed = -1;
    bool deletedDuringRun = false;
    duringRun(
        w, [w] { return w->Result().rowsComputed >= 3; },
        [&] {
            rowsWhenClosed = w->Result().rowsComputed;
            // The close box, as the window system sends it.
            QCloseEvent closing;
            QApplication::sendEvent(w, &closing);
            // Deliveries of pending deletions are forced while the run is still on the stack. If
            // closing had already asked for the deletion, the window would vanish here, under its
            // own running code and workers.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            deletedDuringRun = watched.isNull();
            // The window may be touched only if it is still there; otherwise the test goes on to
            // report the deletion.
            if (!deletedDuringRun)
                shownWhenClosed = w->Result().values;
        });
    start(w);
    EXPECT_FALSE(deletedDuringRun) << "the window stays while its run lasts";
    // Fatal, because the lines below use the window.
    ASSERT_FALSE(watched.isNull()) << "the window goes only once the run has returned";
    const GridResult& result = w->Result();
    ASSERT_EQ(result.cells, 801);
    EXPECT_GE(rowsWhenClosed, 3);
    EXPECT_LT(result.rowsComputed, result.cells) << "the run stopped";
    EXPECT_GE(result.rowsComputed, rowsWhenClosed);
    EXPECT_LE(result.rowsComputed, rowsWhenClosed + 1) << "at most the row being shown follows";
    // Rows kept: those shown when the window closed hold what they held then; the rows not shown hold 0.
    const std::size_t kept = static_cast<std::size_t>(rowsWhenClosed) * result.Extent();
    ASSERT_GE(shownWhenClosed.size(), kept);
    for (std::size_t i = 0; i < kept; ++i)
        ASSERT_EQ(result.values[i], shownWhenClosed[i]) << "entry " << i;
    // Workers may be ahead of the row being shown. What they computed for later rows must not
    // reach the result, so the remaining entries keep their 0.
    for (std::size_t i = static_cast<std::size_t>(result.rowsComputed) * result.Extent();
         i < result.values.size(); ++i)
        ASSERT_EQ(result.values[i], 0.0f) << "entry " << i;
    EXPECT_FALSE(window()) << "a closed window is not the registry's";
    EXPECT_FALSE(w->GridRunning());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(form->Controls().Text45->text(), QStringLiteral("20"));
    EXPECT_EQ(lineRows(), 10);
    // Another run can start at once: nothing of the closed one holds the run guard.
    Form6* again = open();
    type(box(again, "Text1"), QStringLiteral("20"));
    type(box(again, "Text2"), QStringLiteral("10"));
    start(again);
    EXPECT_EQ(again->Result().rowsComputed, 3);
}

// A row whose calculation fails ends the run with "Error - ...": the project keeps its line and its rows.
TEST_F(Form6Test, AFailingRowEndsTheRunWithItsMessage) {
    Form6* w = open();
    w->Workers = 4;
    box(w, "Text1")->setText(QStringLiteral("100"));
    box(w, "Text2")->setText(QStringLiteral("1"));
    dialogs.setAnswerMessagesWithOk(true);
    // The fault lasts as long as this object, so it needs a name; a temporary would be gone before
    // the run starts.
    const faults::GridRowFailure fault(40, QStringLiteral("Out of memory."));
    start(w);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Error - Out of memory.")});
    // Rows 0 to 39 came before the failing row 40 and are kept. Row 41 may already have been
    // computed by another worker, but rows are taken in order, so it stays 0.
    EXPECT_EQ(w->Result().rowsComputed, 40);
    EXPECT_EQ(w->Result().At(0, 41), 0.0f);
    EXPECT_FALSE(child<QPushButton>(w, "Command4")->isVisible());
    EXPECT_TRUE(child<QPushButton>(w, "Command1")->isVisible());
    // Unlike Stop, a failure does not calculate the main line again: there were no rows before the
    // run and there are none after it, while the line's boxes and height are back.
    EXPECT_EQ(lineRows(), 0);
    EXPECT_EQ(general("PointHeight"), 2.0);
    EXPECT_EQ(form->Controls().Text45->text(), QStringLiteral("20"));
    test::SaveScreenshot(*w, QStringLiteral("Form6_FailedRow.png"));
}

} // namespace
} // namespace vorlanta::ui
