/*
 * Checks the line calculation from counting its points to the stored rows. Each run test writes a
 * project with the builder, opens it and calls RunLineCalculation with a recording host in place
 * of the window. The results are then compared in four places: the Systems2 rows, LineTotals, the
 * returned LineRun and the host's counters. The tests also hold the run to all or nothing: a
 * refused run touches nothing, and a failed write leaves the rows, sources and sums as they were.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "line/LineFixture.h"
#include "line/LineRun.h"
#include "platform/db/FaultInjection.h"
#include "project/ProjectFixture.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

using test::ProjectEnvironment;

// --- Points of the line ---------------------------------------------------------------------------------

TEST(CountLinePoints, CountsTheDistancesUpToTheEndWithItsTolerance) {
    // The end counts as reached when a step passes it by no more than 1 mm: 0, 0.5 and 1.0 are
    // three points for an end of 0.9995. A zero or negative step, or from above to, gives 0
    // points, which is how a caller recognises a wrong line.
    struct Case {
        const char* why;
        float from, to, step;
        int points;
    } cases[] = {
        {"steps that miss the end", 0, 10, 3, 4},
        {"an end the steps reach within 1 mm", 0, 0.9995f, 0.5f, 3},
        {"steps that add up to the end only by rounding", 0, 0.3f, 0.1f, 4},
        {"from = to", 5, 5, 1, 1},
        {"a step larger than the span", 0, 10, 50, 1},
        {"the fixture's line", 0, 200, 50, 5},
        {"step 0", 0, 10, 0, 0},
        {"a negative step", 0, 10, -1, 0},
        {"from > to", 10, 0, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountLinePoints(c.from, c.to, c.step), c.points) << c.why;
    const std::vector<float> d = LineDistances(0, 10, 3);
    EXPECT_EQ(d, (std::vector<float>{0, 3, 6, 9}));
}

// The first line has 100000 / 1 + 1 = 100001 points. Counting ends one past the limit, which is
// enough to tell a line that is too long from one that just fits. Near 1e8 neighbouring floats are
// 8 apart, so adding 0.001 changes nothing.
TEST(CountLinePoints, StopsJustPastTheLargestLine) {
    EXPECT_EQ(CountLinePoints(0, 100000, 1), kMaxLinePoints + 1);
    // A step that no longer moves the distance on ends at the cap instead of running for ever.
    EXPECT_EQ(CountLinePoints(1e8f, 2e8f, 1e-3f), kMaxLinePoints + 1);
}

// The arguments are the frequency in MHz and the antenna size in metres. At 900 MHz the wavelength
// is only 0.333 m, so the far field term of 11.63 m wins. A frequency of 0 gives 0 and no division
// by it.
TEST(ValidityRadius, IsTheLargerOfTheFarFieldTermAndTheWavelength) {
    EXPECT_NEAR(ValidityRadius(100, 2), 2.997925, 1e-6); // 0.827 m < one wavelength
    EXPECT_NEAR(ValidityRadius(900, 2.5), 0.62 * 6.25 * 900 / 299.7925, 1e-9);
    EXPECT_NEAR(ValidityRadius(900, 2.5), 11.63, 0.01);
    EXPECT_EQ(ValidityRadius(0, 2), 0.0);
}

// --- The run --------------------------------------------------------------------------------------------

// The window side as a test sees it: the progress, the rows and the recalculation of every source.
class RecordingHost : public LineRunHost {
public:
    // The host keeps references only, so the session and the parts must outlive it.
    RecordingHost(ProjectSession& session, ProjectParts& parts) : session_(session), parts_(parts) {}
    void StartProgress(int maximum) override { progressMaximum = maximum; }
    void Progress(int rows) override {
        // progress starts at -1, so a first report of 0 is not taken for a step back.
        if (rows < progress)
            progressFellBack = true;
        progress = rows;
    }
    // Notes where the progress stood at each pause, so a test can tell whether it moved between
    // two of them.
    void ProcessEvents() override { progressAtPauses.push_back(progress); }
    void ProcessEventsHoldingInput() override { ++pausesHoldingInput; }
    void RowComputed(const PointRecord&, int, int) override { ++rowsSeen; }
    void ReleaseLineResults() override { ++released; }
    void BindLineResults() override { ++bound; }
    void RecomputeEverySource() override {
        // Recomputing may leave the session on another source, so the position is put back
        // afterwards. It is negative when there is no current source, and then there is nothing to
        // return to.
        const int position = session_.CurrentPosition();
        // The namespace is needed: inside the class the plain name finds this method, which takes
        // no arguments, and hides the free function.
        vorlanta::RecomputeEverySource(session_, parts_, groundReflection);
        if (position >= 0)
            session_.MoveTo(position);
    }
    bool groundReflection = false;
    int progressMaximum = -1;
    int progress = -1;
    bool progressFellBack = false;
    std::vector<int> progressAtPauses;
    int pausesHoldingInput = 0;
    int rowsSeen = 0;
    int released = 0;
    int bound = 0;

private:
    ProjectSession& session_;
    ProjectParts& parts_;
};

class LineRunTest : public ::testing::Test {
protected:
    // Takes the same way as a user's project, through an encrypted file and OpenProject, so the
    // run works on stored fields and not on the builder's values.
    void open(const test::ProjectBuilder& builder) {
        const auto file = env.file("line.exp");
        builder.Write(file, test::kProjectPassword);
        OpenProject(env.session, env.parts, ProjectEnvironment::Text(file));
    }
    // The step is given twice, here and in the stored project, and a stored step of 0 alone is
    // enough for a refusal. A test with a longer line therefore sets both.
    LineRun run(double from = 0, double to = 200, double step = 50) {
        return RunLineCalculation(env.session, env.parts, totals, {from, to, step, true}, host);
    }
    // Systems2 rows of one source in ascending OdlPoziom: (OdlPoziom, FM_S).
    std::vector<std::pair<float, float>> rowsOf(const QString& name) {
        auto rows = env.session.Database().OpenRecordset(
            QStringLiteral("SELECT * FROM Systems2 WHERE Systemname = ? ORDER BY OdlPoziom"), {name});
        // The order by distance in the query matters: the tests compare these rows with the
        // densities position by position.
        std::vector<std::pair<float, float>> values;
        for (; !rows->IsEof(); rows->MoveNext())
            values.emplace_back(rows->Field(QStringLiteral("OdlPoziom")).toFloat(),
                                rows->Field(QStringLiteral("FM_S")).toFloat());
        return values;
    }
    std::vector<std::string> lineRows() {
        return test::TableRows(env.session.Database(), QStringLiteral("Systems2"));
    }
    // Reads row 0 over all point slots. There is one slot more than points, so five points give
    // six values, and comparing two results also compares their sizes.
    std::vector<float> totalsRow() {
        std::vector<float> values;
        for (int k = 0; k < totals.PointSlots(); ++k)
            values.push_back(totals.Value(k, 0));
        return values;
    }

    // The host is declared after env because it is built from references into it; members are
    // initialised in the order of their declaration.
    ProjectEnvironment env;
    LineTotals totals;
    RecordingHost host{env.session, env.parts};
};

// The tolerance is relative, with 1e-9 added so that an expected 0 has some room. The size
// assertion leaves only this helper when it fails, which keeps the loop inside both vectors; the
// calling test goes on.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], std::abs(expected[i]) * 2e-6 + 1e-9) << what << " [" << i << "]";
}

// The expected totals are percentages: S in mW/m2 over 2000, times 100, which is S / 20. At 50 m
// that is 5.258525 / 20 + .5842806 / 20 = .2921403, and at 100 m twice 1.314631 / 20 = .1314631.
TEST_F(LineRunTest, ComputesEverySourceAtEveryPointOfTheLine) {
    open(test::LineFixture());
    // The run visits both sources, so it starts from the second one here to show that it comes
    // back to where the user was.
    env.session.MoveTo(1); // B is current
    const LineRun result = run();

    // A's densities along the line, and B's the other way round (B stands at 200 m).
    const auto& d = test::kFixtureDensity;
    std::vector<float> a, b, distances;
    for (const auto& [distance, density] : rowsOf(QStringLiteral("A"))) {
        distances.push_back(distance);
        a.push_back(density);
    }
    for (const auto& row : rowsOf(QStringLiteral("B")))
        b.push_back(row.second);
    EXPECT_EQ(distances, (std::vector<float>{0, 50, 100, 150, 200}));
    // At 0 m the point is 0 m from A's antenna (both 2 m high): nothing is computed there.
    ExpectNear(a, {d[0], d[1], d[2], d[3], d[4]}, "A");
    ExpectNear(b, {d[4], d[3], d[2], d[1], d[0]}, "B");
    EXPECT_EQ(lineRows().size(), 10u);

    // The public thermal quotient is S over 2 W/m2 at 100 MHz, summed over both sources; slot n stays 0.
    ExpectNear(totalsRow(), {.01643289f, .2921403f, .1314631f, .2921403f, .01643289f, 0.0f}, "LineTotals");
    // Two sources at five points make 10 rows. The maximum is one more than that, so the bar stops
    // one short of full.
    EXPECT_EQ(host.progressMaximum, 11);
    EXPECT_EQ(host.progress, 10);
    EXPECT_EQ(host.rowsSeen, 10);
    // The window's results are let go once and bound again once. The two calls belong together,
    // also when a run fails.
    EXPECT_EQ(host.released, 1);
    EXPECT_EQ(host.bound, 1);

    // Each source on its own row at 100 m along the line: 1.314631 mW/m2, .06573155 % each.
    EXPECT_NEAR(env.totals.TotalThermalPublic, .1314631f, 1e-6);
    EXPECT_FLOAT_EQ(result.MaxSourceHeight, 2.0f);
    EXPECT_EQ(env.session.CurrentPosition(), 1);
    EXPECT_EQ(result.PointCount, 5);
    EXPECT_EQ(result.Names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // The window's values: 0 within the validity radius (2.998 m at 100 MHz).
    EXPECT_EQ(result.Value(0, 0), 0.0f);
    // The first index is the point and the second the source. B stands at 200 m, so its point 4 is
    // 0 too; point 5 is the extra slot past the line's end.
    EXPECT_NEAR(result.Value(1, 0), d[1], 1e-5);
    EXPECT_EQ(result.Value(4, 1), 0.0f);
    EXPECT_EQ(result.Value(5, 1), 0.0f);
    // The rows and the repaired source fields are part of the project, so a run marks it as
    // changed.
    EXPECT_TRUE(env.session.HasUnsavedChanges());
    EXPECT_TRUE(result.NoReferenceLevel.isEmpty());
}

// A long line spends most of its time writing its rows: the progress moves on then too, never falls back,
// and ends where it always did, at the rows computed of rows + 1.
TEST_F(LineRunTest, TheProgressMovesOnWhileTheRowsAreWritten) {
    test::ProjectBuilder builder = test::LineFixture();
    builder.SetGeneral("PointTo", 20000.0f).SetGeneral("PointStep", 1.0f);
    open(builder);
    run(0, 20000, 1);
    // Kept a const int with a constant value: the braced std::size_t below accepts an int without
    // a narrowing error only when the value is known at compile time.
    const int rows = 2 * 20001;
    EXPECT_EQ(host.progressMaximum, rows + 1);
    EXPECT_EQ(host.progress, rows);
    EXPECT_FALSE(host.progressFellBack);
    // Paused every 4096 rows computed, after each source and every 4096 rows written: a step on at each;
    // then, with every row done, before and while the rows are committed, the user's input held.
    const std::vector<int>& pauses = host.progressAtPauses;
    EXPECT_GE(host.pausesHoldingInput, 2);
    // In numbers: 20001 / 4096 is 4 pauses for each of the two sources, 2 more after the sources,
    // and 40002 / 4096 = 9 while writing, 19 in all.
    ASSERT_EQ(pauses.size(), std::size_t{2 * (20001 / 4096) + 2 + rows / 4096});
    for (std::size_t i = 1; i < pauses.size(); ++i)
        EXPECT_LT(pauses[i - 1], pauses[i]) << "pause " << i;
}

// Null fields are filled in and stored, so later calculations find values there. The point height
// of the line also replaces each source's own hodb, here the 7 set for A.
TEST_F(LineRunTest, LeavesTheSourceRowsRepairedAndAtThePointHeight) {
    test::ProjectBuilder builder = test::LineFixture();
    builder.source(0).Set("OdlX", db::Value()).Set("hodb", 7.0f).Set("KierObl", 33.0f);
    builder.source(1).Set("Azymut", db::Value()).Set("hant", -3.0f);
    builder.SetGeneral("PointHeight", -1.0f);
    open(builder);
    const LineRun result = run();
    for (int position = 0; position < 2; ++position) {
        env.session.MoveTo(position);
        for (const char* field : {"OdlX", "OdlY", "Azymut", "KierObl"})
            EXPECT_FALSE(env.session.Field(QString::fromLatin1(field)).isNull()) << field << position;
        EXPECT_FLOAT_EQ(env.session.Field(QStringLiteral("hodb")).toFloat(), -1.0f);
    }
    EXPECT_FLOAT_EQ(result.MaxSourceHeight, 2.0f); // A's antenna; B's and the point heights are below 0
}

// The host's reflection setting reaches only the recalculation after the run, so the line rows
// stay equal. The run clears the whole table before it writes, not just the rows of the sources it
// knows; otherwise 'Gone' would stay.
TEST_F(LineRunTest, GroundReflectionAndASecondRunChangeNoRow) {
    open(test::LineFixture());
    run();
    const auto first = lineRows();
    host.groundReflection = true;
    run();
    EXPECT_EQ(lineRows(), first);
    // A source removed since: its rows go with the next run.
    env.session.Database().Execute(
        QStringLiteral("INSERT INTO Systems2 (Systemname, OdlPoziom) VALUES ('Gone', 5)"));
    run();
    EXPECT_EQ(lineRows(), first);
}

TEST_F(LineRunTest, RefusesBeforeAnythingChanges) {
    struct Case {
        const char* why;
        // An empty function means the fixture is used as it is and only the values from the boxes
        // are wrong.
        std::function<void(test::ProjectBuilder&)> change;
        double from, to, step;
        QString message; // the start of the message
    };
    const QString wrong = QStringLiteral("Wrong data for generate !");
    // Both places are checked, the boxes and the stored values. Names are compared without regard
    // to case, so "a" clashes with "A". The last line would have 200 / 0.001 + 1 = 200001 points.
    const std::vector<Case> cases = {
        {"from > to in the boxes", {}, 300, 200, 50, wrong},
        {"step 0 in the boxes", {}, 0, 200, 0, wrong},
        {"a negative step in the boxes", {}, 0, 200, -5, wrong},
        {"a stored step of 0", [](auto& b) { b.SetGeneral("PointStep", 0.0f); }, 0, 200, 50, wrong},
        {"two sources A", [](auto& b) { b.source(1).Set("System name", QStringLiteral("a")); }, 0, 200, 50,
         QStringLiteral("Two or more sources have the same name: a")},
        {"B's pattern found nowhere",
         [](auto& b) { b.source(1).Set("VRPfile", QStringLiteral("nowhere.vlp")); }, 0, 200, 50,
         QStringLiteral("File with HRP and VRP not found!\rB: nowhere.vlp\r")},
        {"a line of more than 100,000 points", [](auto& b) { b.SetGeneral("PointStep", 0.001f); }, 0, 200,
         0.001, QStringLiteral("The line has 200001 points")},
    };
    for (const Case& c : cases) {
        ProjectEnvironment local;
        LineTotals localTotals;
        // A marker in a table sized unlike the run's own: if a refused run resized or cleared the
        // totals, the 3 slots or the 42 would be gone.
        localTotals.Resize(3, 1);
        localTotals.At(1, 0) = 42.0f;
        test::ProjectBuilder builder = test::LineFixture();
        if (c.change)
            c.change(builder);
        const auto file = local.file("line.exp");
        builder.Write(file, test::kProjectPassword);
        OpenProject(local.session, local.parts, ProjectEnvironment::Text(file));
        local.session.Database().Execute(
            QStringLiteral("INSERT INTO Systems2 (Systemname, OdlPoziom) VALUES ('A', 5)"));
        // The position is set before the run so that a refusal after a move to another source
        // would show.
        local.session.MoveTo(1);
        const auto before = test::TableRows(local.session.Database(), QStringLiteral("Systems"));
        RecordingHost localHost(local.session, local.parts);
        // Stays empty when the run is not refused, and then the check of the message's start
        // fails. An exception of another type is not caught here and fails the test as well.
        QString message;
        try {
            RunLineCalculation(local.session, local.parts, localTotals, {c.from, c.to, c.step, true},
                               localHost);
        } catch (const LineRunRefused& refused) {
            message = refused.description();
        }
        EXPECT_TRUE(message.startsWith(c.message)) << c.why << ": " << message.toStdString();
        EXPECT_EQ(test::TableRows(local.session.Database(), QStringLiteral("Systems2")).size(), 1u) << c.why;
        EXPECT_EQ(test::TableRows(local.session.Database(), QStringLiteral("Systems")), before) << c.why;
        EXPECT_EQ(localTotals.PointSlots(), 3) << c.why;
        EXPECT_EQ(localTotals.Value(1, 0), 42.0f) << c.why;
        EXPECT_EQ(local.session.CurrentPosition(), 1) << c.why;
        EXPECT_EQ(localHost.released, 0) << c.why;
    }
}

// A frequency without a level leaves nothing to divide the density by. The source still gets its
// rows and is named in the result, and the sums must stay finite instead of taking in an infinite
// quotient.
TEST_F(LineRunTest, ASourceWithoutReferenceLevelRunsAndIsNamed) {
    test::ProjectBuilder builder = test::LineFixture();
    builder.source(1).Set("Fnad", 2000000.0f); // above every band
    open(builder);
    const LineRun result = run();
    EXPECT_EQ(result.NoReferenceLevel, QStringList{QStringLiteral("B")});
    EXPECT_EQ(lineRows().size(), 10u);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(std::isfinite(totals.Value(k, 0)));
}

TEST_F(LineRunTest, AWriteFailingMidwayRollsEverythingBack) {
    open(test::LineFixture());
    // The first run uses another end than the failing ones, so that rows or sums left behind by a
    // failed run can be told from the ones that belong there.
    run(0, 100, 50);
    const auto rows = lineRows();
    const auto sources = test::TableRows(env.session.Database(), QStringLiteral("Systems"));
    const std::vector<float> sums = totalsRow();
    // The failures are placed at different writes, so that the rollback is tried with different
    // amounts of work already done. The injection lives inside the loop body and is gone before
    // the next count starts.
    for (int n : {1, 3, 4, 6}) {
        db::faults::Injection injection;
        injection.FailWrite(n);
        EXPECT_THROW(run(), Error) << n;
        EXPECT_EQ(lineRows(), rows) << n;
        EXPECT_EQ(test::TableRows(env.session.Database(), QStringLiteral("Systems")), sources) << n;
        EXPECT_EQ(totalsRow(), sums) << n;
        // A run that throws must still bind whatever it released, or the window would be left
        // without its results.
        EXPECT_EQ(host.bound, host.released) << n;
    }
}

// With no source there is nothing to compute, but the old rows still go and the totals still take
// the line's size: five points and the extra slot, all 0.
TEST_F(LineRunTest, AProjectWithoutSourcesEmptiesTheLineRows) {
    test::ProjectBuilder builder = test::LineFixture();
    builder.sources.resize(1);
    open(builder);
    env.session.Database().Execute(QStringLiteral("DELETE FROM Systems"));
    // The rows were deleted directly in the database, so the session's open recordset has to be
    // read again before the run relies on it.
    env.session.Systems().Requery();
    env.session.Database().Execute(
        QStringLiteral("INSERT INTO Systems2 (Systemname, OdlPoziom) VALUES ('x', 5)"));
    const LineRun result = run();
    EXPECT_TRUE(lineRows().empty());
    EXPECT_EQ(result.SourceCount(), 0);
    EXPECT_EQ(totalsRow(), std::vector<float>(6, 0.0f));
}

} // namespace
} // namespace vorlanta
