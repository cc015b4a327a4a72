/*
 * Loads limits files that are sound, damaged, open elsewhere or accompanied by a foreign journal,
 * and checks that the load changes neither the file nor its folder. Each test starts from a valid
 * UserLimits.def in a temporary working folder. For loads that must fail, FillSentinels first puts
 * known rows into the tables and ExpectSentinels then proves that they are still in force. The
 * start-up tests run RunStartUp on a fresh AppState, so what they see comes from the disk and not
 * from an earlier load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "calc/LimitsFile.h"
#include "platform/db/Database.h"
#include "platform/db/JournalFixture.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "program/StartUp.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A limits file is only read: a load opens it read-only, so that a journal beside it (perhaps left by
// another file of that name) is refused instead of played back into it.
class LimitsFileReadOnlyTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.Settings.WorkingDirectory = home.path();
        limits = home.file("UserLimits.def");
        CreateUserLimitsFile(limits, state.Settings.DatabasePassword);
    }

    // One public row and no occupational rows: a sound file gives 11 public rows, so even a partly
    // applied load would show.
    void FillSentinels() {
        state.Limits.PublicLimitTable = {LimitRow{1, 2, 3, 4, 5}};
        state.Limits.PublicLimitRows = 1;
        state.Limits.OccupationalLimitTable = {};
        state.Limits.OccupationalLimitRows = 0;
    }
    void ExpectSentinels() {
        ASSERT_EQ(state.Limits.PublicLimitRows, 1);
        ASSERT_EQ(state.Limits.PublicLimitTable.size(), 1u);
        EXPECT_EQ(state.Limits.PublicLimitTable[0].Par2, 5.0f);
        EXPECT_EQ(state.Limits.OccupationalLimitRows, 0);
        EXPECT_TRUE(state.Limits.OccupationalLimitTable.empty());
    }

    test::TempWorkingDirectory home;
    AppState state;
    std::filesystem::path limits;
};

TEST_F(LimitsFileReadOnlyTest, AForeignJournalFailsTheLoadAndBothFilesStayAsTheyWere) {
    test::WriteForeignJournal(limits, state.Settings.DatabasePassword);
    const auto journal = test::JournalOf(limits);
    // Taken after the journal is written and before the load, so that any byte played back, file
    // removed or file added shows as a difference.
    const QByteArray fileBytes = ReadBytes(limits);
    const QByteArray journalBytes = ReadBytes(journal);
    const auto entries = FolderEntries(home.path());

    FillSentinels();
    EXPECT_EQ(
        ErrorOf([&] { LoadLimitTables(state.Limits, limits, state.Settings.DatabasePassword); }),
        QStringLiteral("The file '%1' cannot be read: beside it lies '%2', left by a write that did not "
                       "finish.")
            .arg(Text(limits), Text(journal)));
    ExpectSentinels();
    EXPECT_EQ(ReadBytes(limits), fileBytes);
    EXPECT_EQ(ReadBytes(journal), journalBytes);
    EXPECT_EQ(FolderEntries(home.path()), entries);
    // A failed load must also close the file it opened.
    EXPECT_FALSE(db::Database::IsFileOpen(limits));

    // Without the journal the same file loads.
    std::filesystem::remove(journal);
    // Shows that the journal alone caused the refusal and that the file itself was sound.
    LoadLimitTables(state.Limits, limits, state.Settings.DatabasePassword);
    EXPECT_EQ(state.Limits.PublicLimitRows, 11);
}

TEST_F(LimitsFileReadOnlyTest, AtStartUpAForeignJournalFallsBackToIcnirpAndSaysSo) {
    ASSERT_TRUE(RunStartUp(state, {}).isEmpty());
    // With the ICNIRP setting stored as false, the true flag found in the next state can only come
    // from the fallback.
    WriteLimitsSetting(state.Settings, false);
    test::WriteForeignJournal(limits, state.Settings.DatabasePassword);
    const QByteArray fileBytes = ReadBytes(limits);
    const QByteArray journalBytes = ReadBytes(test::JournalOf(limits));

    AppState next;
    const QStringList problems = RunStartUp(next, {});
    ASSERT_EQ(problems.size(), 1) << problems.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("-journal"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("ICNIRP"))) << problems[0].toStdString();
    EXPECT_TRUE(next.Limits.UseIcnirpLimits);
    EXPECT_EQ(ReadBytes(limits), fileBytes);
    EXPECT_EQ(ReadBytes(test::JournalOf(limits)), journalBytes);
}

TEST_F(LimitsFileReadOnlyTest, AFileOpenForEditingIsSharedAndLeftOpen) {
    auto editor = db::Database::Open(limits, state.Settings.DatabasePassword);
    editor->Execute(QStringLiteral("DELETE FROM Occ WHERE Fre > 1"));
    LoadLimitTables(state.Limits, limits, state.Settings.DatabasePassword);
    // The count also shows that the load sees what the editor has just deleted.
    EXPECT_EQ(state.Limits.OccupationalLimitRows, 6); // 10 rows, 4 of them above 1 MHz
    EXPECT_TRUE(editor->isOpen());
    EXPECT_FALSE(editor->isReadOnly());
    // Writing once more proves that the load neither closed the shared database nor left it
    // read-only.
    editor->Execute(QStringLiteral("DELETE FROM Occ"));
}

TEST_F(LimitsFileReadOnlyTest, StartUpRemovesWhatKilledWritesLeft) {
    // The temporary names carry the id of the process that wrote them. With an id of 4711, the
    // leftover for Vorlanta.ini is ".Vorlanta.ini.~vlt4711-1.tmp".
    const qint64 child = test::EndedProcessId();
    const auto leftover = [&](const char* target) {
        return "." + std::string(target) + ".~vlt" + std::to_string(child) + "-1.tmp";
    };
    std::filesystem::create_directory(home.file("Temp"));
    std::filesystem::create_directory(home.file("Library"));
    const std::vector<std::filesystem::path> leftovers = {
        home.path() / leftover("UserLimits.def"), home.path() / (leftover("UserLimits.def") + "-journal"),
        home.path() / leftover("Vorlanta.ini"), home.file("Temp") / leftover("tmp_Site.exp"),
        home.file("Library") / leftover("Antenna.vlp")};
    for (const auto& path : leftovers)
        WriteBytes(path, "half written");
    // A finished working copy has a plain name and must survive the removal of the leftover beside
    // it.
    WriteBytes(home.file("Temp") / "tmp_Site.exp", "a working copy");

    AppState next;
    EXPECT_TRUE(RunStartUp(next, {}).isEmpty());
    for (const auto& path : leftovers)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(FolderEntries(home.file("Temp")), std::vector<std::string>{"tmp_Site.exp"});
    EXPECT_TRUE(FolderEntries(home.file("Library")).empty());
}

// Limits files come from users: a damaged one never crashes or hangs the load, gives a message a user can
// read, writes nothing, and leaves the tables in force.
TEST_F(LimitsFileReadOnlyTest, MutatedFilesFailCleanly) {
    const QByteArray valid = ReadBytes(limits);
    // The mutations work on pages of 1024 bytes, and the cut at a page boundary needs at least
    // two: with one, pick would divide by zero.
    ASSERT_GE(valid.size(), 3 * 1024);
    // A fixed seed gives the same mutations on each run, so a failing round can be repeated.
    std::mt19937 random(20240601);
    const auto pick = [&](qsizetype n) {
        return static_cast<qsizetype>(random() % static_cast<unsigned>(n));
    };
    const auto mutate = [&](int kind) {
        QByteArray bytes = valid;
        const qsizetype pages = bytes.size() / 1024;
        switch (kind) {
        case 0: // a few flipped bytes anywhere
            // The bound is drawn again before each pass, which gives one to four flips.
            for (int i = 0; i < 1 + pick(4); ++i) {
                const qsizetype at = pick(bytes.size());
                // The mask runs from 1 to 255 and is never 0, so each flip changes its byte: 0x41
                // with mask 0x01 becomes 0x40.
                bytes[at] = static_cast<char>(bytes[at] ^ (1 + pick(255)));
            }
            break;
        case 1: // cut at a page boundary
            // Keeps at least one page and drops at least one: with 5 pages, pick(4) gives 0 to 3,
            // so 1024 to 4096 bytes remain.
            bytes.truncate(1024 * (1 + pick(pages - 1)));
            break;
        case 2: // a page of zeros
            std::fill_n(bytes.begin() + 1024 * pick(pages), 1024, '\0');
            break;
        case 3: { // two pages swapped
            // Both picks may hit the same page. The file then stays valid and the round takes the
            // branch for a successful load.
            const qsizetype a = pick(pages), b = pick(pages);
            // Page a is copied first because the next line overwrites it.
            const QByteArray pageA = bytes.mid(1024 * a, 1024);
            bytes.replace(1024 * a, 1024, bytes.mid(1024 * b, 1024));
            bytes.replace(1024 * b, 1024, pageA);
            break;
        }
        case 4: // a page of random bytes added
            for (int i = 0; i < 1024; ++i)
                bytes.append(static_cast<char>(random()));
            break;
        default: // cut anywhere
            // The length runs from 0 to one less than the full size, so an empty file is possible
            // too.
            bytes.truncate(pick(bytes.size()));
            break;
        }
        return bytes;
    };
    // Beginnings of the accepted messages. Those that end in an open quote go on with a name or
    // other detail, hence the comparison with startsWith.
    const QStringList clear = {
        QStringLiteral("Not a valid password, or the file is damaged."),
        QStringLiteral("The database file is damaged."), QStringLiteral("Unrecognized database format '"),
        QStringLiteral("Cannot find the input table or query '"), QStringLiteral("The limits table '")};
    // Six rounds of each of the six kinds, since round % 6 runs through 0 to 5.
    for (int round = 0; round < 36; ++round) {
        SCOPED_TRACE(round);
        // A new folder for each round, so that the check of its entries sees only what this load
        // left.
        test::TempWorkingDirectory folder;
        const auto path = folder.file("Mutated.def");
        const QByteArray bytes = mutate(round % 6);
        WriteBytes(path, bytes);
        FillSentinels();
        const QString message =
            ErrorOf([&] { LoadLimitTables(state.Limits, path, state.Settings.DatabasePassword); });
        if (message.isEmpty()) {
            EXPECT_EQ(state.Limits.PublicLimitRows, 11); // the mutation missed what is read
        } else {
            EXPECT_TRUE(std::any_of(clear.begin(), clear.end(), [&](const QString& s) {
                return message.startsWith(s);
            })) << message.toStdString();
            ExpectSentinels();
        }
        // These checks hold for both outcomes: a load that succeeds must not write, leave a file
        // behind or keep the database open either.
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"Mutated.def"});
        EXPECT_FALSE(db::Database::IsFileOpen(path));
    }
}

} // namespace
} // namespace vorlanta
