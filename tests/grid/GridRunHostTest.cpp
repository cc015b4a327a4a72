#include <gtest/gtest.h>

#include "grid/GridFixture.h"
#include "grid/GridRun.h"
#include "platform/Error.h"
#include "project/ProjectFixture.h"

namespace vorlanta {
namespace {

using test::ProjectEnvironment;

struct WorkedGrid {
    ProjectEnvironment env;
    WorkedGrid() {
        test::WorkedGridProject().Write(env.file("grid.exp"), test::kProjectPassword);
        env.project.ProjectPath = ProjectEnvironment::Text(env.file("grid.exp"));
        env.session.Bind(env.file("grid.exp"), test::kProjectPassword, env.file("grid.exp"));
    }
    std::vector<GridSource> sources() {
        return PrepareGridSources(env.session, {env.home.path(), env.project.ProjectPath}, test::kPatternKey);
    }
    // The main line of the worked case, as its boxes would show it, with another observation height.
    static GridRunRequest request(float height = 1.5f) {
        GridRunRequest request;
        request.mainLine = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 20.0f, 5.0f, height};
        request.from = 0;
        request.to = 20;
        request.step = 5;
        return request;
    }
    int lineRows() {
        return env.session.Database().OpenRecordset(QStringLiteral("SELECT * FROM Systems2"))->RecordCount();
    }
};

// Records what the run told it; asks to stop once `stopAfter` rows were reported.
struct FakeHost : GridRunHost {
    int stopAfter = -1;
    std::vector<std::string> calls;
    std::vector<int> rowsCountedWhenReported;
    void RowStarting(const GridResult&, int row) override { calls.push_back("start " + std::to_string(row)); }
    void RowComputed(const GridResult& result, int row) override {
        calls.push_back("row " + std::to_string(row));
        rowsCountedWhenReported.push_back(result.rowsComputed);
    }
    void ProcessEvents() override { calls.push_back("events"); }
    bool StopRequested() override {
        return stopAfter >= 0 && static_cast<int>(rowsCountedWhenReported.size()) >= stopAfter;
    }
    void Stopped(const GridResult&, int row) override { calls.push_back("stopped " + std::to_string(row)); }
    void RowsEnded() override { calls.push_back("ended"); }
};

TEST(GridRunHost, RowsAreReportedInOrderAndTheMainLineWrittenOnce) {
    WorkedGrid grid;
    std::vector<GridSource> sources = grid.sources();
    GridResult result = MakeGridResult(20, 10, 2.0f);
    FakeHost host;
    RunGrid(grid.env.session, grid.env.calculation, grid.env.limits, sources, result, WorkedGrid::request(),
            host);
    const std::vector<std::string> expected = {"start 0", "events", "events", "row 0",   "start 1",
                                               "events",  "events", "row 1",  "start 2", "events",
                                               "events",  "row 2",  "ended"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(host.rowsCountedWhenReported, (std::vector<int>{1, 2, 3}));
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(result.At(k, r), test::kWorkedGridCells[r][k], 2e-6) << "point " << k << " row " << r;
    // The main line is back in GeneralData and its rows stored: two sources, five distances each.
    const GeneralDataRecord general = grid.env.session.General();
    EXPECT_EQ(general.PointHeight, 1.5f);
    EXPECT_EQ(general.Pkt2Y, 1.0f);
    EXPECT_EQ(grid.lineRows(), 10);
    EXPECT_TRUE(grid.env.session.HasUnsavedChanges());
}

TEST(GridRunHost, StopAfterRowKLeavesTheLaterRowsUncomputed) {
    for (const int k : {0, 1, 2}) {
        WorkedGrid grid;
        std::vector<GridSource> sources = grid.sources();
        GridResult result = MakeGridResult(20, 10, 2.0f);
        FakeHost host;
        host.stopAfter = k;
        RunGrid(grid.env.session, grid.env.calculation, grid.env.limits, sources, result,
                WorkedGrid::request(), host);
        EXPECT_EQ(result.rowsComputed, k) << k;
        EXPECT_EQ(host.calls.back(), "ended") << k;
        EXPECT_EQ(host.calls[host.calls.size() - 2], "stopped " + std::to_string(k)) << k;
        for (int r = 0; r < 4; ++r)
            for (int p = 0; p < 3; ++p) {
                const float expected = r < k ? test::kWorkedGridCells[r][p] : 0.0f;
                EXPECT_NEAR(result.At(p, r), expected, 2e-6)
                    << "stop after " << k << ", point " << p << " row " << r;
            }
        // A stopped run still gives the main line back whole.
        EXPECT_EQ(grid.lineRows(), 10) << k;
        EXPECT_EQ(grid.env.session.General().PointHeight, 1.5f) << k;
    }
}

TEST(GridRunHost, AFailureOfTheWritesRollsBackTheLineAndItsRows) {
    WorkedGrid grid;
    std::vector<GridSource> sources = grid.sources();
    GridResult result = MakeGridResult(20, 10, 2.0f);
    FakeHost host;
    GridRunRequest request = WorkedGrid::request(7.0f);
    request.step = 0; // the main line's rows cannot be computed
    QString failure;
    try {
        RunGrid(grid.env.session, grid.env.calculation, grid.env.limits, sources, result, request, host);
    } catch (const Error& error) {
        failure = error.description();
    }
    EXPECT_EQ(failure, QStringLiteral("Wrong data for generate !"));
    EXPECT_EQ(result.rowsComputed, 3) << "the rows were computed before the writes";
    // GeneralData keeps the worked case's height and Systems2 stays empty: nothing half-written.
    EXPECT_EQ(grid.env.session.General().PointHeight, 2.0f);
    EXPECT_EQ(grid.env.session.GeneralField(QStringLiteral("PointHeight")).toFloat(), 2.0f);
    EXPECT_EQ(grid.lineRows(), 0);
}

} // namespace
} // namespace vorlanta
