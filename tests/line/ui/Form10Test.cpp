/*
 * Drives the line window, and the main window's own line entries, through their real Qt widgets
 * and compares the outcome with the fixture project's known numbers. The fixture builds a shown
 * main window on a temporary working directory; a test then opens a project, opens the line window
 * from the main window's menu handler and clicks Start, in that order, because the later helpers
 * need what the earlier ones made. Dialogs are scripted: a reply is queued before the action that
 * asks for it. Results are read back from the widgets, the project session, the shared AppState
 * and the files written.
 */
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "app/ui/Form1.h"
#include "line/LineChart.h"
#include "line/LineFixture.h"
#include "line/ui/Form10.h"
#include "platform/gui/PainterCanvas.h"
#include "platform/ui/CanvasWidget.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

namespace fs = std::filesystem;
using Answer = UserDialogs::Answer;

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class Form10Test : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        // Focus and visibility checks need a window that is really on screen: a child of a hidden
        // window reports isVisible() as false. A failed ASSERT in SetUp skips the test body, but
        // TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The line window is closed and its events are handled while the main form still exists. The
    // session is marked saved before the form goes, so edits a test left behind do not count as
    // unsaved changes at that point.
    void TearDown() override {
        if (window())
            window()->close();
        QApplication::processEvents();
        form->Project().Session().MarkSaved();
        form.reset();
    }
    // Opens a project the way a user does: the builder writes Site.exp with the password from the
    // settings, and the queued path answers the file dialog of eOpen_Click. Messages raised on
    // opening are answered with OK automatically.
    void openProject(const test::ProjectBuilder& builder = test::LineFixture()) {
        const fs::path path = state.Settings.WorkingDirectory / "Site.exp";
        builder.Write(path, state.Settings.DatabasePassword);
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(Text(path));
        form->eOpen_Click();
        // Automatic answers end here and the record is emptied, so a test counts just its own
        // messages and has to script the replies to them.
        dialogs.setAnswerMessagesWithOk(false);
        dialogs.clear();
        ASSERT_TRUE(form->Project().Session().IsOpen());
    }
    // Looked up afresh on each call, so it gives null before the window is opened and after it is
    // deleted. Tests use that to see the window go.
    Form10* window() const { return form->Windows().find<Form10>(QStringLiteral("Form10")); }
    // Throws where SetUp asserts, since ASSERT_* needs a function returning void and this one
    // returns a reference. The test framework reports the exception as a failure of the test.
    Form10& openWindow() {
        form->mnuCalcLine_Click();
        QApplication::processEvents();
        if (!window())
            throw std::runtime_error("no line window");
        return *window();
    }
    // Searches by object name and by type W; the QWidget default is enough for checks of
    // visibility, focus and enabled state. The line window must be open, as window() is
    // dereferenced unchecked.
    template <class W = QWidget> W* control(const char* name) const {
        if (W* found = window()->findChild<W*>(QString::fromLatin1(name)))
            return found;
        throw std::runtime_error(std::string("no control ") + name);
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    // The two windows use the same object names for matching boxes, so Text45 exists in both. This
    // one searches from the main form and gives null, not an exception, when the name is not
    // found.
    QLineEdit* mainBox(const char* name) const {
        return form->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Reads the value stored in the project, not the text in a box, so a test can tell an edit
    // that was stored from one that was merely typed.
    float general(const char* field) const {
        return form->Project().Session().GeneralField(QString::fromLatin1(field)).toFloat();
    }
    // The simulated click is delivered synchronously, so the button's handler has returned before
    // processEvents handles what it left queued. Callers read the results straight after.
    void start() {
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        QApplication::processEvents();
    }

    // Members are built in this order and destroyed in reverse: the temporary directory is in
    // place before AppState is constructed and outlasts it, and form comes last because it is
    // built from state and dialogs.
    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

TEST_F(Form10Test, OpensOnTheBoxesOfTheMainWindowAndStartsARunOverEverySource) {
    openProject();
    // Changed in the main window before the line window exists, so finding 200 there shows that
    // its boxes are filled from the main window's.
    mainBox("Text45")->setText(QStringLiteral("200"));
    Form10& line = openWindow();
    EXPECT_EQ(form->Controls().SSTab1->currentIndex(), 2);
    EXPECT_EQ(box("Text45")->text(), QStringLiteral("200"));
    EXPECT_EQ(QApplication::focusWidget(), box("Text21"));
    EXPECT_EQ(box("Text21")->selectedText(), box("Text21")->text());
    EXPECT_TRUE(control("Slider1")->isVisible());
    test::SaveScreenshot(line, QStringLiteral("Form10TopView.png"));

    start();
    ASSERT_TRUE(line.Run().has_value());
    // From 0 to 200 m in steps of 50 m: 200 / 50 + 1 = 5 points, both ends included.
    EXPECT_EQ(line.PointCount(), 5);
    EXPECT_EQ(line.SourceCount(), 2);
    auto* list = control<QListWidget>("ListView1");
    ASSERT_EQ(list->count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
        // Source colours start at palette entry 1: row 0 takes entry 1 and row 1 takes entry 2.
        const Rgb colour = state.Settings.SourcePalette[static_cast<std::size_t>(i + 1)];
        EXPECT_EQ(list->item(i)->foreground().color(), QColor(colour.red, colour.green, colour.blue));
    }
    EXPECT_TRUE(control("Command2")->isVisible());
    EXPECT_TRUE(control("Command3")->isVisible());
    EXPECT_FALSE(control("Slider1")->isVisible());
    EXPECT_FALSE(control("ProgressBar1")->isVisible());
    EXPECT_EQ(line.windowTitle(), QStringLiteral("Power density"));
    EXPECT_EQ(line.ValueUnitSuffix(), QStringLiteral(" [mW/m2]"));
    EXPECT_NEAR(state.Line.Value(1, 0), .2921403f, 1e-6);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    test::SaveScreenshot(line, QStringLiteral("Form10Chart.png"));

    // A wrong range in the window's own boxes: the message, the results as they were.
    box("Text46")->setText(QStringLiteral("0"));
    dialogs.push(Answer::Ok);
    start();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Wrong data for generate !")});
    EXPECT_EQ(line.PointCount(), 5);
}

// The fixture's line in steps of 1 m: 20,001 points a source, a chart too long to draw between two events.
test::ProjectBuilder LongLineFixture() {
    test::ProjectBuilder builder = test::LineFixture();
    builder.SetGeneral("PointTo", 20000.0f).SetGeneral("PointStep", 1.0f);
    return builder;
}

// The chart of the run drawn in one go on a picture like the window's: what the window shows after Start.
QImage ChartDrawnInOneGo(const QImage& like, const LineRun& run, const std::array<Rgb, 41>& palette) {
    // Size, pixel ratio and dots per metre are copied because text and scaling on a QImage depend
    // on them; with other values the same chart would come out in different pixels. The format
    // counts as well, since comparing images of different formats gives false.
    QImage picture(like.size(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(like.devicePixelRatio());
    picture.setDotsPerMeterX(like.dotsPerMeterX());
    picture.setDotsPerMeterY(like.dotsPerMeterY());
    PainterCanvas canvas(picture);
    DrawLineChart(canvas,
                  {run, std::vector<bool>(static_cast<std::size_t>(run.SourceCount()), true), palette, 6000});
    // The drawing is ended by hand because canvas is still alive when picture is returned.
    canvas.Finish();
    return picture;
}

TEST_F(Form10Test, TheChartOfALongLineIsTheDrawingOfItsRunWhateverPaintsMeanwhile) {
    openProject(LongLineFixture());
    Form10& line = openWindow();
    // Whatever reads the picture while the window lets events through (a paint, a copy) must not change
    // the drawing that results.
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] { (void)line.Picture()->image(); });
    // A timer with interval 0 fires whenever the event queue is processed, so the reader gets its
    // turn at the points where the window lets events through during the drawing.
    reader.start(0);
    start();
    reader.stop();
    ASSERT_TRUE(line.Run().has_value());
    ASSERT_EQ(line.PointCount(), 20001);
    auto* list = control<QListWidget>("ListView1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("A"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("B"));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(line.windowTitle(), QStringLiteral("Power density"));
    const QImage shown = line.Picture()->image();
    // An exact comparison of pixels: a chart drawn in pieces, with reads in between, has to equal
    // the one drawn without a break. The shown picture itself serves as the model for size and
    // density.
    EXPECT_TRUE(shown == ChartDrawnInOneGo(shown, *line.Run(), state.Settings.SourcePalette));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    test::SaveScreenshot(line, QStringLiteral("Form10LongLineChart.png"));
}

// After the run the chart of a long line takes a while: the window keeps painting meanwhile, with the
// run guard still held (every other command waits) and its own controls off; closed meanwhile, it goes
// once the drawing has stopped.
TEST_F(Form10Test, TheWindowLetsEventsThroughWhileTheChartOfALongLineIsDrawn) {
    openProject(LongLineFixture());
    Form10& line = openWindow();
    // The two flags below start true and are combined with AND, so one bad tick spoils them for
    // good. They would also stay true if no tick fell within the drawing, which is why sawDrawing
    // is checked too.
    bool sawDrawing = false;
    bool guardHeld = true;
    bool controlsOff = true;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The drawing phase is recognised from outside: the run has its results, but Command2,
        // shown when the chart is done, is still hidden.
        if (!line.Run() || control("Command2")->isVisible())
            return; // running, or done
        sawDrawing = true;
        guardHeld = guardHeld && state.Runs.Holds(RunKind::Line);
        controlsOff = controlsOff && !control("Command1")->isEnabled() && !control("ListView1")->isEnabled();
    });
    watcher.start(0);
    start();
    watcher.stop();
    EXPECT_TRUE(sawDrawing);
    EXPECT_TRUE(guardHeld);
    EXPECT_TRUE(controlsOff);
    EXPECT_FALSE(state.Runs.Running().has_value());
    EXPECT_TRUE(control("Command1")->isEnabled());
    EXPECT_TRUE(control("ListView1")->isEnabled());
    EXPECT_TRUE(control("Command2")->isVisible());

    // Closed while it draws the chart, in a window opened afresh.
    line.close();
    QApplication::processEvents();
    // processEvents does not deliver deferred deletions, so they are sent explicitly. From here on
    // the reference line is dead, and the rest of the test goes through window().
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window(), nullptr);
    // A new window has no run yet, so results present with Command2 hidden again mean that the
    // chart is being drawn.
    openWindow();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The order of the tests matters: the window may already be gone on a later tick, and
        // control() dereferences window().
        if (window() && window()->Run() && !control("Command2")->isVisible())
            window()->close();
    });
    closer.start(0);
    // The window is closed from inside this click. start() looks the button up before clicking and
    // uses nothing of the window afterwards.
    start();
    closer.stop();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(state.Runs.Running().has_value());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Form10Test, OpensCentredOnTheScreen) {
    openProject();
    Form10& line = openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
    const QRect screen = line.screen()->availableGeometry();
    // The expected corner is half of the spare room. On a screen 1000 wide a frame of 600 starts
    // 200 from the left edge; a frame of 1200 would give -100, which max turns into 0.
    const QRect frame = line.frameGeometry();
    // Centred where it fits; a window wider or taller than the screen keeps its top left corner on it.
    const int left = screen.left() + std::max(0, (screen.width() - frame.width()) / 2);
    const int top = screen.top() + std::max(0, (screen.height() - frame.height()) / 2);
    // The frame's size is the window system's until the window is first shown: half of it is allowed.
    const QRect inner = line.geometry();
    // The tolerance is half of what the frame adds, plus one pixel for rounding: a frame 816 wide
    // around an inner 800 allows 8 + 1 = 9 pixels.
    EXPECT_NEAR(frame.left(), left, (frame.width() - inner.width()) / 2 + 1) << screen.width();
    EXPECT_NEAR(frame.top(), top, (frame.height() - inner.height()) / 2 + 1) << screen.height();
    test::SaveScreenPicture(line, QStringLiteral("Form10_Centred.png"));
}

TEST_F(Form10Test, ExportsTheCheckedSourcesAndKeepsTheRunsDistances) {
    openProject();
    Form10& line = openWindow();
    start();
    // A new step without a run: the export keeps the distances of the run it shows.
    form->Project().Session().SetGeneralField(QStringLiteral("PointStep"), 10.0f);
    // The chosen name ends in .exp, yet the export is read from r.csv: the extension is replaced.
    const fs::path chosen = state.Settings.WorkingDirectory / "r.exp";
    dialogs.push(Text(chosen));
    QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);
    // The rows stay 50 m apart although the project's step is now 10. A has no value at 0 and B
    // none at 200, which leaves an empty field, not a zero. Elsewhere the values fall with the
    // square of the distance: A has 5.258525 at 50 m and a quarter of it, 1.314631, at 100 m; B
    // mirrors A.
    const QByteArray expected =
        "Distance X [m];A [mW/m2];B [mW/m2]\r\n 0;; .3286578\r\n 50; 5.258525; .5842806\r\n"
        " 100; 1.314631; 1.314631\r\n 150; .5842806; 5.258525\r\n 200; .3286578;\r\n\r\n";
    EXPECT_EQ(test::ReadBytes(state.Settings.WorkingDirectory / "r.csv"), expected);

    // B unchecked: one column; the file exists: No keeps it, Yes replaces it.
    control<QListWidget>("ListView1")->item(1)->setCheckState(Qt::Unchecked);
    line.DrawLineChart();
    dialogs.push(Text(chosen));
    // Replies are used in the order pushed: first the file name, then the answer to the overwrite
    // question.
    dialogs.push(Answer::No);
    QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);
    EXPECT_EQ(test::ReadBytes(state.Settings.WorkingDirectory / "r.csv"), expected);
    dialogs.push(Text(chosen));
    dialogs.push(Answer::Yes);
    QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);
    EXPECT_TRUE(test::ReadBytes(state.Settings.WorkingDirectory / "r.csv")
                    .startsWith("Distance X [m];A [mW/m2]\r\n 0;\r\n"));
    // The question names the .csv file that would be replaced, not the .exp name that was chosen.
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("File exists!\r%1\r Overwrite ?")
                                             .arg(Text(state.Settings.WorkingDirectory / "r.csv")));
    // A reply left over would mean that a dialog expected here was not shown.
    EXPECT_TRUE(dialogs.allRepliesUsed());
}

TEST_F(Form10Test, AColourChosenForASourceIsStoredInTheSettingsFile) {
    openProject();
    Form10& line = openWindow();
    start();
    const fs::path ini = state.Settings.WorkingDirectory / "Vorlanta.ini";
    const QByteArray before = test::ReadBytes(ini);
    auto* list = control<QListWidget>("ListView1");
    list->setCurrentRow(1);
    // A cancelled colour dialog must leave the settings file as it was, byte for byte.
    dialogs.push(test::ScriptedUserDialogs::Cancel{});
    line.mnuColor_Click();
    EXPECT_EQ(test::ReadBytes(ini), before);

    dialogs.push(QColor(255, 0, 0));
    line.mnuColor_Click();
    EXPECT_EQ(state.Settings.SourcePalette[2], (Rgb{255, 0, 0}));
    EXPECT_EQ(list->item(1)->foreground().color(), QColor(255, 0, 0));
    const QByteArray after = test::ReadBytes(ini);
    // "[Colors]" takes 8 bytes and its line end 2, so entry 0 starts at header + 10. At 11 bytes
    // an entry, entry 2 starts 22 further on; red is written as 255000000, three digits for each
    // part.
    const qsizetype header = before.indexOf("[Colors]");
    EXPECT_EQ(after.left(header + 10), before.left(header + 10));
    // Lines of 9 digits and LF CR: entry 2 is the third.
    EXPECT_EQ(after.mid(header + 10 + 2 * 11, 11), QByteArray("255000000\n\r"));
    EXPECT_TRUE(after.endsWith("\n\r\r\n"));
}

TEST_F(Form10Test, BoxesStoreWhatIsLeftAndMoveOnWithEnter) {
    openProject();
    openWindow();
    QLineEdit* text55 = box("Text55");
    text55->setFocus(Qt::OtherFocusReason);
    text55->clear();
    QTest::keyClick(text55, Qt::Key_Return);
    EXPECT_EQ(text55->text(), QStringLiteral("0"));
    EXPECT_EQ(QApplication::focusWidget(), box("Text56"));
    EXPECT_EQ(general("Pkt2X"), 0.0f);
    EXPECT_EQ(mainBox("Text55")->text(), QStringLiteral("0"));

    // Pasted text reaches the box as it is; the first comma counts as the decimal point.
    box("Text56")->setText(QStringLiteral("1,5"));
    QTest::keyClick(box("Text56"), Qt::Key_Return);
    EXPECT_FLOAT_EQ(general("Pkt2Y"), 1.5f);
    EXPECT_EQ(mainBox("Text56")->text(), QStringLiteral("1,5"));
    EXPECT_EQ(QApplication::focusWidget(), box("Text44"));
    box("Text44")->setText(QStringLiteral("abc"));
    QTest::keyClick(box("Text44"), Qt::Key_Return);
    EXPECT_EQ(general("PointFrom"), 0.0f);

    // Letters typed are dropped; Enter in the height box goes to Start without starting a run.
    QLineEdit* text47 = box("Text47");
    text47->setFocus(Qt::OtherFocusReason);
    // setText sends no key events and so bypasses the filter on typed characters; the keyClicks
    // that follow go through it.
    text47->setText(QStringLiteral("3"));
    QTest::keyClicks(text47, QStringLiteral("x"));
    EXPECT_EQ(text47->text(), QStringLiteral("3"));
    QTest::keyClick(text47, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control("Command1"));
    EXPECT_FLOAT_EQ(general("PointHeight"), 3.0f);
    EXPECT_FALSE(window()->Run().has_value());

    // A number past the single range: the message, the field as it was.
    box("Text45")->setFocus(Qt::OtherFocusReason);
    // The largest single is about 3.4E38, so 1E39 does not fit.
    box("Text45")->setText(QStringLiteral("1E39"));
    dialogs.push(Answer::Ok);
    // Leaving the box is what stores its text, so the message appears during this call and its
    // reply has to be queued before it.
    box("Text46")->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("Error - ")));
    EXPECT_EQ(general("PointTo"), 200.0f);
}

TEST_F(Form10Test, AMissingPatternIsNamedOnceWhileTheWindowIsOpen) {
    test::ProjectBuilder builder = test::LineFixture();
    builder.source(0).Set("VRPfile", QStringLiteral("nowhere.vlp"));
    openProject(builder);
    // openProject switched automatic answers off again, and the messages here come up while the
    // window opens and the focus moves.
    dialogs.setAnswerMessagesWithOk(true);
    openWindow();
    // Each step leaves the box before it, giving the window repeated chances to name the file
    // again.
    for (const char* name : {"Text54", "Text55", "Text56", "Text44", "Text45", "Text46", "Text47", "Text21"})
        box(name)->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(dialogs.messages().filter(QStringLiteral("nowhere.vlp")).size(), 1);
    // A run names the source and does not start.
    dialogs.clear();
    start();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("File with HRP and VRP not found!")));
    EXPECT_FALSE(window()->Run().has_value());
}

TEST_F(Form10Test, AnotherProjectRefillsTheBoxesAndDropsTheResults) {
    openProject();
    Form10& line = openWindow();
    start();
    // The text is set but the box is not left, so 999 is still unstored when the other project is
    // opened.
    box("Text45")->setText(QStringLiteral("999"));
    test::ProjectBuilder other = test::LineFixture();
    other.SetGeneral("PointTo", 100.0f);
    const fs::path path = state.Settings.WorkingDirectory / "Other.exp";
    other.Write(path, state.Settings.DatabasePassword);
    dialogs.push(Answer::No); // "Save changes to the project?"
    dialogs.push(Text(path));
    dialogs.setAnswerMessagesWithOk(true);
    form->eOpen_Click();
    // Moving the focus through the boxes makes each one store its text on leaving; a leftover 999
    // in Text45 would reach the new project here.
    box("Text44")->setFocus(Qt::OtherFocusReason);
    box("Text45")->setFocus(Qt::OtherFocusReason);
    box("Text46")->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(general("PointTo"), 100.0f); // the old text was not stored
    EXPECT_EQ(box("Text45")->text(), mainBox("Text45")->text());
    EXPECT_FALSE(line.Run().has_value());
    EXPECT_EQ(control<QListWidget>("ListView1")->count(), 0);
}

// --- The main window's entries -------------------------------------------------------------------------

TEST_F(Form10Test, MainWindowRunAndExportOfTheCurrentSource) {
    openProject();
    form->Controls().SSTab1->setCurrentIndex(2);
    dialogs.push(Answer::Ok);
    form->Controls().Text46->setText(QStringLiteral("0"));
    form->Command12_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Wrong data for generate !")});
    form->Controls().Text46->setText(QStringLiteral("50"));
    form->Controls().Text45->setText(QStringLiteral("200"));
    form->Controls().Text44->setText(QStringLiteral("0"));
    form->Command12_Click();
    // Index 2 is the point at 100 m. The stored value is a tenth of the exported one: .1314631
    // here, 1.314631 mW/m2 in the file below.
    EXPECT_NEAR(state.Line.Value(2, 0), .1314631f, 1e-6);
    // The five points take indexes 0 to 4; the one after them reads as zero.
    EXPECT_EQ(state.Line.Value(5, 0), 0.0f);
    EXPECT_NEAR(state.Totals.TotalThermalPublic, .1314631f, 1e-6);
    EXPECT_FLOAT_EQ(state.Project.MaxSourceHeight, 2.0f);
    EXPECT_FALSE(form->Controls().ProgressBar1->isVisible());

    const fs::path chosen = state.Settings.WorkingDirectory / "a.exp";
    dialogs.clear();
    dialogs.push(Text(chosen));
    form->Command15_Click();
    // Unlike the line window's export, this one writes 0, not an empty field, for the point at
    // distance 0.
    EXPECT_EQ(
        test::ReadBytes(state.Settings.WorkingDirectory / "a.csv"),
        QByteArray("Distance [m];S [mW/m2]\r\n 0; 0\r\n 50; 5.258525\r\n 100; 1.314631\r\n 150; .5842806\r\n"
                   " 200; .3286578\r\n\r\n"));
    // An unwritable path: the message, nothing written.
    dialogs.push(Text(state.Settings.WorkingDirectory / "missing" / "a.csv"));
    dialogs.push(Answer::Ok);
    // Clicks the button itself instead of calling the handler, so the connection between them is
    // covered too.
    form->Controls().Command15->click();
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.messages().last().startsWith(QStringLiteral("Error - ")));
}

TEST_F(Form10Test, TheMainWindowsExportWithoutRowsSaysSo) {
    openProject();
    dialogs.push(Answer::Ok);
    form->Command15_Click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The first dialog shown is the message, so the export does not ask for a file name before it
    // finds that there are no rows.
    EXPECT_EQ(dialogs.shown().front().kind, test::ScriptedUserDialogs::Shown::Kind::Message);
}

} // namespace
} // namespace vorlanta::ui
