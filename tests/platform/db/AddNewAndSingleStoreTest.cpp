// The current row after AddNew / Update, and numbers that Execute stores into Single fields.

#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/DatabaseInternal.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta::db {
namespace {

using test::ErrorOf;
using test::TempWorkingDirectory;

const QString kPassword = QStringLiteral("k3y4t3st5only0000b");

FieldDef F(const char* name, FieldType type, int size = 0) {
    return FieldDef{QString::fromLatin1(name), type, size, true};
}

// Items (Name, Kol) with the index ByKol; rows stored as given.
std::shared_ptr<Database> MakeItems(const std::filesystem::path& path,
                                    const std::vector<std::pair<const char*, int>>& rows) {
    auto database = Database::Create(path, QString::fromLatin1(kGeneralLocale), kPassword);
    database->CreateTable(
        TableDef{QStringLiteral("Items"),
                 {F("Name", FieldType::Text, 20), F("Kol", FieldType::Integer)},
                 {IndexDef{QStringLiteral("ByKol"), {QStringLiteral("Kol")}, false, false}}});
    for (const auto& [name, kol] : rows)
        database->Execute(QStringLiteral("INSERT INTO Items VALUES (?, ?)"),
                          {QString::fromLatin1(name), kol});
    return database;
}

// What stands where the recordset is: the current name, or "BOF" / "EOF".
std::string Where(Recordset& rows) {
    if (rows.BOF())
        return "BOF";
    if (rows.IsEof())
        return "EOF";
    return rows.Field(0).toString().toStdString();
}

void Add(Recordset& rows, const char* name, int kol) {
    rows.AddNew();
    rows.SetField(QStringLiteral("Name"), QString::fromLatin1(name));
    rows.SetField(QStringLiteral("Kol"), kol);
    rows.Update();
}

TEST(RecordsetAddNew, TheRowCurrentBeforeAddNewStaysCurrent) {
    TempWorkingDirectory home;
    auto database = MakeItems(home.file("items.db"), {{"a", 1}, {"c", 3}, {"e", 5}});
    enum class Start { First, Middle, Last, Eof, Bof };
    struct Case {
        const char* what;
        bool table; // table recordset in ByKol order, else a dynaset in Kol order
        Start start;
        int newKol;
        std::string current; // expected where the recordset stands after Update
        std::string next;    // after one MoveNext from there ("" at EOF)
    };
    const std::vector<Case> cases = {
        // The new row lands before the current one in the index: the current row must not slip to it.
        {"table, new row sorts before the current one", true, Start::Middle, 2, "c", "e"},
        {"table, new row sorts after the current one", true, Start::Middle, 4, "c", "d"},
        {"table, new row sorts first", true, Start::First, 0, "a", "c"},
        {"table, at EOF", true, Start::Eof, 2, "EOF", ""},
        {"table, at BOF", true, Start::Bof, 9, "BOF", "a"},
        // A dynaset shows a new row last until Requery.
        {"dynaset, current row is the last", false, Start::Last, 2, "e", "d"},
        {"dynaset, at EOF", false, Start::Eof, 2, "EOF", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database->Execute(QStringLiteral("DELETE FROM Items WHERE Name = 'd'"));
        auto rows = c.table ? database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"))
                            : database->OpenRecordset(QStringLiteral("SELECT * FROM Items ORDER BY Kol"));
        switch (c.start) {
        case Start::First:
            rows->MoveFirst();
            break;
        case Start::Middle:
            rows->MoveFirst();
            rows->MoveNext();
            break;
        case Start::Last:
            rows->MoveLast();
            break;
        case Start::Eof:
            rows->MoveLast();
            rows->MoveNext();
            break;
        case Start::Bof:
            rows->MoveFirst();
            rows->MovePrevious();
            break;
        }
        Add(*rows, "d", c.newKol);
        EXPECT_EQ(Where(*rows), c.current);
        EXPECT_EQ(rows->RecordCount(), 4);
        if (!c.next.empty()) {
            // The new row sits where its key puts it (a dynaset: last), around the current row.
            rows->MoveNext();
            EXPECT_EQ(Where(*rows), c.next);
        }
        rows->SetBookmark(rows->LastModified());
        EXPECT_EQ(Where(*rows), "d");
    }
}

TEST(RecordsetAddNew, EmptyRecordsetAndDeletedRow) {
    TempWorkingDirectory home;
    auto database = MakeItems(home.file("items.db"), {});
    auto rows = database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"));
    Add(*rows, "a", 1);
    // Nothing was current: the recordset stays past its end, and the new row is reached by a move.
    EXPECT_TRUE(rows->IsEof());
    rows->MoveFirst();
    EXPECT_EQ(Where(*rows), "a");

    Add(*rows, "c", 3);
    Add(*rows, "e", 5);
    rows->MoveFirst();
    rows->MoveNext(); // c
    rows->Delete();
    Add(*rows, "b", 2); // sorts before the deleted row's gap
    // The gap of the deleted row stays where it was: the next row is the one after it.
    rows->MoveNext();
    EXPECT_EQ(Where(*rows), "e");
    rows->MovePrevious();
    EXPECT_EQ(Where(*rows), "b");
}

// The stored value of a field as SQLite holds it, bypassing the layer's conversions.
double StoredDouble(Database& database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(detail::RawAccess::Handle(database), sql, -1, &statement, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const double value = sqlite3_column_double(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

TEST(ExecuteSingle, NumbersStoredIntoSingleFieldsGoThroughFloat) {
    TempWorkingDirectory home;
    auto database = Database::Create(home.file("single.db"), QString::fromLatin1(kGeneralLocale), kPassword);
    database->CreateTable(
        TableDef{QStringLiteral("Points"),
                 {F("Id", FieldType::Long), F("Level", FieldType::Single), F("Exact", FieldType::Double)},
                 {}});
    const double tenth = 0.1;
    const double tenthAsSingle = static_cast<double>(0.1f); // 0.100000001490116...
    ASSERT_NE(tenth, tenthAsSingle);
    struct Case {
        const char* what;
        const char* sql;
        Params params;
        double level; // expected stored Level of row Id 1
        double exact; // expected stored Exact of row Id 1
    };
    const std::vector<Case> cases = {
        {"bound double on insert",
         "INSERT INTO Points VALUES (1, ?, ?)",
         {tenth, tenth},
         tenthAsSingle,
         tenth},
        {"literal on insert", "INSERT INTO Points VALUES (1, 0.1, 0.1)", {}, tenthAsSingle, tenth},
        {"bound double on update",
         "UPDATE Points SET Level = ?, Exact = ? WHERE Id = 1",
         {tenth, tenth},
         tenthAsSingle,
         tenth},
        // 0.3 * 3 in double is not a single value; stored it is float(0.9000000134).
        {"arithmetic on update",
         "UPDATE Points SET Level = Level * 3 WHERE Id = 1",
         {},
         static_cast<double>(static_cast<float>(static_cast<double>(0.3f) * 3)),
         0.3},
        // 16777217 is the first whole number a float cannot hold.
        {"whole number beyond float's digits",
         "UPDATE Points SET Level = 16777217 WHERE Id = 1",
         {},
         16777216.0,
         0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database->Execute(QStringLiteral("DELETE FROM Points"));
        if (QString::fromLatin1(c.sql).startsWith(QLatin1String("UPDATE")))
            database->Execute(QStringLiteral("INSERT INTO Points VALUES (1, ?, 0.3)"), {0.3f});
        EXPECT_EQ(database->Execute(QString::fromLatin1(c.sql), c.params), 1); // the rounding is not counted
        EXPECT_EQ(StoredDouble(*database, "SELECT Level FROM Points WHERE Id = 1"), c.level);
        EXPECT_EQ(StoredDouble(*database, "SELECT Exact FROM Points WHERE Id = 1"), c.exact);
        // A recordset stores the same value for the same input.
        auto rows = database->OpenTable(QStringLiteral("Points"));
        EXPECT_EQ(rows->Field(QStringLiteral("Level")), Value(static_cast<float>(c.level)));
    }

    // Many rows at once, copied from a Double field: each one rounded, none of the others touched.
    database->Execute(QStringLiteral("DELETE FROM Points"));
    database->Execute(QStringLiteral("INSERT INTO Points VALUES (100, ?, ?)"), {0.7f, 0.7});
    for (int id = 1; id <= 50; ++id)
        database->Execute(QStringLiteral("INSERT INTO Points (Id, Exact) VALUES (?, ?)"), {id, id / 10.0});
    EXPECT_EQ(database->Execute(QStringLiteral("UPDATE Points SET Level = Exact WHERE Id <= 50")), 50);
    auto rows = database->OpenRecordset(QStringLiteral("SELECT Id, Level, Exact FROM Points ORDER BY Id"));
    for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext()) {
        const int id = rows->Field(0).toInt();
        SCOPED_TRACE(id);
        const double exact = rows->Field(2).toDouble();
        EXPECT_EQ(rows->Field(1).toDouble(), static_cast<double>(static_cast<float>(exact)));
    }
}

TEST(ExecuteSingle, AFailedStatementLeavesNothingHalfDone) {
    TempWorkingDirectory home;
    auto database = Database::Create(home.file("fail.db"), QString::fromLatin1(kGeneralLocale), kPassword);
    database->CreateTable(
        TableDef{QStringLiteral("Points"), {F("Id", FieldType::Integer), F("Level", FieldType::Single)}, {}});
    database->Execute(QStringLiteral("INSERT INTO Points VALUES (1, 0.5)"));
    database->Execute(QStringLiteral("INSERT INTO Points VALUES (32767, 0.5)"));
    // The second row's Id overflows a 16-bit field: neither row changes, inside or outside a transaction.
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        if (inTransaction)
            database->BeginTrans();
        EXPECT_FALSE(ErrorOf([&] {
                         database->Execute(QStringLiteral("UPDATE Points SET Id = Id + 1, Level = 0.1"));
                     }).isEmpty());
        if (inTransaction)
            database->CommitTrans();
        EXPECT_EQ(StoredDouble(*database, "SELECT sum(Level) FROM Points"), 1.0);
        EXPECT_EQ(StoredDouble(*database, "SELECT min(Id) FROM Points"), 1.0);
    }
}

} // namespace
} // namespace vorlanta::db
