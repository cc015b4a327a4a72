/*
 * Checks the two session calls that put a line run's results into an open project: ReplaceLineRows
 * fills Systems2, and StoreLineRunSources edits the rows of the sources. Both tests write a
 * project to disk, bind the session to a working copy of it, make the call and read the stored
 * fields back. The computed input is made up from plain numbers, so a stored value can be traced
 * to its row and field.
 */
#include <gtest/gtest.h>

#include "project/ProjectFixture.h"
#include "project/SourceRows.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::ProjectBuilder;
using test::ProjectEnvironment;

// The temp folder has to exist first, as copy_file creates none. copy_file also throws when the
// copy is already there, so this can run once per environment.
void BindCopyOf(ProjectEnvironment& env, const ProjectBuilder& builder) {
    const auto file = env.file("project.exp");
    builder.Write(file, test::kProjectPassword);
    std::filesystem::create_directories(env.temp());
    const auto copy = env.temp() / "tmp_project.exp";
    std::filesystem::copy_file(file, copy);
    env.session.Bind(copy, test::kProjectPassword, file);
}

// A computed row whose every point field holds a value of its own, so a field written into the wrong
// place shows.
PointRecord Row(const QString& name, int k) {
    PointRecord row;
    row.Systemname = name;
    int i = 0;
    // The counter moves on only at number fields, so row k = 2 holds about 2.1, 2.2, 2.3 and so
    // on, in the order of LineRowFields().
    for (const LineRowField& field : LineRowFields())
        if (field.number)
            row.*field.number = static_cast<float>(k) + 0.1f * static_cast<float>(++i);
    return row;
}

ComputedLineSource Computed(const QString& name, int rows, bool withCuts) {
    ComputedLineSource source;
    source.source.SystemName = name;
    source.outcome.storedPointCuts = withCuts;
    for (int k = 0; k < rows; ++k)
        source.rows.push_back(Row(name, k));
    return source;
}

TEST(LineRowWriter, ReplacesEveryLineRowWithTheComputedRowsFieldByField) {
    ProjectEnvironment env;
    ProjectBuilder builder(2);
    // Rows of a source that is gone, and an old row of a present one: all of them go.
    builder.AddLinePoint(QStringLiteral("Removed"), 5.0f);
    builder.AddLinePoint(QStringLiteral("Source 1"), 7.0f);
    BindCopyOf(env, builder);
    ProjectSession& session = env.session;

    // More rows than one pause apart, so the window's events get through during the write.
    const int many = ProjectSession::kLineRowsPerPause + 10;
    const std::vector<ComputedLineSource> sources = {Computed(QStringLiteral("Source 1"), many, false),
                                                     Computed(QStringLiteral("Source 2"), 3, true)};
    int pauses = 0;
    {
        db::Transaction transaction(session.Database());
        session.ReplaceLineRows(sources, [&] { ++pauses; });
        transaction.Commit();
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(session.HasUnsavedChanges()) << "the run counts its change, not the writer";

    auto rows = session.Database().OpenTable(QStringLiteral("Systems2"));
    // Had the two old rows stayed, the count would be two higher.
    ASSERT_EQ(rows->RecordCount(), many + 3);
    int written = 0;
    for (const ComputedLineSource& source : sources) {
        for (const PointRecord& expected : source.rows) {
            ASSERT_FALSE(rows->IsEof());
            for (const LineRowField& field : LineRowFields()) {
                const db::Value stored = rows->Field(field.def.name);
                SCOPED_TRACE(field.def.name.toStdString() + " of row " + std::to_string(written));
                // Source 1 comes without stored cuts and Source 2 with them, so a WithCuts field
                // written by the run must be null in the first `many` rows and hold its number in
                // the last three.
                if (field.text)
                    EXPECT_EQ(stored.toString(), source.source.SystemName);
                else if (!field.writtenByRun ||
                         (field.written == WrittenBy::WithCuts && !source.outcome.storedPointCuts))
                    EXPECT_TRUE(stored.isNull());
                else
                    EXPECT_EQ(stored.toFloat(), expected.*field.number); // bit for bit
            }
            rows->MoveNext();
            ++written;
        }
    }
}

TEST(LineRowWriter, TheRunsSourceEditsRepairSetTheLinesHeightAndStoreComputedFields) {
    ProjectEnvironment env;
    ProjectBuilder builder(2);
    builder.source(0)
        .Set("OdlX", db::Value())
        .Set("VRPfile", db::Value())
        .Set("hodb", 9.0f)
        .Set("FM_E", 1.0f);
    builder.source(1).Set("KierObl", 45.0f).Set("FM_E", 1.0f);
    BindCopyOf(env, builder);
    ProjectSession& session = env.session;

    std::vector<ComputedLineSource> sources = {Computed(QStringLiteral("Source 1"), 1, false),
                                               Computed(QStringLiteral("Source 2"), 0, false)};
    // Starts from the stored row, since Computed() fills in just the name; the fields not changed
    // below keep the project's values.
    sources[0].source = session.CurrentSource();
    sources[0].source.FM_E = 3.5f; // what the calculation of the last point left
    sources[0].source.hodb = 1.5f;
    sources[0].outcome.patternAvailable = true;
    session.StoreLineRunSources(sources, 1.5f, true);

    session.MoveFirst();
    EXPECT_EQ(session.Field(QStringLiteral("OdlX")), db::Value(0.0f));
    EXPECT_EQ(session.Field(QStringLiteral("VRPfile")).toString(), QString());
    // Empty text could also be read from a null, so this check tells a stored empty string from a
    // field left null.
    EXPECT_FALSE(session.Field(QStringLiteral("VRPfile")).isNull());
    EXPECT_EQ(session.Field(QStringLiteral("hodb")).toFloat(), 1.5f);
    EXPECT_EQ(session.Field(QStringLiteral("FM_E")).toFloat(), 3.5f);
    session.MoveNext();
    // Source 2 has no computed rows, yet it gets the height, and its KierObl goes from 45 to 0:
    // these edits do not depend on results.
    EXPECT_EQ(session.Field(QStringLiteral("hodb")).toFloat(), 1.5f);
    EXPECT_EQ(session.Field(QStringLiteral("KierObl")).toFloat(), 0.0f);
    EXPECT_EQ(session.Field(QStringLiteral("FM_E")).toFloat(), 1.0f)
        << "a source without rows keeps its results";

    // Without the computed fields (the grid's main line) only the run's own edits are made.
    sources[0].source.FM_E = 7.0f;
    // The source record still carries hodb 1.5, so the 2.5 read back comes from the argument,
    // while its FM_E of 7.0 must not replace the stored 3.5.
    session.StoreLineRunSources(sources, 2.5f, false);
    session.MoveFirst();
    EXPECT_EQ(session.Field(QStringLiteral("hodb")).toFloat(), 2.5f);
    EXPECT_EQ(session.Field(QStringLiteral("FM_E")).toFloat(), 3.5f);
}

} // namespace
} // namespace vorlanta
