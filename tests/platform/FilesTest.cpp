/*
 * Drives the file helpers of platform/Files.h on real files in a temporary working directory and
 * checks what is left on disk. The same pattern runs through the tests: arrange files, run one
 * helper, then compare contents and the whole folder listing, so that a stray temporary or journal
 * fails a test as surely as wrong bytes do. Failures come either from real conditions, such as an
 * open database or a folder in the way, or from an injected fault at one named step. The sweep
 * tests build temporary names by hand, because they need process ids and machines other than their
 * own.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/db/Database.h"
#include "platform/db/FaultInjection.h"
#include "platform/db/JournalFixture.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta::files {
namespace {

using db::faults::FileStep;
using test::EndedProcessId;
using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

// Shared by every database here: MakeDatabase creates with it, NoteIn and the handles held open
// use it, and the foreign journals are written with it.
const QString kPassword = QStringLiteral("k3i7m8pd2bnmj0645v");

// Gives a path in the form the error messages show it, for building the expected texts.
QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Builds a database with one table and one row, whose note tells later which file ended up where.
// It is closed before the path is returned, since CopyClosedDatabase refuses a database that is
// open. Returning the path lets a call wrap TemporaryBeside and hand the result on to
// MoveIntoPlace.
std::filesystem::path MakeDatabase(const std::filesystem::path& path, const char* note) {
    auto database = db::Database::Create(path, QString::fromLatin1(db::kGeneralLocale), kPassword);
    database->CreateTable(db::TableDef{
        QStringLiteral("Notes"), {db::FieldDef{QStringLiteral("Note"), db::FieldType::Memo}}, {}});
    database->Execute(QStringLiteral("INSERT INTO Notes VALUES (?)"), {QString::fromLatin1(note)});
    database->Close();
    return path;
}

QString NoteIn(const std::filesystem::path& path) {
    auto database = db::Database::OpenReadOnly(path, kPassword);
    // The note is taken into a string of its own before the database closes. Closing matters to
    // the callers: a handle left on the target would make the next replacing copy fail as "in
    // use".
    const QString note = database->OpenTable(QStringLiteral("Notes"))->Field(0).toString();
    database->Close();
    return note;
}

TEST(Files, TemporaryNamesAreRecognisableAndFree) {
    test::TempWorkingDirectory home;
    const auto target = home.file("Vorlanta.ini");
    const auto first = TemporaryBeside(target);
    // Occupies the first name on disk, so the second call has an existing file to avoid.
    WriteBytes(first, "x");
    const auto second = TemporaryBeside(target);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), target.parent_path());
    // Starts at 0, which is no process id of a running test, so the comparison below passes only
    // if the call filled it in.
    qint64 processId = 0;
    QString host;
    EXPECT_TRUE(IsTemporaryName(QString::fromStdString(first.filename().string()), &processId, &host));
    EXPECT_EQ(processId, ::getpid());
    // The name carries the machine, so that a save from another machine on a shared folder is told apart.
    EXPECT_EQ(host, ThisHostName());
    // At most 16 characters of the host name and a digest of it with the machine's identity: machines of
    // one default host name stay apart, and the name leaves room for the project's own.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9._-]{1,16}\\.[0-9a-f]{8}$")).match(host).hasMatch())
        << host.toStdString();

    struct Case {
        const char* name;
        bool temporary;
    };
    // The accepted form is a leading dot, the target's name, ".~vlt", a process id, optionally "@"
    // and a machine, then "-", a number and ".tmp", with "-journal" allowed after it. The machine
    // may itself hold hyphens and dots: in "1@build-07.lan-1" it is "build-07.lan" and the last
    // "1" is the number. An empty machine or one with a slash is refused.
    const Case cases[] = {
        {".UserLimits.def.~vlt4242-7.tmp", true},
        {".UserLimits.def.~vlt4242-7.tmp-journal", true}, // the journal of a database built there
        {".a b.exp.~vlt1-1.tmp", true},
        {".a b.exp.~vlt1@build-07.lan-1.tmp", true}, // with the machine's name
        {".a b.exp.~vlt1@build-07.lan-1.tmp-journal", true},
        {".a b.exp.~vlt1@-1.tmp", false},
        {".a b.exp.~vlt1@a/b-1.tmp", false},
        {"UserLimits.def.~vlt4242-7.tmp", false}, // not hidden: no name of ours
        {".UserLimits.def.~vlt-7.tmp", false},
        {".UserLimits.def.~vlt4242-7.tmp.bak", false},
        {"tmp_Site.exp", false}, // a working copy
        {"Vorlanta.ini", false},
        {".Vorlanta.ini.aBcDeF", false}, // another program's temporary
    };
    // Called with the name alone: the process id and host outputs are optional.
    for (const Case& c : cases)
        EXPECT_EQ(IsTemporaryName(QString::fromLatin1(c.name)), c.temporary) << c.name;
}

TEST(Files, WholeFileWritesReplaceAtomicallyAndKeepPermissions) {
    test::TempWorkingDirectory home;
    const auto target = home.file("Vorlanta.ini");
    WriteFileAtomically(target, "first\r\n");
    EXPECT_EQ(ReadBytes(target), QByteArray("first\r\n"));
    ::chmod(target.c_str(), 0640);
    // The second write meets an existing file with mode 0640. Replacing it by a new file must
    // carry that mode over, not fall back to the mode a new file gets.
    WriteFileAtomically(target, "second\r\n");
    EXPECT_EQ(ReadBytes(target), QByteArray("second\r\n"));
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The mask drops the file type bits: a regular file reports 0100640, which leaves 0640.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // Empty content is a valid write and must give a file of zero bytes, not keep the old text.
    WriteFileAtomically(target, QByteArray());
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"Vorlanta.ini"});
}

TEST(Files, AFailedStepLeavesTheTargetAsItWasAndNoTemporary) {
    test::TempWorkingDirectory home;
    const auto target = home.file("Vorlanta.ini");
    WriteBytes(target, "kept\r\n");
    for (const FileStep step : {FileStep::WriteTemporary, FileStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Made anew in each pass, so one pass fails at one step only.
        db::faults::Injection injection;
        injection.FailFileStep(step);
        const QString message = ErrorOf([&] { WriteFileAtomically(target, "lost\r\n"); });
        EXPECT_TRUE(message.contains(Text(target))) << message.toStdString();
        // The user knows the target, not the temporary beside it, so the message must not show the
        // temporary's name.
        EXPECT_FALSE(message.contains(QStringLiteral("~vlt"))) << message.toStdString();
        EXPECT_EQ(ReadBytes(target), QByteArray("kept\r\n"));
        EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"Vorlanta.ini"});
    }
    // A target that cannot be replaced (a folder of that name) fails the same way, naming it.
    const auto folder = home.file("Folder.ini");
    // A file cannot be renamed over a folder, so this failure comes from the system, without an
    // injection.
    std::filesystem::create_directory(folder);
    // Caught by hand instead of through ErrorOf, because reason() is checked apart from the
    // description.
    try {
        WriteFileAtomically(folder, "x");
        // Reached only when nothing was thrown; it records the failure and lets the test go on.
        ADD_FAILURE() << "no failure";
    } catch (const FileError& error) {
        EXPECT_TRUE(error.description().startsWith(
            QStringLiteral("Cannot replace the file '%1': ").arg(Text(folder))));
        EXPECT_FALSE(error.reason().isEmpty());
    }
    EXPECT_EQ(FolderEntries(home.path()), (std::vector<std::string>{"Folder.ini", "Vorlanta.ini"}));
}

TEST(Files, MoveIntoPlaceNeverReplacesAndDropsAForeignJournal) {
    test::TempWorkingDirectory home;
    const auto target = home.file("UserLimits.def");

    // A stale journal of another file of that name would be played back into the new file.
    test::WriteForeignJournal(target, kPassword);
    // The database is built completely and closed under its temporary name first, so the target's
    // name appears only with a finished file behind it.
    auto built = MakeDatabase(TemporaryBeside(target), "new");
    MoveIntoPlace(built, target);
    EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"UserLimits.def"});
    EXPECT_EQ(NoteIn(target), QStringLiteral("new"));

    // The second move meets an existing target. It must be refused with the target's bytes
    // unchanged, and the refused temporary must be gone too, as the listing shows.
    const QByteArray kept = ReadBytes(target);
    built = MakeDatabase(TemporaryBeside(target), "other");
    EXPECT_EQ(ErrorOf([&] { MoveIntoPlace(built, target); }), QStringLiteral("Database already exists."));
    EXPECT_EQ(ReadBytes(target), kept);
    EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"UserLimits.def"});

    // A name not yet taken, so the refusal for an existing target cannot hide the injected one.
    const auto fresh = home.file("Fresh.def");
    built = MakeDatabase(TemporaryBeside(fresh), "x");
    db::faults::Injection injection;
    // Set after the database is built, so that only the move runs with the fault.
    injection.FailFileStep(FileStep::Link);
    const QString message = ErrorOf([&] { MoveIntoPlace(built, fresh); });
    // The system's reason follows the user's language.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create the file '%1': ").arg(Text(fresh))))
        << message.toStdString();
    EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"UserLimits.def"});
}

TEST(Files, ClosedDatabasesAreCopiedWholeOrNotAtAll) {
    test::TempWorkingDirectory home;
    const auto source = MakeDatabase(home.file("Site.exp"), "site");
    const auto target = home.file("tmp_Site.exp");
    CopyClosedDatabase(source, target, false);
    EXPECT_EQ(ReadBytes(target), ReadBytes(source));
    EXPECT_EQ(NoteIn(target), QStringLiteral("site"));

    // Replacing: the old copy's journal goes with it.
    const auto other = MakeDatabase(home.file("Other.exp"), "other");
    // Any bytes will do here: the listing below shows that the file is gone, and the note that the
    // new content is read.
    WriteBytes(test::JournalOf(target), "old journal");
    CopyClosedDatabase(other, target, true);
    EXPECT_EQ(NoteIn(target), QStringLiteral("other"));
    // In the order of the listing, where capitals sort before small letters. The failing copies at
    // the end are held to this same list.
    const std::vector<std::string> files{"Other.exp", "Site.exp", "tmp_Site.exp"};
    EXPECT_EQ(FolderEntries(home.path()), files);

    // One refused copy onto the common target: arrange sets up the obstacle just before the call,
    // and from and replace are the call's arguments.
    struct Refusal {
        const char* name;
        std::function<void()> arrange;
        std::filesystem::path from;
        bool replace;
        QString expected;
    };
    // Keeps a database open while the copy is tried. The lambdas below capture it by reference, so
    // it is declared before them and outlives them.
    std::shared_ptr<db::Database> held;
    const QByteArray targetBytes = ReadBytes(target);
    // The journal row stands last because its journal stays beside the source until it is removed
    // after the loop; a later row copying from the source would meet it as well. Copying onto
    // itself is tried with replace set, so the existing target is not what refuses it.
    const std::vector<Refusal> refusals = {
        {"source open", [&] { held = db::Database::OpenReadOnly(source, kPassword); }, source, true,
         QStringLiteral("The file '%1' is in use and cannot be copied now.").arg(Text(source))},
        {"target open", [&] { held = db::Database::Open(target, kPassword); }, source, true,
         QStringLiteral("The file '%1' is in use and cannot be replaced now.").arg(Text(target))},
        {"onto itself", [] {}, target, true,
         QStringLiteral("The file '%1' cannot be copied over itself.").arg(Text(target))},
        {"target exists", [] {}, source, false, QStringLiteral("Database already exists.")},
        {"missing source", [] {}, home.file("None.exp"), true,
         QStringLiteral("Could not find file '%1'.").arg(Text(home.file("None.exp")))},
        {"interrupted write beside the source", [&] { test::WriteForeignJournal(source, kPassword); }, source,
         true,
         QStringLiteral(
             "The file '%1' cannot be copied: beside it lies '%2', left by a write that did not finish.")
             .arg(Text(source), Text(test::JournalOf(source)))},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        r.arrange();
        EXPECT_EQ(ErrorOf([&] { CopyClosedDatabase(r.from, target, r.replace); }), r.expected);
        // Lets go of the handle, so that the next row does not find a file in use through this
        // one.
        held.reset();
        EXPECT_EQ(ReadBytes(target), targetBytes);
    }
    // Without this the copies below would be refused for the journal before reaching their
    // injected step, and the listing would show one file too many.
    std::filesystem::remove(test::JournalOf(source));

    // A copy that fails midway leaves the old target and no temporary.
    for (const FileStep step : {FileStep::WriteTemporary, FileStep::Copy, FileStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        db::faults::Injection injection;
        injection.FailFileStep(step);
        const QString message = ErrorOf([&] { CopyClosedDatabase(source, target, true); });
        EXPECT_TRUE(message.contains(Text(target))) << message.toStdString();
        EXPECT_EQ(ReadBytes(target), targetBytes);
        EXPECT_EQ(FolderEntries(home.path()), files);
    }
}

TEST(Files, LeftoverTemporariesOfEndedProcessesAreRemoved) {
    test::TempWorkingDirectory home;
    // The sweep decides by whether the process in the name still runs, so the test needs an id
    // whose process has ended.
    const qint64 ended = EndedProcessId();
    // Builds names without a machine: "Vorlanta.ini" and process 42 give
    // ".Vorlanta.ini.~vlt42-3.tmp".
    const auto name = [](const char* target, qint64 process, const char* suffix = "") {
        return "." + std::string(target) + ".~vlt" + std::to_string(process) + "-3.tmp" + suffix;
    };
    const std::vector<std::string> leftovers = {name("UserLimits.def", ended),
                                                name("UserLimits.def", ended, "-journal"),
                                                name("Vorlanta.ini", ended)};
    const std::vector<std::string> kept = {
        name("Vorlanta.ini", ::getpid()), // this process may be writing it
        name("Vorlanta.ini", 1),          // a process that runs
        "UserLimits.def",
        "tmp_Site.exp",
        "Vorlanta.ini.tmp",
    };
    for (const auto& file : leftovers)
        WriteBytes(home.path() / file, "half");
    for (const auto& file : kept)
        WriteBytes(home.path() / file, "kept");
    std::filesystem::create_directory(home.path() / name("Folder", ended)); // not a file of ours
    std::filesystem::create_directory(home.file("Temp"));
    WriteBytes(home.file("Temp") / name("tmp_Site.exp", ended), "in a subfolder");

    // Counts the removed files: two temporaries and one journal. The folder with a matching name
    // and the file inside Temp do not count.
    EXPECT_EQ(RemoveLeftoverTemporaries(home.path()), 3);
    std::vector<std::string> expected = kept;
    expected.push_back(name("Folder", ended));
    expected.push_back("Temp");
    // The process ids are part of the names and compared as text, so the order is not known
    // beforehand and has to be sorted to match the listing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(home.path()), expected);
    EXPECT_EQ(FolderEntries(home.file("Temp")).size(), 1u) << "subfolders are not searched";
    // A folder that does not exist counts as having nothing to remove; it is no error.
    EXPECT_EQ(RemoveLeftoverTemporaries(home.file("missing")), 0);
}

// The names TemporaryBeside gives now: with the machine's name after the process id.
std::string TemporaryName(const std::string& target, qint64 process, const QString& host,
                          const char* suffix = "") {
    return "." + target + ".~vlt" + std::to_string(process) + "@" + host.toStdString() + "-5.tmp" + suffix;
}

// The machine part of another machine that has this one's host name: the same name, another digest.
QString SameHostNameElsewhere(const QString& here) {
    // Cuts at the last dot, since the host name may hold dots itself: "pc.lan.1a2b3c4d" becomes
    // "pc.lan.00000000". A digest that is already all zeros gets "ffffffff" instead, so the result
    // differs from this machine's in every case.
    const QString name = here.left(here.lastIndexOf(QLatin1Char('.')));
    return name + (here.endsWith(QLatin1String("00000000")) ? QStringLiteral(".ffffffff")
                                                            : QStringLiteral(".00000000"));
}

TEST(Files, TheSweepAtStartKnowsTheNamesWithTheMachine) {
    test::TempWorkingDirectory home;
    const qint64 ended = EndedProcessId();
    const QString here = ThisHostName();
    WriteBytes(home.path() / TemporaryName("UserLimits.def", ended, here), "half");
    WriteBytes(home.path() / TemporaryName("UserLimits.def", ended, here, "-journal"), "half");
    // A process id means something only on its own machine: the first name carries an id that has
    // ended here, yet it must stay, because its process may still run elsewhere.
    const std::vector<std::string> kept = {
        TemporaryName("UserLimits.def", ended, here + QStringLiteral("-elsewhere")), // another machine
        TemporaryName("Vorlanta.ini", ::getpid(), here),
        TemporaryName("Vorlanta.ini", 1, here),
    };
    for (const auto& file : kept)
        WriteBytes(home.path() / file, "kept");
    EXPECT_EQ(RemoveLeftoverTemporaries(home.path()), 2);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(home.path()), expected);
}

TEST(Files, TheTemporariesOfOneTargetLeftByEndedProcessesHereAreRemoved) {
    test::TempWorkingDirectory home;
    const qint64 ended = EndedProcessId();
    const QString here = ThisHostName();
    const auto target = home.file("Site.exp");
    WriteBytes(target, "the project");
    const std::vector<std::string> removed = {
        TemporaryName("Site.exp", ended, here), TemporaryName("Site.exp", ended, here, "-journal"),
        "." + std::string("Site.exp") + ".~vlt" + std::to_string(ended) + "-2.tmp", // the older form
    };
    // "Site.exp.bak" begins with the target's name, so it shows that the whole name has to match,
    // not just its start.
    const std::vector<std::string> kept = {
        "Site.exp",
        TemporaryName("Site.exp", 1, here),                                    // its process runs
        TemporaryName("Site.exp", ended, here + QStringLiteral(".other.lan")), // another machine's
        TemporaryName("Site.exp", ended, SameHostNameElsewhere(here)), // same host name, other machine
        TemporaryName("Other.exp", ended, here),                       // another target's
        TemporaryName("Site.exp.bak", ended, here),
        ".Site.exp.swp",
    };
    for (const auto& file : removed)
        WriteBytes(home.path() / file, "half");
    for (const auto& file : kept) {
        // The target was written above with its own content; it is in the list because the sweep
        // must leave it.
        if (file != "Site.exp")
            WriteBytes(home.path() / file, "kept");
    }
    // No count is checked here, so the listing alone shows what was removed and what stayed.
    RemoveLeftoverTemporariesOf(target);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(home.path()), expected);
    // A folder that cannot be read, or a target without a folder that exists, is passed over silently.
    RemoveLeftoverTemporariesOf(home.file("missing") / "Site.exp");
}

} // namespace
} // namespace vorlanta::files
