#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "calc/ProjectPattern.h"
#include "platform/db/Database.h"
#include "program/AppState.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::PatternSpec;
using test::ProjectBuilder;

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

// A pattern whose header holds this gain (dBi) and horizontal beamwidth (degrees); a null QVariant is Null.
PatternSpec WithHeader(PatternSpec pattern, const QVariant& gain, const QVariant& beamwidth) {
    return pattern.SetHeader("Antena_gain", gain).SetHeader("Horizontal_beam", beamwidth);
}
PatternSpec TwoCut(const QVariant& gain, const QVariant& beamwidth) {
    return WithHeader(test::TwoCutPattern(TwoCutValue), gain, beamwidth);
}

class ProjectPatternTest : public ::testing::Test {
public:
    void SetUp() override {
        // Something recognisable in every member, to see what a load changes.
        PatternMemory& p = pattern;
        PatternCut sevens{};
        sevens.fill(7.0f);
        p.ReplaceCuts(sevens, sevens);
        p.VrpChartValues.fill(7.0f);
        p.HrpChartValues.fill(7.0f);
        p.VrpChartAngles.fill(-1.0f);
        p.HrpChartAngles.fill(-1.0f);
        Pattern3DRows rows(361);
        for (auto& row : rows) {
            row.values.fill(7.0f);
            row.text = QStringLiteral("record text");
        }
        p.Replace3DTable(rows);
        p.SetPatternGain(7.0f);
        p.PatternHorizontalBeamwidth = 7.0f;
        p.PatternFrequency = 7.0f;
        p.SetSource(9, QStringLiteral("previous.vlp"));
        before = p;
    }

    // The first project is written to a new file and opened; later ones are written into that file.
    void Use(const ProjectBuilder& project) {
        if (database) {
            project.WriteInto(*database);
            return;
        }
        const auto path = home.file("project.exp");
        project.Write(path, DefaultDatabasePassword());
        database = db::Database::Open(path, DefaultDatabasePassword());
    }

    void OpenControls() {
        headerRows = database->OpenRecordset(kHeaderQuery);
        pointRows = database->OpenRecordset(kPointQuery);
    }
    bool Load(const QString& file, int kol) {
        OpenControls();
        return LoadProjectPattern(pattern, *headerRows, *pointRows, file, kol);
    }

    void ExpectUnchanged(const char* what) {
        const PatternMemory& p = pattern;
        EXPECT_EQ(p.VrpTable(), before.VrpTable()) << what;
        EXPECT_EQ(p.HrpTable(), before.HrpTable()) << what;
        EXPECT_EQ(p.VrpChartValues, before.VrpChartValues) << what;
        EXPECT_EQ(p.HrpChartValues, before.HrpChartValues) << what;
        EXPECT_EQ(p.VrpChartAngles, before.VrpChartAngles) << what;
        EXPECT_EQ(p.Pattern3DTable()[0].values, before.Pattern3DTable()[0].values) << what;
        EXPECT_EQ(p.Pattern3DTable()[360].text, before.Pattern3DTable()[360].text) << what;
        EXPECT_EQ(p.PatternGain(), before.PatternGain()) << what;
        EXPECT_EQ(p.PatternHorizontalBeamwidth, before.PatternHorizontalBeamwidth) << what;
        EXPECT_TRUE(p.HoldsPatternOf(9, QStringLiteral("previous.vlp"))) << what;
    }

    test::TempWorkingDirectory home;
    PatternMemory pattern;
    std::shared_ptr<db::Database> database;
    std::unique_ptr<db::Recordset> headerRows;
    std::unique_ptr<db::Recordset> pointRows;
    PatternMemory before;
};

TEST_F(ProjectPatternTest, TwoCutPatternFillsTablesChartCopiesAndHeaderValues) {
    // Written from order number 4 down, and the rows of 2 last to first: the query's order, not the
    // table's, must count.
    ProjectBuilder project;
    project.AddSource(QStringLiteral("Four"), 4).WithPattern(TwoCut(1.0f, 10.0f));
    PatternSpec reversed = TwoCut(11.5f, 65.0f);
    reversed.reverseInsertion = true;
    project.AddSource(QStringLiteral("Two"), 2).WithPattern(reversed);
    project.AddSource(QStringLiteral("One"), 1).WithPattern(TwoCut(3.0f, 30.0f));
    Use(project);

    for (const QString& file : {QStringLiteral("C:\\Lib\\panel.vlp"), QStringLiteral("panel.VlP")}) {
        ASSERT_TRUE(Load(file, 2)) << file.toStdString();
        const PatternMemory& p = pattern;
        for (int i = 0; i <= 360; ++i) {
            EXPECT_EQ(p.VrpTable()[i], TwoCutValue(i)) << i;
            EXPECT_EQ(p.HrpTable()[i], TwoCutValue(361 + i)) << i;
            EXPECT_EQ(p.VrpChartValues[i], TwoCutValue(i)) << i;
            EXPECT_EQ(p.HrpChartValues[i], TwoCutValue(361 + i)) << i;
            EXPECT_EQ(p.VrpChartAngles[i], static_cast<float>(i)) << i;
            EXPECT_EQ(p.HrpChartAngles[i], static_cast<float>(i)) << i;
        }
        EXPECT_EQ(p.PatternGain(), 11.5f);
        EXPECT_EQ(p.PatternHorizontalBeamwidth, 65.0f);
        EXPECT_EQ(p.PatternFrequency, 7.0f); // not a member this load writes
        EXPECT_EQ(p.Pattern3DTable()[5].values, before.Pattern3DTable()[5].values);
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
    PatternSpec sector =
        WithHeader(test::ThreeDPattern(ThreeDValue), QVariant(), 90.0f); // a Null gain reads as 0
    ProjectBuilder project;
    project.AddSource(QStringLiteral("Sector"), 3).WithPattern(sector);
    Use(project);

    const auto opening = std::chrono::steady_clock::now();
    OpenControls();
    std::printf("[ INFO     ] opening both recordsets over %d point rows: %.3f s\n", kThreeDRows,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - opening).count());
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = LoadProjectPattern(pattern, *headerRows, *pointRows, QStringLiteral("sector.vl3"), 3);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(loaded);
    std::printf("[ INFO     ] LoadProjectPattern of %d rows: %.3f s\n", kThreeDRows, seconds);
    EXPECT_LT(seconds, 3.0); // the aim is well under 0.3 s; generous here so a loaded machine does not fail

    const PatternMemory& p = pattern;
    const auto f = [](int phi, int theta) { return ThreeDValue(phi, theta); };
    for (int phi = 0; phi <= 360; phi += 45)
        for (int theta = 0; theta <= 180; ++theta)
            EXPECT_EQ(p.Pattern3DTable()[phi].values[theta], f(phi, theta)) << phi << " " << theta;
    EXPECT_EQ(p.Pattern3DTable()[359].values[179], f(359, 179));
    for (const auto& row : p.Pattern3DTable())
        EXPECT_TRUE(row.text.isEmpty());
    EXPECT_EQ(p.PatternGain(), 0.0f);
    EXPECT_EQ(p.PatternHorizontalBeamwidth, 90.0f);
    EXPECT_EQ(p.VrpTable(), before.VrpTable()); // the two-cut tables keep the last two-cut pattern
    EXPECT_EQ(p.HrpTable(), before.HrpTable());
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
    pattern = before;
    sector.pointRows = kThreeDRows - 1;
    project.source(0).WithPattern(sector);
    Use(project);
    EXPECT_FALSE(Load(QStringLiteral("sector.vl3"), 3));
    ExpectUnchanged("65,340 of 65,341 rows");
}

TEST_F(ProjectPatternTest, IncompleteOrMissingPatternsChangeNothing) {
    // Each case writes the sources and patterns of a project; the load asks for order number 5.
    struct Case {
        const char* name;
        std::function<void(ProjectBuilder&)> fill;
        QString file;
    };
    const auto five = [](ProjectBuilder& p) -> test::SourceSpec& {
        return p.AddSource(QStringLiteral("Five"), 5);
    };
    const auto fiveWith = [five](ProjectBuilder& p, const std::function<void(PatternSpec&)>& fault) {
        PatternSpec spec = TwoCut(3.0f, 30.0f);
        fault(spec);
        five(p).WithPattern(spec);
    };
    const Case cases[] = {
        {"no header rows at all", [five](ProjectBuilder& p) { five(p); }, QStringLiteral("a.vlp")},
        {"no header row for the order number",
         [five](ProjectBuilder& p) {
             p.AddSource(QStringLiteral("One"), 1).WithPattern(TwoCut(3.0f, 30.0f));
             five(p);
         },
         QStringLiteral("a.vlp")},
        {"header without point rows",
         [fiveWith](ProjectBuilder& p) { fiveWith(p, [](PatternSpec& s) { s.pointRows = 0; }); },
         QStringLiteral("a.vlp")},
        // The neighbours' rows sort on both sides of where Kol 5 would be.
        {"header, point rows of other sources only",
         [fiveWith](ProjectBuilder& p) {
             PatternSpec headless = TwoCut(3.0f, 30.0f);
             headless.writeHeader = false;
             p.AddSource(QStringLiteral("Four"), 4).WithPattern(headless);
             fiveWith(p, [](PatternSpec& s) { s.pointRows = 0; });
             p.AddSource(QStringLiteral("Six"), 6).WithPattern(headless);
         },
         QStringLiteral("a.vlp")},
        // Counting on from Kol 5 would take the next pattern's first row as the missing one.
        {"last row missing, another pattern follows",
         [fiveWith](ProjectBuilder& p) {
             fiveWith(p, [](PatternSpec& s) { s.pointRows = kTwoCutRows - 1; });
             p.AddSource(QStringLiteral("Six"), 6).WithPattern(TwoCut(3.0f, 30.0f));
         },
         QStringLiteral("a.vlp")},
        {"a row missing in the middle",
         [fiveWith](ProjectBuilder& p) { fiveWith(p, [](PatternSpec& s) { s.missingRecords = {400}; }); },
         QStringLiteral("a.vlp")},
        {"first row missing",
         [fiveWith](ProjectBuilder& p) { fiveWith(p, [](PatternSpec& s) { s.missingRecords = {0}; }); },
         QStringLiteral("a.vlp")},
        // The layout comes from the name: 722 rows are far fewer than 65,341.
        {"two-cut rows under a three-dimensional name",
         [fiveWith](ProjectBuilder& p) { fiveWith(p, [](PatternSpec&) {}); }, QStringLiteral("a.vl3")},
        {"more rows than a two-cut pattern holds",
         [fiveWith](ProjectBuilder& p) {
             fiveWith(p, [](PatternSpec& s) { s.pointRows = kTwoCutRows + 1; });
         },
         QStringLiteral("a.vlp")},
        // Record 0 twice puts every later record one row late.
        {"a row twice",
         [fiveWith](ProjectBuilder& p) { fiveWith(p, [](PatternSpec& s) { s.repeatedRecords = {0}; }); },
         QStringLiteral("a.vlp")},
    };
    for (const Case& c : cases) {
        ProjectBuilder project;
        c.fill(project);
        Use(project);
        pattern = before;
        EXPECT_FALSE(Load(c.file, 5)) << c.name;
        ExpectUnchanged(c.name);
    }
}

// Whether two pattern memories hold the same pattern, bit for bit, marked for the same source.
void ExpectSamePattern(const PatternMemory& a, const PatternMemory& b, const std::string& what) {
    EXPECT_EQ(a.VrpTable(), b.VrpTable()) << what;
    EXPECT_EQ(a.HrpTable(), b.HrpTable()) << what;
    EXPECT_EQ(a.VrpChartValues, b.VrpChartValues) << what;
    EXPECT_EQ(a.HrpChartValues, b.HrpChartValues) << what;
    EXPECT_EQ(a.VrpChartAngles, b.VrpChartAngles) << what;
    EXPECT_EQ(a.HrpChartAngles, b.HrpChartAngles) << what;
    ASSERT_EQ(a.Pattern3DTable().size(), b.Pattern3DTable().size()) << what;
    for (std::size_t phi = 0; phi < a.Pattern3DTable().size(); ++phi) {
        EXPECT_EQ(a.Pattern3DTable()[phi].values, b.Pattern3DTable()[phi].values) << what << " PHI " << phi;
        EXPECT_EQ(a.Pattern3DTable()[phi].text, b.Pattern3DTable()[phi].text) << what << " PHI " << phi;
    }
    EXPECT_EQ(a.PatternGain(), b.PatternGain()) << what;
    EXPECT_EQ(a.PatternHorizontalBeamwidth, b.PatternHorizontalBeamwidth) << what;
    EXPECT_EQ(a.HoldsSourcePattern(), b.HoldsSourcePattern()) << what;
    EXPECT_EQ(a.LoadedSourceOrder(), b.LoadedSourceOrder()) << what;
    EXPECT_EQ(a.LoadedPatternFile(), b.LoadedPatternFile()) << what;
}

// The rows read once and split by order number give, for every order number and either layout, what the
// row-by-row reader gives: complete patterns bit for bit, and the same refusals of incomplete ones,
// with several patterns side by side so that a run may not spill into its neighbour's rows.
TEST_F(ProjectPatternTest, RowsReadOnceLoadWhatTheRowByRowReaderLoads) {
    ProjectBuilder project;
    const auto add = [&project](int order, PatternSpec spec) {
        project.AddSource(QStringLiteral("Kol %1").arg(order), order).WithPattern(std::move(spec));
    };
    add(1, TwoCut(3.0f, 30.0f));
    add(2, WithHeader(test::ThreeDPattern(ThreeDValue), 12.5f, 65.0f));
    PatternSpec middleMissing = TwoCut(4.0f, 40.0f);
    middleMissing.missingRecords = {400};
    add(3, middleMissing);
    PatternSpec lastMissing = TwoCut(5.0f, 50.0f);
    lastMissing.pointRows = kTwoCutRows - 1;
    add(4, lastMissing);
    add(5, TwoCut(6.0f, QVariant())); // Null beamwidth reads 0
    PatternSpec reversed = test::TwoCutPattern([](int record) { return 0.9f - 0.001f * record; });
    reversed.reverseInsertion = true;
    add(6, reversed);
    // Two header rows under one order number: the first one counts.
    add(7, TwoCut(7.0f, 70.0f));
    PatternSpec secondHeader = TwoCut(-3.0f, 10.0f);
    secondHeader.pointRows = 0;
    project.AddSource(QStringLiteral("Kol 7 again"), 7).WithPattern(secondHeader);
    PatternSpec tooMany = TwoCut(8.0f, 80.0f);
    tooMany.pointRows = kTwoCutRows + 1;
    add(8, tooMany);
    PatternSpec twice = TwoCut(9.0f, 90.0f);
    twice.repeatedRecords = {721};
    add(9, twice);
    PatternSpec headerOnly = TwoCut(1.0f, 10.0f);
    headerOnly.pointRows = 0;
    add(10, headerOnly);
    PatternSpec pointsOnly = TwoCut(1.0f, 10.0f);
    pointsOnly.writeHeader = false;
    add(11, pointsOnly);
    Use(project);
    OpenControls();
    const EmbeddedPatternRows rows(*headerRows, *pointRows);

    int loaded = 0;
    for (int order = 0; order <= 12; ++order) {
        for (const QString& file : {QStringLiteral("a.vlp"), QStringLiteral("a.vl3")}) {
            const std::string what = "Kol " + std::to_string(order) + " as " + file.toStdString();
            PatternMemory byRow = before;
            PatternMemory split = before;
            const bool rowByRow = LoadProjectPattern(byRow, *headerRows, *pointRows, file, order);
            EXPECT_EQ(rows.Load(split, file, order), rowByRow) << what;
            ExpectSamePattern(split, byRow, what);
            loaded += rowByRow ? 1 : 0;
        }
    }
    // Kol 1, 5, 6 and 7 as two cuts, Kol 2 in three dimensions: the others are incomplete.
    EXPECT_EQ(loaded, 5);
}

} // namespace
} // namespace vorlanta
