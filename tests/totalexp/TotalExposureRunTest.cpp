/*
 * Runs the total-exposure calculation on small project files and checks its curve, shares,
 * segments, axis maxima and refusals. A test writes a project, opens it, and gets line rows either
 * from a real line run or from values written by hand; the total run then reads those rows,
 * divides each density by the reference level of its source and adds the shares up. The order
 * matters, because the run refuses rows that are absent or no longer fit the stored line. The
 * helper functions for rounding, labels and point counts and the curve memory are tested without a
 * project.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "line/LineFixture.h"
#include "line/LineRun.h"
#include "project/ProjectFixture.h"
#include "support/TestFiles.h"
#include "totalexp/CurveMemory.h"
#include "totalexp/TotalExposureRun.h"

namespace vorlanta {
namespace {

using test::ProjectEnvironment;

// Answers the callback of the line run with an empty body, so that the tests need no window.
class QuietLineHost : public LineRunHost {
public:
    void RecomputeEverySource() override {}
};

// Keeps the announced maximum and the last reported row count; -1 in either means that the call
// never came.
class CountingHost : public TotalExposureHost {
public:
    void StartProgress(int maximum) override { this->maximum = maximum; }
    void Progress(int rowsRead) override { last = rowsRead; }
    int maximum = -1;
    int last = -1;
};

// The tolerance is relative, about 5.8e-7 for .2921403, because the expected figures are written
// with seven digits. The added 1e-9 leaves some room when the expected value is 0.
void ExpectNear(float actual, float expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, std::abs(expected) * 2e-6 + 1e-9) << what;
}

// The members are public because the case table further down holds lambdas that reach them through
// a TotalExposureRunTest reference, which protected access would not allow from the derived test
// class.
class TotalExposureRunTest : public ::testing::Test {
public:
    // The project goes through a real file, so the run sees fields as they are stored. A test that
    // opens several projects passes a different name for each.
    void open(const test::ProjectBuilder& builder, const char* name = "Site.exp") {
        const auto file = env.file(name);
        builder.Write(file, test::kProjectPassword);
        OpenProject(env.session, env.parts, ProjectEnvironment::Text(file));
    }
    // Takes the line from the stored general fields instead of fixed numbers, so the rows it
    // produces fit the line that the total run later compares them with.
    void lineRun() {
        const auto stored = [&](const char* name) {
            return env.session.GeneralField(QString::fromLatin1(name)).toFloat();
        };
        RunLineCalculation(env.session, env.parts, totals,
                           {stored("PointFrom"), stored("PointTo"), stored("PointStep"), true}, lineHost);
    }
    // Wariant 1 uses the public levels, 2 and 3 the occupational ones.
    TotalExposureResult run(int wariant = 1) {
        return RunTotalExposure(env.session, env.limits, env.calculation.PiValue, wariant, host);
    }
    // The fixture's sources with line rows written by hand: OdlPoziom d, Odleglosc and FM_S as given.
    void setLine(float from, float to, float step) {
        // Changes only the stored line; rows from an earlier line run stay as they were and so
        // stop matching it.
        env.session.SetGeneralField(QStringLiteral("PointFrom"), from);
        env.session.SetGeneralField(QStringLiteral("PointTo"), to);
        env.session.SetGeneralField(QStringLiteral("PointStep"), step);
    }

    ProjectEnvironment env;
    LineTotals totals;
    QuietLineHost lineHost;
    CountingHost host;
};

TEST_F(TotalExposureRunTest, SumsThePublicAndOccupationalQuotientsOfTheFixture) {
    open(test::LineFixture());
    lineRun();
    // The run has to visit the rows of both sources, so the test leaves the first source
    // beforehand to see that the position is put back.
    env.session.MoveTo(1);
    const TotalExposureResult publicRun = run(1);
    EXPECT_EQ(env.session.CurrentPosition(), 1) << "the current source stays";
    ASSERT_EQ(publicRun.CurvePointLast, 4);
    const float x[5] = {0, 50, 100, 150, 200};
    const bool valid[5] = {false, true, true, true, false};
    // 0.1 * FM_S / 2 W/m2 per source, summed: A's and B's shares mirror each other along the line.
    const float y[5] = {0, .2921403f, .1314631f, .2921403f, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(publicRun.CurveX[k], x[k]) << k;
        EXPECT_EQ(publicRun.CurvePointValid[k], valid[k]) << k;
        ExpectNear(publicRun.CurveY[k], y[k], "CurveY " + std::to_string(k));
    }
    // B keeps its share at point 0 although the total there is 0 and invalid, because only A's row
    // is unusable at that point.
    ExpectNear(publicRun.TotalSourceQuotients(0, 1), .01643289f, "(0, B)");
    ExpectNear(publicRun.TotalSourceQuotients(1, 0), .2629263f, "(1, A)");
    EXPECT_EQ(publicRun.TotalSourceQuotients(0, 0), 0.0f);
    // The largest total, .2921403, is rounded up to the next axis step, 0.5. For the occupational
    // run below, .05842806 goes to 0.1 in the same way.
    EXPECT_DOUBLE_EQ(publicRun.CurveYMax, 0.5);
    EXPECT_DOUBLE_EQ(publicRun.CurveXMax, 200);
    EXPECT_EQ(publicRun.CurveLabel, QStringLiteral("Site"));
    EXPECT_EQ(publicRun.SourceNames, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Two sources at five distances make 10 line rows, and progress counts to twice that. The last
    // report must reach the announced maximum.
    EXPECT_EQ(host.maximum, 20);
    EXPECT_EQ(host.last, 20);
    EXPECT_TRUE(publicRun.NoReferenceLevel.isEmpty());

    // Occupational: 10 W/m2 at 100 MHz, a fifth of the public quotients.
    const TotalExposureResult occupational = run(2);
    ExpectNear(occupational.CurveY[1], .05842806f, "occupational at 50 m");
    EXPECT_DOUBLE_EQ(occupational.CurveYMax, 0.1);
    EXPECT_EQ(run(3).Wariant, 3);
    ExpectNear(run(3).CurveY[1], .05842806f, "wariant 3 is occupational");
}

TEST_F(TotalExposureRunTest, StoresTheSegmentsOfTheSourcesAndOfTheTotalCurve) {
    open(test::LineFixture());
    lineRun();
    const TotalExposureResult result = run(1);
    // A source gets a row only where both ends are valid: A starts at 50 m and B stops at 150 m,
    // three rows each. The total curve instead keeps one row per pair of neighbouring points, with
    // zeros where an end is invalid, so 3 + 3 + 4 = 10.
    const std::vector<SourceSegment> expected = {{1, 50, .2629263, 100, .06573157},
                                                 {1, 100, .06573157, 150, .02921403},
                                                 {1, 150, .02921403, 200, .01643289},
                                                 {2, 0, .01643289, 50, .02921403},
                                                 {2, 50, .02921403, 100, .06573157},
                                                 {2, 100, .06573157, 150, .2629263},
                                                 {0, 0, 0, 0, 0},
                                                 {0, 50, .2921403, 100, .1314631},
                                                 {0, 100, .1314631, 150, .2921403},
                                                 {0, 0, 0, 0, 0}};
    ASSERT_EQ(result.SourceSegments.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SourceSegment& a = result.SourceSegments[i];
        const SourceSegment& e = expected[i];
        EXPECT_EQ(a.source, e.source) << i;
        EXPECT_EQ(a.x1, e.x1) << i;
        EXPECT_EQ(a.x2, e.x2) << i;
        EXPECT_NEAR(a.y1, e.y1, e.y1 * 2e-6 + 1e-9) << i;
        EXPECT_NEAR(a.y2, e.y2, e.y2 * 2e-6 + 1e-9) << i;
    }
}

TEST(TotalExposureAxes, RoundTheMaximaAsTheChartsNeed) {
    // Rounds up to 1, 2 or 5 times a power of ten and leaves a value that is already such a step
    // alone: 101 goes to 200, but 100 stays. Zero gives 1, so that an axis never has zero length.
    const std::pair<double, double> nice[] = {{35, 50},   {150, 200}, {101, 200},   {100, 100},
                                              {10, 10},   {7.3, 10},  {2, 2},       {1, 1},
                                              {0.5, 0.5}, {0.2, 0.2}, {0.03, 0.05}, {0, 1}};
    for (const auto& [maximum, axis] : nice)
        EXPECT_NEAR(NiceAxisMaximum(maximum), axis, axis * 1e-12) << "NiceAxisMaximum " << maximum;
    // Rounds up to a whole multiple of the leading power of ten, which follows the line more
    // closely: 250 goes to 300. The unit does not drop below 1, so 0.4 goes to 1.
    const std::pair<double, double> distance[] = {{100, 100}, {99, 100}, {150, 200}, {250, 300}, {12, 20},
                                                  {10.5, 20}, {5, 5},    {0.4, 1},   {0, 1}};
    for (const auto& [last, axis] : distance)
        EXPECT_NEAR(DistanceAxisMaximum(last), axis, axis * 1e-12) << "DistanceAxisMaximum " << last;
}

TEST(TotalExposureLabels, TakeTheProjectNameFromTheWorkingCopy) {
    // The folder, the tmp_ prefix and the .exp ending are removed in either letter case. Only the
    // last ending goes, so a.b keeps its dot.
    EXPECT_EQ(CurveLabelFor("/home/u/Temp/tmp_Site 12.exp"), QStringLiteral("Site 12"));
    EXPECT_EQ(CurveLabelFor("/home/u/Temp/tmp_SITE.EXP"), QStringLiteral("SITE"));
    EXPECT_EQ(CurveLabelFor("/home/u/Temp/TMP_a.b.exp"), QStringLiteral("a.b"));
}

TEST(TotalExposurePoints, RoundTheLastIndexHalfToEvenAndKeepEveryLineRow) {
    EXPECT_EQ(CurvePointLastFor(0, 100, 10, 11), 10);
    EXPECT_EQ(CurvePointLastFor(0, 10.5, 1, 11), 10);
    EXPECT_EQ(CurvePointLastFor(0, 11.5, 1, 12), 12);
    // 100.8 / 3 = 33.6 rounds to 34, although the 34 line rows end at index 33. The result can
    // thus point one past the last row, and callers must allow for that.
    EXPECT_EQ(CurvePointLastFor(0, 100.8, 3, 34), 34);
    EXPECT_EQ(CurvePointLastFor(0, 10, 4, 3), 2); // 2.5 goes to 2
    EXPECT_EQ(CurvePointLastFor(0, 0.3f, 0.1f, 4), 3);
}

// A project whose line rows are written by hand: each source's rows at the stored line's distances.
test::ProjectBuilder HandMadeLine(float from, float to, float step, float fMHz, float sizeM,
                                  const std::vector<std::pair<float, float>>& rows) {
    test::ProjectBuilder builder;
    test::LineFixtureSource(builder.AddSource(QStringLiteral("S"), 1), 0, 0)
        .Set("Fnad", fMHz)
        .Set("MaxSizeAntenna", sizeM);
    builder.SetGeneral("PointFrom", from).SetGeneral("PointTo", to).SetGeneral("PointStep", step);
    // The rows have to lie at the distances of the stored line, or the run refuses them.
    const std::vector<float> distances = LineDistances(from, to, step);
    for (std::size_t k = 0; k < distances.size(); ++k) {
        // Points without a given row get 100 m and density 1, far enough from the source to count
        // as valid.
        const auto [odleglosc, density] = k < rows.size() ? rows[k] : std::pair<float, float>{100.0f, 1.0f};
        builder.AddLinePoint(QStringLiteral("S"), distances[k])
            .Set("Odleglosc", odleglosc)
            .Set("FM_S", density);
    }
    return builder;
}

TEST_F(TotalExposureRunTest, KeepsAPointPastTheLastLineRowInvalid) {
    open(HandMadeLine(0, 100.8f, 3, 100, 1, {}));
    const TotalExposureResult result = run();
    ASSERT_EQ(result.CurvePointLast, 34);
    // The last row lies at 33 * 3 = 99 m. Point 34 has no row and keeps its zeros, so it must be
    // told apart by its flag and not by its value.
    EXPECT_EQ(result.CurveX[33], 99.0f);
    EXPECT_EQ(result.CurveX[34], 0.0f);
    EXPECT_EQ(result.CurveY[34], 0.0f);
    EXPECT_FALSE(result.CurvePointValid[34]);
    EXPECT_TRUE(result.CurvePointValid[33]);
    // The axis is rounded from 99, the last real distance; 100.8 would have given 200.
    EXPECT_DOUBLE_EQ(result.CurveXMax, 100);
}

TEST_F(TotalExposureRunTest, CountsEveryPointOfALineOfTenthMetres) {
    open(HandMadeLine(0, 0.3f, 0.1f, 100, 1, {}));
    const TotalExposureResult result = run();
    // The floats 0.3 and 0.1 are not exact, and cutting their quotient off instead of rounding it
    // could lose the last point.
    ASSERT_EQ(result.CurvePointLast, 3);
    for (int k = 0; k <= 3; ++k)
        EXPECT_TRUE(result.CurvePointValid[k]) << k;
}

TEST_F(TotalExposureRunTest, DividesByTheDensityLevelOfTheSourcesFrequency) {
    // 900 MHz: public 4.5 W/m2, occupational 22.5 W/m2; 450 mW/m2 is 10 % and 2 %.
    open(HandMadeLine(0, 0, 1, 900, 0.1f, {{100, 450}}));
    // From and to are equal, so the line has one point. 0.1 * 450 / 4.5 = 10 and 0.1 * 450 / 22.5
    // = 2.
    EXPECT_NEAR(run(1).CurveY[0], 10.0f, 2e-5);
    EXPECT_NEAR(run(2).CurveY[0], 2.0f, 4e-6);
}

TEST_F(TotalExposureRunTest, MarksARowWithinTheValidityRadiusOnly) {
    // D 2 m at 100 MHz: the radius is the wavelength 2.998 m.
    open(HandMadeLine(0, 1, 1, 100, 2, {{2.9f, 10}, {3.0f, 10}}));
    const TotalExposureResult result = run();
    // 2.9 m lies inside 2.998 m and 3.0 m just outside. A row inside loses its share as well as
    // its flag; the other gives 0.1 * 10 / 2 = 0.5.
    EXPECT_FALSE(result.CurvePointValid[0]);
    EXPECT_EQ(result.CurveY[0], 0.0f);
    EXPECT_EQ(result.TotalSourceQuotients(0, 0), 0.0f);
    EXPECT_TRUE(result.CurvePointValid[1]);
    EXPECT_NEAR(result.CurveY[1], 0.5f, 1e-6);
}

TEST_F(TotalExposureRunTest, RefusesLineRowsThatDoNotMatchTheLine) {
    struct Case {
        const char* what;
        std::function<void(TotalExposureRunTest&)> change;
    };
    const Case cases[] = {
        {"no line run", [](TotalExposureRunTest&) {}},
        {"a source added since",
         [](TotalExposureRunTest& t) {
             // Without its rows, B looks like a source that the line run never covered.
             t.lineRun();
             t.env.session.Database().Execute(QStringLiteral("DELETE FROM Systems2 WHERE Systemname = 'B'"));
         }},
        {"PointStep changed since",
         [](TotalExposureRunTest& t) {
             // A step of 40 m needs six points on 0 to 200 m, while the line run stored five.
             t.lineRun();
             t.env.session.SetGeneralField(QStringLiteral("PointStep"), 40.0f);
         }},
        {"PointFrom moved by a step",
         [](TotalExposureRunTest& t) {
             // The shifted line still has five points 50 m apart, so comparing counts is not
             // enough; the distances themselves must be checked.
             t.lineRun();
             t.setLine(50, 250, 50);
         }},
    };
    int number = 0;
    for (const Case& c : cases) {
        // The session still holds the project of the previous case and has to let go of it before
        // the next one is opened.
        env.session.Release();
        open(test::LineFixture(), ("case" + std::to_string(++number) + ".exp").c_str());
        c.change(*this);
        try {
            run();
            // Reached only if no exception came. An exception of another type is not caught here
            // and fails the test too.
            ADD_FAILURE() << c.what << ": the run started";
        } catch (const TotalExposureRefused& refused) {
            EXPECT_EQ(refused.description(), CalculationRequiredMessage()) << c.what;
        }
    }
}

TEST_F(TotalExposureRunTest, RefusesTwoSourcesOfOneName) {
    test::ProjectBuilder builder = test::LineFixture();
    // The first source is called A, so names that differ only in letter case count as the same. No
    // line run was made, yet the refusal must name the source, so this check has to come before
    // the one for line rows.
    builder.source(1).name = QStringLiteral("a");
    open(builder);
    try {
        run();
        ADD_FAILURE() << "the run started";
    } catch (const TotalExposureRefused& refused) {
        EXPECT_TRUE(refused.description().contains(QStringLiteral(": a")))
            << refused.description().toStdString();
    }
}

TEST_F(TotalExposureRunTest, NamesASourceWithoutReferenceLevelAndLeavesItsColumnEmpty) {
    test::ProjectBuilder builder = test::LineFixture();
    test::LineFixtureSource(builder.AddSource(QStringLiteral("Far"), 3), 1000, 0)
        .Set("Fnad", 2000000.0f)
        .Set("MaxSizeAntenna", 0.0f);
    open(builder);
    lineRun();
    const TotalExposureResult result = run();
    // The source is reported by name and does not stop the run. It also leaves the points valid,
    // so the totals remain those of A and B.
    EXPECT_EQ(result.NoReferenceLevel, QStringList{QStringLiteral("Far")});
    for (int k = 0; k <= result.CurvePointLast; ++k)
        EXPECT_EQ(result.TotalSourceQuotients(k, 2), 0.0f) << k;
    ExpectNear(result.CurveY[1], .2921403f, "totals unchanged");
}

TEST(CurveMemoryTest, HoldsFortyCurvesAtMost) {
    CurveMemory memory;
    for (int i = 0; i < CurveMemory::kMaxCurves; ++i)
        EXPECT_TRUE(memory.Add({QString::number(i), {0}, {1}, 1}));
    EXPECT_FALSE(memory.Add({QStringLiteral("41"), {0}, {1}, 1}));
    EXPECT_EQ(memory.TotalMemoryCount(), 40);
    // Curves are numbered from 1, so number 40 is the one added with i = 39. The refused curve
    // must not have displaced it.
    EXPECT_EQ(memory.Curve(40).Label, QStringLiteral("39"));
    memory.Clear();
    EXPECT_EQ(memory.TotalMemoryCount(), 0);
}

} // namespace
} // namespace vorlanta
