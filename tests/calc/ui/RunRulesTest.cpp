// The rules every run shares, met where a user meets them: the main window's "Line calculations"
// button, the grid window's Start and the total-exposure menu. A run names every source whose pattern is
// missing, judges source names as the database does, repairs empty placement fields one way and leaves
// out the same points near a source as the main tab's validity radius says.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "grid/ui/Form6.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "totalexp/TotalExposureState.h"

namespace vorlanta::ui {
namespace {

// Power density (mW/m2) of the fixture source (100 W FM at 100 MHz, no losses, no gain, 2 m high,
// observed 2 m high) d metres away on the level: E = 7.04 sqrt(ERP) / d with ERP 100 W (0.704 V/m at
// 100 m), S = 1000 E^2 / 377.
double DensityAt(double distanceM) {
    const double e = 7.04 * std::sqrt(100.0) / distanceM;
    return 1000.0 * e * e / 377.0;
}
// The public thermal quotient (%) of that density against ICNIRP's 2 W/m2 at 100 MHz.
double PublicQuotient(double distanceM) {
    return 0.1 * DensityAt(distanceM) / 2.0;
}

// One source "A" whose placement fields and pattern file are empty (as rows of older projects hold
// them: read as 0, so it stands at the origin and looks north), observed at 150 m along a line that runs
// east from (-100, 0): the line's points 0, 50, .. 200 m lie at X = -100, -50, .. 100 on the grid's
// middle row (side 200 m, step 50 m).
test::ProjectBuilder EmptyPlacementProject(float frequencyMHz) {
    test::ProjectBuilder builder(0);
    test::SourceSpec& source = builder.AddSource(QStringLiteral("A"), 1);
    source.Set("TypeSystem", db::Value(QStringLiteral("FM")))
        .Set("Pnad", db::Value(100.0f))
        .Set("Fnad", db::Value(frequencyMHz))
        .Set("TluJed", db::Value(0.0f))
        .Set("DlugFid", db::Value(0.0f))
        .Set("TluDod", db::Value(0.0f))
        .Set("ZyskMax", db::Value(0.0f))
        .Set("MaxSizeAntenna", db::Value(1.0f))
        .Set("hant", db::Value(2.0f))
        .Set("Vteta", db::Value(1.0f))
        .Set("Hfi", db::Value(0.0f))
        .Set("Downtilt", db::Value(0.0f))
        .Set("OdlPoziom", db::Value(150.0f));
    for (const char* field : {"OdlX", "OdlY", "Azymut", "KierObl", "hodb", "VRPfile"})
        source.Set(field, db::Value());
    builder.SetGeneral("Pkt1X", db::Value(-100.0f))
        .SetGeneral("Pkt1Y", db::Value(0.0f))
        .SetGeneral("Pkt2X", db::Value(-50.0f))
        .SetGeneral("Pkt2Y", db::Value(0.0f))
        .SetGeneral("PointFrom", db::Value(0.0f))
        .SetGeneral("PointTo", db::Value(200.0f))
        .SetGeneral("PointStep", db::Value(50.0f))
        .SetGeneral("PointHeight", db::Value(2.0f))
        .SetGeneral("SqDim", db::Value(200.0))
        .SetGeneral("StCal", db::Value(50.0));
    return builder;
}

// Two sources named `first` and `second`, with nothing else of note.
test::ProjectBuilder NamedSourcesProject(const QString& first, const QString& second,
                                         const db::Value& firstPattern = db::Value(QStringLiteral(""))) {
    test::ProjectBuilder builder = EmptyPlacementProject(100.0f);
    builder.source(0).Set("System name", db::Value(first)).Set("VRPfile", firstPattern);
    test::SourceSpec& other = builder.AddSource(second, 2);
    for (const char* field : {"Pnad", "Fnad", "MaxSizeAntenna", "hant", "Vteta"})
        other.Set(field, db::Value(1.0f));
    for (const char* field : {"OdlX", "OdlY", "Azymut", "Downtilt", "Hfi", "OdlPoziom"})
        other.Set(field, db::Value(10.0f));
    other.Set("VRPfile", db::Value(QStringLiteral("")));
    return builder;
}

class RunRulesTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (form)
            form->Project().Session().MarkSaved();
        form.reset();
    }
    void openProject(const test::ProjectBuilder& builder) {
        const std::filesystem::path path = tempHome.path() / "Site.exp";
        std::filesystem::remove(path);
        builder.Write(path, state.Settings.DatabasePassword);
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(QString::fromStdString(path.string()));
        QAction* open = form->menuBar()->findChild<QAction*>(QStringLiteral("eOpen"));
        ASSERT_NE(open, nullptr);
        open->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(form->Project().Session().IsOpen());
        dialogs.clear();
    }
    const Form1Controls& c() const { return form->Controls(); }
    // Clicks the tab as the user does.
    void clickTab(int tab) {
        QTabBar* bar = c().SSTab1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QApplication::processEvents();
        if (c().SSTab1->currentIndex() != tab)
            throw std::runtime_error("tab " + std::to_string(tab) + " did not come up");
    }
    ProjectSession& session() const { return form->Project().Session(); }
    // "Line calculations" on the tab "Antenna orientation", clicked with the mouse.
    void clickLineCalculations() {
        clickTab(2);
        QTest::mouseClick(c().Command12, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The grid window opened from the main window and its Start clicked.
    Form6& startGrid() {
        clickTab(2);
        QTest::mouseClick(c().Command3, Qt::LeftButton);
        Form6* grid = form->Windows().find<Form6>(QStringLiteral("Form6"));
        if (!grid)
            throw std::runtime_error("the grid window did not open");
        QTest::mouseClick(grid->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QApplication::processEvents();
        return *grid;
    }
    // "Simultaneous exposure" > "Public" from the main window's menu.
    void totalExposureMenu() {
        QAction* entry = form->findChild<QAction*>(QStringLiteral("nmuSimExpPub"));
        if (!entry)
            throw std::runtime_error("no menu entry nmuSimExpPub");
        entry->trigger();
        QApplication::processEvents();
    }
    int lineRows() const {
        return session().Database().OpenRecordset(QStringLiteral("SELECT * FROM Systems2"))->RecordCount();
    }
    QString messages() const { return dialogs.messages().join(QStringLiteral(" | ")); }

    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

TEST_F(RunRulesTest, ARunRefusedForOneMissingPatternNamesTheSource) {
    openProject(NamedSourcesProject(QStringLiteral("Mast"), QStringLiteral("Roof"),
                                    db::Value(QStringLiteral("gone.vlp"))));
    dialogs.clear();
    clickLineCalculations();
    ASSERT_EQ(dialogs.messages().size(), 1) << messages().toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("Mast: gone.vlp"))) << messages().toStdString();
    EXPECT_EQ(lineRows(), 0);

    dialogs.clear();
    Form6& grid = startGrid();
    ASSERT_EQ(dialogs.messages().size(), 1) << messages().toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("Mast: gone.vlp"))) << messages().toStdString();
    EXPECT_FALSE(grid.GridComputed);
}

TEST_F(RunRulesTest, EveryRunJudgesSourceNamesAsTheDatabaseDoes) {
    // ASCII letters are one name whatever their case; other letters are compared as they are.
    openProject(NamedSourcesProject(QStringLiteral("Site A"), QStringLiteral("site a")));
    clickLineCalculations();
    ASSERT_EQ(dialogs.messages().size(), 1) << messages().toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("the same name: site a"), Qt::CaseInsensitive))
        << messages().toStdString();
    EXPECT_EQ(lineRows(), 0);
    dialogs.clear();
    Form6& grid = startGrid();
    ASSERT_EQ(dialogs.messages().size(), 1) << messages().toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("the same name: site a"), Qt::CaseInsensitive))
        << messages().toStdString();
    EXPECT_FALSE(grid.GridComputed);
    EXPECT_EQ(lineRows(), 0);
    grid.close();
    QApplication::processEvents();

    form.reset();
    openProject(NamedSourcesProject(QString::fromUtf8("Ä"), QString::fromUtf8("ä")));
    clickLineCalculations();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << messages().toStdString();
    EXPECT_EQ(lineRows(), 2 * 5);
    totalExposureMenu();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << messages().toStdString();
    EXPECT_TRUE(state.TotalExposure.LastRun.has_value());
    Form6& second = startGrid();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << messages().toStdString();
    EXPECT_TRUE(second.GridComputed);
}

TEST_F(RunRulesTest, LineGridAndMainTabAgreeOnASourceWithEmptyPlacementFields) {
    // Row k of the grid's middle row and point k of the line lie 100, 50, 0, 50, 100 m from the source;
    // the point at the source lies within its validity radius (the wavelength, 3.00 m).
    const double expected[5] = {PublicQuotient(100), PublicQuotient(50), -1, PublicQuotient(50),
                                PublicQuotient(100)};
    openProject(EmptyPlacementProject(100.0f));
    clickTab(0);
    EXPECT_EQ(c().Text25[0]->text(), QStringLiteral("3.00"));
    EXPECT_NEAR(session().Field(QStringLiteral("ThermalPub")).toDouble(), PublicQuotient(50), 1e-5);
    // KierObl is the calculation's own: the azimuth towards the point.
    for (const char* field : {"OdlX", "OdlY", "Azymut"})
        EXPECT_EQ(session().Field(QString::fromLatin1(field)), db::Value(0.0f)) << field;
    EXPECT_EQ(session().Field(QStringLiteral("VRPfile")), db::Value(QStringLiteral("")));

    clickLineCalculations();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << messages().toStdString();
    totalExposureMenu();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << messages().toStdString();
    ASSERT_TRUE(state.TotalExposure.LastRun.has_value());
    const TotalExposureResult& line = *state.TotalExposure.LastRun;
    ASSERT_EQ(line.PointCount(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(line.CurvePointValid[static_cast<std::size_t>(k)], expected[k] >= 0) << "line point " << k;
        if (expected[k] >= 0) {
            EXPECT_NEAR(line.CurveY[static_cast<std::size_t>(k)], expected[k], 1e-5) << "line point " << k;
        }
    }

    Form6& grid = startGrid();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << messages().toStdString();
    ASSERT_TRUE(grid.GridComputed);
    ASSERT_EQ(grid.Result().cells, 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(grid.Result().At(k, 2), expected[k], 1e-5) << "grid point " << k;
    // Every run leaves the same repaired row: placement fields 0, no pattern file "".
    for (const char* field : {"OdlX", "OdlY", "Azymut", "KierObl"})
        EXPECT_EQ(session().Field(QString::fromLatin1(field)), db::Value(0.0f)) << field;
    EXPECT_EQ(session().Field(QStringLiteral("hodb")), db::Value(2.0f));
    EXPECT_EQ(session().Field(QStringLiteral("VRPfile")), db::Value(QStringLiteral("")));
    test::SaveScreenshot(grid, QStringLiteral("RunRulesEmptyPlacementGrid.png"));
}

TEST_F(RunRulesTest, ANegativeFrequencyHasNoValidityRadiusInAnyRun) {
    // No frequency, no wavelength: the radius is 0, so only the point at the source itself is left out.
    openProject(EmptyPlacementProject(-100.0f));
    clickTab(0);
    EXPECT_EQ(c().Text25[0]->text(), QStringLiteral("0.00"));

    dialogs.setAnswerMessagesWithOk(true); // the run says the source has no reference level
    clickLineCalculations();
    totalExposureMenu();
    ASSERT_TRUE(state.TotalExposure.LastRun.has_value());
    const TotalExposureResult& line = *state.TotalExposure.LastRun;
    ASSERT_EQ(line.PointCount(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(line.CurvePointValid[static_cast<std::size_t>(k)], k != 2) << "line point " << k;

    Form6& grid = startGrid();
    ASSERT_TRUE(grid.GridComputed) << messages().toStdString();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(grid.Result().At(k, 2), k == 2 ? -1.0f : 0.0f) << "grid point " << k;
}

TEST_F(RunRulesTest, TotalExposureOnAWrongLineSaysWhatToSet) {
    openProject(EmptyPlacementProject(100.0f));
    clickLineCalculations();
    ASSERT_TRUE(dialogs.messages().isEmpty()) << messages().toStdString();
    // "from" typed above "to" is stored as it is; the total exposure then has no line to work on.
    QLineEdit* from = c().Text44;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(from, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), from);
    QTest::keyClick(from, Qt::Key_Home);
    QTest::keyClick(from, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(from, QStringLiteral("500"));
    ASSERT_EQ(from->text(), QStringLiteral("500"));
    QTest::mouseClick(c().Text45, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), c().Text45);
    QApplication::processEvents();
    ASSERT_EQ(session().GeneralField(QStringLiteral("PointFrom")).toDouble(), 500.0);
    dialogs.clear();
    totalExposureMenu();
    ASSERT_EQ(dialogs.messages().size(), 1) << messages().toStdString();
    const QStringList lines = dialogs.messages()[0].split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 2) << messages().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Wrong data for generate !"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("from")) && lines[1].contains(QStringLiteral("step")))
        << lines[1].toStdString();
}

} // namespace
} // namespace vorlanta::ui
