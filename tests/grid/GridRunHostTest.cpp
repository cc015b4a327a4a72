/*
 * Runs RunGrid with a recording host and checks three things: the order of the host's calls, the
 * cells left in the result, and what the project holds afterwards. Each run test builds a
 * WorkedGrid, prepares the sources from its session, runs, then compares FakeHost's lists and the
 * rows of Systems2. The runs end in one of four ways: complete, stopped by the host, failed in the
 * closing writes, or failed in a row. Several are repeated with one and four workers, since the
 * outcome must not depend on their number. The last test covers the number of workers alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "grid/GridFixture.h"
#include "grid/GridRun.h"
#include "platform/Error.h"
#include "project/ProjectFixture.h"

namespace vorlanta {
namespace {

using test::ProjectEnvironment;

// Each instance has its own project and session, so a run that writes the main line can't affect
// the next pass of a loop. The constructor writes the file before Bind is given the same path.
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
        // Distances 0, 5, 10, 15 and 20 make five per source, so a main line stored whole for the
        // two sources is ten rows. The default height of 1.5 differs from the project's 2.0, which
        // makes a write visible.
        GridRunRequest request;
        request.mainLine = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 20.0f, 5.0f, height};
        request.from = 0;
        request.to = 20;
        request.step = 5;
        return request;
    }
    // Counts the rows of all sources together: 0 means that no line was written, 10 that it was
    // written whole.
    int lineRows() {
        return env.session.Database().OpenRecordset(QStringLiteral("SELECT * FROM Systems2"))->RecordCount();
    }
};

// Records what the run told it; asks to stop once `stopAfter` rows were reported.
struct FakeHost : GridRunHost {
    // A negative value never asks to stop; 0 asks at the first question, before any row was
    // reported.
    int stopAfter = -1;
    std::vector<std::string> calls;
    // Holds the result's own count at the moment of each report. Its length doubles as the number
    // of reported rows that StopRequested compares.
    std::vector<int> rowsCountedWhenReported;
    void RowStarting(const GridResult&, int row) override { calls.push_back("start " + std::to_string(row)); }
    void RowComputed(const GridResult& result, int row) override {
        calls.push_back("row " + std::to_string(row));
        rowsCountedWhenReported.push_back(result.rowsComputed);
    }
    // How often events are let through depends on how fast the workers are: once at least per row.
    void ProcessEvents() override {
        // Only the last entry is looked at, so calls in succession leave one entry while a call
        // after any other entry is still recorded.
        if (calls.empty() || calls.back() != "events")
            calls.push_back("events");
    }
    bool StopRequested() override {
        // The list only grows, so once the answer is yes it stays yes however often the run asks.
        return stopAfter >= 0 && static_cast<int>(rowsCountedWhenReported.size()) >= stopAfter;
    }
    void Stopped(const GridResult&, int row) override { calls.push_back("stopped " + std::to_string(row)); }
    void RowsEnded() override { calls.push_back("ended"); }
};

TEST(GridRunHost, RowsAreReportedInOrderAndTheMainLineWrittenOnce) {
    for (const int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        WorkedGrid grid;
        std::vector<GridSource> sources = grid.sources();
        // A side of 20 with step 10 gives three rows of three points, at the grid's own height of
        // 2.0, which is independent of the main line's 1.5.
        GridResult result = MakeGridResult(20, 10, 2.0f);
        FakeHost host;
        GridRunRequest request = WorkedGrid::request();
        request.workers = workers;
        RunGrid(grid.env.session, grid.env.calculation, grid.env.limits, sources, result, request, host);
        // Four workers may finish rows in another order, yet the host must see the same sequence
        // as with one.
        const std::vector<std::string> expected = {"start 0", "events",  "row 0",  "start 1", "events",
                                                   "row 1",   "start 2", "events", "row 2",   "ended"};
        EXPECT_EQ(host.calls, expected);
        // The count already includes the row being reported: 1 at row 0, not 0.
        EXPECT_EQ(host.rowsCountedWhenReported, (std::vector<int>{1, 2, 3}));
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(result.At(k, r), test::kWorkedGridCells[r][k], 2e-6)
                    << "point " << k << " row " << r;
        // The main line is back in GeneralData and its rows stored: two sources, five distances each.
        const GeneralDataRecord general = grid.env.session.General();
        EXPECT_EQ(general.PointHeight, 1.5f);
        EXPECT_EQ(general.Pkt2Y, 1.0f);
        EXPECT_EQ(grid.lineRows(), 10);
        EXPECT_TRUE(grid.env.session.HasUnsavedChanges());
    }
}

TEST(GridRunHost, StopAfterRowKLeavesTheLaterRowsUncomputed) {
    for (const int workers : {1, 4})
        for (const int k : {0, 1, 2}) {
            SCOPED_TRACE(workers);
            WorkedGrid grid;
            std::vector<GridSource> sources = grid.sources();
            GridResult result = MakeGridResult(20, 10, 2.0f);
            FakeHost host;
            host.stopAfter = k;
            GridRunRequest request = WorkedGrid::request();
            request.workers = workers;
            RunGrid(grid.env.session, grid.env.calculation, grid.env.limits, sources, result, request, host);
            EXPECT_EQ(result.rowsComputed, k) << k;
            EXPECT_EQ(host.calls.back(), "ended") << k;
            // The row named is the first one not computed: with k = 1, row 0 was reported and the
            // stop is told for row 1.
            EXPECT_EQ(host.calls[host.calls.size() - 2], "stopped " + std::to_string(k)) << k;
            // Four rows are read although the grid has three, because the matrix keeps a spare row
            // that must stay 0. With k = 1, row 0 has its worked values and rows 1 to 3 are 0,
            // whatever other workers had begun.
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
    // This step belongs to the main line only. The grid rows take theirs from the result, so all
    // three succeed and the error arises afterwards, in the writes.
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
    // Read both as a record and as a single field, so that neither way of access may show the 7.0
    // of the request.
    EXPECT_EQ(grid.env.session.GeneralField(QStringLiteral("PointHeight")).toFloat(), 2.0f);
    EXPECT_EQ(grid.lineRows(), 0);
}

// A row that fails in its worker ends the run with its message: the rows shown so far stay, the later ones
// (also those other workers computed meanwhile) are 0, and nothing of the project changes.
TEST(GridRunHost, AFailingRowEndsTheRunAndLeavesTheProjectAlone) {
    for (const int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        WorkedGrid grid;
        std::vector<GridSource> sources = grid.sources();
        GridResult result = MakeGridResult(20, 10, 2.0f);
        FakeHost host;
        GridRunRequest request = WorkedGrid::request(7.0f);
        request.workers = workers;
        // A named object, so it lives through the run below and ends with this pass of the loop.
        const faults::GridRowFailure fault(1, QStringLiteral("Out of memory."));
        QString failure;
        try {
            RunGrid(grid.env.session, grid.env.calculation, grid.env.limits, sources, result, request, host);
        } catch (const Error& error) {
            failure = error.description();
        }
        EXPECT_EQ(failure, QStringLiteral("Out of memory."));
        // The closing call is owed to the host even when RunGrid leaves by an exception.
        EXPECT_EQ(host.calls.back(), "ended");
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "row 0"), 1);
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "row 1"), 0);
        // Row 0 alone counts; the failing row adds nothing.
        EXPECT_EQ(result.rowsComputed, 1);
        for (int p = 0; p < 3; ++p) {
            EXPECT_NEAR(result.At(p, 0), test::kWorkedGridCells[0][p], 2e-6) << p;
            EXPECT_EQ(result.At(p, 2), 0.0f) << p;
        }
        EXPECT_EQ(grid.env.session.General().PointHeight, 2.0f);
        EXPECT_EQ(grid.lineRows(), 0);
        // A finished run sets this flag through its writes, so false shows that the run never got
        // as far as changing the project.
        EXPECT_FALSE(grid.env.session.HasUnsavedChanges());
    }
}

// A row may fail while another worker holds an earlier row it has taken but not yet started: the earlier
// rows still come, in order, and the run ends with the failure, also when the failure says nothing.
TEST(GridRunHost, EveryRowBeforeAFailingOneIsShownAndTheFailureEndsTheRun) {
    // The message is what the failing row raises and reported is what the caller must receive.
    // They differ for the empty message, which is replaced by a general text.
    struct Case {
        int failingRow;
        QString message;
        QString reported;
    };
    const Case cases[] = {
        {60, QStringLiteral("Out of memory."), QStringLiteral("Out of memory.")},
        {3, QString(), QStringLiteral("Unexpected failure.")},
    };
    for (const Case& c : cases) {
        WorkedGrid grid;
        std::vector<GridSource> sources = grid.sources();
        // The order in which 16 workers take and finish rows varies, so one pass proves little.
        // The sources are prepared once and serve all twenty attempts, which also shows that a
        // failed run leaves them usable.
        for (int attempt = 0; attempt < 20; ++attempt) {
            SCOPED_TRACE(testing::Message() << "row " << c.failingRow << ", attempt " << attempt);
            GridResult result = MakeGridResult(120, 1, 2.0f); // 121 rows
            FakeHost host;
            GridRunRequest request = WorkedGrid::request(7.0f);
            request.workers = 16;
            const faults::GridRowFailure fault(c.failingRow, c.message);
            // Optional tells a run that threw nothing from one that threw an empty description; a
            // plain QString would be empty in both cases.
            std::optional<QString> failure;
            try {
                RunGrid(grid.env.session, grid.env.calculation, grid.env.limits, sources, result, request,
                        host);
            } catch (const Error& error) {
                failure = error.description();
            }
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(*failure, c.reported);
            // Rows count from 0, so a failure in row 60 leaves rows 0 to 59, which are 60 rows.
            EXPECT_EQ(result.rowsComputed, c.failingRow);
            EXPECT_EQ(
                std::count(host.calls.begin(), host.calls.end(), "row " + std::to_string(c.failingRow - 1)),
                1);
            EXPECT_EQ(grid.lineRows(), 0);
        }
    }
}

TEST(GridRunHost, WorkersComeFromTheEnvironmentElseEveryCore) {
    // The environment is shared by the whole test process, so the value is put back at the end. A
    // null array means that the variable was not set, and then it is left unset.
    const QByteArray saved = qgetenv("VORLANTA_WORKERS");
    // The standard allows hardware_concurrency to return 0 when the number is unknown; at least
    // one worker must remain.
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const struct {
        const char* value;
        // Only a positive number is taken as given. Zero, a negative number, a word and an empty
        // text all fall back to the cores.
        int workers;
    } cases[] = {{"3", 3}, {"1", 1}, {"0", cores}, {"-2", cores}, {"many", cores}, {"", cores}};
    for (const auto& c : cases) {
        qputenv("VORLANTA_WORKERS", c.value);
        // EXPECT rather than ASSERT: a mismatch must not leave the test before the variable is
        // restored.
        EXPECT_EQ(GridWorkerCount(), c.workers) << c.value;
    }
    qunsetenv("VORLANTA_WORKERS");
    EXPECT_EQ(GridWorkerCount(), cores);
    if (!saved.isNull())
        qputenv("VORLANTA_WORKERS", saved);
}

} // namespace
} // namespace vorlanta
