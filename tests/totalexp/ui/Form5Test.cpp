/*
 * Drives the total-exposure window through the real main window, with scripted dialogs and a
 * temporary working directory. A test opens a fixture project, makes the line run, starts the
 * totals from a menu entry and then clicks the window's buttons or its memory list. Results are
 * read back from the controls, the pixels of the chart, the shared state and the files on disk.
 * The steps depend on each other: without a project the menu entry does nothing, and without line
 * rows it ends in a message.
 */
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

#include "app/ui/Form1.h"
#include "line/LineFixture.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Twips.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "totalexp/ui/Form5.h"

namespace vorlanta::ui {
namespace {

namespace fs = std::filesystem;

// Holds one main window per test and finds the total-exposure window and its controls by object
// name.
class Form5Test : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The total-exposure window is closed first, and the events are processed so that the closing
    // completes while the main window still exists. Marking the session saved keeps the main
    // window from asking about changes, a question no script would answer.
    void TearDown() override {
        if (window())
            window()->close();
        QApplication::processEvents();
        form->Project().Session().MarkSaved();
        form.reset();
    }
    // Writes the fixture into the working directory and opens it through the menu handler, with
    // the path queued as the answer of the file dialog. The ASSERT at the end leaves only this
    // helper; the calling test would go on.
    void openProject() {
        const fs::path path = state.Settings.WorkingDirectory / "Site.exp";
        test::LineFixture().Write(path, state.Settings.DatabasePassword);
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(QString::fromStdString(path.string()));
        form->eOpen_Click();
        dialogs.setAnswerMessagesWithOk(false);
        // Drops what opening the project has shown, so that a test counts only the messages it
        // causes itself.
        dialogs.clear();
        ASSERT_TRUE(form->Project().Session().IsOpen());
    }
    // The line run, then the total exposure through the given menu entry; the window it shows.
    Form5& showTotals(void (Form1::*menuEntry)()) {
        // The totals read the rows of this line run and are refused without them.
        form->Command12_Click();
        (form.get()->*menuEntry)();
        QApplication::processEvents();
        // Throws because the function returns a reference, and an ASSERT works only in functions
        // returning void.
        if (!window())
            throw std::runtime_error("no total-exposure window");
        return *window();
    }
    // Stores the current curve `curves` times and shows the memory list (every item checked).
    QListWidget& showMemoryOf(int curves) {
        // The curves are stored while the list is hidden, which leaves them unchecked; showing the
        // list with Command2 then checks them.
        for (int i = 0; i < curves; ++i)
            QTest::mouseClick(control("Command1"), Qt::LeftButton);
        QTest::mouseClick(control("Command2"), Qt::LeftButton);
        QApplication::processEvents();
        return *control<QListWidget>("ListView1");
    }
    // A mouse button released over the memory list; the window's handler runs after the list's own.
    void releaseOverList(Qt::MouseButton button, QPoint at) {
        // A list widget receives its mouse events on the viewport, and the rectangles of its items
        // are in viewport coordinates too. The click is a press and a release, so the press may
        // change the selection before the window's handler looks at it.
        QTest::mouseClick(control<QListWidget>("ListView1")->viewport(), button, {}, at);
        QApplication::processEvents();
    }
    // Counts exact matches of red, green and blue. The mask drops the alpha byte, which qRgb sets
    // to 255 and which the image may hold differently.
    int pixelsOf(Rgb colour) {
        const QImage& image = control<CanvasWidget>("Picture1")->image();
        const QRgb wanted = qRgb(colour.red, colour.green, colour.blue);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, y) & 0xffffff) == (wanted & 0xffffff) ? 1 : 0;
        return count;
    }
    fs::path settingsFile() const { return state.Settings.WorkingDirectory / "Vorlanta.ini"; }
    // Looks the window up on each call and gives null while none is open.
    Form5* window() const { return form->Windows().find<Form5>(QStringLiteral("Form5")); }
    // Needs an open window, since it uses window() unchecked. A missing control throws, so the
    // test stops at the wrong name and not at a null pointer.
    template <class W = QWidget> W* control(const char* name) const {
        if (W* found = window()->findChild<W*>(QString::fromLatin1(name)))
            return found;
        throw std::runtime_error(std::string("no control ") + name);
    }

    // Form1 is built on state and dialogs, so they stand before it and are destroyed after it.
    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

TEST_F(Form5Test, RefusesWithoutALineRun) {
    form->nmuSimExpPub_Click(); // no project: nothing
    EXPECT_EQ(window(), nullptr);
    openProject();
    // The refusal comes as a message box, which would fail the test if nothing answered it.
    dialogs.setAnswerMessagesWithOk(true);
    form->nmuSimExpPub_Click();
    EXPECT_EQ(window(), nullptr);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("Execution of calculation is required")));
}

TEST_F(Form5Test, DrawsTheRunKeepsCurvesAndExportsTheTotals) {
    openProject();
    form->Command12_Click(); // the line run
    // Moves off the first source, so that the checks after the run and after the export can show
    // that the position was kept.
    form->Project().Session().MoveTo(1);
    form->nmuSimExpPub_Click();
    QApplication::processEvents();
    ASSERT_NE(window(), nullptr);
    Form5& w = *window();
    EXPECT_EQ(form->Project().Session().CurrentPosition(), 1);
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Total exposure - ")));
    EXPECT_EQ(control("Command4")->toolTip(), QStringLiteral("Simultaneous exposure - Public [%]"));
    EXPECT_NEAR(control("Picture1")->width(), Twips(12760), 1);
    // The height follows from the width: (12760 - 1350) * 12 / 22 = 6223.6 twips.
    EXPECT_NEAR(control("Picture1")->height(), Twips(6224), 2);
    const QList<QLabel*> panels = control<QStatusBar>("StatusBar1")->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* panel : panels)
        texts << panel->text();
    // The panels are searched as a set, so their order in the status bar is not tested.
    EXPECT_TRUE(texts.contains(QStringLiteral("Start point: X = 0; Y = 0"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Any next point: X = 0; Y = 1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("from : 0; to : 200; step : 50")));
    test::SaveScreenshot(w, QStringLiteral("Form5Sources.png"));

    // Memory: stored unchecked without redraw, then shown checked.
    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    auto* list = control<QListWidget>("ListView1");
    ASSERT_EQ(list->count(), 1);
    // Storing a curve neither checks it nor opens the list; the click on Command2 below does both.
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(list->isVisible());
    QTest::mouseClick(control("Command2"), Qt::LeftButton);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(control<QPushButton>("Command2")->text(), QStringLiteral("Hide Memory"));
    QApplication::processEvents();
    test::SaveScreenshot(w, QStringLiteral("Form5Memory.png"));
    // Clearing the memory hides the list but must leave the window at its size, so the height is
    // taken before the click.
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
    // The path is given with .exp, but the export goes to total.csv: the ending is replaced. No
    // such file exists yet, so no question about overwriting has to be scripted.
    dialogs.push(QString::fromStdString((state.Settings.WorkingDirectory / "total.exp").string()));
    QTest::mouseClick(control("Command6"), Qt::LeftButton);
    // The file ends with one line break more than the text built for the totals.
    EXPECT_EQ(test::ReadBytes(csv), QByteArray("Distance X [m];Total exposure [%]\r\n 0;\r\n 50; .2921403\r\n"
                                               " 100; .1314631\r\n 150; .2921403\r\n 200;\r\n\r\n"));
    EXPECT_EQ(form->Project().Session().CurrentPosition(), 1);

    // Narrower than 12400 snaps back.
    w.resize(Twips(10000), w.height());
    // The width is corrected while the resize event is handled, so it can be read only after the
    // events have run.
    QApplication::processEvents();
    EXPECT_NEAR(w.width(), Twips(12400), 1);
}

TEST_F(Form5Test, RightButtonOverACurveRecoloursItInMemoryOnly) {
    openProject();
    showTotals(&Form1::nmuSimExpPub_Click);
    // Without the file, the comparisons of its bytes before and after would prove nothing.
    ASSERT_TRUE(fs::exists(settingsFile()));
    const QByteArray settingsBefore = test::ReadBytes(settingsFile());
    const Rgb first = state.Settings.SourcePalette[1];
    QListWidget& list = showMemoryOf(2);
    ASSERT_EQ(list.count(), 2);
    const Rgb chosen{7, 140, 201};
    // The colour must not occur on the chart yet, or the pixel count after recolouring would say
    // nothing.
    ASSERT_EQ(pixelsOf(chosen), 0);

    // Cancelling the dialog keeps the colour.
    const Rgb second = state.Settings.SourcePalette[2];
    dialogs.push(test::ScriptedUserDialogs::Cancel{});
    // List item 1 belongs to colour 2, because items count from 0 and the curve colours start at
    // 1.
    releaseOverList(Qt::RightButton, list.visualItemRect(list.item(1)).center());
    ASSERT_TRUE(list.item(1)->isSelected());
    EXPECT_EQ(state.Settings.SourcePalette[2], second);

    dialogs.push(QColor(chosen.red, chosen.green, chosen.blue));
    releaseOverList(Qt::RightButton, list.visualItemRect(list.item(1)).center());
    EXPECT_TRUE(dialogs.allRepliesUsed());
    EXPECT_EQ(state.Settings.SourcePalette[2], chosen);
    EXPECT_EQ(state.Settings.SourcePalette[1], first);
    EXPECT_EQ(list.item(1)->foreground().color(), QColor(chosen.red, chosen.green, chosen.blue));
    EXPECT_GT(pixelsOf(chosen), 0); // the curve and its legend line redrawn in the new colour
    // The new colour lives in the shared state only; the settings file must not be written by this
    // action.
    EXPECT_EQ(test::ReadBytes(settingsFile()), settingsBefore);
    test::SaveScreenshot(*window(), QStringLiteral("Form5Recoloured.png"));

    // The shared palette: source 2 of the per-source view takes the colour too.
    QTest::mouseClick(control("Command4"), Qt::LeftButton); // back to the per-source view, sources hidden
    QTest::mouseClick(control("Command4"), Qt::LeftButton); // and shown
    // Source B is drawn with colour 2, the entry just changed from the memory list, so both views
    // take their colours from one palette.
    EXPECT_GT(pixelsOf(chosen), 0);
    EXPECT_EQ(test::ReadBytes(settingsFile()), settingsBefore);
}

TEST_F(Form5Test, ReleaseOverTheListWithNothingSelectedOnlyLaysOut) {
    openProject();
    Form5& w = showTotals(&Form1::nmuSimExpPub_Click);
    const QByteArray settingsBefore = test::ReadBytes(settingsFile());
    QListWidget& list = showMemoryOf(2);
    ASSERT_EQ(list.count(), 2);
    const auto palette = state.Settings.SourcePalette;
    auto* picture = control("Picture1");
    const int pictureWithLegend = picture->height();
    const QRect listBefore = list.geometry();

    // Both boxes cleared from code, which lays nothing out; the release that follows does.
    list.item(0)->setCheckState(Qt::Unchecked);
    list.item(1)->setCheckState(Qt::Unchecked);
    // Clearing the selection leaves item 1 as the current item. A handler that asked for the
    // current item instead of the selected ones would open the colour dialog here.
    list.setCurrentItem(list.item(1));
    list.clearSelection();
    dialogs.clear();
    // Five pixels below the last item, but still inside the viewport, so the list receives the
    // click without hitting an item.
    const QPoint belowTheItems(list.viewport()->width() / 2, list.visualItemRect(list.item(1)).bottom() + 5);
    ASSERT_LT(belowTheItems.y(), list.viewport()->height());
    // The second pass repeats the checks against the same starting sizes, so a layout that moved
    // the list a little further on each release would fail.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        releaseOverList(button, belowTheItems);
        ASSERT_TRUE(list.selectedItems().isEmpty());
        EXPECT_TRUE(dialogs.shown().empty()); // no colour dialog, no message
        EXPECT_EQ(state.Settings.SourcePalette, palette);
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(state.TotalExposure.Memory.TotalMemoryCount(), 2);
        EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(w.MemoryShown());
        EXPECT_TRUE(list.isVisible());
        // No checked curve: the legend row (300 twips) goes, the list moves up by its 310 and keeps its
        // height.
        EXPECT_NEAR(picture->height(), pictureWithLegend - Twips(300), 1);
        EXPECT_NEAR(list.y(), listBefore.y() - Twips(310), 1);
        EXPECT_EQ(list.height(), listBefore.height());
    }
    EXPECT_EQ(test::ReadBytes(settingsFile()), settingsBefore);
}

TEST_F(Form5Test, ToMemoryWithTheListShownAddsAnUncheckedCurve) {
    openProject();
    Form5& w = showTotals(&Form1::nmuSimExpPub_Click);
    QListWidget& list = showMemoryOf(1);
    ASSERT_EQ(list.item(0)->checkState(), Qt::Checked);
    const Rgb marker{3, 201, 77}; // colour 2, not used by anything else on the chart
    // Set before the second curve is stored, because the new item takes colour 2 for its text at
    // that moment.
    state.Settings.SourcePalette[2] = marker;
    const int windowHeight = w.height();
    const int listHeight = list.height();
    const int pictureHeight = control("Picture1")->height();

    QTest::mouseClick(control("Command1"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(state.TotalExposure.Memory.TotalMemoryCount(), 2);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Site"));
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(w.MemoryShown());
    EXPECT_EQ(control<QPushButton>("Command2")->text(), QStringLiteral("Hide Memory"));
    EXPECT_EQ(list.item(1)->foreground().color(), QColor(marker.red, marker.green, marker.blue));
    // One item more: the list and the window grow by one row of 310; the legend keeps its one row.
    EXPECT_NEAR(list.height(), listHeight + Twips(310), 1);
    // The list needs 310 twips per item plus 200, so going from one item to two raises it from 510
    // to 820, and the window follows. The picture depends on the number of checked curves, which
    // is still one.
    EXPECT_NEAR(w.height(), windowHeight + Twips(310), 1);
    EXPECT_EQ(control("Picture1")->height(), pictureHeight);
    EXPECT_EQ(pixelsOf(marker), 0); // not drawn while unchecked

    list.item(1)->setCheckState(Qt::Checked);
    // Checking the box from code redraws nothing; the release does. It lands in the middle of the
    // item, and the next check makes sure that it has not toggled the box again.
    releaseOverList(Qt::LeftButton, list.visualItemRect(list.item(1)).center());
    EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
    EXPECT_GT(pixelsOf(marker), 0);
}

TEST_F(Form5Test, OccupationalRunTitlesTheChartOccupational) {
    openProject();
    Form5& w = showTotals(&Form1::nmuSimExpOcc_Click);
    const QString occupational = QStringLiteral("Simultaneous exposure - Occupational [%]");
    EXPECT_EQ(control("Command4")->toolTip(), occupational);
    ASSERT_TRUE(state.TotalExposure.LastRun.has_value());
    EXPECT_EQ(state.TotalExposure.LastRun->Wariant, 2);
    // A fifth of the public .2921403, as the occupational level is five times higher.
    EXPECT_NEAR(state.TotalExposure.LastRun->CurveY[1], 0.05842806, 1e-7);
    EXPECT_DOUBLE_EQ(state.TotalExposure.LastRun->CurveYMax, 0.1);
    test::SaveScreenshot(w, QStringLiteral("Form5Occupational.png"));

    // The redraws keep it: the memory view and back.
    showMemoryOf(1);
    // The title belongs to the run and not to the view, so switching to the memory and back must
    // not reset it to public.
    EXPECT_EQ(control("Command4")->toolTip(), occupational);
    QTest::mouseClick(control("Command4"), Qt::LeftButton);
    EXPECT_EQ(control("Command4")->toolTip(), occupational);

    // A public run into the same window titles it public again.
    form->nmuSimExpPub_Click();
    QApplication::processEvents();
    // The window is reused, not opened a second time. No new line run is needed either, since both
    // totals read the same line rows.
    ASSERT_EQ(window(), &w);
    EXPECT_EQ(control("Command4")->toolTip(), QStringLiteral("Simultaneous exposure - Public [%]"));
}

TEST_F(Form5Test, AFailedExportSaysErrorAndKeepsWhatWasThere) {
    openProject();
    showTotals(&Form1::nmuSimExpPub_Click);
    const fs::path home = state.Settings.WorkingDirectory;
    const QByteArray old("old contents\r\n");
    test::WriteBytes(home / "old.csv", old);
    // A folder carrying the name of the target file, with a file inside, so it cannot simply be
    // replaced.
    fs::create_directories(home / "total.csv");
    test::WriteBytes(home / "total.csv" / "keep.txt", old);

    struct Case {
        const char* what;
        fs::path chosen;
        bool asksToOverwrite;
    };
    const Case cases[] = {
        {"a path inside a regular file", home / "old.csv" / "x.exp", false},
        {"a folder that does not exist", home / "missing" / "x.exp", false},
        {"a folder where the file goes", home / "total.exp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        // The answers are used in order: first the path, then Yes if the target exists, and last
        // Ok for the error message.
        dialogs.push(QString::fromStdString(c.chosen.string()));
        // total.exp becomes total.csv, which exists as a folder, so the overwrite question comes
        // first and the writing fails only after Yes.
        if (c.asksToOverwrite)
            dialogs.push(ui::UserDialogs::Answer::Yes);
        dialogs.push(ui::UserDialogs::Answer::Ok);
        QTest::mouseClick(control("Command6"), Qt::LeftButton);
        // Together with the message count, this proves that exactly the expected dialogs came up:
        // one message for the error, or two with the question.
        EXPECT_TRUE(dialogs.allRepliesUsed());
        const QStringList messages = dialogs.messages();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.back().startsWith(QStringLiteral("Error - "))) << messages.back().toStdString();
        EXPECT_EQ(messages.size(), c.asksToOverwrite ? 2 : 1);
        EXPECT_EQ(test::ReadBytes(home / "old.csv"), old);
        EXPECT_FALSE(fs::exists(home / "missing"));
        EXPECT_TRUE(fs::is_directory(home / "total.csv"));
        EXPECT_EQ(test::ReadBytes(home / "total.csv" / "keep.txt"), old);
        // A busy cursor set during the export must be taken back on the failure path too, or it
        // would stay over the whole application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Nothing left behind: no half-written temporary beside the targets.
    QStringList files;
    // Looks for csv anywhere in the name, so a temporary with something added before or after the
    // ending is found as well. The folder total.csv is not a regular file and is left out.
    for (const auto& entry : fs::directory_iterator(home))
        if (entry.is_regular_file() && entry.path().filename().string().find("csv") != std::string::npos)
            files << QString::fromStdString(entry.path().filename().string());
    EXPECT_EQ(files, QStringList{QStringLiteral("old.csv")});

    // The window goes on working: the next export writes.
    dialogs.clear();
    // A new name in an existing folder: no question and no message, so the path is the only answer
    // needed.
    dialogs.push(QString::fromStdString((home / "fine.exp").string()));
    QTest::mouseClick(control("Command6"), Qt::LeftButton);
    EXPECT_TRUE(fs::exists(home / "fine.csv"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace
} // namespace vorlanta::ui
