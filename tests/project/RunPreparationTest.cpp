/*
 * Checks how PrepareRunSources and LoadRunPatterns turn a stored project into the list of sources
 * that a run calculates. A test describes its sources to a ProjectBuilder, Opened writes them to a
 * file and binds the session to it, and the preparation gets a lookup that knows a single library
 * file. What comes back is compared with the rows: names, repeated names, missing pattern files
 * and the pattern held by a source. Preparing is meant to be a pure read, so the tests also look
 * at the session's position, the program's pattern memory and the stored fields afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/Error.h"
#include "project/ProjectFixture.h"
#include "project/RunPreparation.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::ProjectEnvironment;

// The lookup it hands out captures this, so an Opened has to stay in place and outlive the
// RunPatternLookup objects made from it.
struct Opened {
    ProjectEnvironment env;
    explicit Opened(const test::ProjectBuilder& builder) {
        // The file is written before the session is bound to it. Bind gets the same path as
        // working copy and as project file, so these tests work on one file without a copy in
        // between.
        builder.Write(env.file("runs.exp"), test::kProjectPassword);
        env.project.ProjectPath = ProjectEnvironment::Text(env.file("runs.exp"));
        env.session.Bind(env.file("runs.exp"), test::kProjectPassword, env.file("runs.exp"));
    }
    // Finds only "library.vlp", as the pattern lookup would find a file of the library; counts its calls.
    int lookups = 0;
    RunPatternLookup lookup() {
        return RunPatternLookup{
            [this](const QString& name, int showMessage, const PatternPlaces&, PatternMemory& pattern) {
                ++lookups;
                EXPECT_EQ(showMessage, 0) << "a run names the missing files itself";
                if (name != QLatin1String("library.vlp"))
                    return false;
                // Both cuts are filled with 0.25, while the embedded patterns of these tests hold
                // 0.5. The first table value alone therefore tells whether a pattern came from the
                // lookup or from the project.
                PatternCut cut{};
                cut.fill(0.25f);
                pattern.ReplaceCuts(cut, cut);
                return true;
            },
            PatternPlaces{env.home.path(), env.project.ProjectPath}, test::kPatternKey};
    }
};

struct SourceRow {
    const char* name;
    int order;
    const char* pattern; // VRPfile; nullptr for none
    bool embedded;       // its pattern stored in the project
};

TEST(RunPreparation, NamesOrderAndPatternsAsEveryRunJudgesThem) {
    const struct {
        const char* why;
        std::vector<SourceRow> rows;
        QStringList names;    // list order
        // A name counts as repeated when an earlier source in list order has it, and one name is
        // listed once however often it returns. For X, Y, x, y, X the third row gives "x", the
        // fourth "y", and the fifth adds nothing.
        QStringList repeated; // as the later one is spelt
        QStringList missing;  // "<name>: <file>"
    } cases[] = {
        {"distinct names, no patterns",
         {{"A", 1, nullptr, false}, {"B", 2, nullptr, false}},
         {"A", "B"},
         {},
         {}},
        {"list order is the order numbers', not the order of the rows",
         {{"Third", 3, nullptr, false}, {"First", 1, nullptr, false}, {"Second", 2, nullptr, false}},
         {"First", "Second", "Third"},
         {},
         {}},
        {"ASCII letters compared without case",
         {{"Site A", 1, nullptr, false}, {"site a", 2, nullptr, false}, {"SITE A", 3, nullptr, false}},
         {"Site A", "site a", "SITE A"},
         {"site a"},
         {}},
        {"other letters compared as they are",
         {{"\xc3\x84rea", 1, nullptr, false}, {"\xc3\xa4rea", 2, nullptr, false}},
         {"\xc3\x84rea", "\xc3\xa4rea"},
         {},
         {}},
        {"two pairs, each named once",
         {{"X", 1, nullptr, false},
          {"Y", 2, nullptr, false},
          {"x", 3, nullptr, false},
          {"y", 4, nullptr, false},
          {"X", 5, nullptr, false}},
         {"X", "Y", "x", "y", "X"},
         {"x", "y"},
         {}},
        {"one missing pattern",
         {{"A", 1, "gone.vlp", false}, {"B", 2, "own.vlp", true}},
         {"A", "B"},
         {},
         {"A: gone.vlp"}},
        {"every missing pattern, in list order, among found ones",
         {{"C", 3, "lost.vl3", false},
          {"A", 1, "gone.vlp", false},
          {"B", 2, "library.vlp", false},
          {"D", 4, "own.vlp", true}},
         {"A", "B", "C", "D"},
         {},
         {"A: gone.vlp", "C: lost.vl3"}},
    };
    for (const auto& c : cases) {
        test::ProjectBuilder builder(0);
        for (const SourceRow& row : c.rows) {
            test::SourceSpec& source = builder.AddSource(QString::fromUtf8(row.name), row.order);
            // Without a pattern name the builder's own VRPfile stands, and the per-source checks
            // below expect such a source to have an empty one.
            if (row.pattern)
                source.Set("VRPfile", db::Value(QString::fromLatin1(row.pattern)));
            if (row.embedded)
                source.WithPattern(test::TwoCutPattern(0.5f));
        }
        Opened project(builder);
        // Each case has at least two rows, so position 1 exists. It differs from the start of the
        // list, so a preparation that walks the session's rows and ends at the first one would be
        // noticed at the end of the loop.
        project.env.session.MoveTo(1);
        const RunSources prepared =
            PrepareRunSources(project.env.session, project.lookup(), RunPatterns::EachOwn);

        EXPECT_EQ(prepared.names, c.names) << c.why;
        EXPECT_EQ(prepared.repeatedNames, c.repeated) << c.why;
        QStringList missing;
        for (const UnavailablePattern& source : prepared.missingPatterns)
            missing << source.sourceName + QStringLiteral(": ") + source.patternFile;
        EXPECT_EQ(missing, c.missing) << c.why;
        EXPECT_EQ(prepared.MissingPatternsMessage().isEmpty(), c.missing.isEmpty()) << c.why;
        for (const QString& line : missing)
            EXPECT_TRUE(prepared.MissingPatternsMessage().contains(line)) << c.why;

        // A wrong count ends the test here, before sources are checked one by one.
        ASSERT_EQ(prepared.Count(), static_cast<int>(c.rows.size())) << c.why;
        for (const PreparedSource& source : prepared.sources) {
            // The pointer difference is the element's index, so position counts from 0 in list
            // order and is not the order number: the row "Third" with order 3 sits at position 2.
            EXPECT_EQ(source.position, &source - prepared.sources.data()) << c.why;
            const bool hasFile = !source.record.VRPfile.isEmpty();
            const bool isMissing =
                missing.contains(source.record.SystemName + QStringLiteral(": ") + source.record.VRPfile);
            // A source that names no file counts as available and still carries no pattern. That
            // is why this check and the next one use different conditions.
            EXPECT_EQ(source.patternAvailable, !isMissing) << c.why;
            EXPECT_EQ(static_cast<bool>(source.pattern), hasFile && !isMissing) << c.why;
            if (source.pattern) {
                EXPECT_TRUE(source.pattern->HoldsPatternOf(source.record.Kolejnosc, source.record.VRPfile))
                    << c.why << ": " << source.record.SystemName.toStdString();
                const float expected = source.record.VRPfile == QLatin1String("library.vlp") ? 0.25f : 0.5f;
                EXPECT_FLOAT_EQ(source.pattern->VrpTable()[0], expected) << c.why;
            }
        }
        // Nothing shared moved: the current source and the program's pattern memory.
        EXPECT_EQ(project.env.session.CurrentPosition(), 1) << c.why;
        EXPECT_FALSE(project.env.pattern.HoldsSourcePattern()) << c.why;
    }
}

TEST(RunPreparation, EmptyPlacementFieldsReadAsTheCalculationReadsThem) {
    test::ProjectBuilder builder(0);
    test::SourceSpec& source = builder.AddSource(QStringLiteral("Old"), 1);
    // db::Value() stores a null in each of these fields, as opposed to a zero or an empty text.
    for (const char* field : {"OdlX", "OdlY", "Azymut", "KierObl", "hodb", "VRPfile", "MaxSizeAntenna"})
        source.Set(field, db::Value());
    source.Set("Fnad", db::Value(100.0f));
    Opened project(builder);
    const RunSources prepared =
        PrepareRunSources(project.env.session, project.lookup(), RunPatterns::EachOwn);
    ASSERT_EQ(prepared.Count(), 1);
    const PreparedSource& old = prepared.sources[0];
    EXPECT_EQ(old.record.OdlX, 0.0f);
    EXPECT_EQ(old.record.OdlY, 0.0f);
    EXPECT_EQ(old.record.Azymut, 0.0f);
    EXPECT_EQ(old.record.KierObl, 0.0f);
    EXPECT_EQ(old.record.hodb, 0.0f);
    // QString tells a null string from an empty one. The null field has to arrive as an empty
    // string that is not null.
    EXPECT_FALSE(old.record.VRPfile.isNull());
    EXPECT_TRUE(old.record.VRPfile.isEmpty());
    EXPECT_TRUE(old.patternAvailable);
    EXPECT_FALSE(old.pattern);
    EXPECT_EQ(project.lookups, 0) << "a source without a pattern file is never looked up";
    // Without a size the radius is the wavelength: 299.7925 / 100 MHz.
    EXPECT_NEAR(old.validityRadius, 2.997925, 1e-6);
    // The preparation reads; the file keeps its empty fields until a run writes its repair.
    auto systems =
        project.env.session.Database().OpenRecordset(QStringLiteral("SELECT OdlX, VRPfile FROM Systems"));
    EXPECT_TRUE(systems->Field(0).isNull());
    EXPECT_TRUE(systems->Field(1).isNull());
}

TEST(RunPreparation, RecordsOnlyReadsNoPattern) {
    test::ProjectBuilder builder(0);
    builder.AddSource(QStringLiteral("A"), 1).Set("VRPfile", db::Value(QStringLiteral("gone.vlp")));
    builder.AddSource(QStringLiteral("B"), 2).Set("VRPfile", db::Value(QStringLiteral("library.vlp")));
    Opened project(builder);
    RunSources prepared = PrepareRunSources(project.env.session, project.lookup(), RunPatterns::None);
    EXPECT_EQ(project.lookups, 0);
    // "gone.vlp" cannot be found, yet nothing is reported: with RunPatterns::None no file has been
    // looked for at this point.
    EXPECT_TRUE(prepared.missingPatterns.empty());
    EXPECT_FALSE(prepared.sources[1].pattern);
    // The patterns loaded afterwards are those the whole preparation would have loaded.
    LoadRunPatterns(project.env.session, project.lookup(), prepared);
    ASSERT_EQ(prepared.missingPatterns.size(), 1u);
    // The 0 is the source's position in the list, not its order number, which is 1.
    EXPECT_EQ(prepared.missingPatterns[0],
              (UnavailablePattern{0, QStringLiteral("A"), QStringLiteral("gone.vlp")}));
    ASSERT_TRUE(prepared.sources[1].pattern);
    // Here the 2 is B's order number, though B is element 1 of the list. A pattern is tied to the
    // order number and the file name together.
    EXPECT_TRUE(prepared.sources[1].pattern->HoldsPatternOf(2, QStringLiteral("library.vlp")));
}

} // namespace
} // namespace vorlanta
