#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/AppState.h"
#include "calc/ProjectPattern.h"
#include "platform/db/Database.h"
#include "project/ProjectFile.h"
#include "support/TempWorkingDirectory.h"

namespace vorlanta {
namespace {

constexpr int kTwoCutRows = 722;
constexpr int kThreeDRows = 65341;

// The main window's two data controls over the embedded patterns, with their queries as the program
// joins them.
const QString kHeaderQuery =
    QStringLiteral("SELECT * ") + QStringLiteral(" FROM HRP_VRP_header ") + QStringLiteral(" ORDER BY Kol ;");
const QString kPointQuery = QStringLiteral("SELECT * ") + QStringLiteral(" FROM HRP_VRP ") +
                            QStringLiteral(" ORDER BY Kol, Kol_rek ;");

float TwoCutValue(int record) {
    return record < 361 ? 0.1f + 0.001f * record : 0.5f + 0.001f * (record - 361);
}
float ThreeDValue(int phi, int theta) {
    return static_cast<float>(phi * 181 + theta) / 65341.0f;
}

class ProjectPatternTest : public ::testing::Test {
public:
    void SetUp() override {
        const auto path = home.file("project.exp");
        CreateProjectDatabase(path, state.DatabasePassword);
        database = db::Database::Open(path, state.DatabasePassword);
        // Something recognisable in every member, to see what a load changes.
        PatternMemory& p = state.CurrentPattern;
        p.VrpTable.fill(7.0f);
        p.HrpTable.fill(7.0f);
        p.VrpChartValues.fill(7.0f);
        p.HrpChartValues.fill(7.0f);
        p.VrpChartAngles.fill(-1.0f);
        p.HrpChartAngles.fill(-1.0f);
        for (auto& row : p.Pattern3DTable) {
            row.values.fill(7.0f);
            row.text = QStringLiteral("record text");
        }
        p.PatternGain = 7.0f;
        p.PatternHorizontalBeamwidth = 7.0f;
        p.PatternFrequency = 7.0f;
        p.SetSource(9, QStringLiteral("previous.vlp"));
        before = p;
    }

    void AddHeader(int kol, const QVariant& gain, const QVariant& beamwidth) {
        auto header = database->OpenTable(QStringLiteral("HRP_VRP_header"));
        header->AddNew();
        header->SetField(QStringLiteral("Kol"), kol);
        header->SetField(QStringLiteral("Antena_name"), QStringLiteral("Panel %1").arg(kol));
        header->SetField(QStringLiteral("Antena_gain"), gain);
        header->SetField(QStringLiteral("Horizontal_beam"), beamwidth);
        header->Update();
    }

    // Point rows Kol_rek 0..rows-1 of one pattern, angles as the embedding writes them.
    void AddPoints(int kol, int rows, bool threeD, const std::function<float(int)>& value) {
        database->BeginTrans();
        auto points = database->OpenTable(QStringLiteral("HRP_VRP"));
        for (int k = 0; k < rows; ++k) {
            points->AddNew();
            points->SetField(QStringLiteral("Kol"), kol);
            points->SetField(QStringLiteral("Kol_rek"), k);
            const float hrpAngle = threeD ? static_cast<float>(k / 181) : (k < 361 ? 0.0f : k - 361.0f);
            const float vrpAngle =
                threeD ? static_cast<float>(k % 181) : (k < 361 ? static_cast<float>(k) : 0.0f);
            points->SetField(QStringLiteral("HRP_Angle"), hrpAngle);
            points->SetField(QStringLiteral("VRP_Angle"), vrpAngle);
            points->SetField(QStringLiteral("F_value"), value(k));
            points->Update();
        }
        database->CommitTrans();
    }
    void AddTwoCut(int kol, int rows = kTwoCutRows) { AddPoints(kol, rows, false, TwoCutValue); }
    void AddThreeD(int kol, int rows = kThreeDRows) {
        AddPoints(kol, rows, true, [](int k) { return ThreeDValue(k / 181, k % 181); });
    }

    void OpenControls() {
        headerRows = database->OpenRecordset(kHeaderQuery);
        pointRows = database->OpenRecordset(kPointQuery);
    }
    bool Load(const QString& file, int kol) {
        OpenControls();
        return LoadProjectPattern(state.CurrentPattern, *headerRows, *pointRows, file, kol);
    }

    void ExpectUnchanged(const char* what) {
        const PatternMemory& p = state.CurrentPattern;
        EXPECT_EQ(p.VrpTable, before.VrpTable) << what;
        EXPECT_EQ(p.HrpTable, before.HrpTable) << what;
        EXPECT_EQ(p.VrpChartValues, before.VrpChartValues) << what;
        EXPECT_EQ(p.HrpChartValues, before.HrpChartValues) << what;
        EXPECT_EQ(p.VrpChartAngles, before.VrpChartAngles) << what;
        EXPECT_EQ(p.Pattern3DTable[0].values, before.Pattern3DTable[0].values) << what;
        EXPECT_EQ(p.Pattern3DTable[360].text, before.Pattern3DTable[360].text) << what;
        EXPECT_EQ(p.PatternGain, before.PatternGain) << what;
        EXPECT_EQ(p.PatternHorizontalBeamwidth, before.PatternHorizontalBeamwidth) << what;
        EXPECT_TRUE(p.HoldsPatternOf(9, QStringLiteral("previous.vlp"))) << what;
    }

    test::TempWorkingDirectory home;
    AppState state;
    std::shared_ptr<db::Database> database;
    std::unique_ptr<db::Recordset> headerRows;
    std::unique_ptr<db::Recordset> pointRows;
    PatternMemory before;
};

TEST_F(ProjectPatternTest, TwoCutPatternFillsTablesChartCopiesAndHeaderValues) {
    AddHeader(1, 3.0f, 30.0f);
    AddHeader(2, 11.5f, 65.0f);
    AddHeader(4, 1.0f, 10.0f);
    AddTwoCut(4); // added first: the query's order, not the table's, must count
    AddTwoCut(2);
    AddTwoCut(1);

    for (const QString& file : {QStringLiteral("C:\\Lib\\panel.vlp"), QStringLiteral("panel.VlP")}) {
        ASSERT_TRUE(Load(file, 2)) << file.toStdString();
        const PatternMemory& p = state.CurrentPattern;
        for (int i = 0; i <= 360; ++i) {
            EXPECT_EQ(p.VrpTable[i], TwoCutValue(i)) << i;
            EXPECT_EQ(p.HrpTable[i], TwoCutValue(361 + i)) << i;
            EXPECT_EQ(p.VrpChartValues[i], TwoCutValue(i)) << i;
            EXPECT_EQ(p.HrpChartValues[i], TwoCutValue(361 + i)) << i;
            EXPECT_EQ(p.VrpChartAngles[i], static_cast<float>(i)) << i;
            EXPECT_EQ(p.HrpChartAngles[i], static_cast<float>(i)) << i;
        }
        EXPECT_EQ(p.PatternGain, 11.5f);
        EXPECT_EQ(p.PatternHorizontalBeamwidth, 65.0f);
        EXPECT_EQ(p.PatternFrequency, 7.0f); // not a member this load writes
        EXPECT_EQ(p.Pattern3DTable[5].values, before.Pattern3DTable[5].values);
        EXPECT_TRUE(p.HoldsPatternOf(2, file));
        EXPECT_FALSE(p.HoldsPatternOf(1, file));

        // The header control stays on the source's row, the point control on the row after the pattern.
        EXPECT_EQ(headerRows->Field(QStringLiteral("Kol")).toInt(), 2);
        EXPECT_EQ(headerRows->Field(QStringLiteral("Antena_name")).toString(), QStringLiteral("Panel 2"));
        ASSERT_FALSE(pointRows->IsEof());
        EXPECT_EQ(pointRows->Field(QStringLiteral("Kol")).toInt(), 4);
        EXPECT_EQ(pointRows->Field(QStringLiteral("Kol_rek")).toInt(), 0);
    }

    // The last pattern of the table: the point control ends past the last row.
    ASSERT_TRUE(Load(QStringLiteral("panel.vlp"), 4));
    EXPECT_TRUE(pointRows->IsEof());
}

TEST_F(ProjectPatternTest, ThreeDimensionalPatternFillsTheTableAndItsCuts) {
    AddHeader(3, QVariant(), 90.0f); // a Null gain reads as 0
    AddThreeD(3);

    const auto opening = std::chrono::steady_clock::now();
    OpenControls();
    std::printf("[ INFO     ] opening both recordsets over %d point rows: %.3f s\n", kThreeDRows,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - opening).count());
    const auto start = std::chrono::steady_clock::now();
    const bool loaded =
        LoadProjectPattern(state.CurrentPattern, *headerRows, *pointRows, QStringLiteral("sector.vl3"), 3);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(loaded);
    std::printf("[ INFO     ] LoadProjectPattern of %d rows: %.3f s\n", kThreeDRows, seconds);
    EXPECT_LT(seconds, 3.0); // the aim is well under 0.3 s; generous here so a loaded machine does not fail

    const PatternMemory& p = state.CurrentPattern;
    const auto f = [](int phi, int theta) { return ThreeDValue(phi, theta); };
    for (int phi = 0; phi <= 360; phi += 45)
        for (int theta = 0; theta <= 180; ++theta)
            EXPECT_EQ(p.Pattern3DTable[phi].values[theta], f(phi, theta)) << phi << " " << theta;
    EXPECT_EQ(p.Pattern3DTable[359].values[179], f(359, 179));
    for (const auto& row : p.Pattern3DTable)
        EXPECT_TRUE(row.text.isEmpty());
    EXPECT_EQ(p.PatternGain, 0.0f);
    EXPECT_EQ(p.PatternHorizontalBeamwidth, 90.0f);
    EXPECT_EQ(p.VrpTable, before.VrpTable); // the two-cut tables keep the last two-cut pattern
    EXPECT_EQ(p.HrpTable, before.HrpTable);
    EXPECT_TRUE(p.HoldsPatternOf(3, QStringLiteral("sector.vl3")));

    // The chart copies: the horizon cut, and the vertical cut through PHI 0 (front) and 180 (back).
    for (int i = 0; i <= 360; ++i) {
        EXPECT_EQ(p.HrpChartValues[i], f(i, 90)) << i;
        EXPECT_EQ(p.HrpChartAngles[i], static_cast<float>(i)) << i;
        EXPECT_EQ(p.VrpChartAngles[i], static_cast<float>(i)) << i;
    }
    EXPECT_EQ(p.VrpChartValues[0], f(0, 90));
    EXPECT_EQ(p.VrpChartValues[360], f(0, 90));
    EXPECT_EQ(p.VrpChartValues[45], f(0, 135));
    EXPECT_EQ(p.VrpChartValues[90], f(0, 180));
    EXPECT_EQ(p.VrpChartValues[91], f(180, 179));
    EXPECT_EQ(p.VrpChartValues[180], f(180, 90));
    EXPECT_EQ(p.VrpChartValues[269], f(180, 1));
    EXPECT_EQ(p.VrpChartValues[270], f(180, 0));
    EXPECT_EQ(p.VrpChartValues[271], f(0, 1));
    EXPECT_TRUE(pointRows->IsEof());

    // One row missing at the end: the pattern is incomplete and nothing changes.
    state.CurrentPattern = before;
    database->Execute(QStringLiteral("DELETE FROM HRP_VRP WHERE Kol = ? AND Kol_rek = ?"),
                      {3, kThreeDRows - 1});
    EXPECT_FALSE(Load(QStringLiteral("sector.vl3"), 3));
    ExpectUnchanged("65,340 of 65,341 rows");
}

TEST_F(ProjectPatternTest, IncompleteOrMissingPatternsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(ProjectPatternTest&)> fill;
        QString file;
    };
    const Case cases[] = {
        {"no header rows at all", [](ProjectPatternTest&) {}, QStringLiteral("a.vlp")},
        {"no header row for the order number",
         [](ProjectPatternTest& t) {
             t.AddHeader(1, 3.0f, 30.0f);
             t.AddTwoCut(1);
         },
         QStringLiteral("a.vlp")},
        {"header without point rows", [](ProjectPatternTest& t) { t.AddHeader(5, 3.0f, 30.0f); },
         QStringLiteral("a.vlp")},
        {"header, point rows of other sources only",
         [](ProjectPatternTest& t) {
             t.AddHeader(5, 3.0f, 30.0f);
             t.AddTwoCut(4);
             t.AddTwoCut(6);
         },
         QStringLiteral("a.vlp")},
        {"last row missing, another pattern follows",
         [](ProjectPatternTest& t) {
             t.AddHeader(5, 3.0f, 30.0f);
             t.AddTwoCut(5, kTwoCutRows - 1);
             t.AddTwoCut(6);
         },
         QStringLiteral("a.vlp")},
        {"a row missing in the middle",
         [](ProjectPatternTest& t) {
             t.AddHeader(5, 3.0f, 30.0f);
             t.AddTwoCut(5);
             t.database->Execute(QStringLiteral("DELETE FROM HRP_VRP WHERE Kol_rek = 400"));
         },
         QStringLiteral("a.vlp")},
        {"first row missing",
         [](ProjectPatternTest& t) {
             t.AddHeader(5, 3.0f, 30.0f);
             t.AddTwoCut(5);
             t.database->Execute(QStringLiteral("DELETE FROM HRP_VRP WHERE Kol_rek = 0"));
         },
         QStringLiteral("a.vlp")},
        {"two-cut rows under a three-dimensional name",
         [](ProjectPatternTest& t) {
             t.AddHeader(5, 3.0f, 30.0f);
             t.AddTwoCut(5);
         },
         QStringLiteral("a.vl3")},
        {"more rows than a two-cut pattern holds",
         [](ProjectPatternTest& t) {
             t.AddHeader(5, 3.0f, 30.0f);
             t.AddTwoCut(5, kTwoCutRows + 1);
         },
         QStringLiteral("a.vlp")},
        {"a row twice",
         [](ProjectPatternTest& t) {
             t.AddHeader(5, 3.0f, 30.0f);
             t.AddTwoCut(5);
             t.AddTwoCut(5, 1);
         },
         QStringLiteral("a.vlp")},
    };
    for (const Case& c : cases) {
        database->Execute(QStringLiteral("DELETE FROM HRP_VRP_header"));
        database->Execute(QStringLiteral("DELETE FROM HRP_VRP"));
        state.CurrentPattern = before;
        c.fill(*this);
        EXPECT_FALSE(Load(c.file, 5)) << c.name;
        ExpectUnchanged(c.name);
    }
}

} // namespace
} // namespace vorlanta
