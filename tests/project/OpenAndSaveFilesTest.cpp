// What Open and Save do to the files on disk: stored values that a save could not write are refused at
// Open; a file of the current layout is only read; temporaries a killed save left beside its target go.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "patterns/PatternLookup.h"
#include "platform/Files.h"
#include "platform/db/DatabaseInternal.h"
#include "project/OlderProjectFiles.h"
#include "project/ProjectFile.h"
#include "project/ProjectFixture.h"
#include "project/RunPreparation.h"
#include "support/TestFiles.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::EndedProcessId;
using test::ErrorOf;
using test::FolderEntries;
using test::ProjectEnvironment;
using test::ReadBytes;
using test::WriteBytes;

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A project of three sources, the second with an embedded two-cut pattern and line results.
test::ProjectBuilder ThreeSources() {
    test::ProjectBuilder builder(3);
    builder.source(1).WithPattern(test::TwoCutPattern(0.8f));
    builder.AddLinePoint(QStringLiteral("Source 2"), 10.0f).Set("FM_E", 1.5f);
    builder.AddLinePoint(QStringLiteral("Source 2"), 20.0f).Set("FM_E", 0.75f);
    return builder;
}

// A stored value written past the field checks, as another program or damage leaves it: `sql` is an
// UPDATE whose one parameter is `value` (an int64, double, text or blob as SQLite stores it).
struct RawValue {
    enum Kind { Null, Integer, Real, TextValue, Blob } kind = Null;
    qint64 integer = 0;
    double real = 0.0;
    QByteArray bytes;
};

void StoreRaw(const std::filesystem::path& file, const QString& sql, const RawValue& value) {
    auto database = db::Database::Open(file, test::kProjectPassword);
    sqlite3* handle = db::detail::RawAccess::Handle(*database);
    ASSERT_EQ(sqlite3_exec(handle, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    ASSERT_EQ(sqlite3_prepare_v2(handle, text.constData(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle);
    switch (value.kind) {
    case RawValue::Null:
        sqlite3_bind_null(statement, 1);
        break;
    case RawValue::Integer:
        sqlite3_bind_int64(statement, 1, value.integer);
        break;
    case RawValue::Real:
        sqlite3_bind_double(statement, 1, value.real);
        break;
    case RawValue::TextValue:
        sqlite3_bind_text(statement, 1, value.bytes.constData(), static_cast<int>(value.bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    case RawValue::Blob:
        sqlite3_bind_blob(statement, 1, value.bytes.constData(), static_cast<int>(value.bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(handle);
    EXPECT_GT(sqlite3_changes(handle), 0) << sql.toStdString();
    sqlite3_finalize(statement);
    sqlite3_exec(handle, "PRAGMA ignore_check_constraints=OFF", nullptr, nullptr, nullptr);
    database->Close();
}

RawValue TextOf(const QByteArray& text) {
    return RawValue{RawValue::TextValue, 0, 0.0, text};
}
RawValue RealOf(double number) {
    return RawValue{RawValue::Real, 0, number, {}};
}
RawValue IntegerOf(qint64 number) {
    return RawValue{RawValue::Integer, number, 0.0, {}};
}

// Everything in the working folder, its Temp folder and the file's own folder, with the file's bytes:
// what "nothing written" compares.
struct Snapshot {
    std::vector<std::string> home, temp;
    QByteArray bytes;
    bool operator==(const Snapshot&) const = default;
};
std::vector<std::string> EntriesOf(const std::filesystem::path& folder) {
    return std::filesystem::is_directory(folder) ? FolderEntries(folder) : std::vector<std::string>{};
}
void PrintTo(const Snapshot& snapshot, std::ostream* out) {
    *out << "home {";
    for (const auto& name : snapshot.home)
        *out << " " << name;
    *out << " } Temp {";
    for (const auto& name : snapshot.temp)
        *out << " " << name;
    *out << " } " << snapshot.bytes.size() << " bytes";
}
// The start-up makes the Temp folder; a test's working folder has it from the start as well.
Snapshot SnapshotOf(const ProjectEnvironment& env, const std::filesystem::path& file) {
    std::filesystem::create_directories(env.temp());
    return Snapshot{EntriesOf(env.home.path()), EntriesOf(env.temp()), ReadBytes(file)};
}

// --- Stored values that a save could not write ---------------------------------------------------------

TEST(OpenAndSaveFiles, AValueThatCannotBeSavedIsRefusedAtOpenNamingTheSourceAndTheField) {
    struct Case {
        const char* what;
        QString sql;
        RawValue value;
        const char* field;
        const char* names; // the source (or the part of the project) the message names
    };
    const QByteArray longName(21, 'N');
    const Case cases[] = {
        {"text where a number belongs", QStringLiteral("UPDATE Systems SET Pnad = ? WHERE Kolejnosc = 2"),
         TextOf("abc"), "Pnad", "Source 2"},
        {"a number beyond single precision",
         QStringLiteral("UPDATE Systems SET hant = ? WHERE Kolejnosc = 3"), RealOf(1e39), "hant", "Source 3"},
        {"an infinite number", QStringLiteral("UPDATE Systems SET Fnad = ? WHERE Kolejnosc = 1"),
         RealOf(HUGE_VAL), "Fnad", "Source 1"},
        {"a type of service longer than 25",
         QStringLiteral("UPDATE Systems SET TypeSystem = ? WHERE Kolejnosc = 2"), TextOf(QByteArray(26, 't')),
         "TypeSystem", "Source 2"},
        {"a source name longer than 20",
         QStringLiteral("UPDATE Systems SET \"System name\" = ? WHERE Kolejnosc = 3"), TextOf(longName),
         "System name", "order number 3"},
        {"an order number beyond 16 bits",
         QStringLiteral("UPDATE Systems SET Kolejnosc = ? WHERE Kolejnosc = 3"), IntegerOf(70000),
         "Kolejnosc", "Source 3"},
        {"a fraction as order number", QStringLiteral("UPDATE Systems SET Kolejnosc = ? WHERE Kolejnosc = 3"),
         RealOf(2.5), "Kolejnosc", "Source 3"},
        {"binary data in a description",
         QStringLiteral("UPDATE Systems SET Description = ? WHERE Kolejnosc = 1"),
         RawValue{RawValue::Blob, 0, 0.0, QByteArray("\x01\x02", 2)}, "Description", "Source 1"},
        {"text in the site position", QStringLiteral("UPDATE GeneralData SET GeoN = ?"), TextOf("north"),
         "GeoN", "general data"},
        {"a limits file name longer than 255", QStringLiteral("UPDATE GeneralData SET LimitsFile = ?"),
         TextOf(QByteArray(256, 'l')), "LimitsFile", "general data"},
        {"text in a line result", QStringLiteral("UPDATE Systems2 SET FM_E = ? WHERE OdlPoziom = 20"),
         TextOf("x"), "FM_E", "Source 2"},
        {"an antenna name longer than 100", QStringLiteral("UPDATE HRP_VRP_header SET Antena_name = ?"),
         TextOf(QByteArray(101, 'a')), "Antena_name", "Source 2"},
        {"text in a pattern point", QStringLiteral("UPDATE HRP_VRP SET F_value = ? WHERE Kol_rek = 400"),
         TextOf("1,0"), "F_value", "Source 2"},
        {"a record number beyond 32 bits", QStringLiteral("UPDATE HRP_VRP SET Kol_rek = ? WHERE Kol_rek = 7"),
         IntegerOf(3000000000LL), "Kol_rek", "Source 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEnvironment env;
        const auto file = env.file("Stored.exp");
        ThreeSources().Write(file, test::kProjectPassword);
        StoreRaw(file, c.sql, c.value);
        const Snapshot before = SnapshotOf(env, file);

        const QString message = ErrorOf([&] { OpenProject(env.session, env.parts, Text(file)); });
        EXPECT_TRUE(message.contains(Text(file))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("'%1'").arg(QLatin1String(c.field))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.names))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral(".~vlt"))) << message.toStdString();
        EXPECT_FALSE(env.session.IsOpen());
        EXPECT_TRUE(env.project.ProjectPath.isEmpty());
        EXPECT_EQ(SnapshotOf(env, file), before) << "nothing written";
    }
}

// The values the check accepts: empty fields everywhere, the largest numbers and the longest texts that
// fit, whole numbers stored as reals. Such a project opens, and then saves.
TEST(OpenAndSaveFiles, EveryValueTheCheckAcceptsCanBeSaved) {
    ProjectEnvironment env;
    const auto file = env.file("Edges.exp");
    ThreeSources().Write(file, test::kProjectPassword);
    const std::vector<std::pair<QString, RawValue>> edges = {
        // Fields that nothing computes with, so that no result goes beyond single precision.
        {QStringLiteral("UPDATE Systems SET KatPio = ? WHERE Kolejnosc = 1"), RealOf(3.4028234663852886e+38)},
        {QStringLiteral("UPDATE Systems SET AverageTrans = ? WHERE Kolejnosc = 1"),
         RealOf(-3.4028234663852886e+38)},
        {QStringLiteral("UPDATE Systems SET TluJed = ? WHERE Kolejnosc = 1"), IntegerOf(12)},
        {QStringLiteral("UPDATE Systems SET Description = ? WHERE Kolejnosc = 1"), RawValue{}},
        {QStringLiteral("UPDATE Systems SET TypeSystem = ? WHERE Kolejnosc = 2"),
         TextOf(QByteArray(25, 't'))},
        {QStringLiteral("UPDATE Systems SET \"System name\" = ? WHERE Kolejnosc = 3"),
         TextOf(QStringLiteral("Ünïcödé name 20 chr.").toUtf8())},
        {QStringLiteral("UPDATE Systems SET VRPfile = ? WHERE Kolejnosc = 3"), TextOf(QByteArray(255, 'v'))},
        {QStringLiteral("UPDATE Systems SET hodb = ? WHERE Kolejnosc = 3"), RawValue{}},
        {QStringLiteral("UPDATE Systems SET Kolejnosc = ? WHERE Kolejnosc = 3"), RealOf(-32768.0)},
        {QStringLiteral("UPDATE GeneralData SET GeoN = ?"), RealOf(1.7976931348623157e+308)},
        {QStringLiteral("UPDATE GeneralData SET LimitsFile = ?"), RawValue{}},
        {QStringLiteral("UPDATE GeneralData SET PointStep = ?"), RawValue{}},
        {QStringLiteral("UPDATE Systems2 SET Systemname = ? WHERE OdlPoziom = 20"), IntegerOf(42)},
        {QStringLiteral("UPDATE Systems2 SET FM_S = ?"), RawValue{}},
        {QStringLiteral("UPDATE HRP_VRP_header SET Antena_name = ?"), TextOf(QByteArray(100, 'a'))},
        {QStringLiteral("UPDATE HRP_VRP SET Kol_rek = ? WHERE Kol_rek = 7"), IntegerOf(2147483647LL)},
    };
    for (const auto& [sql, value] : edges)
        StoreRaw(file, sql, value);

    OpenProject(env.session, env.parts, Text(file));
    ASSERT_TRUE(env.session.IsOpen());
    ASSERT_TRUE(AddNewSource(env.session, env.parts, false));
    EXPECT_TRUE(SaveProject(env.session, env.parts, false));
    const auto saved = test::ProjectRows(file);
    EXPECT_EQ(saved[1].size(), 4u);
    // Source 3, with order number -32768, comes first now.
    EXPECT_NE(saved[1][0].find(QStringLiteral("Ünïcödé name 20 chr.").toStdString()), std::string::npos)
        << saved[1][0];
}

// Values mutated at random over every table and field (texts, numbers too large, fractions, NULLs,
// binary data, long texts): Open either refuses the file with a message naming it and the field, writing
// nothing, or opens it, and then Save writes it.
TEST(OpenAndSaveFiles, MutatedStoredValuesAreRefusedOrSaved) {
    std::mt19937 random(20250611);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<RawValue> values = {
        RawValue{},
        TextOf("abc"),
        TextOf(""),
        TextOf(QByteArray(30, 'x')),
        TextOf(QByteArray(300, 'y')),
        TextOf("12.5"),
        RealOf(1e39),
        RealOf(-1e300),
        RealOf(2.5),
        RealOf(0.0),
        RealOf(40000.0),
        IntegerOf(-70000),
        IntegerOf(1),
        IntegerOf(5000000000LL),
        RawValue{RawValue::Blob, 0, 0.0, QByteArray("\x00\xff", 2)},
        TextOf(QByteArray("\xE2\x82").repeated(15)), // not UTF-8: reads as more characters than stored
        TextOf("Gda\xf1sk"),                         // another code page
    };
    struct Target {
        const char* table;
        const char* where; // picks the row
    };
    const Target targets[] = {{"GeneralData", ""},
                              {"Systems", " WHERE Kolejnosc = 2"},
                              {"Systems", " WHERE Kolejnosc = 1"},
                              {"Systems2", " WHERE OdlPoziom = 10"},
                              {"HRP_VRP_header", ""},
                              {"HRP_VRP", " WHERE Kol_rek = 100"}};
    int refused = 0;
    int saved = 0;
    for (int round = 0; round < 60; ++round) {
        const Target& target = targets[pick(static_cast<int>(std::size(targets)))];
        const auto& fields = ProjectTableDef(QString::fromLatin1(target.table)).fields;
        const db::FieldDef& field = fields[static_cast<std::size_t>(pick(static_cast<int>(fields.size())))];
        const RawValue& value = values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))];
        SCOPED_TRACE(QStringLiteral("round %1: %2.%3 kind %4")
                         .arg(round)
                         .arg(QLatin1String(target.table), field.name)
                         .arg(value.kind)
                         .toStdString());
        ProjectEnvironment env;
        const auto file = env.file("Mutated.exp");
        ThreeSources().Write(file, test::kProjectPassword);
        StoreRaw(file,
                 QStringLiteral("UPDATE %1 SET \"%2\" = ?%3")
                     .arg(QLatin1String(target.table), field.name, QLatin1String(target.where)),
                 value);
        const Snapshot before = SnapshotOf(env, file);
        const QString message = ErrorOf([&] { OpenProject(env.session, env.parts, Text(file)); });
        if (!message.isEmpty()) {
            ++refused;
            EXPECT_TRUE(message.contains(Text(file))) << message.toStdString();
            // The field that holds the value, or (a value that fits but gives a result beyond single
            // precision, such as a gain of thousands of dB) the source and the result's field.
            EXPECT_TRUE(message.contains(QStringLiteral("'%1'").arg(field.name)) ||
                        message.contains(QStringLiteral("Source \"")))
                << message.toStdString();
            EXPECT_FALSE(env.session.IsOpen());
            EXPECT_EQ(SnapshotOf(env, file), before) << "nothing written";
            continue;
        }
        ++saved;
        ASSERT_TRUE(env.session.IsOpen());
        ASSERT_TRUE(AddNewSource(env.session, env.parts, false));
        const QString saveMessage = ErrorOf([&] { SaveProject(env.session, env.parts, false); });
        EXPECT_TRUE(saveMessage.isEmpty()) << saveMessage.toStdString();
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(saved, 0);
}

// A text field holding bytes that are not UTF-8 (another program's file, or damage): SQLite counts its
// characters by their lead bytes, the save by what the bytes decode to. Open either refuses it, naming
// the field, or the project saves.
TEST(OpenAndSaveFiles, ATextThatIsNotUtf8IsRefusedAtOpenOrSaved) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"20 three-byte sequences cut after two bytes", QByteArray("\xE2\x82").repeated(20)},
        {"20 encoded surrogates", QByteArray("\xED\xA0\x80").repeated(20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEnvironment env;
        const auto file = env.file("Bytes.exp");
        ThreeSources().Write(file, test::kProjectPassword);
        StoreRaw(file, QStringLiteral("UPDATE Systems SET \"System name\" = ? WHERE Kolejnosc = 2"),
                 TextOf(c.bytes));
        const QString open = ErrorOf([&] { OpenProject(env.session, env.parts, Text(file)); });
        if (!open.isEmpty()) {
            EXPECT_TRUE(open.contains(QStringLiteral("'System name'"))) << open.toStdString();
            continue;
        }
        ASSERT_TRUE(AddNewSource(env.session, env.parts, false));
        const QString save = ErrorOf([&] { SaveProject(env.session, env.parts, false); });
        EXPECT_TRUE(save.isEmpty()) << "opened, but: " << save.toStdString();
    }
}

// A source that names a pattern file whose header states no gain (such files were written before the
// importers refused them) is not computed with 0 dBi without a word: Open refuses naming the file, or
// reports the source's pattern as not usable.
TEST(OpenAndSaveFiles, ASourceNamingAPatternFileWithoutAGainIsNotComputedSilently) {
    ProjectEnvironment env;
    std::filesystem::create_directories(env.home.path() / "Library");
    test::PatternFileBuilder pattern;
    pattern.header.gain = QString();
    pattern.key = test::kPatternKey;
    pattern.Write3DFile(env.home.path() / "Library" / "nogain.vl3");
    const auto file = env.file("Gainless.exp");
    test::ProjectBuilder builder(1);
    builder.source(0).Set("VRPfile", QStringLiteral("nogain.vl3")).Set("ZyskMax", 15.36f);
    builder.Write(file, test::kProjectPassword);

    OpenOutcome outcome;
    const QString message = ErrorOf([&] { outcome = OpenProject(env.session, env.parts, Text(file)); });
    if (!message.isEmpty()) {
        EXPECT_TRUE(message.contains(QStringLiteral("nogain.vl3"))) << message.toStdString();
        return;
    }
    env.session.MoveFirst();
    ASSERT_EQ(outcome.recompute.patternUnavailable.size(), 1u)
        << "opened silently; the source's gain is now "
        << env.session.Field(QStringLiteral("ZyskMax")).toFloat() << " dBd";
    EXPECT_EQ(outcome.recompute.patternUnavailable[0].patternFile, QStringLiteral("nogain.vl3"));
}

// The same source as the project's commands meet it after Open: its stored gain stays as it was, the
// pattern is not embedded, the message names the source and the file and says what is wrong with it, and
// a run that needs every source's pattern is refused naming the source.
TEST(OpenAndSaveFiles, ASourceWhosePatternFileStatesNoGainIsReportedAndRefusedByRuns) {
    ProjectEnvironment env;
    std::filesystem::create_directories(env.home.path() / "Library");
    test::PatternFileBuilder pattern;
    pattern.key = test::kPatternKey;
    pattern.header.gain = QStringLiteral("n/a");
    pattern.Write3DFile(env.home.path() / "Library" / "nogain.vl3");
    pattern.header.gain = QStringLiteral("0 dBi"); // a stated 0 is a gain
    pattern.Write3DFile(env.home.path() / "Library" / "zero.vl3");
    const auto file = env.file("Gainless.exp");
    test::ProjectBuilder builder(2);
    builder.source(0).Set("VRPfile", QStringLiteral("nogain.vl3")).Set("ZyskMax", 15.36f);
    builder.source(1).Set("VRPfile", QStringLiteral("zero.vl3")).Set("ZyskMax", 15.36f);
    builder.Write(file, test::kProjectPassword);

    const OpenOutcome outcome = OpenProject(env.session, env.parts, Text(file));
    ASSERT_EQ(outcome.recompute.patternUnavailable.size(), 1u);
    const UnavailablePattern& source = outcome.recompute.patternUnavailable[0];
    EXPECT_EQ(source.position, 0);
    EXPECT_TRUE(source.withoutGain);
    const QString message = PatternsNotFoundMessage(outcome.recompute.patternUnavailable);
    EXPECT_TRUE(message.contains(QStringLiteral("no readable antenna gain"))) << message.toStdString();
    EXPECT_TRUE(message.contains(source.sourceName + QStringLiteral(": nogain.vl3")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("not found"))) << message.toStdString();

    env.session.MoveFirst();
    EXPECT_FLOAT_EQ(env.session.Field(QStringLiteral("ZyskMax")).toFloat(), 15.36f);
    env.session.MoveTo(1);
    EXPECT_NEAR(env.session.Field(QStringLiteral("ZyskMax")).toFloat(), -2.14f, 1e-5f)
        << "0 dBi is -2.14 dBd";
    auto embedded = env.session.Database().OpenRecordset(
        QStringLiteral("SELECT count(*) FROM HRP_VRP_header WHERE Kol = ?"),
        {env.session.Field(QStringLiteral("Kolejnosc"))});
    EXPECT_EQ(embedded->Field(0).toInt(), 1) << "the file with a gain is embedded";
    env.session.MoveFirst();
    embedded = env.session.Database().OpenRecordset(
        QStringLiteral("SELECT count(*) FROM HRP_VRP_header WHERE Kol = ?"),
        {env.session.Field(QStringLiteral("Kolejnosc"))});
    EXPECT_EQ(embedded->Field(0).toInt(), 0) << "the file without one is not";

    const RunSources run =
        PrepareRunSources(env.session, RunPatternLookupOf(env.session, env.parts), RunPatterns::EachOwn);
    ASSERT_EQ(run.missingPatterns.size(), 1u);
    EXPECT_TRUE(run.missingPatterns[0].withoutGain);
    const QString refusal = run.MissingPatternsMessage();
    EXPECT_TRUE(refusal.contains(source.sourceName + QStringLiteral(": nogain.vl3")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("no readable antenna gain"))) << refusal.toStdString();
}

// Sources missing their file and sources whose file states no gain, in one message: each kind under its
// own text.
TEST(OpenAndSaveFiles, OneMessageNamesMissingPatternFilesAndFilesWithoutGain) {
    const std::vector<UnavailablePattern> both = {
        {0, QStringLiteral("North"), QStringLiteral("a.vlp"), false},
        {2, QStringLiteral("South"), QStringLiteral("b.vl3"), true}};
    const QString message = PatternsNotFoundMessage(both);
    EXPECT_EQ(message,
              QStringLiteral("File with HRP and VRP not found!\ra.vlp\rCopy file to Library directory "
                             "or set VLP/VL3 file\r\rThe pattern file states no readable antenna "
                             "gain, so the results that depend on the pattern are not computed:\r"
                             "South: b.vl3\rImport the pattern again with its gain in dBi."));
    EXPECT_TRUE(RunRefusedForMissingPatterns(both).startsWith(
        QStringLiteral("File with HRP and VRP not found!\rNorth: a.vlp\rCopy")));
    EXPECT_EQ(PatternsNotFoundMessage({both[0]}), PatternFileNotFoundMessage(QStringLiteral("a.vlp")));
}

// --- A file of the current layout is only read --------------------------------------------------------

struct FileIdentity {
    ino_t inode = 0;
    nlink_t links = 0;
    uid_t owner = 0;
    mode_t mode = 0;
    struct timespec changed {}; // ctime: any write, rename onto, chmod or chown moves it
};
FileIdentity IdentityOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return FileIdentity{status.st_ino, status.st_nlink, status.st_uid, status.st_mode, status.st_ctim};
}

TEST(OpenAndSaveFiles, OpenOfACurrentFileNeitherWritesNorReplacesIt) {
    ProjectEnvironment env;
    const auto folder = env.home.path() / "Sites";
    std::filesystem::create_directory(folder);
    const auto file = folder / "Current.exp";
    ThreeSources().Write(file, test::kProjectPassword);
    const auto link = folder / "Second name.exp";
    std::filesystem::create_hard_link(file, link);
    ::chmod(file.c_str(), 0640);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0); // owned by another user, as on a shared disk
    }
    const FileIdentity before = IdentityOf(file);
    const QByteArray bytes = ReadBytes(file);
    // A folder the program may not write in. Root writes there all the same, so the test also shows that
    // nothing is created in it: no entry appears, even for a moment, and the file's ctime stays.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const auto entries = FolderEntries(folder);

    OpenProject(env.session, env.parts, Text(file));
    EXPECT_TRUE(env.session.IsOpen());
    EXPECT_EQ(env.session.RowCount(), 3);
    const FileIdentity after = IdentityOf(file);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.links, 2u) << "the hard link stays";
    EXPECT_EQ(after.owner, before.owner);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.changed.tv_sec, before.changed.tv_sec);
    EXPECT_EQ(after.changed.tv_nsec, before.changed.tv_nsec);
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(FolderEntries(folder), entries);
    // The project is what the file holds, and it saves elsewhere.
    env.session.Release();
    ::chmod(folder.c_str(), 0755);
}

TEST(OpenAndSaveFiles, AnOlderLayoutIsStillBroughtUpToDateAndReplaced) {
    ProjectEnvironment env;
    const auto file = env.file("Older.exp");
    // A release before the pattern frequency: HRP_VRP_header of seven fields.
    test::OlderLayout layout;
    layout.headerFields = 7;
    test::WriteOlderProject(file, layout);
    const FileIdentity before = IdentityOf(file);
    OpenProject(env.session, env.parts, Text(file));
    env.session.Release();
    EXPECT_NE(IdentityOf(file).inode, before.inode) << "replaced by the upgraded copy";
    auto database = db::Database::OpenReadOnly(file, test::kProjectPassword);
    EXPECT_EQ(database->FieldCount(QStringLiteral("HRP_VRP_header")), 8);
    database->Close();
    EXPECT_EQ(EntriesOf(env.temp()), std::vector<std::string>{"tmp_Older.exp"});
}

// --- Temporaries of a killed save ------------------------------------------------------------------------

std::string TemporaryName(const std::string& target, qint64 process, const QString& host,
                          const char* suffix = "") {
    return "." + target + ".~vlt" + std::to_string(process) + "@" + host.toStdString() + "-9.tmp" + suffix;
}

TEST(OpenAndSaveFiles, OpenSaveAndSaveAsRemoveWhatAKilledSaveLeftBesideTheirTarget) {
    const qint64 ended = EndedProcessId();
    const QString here = files::ThisHostName();
    const auto leave = [&](const std::filesystem::path& folder, const std::string& target) {
        WriteBytes(folder / TemporaryName(target, ended, here), "half a project");
        WriteBytes(folder / TemporaryName(target, ended, here, "-journal"), "its journal");
    };
    const auto kept = [&](const std::filesystem::path& folder, const std::string& target) {
        const std::vector<std::string> names = {TemporaryName(target, 1, here),
                                                TemporaryName(target, ended, here + QStringLiteral("-b")),
                                                TemporaryName("Another.exp", ended, here)};
        for (const auto& name : names)
            WriteBytes(folder / name, "not ours to remove");
        return names;
    };
    const auto leftFor = [](const std::filesystem::path& folder, const std::string& target,
                            const std::vector<std::string>& keptNames) {
        std::vector<std::string> left;
        for (const auto& name : FolderEntries(folder))
            if (files::IsTemporaryName(QString::fromStdString(name)) &&
                std::find(keptNames.begin(), keptNames.end(), name) == keptNames.end())
                left.push_back(name);
        EXPECT_TRUE(left.empty()) << target << ": " << (left.empty() ? std::string() : left.front());
        for (const auto& name : keptNames)
            EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    };

    ProjectEnvironment env;
    const auto file = env.file("Site.exp");
    ThreeSources().Write(file, test::kProjectPassword);
    leave(env.home.path(), "Site.exp");
    auto keptNames = kept(env.home.path(), "Site.exp");
    OpenProject(env.session, env.parts, Text(file));
    leftFor(env.home.path(), "Site.exp (Open)", keptNames);

    leave(env.home.path(), "Site.exp");
    ASSERT_TRUE(SaveProject(env.session, env.parts, false));
    leftFor(env.home.path(), "Site.exp (Save)", keptNames);

    const auto other = env.home.path() / "Elsewhere";
    std::filesystem::create_directory(other);
    leave(other, "Copy.exp");
    const auto keptThere = kept(other, "Copy.exp");
    ASSERT_TRUE(SaveProjectAs(env.session, env.parts, Text(other / "Copy.exp"), false));
    leftFor(other, "Copy.exp (Save as)", keptThere);
    // A killed session's working copy stays until the next Open of that name replaces it.
    EXPECT_TRUE(std::filesystem::exists(WorkingCopyPathFor(env.home.path(), QStringLiteral("Site.exp"))));
}

} // namespace
} // namespace vorlanta
