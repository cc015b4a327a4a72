/*
 * Exercises a database layer over encrypted SQLite files through its public calls, and goes
 * through the raw sqlite3 handle where a test must see or change something beneath that layer.
 * Tests share no files: each one works in a temporary folder of its own. The usual path is to
 * create a file, write through Execute or a recordset, then check the result through a second
 * recordset, a new connection or the file's bytes. Failures are compared as text, because ErrorOf
 * runs a lambda and returns its message, empty when nothing failed. Connections are shared per
 * file, so a test that needs a new connection first closes the file or drops its last holder.
 */
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "platform/db/Database.h"
#include "platform/db/DatabaseInternal.h"
#include "platform/db/JournalFixture.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta::db {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

using test::TempWorkingDirectory;

// Files are created and opened with this same value. A test that wants a refusal passes another
// password, or a null one, at the call and leaves the file as it is.
const QString kPassword = QStringLiteral("k3i7m8pd2bnmj0645v");
const QString kLocale = QString::fromLatin1(kGeneralLocale);

// The last member is fixed to true here; a test that needs false writes out its FieldDef, as
// TextChecksMeasureTheWholeValue does. Size counts for Text fields only, so the other types leave
// it at 0.
FieldDef F(const char* name, FieldType type, int size = 0) {
    return FieldDef{QString::fromLatin1(name), type, size, true};
}

// One table with a field of every type.
TableDef AllTypesTable() {
    // Tests depend on this exact list. The definitions test compares the fields by position and
    // expects 9 of them after appending one to these 8, and the limit tests use texts of 20 and 21
    // characters against the size of Name. Change a field here and those numbers have to follow.
    return TableDef{QStringLiteral("AllTypes"),
                    {F("Name", FieldType::Text, 20), F("Note", FieldType::Memo), F("Small", FieldType::Byte),
                     F("Count", FieldType::Integer), F("Big", FieldType::Long), F("Level", FieldType::Single),
                     F("Exact", FieldType::Double), F("Flag", FieldType::Boolean)},
                    {}};
}

// A small indexed table: rows (name, kol) stored in this order.
std::shared_ptr<Database> MakeIndexedFixture(const std::filesystem::path& path) {
    auto database = Database::Create(path, kLocale, kPassword);
    // The index must accept equal keys, since two of the rows inserted below share the key 2.
    database->CreateTable(
        TableDef{QStringLiteral("Items"),
                 {F("Name", FieldType::Text, 20), F("Kol", FieldType::Integer)},
                 {IndexDef{QStringLiteral("ByKol"), {QStringLiteral("Kol")}, false, false}}});
    // The insertion order differs from the key order, and c and d tie on 2, so a result string
    // shows which order was used. Stored order reads "bacd"; order by Kol reads "acdb", with the
    // tie kept in stored order. Many expectations further down are worked out from these four
    // rows.
    for (const auto& [name, kol] :
         std::vector<std::pair<const char*, int>>{{"b", 3}, {"a", 1}, {"c", 2}, {"d", 2}})
        database->Execute(QStringLiteral("INSERT INTO Items VALUES (?, ?)"),
                          {QString::fromLatin1(name), kol});
    // The database is handed back open. A test that needs the finished file alone, for its bytes
    // or for a fresh open, calls Close on the result first.
    return database;
}

// Joins the Name of every row in the recordset's own order, so one string checks both content and
// order. It moves the recordset and leaves it past the last row, so a caller must position it
// again before reading a field.
QString Names(Recordset& recordset) {
    QString names;
    // MoveFirst on a recordset without rows fails with "No current record.", so the empty case has
    // to leave before the loop.
    if (recordset.RecordCount() == 0)
        return names;
    for (recordset.MoveFirst(); !recordset.IsEof(); recordset.MoveNext())
        names += recordset.Field(QStringLiteral("Name")).toString();
    return names;
}

TEST(Database, FileIsEncryptedAndReopensWithItsPassword) {
    TempWorkingDirectory home;
    const auto path = home.file("enc.db");
    {
        auto database = Database::Create(path, kLocale, kPassword);
        database->CreateTable(AllTypesTable());
        database->Execute(QStringLiteral("INSERT INTO AllTypes (Name, Exact) VALUES (?, ?)"),
                          {QStringLiteral("secret text"), 2.5});
        // The file is closed before its bytes are read, so the check sees what a finished database
        // leaves on disk.
        database->Close();
    }
    const QByteArray bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 1024);
    EXPECT_EQ(bytes.size() % 1024, 0);
    // An unencrypted SQLite file begins with this text. Its absence, together with that of the
    // row's text and the table's name, shows that header, content and schema are all unreadable in
    // the raw bytes.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_EQ(bytes.indexOf("secret text"), -1);
    EXPECT_EQ(bytes.indexOf("AllTypes"), -1);

    // A plain SQLite client without the key reads nothing.
    sqlite3* plain = nullptr;
    // Opening succeeds even without the key, because SQLite does not read the file until a
    // statement needs it. The refusal therefore shows up in the query on the next line, as
    // SQLITE_NOTADB.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const int rc = sqlite3_exec(plain, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_NOTADB);
    sqlite3_close(plain);

    auto database = Database::Open(path, kPassword);
    auto rows = database->OpenTable(QStringLiteral("AllTypes"));
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->Field(QStringLiteral("Name")).toString(), QStringLiteral("secret text"));
    EXPECT_EQ(rows->Field(QStringLiteral("Exact")).toDouble(), 2.5);
    // The INSERT named just Name and Exact, so a field it left out must come back as null and not
    // as 0.
    EXPECT_TRUE(rows->Field(QStringLiteral("Count")).isNull());

    sqlite3_stmt* statement = nullptr;
    // The journal mode is asked for on the layer's own connection, through its raw handle. In
    // "delete" mode SQLite removes the rollback journal when a transaction ends, so a journal
    // lying beside a closed file means a write that did not finish.
    ASSERT_EQ(sqlite3_prepare_v2(detail::RawAccess::Handle(*database), "PRAGMA journal_mode", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is valid only until the statement is stepped again or
    // finalized, so it is compared before the finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "delete");
    sqlite3_finalize(statement);
}

TEST(Database, OpenRefusesMissingForeignAndDamagedFilesWithoutTouchingThem) {
    TempWorkingDirectory home;
    const auto valid = home.file("valid.db");
    {
        auto database = Database::Create(valid, kLocale, kPassword);
        database->CreateTable(AllTypesTable());
        // 200 rows with notes of 300 characters make 60000 characters of text. That takes the file
        // well past the 8 KiB asserted below, so that both cutting it in half and garbling bytes
        // 2048 to 4095 hit real content.
        for (int i = 0; i < 200; ++i)
            database->Execute(QStringLiteral("INSERT INTO AllTypes (Name, Note) VALUES (?, ?)"),
                              {QStringLiteral("row %1").arg(i), QString(300, QLatin1Char('x'))});
    }
    const QByteArray validBytes = ReadBytes(valid);
    ASSERT_GT(validBytes.size(), 8 * 1024);

    // The seed is fixed and the standard defines the sequence of mt19937, so the random files hold
    // the same bytes on each run and a failure can be repeated.
    std::mt19937 random(12345);
    const auto randomBytes = [&](int count) {
        QByteArray bytes(count, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random() & 0xff);
        return bytes;
    };
    // The first 2048 bytes stay as they were and only the next 2048 change. XOR with a value other
    // than zero alters every byte it touches.
    QByteArray flipped = validBytes;
    for (int i = 2048; i < 4096; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);

    // This file is made with the library directly and given no key, so it is a sound SQLite
    // database that simply is not encrypted. It is closed before its bytes are read for the case
    // list.
    sqlite3* plain = nullptr;
    const auto plainPath = home.file("plain.sqlite");
    ASSERT_EQ(sqlite3_open_v2(plainPath.c_str(), &plain, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(plain, "CREATE TABLE Pub (Fre REAL); INSERT INTO Pub VALUES (1)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(plain);

    // The bytes of a case are the whole content written to its file, and an empty array gives a
    // file of length zero. The password is named only in the cases that differ from the usual one.
    struct Case {
        const char* name;
        QByteArray bytes;     // empty with `plainFile`: the plain SQLite file made above
        const char* expected; // start of the message; "" = any Error at open or first read
        QString password = kPassword;
    };
    // The punctuation in the expected starts matters. "Not a valid password." with its full stop
    // is not a beginning of "Not a valid password, or the file is damaged.", so the case without a
    // password accepts only the first message, while the wrong password on a closed file must give
    // the second.
    const std::vector<Case> cases = {
        {"zero bytes", QByteArray(), "Unrecognized database format '"},
        {"text file", QByteArray("This is no database.\r\nJust text.\r\n"), "Unrecognized database format '"},
        {"random bytes, odd size", randomBytes(3000), "Unrecognized database format '"},
        // An encrypted first page reads the same with a wrong key as when it is damaged.
        {"random bytes, whole pages", randomBytes(4096), "Not a valid password, or the file is damaged."},
        {"plain SQLite file", ReadBytes(plainPath), "Unrecognized database format '"},
        {"wrong password", validBytes, "Not a valid password, or the file is damaged.",
         QStringLiteral("wrongpassword00000")},
        {"empty password", validBytes, "Not a valid password.", QString()},
        {"second half cut off", validBytes.left(validBytes.size() / 2), ""},
        {"pages garbled", flipped, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder with nothing but its own file in it, so the listing compared
        // afterwards would reveal a journal or any other file that a failed open left behind.
        TempWorkingDirectory folder;
        const auto path = folder.file("case.exp");
        WriteBytes(path, c.bytes);
        const auto before = FolderEntries(folder.path());
        // Damage behind the first page may not be noticed until that page is read. The lambda
        // therefore goes on from the open to listing the tables and opening each one, and the
        // message may come from any of these steps.
        const QString message = ErrorOf([&] {
            auto database = Database::Open(path, c.password);
            for (const QString& table : database->TableNames())
                database->OpenTable(table);
        });
        // Every string starts with the empty string, so for the cases that expect "" this line is
        // the one that demands an error at all.
        EXPECT_FALSE(message.isEmpty());
        EXPECT_TRUE(message.startsWith(QString::fromLatin1(c.expected))) << message.toStdString();
        EXPECT_EQ(ReadBytes(path), c.bytes);
        EXPECT_EQ(FolderEntries(folder.path()), before);
        // A failed open must not leave the file registered as open, or a later open would find a
        // connection that never worked.
        EXPECT_FALSE(Database::IsFileOpen(path));
    }

    TempWorkingDirectory empty;
    const auto missing = empty.file("missing.exp");
    // SQLite can create a missing file when it opens it. Here the open must fail with the full
    // path in its message, and the listing below shows that no empty file appeared.
    EXPECT_EQ(ErrorOf([&] { Database::Open(missing, kPassword); }),
              QStringLiteral("Could not find file '%1'.").arg(QString::fromStdString(missing.string())));
    EXPECT_TRUE(FolderEntries(empty.path()).empty());
}

TEST(Database, CreateRefusesAnExistingPathAndLeavesItAlone) {
    TempWorkingDirectory home;
    const auto path = home.file("taken.db");
    WriteBytes(path, QByteArray("user data\r\n"));
    // The path is taken by a file that is not even a database. Create still refuses on its
    // existence alone, and the content stays the same byte for byte.
    EXPECT_EQ(ErrorOf([&] { Database::Create(path, kLocale, kPassword); }),
              QStringLiteral("Database already exists."));
    EXPECT_EQ(ReadBytes(path), QByteArray("user data\r\n"));

    EXPECT_FALSE(
        ErrorOf([&] { Database::Create(home.file("nofolder") / "x.db", kLocale, kPassword); }).isEmpty());
    EXPECT_FALSE(
        ErrorOf([&] { Database::Create(home.file("nopassword.db"), kLocale, QString()); }).isEmpty());
    // Refusing the null password must happen without leaving a half-made file, which would block
    // the next Create with "Database already exists."
    EXPECT_FALSE(std::filesystem::exists(home.file("nopassword.db")));
}

TEST(Database, OneConnectionPerFileThatCloseReleases) {
    TempWorkingDirectory home;
    const auto path = home.file("shared.db");
    // The pointer that Create returns is a temporary and dies at the end of this statement. As it
    // was the only holder, the connection closes with it, which the next line checks.
    Database::Create(path, kLocale, kPassword)->CreateTable(AllTypesTable());
    EXPECT_FALSE(Database::IsFileOpen(path)); // the last holder let it go

    auto first = Database::Open(path, kPassword);
    // The extra "." makes a different path text for the same file. Getting the same pointer back
    // shows that connections are matched by file and not by the spelling of the path.
    auto second = Database::Open(home.path() / "." / "shared.db", kPassword);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_TRUE(Database::IsFileOpen(path));
    // While the file is open, a wrong password gets the shorter message without the words about
    // damage. The connection already open shows that the file can be read.
    EXPECT_EQ(ErrorOf([&] { Database::Open(path, QStringLiteral("wrongpassword00000")); }),
              QStringLiteral("Not a valid password."));

    // A recordset keeps its database open after the last Database pointer is gone.
    auto kept = Database::Open(path, kPassword)->OpenTable(QStringLiteral("AllTypes"));
    first.reset();
    second.reset();
    EXPECT_TRUE(Database::IsFileOpen(path));
    kept.reset();
    EXPECT_FALSE(Database::IsFileOpen(path));

    first = Database::Open(path, kPassword);
    second = Database::Open(path, kPassword);
    auto rows = first->OpenTable(QStringLiteral("AllTypes"));
    // CloseFile closes the shared connection under all its holders. The pointers stay valid as
    // objects, but calls through first, second and rows now have to fail with a message.
    Database::CloseFile(path);
    EXPECT_FALSE(first->isOpen());
    EXPECT_FALSE(Database::IsFileOpen(path));
    EXPECT_EQ(ErrorOf([&] { second->TableNames(); }), QStringLiteral("Object invalid or no longer set."));
    EXPECT_EQ(ErrorOf([&] { rows->AddNew(); }), QStringLiteral("Object invalid or no longer set."));

    // Closed, the file can be replaced; a new open reads the new file.
    std::filesystem::remove(path);
    Database::Create(path, kLocale, kPassword);
    auto third = Database::Open(path, kPassword);
    // The variable first still holds the closed object, so its address cannot have been reused.
    // That is what makes unequal pointers a proof that a new connection was made.
    EXPECT_NE(third.get(), first.get());
    EXPECT_EQ(third->TableCount(), 0);
}

TEST(Database, ValuesAreHeldToTheirFieldTypes) {
    TempWorkingDirectory home;
    auto database = Database::Create(home.file("types.db"), kLocale, kPassword);
    database->CreateTable(AllTypesTable());
    auto rows = database->OpenTable(QStringLiteral("AllTypes"));

    // An expected Value that is invalid marks an assignment that must be refused. This keeps it
    // apart from a stored null, which no case here uses.
    struct Case {
        const char* field;
        Value value;
        Value expected; // invalid: the assignment fails
    };
    const QString twenty(20, QLatin1Char('n'));
    // The pairs sit on both sides of the limits: 0 to 255 for Small, 16 bits signed for Count, 32
    // bits signed for Big. A null QString becomes empty text in Name but cannot be converted for
    // Count. 1e39 lies beyond the largest float, about 3.4e38, so Level refuses it rather than
    // storing an infinity.
    const std::vector<Case> cases = {
        {"Name", twenty, twenty},
        {"Name", QString(21, QLatin1Char('n')), Value()},
        {"Name", QString(), QString(QLatin1String(""))},
        {"Name", 12, QStringLiteral("12")},
        {"Note", QString(5000, QLatin1Char('m')), QString(5000, QLatin1Char('m'))},
        {"Small", 255, 255},
        {"Small", 256, Value()},
        {"Small", -1, Value()},
        {"Count", 32767, 32767},
        {"Count", -32768, -32768},
        {"Count", 32768, Value()},
        {"Count", -32769, Value()},
        {"Count", 2.5, 2}, // half to even
        {"Count", 3.5, 4},
        {"Count", QStringLiteral(" 17 "), 17},
        {"Count", QStringLiteral("abc"), Value()},
        {"Count", QString(), Value()},
        {"Big", 2147483647LL, 2147483647},
        {"Big", 2147483648LL, Value()},
        {"Level", 0.1, 0.1f},
        {"Level", 1e39, Value()},
        {"Level", std::numeric_limits<double>::quiet_NaN(), Value()},
        {"Exact", 0.1, 0.1},
        {"Exact", std::numeric_limits<double>::infinity(), Value()},
        {"Flag", true, true},
        {"Flag", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value.toString().left(30).toStdString());
        const QString field = QString::fromLatin1(c.field);
        rows->AddNew();
        const QString message = ErrorOf([&] { rows->SetField(field, c.value); });
        // For a refused value the message must name the field. CancelUpdate then drops the row
        // that was being added, so it neither reaches the table nor runs into the AddNew of the
        // next case.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(message.isEmpty());
            EXPECT_TRUE(message.contains(field)) << message.toStdString();
            rows->CancelUpdate();
            continue;
        }
        ASSERT_TRUE(message.isEmpty()) << message.toStdString();
        rows->Update();
        // Accepted cases pile up in the table, so the row just written is found through its
        // bookmark. It is read through a second recordset, which shows the stored value and not
        // what the first one may still hold in its edit buffer.
        const QByteArray stored = rows->LastModified();
        auto fresh = database->OpenTable(QStringLiteral("AllTypes"));
        fresh->SetBookmark(stored);
        const Value read = fresh->Field(field);
        // Comparing two QVariants converts between number types, so an int 2 equals a double 2.0.
        // The type ids are compared as well, to show that a Level comes back as a float and a
        // Count as an int.
        EXPECT_EQ(read.typeId(), c.expected.typeId());
        EXPECT_EQ(read, c.expected);
    }

    // Plain SQL is held to the same limits by the table's checks.
    struct SqlCase {
        const char* sql;
        bool accepted;
    };
    // These statements carry their values in the SQL text and so bypass SetField. The two texts
    // have 20 and 21 characters, and 9e999 is too large for a double and turns into an infinity.
    // The UPDATE at the end needs rows in the table, since a check runs only for rows that are
    // written; the cases before it have left some.
    const std::vector<SqlCase> sqlCases = {
        {"INSERT INTO AllTypes (Name) VALUES ('nnnnnnnnnnnnnnnnnnnn')", true},
        {"INSERT INTO AllTypes (Name) VALUES ('nnnnnnnnnnnnnnnnnnnnn')", false},
        {"INSERT INTO AllTypes (Count) VALUES (32767)", true},
        {"INSERT INTO AllTypes (Count) VALUES (32768)", false},
        {"INSERT INTO AllTypes (Count) VALUES (1.5)", false},
        {"INSERT INTO AllTypes (Small) VALUES (-1)", false},
        {"INSERT INTO AllTypes (Big) VALUES (2147483648)", false},
        {"INSERT INTO AllTypes (Level) VALUES (1e39)", false},
        {"INSERT INTO AllTypes (Level) VALUES ('abc')", false},
        {"INSERT INTO AllTypes (Exact) VALUES (9e999)", false},
        {"UPDATE AllTypes SET Count = 40000", false},
    };
    for (const SqlCase& c : sqlCases) {
        SCOPED_TRACE(c.sql);
        const QString message = ErrorOf([&] { database->Execute(QString::fromLatin1(c.sql)); });
        // A refused statement must also give the layer's own wording about the field, as the lines
        // below check, and not the engine's text for a failed check.
        EXPECT_EQ(message.isEmpty(), c.accepted) << message.toStdString();
        if (!c.accepted) {
            EXPECT_TRUE(message.startsWith(QStringLiteral("The value does not fit the field '")))
                << message.toStdString();
        }
    }
}

TEST(Database, NullStaysApartFromZeroAndEmptyText) {
    TempWorkingDirectory home;
    auto database = Database::Create(home.file("null.db"), kLocale, kPassword);
    database->CreateTable(AllTypesTable());
    auto rows = database->OpenTable(QStringLiteral("AllTypes"));
    rows->AddNew();
    rows->SetField(QStringLiteral("Name"), QString(QLatin1String("")));
    rows->SetField(QStringLiteral("Count"), 0);
    rows->SetField(QStringLiteral("Level"), 0.0f);
    rows->Update();
    // AddNew followed at once by Update stores a row in which no field was assigned, so every
    // field in it must be null.
    rows->AddNew();
    rows->Update();

    auto read = database->OpenRecordset(QStringLiteral("SELECT * FROM AllTypes"));
    ASSERT_EQ(read->RecordCount(), 2);
    read->MoveFirst();
    EXPECT_FALSE(read->Field(QStringLiteral("Name")).isNull());
    // QString treats a null string and an empty one as equal, so this line alone would also pass
    // for a null. The isNull check above it is what tells the two apart.
    EXPECT_EQ(read->Field(QStringLiteral("Name")).toString(), QString());
    EXPECT_FALSE(read->Field(QStringLiteral("Count")).isNull());
    EXPECT_EQ(read->Field(QStringLiteral("Count")).toInt(), 0);
    EXPECT_FALSE(read->Field(QStringLiteral("Level")).isNull());
    EXPECT_TRUE(read->Field(QStringLiteral("Exact")).isNull());
    read->MoveNext();
    for (int i = 0; i < read->FieldCount(); ++i)
        EXPECT_TRUE(read->Field(i).isNull()) << i;
    // SQL must see the same difference. IS NULL matches only the second row and = '' only the
    // first, so both updates report exactly one changed row.
    EXPECT_EQ(database->Execute(QStringLiteral("UPDATE AllTypes SET Big = 1 WHERE Name IS NULL")), 1);
    EXPECT_EQ(database->Execute(QStringLiteral("UPDATE AllTypes SET Big = 2 WHERE Name = ''")), 1);
}

// SQLite turns a bound NaN into NULL without any error, so the value has to be caught before it is
// bound. The test covers both float and double, in updates, an insert and a find.
TEST(Database, BoundNotANumberIsRefusedNotStoredAsNull) {
    TempWorkingDirectory home;
    auto database = Database::Create(home.file("nan.db"), kLocale, kPassword);
    database->CreateTable(AllTypesTable());
    database->Execute(QStringLiteral("INSERT INTO AllTypes (Name, Level, Exact) VALUES ('row', 1, 1)"));
    const Value floatNaN(std::numeric_limits<float>::quiet_NaN());
    const Value doubleNaN(std::numeric_limits<double>::quiet_NaN());
    struct Case {
        const char* sql;
        Value value;
    };
    const std::vector<Case> cases = {
        {"UPDATE AllTypes SET Level = ?", floatNaN},
        {"UPDATE AllTypes SET Exact = ?", doubleNaN},
        {"INSERT INTO AllTypes (Level) VALUES (?)", floatNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ErrorOf([&] { database->Execute(QString::fromLatin1(c.sql), {c.value}); }),
                  QStringLiteral("Data type conversion error."));
    }
    auto rows = database->OpenTable(QStringLiteral("AllTypes"));
    // One row, still holding 1 in both fields, proves that the refused updates changed nothing and
    // that the refused INSERT added no row.
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->Field(QStringLiteral("Level")), Value(1.0f));
    EXPECT_EQ(rows->Field(QStringLiteral("Exact")), Value(1.0));
    EXPECT_EQ(ErrorOf([&] { rows->FindFirst(QStringLiteral("Level = ?"), {floatNaN}); }),
              QStringLiteral("Data type conversion error."));
}

TEST(Database, OpenRecordsetRunsNoStatementThatWrites) {
    TempWorkingDirectory home;
    auto database = MakeIndexedFixture(home.file("action.db"));
    // This recordset is opened before the refused statements and read again after them, which
    // shows that they disturb neither the table nor a recordset already open on it.
    auto rows = database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"));
    for (const char* sql :
         {"DELETE FROM Items", "UPDATE Items SET Kol = 1", "INSERT INTO Items (Kol) VALUES (5)",
          "DROP TABLE Items", "CREATE TABLE Other (x)"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(ErrorOf([&] { database->OpenRecordset(QString::fromLatin1(sql)); }),
                  QStringLiteral("Invalid operation."));
    }
    EXPECT_EQ(database->TableNames(), std::vector<QString>{QStringLiteral("Items")});
    EXPECT_EQ(Names(*database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"))),
              QStringLiteral("acdb"));
    EXPECT_EQ(Names(*rows), QStringLiteral("acdb"));
}

TEST(Database, DefinitionsKeepOrderTypesSizesAndIgnoreCase) {
    TempWorkingDirectory home;
    auto database = Database::Create(home.file("defs.db"), kLocale, kPassword);
    // The names are not in alphabetical order, so the list expected below can only match if tables
    // come back in the order of their creation.
    for (const char* name : {"Zeta", "Alpha", "Mid"})
        database->CreateTable(TableDef{QString::fromLatin1(name), {F("Only", FieldType::Long)}, {}});
    database->CreateTable(AllTypesTable());
    EXPECT_EQ(database->TableNames(),
              (std::vector<QString>{QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid"),
                                    QStringLiteral("AllTypes")}));
    EXPECT_EQ(database->TableCount(), 4);
    EXPECT_TRUE(database->HasTable(QStringLiteral("alltypes")));
    // SQLite keeps this table in every database, but the layer must not count it among the user's
    // own.
    EXPECT_FALSE(database->HasTable(QStringLiteral("sqlite_master")));

    // The lookup ignores letter case, yet the definition returned carries the name as it was
    // spelled at creation.
    const TableDef read = database->TableDefinition(QStringLiteral("ALLTYPES"));
    const TableDef expected = AllTypesTable();
    EXPECT_EQ(read.name, QStringLiteral("AllTypes"));
    ASSERT_EQ(read.fields.size(), expected.fields.size());
    for (std::size_t i = 0; i < read.fields.size(); ++i) {
        EXPECT_EQ(read.fields[i].name, expected.fields[i].name) << i;
        EXPECT_EQ(read.fields[i].type, expected.fields[i].type) << i;
        if (expected.fields[i].type == FieldType::Text) {
            EXPECT_EQ(read.fields[i].size, expected.fields[i].size) << i;
        }
    }

    // The appended field has to bring its own limit along: with size 3 the four characters of
    // 'abcd' are refused. Appending "added" afterwards must fail too, since names that differ only
    // in letter case are the same field.
    database->AppendField(QStringLiteral("allTypes"), F("Added", FieldType::Text, 3));
    EXPECT_EQ(database->FieldCount(QStringLiteral("AllTypes")), 9);
    EXPECT_EQ(database->TableDefinition(QStringLiteral("AllTypes")).fields.back().name,
              QStringLiteral("Added"));
    EXPECT_FALSE(ErrorOf([&] {
                     database->Execute(QStringLiteral("INSERT INTO AllTypes (Added) VALUES ('abcd')"));
                 }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] {
                     database->AppendField(QStringLiteral("AllTypes"), F("added", FieldType::Long));
                 }).isEmpty());

    // The index is asked for on "name" but reports "Name", so a definition gives the table's
    // spelling and not the caller's.
    database->CreateIndex(QStringLiteral("alltypes"),
                          IndexDef{QStringLiteral("ByName"), {QStringLiteral("name")}, false, false});
    auto indexes = database->TableDefinition(QStringLiteral("AllTypes")).indexes;
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].fields, std::vector<QString>{QStringLiteral("Name")});
    EXPECT_FALSE(indexes[0].unique);
    database->DropIndex(QStringLiteral("AllTypes"), QStringLiteral("BYNAME"));
    EXPECT_TRUE(database->TableDefinition(QStringLiteral("AllTypes")).indexes.empty());

    // Field names in other letter case find the same field; text compares without regard to case.
    database->Execute(QStringLiteral("INSERT INTO alltypes (NAME, count) VALUES (?, ?)"),
                      {QStringLiteral("Mixed"), 5});
    auto rows = database->OpenTable(QStringLiteral("ALLTYPES"));
    EXPECT_EQ(rows->Field(QStringLiteral("nAmE")).toString(), QStringLiteral("Mixed"));
    EXPECT_EQ(rows->Field(QStringLiteral("COUNT")).toInt(), 5);
    // Execute returns the number of rows changed. The result 1 shows that "MIXED" matched the
    // stored "Mixed".
    EXPECT_EQ(database->Execute(QStringLiteral("UPDATE AllTypes SET Big = 1 WHERE Name = ?"),
                                {QStringLiteral("MIXED")}),
              1);
    EXPECT_EQ(ErrorOf([&] { rows->Field(QStringLiteral("Nope")); }),
              QStringLiteral("Item 'Nope' not found in this collection."));

    database->DropTable(QStringLiteral("alpha"));
    EXPECT_EQ(database->TableCount(), 3);
    EXPECT_EQ(ErrorOf([&] { database->OpenTable(QStringLiteral("Alpha")); }),
              QStringLiteral("Cannot find the input table or query 'Alpha'."));
}

TEST(Recordset, MovesKeepTheEnginesBofEofRules) {
    TempWorkingDirectory home;
    auto database = MakeIndexedFixture(home.file("moves.db"));
    database->CreateTable(TableDef{QStringLiteral("Empty"), {F("X", FieldType::Long)}, {}});

    auto empty = database->OpenTable(QStringLiteral("Empty"));
    EXPECT_TRUE(empty->BOF());
    EXPECT_TRUE(empty->IsEof());
    EXPECT_EQ(empty->RecordCount(), 0);
    // The moves are called through member pointers, so all four go through the same check. On a
    // recordset without rows none of them may succeed or do nothing silently.
    for (auto move :
         {&Recordset::MoveFirst, &Recordset::MoveLast, &Recordset::MoveNext, &Recordset::MovePrevious})
        EXPECT_EQ(ErrorOf([&] { ((*empty).*move)(); }), QStringLiteral("No current record."));
    EXPECT_EQ(ErrorOf([&] { empty->Field(0); }), QStringLiteral("No current record."));

    auto byKol = database->OpenTable(QStringLiteral("Items"), QStringLiteral("bykol"));
    auto stored = database->OpenTable(QStringLiteral("Items"));
    EXPECT_EQ(Names(*byKol), QStringLiteral("acdb")); // equal keys in stored order
    EXPECT_EQ(Names(*stored), QStringLiteral("bacd"));

    byKol->MoveFirst();
    EXPECT_FALSE(byKol->BOF());
    EXPECT_EQ(byKol->AbsolutePosition(), 0);
    // One step before the first row is a valid place, with BOF true and position -1. A second step
    // back from there fails, and MoveNext leads to the first row again.
    byKol->MovePrevious();
    EXPECT_TRUE(byKol->BOF());
    EXPECT_EQ(byKol->AbsolutePosition(), -1);
    EXPECT_EQ(ErrorOf([&] { byKol->MovePrevious(); }), QStringLiteral("No current record."));
    byKol->MoveNext();
    EXPECT_EQ(byKol->Field(0).toString(), QStringLiteral("a"));
    byKol->MoveLast();
    byKol->MoveNext();
    EXPECT_TRUE(byKol->IsEof());
    EXPECT_EQ(ErrorOf([&] { byKol->MoveNext(); }), QStringLiteral("No current record."));
    // The place past the last row counts as a position of its own. With a c d b at 0 to 3 the
    // recordset stands at 4, so two steps back give 2, which is d.
    byKol->Move(-2);
    EXPECT_EQ(byKol->Field(0).toString(), QStringLiteral("d"));
    // A move that overshoots is not an error: it stops just past the last row, however far it was
    // told to go.
    byKol->Move(10);
    EXPECT_TRUE(byKol->IsEof());
    byKol->SetAbsolutePosition(1);
    EXPECT_EQ(byKol->Field(0).toString(), QStringLiteral("c"));
    // Four rows have the positions 0 to 3, so 4 is refused here, although a relative move may end
    // there.
    EXPECT_FALSE(ErrorOf([&] { byKol->SetAbsolutePosition(4); }).isEmpty());
}

TEST(Recordset, FindsSeeksAndBookmarks) {
    TempWorkingDirectory home;
    auto database = MakeIndexedFixture(home.file("find.db"));
    auto rows = database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol")); // a c d b

    struct Step {
        const char* op;
        const char* argument;
        Value key;
        bool noMatch;
        const char* current; // name of the current row afterwards
    };
    // The steps run on one recordset and each starts where the one before it ended, so their order
    // is part of the test. After a miss the current row stays, which is why the two failed seeks
    // still expect "a". With equal keys "=" lands on the first of them, c, and "<=" on the last,
    // d. The key 1.6 is rounded to 2 and so finds c.
    const std::vector<Step> steps = {
        {"FindFirst", "Kol = ?", 2, false, "c"},
        {"FindNext", "Kol = ?", 2, false, "d"},
        {"FindNext", "Kol = ?", 2, true, "d"}, // no match: the row stays
        {"FindPrevious", "Kol = ?", 2, false, "c"},
        {"FindLast", "Kol < ?", 3, false, "d"},
        {"FindFirst", "Name = ?", QStringLiteral("B"), false, "b"}, // text without regard to case
        {"FindFirst", "Kol = ? AND Name = ?", Value(), true, "b"},  // wrong arity handled below
        {"Seek", "=", 2, false, "c"},
        {"Seek", ">", 2, false, "b"},
        {"Seek", "<=", 2, false, "d"},
        {"Seek", ">=", 0, false, "a"},
        {"Seek", "<", 1, true, "a"},
        {"Seek", "=", 9, true, "a"},
        {"Seek", "=", 1.6, false, "c"}, // the key is rounded as the field stores it
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.op) + " " + step.argument);
        const QString op = QString::fromLatin1(step.op);
        const QString argument = QString::fromLatin1(step.argument);
        // This step has no key and stands for a wrong number of values: two placeholders get one
        // value, and the find must fail. Its other expectations are not looked at.
        if (!step.key.isValid()) {
            EXPECT_FALSE(ErrorOf([&] { rows->FindFirst(argument, {1}); }).isEmpty());
            continue;
        }
        if (op == QLatin1String("FindFirst"))
            rows->FindFirst(argument, {step.key});
        else if (op == QLatin1String("FindNext"))
            rows->FindNext(argument, {step.key});
        else if (op == QLatin1String("FindPrevious"))
            rows->FindPrevious(argument, {step.key});
        else if (op == QLatin1String("FindLast"))
            rows->FindLast(argument, {step.key});
        else
            rows->Seek(argument, {step.key});
        EXPECT_EQ(rows->NoMatch(), step.noMatch);
        EXPECT_EQ(rows->Field(QStringLiteral("Name")).toString(), QString::fromLatin1(step.current));
    }

    // Bookmarks return to their row, also after other rows were added and deleted.
    rows->FindFirst(QStringLiteral("Name = ?"), {QStringLiteral("d")});
    const QByteArray atD = rows->Bookmark();
    rows->MoveFirst();
    rows->AddNew();
    rows->SetField(QStringLiteral("Name"), QStringLiteral("e"));
    rows->SetField(QStringLiteral("Kol"), 2);
    rows->Update();
    // The row current before AddNew stays current; LastModified bookmarks the new row.
    EXPECT_EQ(rows->Field(QStringLiteral("Name")).toString(), QStringLiteral("a"));
    rows->SetBookmark(rows->LastModified());
    EXPECT_EQ(rows->Field(QStringLiteral("Name")).toString(), QStringLiteral("e"));
    // The new row has the key 2 like c and d and was stored after them, so it comes third among
    // the equals and before b with 3.
    EXPECT_EQ(Names(*rows), QStringLiteral("acdeb")); // placed in index order
    rows->SetBookmark(atD);
    EXPECT_EQ(rows->Field(QStringLiteral("Name")).toString(), QStringLiteral("d"));
    // A bookmark is checked before it is used, so bytes that never came from a recordset give an
    // error and not some arbitrary row.
    EXPECT_FALSE(ErrorOf([&] { rows->SetBookmark(QByteArray("junk")); }).isEmpty());
    EXPECT_EQ(
        ErrorOf([&] {
            database->OpenRecordset(QStringLiteral("SELECT * FROM Items"))->Seek(QStringLiteral("="), {1});
        }),
        QStringLiteral("Operation is not supported for this type of object."));
}

TEST(Recordset, EditsDeletesAndOtherWritersAreSeen) {
    TempWorkingDirectory home;
    auto database = MakeIndexedFixture(home.file("edit.db"));
    auto rows = database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol")); // a c d b

    // A field can be set only between AddNew or Edit and Update. Outside of that, SetField and
    // Update fail with the same message and the row is left alone.
    EXPECT_EQ(ErrorOf([&] { rows->SetField(0, QStringLiteral("x")); }),
              QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    EXPECT_EQ(ErrorOf([&] { rows->Update(); }),
              QStringLiteral("Update or CancelUpdate without AddNew or Edit."));

    // An edited key moves its row to its place in the index; the row stays current.
    rows->MoveFirst();
    rows->Edit();
    // Going from 1 to 5 moves a from the first place to the last. The order becomes c2 d2 b3 a5,
    // so the position below is 3 while a remains the current row.
    rows->SetField(QStringLiteral("Kol"), 5);
    EXPECT_EQ(rows->Field(QStringLiteral("Kol")).toInt(), 5); // the edit buffer
    rows->Update();
    EXPECT_EQ(rows->Field(QStringLiteral("Name")).toString(), QStringLiteral("a"));
    EXPECT_EQ(rows->AbsolutePosition(), 3);
    EXPECT_EQ(Names(*rows), QStringLiteral("cdba"));

    // A move cancels a pending edit.
    rows->MoveFirst();
    rows->Edit();
    rows->SetField(QStringLiteral("Name"), QStringLiteral("zzz"));
    // No Update was called, so the move drops "zzz". A new recordset on the table, whose first row
    // is c, shows that nothing was written.
    rows->MoveNext();
    EXPECT_EQ(database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"))->Field(0).toString(),
              QStringLiteral("c"));

    // Delete: the position stays on the deleted row until a move.
    rows->MoveFirst(); // c
    rows->Delete();
    EXPECT_EQ(ErrorOf([&] { rows->Field(0); }), QStringLiteral("Record is deleted."));
    EXPECT_FALSE(rows->IsEof());
    rows->MoveNext();
    // The deleted row keeps its place until the move, so MoveNext reaches d, the row that followed
    // it, and does not skip one.
    EXPECT_EQ(rows->Field(0).toString(), QStringLiteral("d"));
    EXPECT_EQ(rows->RecordCount(), 3);
    EXPECT_EQ(database->OpenTable(QStringLiteral("Items"))->RecordCount(), 3);
    rows->MoveLast(); // a
    // Here the deleted row was the last one, so the move from it ends past the end. The table now
    // holds only d2 and b3.
    rows->Delete();
    rows->MoveNext();
    EXPECT_TRUE(rows->IsEof());

    // Rows changed by another writer are read again when visited; a row deleted there reads as deleted.
    auto other =
        database->OpenRecordset(QStringLiteral("SELECT * FROM Items WHERE Kol >= ? ORDER BY Kol"), {2});
    ASSERT_TRUE(other->Updatable());
    // The query selects whole rows from one table, so it can be updated even with a condition and
    // a sort. Its rows are d with 2 and b with 3.
    EXPECT_EQ(Names(*other), QStringLiteral("db"));
    database->Execute(QStringLiteral("UPDATE Items SET Name = ? WHERE Kol = ?"), {QStringLiteral("dd"), 2});
    other->MoveFirst();
    EXPECT_EQ(other->Field(0).toString(), QStringLiteral("dd"));
    other->Edit();
    other->SetField(QStringLiteral("Kol"), 7); // only the changed field is written
    other->Update();
    // This recordset took no part in either change, the SQL update or the edit through the other
    // recordset. Visiting the row must read it again and show both the new name and the new key.
    rows->MoveFirst();
    EXPECT_EQ(rows->Field(0).toString(), QStringLiteral("dd"));
    EXPECT_EQ(rows->Field(1).toInt(), 7);
    database->Execute(QStringLiteral("DELETE FROM Items WHERE Name = ?"), {QStringLiteral("b")});
    other->MoveLast();
    EXPECT_EQ(ErrorOf([&] { other->Field(0); }), QStringLiteral("Record is deleted."));

    // A query that is not a plain table select is read-only, and its finds work on its own rows.
    auto computed = database->OpenRecordset(QStringLiteral("SELECT Name, Kol * 2 AS Twice FROM Items"));
    EXPECT_FALSE(computed->Updatable());
    EXPECT_EQ(ErrorOf([&] { computed->AddNew(); }),
              QStringLiteral("Cannot update. Database or object is read-only."));
    // One row is left, dd with 7, so Twice is 14. The condition uses a column that exists only in
    // the query's result, and "DD" matches regardless of letter case.
    computed->FindFirst(QStringLiteral("Twice = ? AND Name = ?"), {14, QStringLiteral("DD")});
    EXPECT_FALSE(computed->NoMatch());
    EXPECT_EQ(computed->Field(QStringLiteral("twice")).toInt(), 14);
}

TEST(Recordset, EditsAndSeeksUseWhatOtherWritersStored) {
    TempWorkingDirectory home;
    auto database = MakeIndexedFixture(home.file("stale.db"));
    auto rows = database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol")); // a1 c2 d2 b3

    // Between Edit and Update another writer changes a field this edit leaves alone: Update writes only
    // the edited field, and the row shows what is stored.
    rows->MoveFirst();
    rows->Edit();
    // This write falls between Edit and Update on the same row. If Update wrote back the whole row
    // it had read, the old name "a" would overwrite "a2".
    database->Execute(QStringLiteral("UPDATE Items SET Name = ? WHERE Kol = ?"), {QStringLiteral("a2"), 1});
    rows->SetField(QStringLiteral("Kol"), 4);
    rows->Update();
    EXPECT_EQ(rows->Field(QStringLiteral("Name")).toString(), QStringLiteral("a2"));
    auto fresh = database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"));
    fresh->MoveLast();
    EXPECT_EQ(fresh->Field(QStringLiteral("Name")).toString(), QStringLiteral("a2"));
    EXPECT_EQ(fresh->Field(QStringLiteral("Kol")).toInt(), 4);

    // Another writer moves c to 7 and deletes b: Seek finds rows by their stored keys and never lands on
    // the deleted row.                                                           now: c2->7, d2, b3 gone, a2
    // 4
    database->Execute(QStringLiteral("UPDATE Items SET Kol = ? WHERE Name = ?"), {7, QStringLiteral("c")});
    database->Execute(QStringLiteral("DELETE FROM Items WHERE Name = ?"), {QStringLiteral("b")});
    struct Step {
        const char* op;
        int key;
        bool noMatch;
        const char* current;
    };
    // The table now holds d with 2, a2 with 4 and c with 7. The key 3 belonged to the deleted b,
    // so "=" finds nothing and c stays current from the step before, while ">=" goes on to a2 and
    // "<=" goes back to d. No answer may depend on the keys this recordset saw when it was opened.
    const std::vector<Step> steps = {
        {"=", 2, false, "d"},  {"=", 7, false, "c"},   {"=", 3, true, "c"},   {">", 4, false, "c"},
        {"<", 7, false, "a2"}, {">=", 3, false, "a2"}, {"<=", 3, false, "d"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.op) + " " + std::to_string(step.key));
        rows->Seek(QString::fromLatin1(step.op), {step.key});
        EXPECT_EQ(rows->NoMatch(), step.noMatch);
        EXPECT_EQ(rows->Field(QStringLiteral("Name")).toString(), QString::fromLatin1(step.current));
    }
}

TEST(Recordset, RowDeletedElsewhereNeverTurnsIntoANewRow) {
    TempWorkingDirectory home;
    auto database = MakeIndexedFixture(home.file("reuse.db"));
    auto stale = database->OpenTable(QStringLiteral("Items")); // b a c d, as stored
    stale->MoveLast();
    // By itself SQLite gives a new row the largest rowid plus one. After the last row is deleted,
    // the next insert would get the same number again, and this bookmark would silently point to a
    // different row.
    const QByteArray atD = stale->Bookmark();

    // Another recordset deletes the last row stored and adds one: the new row gets a rowid of its own.
    auto writer = database->OpenTable(QStringLiteral("Items"));
    writer->MoveLast();
    writer->Delete();
    writer->AddNew();
    writer->SetField(QStringLiteral("Name"), QStringLiteral("e"));
    writer->SetField(QStringLiteral("Kol"), 9);
    writer->Update();

    // The older recordset still has its place for d. It must report the row as deleted there, both
    // by moving and through the bookmark, and never show e in its stead.
    stale->MoveLast();
    EXPECT_EQ(ErrorOf([&] { stale->Field(0); }), QStringLiteral("Record is deleted."));
    stale->MoveFirst();
    stale->SetBookmark(atD);
    EXPECT_EQ(ErrorOf([&] { stale->Field(0); }), QStringLiteral("Record is deleted."));
    writer->SetBookmark(writer->LastModified());
    EXPECT_EQ(writer->Field(0).toString(), QStringLiteral("e"));
    EXPECT_EQ(Names(*database->OpenTable(QStringLiteral("Items"))), QStringLiteral("bace"));
}

TEST(Database, TransactionsCommitNestAndRollBack) {
    TempWorkingDirectory home;
    auto database = MakeIndexedFixture(home.file("trans.db"));
    auto rows = database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"));
    // A new recordset is opened for each count, so the number comes from the table and does not
    // depend on what the recordset named rows has noticed.
    const auto count = [&] { return database->OpenTable(QStringLiteral("Items"))->RecordCount(); };
    const auto add = [&](const char* name) {
        rows->AddNew();
        rows->SetField(QStringLiteral("Name"), QString::fromLatin1(name));
        rows->SetField(QStringLiteral("Kol"), 9);
        rows->Update();
    };

    database->BeginTrans();
    add("x");
    database->BeginTrans();
    add("y");
    // After this the outer level is still open and x is still in it. The commit that follows keeps
    // x, which gives 4 + 1 = 5 rows, and y is gone.
    database->Rollback(); // the inner level only
    database->CommitTrans();
    EXPECT_EQ(count(), 5);
    rows->FindFirst(QStringLiteral("Name = ?"), {QStringLiteral("y")});
    EXPECT_TRUE(rows->NoMatch());

    rows->FindFirst(QStringLiteral("Name = ?"), {QStringLiteral("c")});
    {
        // Leaving the block without Commit rolls the transaction back in the destructor. That has
        // to undo the added z as well as the deleted first row.
        Transaction transaction(*database);
        add("z");
        rows->MoveFirst();
        rows->Delete();
    } // not committed: rolled back
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(rows->RecordCount(), 5); // re-read: z gone, the deleted row back
    // The recordset made both changes itself, so it has to drop its own picture of the rows after
    // the rollback. The row a is back in front, and x with the key 9 comes last.
    EXPECT_EQ(Names(*rows), QStringLiteral("acdbx"));
    // No level is open any more, so a further commit fails instead of passing quietly, and the
    // depth stays at 0 rather than going negative.
    EXPECT_EQ(ErrorOf([&] { database->CommitTrans(); }),
              QStringLiteral(
                  "You tried to commit or rollback a transaction without first beginning a transaction."));
    EXPECT_EQ(database->TransactionDepth(), 0);
}

TEST(Database, WritesAfterTheEngineEndedATransactionAreRefused) {
    TempWorkingDirectory home;
    auto database = Database::Create(home.file("full.db"), kLocale, kPassword);
    database->CreateTable(TableDef{QStringLiteral("Notes"), {F("Note", FieldType::Memo)}, {}});
    database->Execute(QStringLiteral("INSERT INTO Notes VALUES (?)"), {QStringLiteral("kept")});
    const auto count = [&] { return database->OpenTable(QStringLiteral("Notes"))->RecordCount(); };
    // A full disk, made small: the engine rolls the whole transaction back when a write fails.
    sqlite3* handle = detail::RawAccess::Handle(*database);
    sqlite3_stmt* pages = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "PRAGMA page_count", -1, &pages, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(pages), SQLITE_ROW);
    const int used = sqlite3_column_int(pages, 0);
    sqlite3_finalize(pages);
    const auto limitPages = [&](int limit) {
        const std::string pragma = "PRAGMA max_page_count = " + std::to_string(limit);
        ASSERT_EQ(sqlite3_exec(handle, pragma.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    };
    // Room for three more pages lets a few rows of 900 characters in before the file is full. The
    // failure thus comes in the middle of a transaction that has already written something.
    limitPages(used + 3);

    auto notes = database->OpenTable(QStringLiteral("Notes"));
    {
        Transaction transaction(*database);
        QString failure;
        // The loop ends at the first error. The cap of 100 keeps the test finite if the limit were
        // not to take effect, and the assertion after it would then report the missing failure.
        for (int i = 0; i < 100 && failure.isEmpty(); ++i)
            failure = ErrorOf([&] {
                database->Execute(QStringLiteral("INSERT INTO Notes VALUES (?)"),
                                  {QString(900, QLatin1Char('x'))});
            });
        ASSERT_EQ(failure, QStringLiteral("Not enough space on disk."));
        // Each of these would otherwise be committed on its own and outlive the rollback below.
        const QString lost = QStringLiteral("The transaction was rolled back after an error.");
        EXPECT_EQ(ErrorOf([&] {
                      database->Execute(QStringLiteral("INSERT INTO Notes VALUES (?)"),
                                        {QStringLiteral("late")});
                  }),
                  lost);
        // The same refusal must come through a recordset opened before the transaction, since its
        // Update writes by another route than Execute.
        EXPECT_EQ(ErrorOf([&] {
                      notes->AddNew();
                      notes->SetField(0, QStringLiteral("late"));
                      notes->Update();
                  }),
                  lost);
        EXPECT_EQ(ErrorOf([&] { database->BeginTrans(); }), lost);
    } // rolled back
    // The engine had already ended its transaction, but the layer still counted a level as open.
    // Leaving the block clears that count without an error, and only the row from before the
    // transaction remains.
    EXPECT_EQ(database->TransactionDepth(), 0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(notes->RecordCount(), 1);

    // The limit has to be raised before the next insert, which would fail again for want of space.
    // The insert then shows that the refusal ended with the transaction and does not stay with the
    // connection.
    limitPages(1000000);
    EXPECT_EQ(database->Execute(QStringLiteral("INSERT INTO Notes VALUES (?)"), {QStringLiteral("again")}),
              1);
    EXPECT_EQ(count(), 2);
}

// Its speed is measured in bench/DatabaseBench.cpp.
TEST(Database, ManyRowsAddedInOneTransactionAreAllKept) {
    TempWorkingDirectory home;
    const auto path = home.file("speed.db");
    auto database = Database::Create(path, kLocale, kPassword);
    database->CreateTable(TableDef{QStringLiteral("HRP_VRP"),
                                   {F("Kol", FieldType::Integer), F("Kol_rek", FieldType::Long),
                                    F("HRP_Angle", FieldType::Single), F("VRP_Angle", FieldType::Single),
                                    F("F_value", FieldType::Single)},
                                   {}});
    // The irregular spaces and the closing semicolon are part of the test. The query must still
    // count as a plain table select, or AddNew would be refused as read-only.
    auto rows = database->OpenRecordset(QStringLiteral("SELECT *  FROM HRP_VRP  ORDER BY Kol, Kol_rek ;"));
    ASSERT_TRUE(rows->Updatable());
    // Both loops include their last value, so there are 361 values of phi and 181 of theta, which
    // makes 65341 rows.
    constexpr int kRows = 361 * 181;
    {
        Transaction transaction(*database);
        for (int phi = 0; phi <= 360; ++phi) {
            for (int theta = 0; theta <= 180; ++theta) {
                rows->AddNew();
                rows->SetField(0, 3);
                // The number is unique for each pair: 181 consecutive values per phi, running from
                // 0 to 181 * 360 + 180 = 65340. That is more than 16 bits signed can hold, so the
                // field is a Long, while Kol gets the constant 3.
                rows->SetField(1, 181 * phi + theta);
                rows->SetField(2, static_cast<float>(phi));
                rows->SetField(3, static_cast<float>(theta));
                rows->SetField(4, static_cast<float>(theta) / 180.0f);
                rows->Update();
            }
        }
        // Without this call the destructor would roll back all the rows at the end of the block.
        transaction.Commit();
    }
    EXPECT_EQ(rows->RecordCount(), kRows);
    // Closing first makes the open below build a new connection, so the rows checked come from the
    // file and not from the connection that wrote them.
    database->Close();

    auto reopened = Database::Open(path, kPassword);
    auto read = reopened->OpenRecordset(QStringLiteral("SELECT *  FROM HRP_VRP  ORDER BY Kol, Kol_rek ;"));
    ASSERT_EQ(read->RecordCount(), kRows);
    // 181 * 200 + 90 = 36290 is the row written for phi 200 and theta 90. Its angle must therefore
    // be 200 and its value 90 / 180 = 0.5.
    read->FindFirst(QStringLiteral("Kol_rek = ?"), {181 * 200 + 90});
    EXPECT_EQ(read->Field(QStringLiteral("HRP_Angle")).toFloat(), 200.0f);
    EXPECT_EQ(read->Field(QStringLiteral("F_value")).toFloat(), 90.0f / 180.0f);
}

TEST(Database, ReadOnlyOpenRefusesAForeignJournalAndTouchesNothing) {
    TempWorkingDirectory home;
    const auto path = home.file("UserLimits.def");
    MakeIndexedFixture(path)->Close();
    test::WriteForeignJournal(path, kPassword);
    const auto journal = test::JournalOf(path);
    // Both files are read after the journal has been written, so the comparison below covers just
    // what the refused open did. Playing the journal back would change the database file, which a
    // read-only open must not do.
    const QByteArray fileBytes = ReadBytes(path);
    const QByteArray journalBytes = ReadBytes(journal);

    EXPECT_EQ(
        ErrorOf([&] { Database::OpenReadOnly(path, kPassword); }),
        QStringLiteral("The file '%1' cannot be read: beside it lies '%2', left by a write that did not "
                       "finish.")
            .arg(QString::fromStdString(path.string()), QString::fromStdString(journal.string())));
    EXPECT_EQ(ReadBytes(path), fileBytes);
    EXPECT_EQ(ReadBytes(journal), journalBytes);
    EXPECT_FALSE(Database::IsFileOpen(path));

    // The journal is a real one: a read-write open (on copies) plays it back and removes it.
    TempWorkingDirectory other;
    const auto copy = other.file("UserLimits.def");
    WriteBytes(copy, fileBytes);
    // SQLite finds a rollback journal by its name beside the database, so the journal is copied
    // under the name that belongs to the copy.
    WriteBytes(test::JournalOf(copy), journalBytes);
    // The result is ignored on purpose: it does not matter whether the table can be opened after
    // the playback, only that a read-write access has triggered it. The two checks below look at
    // its traces, changed bytes and a journal that is gone.
    ErrorOf([&] { Database::Open(copy, kPassword)->OpenTable(QStringLiteral("Items")); });
    Database::CloseFile(copy);
    EXPECT_NE(ReadBytes(copy), fileBytes);
    EXPECT_FALSE(std::filesystem::exists(test::JournalOf(copy)));
}

TEST(Database, ReadOnlyConnectionsWriteNothingAndShareWithReadWriteOnes) {
    TempWorkingDirectory home;
    const auto path = home.file("shared.db");
    MakeIndexedFixture(path)->Close();
    const QByteArray before = ReadBytes(path);

    auto reader = Database::OpenReadOnly(path, kPassword);
    EXPECT_TRUE(reader->isReadOnly());
    auto rows = reader->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"));
    EXPECT_EQ(Names(*rows), QStringLiteral("acdb"));
    const QString readOnly = QStringLiteral("Cannot update. Database or object is read-only.");
    EXPECT_EQ(ErrorOf([&] { reader->Execute(QStringLiteral("DELETE FROM Items")); }), readOnly);
    EXPECT_EQ(ErrorOf([&] { reader->CreateTable(AllTypesTable()); }), readOnly);
    // The whole sequence runs in one lambda because the test does not fix which step refuses. It
    // only demands that the edit fails with this message somewhere before it is stored.
    EXPECT_EQ(ErrorOf([&] {
                  rows->MoveFirst();
                  rows->Edit();
                  rows->SetField(QStringLiteral("Kol"), 9);
                  rows->Update();
              }),
              readOnly);
    EXPECT_EQ(ErrorOf([&] { Database::OpenReadOnly(path, QStringLiteral("wrongpassword00000")); }),
              QStringLiteral("Not a valid password."));
    EXPECT_EQ(ReadBytes(path), before);

    // A read-write open while a reader holds the file: the shared connection becomes writable, and the
    // reader's recordset goes on with it.
    auto writer = Database::Open(path, kPassword);
    // The pointer is the same, so the reader's holder has become writable too. A caller that
    // opened a file read-only cannot count on its connection staying so.
    EXPECT_EQ(writer.get(), reader.get());
    EXPECT_FALSE(reader->isReadOnly());
    writer->Execute(QStringLiteral("UPDATE Items SET Name = ? WHERE Kol = 1"), {QStringLiteral("A")});
    rows->MoveFirst();
    EXPECT_EQ(rows->Field(QStringLiteral("Name")).toString(), QStringLiteral("A"));
    // This recordset was opened while the connection was read-only and could not be edited then.
    // Now the same edit succeeds, and the key 9 moves A behind c, d and b.
    rows->Edit();
    rows->SetField(QStringLiteral("Kol"), 9);
    rows->Update();
    EXPECT_EQ(Names(*writer->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"))),
              QStringLiteral("cdbA"));

    // A read-only open of a file open read-write shares the writable connection.
    EXPECT_EQ(Database::OpenReadOnly(path, kPassword).get(), writer.get());
    EXPECT_FALSE(writer->isReadOnly());
    // The shared connection is writable by now and would be handed out again. Dropping the other
    // holders and closing it makes the next OpenReadOnly start with a new one that really is
    // read-only.
    rows.reset();
    reader.reset();
    writer->Close();

    // A reader inside a transaction keeps its connection read-only until the transaction ends.
    reader = Database::OpenReadOnly(path, kPassword);
    reader->BeginTrans();
    // Going over to read-write is refused as long as the transaction is open, and the reader's
    // connection is left as it was. After the commit the same open succeeds.
    EXPECT_FALSE(ErrorOf([&] { Database::Open(path, kPassword); }).isEmpty());
    EXPECT_TRUE(reader->isReadOnly());
    reader->CommitTrans();
    EXPECT_FALSE(Database::Open(path, kPassword)->isReadOnly());
}

TEST(Database, TextChecksMeasureTheWholeValue) {
    TempWorkingDirectory home;
    auto database = Database::Create(home.file("nul.db"), kLocale, kPassword);
    const auto table = [](const char* name) {
        return TableDef{
            QString::fromLatin1(name),
            {F("Short", FieldType::Text, 5), FieldDef{QStringLiteral("Filled"), FieldType::Text, 5, false}},
            {}};
    };
    database->CreateTable(table("Source"));
    database->CreateTable(table("Copy"));
    // The size is passed along because the text would otherwise end at its first NUL. It counts
    // bytes of UTF-8 and not characters: "\xc3\xa9\0ab" has 5 bytes but 4 characters.
    const auto text = [](const char* bytes, int size) { return QString::fromUtf8(bytes, size); };
    struct Case {
        const char* name;
        QString value;
        bool fits; // in a Text(5) field
    };
    // Two measures meet here. Text without a NUL is measured in characters, so five two-byte
    // letters fit although they take 10 bytes. Text with a NUL is measured in bytes, so three such
    // letters and a NUL take 7 bytes and are refused, although they are only 4 characters.
    const std::vector<Case> cases = {
        {"NUL inside, 7 characters", text("abc\0def", 7), false}, // length() would count 3
        {"NUL inside, 4 characters", text("ab\0c", 4), true},
        {"five NULs", text("\0\0\0\0\0", 5), true},
        {"six NULs", text("\0\0\0\0\0\0", 6), false},                 // length() would count 0
        {"NUL and a two-byte letter", text("\xc3\xa9\0ab", 5), true}, // 5 bytes of UTF-8
        {"NUL and three two-byte letters", text("\xc3\xa9\xc3\xa9\xc3\xa9\0", 7), false}, // measured in bytes
        {"no NUL, five two-byte letters", QString(5, QChar(0xe9)), true}, // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied for each case, so the count of 1 below and the reads of the
        // first row can only concern the row of this case.
        database->Execute(QStringLiteral("DELETE FROM Source"));
        database->Execute(QStringLiteral("DELETE FROM Copy"));
        const QString executed = ErrorOf([&] {
            database->Execute(QStringLiteral("INSERT INTO Source VALUES (?, ?)"), {c.value, c.value});
        });
        EXPECT_EQ(executed.isEmpty(), c.fits) << executed.toStdString();
        auto copy = database->OpenTable(QStringLiteral("Copy"));
        copy->AddNew();
        // The value passes two separate checks, the table's own in the INSERT above and the one in
        // SetField here. Both must give the same verdict, or a row accepted by one route could not
        // be copied by the other.
        const QString assigned = ErrorOf([&] { copy->SetField(QStringLiteral("Short"), c.value); });
        EXPECT_EQ(assigned.isEmpty(), c.fits) << assigned.toStdString();
        // The pending row is dropped whether or not the value was accepted, so the copy further
        // down begins with a clean AddNew.
        copy->CancelUpdate();
        if (!c.fits)
            continue;
        // A stored row reads back whole and can be copied field by field.
        auto source = database->OpenTable(QStringLiteral("Source"));
        ASSERT_EQ(source->RecordCount(), 1);
        EXPECT_EQ(source->Field(QStringLiteral("Short")).toString(), c.value);
        copy->AddNew();
        for (int i = 0; i < source->FieldCount(); ++i)
            copy->SetField(i, source->Field(i));
        copy->Update();
        EXPECT_EQ(database->OpenTable(QStringLiteral("Copy"))->Field(QStringLiteral("Filled")).toString(),
                  c.value);
    }
}

TEST(Recordset, NewRowAfterTheLargestRowidFailsClearly) {
    TempWorkingDirectory home;
    auto database = MakeIndexedFixture(home.file("rowid.db"));
    // This rowid is 2^63 - 1, the largest a signed 64-bit number can hold, so no larger one is
    // left for the next row. SQLite by itself would then try unused numbers at random; the layer
    // refuses with a message of its own instead.
    database->Execute(
        QStringLiteral("INSERT INTO Items (rowid, Name, Kol) VALUES (9223372036854775807, 'z', 4)"));
    for (const bool table : {true, false}) {
        SCOPED_TRACE(table ? "table" : "dynaset");
        auto rows = table ? database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"))
                          : database->OpenRecordset(QStringLiteral("SELECT * FROM Items ORDER BY Kol"));
        rows->AddNew();
        rows->SetField(QStringLiteral("Name"), QStringLiteral("new"));
        EXPECT_EQ(ErrorOf([&] { rows->Update(); }),
                  QStringLiteral("The table 'Items' cannot take another row: its largest row number is the "
                                 "largest there can be."));
        EXPECT_EQ(rows->RecordCount(), 5);
        // The failed Update leaves no trace in the recordset: five rows as before, with z and its
        // key 4 after b with 3.
        EXPECT_EQ(Names(*rows), QStringLiteral("acdbz"));
    }
    EXPECT_EQ(database->OpenTable(QStringLiteral("Items"))->RecordCount(), 5);
}

TEST(Database, NumericFieldsHoldingOtherValuesReadBackAsStored) {
    TempWorkingDirectory home;
    auto database = Database::Create(home.file("raw.db"), kLocale, kPassword);
    // A table of another program: our declared types, none of our checks.
    database->Execute(QStringLiteral("CREATE TABLE Raw (Small BYTE INTEGER, Count SHORT INTEGER, Big LONG "
                                     "INTEGER, Level SINGLE REAL, Exact DOUBLE REAL, Flag BOOLEAN INTEGER)"));
    // The stored text is pasted into the statement as an SQL literal, not bound as a value. That
    // lets a case choose exactly the storage class SQLite gets, including a blob or a number
    // written as 3.0.
    struct Case {
        const char* field;
        const char* stored; // SQL literal
        Value expected;
    };
    // A declared type is only a preference to SQLite, so an INTEGER column keeps 'abc' as text and
    // 2.5 as a real, while 3.0 becomes the integer 3. The expected values follow what is stored: a
    // value that fits the field comes back in the field's type, and one that does not comes back
    // as it is, neither cut nor rounded.
    const std::vector<Case> cases = {
        {"Count", "7", 7},
        {"Count", "'abc'", QStringLiteral("abc")},
        {"Count", "X'0102'", QByteArray("\x01\x02", 2)},
        {"Count", "2.5", 2.5},                               // a fraction is not rounded away
        {"Count", "3.0", 3},                                 // a whole real is a whole number
        {"Big", "5000000000", Value(qlonglong(5000000000))}, // beyond 32 bits is not cut
        {"Small", "''", QString(QLatin1String(""))},
        {"Level", "0.5", 0.5f},
        {"Level", "1e39", 1e39}, // beyond single range is not an infinity
        {"Level", "'1,5'", QStringLiteral("1,5")},
        {"Exact", "'x'", QStringLiteral("x")},
        {"Flag", "-1", true},
        {"Flag", "0.5", true}, // not cut to 0
        {"Flag", "'yes'", QStringLiteral("yes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.stored);
        database->Execute(QStringLiteral("DELETE FROM Raw"));
        database->Execute(QStringLiteral("INSERT INTO Raw (%1) VALUES (%2)")
                              .arg(QLatin1String(c.field), QLatin1String(c.stored)));
        const QString field = QString::fromLatin1(c.field);
        // The same value is read by three routes, with the empty string standing for OpenTable.
        // They must agree in type and value, whether the columns come from the table, from a star
        // or from a written list.
        for (const char* sql :
             {"", "SELECT * FROM Raw", "SELECT Small, Count, Big, Level, Exact, Flag FROM Raw WHERE 1"}) {
            SCOPED_TRACE(sql);
            auto rows = *sql ? database->OpenRecordset(QString::fromLatin1(sql))
                             : database->OpenTable(QStringLiteral("Raw"));
            const Value read = rows->Field(field);
            EXPECT_EQ(read.typeId(), c.expected.typeId()) << read.typeName();
            EXPECT_EQ(read, c.expected);
        }
    }
}

TEST(Database, DamageIsReportedAsDamageNotInTheEnginesWords) {
    TempWorkingDirectory home;
    const auto valid = home.file("valid.db");
    {
        auto database = MakeIndexedFixture(valid);
        database->CreateTable(TableDef{QStringLiteral("Notes"), {F("Note", FieldType::Memo)}, {}});
        // 20 notes of 900 characters, 18000 in all, spread the content over many pages, so the
        // file has later pages that can be damaged while the first stays whole.
        for (int i = 0; i < 20; ++i)
            database->Execute(QStringLiteral("INSERT INTO Notes VALUES (?)"),
                              {QString(900, QLatin1Char('n'))});
    }
    const QByteArray bytes = ReadBytes(valid);
    const auto schemaGarbled = home.file("schema.db");
    {
        // The schema text is spoilt through SQL, so the file is still correctly encrypted and only
        // the table's definition makes no sense. The damage shows when a new connection parses the
        // schema, which is why the block closes this one first.
        auto database = MakeIndexedFixture(schemaGarbled);
        ASSERT_EQ(
            sqlite3_exec(detail::RawAccess::Handle(*database),
                         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE Items "
                         "(x' WHERE name = 'Items'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    QByteArray lastPage = bytes;
    // The changed range starts 40 bytes into the last 1024 and stops 100 bytes before the end,
    // which makes 884 bytes. The file keeps its length and its first page, so the password is
    // still accepted and the damage is found only on reading.
    for (qsizetype i = lastPage.size() - 1024 + 40; i < lastPage.size() - 100; ++i)
        lastPage[i] = static_cast<char>(lastPage[i] ^ 0x24);
    QByteArray firstPage = bytes;
    // A single changed bit near the start is enough for the message that leaves open whether the
    // password or the file is at fault, unlike the damage to the last page above.
    firstPage[300] = static_cast<char>(firstPage[300] ^ 1);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"schema text garbled", ReadBytes(schemaGarbled), "The database file is damaged."},
        {"a later page damaged", lastPage, "The database file is damaged."},
        {"one bit of the first page", firstPage, "Not a valid password, or the file is damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = home.file("case.db");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ErrorOf([&] {
                      auto database = Database::Open(path, kPassword);
                      // The rows of every table are read through to the end, because opening the
                      // file does not touch its later pages. Only walking over them brings the
                      // damage to light.
                      for (const QString& table : database->TableNames())
                          Names(*database->OpenRecordset(QStringLiteral("SELECT * FROM \"%1\"").arg(table)));
                      database->OpenTable(QStringLiteral("Notes"));
                  }),
                  QString::fromLatin1(c.expected));
        // The next case writes to the same path, so a connection left from this one must be closed
        // first. The comparison after it shows that reading a damaged file did not alter it.
        Database::CloseFile(path);
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
}

TEST(Database, MessagesNameTheFileTheUserChose) {
    TempWorkingDirectory home;
    const auto chosen = home.file("Site A.exp");
    const auto temporary = home.file(".Site A.exp.~vlt1-1.tmp");
    const QString shown = QString::fromStdString(chosen.string());
    // The third argument is the path that messages show, while the first is the one actually
    // looked up. The file missing here is the temporary one, yet the message has to name the
    // chosen one.
    EXPECT_EQ(ErrorOf([&] { Database::Open(temporary, kPassword, chosen); }),
              QStringLiteral("Could not find file '%1'.").arg(shown));
    WriteBytes(temporary, QByteArray("not a database\r\n"));
    EXPECT_EQ(ErrorOf([&] { Database::OpenReadOnly(temporary, kPassword, chosen); }),
              QStringLiteral("Unrecognized database format '%1'.").arg(shown));
    // The fixture below creates its database at this path, and Create refuses a path that is
    // already taken.
    std::filesystem::remove(temporary);
    MakeIndexedFixture(temporary)->Close();
    test::WriteForeignJournal(temporary, kPassword);
    const QString message = ErrorOf([&] { Database::OpenReadOnly(temporary, kPassword, chosen); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("The file '%1' cannot be read").arg(shown)))
        << message.toStdString();
    // The message about a journal names two files, and the journal's name is built from that of
    // the database. The temporary name must not slip through in that second place either.
    EXPECT_FALSE(message.contains(QStringLiteral("~vlt"))) << message.toStdString();
}

} // namespace
} // namespace vorlanta::db
