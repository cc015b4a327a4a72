#include <gtest/gtest.h>

#include <cmath>

#include "calc/SourceRules.h"
#include "grid/GridFixture.h"
#include "grid/GridRun.h"
#include "platform/Error.h"
#include "project/ProjectFixture.h"

namespace vorlanta {
namespace {

using test::ProjectEnvironment;

// The worked case open in a session.
struct WorkedGrid {
    ProjectEnvironment env;
    WorkedGrid(test::ProjectBuilder builder = test::WorkedGridProject()) {
        builder.Write(env.file("grid.exp"), test::kProjectPassword);
        env.project.ProjectPath = ProjectEnvironment::Text(env.file("grid.exp"));
        env.session.Bind(env.file("grid.exp"), test::kProjectPassword, env.file("grid.exp"));
    }
    PatternPlaces places() const { return {env.home.path(), env.project.ProjectPath}; }
};

QString Refusal(const std::function<void()>& run) {
    try {
        run();
    } catch (const Error& error) {
        return error.description();
    }
    return QString();
}

TEST(GridRun, GeometryOfTheSquare) {
    const struct {
        double side, step;
        int cells;
        const char* refusal;
    } cases[] = {
        {100, 1, 101, ""},
        {0, 1, 1, ""},     // one cell filling the square
        {1, 5, 1, ""},     // a step larger than the side: one point
        {0.3, 0.1, 3, ""}, // Int(2.9999999999999996 + 1)
        {2000, 1, 2001, ""},
        {2001, 1, 0, "Grid too fine: at most 2001 points a side."},
        {1e30, 1, 0, "Grid too fine: at most 2001 points a side."},
        {100, 0, 0, "Wrong data for generate !"},
        {100, -1, 0, "Wrong data for generate !"},
        {-1, 1, 0, "Wrong data for generate !"},
        {NAN, 1, 0, "Wrong data for generate !"},
        {100, NAN, 0, "Wrong data for generate !"},
        {INFINITY, 1, 0, "Wrong data for generate !"},
    };
    for (const auto& c : cases) {
        int cells = 0;
        const QString refusal = Refusal([&] { cells = GridCellCount(c.side, c.step); });
        EXPECT_EQ(refusal, QString::fromLatin1(c.refusal)) << c.side << " / " << c.step;
        if (refusal.isEmpty()) {
            EXPECT_EQ(cells, c.cells) << c.side << " / " << c.step;
        }
    }
    const GridResult result = MakeGridResult(20, 10, 2.0f);
    EXPECT_EQ(result.values.size(), 16u);
    EXPECT_EQ(result.At(4, 0), 0.0f); // outside the matrix
}

TEST(GridRun, RowLinesRunEastFromTheWestEdge) {
    const GridResult result = MakeGridResult(100, 1, 1.5f);
    const GeneralDataRecord line = GridRowLine(result, 100);
    EXPECT_EQ(line.Pkt1X, -50.0f);
    EXPECT_EQ(line.Pkt1Y, 50.0f);
    EXPECT_EQ(line.Pkt2X, -49.0f);
    EXPECT_EQ(line.Pkt2Y, 50.0f);
    EXPECT_EQ(line.PointHeight, 1.5f);
    EXPECT_EQ(GridLineDistances(0, 0.3f, 0.1f).size(), 4u); // the allowance takes 0.3 in
    EXPECT_EQ(GridLineDistances(0, 20, 5).size(), 5u);
    EXPECT_TRUE(GridLineDistances(0, 20, 0).empty());
    EXPECT_TRUE(GridLineDistances(5, 1, 1).empty());
    EXPECT_NEAR(ValidityRadius(100, 1), 2.997925, 1e-12); // the wavelength
    EXPECT_NEAR(ValidityRadius(100, 10), 0.62 * 100 * 100 / 299.7925, 1e-12);
    EXPECT_EQ(ValidityRadius(0, 10), 0.0);
}

TEST(GridRun, WorkedCaseCells) {
    WorkedGrid grid;
    std::vector<GridSource> sources = PrepareGridSources(grid.env.session, grid.places(), test::kPatternKey);
    ASSERT_EQ(sources.size(), 2u);
    GridRowCalculator calculator(grid.env.calculation, grid.env.limits, sources);
    GridResult result = MakeGridResult(20, 10, 2.0f);
    int events = 0;
    for (int row = 0; row < result.cells; ++row)
        calculator.ComputeRow(result, row, [&] { ++events; });
    EXPECT_EQ(events, 6); // once per source and row
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(result.At(k, r), test::kWorkedGridCells[r][k], 2e-6) << "point " << k << " row " << r;
    EXPECT_NEAR(result.maximum, 8.216446f, 2e-6);
    EXPECT_EQ(result.rowsComputed, 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(result.At(3, i), 0.0f); // point N: the row's line holds three distances
        EXPECT_EQ(result.At(i, 3), 0.0f); // row N is never computed
    }
    // The program's own totals and pattern memory are not the run's.
    EXPECT_EQ(grid.env.totals.TotalThermalPublic, 0.0f);
}

TEST(GridRun, MarkedPointsStayMarkedAndPointNCounts) {
    // A source of 0 MHz has no validity radius: it marks the one point at its own place, which stays
    // marked whatever the second source adds, and no other.
    test::ProjectBuilder builder(0);
    test::WorkedGridSource(builder.AddSource(QStringLiteral("Near"), 1), -3, -3, 100.0f)
        .Set("Fnad", db::Value(0.0f));
    test::WorkedGridSource(builder.AddSource(QStringLiteral("Far"), 2), 100, 100, 100.0f);
    WorkedGrid grid(builder);
    std::vector<GridSource> sources = PrepareGridSources(grid.env.session, grid.places(), test::kPatternKey);
    GridRowCalculator calculator(grid.env.calculation, grid.env.limits, sources);
    GridResult result = MakeGridResult(6, 3, 2.0f); // N = 3, points at -3, 0, 3
    calculator.ComputeRow(result, 0);
    EXPECT_EQ(result.At(0, 0), -1.0f);
    EXPECT_GT(result.At(1, 0), 0.0f);
    EXPECT_GT(result.At(2, 0), 0.0f);

    GridResult fine = MakeGridResult(0.3, 0.1, 2.0f); // three cells, four distances a row
    calculator.ComputeRow(fine, 0);
    EXPECT_GT(fine.At(3, 0), 0.0f) << "the fourth distance lands at point N";
    EXPECT_GE(fine.maximum, fine.At(3, 0));
}

TEST(GridRun, AFrequencyBelowZeroOrNotANumberHasNoValidityRadius) {
    // Without a frequency the radius is 0, as the main tab shows it: only the point at the source itself
    // (distance 0) is marked. The row's points lie 0, 1.5, 3, 4.5 and 6 m from the source, so a radius of
    // a wavelength worked from |f| (3.00 m) would mark the next two as well.
    const auto checkRow = [](std::vector<GridSource>& sources, const ProjectEnvironment& env,
                             const std::string& label) {
        GridRowCalculator calculator(env.calculation, env.limits, sources);
        GridResult result = MakeGridResult(6, 1.5, 2.0f); // points at -3, -1.5, .. 3 on row -3
        calculator.ComputeRow(result, 0);
        EXPECT_EQ(result.At(0, 0), -1.0f) << label;
        for (int k = 1; k < 5; ++k)
            EXPECT_TRUE(std::isfinite(result.At(k, 0)) && result.At(k, 0) >= 0.0f)
                << label << " point " << k << ": " << result.At(k, 0);
    };
    // A stored frequency of 0 or below, and an empty one (which is how the database keeps a NaN), as the
    // run reads them from the project.
    const struct {
        const char* label;
        db::Value fnad;
    } cases[] = {{"f = -100", db::Value(-100.0f)}, {"f = 0", db::Value(0.0f)}, {"f empty", db::Value()}};
    for (const auto& c : cases) {
        test::ProjectBuilder builder(0);
        test::WorkedGridSource(builder.AddSource(QStringLiteral("Odd"), 1), -3, -3, 100.0f)
            .Set("Fnad", c.fnad);
        WorkedGrid grid(builder);
        std::vector<GridSource> sources =
            PrepareGridSources(grid.env.session, grid.places(), test::kPatternKey);
        ASSERT_EQ(sources.size(), 1u) << c.label;
        EXPECT_EQ(sources[0].validityRadius, 0.0) << c.label;
        checkRow(sources, grid.env, c.label);
    }
    {
        // A NaN cannot come from a project (it is stored as empty) and the preparation reads only the
        // project, so the radius rule it shares with the other runs is checked on its own here, and the
        // row is computed with a NaN frequency put into the prepared record.
        EXPECT_EQ(ValidityRadius(NAN, 1.0), 0.0);
        test::ProjectBuilder builder(0);
        test::WorkedGridSource(builder.AddSource(QStringLiteral("Odd"), 1), -3, -3, 100.0f);
        WorkedGrid grid(builder);
        std::vector<GridSource> sources =
            PrepareGridSources(grid.env.session, grid.places(), test::kPatternKey);
        sources[0].record.Fnad = NAN;
        sources[0].validityRadius = ValidityRadius(sources[0].record.Fnad, 1.0);
        checkRow(sources, grid.env, "f = NaN");
    }
}

TEST(GridRun, StartIsRefusedNamingSourcesWithoutPatternOrSharingAName) {
    {
        test::ProjectBuilder builder = test::WorkedGridProject();
        builder.source(0).Set("VRPfile", db::Value(QStringLiteral("gone.vlp")));
        builder.source(1).Set("VRPfile", db::Value(QStringLiteral("lost.vl3")));
        WorkedGrid grid(builder);
        const QString refusal =
            Refusal([&] { PrepareGridSources(grid.env.session, grid.places(), test::kPatternKey); });
        EXPECT_TRUE(refusal.contains(QStringLiteral("A: gone.vlp"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("B: lost.vl3"))) << refusal.toStdString();
        EXPECT_FALSE(grid.env.pattern.HoldsSourcePattern());
    }
    {
        test::ProjectBuilder builder = test::WorkedGridProject();
        builder.source(1).name = QStringLiteral("A");
        WorkedGrid grid(builder);
        EXPECT_EQ(Refusal([&] { PrepareGridSources(grid.env.session, grid.places(), test::kPatternKey); }),
                  DuplicateSourceNamesMessage({QStringLiteral("A")}));
    }
    {
        // Names are judged as the database judges them: ASCII letters without regard to case.
        test::ProjectBuilder builder = test::WorkedGridProject();
        builder.source(0).name = QStringLiteral("Site A");
        builder.source(1).name = QStringLiteral("site a");
        WorkedGrid grid(builder);
        EXPECT_EQ(Refusal([&] { PrepareGridSources(grid.env.session, grid.places(), test::kPatternKey); }),
                  DuplicateSourceNamesMessage({QStringLiteral("site a")}));
    }
}

TEST(GridRun, EachSourceIsComputedWithItsOwnEmbeddedPattern) {
    test::ProjectBuilder builder = test::WorkedGridProject();
    // B's pattern halves its field everywhere: its contribution is a quarter.
    builder.source(1)
        .Set("VRPfile", db::Value(QStringLiteral("half.vlp")))
        .WithPattern(test::TwoCutPattern(0.5f));
    builder.source(1).Set("ZyskMax", db::Value(0.0f));
    WorkedGrid grid(builder);
    std::vector<GridSource> sources = PrepareGridSources(grid.env.session, grid.places(), test::kPatternKey);
    EXPECT_TRUE(sources[1].pattern.HoldsPatternOf(2, QStringLiteral("half.vlp")));
    EXPECT_FALSE(sources[0].pattern.HoldsSourcePattern());
    EXPECT_FALSE(grid.env.pattern.HoldsSourcePattern()) << "the shared pattern memory is not the run's";
}

TEST(GridRun, MainLineRowsAreWrittenOnceForTheLine) {
    WorkedGrid grid;
    std::vector<GridSource> sources = PrepareGridSources(grid.env.session, grid.places(), test::kPatternKey);
    GeneralDataRecord line = grid.env.session.General();
    line.PointHeight = 1.5f;
    WriteMainLineRows(grid.env.session, sources, grid.env.calculation, grid.env.limits, line, 0, 20, 5);
    db::Database& database = grid.env.session.Database();
    auto rows = database.OpenRecordset(
        QStringLiteral("SELECT * FROM Systems2 WHERE Systemname = ? ORDER BY OdlPoziom"),
        {db::Value(QStringLiteral("B"))});
    EXPECT_EQ(rows->RecordCount(), 5);
    rows->MoveLast();
    EXPECT_EQ(rows->Field(QStringLiteral("OdlPoziom")).toFloat(), 20.0f);
    // B at (10, 10) is 10 m and 0.5 m down from the point (0, 20).
    EXPECT_NEAR(rows->Field(QStringLiteral("Odleglosc")).toFloat(), std::sqrt(200.0 + 0.25), 1e-4);
    EXPECT_TRUE(rows->Field(QStringLiteral("Vteta")).isNull());
    auto systems = database.OpenRecordset(QStringLiteral("SELECT hodb, KierObl FROM Systems"));
    for (; !systems->IsEof(); systems->MoveNext()) {
        EXPECT_EQ(systems->Field(0).toFloat(), 1.5f);
        EXPECT_EQ(systems->Field(1).toFloat(), 0.0f);
    }
    EXPECT_TRUE(grid.env.session.HasUnsavedChanges());

    // An invalid line writes nothing.
    EXPECT_EQ(Refusal([&] {
                  WriteMainLineRows(grid.env.session, sources, grid.env.calculation, grid.env.limits, line, 0,
                                    20, 0);
              }),
              QStringLiteral("Wrong data for generate !"));
    EXPECT_EQ(database.OpenRecordset(QStringLiteral("SELECT * FROM Systems2"))->RecordCount(), 10);

    // A line too fine to compute is refused as the line run refuses it, before it is generated whole:
    // 0 .. 1000 m in steps of 1 mm are floor(1000.001 / 0.001) + 1 = 1,000,002 points.
    EXPECT_EQ(Refusal([&] {
                  WriteMainLineRows(grid.env.session, sources, grid.env.calculation, grid.env.limits, line, 0,
                                    1000, 0.001);
              }),
              QStringLiteral("The line has 1000002 points; at most 100000 can be computed."));
    EXPECT_EQ(database.OpenRecordset(QStringLiteral("SELECT * FROM Systems2"))->RecordCount(), 10);
}

} // namespace
} // namespace vorlanta
