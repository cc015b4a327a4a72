/*
 * Drives the chart window Form2 through the main window Form1, with real widgets and scripted
 * answers in place of dialogs. Each test writes a project with Sources, loads it with open and has
 * Form1 draw a chart; it then clicks the controls of Form2, found by object name. Results are read
 * from three sides: the shared AppState, the window's last redraw and picture, and the files on
 * disk. Answers must be pushed before the click that asks for them, because the dialog takes its
 * answer during that click.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "app/ui/Form1.h"
#include "charts/ui/Form2.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Twips.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

namespace fs = std::filesystem;

struct Row {
    float distance, fromAntenna, density;
};
const Row kWorkedRows[] = {
    {0, 2.0f, 1500}, {1, 2.9f, 2500}, {5, 5.4f, 400}, {10, 10.2f, 120}, {20, 20.1f, 30}};

// Builds count sources, of which only the first withRows get line points; the rest exist without a
// curve. Densities are divided by the source number so that the curves differ: the 400 of source 1
// is 200 for source 2.
test::ProjectBuilder Sources(int count, int withRows) {
    test::ProjectBuilder builder;
    for (int k = 1; k <= count; ++k) {
        const QString name = QStringLiteral("Src %1").arg(k);
        builder.AddSource(name, k).Set("Fnad", 100.0f).Set("MaxSizeAntenna", 2.0f);
        if (k > withRows)
            continue;
        for (const Row& row : kWorkedRows)
            builder.AddLinePoint(name, row.distance)
                .Set("Odleglosc", row.fromAntenna)
                .Set("FM_S", row.density / static_cast<float>(k));
    }
    return builder;
}

class Form2DistanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        // The tests check isVisible and send mouse events, so they need a window that is really on
        // the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Form2 goes first and its pending events run while Form1 still exists. The session is then
    // marked as saved, so that Form1 is not destroyed with changes outstanding.
    void TearDown() override {
        form->Windows().close(QStringLiteral("Form2"));
        QApplication::processEvents();
        form->Project().Session().MarkSaved();
        form.reset();
    }
    void open(const test::ProjectBuilder& builder) {
        const fs::path path = state.Settings.WorkingDirectory / "Charts.exp";
        // A test may open a project twice; the earlier file is removed so that the builder writes
        // a fresh one.
        fs::remove(path);
        builder.Write(path, state.Settings.DatabasePassword);
        // Messages are confirmed automatically only while the project opens. Afterwards this is
        // switched off and the script cleared, so that a later message shows up in the test that
        // caused it.
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(QString::fromStdString(path.string()));
        form->eOpen_Click();
        dialogs.setAnswerMessagesWithOk(false);
        dialogs.clear();
        ASSERT_TRUE(form->Project().Session().IsOpen());
    }
    void chartFirstSource() {
        form->Controls().SSTab1->setCurrentIndex(1);
        form->Command13_Click();
        QApplication::processEvents();
        ASSERT_NE(chart(), nullptr);
    }
    // Looks the window up on each call, since drawing a new chart can replace it; fetch controls
    // again after chartFirstSource. Returns null while no chart window is open.
    Form2* chart() const { return form->Windows().find<Form2>(QStringLiteral("Form2")); }
    // Needs an open chart window. The result is null if no child has both this name and the type
    // W.
    template <class W> W* control(const char* name) const {
        return chart()->findChild<W*>(QString::fromLatin1(name));
    }
    QListWidget* list() const { return control<QListWidget>("ListView1"); }

    // Members are built in this order and destroyed in reverse: the working directory is there
    // before AppState, and the form, which is handed state and dialogs, goes before both.
    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

TEST_F(Form2DistanceTest, ChartsTheCurrentSourceAndComparesWithTheLimits) {
    open(Sources(1, 1));
    chartFirstSource();
    Form2& window = *chart();
    EXPECT_EQ(window.ChartMode(), Form2::Mode::DistanceChart);
    const CurrentCurve& curve = state.Charts.Current;
    // Showing tab 1 recomputes the first line point (the current one) from the source; the others are
    // charted as stored, the second left out within the validity radius.
    ASSERT_EQ(curve.CurvePointCount, 5);
    // The first density is computed rather than stored, so it is left out here and only bounded
    // below; anything above 400 and up to 500 gives the axis of 500.
    EXPECT_EQ(std::vector<float>(curve.CurveY.begin() + 1, curve.CurveY.end()),
              (std::vector<float>{0, 400, 120, 30}));
    EXPECT_FLOAT_EQ(curve.CurveXMax, 20);
    EXPECT_GT(curve.CurveY[0], 400.0f);
    EXPECT_LT(curve.CurveY[0], 500.0f);
    EXPECT_FLOAT_EQ(curve.CurveYMax, 500);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Power density - Src 1"));
    EXPECT_EQ(window.PictureTwips(), QSize(11000, 6000));
    EXPECT_EQ(window.size(), QSize(Twips(13200), Twips(6470)));
    EXPECT_TRUE(control<QPushButton>("Command1")->isVisible());
    EXPECT_TRUE(control<QPushButton>("Command5")->isVisible());
    EXPECT_FALSE(control<QPushButton>("Command2")->isVisible());

    // Public level 2 W/m2 at 100 MHz over a curve of 500 mW/m2 gives 5 W/m2; occupational 10 W/m2.
    auto* publicBox = control<QCheckBox>("Check1");
    auto* occupationalBox = control<QCheckBox>("Check2");
    // The level of 2000 mW/m2 exceeds the axis of 500 and is rounded up as a float, which takes
    // 2000 to 5000.
    QTest::mouseClick(publicBox, Qt::LeftButton);
    EXPECT_TRUE(publicBox->isChecked());
    EXPECT_FLOAT_EQ(window.LastRedraw().yMaximumMilliwatts, 5000);
    // A mouse click on one box clears the other and redraws with the new level alone.
    QTest::mouseClick(occupationalBox, Qt::LeftButton);
    EXPECT_FALSE(publicBox->isChecked());
    EXPECT_FLOAT_EQ(window.LastRedraw().yMaximumMilliwatts, 10000);
    EXPECT_FLOAT_EQ(window.LastRedraw().mmxY, 10);
    // A key toggles the mark only.
    publicBox->setFocus();
    // The space bar does neither: both boxes end up checked, and LastRedraw still shows the 10000
    // of the click before.
    QTest::keyClick(publicBox, Qt::Key_Space);
    EXPECT_TRUE(publicBox->isChecked());
    EXPECT_TRUE(occupationalBox->isChecked());
    EXPECT_FLOAT_EQ(window.LastRedraw().yMaximumMilliwatts, 10000);

    // Wider keeps 22 : 12; narrower keeps 11000 x 6000; Copy takes the picture.
    window.resize(Twips(15400), Twips(7000));
    QApplication::processEvents();
    // The width is read back from the window because whole pixels may not give exactly 15400
    // twips. The window is 2200 wider than its picture, so about 13200 remain, with a height of
    // about 7200.
    const int wide = ToTwips(window.width()) - 2200;
    EXPECT_EQ(window.PictureTwips(), QSize(wide, static_cast<int>(std::lround(wide / 22.0 * 12.0))));
    // 12000 - 2200 would leave 9800, below the smallest picture width of 11000, so the picture
    // stops shrinking there.
    window.resize(Twips(12000), Twips(7000));
    QApplication::processEvents();
    EXPECT_EQ(window.PictureTwips(), QSize(11000, 6000));
    // Emptied first, so that an image from an earlier copy cannot satisfy the check.
    QApplication::clipboard()->clear();
    control<QPushButton>("Command3")->click();
    EXPECT_EQ(QApplication::clipboard()->image().size(), window.Picture()->image().size());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Form2DistanceTest, MemoryStoresShowsClearsAndOpenEmptiesIt) {
    open(Sources(1, 1));
    chartFirstSource();
    auto* toMemory = control<QPushButton>("Command1");
    // The right button stores the curve just as the left one does further down.
    QTest::mouseClick(toMemory, Qt::RightButton);
    ASSERT_EQ(state.Charts.ChartMemoryCount, 1);
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(list()->isVisible());
    // Showing the memory checks its entries and adds one legend row of 300 to the picture, 6000 to
    // 6300.
    control<QPushButton>("Command2")->click();
    EXPECT_EQ(control<QPushButton>("Command2")->text(), QStringLiteral("Hide Memory"));
    EXPECT_EQ(list()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(chart()->PictureTwips(), QSize(11000, 6300));

    // A new chart window lists the memory unchecked.
    chartFirstSource();
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(control<QPushButton>("Command2")->text(), QStringLiteral("Show Memory"));

    // Clear memory: picture 6000 and window 6470 high, even when wider.
    chart()->resize(Twips(16000), Twips(7000));
    QApplication::processEvents();
    control<QPushButton>("Command4")->click();
    EXPECT_EQ(state.Charts.ChartMemoryCount, 0);
    EXPECT_EQ(chart()->PictureTwips().height(), 6000);
    EXPECT_EQ(chart()->height(), Twips(6470));
    EXPECT_EQ(list()->count(), 0);

    // Open empties the memory and the open window's list.
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    ASSERT_EQ(list()->count(), 1);
    open(Sources(1, 1));
    EXPECT_EQ(state.Charts.ChartMemoryCount, 0);
    // The chart window may or may not survive opening a project; if it does, its list must be
    // empty as well.
    if (chart()) {
        EXPECT_EQ(list()->count(), 0);
    }
}

// A command that draws many charts in a row puts the window's drawing off: the window then lays itself
// out exactly as it does otherwise, and draws the same picture once drawing is no longer put off.
TEST_F(Form2DistanceTest, DrawingPutOffGivesTheSameWindowAndPicture) {
    open(Sources(1, 1));
    chartFirstSource();
    for (int k = 0; k < 3; ++k)
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    ASSERT_EQ(state.Charts.ChartMemoryCount, 3);
    struct Shown {
        QSize window, picture;
        QRect list;
        QImage image;
    };
    // Starts from a newly drawn chart each time, so both runs begin in the same state and differ
    // only in whether the drawing is put off around the click that shows the memory.
    const auto showMemory = [&](bool putOff) {
        chartFirstSource();
        chart()->show();
        QApplication::processEvents();
        if (putOff)
            chart()->PostponeDrawing(true);
        QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
        if (putOff)
            chart()->PostponeDrawing(false);
        QApplication::processEvents();
        return Shown{chart()->size(), chart()->PictureTwips(), list()->geometry(),
                     chart()->Picture()->image()};
    };
    const Shown direct = showMemory(false);
    const Shown putOff = showMemory(true);
    // "Copy" while the drawing is put off copies the chart as it stands, not the picture before it.
    chartFirstSource();
    chart()->show();
    QApplication::processEvents();
    chart()->PostponeDrawing(true);
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    QApplication::clipboard()->clear();
    QTest::mouseClick(control<QPushButton>("Command3"), Qt::LeftButton);
    // Taken before drawing is resumed; later the picture would be up to date anyway and the check
    // would prove nothing.
    const QImage copied = QApplication::clipboard()->image();
    chart()->PostponeDrawing(false);
    // QImage compares unequal when the pixel formats differ, and the clipboard may hand back
    // another format, so the copy is converted first.
    EXPECT_TRUE(copied.convertToFormat(direct.image.format()) == direct.image);
    EXPECT_EQ(putOff.window, direct.window);
    EXPECT_EQ(putOff.picture, direct.picture);
    EXPECT_EQ(putOff.list, direct.list);
    EXPECT_TRUE(putOff.image == direct.image);
    EXPECT_EQ(direct.picture, QSize(11000, 6600)); // three curves: a legend of two rows
}

TEST_F(Form2DistanceTest, ShowAllChartsKeepsEverySourceAndTheLegend) {
    open(Sources(4, 3)); // the fourth source has no rows
    form->Command2_Click();
    QApplication::processEvents();
    ASSERT_NE(chart(), nullptr);
    // Sources 1 and 2 go to the memory and source 3 stays the current curve. The fourth has no
    // rows and adds nothing, so the two stored curves need one legend row.
    EXPECT_EQ(state.Charts.ChartMemoryCount, 2);
    EXPECT_EQ(state.Charts.Current.CurveLabel, QStringLiteral("Src 3"));
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->item(1)->text(), QStringLiteral("Src 2"));
    EXPECT_EQ(list()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(chart()->PictureTwips(), QSize(11000, 6300));
    EXPECT_EQ(chart()->height(), Twips(7620));
    EXPECT_EQ(form->ShownTab(), 1);
    EXPECT_EQ(form->SelectedSourceCaption(), QStringLiteral("Source - Src 1"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    test::SaveScreenshot(*chart(), QStringLiteral("Form2Distance.png"));
    chart()->Picture()->image().save(
        QString::fromStdString((fs::current_path() / "Form2DistancePicture.png").string()));

    // Right click on entry 1, colour (5, 40, 255): only that line of the settings file changes.
    const fs::path ini = state.Settings.WorkingDirectory / "Vorlanta.ini";
    const QByteArray before = test::ReadBytes(ini);
    list()->setCurrentRow(0);
    dialogs.push(QColor(5, 40, 255));
    const QRect entry = list()->visualItemRect(list()->item(0));
    // A list view takes its mouse events on the viewport, and the entry's rectangle is in viewport
    // coordinates too.
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, entry.center());
    // List entries count from 0 and palette colours from 1, so the first entry changes
    // SourcePalette[1].
    EXPECT_EQ(state.Settings.SourcePalette[1], (Rgb{5, 40, 255}));
    const QByteArray after = test::ReadBytes(ini);
    // Each colour part takes three digits with leading zeros: 5, 40 and 255 become 005040255. The
    // fixed width keeps the file size, and at most these nine bytes can differ.
    EXPECT_TRUE(after.contains("005040255\n\r"));
    EXPECT_TRUE(after.endsWith("\n\r\r\n"));
    EXPECT_EQ(after.size(), before.size());
    int differing = 0;
    // Bounded by the shorter file, because a failed size check above does not stop the test.
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
        differing += before[i] != after[i];
    EXPECT_LE(differing, 9);
    // Cancelling the colour dialog must leave the file byte for byte as it was.
    dialogs.push(test::ScriptedUserDialogs::Cancel{});
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, entry.center());
    EXPECT_EQ(test::ReadBytes(ini), after);
}

TEST_F(Form2DistanceTest, ImportsACurveAndRefusesBadFiles) {
    open(Sources(1, 1));
    chartFirstSource();
    const fs::path good = state.Settings.WorkingDirectory / "Other.CSV";
    test::WriteBytes(good, "Distance [m];S [mW/m2]\n 0; 10\n 10; 3000\n 20; 5\n");
    dialogs.push(QString::fromStdString(good.string()));
    control<QPushButton>("Command5")->click();
    ASSERT_EQ(state.Charts.ChartMemoryCount, 1);
    EXPECT_EQ(state.Charts.ChartMemoryLabels[0], QStringLiteral("Other"));
    EXPECT_FLOAT_EQ(state.Charts.ChartMemoryYMax[0], 3000);
    control<QPushButton>("Command2")->click();
    // The stored 3000 lies above the current curve's axis of 500 and is taken as the maximum
    // without rounding.
    EXPECT_FLOAT_EQ(chart()->LastRedraw().yMaximumMilliwatts, 3000);

    const fs::path bad = state.Settings.WorkingDirectory / "bad.csv";
    test::WriteBytes(bad, "h\r\n1 2\r\n");
    // Two answers in the order they are asked for: the path for the file dialog, then OK for the
    // error message.
    dialogs.push(QString::fromStdString(bad.string()));
    dialogs.push(UserDialogs::Answer::Ok);
    control<QPushButton>("Command5")->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().startsWith(QStringLiteral("Error - ")));
    // A refused file leaves both the memory and the list with the one curve from before.
    EXPECT_EQ(state.Charts.ChartMemoryCount, 1);
    EXPECT_EQ(list()->count(), 1);
}

} // namespace
} // namespace vorlanta::ui
