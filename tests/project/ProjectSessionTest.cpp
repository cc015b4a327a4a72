/*
 * Checks a ProjectSession against real project files: how rows turn into records and back, what
 * counts as an unsaved change, and how the files are let go. ProjectBuilder writes a project,
 * BindCopyOf copies it into the Temp folder and binds the session to that copy, and the tests then
 * work through the session's cursor, so a move has to come before the read or write it is meant
 * for. The test of refused layouts binds its files directly, after breaking them with SQL. Each
 * environment is made afresh, so no file or open session is passed on.
 */
#include <gtest/gtest.h>

#include "project/ProjectFixture.h"
#include "support/TestFiles.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::ProjectBuilder;
using test::ProjectEnvironment;

// A working copy of a project with the sources the builder makes, bound in the session.
void BindCopyOf(ProjectEnvironment& env, const ProjectBuilder& builder) {
    const auto file = env.file("project.exp");
    builder.Write(file, test::kProjectPassword);
    std::filesystem::create_directories(env.temp());
    const auto copy = env.temp() / "tmp_project.exp";
    // copy_file fails if the target is there already, so this can be done once per environment.
    std::filesystem::copy_file(file, copy);
    env.session.Bind(copy, test::kProjectPassword, file);
}

TEST(ProjectSession, SourceRowsMapToRecordsKeepingEmptyFieldsEmpty) {
    ProjectEnvironment env;
    ProjectBuilder builder;
    builder.AddSource(QStringLiteral("Full"), 4).Set("TypeSystem", QStringLiteral("TV PAL")).Set("Pnad", 250.0f);
    // An explicit db::Value() stores null over the value the builder gives by itself, such as the
    // 2 that Full shows for MaxSizeAntenna.
    builder.AddSource(QStringLiteral("Sparse"), 2)
        .Set("Description", db::Value())
        .Set("Pnad", db::Value())
        .Set("MaxSizeAntenna", db::Value())
        .Set("KatPio", db::Value());
    BindCopyOf(env, builder);
    ProjectSession& session = env.session;
    ASSERT_EQ(session.RowCount(), 2);

    // Kolejka order: Sparse (2) before Full (4).
    session.MoveFirst();
    const SourceRecord sparse = session.CurrentSource();
    EXPECT_EQ(sparse.SystemName, QStringLiteral("Sparse"));
    EXPECT_EQ(sparse.Kolejnosc, 2);
    EXPECT_TRUE(sparse.Description.isNull());
    EXPECT_TRUE(sparse.VRPfile.isNull());
    // A plain float cannot show null and reads as 0; MaxSizeAntenna is optional, so null and a
    // stored 0 stay apart.
    EXPECT_EQ(sparse.Pnad, 0.0f);
    EXPECT_FALSE(sparse.MaxSizeAntenna.has_value());
    session.MoveNext();
    const SourceRecord full = session.CurrentSource();
    EXPECT_EQ(full.TypeSystem, QStringLiteral("TV PAL"));
    EXPECT_EQ(full.Pnad, 250.0f);
    EXPECT_EQ(full.MaxSizeAntenna, std::optional<float>(2.0f));

    // Computed fields go back; the empty inputs stay empty.
    session.MoveFirst();
    SourceRecord computed = session.CurrentSource();
    computed.FM_E = 1.5f;
    computed.hodb = 2.0f;
    computed.Pnad = 99.0f; // not a computed field: not written
    computed.MaxSizeAntenna = 0.0f;
    PointOutcome outcome;
    outcome.storedMaxSizeAntenna = true;
    session.StoreComputedFields(computed, outcome);
    // Computed results do not count as an edit, unlike WriteSource further down.
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_EQ(session.Field(QStringLiteral("FM_E")), db::Value(1.5f));
    EXPECT_EQ(session.Field(QStringLiteral("MaxSizeAntenna")), db::Value(0.0f));
    EXPECT_TRUE(session.Field(QStringLiteral("Pnad")).isNull());
    EXPECT_TRUE(session.Field(QStringLiteral("KatPio")).isNull());
    EXPECT_TRUE(session.Field(QStringLiteral("Description")).isNull());

    // A whole record written back reads back the same, null texts as no value.
    SourceRecord edited = full;
    edited.Description = QString();
    edited.Azymut = 123.25f;
    // WriteSource goes to the current row. The cursor is still on Sparse, so it moves to Full (4,
    // the last) first; otherwise Full's values would land in the wrong row.
    session.MoveLast();
    session.WriteSource(edited);
    EXPECT_TRUE(session.HasUnsavedChanges());
    const SourceRecord reread = session.CurrentSource();
    EXPECT_TRUE(reread.Description.isNull());
    EXPECT_EQ(reread.Azymut, 123.25f);
    EXPECT_EQ(reread.TypeSystem, QStringLiteral("TV PAL"));
    EXPECT_EQ(reread.Kolejnosc, 4);
}

TEST(ProjectSession, EditsCountAsChangesAndGeneralDataMaps) {
    ProjectEnvironment env;
    ProjectBuilder builder(1);
    builder.SetGeneral("Pkt2X", 3.0f).SetGeneral("PointHeight", 1.5f);
    BindCopyOf(env, builder);
    ProjectSession& session = env.session;
    EXPECT_FALSE(session.HasUnsavedChanges());
    const GeneralDataRecord general = session.General();
    EXPECT_EQ(general.Pkt2X, 3.0f);
    EXPECT_EQ(general.PointHeight, 1.5f);
    EXPECT_EQ(general.Pkt2Y, 1.0f); // a new file's line points north

    session.SetGeneralField(QStringLiteral("LimitsFile"), QStringLiteral("lim.def"));
    EXPECT_TRUE(session.HasUnsavedChanges());
    // Clears the mark so that the next check proves SetField sets it by itself.
    session.MarkSaved();
    session.SetField(QStringLiteral("Pnad"), 12.5);
    EXPECT_TRUE(session.HasUnsavedChanges());
    // Position 3 is Pnad; the value was written by name as a double, and 12.5 is exact as a float
    // too.
    EXPECT_EQ(session.Field(3), db::Value(12.5f));
    // A value that does not fit fails and leaves the row as it was.
    EXPECT_FALSE(ErrorOf([&] { session.SetField(QStringLiteral("System name"), QString(21, QLatin1Char('x'))); })
                     .isEmpty());
    // The old name is whole: the 21 characters were refused, not cut to fit.
    EXPECT_EQ(session.Field(0).toString(), QStringLiteral("Source 1"));
}

TEST(ProjectSession, ReleaseClosesEveryConnectionOnTheWorkingCopy) {
    ProjectEnvironment env;
    BindCopyOf(env, ProjectBuilder(2));
    const auto copy = env.session.WorkingCopyPath();
    // Another holder (a grid's line rows) on the same file.
    auto lineRows = db::Database::Open(copy, test::kProjectPassword)->OpenTable(QStringLiteral("Systems2"));
    ASSERT_TRUE(db::Database::IsFileOpen(copy));
    env.session.Release();
    EXPECT_FALSE(env.session.IsOpen());
    EXPECT_FALSE(db::Database::IsFileOpen(copy));
    EXPECT_EQ(env.session.RowCount(), 0);
    // The table object is still held here, but its connection has been closed under it, so using
    // it reports an error.
    EXPECT_FALSE(ErrorOf([&] { lineRows->MoveFirst(); }).isEmpty());
    EXPECT_EQ(ErrorOf([&] { env.session.MoveFirst(); }), QStringLiteral("No project is open."));
}

TEST(ProjectSession, BindRefusesFilesOfAnotherLayout) {
    struct Case {
        const char* what;
        const char* sql; // run on a valid project first
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a table missing", "DROP TABLE HRP_VRP", "it has no table 'HRP_VRP'."},
        {"the index missing", "DROP INDEX Kolejka", "the table 'Systems' has no index 'Kolejka'."},
        {"no GeneralData row", "DELETE FROM GeneralData", "its table 'GeneralData' has no row."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEnvironment env;
        const auto file = env.file("odd.exp");
        ProjectBuilder(1).Write(file, test::kProjectPassword);
        {
            // Closed again before Bind, so that the IsFileOpen check at the end can only see a
            // connection Bind left behind.
            auto database = db::Database::Open(file, test::kProjectPassword);
            database->Execute(QString::fromLatin1(c.sql));
            database->Close();
        }
        const QString message = ErrorOf([&] { env.session.Bind(file, test::kProjectPassword, file); });
        EXPECT_EQ(message, QStringLiteral("The file '%1' is not a project file: %2")
                               .arg(ProjectEnvironment::Text(file), QLatin1String(c.reason)));
        EXPECT_FALSE(env.session.IsOpen());
        EXPECT_FALSE(db::Database::IsFileOpen(file));
    }
}

} // namespace
} // namespace vorlanta
