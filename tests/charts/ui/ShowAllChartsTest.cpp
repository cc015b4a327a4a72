// What "Show all charts" leaves behind: the chart memory's curves in source order, the last source's
// chart with the memory shown, the first line point of every charted source computed again from its
// source (in the working copy and in its curve), sources without rows passed over, and the main window on
// tab 1 with the first source current. Line rows are matched to their source by name as the line-results
// lookup matches them: ASCII letters without regard to case, a trailing blank counted.

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "charts/ChartMemory.h"
#include "charts/ui/Form2.h"
#include "platform/db/FaultInjection.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "project/ProjectSession.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

namespace fs = std::filesystem;

// A line row as stored: horizontal distance, distance from the antenna, density (mW/m2).
struct Row {
    float distance, fromAntenna, density;
};

class ShowAllChartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form->Windows().close(QStringLiteral("Form2"));
        QApplication::processEvents();
        form->Project().Session().MarkSaved();
        form.reset();
    }
    void open(const test::ProjectBuilder& builder) {
        const fs::path path = state.Settings.WorkingDirectory / "AllCharts.exp";
        fs::remove(path);
        builder.Write(path, state.Settings.DatabasePassword);
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(QString::fromStdString(path.string()));
        form->Controls().eOpen->trigger();
        dialogs.setAnswerMessagesWithOk(false);
        dialogs.clear();
        ASSERT_TRUE(form->Project().Session().IsOpen());
        form->Controls().SSTab1->setCurrentIndex(1);
        QApplication::processEvents();
    }
    void showAllCharts() {
        QTest::mouseClick(form->Controls().Command2, Qt::LeftButton);
        QApplication::processEvents();
    }
    Form2* chart() const { return form->Windows().find<Form2>(QStringLiteral("Form2")); }
    // The stored density of the first line row (in ascending distance) of the rows matching name.
    float firstStoredDensity(const QString& name) {
        auto rows = form->Project().Session().Database().OpenRecordset(
            QStringLiteral("SELECT FM_S FROM Systems2 WHERE Systemname = ? ORDER BY OdlPoziom"), {name});
        return rows->IsEof() ? -1.0f : rows->Field(0).toFloat();
    }
    // Curve k of the memory (from 1) as its x and y.
    std::pair<std::vector<float>, std::vector<float>> memoryCurve(int k) const {
        const ChartMemory& memory = state.Charts;
        const auto start = static_cast<std::size_t>(ChartCurveStart(memory, k));
        const auto count =
            static_cast<std::size_t>(memory.ChartMemoryPointCounts[static_cast<std::size_t>(k - 1)]);
        return {std::vector<float>(memory.ChartMemoryX.begin() + static_cast<long>(start),
                                   memory.ChartMemoryX.begin() + static_cast<long>(start + count)),
                std::vector<float>(memory.ChartMemoryY.begin() + static_cast<long>(start),
                                   memory.ChartMemoryY.begin() + static_cast<long>(start + count))};
    }

    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

TEST_F(ShowAllChartsTest, ChartsEverySourceInOrderWithItsFirstPointComputedAgain) {
    // Sources at 100 MHz, 2 m large. "alpha" differs from "Alpha" only in case, so both find the rows of
    // both names; "Alpha " has a trailing blank and finds only its own; "Empty" has none; the rows of
    // "ALPHA" belong to no source of that exact name but match the first two. The rows are stored out of
    // order and mixed between the sources; every first row holds a density the source no longer gives.
    test::ProjectBuilder builder;
    const QString names[] = {QStringLiteral("Alpha"), QStringLiteral("Empty"), QStringLiteral("alpha"),
                             QStringLiteral("Alpha "), QStringLiteral("Beta")};
    int order = 1;
    for (const QString& name : names)
        builder.AddSource(name, order++).Set("Fnad", 100.0f).Set("MaxSizeAntenna", 2.0f);
    const std::map<QString, std::vector<Row>> stored = {
        {QStringLiteral("Alpha"), {{10, 10.2f, 120}, {0, 2.0f, 1500}, {20, 20.1f, 30}}},
        {QStringLiteral("ALPHA"), {{5, 5.4f, 400}, {30, 30.1f, 8}}},
        {QStringLiteral("alpha"), {{40, 40.1f, 4}}},
        {QStringLiteral("Alpha "), {{15, 15.1f, 60}, {0, 2.0f, 1500}, {1, 2.9f, 2500}}},
        {QStringLiteral("Beta"), {{0, 2.0f, 1500}, {25, 25.1f, 16}, {50, 50.1f, 2}}},
    };
    // Mixed: the k-th row of every name, then the (k + 1)-th.
    for (std::size_t k = 0; k < 3; ++k)
        for (const auto& [name, rows] : stored)
            if (k < rows.size())
                builder.AddLinePoint(name, rows[k].distance)
                    .Set("Odleglosc", rows[k].fromAntenna)
                    .Set("FM_S", rows[k].density);
    open(builder);
    showAllCharts();

    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
    // Charted: Alpha, alpha, "Alpha " and Beta; all but the last kept in the memory, labelled by name.
    const ChartMemory& memory = state.Charts;
    ASSERT_EQ(memory.ChartMemoryCount, 3);
    EXPECT_EQ(
        memory.ChartMemoryLabels,
        (std::vector<QString>{QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("Alpha ")}));
    // Alpha and alpha both show the rows of Alpha, ALPHA and alpha in ascending distance; a point
    // within the validity radius (2.9 m from the antenna) is 0. The first point of every curve is computed
    // again from its source, not the stored 1500: the sources stand 10 m apart going east, so it falls
    // from source to source. The last computation of a row stays in the working copy: Alpha's shared
    // first row is computed for Alpha again when the command ends on it.
    const std::vector<float> mixedX{0, 5, 10, 20, 30, 40};
    std::vector<float> firstPoints;
    for (int k : {1, 2}) {
        const auto [x, y] = memoryCurve(k);
        EXPECT_EQ(x, mixedX) << k;
        ASSERT_EQ(y.size(), 6u);
        EXPECT_EQ(std::vector<float>(y.begin() + 1, y.end()), (std::vector<float>{400, 120, 30, 8, 4})) << k;
        firstPoints.push_back(y[0]);
    }
    EXPECT_FLOAT_EQ(firstPoints[0], firstStoredDensity(QStringLiteral("Alpha")));
    EXPECT_FLOAT_EQ(memory.ChartMemoryYMax[0], 500);
    EXPECT_FLOAT_EQ(memory.ChartMemoryYMax[1], 500); // 400 rounded up
    {
        const auto [x, y] = memoryCurve(3);
        EXPECT_EQ(x, (std::vector<float>{0, 1, 15}));
        ASSERT_EQ(y.size(), 3u);
        EXPECT_EQ(y[1], 0.0f);
        EXPECT_EQ(y[2], 60.0f);
        EXPECT_FLOAT_EQ(y[0], firstStoredDensity(QStringLiteral("Alpha ")));
        firstPoints.push_back(y[0]);
    }
    // The last source's curve is the chart's own.
    const CurrentCurve& current = memory.Current;
    EXPECT_EQ(current.CurveLabel, QStringLiteral("Beta"));
    ASSERT_EQ(current.CurvePointCount, 3);
    EXPECT_EQ(current.CurveX, (std::vector<float>{0, 25, 50}));
    EXPECT_EQ(std::vector<float>(current.CurveY.begin() + 1, current.CurveY.end()),
              (std::vector<float>{16, 2}));
    EXPECT_FLOAT_EQ(current.CurveY[0], firstStoredDensity(QStringLiteral("Beta")));
    firstPoints.push_back(current.CurveY[0]);
    for (std::size_t k = 1; k < firstPoints.size(); ++k)
        EXPECT_LT(firstPoints[k], firstPoints[k - 1]) << k;
    EXPECT_LT(firstPoints[0], 1500.0f);
    EXPECT_GT(firstPoints.back(), 0.0f);
    EXPECT_FLOAT_EQ(current.CurveXMax, 50);

    // The chart window: the last source's chart with the memory shown and every curve checked.
    Form2* window = chart();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Power density - Beta"));
    auto* list = window->findChild<QListWidget*>(QStringLiteral("ListView1"));
    ASSERT_EQ(list->count(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(list->item(k)->text(), memory.ChartMemoryLabels[static_cast<std::size_t>(k)]);
        EXPECT_EQ(list->item(k)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("Command2"))->text(),
              QStringLiteral("Hide Memory"));
    // Three checked curves: a legend of two rows of 300 twips under the 11000 x 6000 chart.
    EXPECT_EQ(window->PictureTwips(), QSize(11000, 6600));
    EXPECT_FLOAT_EQ(window->LastRedraw().yMaximumMilliwatts, 500);

    // The main window: tab 1, the first source current with its own rows bound.
    ProjectSession& session = form->Project().Session();
    EXPECT_EQ(form->ShownTab(), 1);
    EXPECT_EQ(session.CurrentPosition(), 0);
    EXPECT_EQ(form->SelectedSourceCaption(), QStringLiteral("Source - Alpha"));
    ASSERT_NE(session.LineResults(), nullptr);
    EXPECT_EQ(session.LineResults()->RecordCount(), 6);
    test::SaveScreenshot(*window, QStringLiteral("ShowAllCharts.png"));
}

TEST_F(ShowAllChartsTest, SaysWhenNoSourceHasRowsOrTheMemoryIsFull) {
    struct Case {
        int sources;
        int withRows;
        QStringList messages;
        int memorised;
    };
    const Case cases[] = {
        {2, 0, {QStringLiteral("Execution of calculation is required")}, 0},
        {1, 1, {}, 0},
        {42, 42, {QString::fromLatin1(kChartMemoryFullMessage)}, 40},
    };
    for (const Case& c : cases) {
        test::ProjectBuilder builder;
        for (int k = 1; k <= c.sources; ++k) {
            const QString name = QStringLiteral("S%1").arg(k);
            builder.AddSource(name, k).Set("Fnad", 100.0f).Set("MaxSizeAntenna", 2.0f);
            if (k <= c.withRows)
                for (float d : {0.0f, 10.0f, 20.0f})
                    builder.AddLinePoint(name, d).Set("Odleglosc", d + 2.0f).Set("FM_S", 100.0f / k);
        }
        open(builder);
        dialogs.setAnswerMessagesWithOk(true);
        showAllCharts();
        dialogs.setAnswerMessagesWithOk(false);
        EXPECT_EQ(dialogs.messages(), c.messages) << c.sources;
        EXPECT_EQ(state.Charts.ChartMemoryCount, c.memorised) << c.sources;
        if (c.withRows > 0) {
            ASSERT_NE(chart(), nullptr);
            EXPECT_EQ(state.Charts.Current.CurveLabel, QStringLiteral("S%1").arg(c.withRows));
            EXPECT_EQ(chart()->findChild<QListWidget*>(QStringLiteral("ListView1"))->count(), c.memorised);
            if (c.memorised > 0) {
                EXPECT_EQ(state.Charts.ChartMemoryLabels.back(), QStringLiteral("S40"));
            }
        }
        form->Windows().close(QStringLiteral("Form2"));
        QApplication::processEvents();
        form->Project().Session().MarkSaved();
        dialogs.clear();
    }
}

// Every source's first line point is stored as tab 1 is selected for it; a store that fails is told and
// the command goes on with the next source, which stores its own. When the failure ended the engine's
// transaction (a full disk), the points stored before it are gone with it, and those after it are stored
// as before. Either way the working copy takes writes again afterwards.
TEST_F(ShowAllChartsTest, AStoreThatFailsIsToldAndTheCommandGoesOn) {
    const QString failed = QStringLiteral("Error - Disk or network error.");
    const struct {
        bool engineEndsTransaction;
        bool earlierKept;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engineEndsTransaction);
        test::ProjectBuilder builder;
        for (int k = 1; k <= 4; ++k) {
            const QString name = QStringLiteral("S%1").arg(k);
            builder.AddSource(name, k).Set("Fnad", 100.0f).Set("MaxSizeAntenna", 2.0f);
            for (float d : {0.0f, 10.0f, 20.0f})
                builder.AddLinePoint(name, d).Set("Odleglosc", d + 2.0f).Set("FM_S", 1500.0f);
        }
        open(builder);
        const float first = firstStoredDensity(QStringLiteral("S1")); // stored as tab 1 was shown
        EXPECT_NE(first, 1500.0f);
        dialogs.setAnswerMessagesWithOk(true);
        {
            db::faults::Injection injection;
            injection.FailWrite(2, c.engineEndsTransaction); // S3's point; S1's stays as it was
            showAllCharts();
        }
        dialogs.setAnswerMessagesWithOk(false);
        EXPECT_EQ(dialogs.messages(), QStringList{failed});
        EXPECT_EQ(firstStoredDensity(QStringLiteral("S1")), first);
        EXPECT_EQ(firstStoredDensity(QStringLiteral("S2")) != 1500.0f, c.earlierKept);
        EXPECT_EQ(firstStoredDensity(QStringLiteral("S3")), 1500.0f);
        EXPECT_NE(firstStoredDensity(QStringLiteral("S4")), 1500.0f);
        db::Database& database = form->Project().Session().Database();
        EXPECT_EQ(database.TransactionDepth(), 0);
        database.Execute(QStringLiteral("UPDATE Systems2 SET FM_S = 1 WHERE Systemname = 'S4'"));
        EXPECT_EQ(firstStoredDensity(QStringLiteral("S4")), 1.0f);
        form->Windows().close(QStringLiteral("Form2"));
        QApplication::processEvents();
        form->Project().Session().MarkSaved();
        dialogs.clear();
    }
}

// Closing the main window while the command runs (it lets the windows answer between sources) is refused
// like every other command that would save or replace the working copy meanwhile: the command ends whole,
// the project stays open and unsaved, and closing afterwards asks about saving as always.
TEST_F(ShowAllChartsTest, ClosingTheMainWindowMeanwhileIsRefusedAndTheCommandEndsWhole) {
    test::ProjectBuilder builder(12);
    for (int s = 0; s < 12; ++s) {
        builder.source(s).Set("Fnad", 100.0f).Set("MaxSizeAntenna", 2.0f);
        for (int k = 0; k < 1001; ++k)
            builder.AddLinePoint(builder.source(s).name, static_cast<float>(k))
                .Set("Odleglosc", db::Value(10.0f + static_cast<float>(k)))
                .Set("FM_S", db::Value(1500.0f));
    }
    open(builder);
    form->Project().Session().MarkChanged();
    const fs::path projectFile = state.Settings.WorkingDirectory / "AllCharts.exp";
    const QByteArray fileBefore = test::ReadBytes(projectFile);
    int closeTries = 0;
    QString refusal;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (state.Runs.RefusalMessage().isEmpty())
            return; // not yet (or no longer) under way
        refusal = state.Runs.RefusalMessage();
        ++closeTries;
        dialogs.push(UserDialogs::Answer::Yes); // should the close ask to save
        form->close();
    });
    closer.start(5);
    dialogs.setAnswerMessagesWithOk(true);
    showAllCharts();
    closer.stop();
    dialogs.setAnswerMessagesWithOk(false);
    ASSERT_GT(closeTries, 0) << "the command let no event through";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(state.Charts.ChartMemoryCount, 11);
    EXPECT_TRUE(form->Project().Session().IsOpen());
    EXPECT_TRUE(form->Project().Session().HasUnsavedChanges());
    EXPECT_EQ(test::ReadBytes(projectFile), fileBefore) << "saved meanwhile";
    // Each close told why it waits (one tried while the last changes were written went unanswered).
    EXPECT_FALSE(dialogs.messages().isEmpty());
    for (const QString& message : dialogs.messages())
        EXPECT_EQ(message, refusal);
    for (int s = 0; s < 12; ++s)
        EXPECT_NE(firstStoredDensity(builder.source(s).name), 1500.0f) << s;
    dialogs.clear();
}

} // namespace
} // namespace vorlanta::ui
