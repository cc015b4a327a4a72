/*
 * Runs prepared INSERT and DELETE statements against a small Points table and checks what they
 * store and which errors they raise. Each test builds its own PointsFile and, where rows matter,
 * compares the whole table as one string from Rows(). Bound values outlive a step and are dropped
 * by Reset, so the order of Bind, Step and Reset in a test decides what the next step sees. A
 * closed database turns each further call on the statement into an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/db/Database.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta::db {
namespace {

using test::ErrorOf;

const QString kPassword = QStringLiteral("k3i7m8pd2bnmj0645v");

FieldDef F(const char* name, FieldType type, int size = 0) {
    return FieldDef{QString::fromLatin1(name), type, size, true};
}

struct PointsFile {
    // Declared before the database because members are built in this order and destroyed in
    // reverse: the folder exists when the file is created and outlives this pointer to the
    // database.
    test::TempWorkingDirectory home;
    std::shared_ptr<Database> database =
        Database::Create(home.file("points.db"), QString::fromLatin1(kGeneralLocale), kPassword);
    PointsFile() {
        database->CreateTable(TableDef{
            QStringLiteral("Points"),
            {F("Name", FieldType::Text, 5), F("Level", FieldType::Single), F("Count", FieldType::Integer)},
            {}});
    }
    // Gives each row as "name,level,count;", so a row without a level reads "p1,null,1;" and an
    // empty table gives an empty string. The query sets no order; the expected strings list the
    // rows as they were inserted.
    QString Rows() const {
        QString rows;
        auto all = database->OpenRecordset(QStringLiteral("SELECT * FROM Points"));
        for (; !all->IsEof(); all->MoveNext()) {
            QStringList fields;
            // Null is tested first so that it cannot pass for 0. Level goes through
            // QString::number, whose six significant digits print the float 0.1f * 2 as 0.2; its
            // exact bits need a check of their own.
            for (int i = 0; i < 3; ++i)
                fields << (all->Field(i).isNull() ? QStringLiteral("null")
                           : i == 1               ? QString::number(all->Field(i).toFloat())
                                                  : all->Field(i).toString());
            rows += fields.join(QLatin1Char(',')) + QLatin1Char(';');
        }
        return rows;
    }
};

TEST(PreparedStatement, RunsOncePerRowWithTheValuesBoundAndKeepsTheFieldChecks) {
    PointsFile file;
    PreparedStatement insert(*file.database, QStringLiteral("INSERT INTO Points VALUES (?, ?, ?)"));
    EXPECT_EQ(insert.ParameterCount(), 3);
    {
        Transaction transaction(*file.database);
        // The passes store p0 with 0, p1 with Null and p2 with 0.2. Each one binds all three
        // parameters again, so nothing of the previous row carries over although Reset is not
        // called.
        for (int k = 0; k < 3; ++k) {
            insert.Bind(1, QStringLiteral("p%1").arg(k));
            if (k == 1)
                insert.BindNull(2);
            else
                insert.Bind(2, 0.1f * static_cast<float>(k));
            insert.Bind(3, Value(k));
            EXPECT_EQ(insert.Step(), 1);
        }
        // The values stay bound until Reset: the same row once more.
        EXPECT_EQ(insert.Step(), 1);
        transaction.Commit();
    }
    EXPECT_EQ(file.Rows(), QStringLiteral("p0,0,0;p1,null,1;p2,0.2,2;p2,0.2,2;"));
    // A float is stored as it is, so it reads back bit for bit.
    auto level = file.database->OpenRecordset(QStringLiteral("SELECT Level FROM Points WHERE Count = 2"));
    // Two rows have Count 2, both with the same level, so it does not matter which one comes
    // first.
    EXPECT_EQ(level->Field(0).toFloat(), 0.1f * 2.0f);

    // The fields' checks and the refusal of NaN hold as for Execute; a failed step leaves the statement
    // ready for the next row.
    insert.Reset();
    // Seven characters for a Text field of size 5: Bind accepts the value and Step refuses it.
    insert.Bind(1, QStringLiteral("toolong"));
    insert.Bind(2, 1.0f);
    insert.Bind(3, Value(9));
    EXPECT_FALSE(ErrorOf([&] { insert.Step(); }).isEmpty());
    EXPECT_EQ(ErrorOf([&] { insert.Bind(2, std::numeric_limits<float>::quiet_NaN()); }),
              QStringLiteral("Data type conversion error."));
    // Only the name is bound anew. Level 1 and Count 9 survive both the failed step and the
    // refused NaN, hence "ok,1,9" below.
    insert.Bind(1, QStringLiteral("ok"));
    EXPECT_EQ(insert.Step(), 1);
    EXPECT_EQ(file.Rows(), QStringLiteral("p0,0,0;p1,null,1;p2,0.2,2;p2,0.2,2;ok,1,9;"));
}

TEST(PreparedStatement, RefusesBadStatementsParametersAndAClosedDatabase) {
    PointsFile file;
    Database& database = *file.database;
    EXPECT_FALSE(ErrorOf([&] {
                     PreparedStatement(database, QStringLiteral("INSERT INTO Nowhere VALUES (?)"));
                 }).isEmpty());
    EXPECT_EQ(ErrorOf([&] {
                  PreparedStatement(database, QStringLiteral("INSERT INTO Points VALUES (?, ?, ?); x"));
              }),
              QStringLiteral("Characters found after end of SQL statement."));
    EXPECT_EQ(ErrorOf([&] { PreparedStatement(database, QStringLiteral("SELECT * FROM Points")); }),
              QStringLiteral("Cannot execute a select query."));

    PreparedStatement insert(database, QStringLiteral("INSERT INTO Points VALUES (?, ?, ?)"));
    // Parameters are numbered from 1, so 0 and 4 lie just outside the three of this statement.
    EXPECT_EQ(ErrorOf([&] { insert.Bind(0, 1.0f); }), QStringLiteral("Invalid argument."));
    EXPECT_EQ(ErrorOf([&] { insert.Bind(4, Value(1)); }), QStringLiteral("Invalid argument."));
    insert.Bind(1, QStringLiteral("a"));
    insert.Bind(1, QStringLiteral("b")); // bound again, still one parameter
    insert.Bind(2, 1.0f);
    EXPECT_EQ(ErrorOf([&] { insert.Step(); }),
              QStringLiteral("Wrong number of parameters: the statement expects 3, 2 given."));
    // This completes the set, but Reset drops all three values at once, so the next step counts 0
    // given.
    insert.Bind(3, Value(1));
    insert.Reset();
    EXPECT_EQ(ErrorOf([&] { insert.Step(); }),
              QStringLiteral("Wrong number of parameters: the statement expects 3, 0 given."));
    EXPECT_EQ(file.Rows(), QString());

    // A rollback takes the statement's rows away like any other write.
    {
        // The block ends without Commit, so the row goes when the transaction object is destroyed.
        Transaction transaction(database);
        insert.Bind(1, QStringLiteral("gone"));
        insert.Bind(2, 1.0f);
        insert.Bind(3, Value(1));
        insert.Step();
    }
    EXPECT_EQ(file.Rows(), QString());

    // The statement object outlives the connection here; its calls must report the closed
    // database, as must preparing a new one.
    database.Close();
    const QString closed = QStringLiteral("Object invalid or no longer set.");
    EXPECT_EQ(ErrorOf([&] { insert.Step(); }), closed);
    EXPECT_EQ(ErrorOf([&] { insert.Bind(1, QStringLiteral("a")); }), closed);
    EXPECT_EQ(ErrorOf([&] { insert.Reset(); }), closed);
    EXPECT_EQ(ErrorOf([&] { PreparedStatement(database, QStringLiteral("DELETE FROM Points")); }), closed);
}

TEST(PreparedStatement, AReadOnlyConnectionWritesNothing) {
    PointsFile file;
    // Copied out first, since the database object is released before the file is opened again.
    const std::filesystem::path path = file.database->path();
    file.database->Close();
    file.database.reset();
    auto reader = Database::OpenReadOnly(path, kPassword);
    // Preparing succeeds on a read-only connection; the refusal comes from Step, even though
    // Points has no rows to delete.
    PreparedStatement remove(*reader, QStringLiteral("DELETE FROM Points"));
    EXPECT_EQ(ErrorOf([&] { remove.Step(); }),
              QStringLiteral("Cannot update. Database or object is read-only."));
}

} // namespace
} // namespace vorlanta::db
