/*
 * Runs the project commands against real database files in a folder made for the test, and checks
 * what they leave in memory and on disk. A typical test writes a project with ProjectBuilder,
 * opens it through the session and parts of a ProjectEnvironment, runs commands, then reads back
 * rows, bytes, totals and messages. Commands edit a working copy under Temp, so the project's own
 * file and the session's database are checked separately. Row positions count from 0, while the
 * builder's default sources carry the numbers 1, 2, 3 in Kolejnosc, so source(1) owns the pattern
 * rows stored under Kol 2. The session has one cursor, which the reading helpers move; tests set
 * it again before a command that acts on the current source.
 */
#include <gtest/gtest.h>

#include <random>
#include <unistd.h>

#include "calc/LimitsFile.h"
#include "platform/Files.h"
#include "platform/db/FaultInjection.h"
#include "project/ProjectFile.h"
#include "project/ProjectFixture.h"
#include "project/RunPreparation.h"
#include "support/TestFiles.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ProjectBuilder;
using test::ProjectEnvironment;
using test::ReadBytes;
using test::RowsUnderOrder;
using test::WriteBytes;

// The commands take paths as QString and put them into their messages, so expected texts go
// through the same conversion.
QString Text(const std::filesystem::path& path) {
    return ProjectEnvironment::Text(path);
}

// Sources "Source 1".."Source n" written to name and opened.
std::filesystem::path OpenNew(ProjectEnvironment& env, const ProjectBuilder& builder,
                              const char* name = "site.exp") {
    const auto file = env.file(name);
    builder.Write(file, test::kProjectPassword);
    OpenProject(env.session, env.parts, Text(file));
    // This is the project's own file; the copy the session edits is found through
    // WorkingCopyPath().
    return file;
}

// Leaves the cursor on the last row, so a caller that needs a certain current source must call
// MoveTo afterwards.
std::vector<QString> Names(ProjectSession& session) {
    std::vector<QString> names;
    for (int i = 0; i < session.RowCount(); ++i) {
        session.MoveTo(i);
        names.push_back(session.Field(0).toString());
    }
    return names;
}

// Reads in the session's row order, without sorting, so the result shows both which numbers exist
// and that the session presents them in ascending order. It leaves the cursor on the last row,
// like Names.
std::vector<int> Orders(ProjectSession& session) {
    std::vector<int> orders;
    for (int i = 0; i < session.RowCount(); ++i) {
        session.MoveTo(i);
        orders.push_back(session.Field(QStringLiteral("Kolejnosc")).toInt());
    }
    return orders;
}

// --- New ----------------------------------------------------------------------------------------------

TEST(NewProject, CreatesTheFileAndItsWorkingCopyWithOneSource) {
    ProjectEnvironment env;
    // A journal left by a crash in an earlier working copy of this name must not be played back.
    std::filesystem::create_directories(env.temp());
    // The name is that of the working copy plus "-journal", the place where the database engine
    // would look for a journal to roll back when it opens the copy.
    WriteBytes(env.temp() / "tmp_first.exp-journal", QByteArray(4096, '\x5a'));
    const auto file = env.file("first.exp");
    NewProject(env.session, env.parts, Text(file), false);

    ASSERT_TRUE(env.session.IsOpen());
    EXPECT_EQ(env.project.ProjectPath, Text(file));
    EXPECT_EQ(env.session.WorkingCopyPath(), env.temp() / "tmp_first.exp");
    // Checked while the session is still open, so the stale journal has to be gone by the time New
    // returns, not just after a close.
    EXPECT_FALSE(std::filesystem::exists(env.temp() / "tmp_first.exp-journal"));
    EXPECT_EQ(Names(env.session), std::vector<QString>{QStringLiteral("New source 1")});
    EXPECT_EQ(env.session.CurrentPosition(), 0);
    EXPECT_EQ(env.project.SourceAntennaHeights.size(), 1u);
    EXPECT_FALSE(env.session.HasUnsavedChanges());
    // The file itself is the empty new project, and nothing else lies beside it.
    EXPECT_EQ(FolderEntries(env.home.path()), (std::vector<std::string>{"Temp", "first.exp"}));
    EXPECT_EQ(test::ProjectRows(file)[1].size(), 1u);
}

TEST(NewProject, ReplacesAnExistingFileWholeAndFailsToTheCleanState) {
    ProjectEnvironment env;
    const auto file = OpenNew(env, ProjectBuilder(3));
    // Makes the pattern memory claim a pattern of the old project, so that the later check can
    // tell whether New forgets it.
    env.pattern.SetSource(2, QStringLiteral("x.vlp"));
    // New over the open project's own file: the old working copy is released and replaced too.
    NewProject(env.session, env.parts, Text(file), false);
    // The file held three sources before; a count of one in the session and in the file shows that
    // nothing was merged with the old contents.
    EXPECT_EQ(env.session.RowCount(), 1);
    EXPECT_EQ(test::ProjectRows(file)[1].size(), 1u);
    EXPECT_FALSE(env.pattern.HoldsSourcePattern());

    // A folder that does not exist: a clear error, no project open afterwards.
    const auto nowhere = env.file("missing") / "new.exp";
    // The message has to name the folder that is missing, not merely the file that could not be
    // made.
    const QString message = ErrorOf([&] { NewProject(env.session, env.parts, Text(nowhere), false); });
    EXPECT_TRUE(message.contains(Text(nowhere.parent_path()))) << message.toStdString();
    // The project opened by the first New is gone too: a failed New ends with no project, unlike a
    // failed Save, which keeps the session open.
    EXPECT_FALSE(env.session.IsOpen());
    EXPECT_TRUE(env.project.ProjectPath.isEmpty());
}

// --- Paths --------------------------------------------------------------------------------------------

TEST(ProjectCommands, PathsWithSpacesLettersAndQuotesWorkLikeAnyOther) {
    // The apostrophe matters wherever a path could end up inside a quoted SQL text, the non-ASCII
    // letters wherever it is converted between encodings, and the last name shows that no
    // extension is required.
    for (const char* name : {"my site 1.exp", "Łódź–ßüd.exp", "O'Brien's site.exp", "noextension"}) {
        SCOPED_TRACE(name);
        // A fresh environment for each name keeps files and working copies of one round out of the
        // next.
        ProjectEnvironment env;
        const auto folder = env.home.path() / "a folder's name";
        std::filesystem::create_directories(folder);
        // u8path reads the literal's bytes as UTF-8 whatever the system's narrow encoding is, so
        // the accented name reaches the file system intact.
        const auto file = folder / std::filesystem::u8path(name);
        NewProject(env.session, env.parts, Text(file), false);
        ASSERT_TRUE(AddNewSource(env.session, env.parts, false));
        ASSERT_TRUE(SaveProject(env.session, env.parts, false));
        OpenProject(env.session, env.parts, Text(file));
        // New gives one source and Add a second; finding two after reopening shows that Save
        // reached the file under this name.
        EXPECT_EQ(env.session.RowCount(), 2);
        EXPECT_EQ(env.session.WorkingCopyPath().filename(),
                  std::filesystem::u8path(std::string("tmp_") + name));
    }
}

// --- Round trip ---------------------------------------------------------------------------------------

TEST(SaveProject, EveryRowOfTheFiveTablesComesBackValueForValueAndNullForNull) {
    ProjectEnvironment env;
    ProjectBuilder builder;
    // Gaps in Kolejnosc, stored out of order, NULLs in inputs that no command fills.
    builder.AddSource(QStringLiteral("Mast"), 7).WithPattern(test::ThreeDPattern([](int phi, int theta) {
        // The value depends on both indexes, so rows that change places with their neighbours or
        // lose an angle show up in the comparison. For phi 10 and theta 20 it is 0.5 + 0.01 +
        // 0.002 = 0.512.
        return 0.5f + 0.001f * static_cast<float>(phi) + 0.0001f * static_cast<float>(theta);
    }));
    builder.AddSource(QStringLiteral("Roof"), 1)
        .Set("Description", db::Value())
        .Set("TypeSystem", db::Value())
        .Set("KatPio", db::Value())
        .Set("AverageTrans", db::Value());
    // The values climb from 0 at k = 0 to 1 at k = 360 and start again at k = 361. The header's
    // name is null, so that table has a null to bring back as well.
    builder.AddSource(QStringLiteral("Panel"), 3).WithPattern(test::TwoCutPattern([](int k) {
                                                                  return static_cast<float>(k % 361) / 360.0f;
                                                              }).SetHeader("Antena_name", db::Value()));
    // Both numbers set here are exact in binary floating point, so a difference after the round
    // trip cannot come from rounding.
    builder.SetGeneral("LimitsFile", QString(QLatin1String("")))
        .SetGeneral("GeoE", -0.125)
        .SetGeneral("StCal", 2.5);
    const auto original = env.file("original.exp");
    builder.Write(original, test::kProjectPassword);
    {
        // Systems2 gets its rows by plain SQL. The middle row (i = 1) has a null FM_S, the others
        // 0 and 0.5, so a null and a stored zero must stay distinct. The database is closed before
        // the project is opened.
        auto database = db::Database::Open(original, test::kProjectPassword);
        for (int i = 0; i < 3; ++i)
            database->Execute(
                QStringLiteral("INSERT INTO Systems2 (Systemname, OdlPoziom, FM_S) VALUES (?, ?, ?)"),
                {QStringLiteral("Roof"), i * 10.0f, i == 1 ? db::Value() : db::Value(0.25f * i)});
        database->Close();
    }
    OpenProject(env.session, env.parts, Text(original));
    // Taken from the working copy after the open, not from the original file: opening fills empty
    // geometry fields and computes results, so the working copy is what Save has to reproduce.
    const auto before = test::ProjectRows(env.session.Database());
    // The rows come as one list per table, in the order of ProjectTables(): index 1 holds the
    // sources, 2 the Systems2 rows, 3 the pattern headers and 4 the pattern points. Panel and Mast
    // have patterns, hence two headers.
    ASSERT_EQ(before[1].size(), 3u);
    ASSERT_EQ(before[2].size(), 3u);
    ASSERT_EQ(before[3].size(), 2u);
    ASSERT_EQ(before[4].size(),
              static_cast<std::size_t>(test::kThreeDPatternRows + test::kTwoCutPatternRows));

    const auto saved = env.file("saved.exp");
    ASSERT_TRUE(SaveProjectAs(env.session, env.parts, Text(saved), false));
    EXPECT_EQ(env.project.ProjectPath, Text(saved));
    EXPECT_EQ(env.session.WorkingCopyPath().filename(),
              "tmp_original.exp"); // the working copy keeps its name
    // Read straight from the saved file before it is opened again, so a wrong value here is the
    // fault of the save and not of the next open.
    const auto inFile = test::ProjectRows(saved);
    for (std::size_t t = 0; t < inFile.size(); ++t) {
        SCOPED_TRACE(test::ProjectTables()[t].toStdString());
        EXPECT_EQ(inFile[t], before[t]);
    }
    OpenProject(env.session, env.parts, Text(saved));
    // Opening computes the sources once more. Equality with the first reading shows that computing
    // from saved values gives the same rows again.
    const auto reopened = test::ProjectRows(env.session.Database());
    for (std::size_t t = 0; t < inFile.size(); ++t) {
        SCOPED_TRACE(test::ProjectTables()[t].toStdString());
        EXPECT_EQ(reopened[t], before[t]);
    }
    // The builder stored 7, 1, 3; the session shows them sorted, and the gaps are kept rather than
    // closed by renumbering.
    EXPECT_EQ(Orders(env.session), (std::vector<int>{1, 3, 7}));
}

// --- Save failures ------------------------------------------------------------------------------------

TEST(SaveProject, AFailureLeavesTheOldFileAndTheWorkingCopyAsTheyWere) {
    // The stage at which the save breaks. The first four are forced by fault injection;
    // MissingFolder needs none, because the target path itself makes the save fail.
    enum class Fault { WriteMidway, WriteEndsTransaction, Rename, CopyBack, MissingFolder };
    struct Case {
        const char* what;
        Fault fault;
    };
    const std::vector<Case> cases = {
        {"the write of the pattern rows", Fault::WriteMidway},
        {"a write after which the engine ends the transaction", Fault::WriteEndsTransaction},
        {"the rename into place", Fault::Rename},
        // The new file is in place then, but the working copy must stay whole and bound.
        {"the copy back over the working copy", Fault::CopyBack},
        {"Save as into a folder that does not exist", Fault::MissingFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEnvironment env;
        ProjectBuilder builder(2);
        // Without an embedded pattern there would be no point rows to copy, and the write that two
        // of the cases make fail would not exist.
        builder.source(1).WithPattern(test::TwoCutPattern(0.5f));
        const auto file = OpenNew(env, builder);
        env.session.MoveTo(1);
        env.session.SetField(QStringLiteral("Pnad"), 321.0f); // an unsaved edit
        // Both snapshots are taken after the edit and before any fault is armed. The file must
        // still hold the old bytes afterwards, while the working rows include the unsaved 321.
        const QByteArray oldBytes = ReadBytes(file);
        const auto workingRows = test::ProjectRows(env.session.Database());

        QString message;
        {
            // The writes that build the new file: those of a new project file, then the GeneralData row,
            // the two sources, the pattern's header row and its point rows, which are copied last.
            int pointRowsWrite = 0;
            {
                // Counts the writes of creating an empty project file instead of fixing a number,
                // so the test follows changes in the table layout. The count is read and this
                // injection ends before the one that fails writes is created.
                db::faults::Injection counting;
                CreateProjectDatabase(env.file("counted.exp"), test::kProjectPassword);
                // The five extra writes are one GeneralData row, two sources, one pattern header
                // and the point rows. If creating the file took 10 writes, the point rows would be
                // write 15. A change in the number of sources or patterns above changes this sum.
                pointRowsWrite = counting.writesInTransactions() + 5;
                // The folder listing at the end of each case allows just Temp and site.exp, so the
                // counting file must go.
                std::filesystem::remove(env.file("counted.exp"));
            }
            // Lives to the end of this block; the checks after it read files and rows with no
            // fault armed.
            db::faults::Injection injection;
            switch (c.fault) {
            case Fault::WriteMidway:
                injection.FailWrite(pointRowsWrite);
                break;
            case Fault::WriteEndsTransaction:
                injection.FailWrite(pointRowsWrite, true);
                break;
            case Fault::Rename:
                injection.FailFileStep(db::faults::FileStep::Rename);
                break;
            case Fault::CopyBack:
                injection.FailFileStep(db::faults::FileStep::Copy);
                break;
            case Fault::MissingFolder:
                break;
            }
            const auto target = c.fault == Fault::MissingFolder ? env.file("gone") / "x.exp" : file;
            message = ErrorOf([&] {
                if (c.fault == Fault::MissingFolder)
                    SaveProjectAs(env.session, env.parts, Text(target), false);
                else
                    SaveProject(env.session, env.parts, false);
            });
            // The user must be able to tell what failed: the target file normally, or the missing
            // folder for Save as.
            EXPECT_TRUE(
                message.contains(Text(c.fault == Fault::MissingFolder ? target.parent_path() : target)))
                << message.toStdString();
        }
        // When copying back fails, the new file has already been renamed into place, so its bytes
        // may rightly differ from the old ones. In the other cases the old file must be untouched
        // to the byte.
        if (c.fault != Fault::CopyBack) {
            EXPECT_EQ(ReadBytes(file), oldBytes);
        }
        ASSERT_TRUE(env.session.IsOpen());
        // The session must still answer from its working copy, with the edited value in it, so the
        // user can try the save again.
        EXPECT_EQ(test::ProjectRows(env.session.Database()), workingRows);
        // Holds for the failed copy back as well, although the file on disk is new by then: the
        // save did not complete, so the edit still counts as unsaved.
        EXPECT_TRUE(env.session.HasUnsavedChanges());
        // Save as must not bind the project to its new path until it succeeds.
        EXPECT_EQ(env.project.ProjectPath, Text(file));
        // No temporary is left beside the target.
        EXPECT_EQ(FolderEntries(env.home.path()), (std::vector<std::string>{"Temp", "site.exp"}));
    }
}

TEST(SaveProject, RefusesTheWorkingCopyAndDoesNothingWithoutAProject) {
    ProjectEnvironment env;
    // Having no project is not an error: each command returns false and throws nothing. Save as
    // onto the working copy, further down, does throw.
    EXPECT_FALSE(SaveProject(env.session, env.parts, false));
    EXPECT_FALSE(SaveProjectAs(env.session, env.parts, Text(env.file("x.exp")), false));
    EXPECT_FALSE(CopySource(env.session, env.parts, false));
    EXPECT_FALSE(AddNewSource(env.session, env.parts, false));
    EXPECT_FALSE(RemoveSource(env.session, env.parts, false));
    // Save as must return before it creates its target.
    EXPECT_FALSE(std::filesystem::exists(env.file("x.exp")));

    OpenNew(env, ProjectBuilder(1));
    // Saving onto the file the session is working on would replace the source of the data with
    // itself, so the refusal has to come before a single byte changes.
    const QByteArray workingBytes = ReadBytes(env.session.WorkingCopyPath());
    const QString message =
        ErrorOf([&] { SaveProjectAs(env.session, env.parts, Text(env.session.WorkingCopyPath()), false); });
    EXPECT_TRUE(message.contains(QStringLiteral("working copy"))) << message.toStdString();
    EXPECT_TRUE(env.session.IsOpen());
    EXPECT_EQ(ReadBytes(env.session.WorkingCopyPath()), workingBytes);
}

TEST(SaveProject, ClearsTheUnsavedChangesAndRecomputesTheTotals) {
    ProjectEnvironment env;
    const auto file = OpenNew(env, ProjectBuilder(3));
    env.session.MoveTo(2);
    // Only the input is edited here; the results that depend on it are brought up to date by the
    // save.
    env.session.SetField(QStringLiteral("Pnad"), 4000.0f);
    ASSERT_TRUE(env.session.HasUnsavedChanges());
    ASSERT_TRUE(SaveProject(env.session, env.parts, false));
    EXPECT_FALSE(env.session.HasUnsavedChanges());
    // The edit was made on row 2; Save puts the cursor back on the first source, so code that goes
    // on with the edited source has to move there again.
    EXPECT_EQ(env.session.CurrentPosition(), 0);
    env.session.MoveTo(2);
    EXPECT_EQ(env.session.Field(QStringLiteral("Pnad")), db::Value(4000.0f));
    // Adds up the stored results independently of the totals object. The tolerance is relative
    // because the addends pass through stored values: a sum of 2 may differ by 0.0002.
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        env.session.MoveTo(i);
        sum += env.session.Field(QStringLiteral("ThermalPub")).toDouble();
    }
    EXPECT_NEAR(env.totals.TotalThermalPublic, sum, 1e-4 * sum);
    // If all results were 0, the comparison above would pass with a tolerance of 0 and prove
    // nothing.
    EXPECT_GT(sum, 0.0);
}

// --- Open ---------------------------------------------------------------------------------------------

TEST(OpenProject, LimitsFileRule) {
    // One row of the limits rule: the stored LimitsFile and the ICNIRP flag before the open, then
    // the flag, the user tables and the message expected after it.
    struct Case {
        const char* what;
        const char* limitsFile;
        bool icnirpBefore;
        bool icnirpAfter;
        bool userTablesLoaded;
        const char* missingName; // the name the message looks for, or nullptr for no message
    };
    // Three outcomes are covered. An empty name leaves the flag as it was, in either state; a name
    // that is found switches to the user limits and loads their tables; a name that is not found
    // switches to ICNIRP and gives a message.
    const std::vector<Case> cases = {
        {"empty keeps the user limits", "", false, false, false, nullptr},
        {"empty keeps ICNIRP", "", true, true, false, nullptr},
        {"a file that exists", "site.def", true, false, true, nullptr},
        {"letter case differs", "SITE.DEF", true, false, true, nullptr},
        // Only the last component counts: a full path or a climb out of the folder finds the same file.
        {"a full Windows path", "C:\\Limits\\site.def", true, false, true, nullptr},
        {"a climb out of the folder", "../site.def", true, false, true, nullptr},
        {"a missing file", "other.def", false, true, false, "other.def"},
        {"\"..\" alone is never found", "..", false, true, false, ".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEnvironment env;
        // The limits file lies beside the project in the home folder, which is where the last
        // component of each stored name is looked up.
        CreateUserLimitsFile(env.file("site.def"), test::kProjectPassword);
        ProjectBuilder builder(1);
        builder.SetGeneral("LimitsFile", QString::fromUtf8(c.limitsFile));
        const auto file = env.file("p.exp");
        builder.Write(file, test::kProjectPassword);
        env.limits.UseIcnirpLimits = c.icnirpBefore;
        // A value other than 0 is needed to see that Open clears the chart memory.
        env.charts.ChartMemoryCount = 5;
        const OpenOutcome outcome = OpenProject(env.session, env.parts, Text(file));
        EXPECT_EQ(env.limits.UseIcnirpLimits, c.icnirpAfter);
        // The table stays empty even when an empty name keeps the user limits in force, since no
        // file is read then.
        EXPECT_EQ(env.limits.PublicLimitTable.empty(), !c.userTablesLoaded);
        EXPECT_EQ(env.charts.ChartMemoryCount, 0);
        // The message gives the full path that was tried in the project's folder, not the name as
        // stored.
        if (c.missingName)
            EXPECT_EQ(
                outcome.limitsMessage,
                QStringLiteral("User defined File Limits %1 \nnot found. Current settings is ICNIRP limits.")
                    .arg(Text(env.home.path() / c.missingName)));
        else
            EXPECT_EQ(outcome.limitsMessage, QString());
    }
}

TEST(OpenProject, ComputesEverySourceWithoutGroundReflectionInOrder) {
    ProjectEnvironment env;
    ProjectBuilder builder;
    // Stored out of Kolejnosc order, with their heights telling them apart.
    builder.AddSource(QStringLiteral("C"), 9).Set("hant", 50.0f).Set("Downtilt", db::Value());
    // A is stored second but has the lowest number, so it becomes row 0; its distance of 40 is
    // what the check of SourceHorizontalDistances[0] looks for.
    builder.AddSource(QStringLiteral("A"), 2).Set("hant", 20.0f).Set("OdlPoziom", 40.0f);
    builder.AddSource(QStringLiteral("B"), 5).Set("hant", 35.0f).Set("Azymut", db::Value());
    const auto file = OpenNew(env, builder);

    EXPECT_EQ(Names(env.session), (std::vector<QString>{"A", "B", "C"}));
    // The numbers 9, 2, 5 sort to A, B, C. The heights must follow the rows, 20, 35, 50, because
    // other code finds them by row position.
    EXPECT_EQ(env.project.SourceAntennaHeights, (std::vector<float>{20.0f, 35.0f, 50.0f}));
    EXPECT_EQ(env.project.SourceHorizontalDistances[0], 40.0f);
    // Filling empty fields and computing results changes the working copy during the open, but
    // this is not the user's edit and must not count as one.
    EXPECT_FALSE(env.session.HasUnsavedChanges());
    // Empty geometry fields were filled with 0 in the working copy, not in the file.
    env.session.MoveTo(2);
    EXPECT_EQ(env.session.Field(QStringLiteral("Downtilt")), db::Value(0.0f));
    EXPECT_TRUE(test::ProjectRows(file)[1][1].find("NULL") != std::string::npos);

    // Feeder: 2 dB/100 m over 50 m and 0.5 dB more.
    env.session.MoveTo(0);
    // 2 dB per 100 m over 50 m is 1.0 dB, and the extra 0.5 dB makes 1.5.
    EXPECT_NEAR(env.session.Field(QStringLiteral("TluCalk")).toDouble(), 1.5, 1e-6);

    std::vector<double> fields;
    double thermal = 0;
    double stimulation = 0;
    for (int i = 0; i < 3; ++i) {
        env.session.MoveTo(i);
        fields.push_back(env.session.Field(QStringLiteral("FM_E")).toDouble());
        thermal += env.session.Field(QStringLiteral("ThermalPub")).toDouble();
        // The first quotient of a source must equal its stored ThermalPub exactly, because both
        // come from the same computation; the sums further down get a tolerance.
        EXPECT_EQ(env.totals.SourceQuotients[static_cast<std::size_t>(i)][0],
                  env.session.Field(QStringLiteral("ThermalPub")).toDouble())
            << i;
        // Index 2 of a source's quotients is the part that adds up to TotalStimulationPublic.
        stimulation += env.totals.SourceQuotients[static_cast<std::size_t>(i)][2];
    }
    EXPECT_NEAR(env.totals.TotalThermalPublic, thermal, 1e-5 * thermal);
    EXPECT_NEAR(env.totals.TotalStimulationPublic, stimulation, 1e-5 * stimulation);

    // With ground reflection the field strength of every source is 1.6 times as high; Open ignores it.
    RecomputeEverySource(env.session, env.parts, true);
    for (int i = 0; i < 3; ++i) {
        env.session.MoveTo(i);
        EXPECT_NEAR(env.session.Field(QStringLiteral("FM_E")).toDouble(), 1.6 * fields[i], 1e-5 * fields[i])
            << i;
    }
    OpenProject(env.session, env.parts, Text(file));
    env.session.MoveTo(1);
    // The last recompute ran with reflection; the open must not carry that setting over.
    EXPECT_NEAR(env.session.Field(QStringLiteral("FM_E")).toDouble(), fields[1], 1e-6 * fields[1]);
}

TEST(OpenProject, APatternThatIsNotEmbeddedIsUnavailableWithoutALoader) {
    ProjectEnvironment env;
    ProjectBuilder builder(3);
    // One source of each kind: the first has its pattern embedded, the second names no pattern
    // file, and the third names a file that is not embedded.
    builder.source(0).WithPattern(test::TwoCutPattern(1.0f));
    builder.source(2).Set("VRPfile", QStringLiteral("library.vl3"));
    const OpenOutcome outcome = [&] {
        const auto file = env.file("p.exp");
        builder.Write(file, test::kProjectPassword);
        return OpenProject(env.session, env.parts, Text(file));
    }();
    // The entry holds the row position 2, counted from 0, beside the name Source 3, counted from
    // 1. The second source needs no pattern and is not reported.
    EXPECT_EQ(
        outcome.recompute.patternUnavailable,
        (std::vector<UnavailablePattern>{{2, QStringLiteral("Source 3"), QStringLiteral("library.vl3")}}));

    // A loader that finds the file: the source is computed with it. The recompute asks silently, in the
    // project's places.
    int asked = 0;
    env.parts.patternFiles = [&](const QString& name, int showMessage, const PatternPlaces& places,
                                 PatternMemory& pattern) {
        ++asked;
        EXPECT_EQ(name, QStringLiteral("library.vl3"));
        EXPECT_EQ(showMessage, 0);
        EXPECT_EQ(places.workingDirectory, env.home.path());
        EXPECT_EQ(places.projectPath, env.project.ProjectPath);
        // The loader works on the pattern memory it is handed: it drops what was there, fills the
        // table and returns true to say that the memory now holds the pattern.
        pattern.ForgetSource();
        Pattern3DRows rows(361);
        for (auto& row : rows)
            row.values.fill(1.0f);
        pattern.Replace3DTable(rows);
        return true;
    };
    const RecomputeReport report = RecomputeEverySource(env.session, env.parts, false);
    EXPECT_TRUE(report.patternUnavailable.empty());
    // The embedded pattern is used without asking, and the source with no pattern file does not
    // ask, which leaves one call for the third source.
    EXPECT_EQ(asked, 1);
    env.session.MoveTo(2);
    EXPECT_GT(env.session.Field(QStringLiteral("FM_E")).toDouble(), 0.0);
}

TEST(OpenProject, OneMessageNamesEverySourceWhosePatternFileIsMissing) {
    const QString lead = QStringLiteral("File with HRP and VRP not found!\r");
    const QString tail = QStringLiteral("\rCopy file to Library directory or set VLP/VL3 file");
    // With nothing missing the text is empty, so a caller can test it to decide whether there is
    // something to show.
    EXPECT_EQ(PatternsNotFoundMessage({}), QString());
    // One source: the lookup's own message, the name as stored.
    EXPECT_EQ(PatternsNotFoundMessage({{2, QStringLiteral("Mast"), QStringLiteral("C:\\Ant\\a.vlp")}}),
              lead + QStringLiteral("C:\\Ant\\a.vlp") + tail);
    // With more than one source each entry is given as name and file, so the user can tell which
    // source each file belongs to; the entries are parted by a carriage return.
    EXPECT_EQ(PatternsNotFoundMessage({{0, QStringLiteral("Mast"), QStringLiteral("a.vlp")},
                                       {3, QStringLiteral("Roof"), QStringLiteral("b.vl3")}}),
              lead + QStringLiteral("Mast: a.vlp\rRoof: b.vl3") + tail);

    // The selection asks with the flag it is given, in the places of the open project.
    ProjectEnvironment env;
    ProjectBuilder builder(1);
    builder.source(0).Set("VRPfile", QStringLiteral("gone.vlp"));
    const auto file = env.file("p.exp");
    builder.Write(file, test::kProjectPassword);
    // Opened before the loader is set, so the recompute of the open adds nothing to the flags.
    OpenProject(env.session, env.parts, Text(file));
    std::vector<int> flags;
    env.parts.patternFiles = [&](const QString&, int showMessage, const PatternPlaces& places,
                                 PatternMemory&) {
        flags.push_back(showMessage);
        EXPECT_EQ(places.projectPath, Text(file));
        return false;
    };
    EXPECT_FALSE(LoadSourcePattern(env.session, env.parts, 1));
    EXPECT_FALSE(LoadSourcePattern(env.session, env.parts, 0));
    // Each call asks again after the earlier one failed, and each passes its own flag on
    // unchanged.
    EXPECT_EQ(flags, (std::vector<int>{1, 0}));
}

// --- Bad input ----------------------------------------------------------------------------------------

TEST(OpenProject, FilesThatAreNotProjectsFailClearlyAndLeaveTheCleanState) {
    ProjectEnvironment env;
    const auto valid = env.file("valid.exp");
    ProjectBuilder(2).Write(valid, test::kProjectPassword);
    const QByteArray validBytes = ReadBytes(valid);

    std::vector<std::pair<std::string, std::filesystem::path>> files;
    const auto add = [&](const std::string& what, const char* name, const QByteArray& bytes) {
        const auto path = env.file(name);
        WriteBytes(path, bytes);
        files.emplace_back(what, path);
    };
    // The fixed seed makes the noise and the mutations the same on every run, so a failing case
    // can be repeated by its name.
    std::mt19937 random(20240611);
    QByteArray noise(8192, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xff);
    add("random bytes", "noise.exp", noise);
    add("a text file", "notes.exp", QByteArray("Sources:\r\n1;FM;100\r\n"));
    add("an empty file", "empty.exp", QByteArray());
    {
        // A database that opens with the right password but lacks the project's tables: the open
        // has to check the contents, not just the format and the password.
        const auto other = env.file("other.exp");
        auto database =
            db::Database::Create(other, QString::fromLatin1(db::kGeneralLocale), test::kProjectPassword);
        database->CreateTable(
            db::TableDef{QStringLiteral("Customers"),
                         {db::FieldDef{QStringLiteral("Name"), db::FieldType::Text, 20, true}},
                         {}});
        database->Close();
        files.emplace_back("a database with other tables", other);
    }
    {
        const auto locked = env.file("locked.exp");
        ProjectBuilder(1).Write(locked, QStringLiteral("an1zu3fhwail9vy512"));
        files.emplace_back("a wrong password", locked);
    }
    // Mutations of a valid project: bytes overwritten at places across the file, or the file cut short.
    for (int k = 0; k < 12; ++k) {
        // Each mutation starts from the valid bytes, so the damage does not add up from one case
        // to the next.
        QByteArray mutated = validBytes;
        const int at = static_cast<int>(random() % static_cast<unsigned>(mutated.size()));
        // Overwrites up to 16 bytes and stops at the end of the file, because the place may lie
        // close to it.
        for (int i = 0; i < 16 && at + i < mutated.size(); ++i)
            mutated[at + i] = static_cast<char>(random() & 0xff);
        // For k = 3, 7 and 11 the file is cut at the same place, which removes the overwritten
        // bytes too; the other nine keep their length.
        if (k % 4 == 3)
            mutated.truncate(at);
        const std::string name = "mutated" + std::to_string(k) + ".exp";
        add("mutation " + std::to_string(k) + " at " + std::to_string(at), name.c_str(), mutated);
    }

    for (const auto& [what, path] : files) {
        SCOPED_TRACE(what);
        // A project is open before: the failed open leaves none.
        OpenProject(env.session, env.parts, Text(valid));
        // Read before the attempt, to show afterwards that a failed open did not repair, convert
        // or truncate the file.
        const QByteArray bytes = ReadBytes(path);
        QString message;
        // A mutated file may still open, so no exception is also an accepted result. An exception
        // of a type other than Error is not caught and fails the test.
        try {
            OpenProject(env.session, env.parts, Text(path));
        } catch (const Error& error) {
            message = error.description();
        }
        if (message.isEmpty()) {
            // A mutation that hit nothing the program reads: the project opened whole.
            EXPECT_TRUE(env.session.IsOpen());
            // The project opened here is replaced by the valid one at the start of the next round.
            continue;
        }
        EXPECT_TRUE(message.contains(Text(path))) << message.toStdString();
        EXPECT_FALSE(env.session.IsOpen());
        EXPECT_TRUE(env.project.ProjectPath.isEmpty());
        EXPECT_EQ(ReadBytes(path), bytes);
        // The working copy of the refused file must be gone too, or a broken copy would stay
        // behind in Temp.
        EXPECT_FALSE(std::filesystem::exists(WorkingCopyPathFor(env.home.path(), Text(path))));
    }
    // A file that is not there.
    const auto missing = env.file("missing.exp");
    EXPECT_EQ(ErrorOf([&] { OpenProject(env.session, env.parts, Text(missing)); }),
              QStringLiteral("Could not find file '%1'.").arg(Text(missing)));
    // Opening a database can create it when it is absent; here a mistyped path must leave no new
    // file.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// --- Source commands ----------------------------------------------------------------------------------

TEST(SourceCommands, RemoveThenAddTakesTheNextNumberAndAnUnusedName) {
    ProjectEnvironment env;
    ProjectBuilder builder;
    builder.AddSource(QStringLiteral("A"), 1);
    builder.AddSource(QStringLiteral("New source 3"), 2); // the name Add would pick first
    builder.AddSource(QStringLiteral("C"), 3);
    OpenNew(env, builder);

    env.session.MoveTo(0);
    ASSERT_TRUE(MayRemoveSource(env.session));
    ASSERT_TRUE(RemoveSource(env.session, env.parts, false));
    EXPECT_EQ(env.session.CurrentPosition(), 0);
    // The remaining sources keep their numbers: 2 does not become 1, because the embedded pattern
    // rows are stored under these numbers.
    EXPECT_EQ(Orders(env.session), (std::vector<int>{2, 3}));
    EXPECT_TRUE(env.session.HasUnsavedChanges());

    // The new number is the largest one plus 1, so 3 gives 4; the free number 1 is not used again.
    ASSERT_TRUE(AddNewSource(env.session, env.parts, false));
    EXPECT_EQ(Orders(env.session), (std::vector<int>{2, 3, 4}));
    env.session.MoveLast();
    // Two sources were left, which makes "New source 3" the first choice. That name is taken, so
    // the next one is tried.
    EXPECT_EQ(env.session.Field(0).toString(), QStringLiteral("New source 4"));
    const SourceRecord added = env.session.CurrentSource();
    EXPECT_TRUE(added.Description.isNull());
    EXPECT_TRUE(added.TypeSystem.isNull());
    EXPECT_EQ(added.Pnad, 0.0f);
    // The per-source lists must keep in step with the rows: three sources, less one, plus one.
    EXPECT_EQ(env.project.SourceAntennaHeights.size(), 3u);
    EXPECT_EQ(env.totals.SourceQuotients.size(), 3u);
}

TEST(SourceCommands, RemoveNeedsTwoSources) {
    ProjectEnvironment env;
    OpenNew(env, ProjectBuilder(1));
    EXPECT_FALSE(MayRemoveSource(env.session));
    // The command refuses by itself and does not rely on the caller having asked MayRemoveSource
    // first. A refusal marks nothing as changed.
    EXPECT_FALSE(RemoveSource(env.session, env.parts, false));
    EXPECT_EQ(env.session.RowCount(), 1);
    EXPECT_FALSE(env.session.HasUnsavedChanges());
}

TEST(SourceCommands, CopyTakesTheEmbeddedThreeDimensionalPatternAlong) {
    ProjectEnvironment env;
    ProjectBuilder builder(3);
    builder.source(1)
        .Set("TypeSystem", QStringLiteral("GSM"))
        .Set("Azymut", 45.0f)
        .WithPattern(test::ThreeDPattern([](int phi, int) { return phi / 360.0f; }));
    builder.source(2).WithPattern(test::TwoCutPattern(0.75f)); // other rows follow the copied pattern
    OpenNew(env, builder);
    env.session.MoveTo(1);
    ASSERT_TRUE(CopySource(env.session, env.parts, false));

    db::Database& database = env.session.Database();
    // The copy gets number 4, one above the largest. Its point rows and header are new rows under
    // that number, and those of sources 2 and 3 keep their counts.
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP", 4), test::kThreeDPatternRows);
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP_header", 4), 1);
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP", 2), test::kThreeDPatternRows);
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP", 3), test::kTwoCutPatternRows);
    // Kol_rek runs through 181 theta values for each phi, so 181 * 360 + 7 = 65167 is phi 360,
    // theta 7. The pattern gives phi / 360, which is 1.0 there. This row lies near the end, where
    // a copy that stopped early would show.
    auto last = database.OpenRecordset(
        QStringLiteral("SELECT F_value FROM HRP_VRP WHERE Kol = 4 AND Kol_rek = ?"), {181 * 360 + 7});
    EXPECT_EQ(last->Field(0), db::Value(1.0f));

    EXPECT_EQ(env.session.CurrentPosition(), 3);
    const SourceRecord copy = env.session.CurrentSource();
    EXPECT_EQ(copy.SystemName, QStringLiteral("New source 4"));
    EXPECT_EQ(copy.Kolejnosc, 4);
    EXPECT_EQ(copy.TypeSystem, QStringLiteral("GSM"));
    EXPECT_EQ(copy.Azymut, 45.0f);
    // Not everything is carried over: the copy gets a name of its own and no description, while
    // the type, azimuth and pattern file come from the original.
    EXPECT_TRUE(copy.Description.isNull());
    // The file name still says panel2 although the copy has number 4. The pattern memory therefore
    // recognises a pattern by number and file name together, not by the name alone.
    EXPECT_EQ(copy.VRPfile, QStringLiteral("panel2.vl3"));
    // The copy is computed with its own (copied) pattern, at the same place: the results of the original.
    EXPECT_TRUE(env.pattern.HoldsPatternOf(4, QStringLiteral("panel2.vl3")));
    env.session.MoveTo(1);
    const SourceRecord original = env.session.CurrentSource();
    // Compared without a tolerance: equal inputs run through the same computation must give
    // identical values.
    EXPECT_EQ(copy.FM_S, original.FM_S);
    EXPECT_EQ(copy.ThermalPub, original.ThermalPub);
    EXPECT_EQ(env.totals.SourceQuotients[3], env.totals.SourceQuotients[1]);
}

TEST(SourceCommands, PatternRowsLeftUnderAReusedNumberAreNeverInherited) {
    ProjectEnvironment env;
    ProjectBuilder builder(3);
    builder.source(0).WithPattern(test::TwoCutPattern(0.5f));
    builder.source(2).WithPattern(test::ThreeDPattern(0.25f));
    OpenNew(env, builder);
    db::Database& database = env.session.Database();

    // Remove the source with the largest number, whose pattern is embedded: its rows go with it.
    env.session.MoveTo(2);
    // Makes the pattern memory claim source 3. If Remove did not clear this, a later source with
    // the same number and file name would be taken for the one already loaded.
    env.pattern.SetSource(3, QStringLiteral("panel3.vl3"));
    ASSERT_TRUE(RemoveSource(env.session, env.parts, false));
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP", 3), 0);
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP_header", 3), 0);
    EXPECT_FALSE(env.pattern.HoldsPatternOf(3, QStringLiteral("panel3.vl3")));

    // Copy a source with a pattern: the copy reuses number 3 and exactly its own pattern is stored there.
    env.session.MoveTo(0);
    ASSERT_TRUE(CopySource(env.session, env.parts, false));
    EXPECT_EQ(Orders(env.session), (std::vector<int>{1, 2, 3}));
    // The removed source had a three-dimensional pattern under this number and the copied one has
    // a two-cut pattern, so the exact count also shows that no old rows are mixed in.
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP", 3), test::kTwoCutPatternRows);
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP_header", 3), 1);

    // Rows left under the next number by other means are cleared by Add.
    database.Execute(QStringLiteral("INSERT INTO HRP_VRP_header (Kol, Antena_name) VALUES (4, 'stale')"));
    database.Execute(QStringLiteral("INSERT INTO HRP_VRP (Kol, Kol_rek, F_value) VALUES (4, 0, 1)"));
    ASSERT_TRUE(AddNewSource(env.session, env.parts, false));
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP", 4), 0);
    EXPECT_EQ(RowsUnderOrder(database, "HRP_VRP_header", 4), 0);
}

// Pattern rows are found by number alone, so two sources with number 2 share them. Removing one
// must leave the rows while the other still uses the number.
TEST(SourceCommands, RemoveKeepsThePatternOfAnotherSourceWithTheSameNumber) {
    ProjectEnvironment env;
    ProjectBuilder builder;
    builder.AddSource(QStringLiteral("First"), 1);
    builder.AddSource(QStringLiteral("Twin"), 2).WithPattern(test::TwoCutPattern(0.5f));
    builder.AddSource(QStringLiteral("Twin too"), 2).Set("VRPfile", QStringLiteral("panel2.vlp"));
    OpenNew(env, builder);
    env.session.MoveTo(1);
    ASSERT_TRUE(RemoveSource(env.session, env.parts, false));
    EXPECT_EQ(RowsUnderOrder(env.session.Database(), "HRP_VRP", 2), test::kTwoCutPatternRows);
    EXPECT_EQ(RowsUnderOrder(env.session.Database(), "HRP_VRP_header", 2), 1);
}

// The embedded patterns are read once per command: rows written since the last command (by a statement of
// another's, the pattern recordsets not read again) are what the next command computes with, never the
// rows it read before. The figures are those of a project that held the new rows from the start, and a
// pattern removed is named missing by the recompute and by the run list alike.
TEST(RecomputeEverySource, APatternReplacedOrRemovedIsNeverServedStale) {
    // Builds the same four sources each time and varies just the value of the first pattern, so
    // differences between two such projects come from that value.
    const auto build = [](float twoCutValue) {
        ProjectBuilder builder(4);
        builder.source(0).WithPattern(test::TwoCutPattern(twoCutValue));
        builder.source(2).WithPattern(test::ThreeDPattern(0.25f));
        builder.source(3).Set("VRPfile", QStringLiteral("missing.vlp")); // embedded nowhere, found nowhere
        return builder;
    };
    const UnavailablePattern missingFile{3, QStringLiteral("Source 4"), QStringLiteral("missing.vlp"), false};

    // Holds the value 1.0 from the start and has never read another, so its rows are the answer
    // that a correct recompute has to reach.
    ProjectEnvironment reference;
    OpenNew(reference, build(1.0f));
    const std::vector<std::string> referenceRows = test::TableRows(reference.session.Database(), "Systems");

    ProjectEnvironment env;
    const auto file = env.file("site.exp");
    build(0.5f).Write(file, test::kProjectPassword);
    const OpenOutcome opened = OpenProject(env.session, env.parts, Text(file));
    EXPECT_EQ(opened.recompute.patternUnavailable, std::vector<UnavailablePattern>{missingFile});
    const std::vector<std::string> before = test::TableRows(env.session.Database(), "Systems");
    ASSERT_EQ(before.size(), 4u);
    // Proves that the figures react to the pattern at all; otherwise the comparison after the
    // replacement could pass with stale rows.
    EXPECT_NE(before[0], referenceRows[0]); // the two-cut value shows in the figures
    EXPECT_EQ(before[2], referenceRows[2]);

    // Replaced: every figure as in the project that had these rows from the start.
    env.session.Database().Execute(QStringLiteral("UPDATE HRP_VRP SET F_value = 1.0 WHERE Kol = 1"));
    const RecomputeReport replaced = RecomputeEverySource(env.session, env.parts, false);
    EXPECT_EQ(replaced.patternUnavailable, std::vector<UnavailablePattern>{missingFile});
    EXPECT_EQ(test::TableRows(env.session.Database(), "Systems"), referenceRows);

    // Removed: named missing with the file found nowhere, by the recompute and by the run list.
    env.session.Database().Execute(QStringLiteral("DELETE FROM HRP_VRP WHERE Kol = 1"));
    // The entries follow row order: the first source is newly missing, the fourth was missing all
    // along.
    const std::vector<UnavailablePattern> bothMissing = {
        {0, QStringLiteral("Source 1"), QStringLiteral("panel1.vlp"), false}, missingFile};
    EXPECT_EQ(RecomputeEverySource(env.session, env.parts, false).patternUnavailable, bothMissing);
    const RunSources prepared =
        PrepareRunSources(env.session, RunPatternLookupOf(env.session, env.parts), RunPatterns::EachOwn);
    EXPECT_EQ(prepared.missingPatterns, bothMissing);
    // Sources whose pattern is missing stay in the run list with a null pattern, so positions
    // still match the session's rows. Code that uses the list has to test the pointer.
    ASSERT_EQ(prepared.Count(), 4);
    EXPECT_EQ(prepared.sources[0].pattern, nullptr);
    EXPECT_EQ(prepared.sources[1].pattern, nullptr); // no pattern file
    // Stops the test here on null, because the next lines follow the pointer.
    ASSERT_NE(prepared.sources[2].pattern, nullptr);
    EXPECT_TRUE(prepared.sources[2].pattern->HoldsPatternOf(3, QStringLiteral("panel3.vl3")));
    // The pattern is 0.25 at every point, so an entry from the middle of the table is enough to
    // show that the run holds this pattern's values.
    EXPECT_EQ(prepared.sources[2].pattern->Pattern3DTable()[180].values[90], 0.25f);
}

// Open, Save and Add new source tell a window how far they are through the hook in the parts: steps that
// never fall back, of a total that stays, ending at the total, each followed by a chance to let events
// through; the project is the same as without the hook.
TEST(ProjectProgress, OpenSaveAndAddNewSourceReportStepsThatNeverFallBack) {
    ProjectBuilder builder(3);
    builder.source(1).WithPattern(test::TwoCutPattern(0.5f));
    // The same project without the hook, used at the end to show that reporting changes no result.
    ProjectEnvironment quiet;
    OpenNew(quiet, builder);

    ProjectEnvironment env;
    const auto file = env.file("site.exp");
    builder.Write(file, test::kProjectPassword);
    std::vector<std::pair<int, int>> steps;
    int eventChances = 0;
    const ProjectProgress progress{[&steps](int done, int total) { steps.emplace_back(done, total); },
                                   [&eventChances] { ++eventChances; }};
    // The parts keep a pointer, so progress, and the list and counter its functions refer to, must
    // outlive the commands below.
    env.parts.progress = &progress;
    // Checks the steps of one command and then clears the list and the counter, so it must be
    // called after each command; otherwise the steps of two commands would run together.
    const auto expectSteps = [&](const char* command) {
        SCOPED_TRACE(command);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(eventChances, static_cast<int>(steps.size()));
        for (std::size_t k = 0; k < steps.size(); ++k) {
            EXPECT_GT(steps[k].second, 0);
            EXPECT_EQ(steps[k].second, steps.front().second);
            // Equal neighbours are allowed, since a step may be reported twice; a lower one is
            // not. For the first entry the lower bound is 0.
            EXPECT_GE(steps[k].first, k == 0 ? 0 : steps[k - 1].first);
        }
        EXPECT_EQ(steps.back().first, steps.back().second);
        steps.clear();
        eventChances = 0;
    };

    OpenProject(env.session, env.parts, Text(file));
    expectSteps("Open");
    EXPECT_EQ(test::TableRows(env.session.Database(), "Systems"),
              test::TableRows(quiet.session.Database(), "Systems"));
    SaveProject(env.session, env.parts, false);
    expectSteps("Save");
    AddNewSource(env.session, env.parts, false);
    // Both projects get the same new source, so their tables can still be compared row by row.
    AddNewSource(quiet.session, quiet.parts, false);
    expectSteps("Add new source");
    EXPECT_EQ(test::TableRows(env.session.Database(), "Systems"),
              test::TableRows(quiet.session.Database(), "Systems"));
}

} // namespace
} // namespace vorlanta
