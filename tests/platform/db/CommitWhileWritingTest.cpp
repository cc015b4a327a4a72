#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/db/Database.h"
#include "platform/db/DatabaseInternal.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta::db {
namespace {

using test::ErrorOf;

const QString kPassword = QStringLiteral("k3y4t3st5only0000a");

struct File {
    test::TempWorkingDirectory home;
    std::filesystem::path path = home.file("commit.db");
    std::shared_ptr<Database> database =
        Database::Create(path, QString::fromLatin1(kGeneralLocale), kPassword);

    File() {
        database->CreateTable(TableDef{
            QStringLiteral("Rows"), {FieldDef{QStringLiteral("Value"), FieldType::Long, 0, true}}, {}});
    }
    void Run(const char* sql) {
        ASSERT_EQ(sqlite3_exec(detail::RawAccess::Handle(*database), sql, nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sql;
    }
    // Enough rows that writing them to the file takes a while.
    void AddRows() {
        Run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
            "INSERT INTO Rows SELECT i FROM n");
    }
    int Count(Database& from) {
        return from.OpenRecordset(QStringLiteral("SELECT count(*) FROM Rows"))->Field(0).toInt();
    }
    // The rows as the file holds them, read through a connection of its own once this one has closed.
    int CountInFile() {
        database->Close();
        return Count(*Database::OpenReadOnly(path, kPassword));
    }
};

// The commit calls the caller's work on the caller's thread while it writes. That work may read the same
// database (the read waits for the commit) but not write to it, start or end a transaction: those fail
// with a clear message and change nothing, and the commit ends as committed. The rows are in the file
// afterwards, and the database takes writes again.
TEST(CommitWhileWriting, TheCallersWorkRunsOnItsThreadAndMayReadButNotWrite) {
    File file;
    Transaction transaction(*file.database);
    file.AddRows();
    const std::thread::id caller = std::this_thread::get_id();
    const QString busy = QStringLiteral("The database is writing its last changes to the file; try again.");
    int calls = 0;
    int readInside = -1;
    QStringList refused;
    transaction.Commit([&] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        if (++calls > 1)
            return;
        readInside = file.Count(*file.database);
        refused << ErrorOf([&] { file.database->Execute(QStringLiteral("INSERT INTO Rows VALUES (1)")); })
                << ErrorOf([&] { file.database->BeginTrans(); })
                << ErrorOf([&] { file.database->Rollback(); })
                << ErrorOf([&] { file.database->CommitTrans(); });
    });
    EXPECT_GE(calls, 1);
    EXPECT_EQ(readInside, 200000);
    EXPECT_EQ(refused, QStringList(4, busy));
    EXPECT_EQ(file.database->TransactionDepth(), 0);
    file.database->Execute(QStringLiteral("INSERT INTO Rows VALUES (1)"));
    EXPECT_EQ(file.CountInFile(), 200001);
}

// Work that throws is not called again, and the commit still ends as committed; a nested level commits
// as a savepoint release, without the work.
TEST(CommitWhileWriting, WorkThatThrowsLeavesTheCommitWholeAndInnerLevelsDoNotCallIt) {
    File file;
    file.database->BeginTrans();
    file.database->BeginTrans();
    file.AddRows();
    int innerCalls = 0;
    file.database->CommitTrans([&] { ++innerCalls; });
    EXPECT_EQ(innerCalls, 0);
    EXPECT_EQ(file.database->TransactionDepth(), 1);
    int calls = 0;
    file.database->CommitTrans([&] {
        ++calls;
        throw std::runtime_error("the window closed");
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(file.database->TransactionDepth(), 0);
    EXPECT_EQ(file.CountInFile(), 200000);
}

// A commit that the engine refuses (here a deferred reference that points nowhere) fails on the caller's
// thread with the engine's message, and nothing of the transaction is kept.
TEST(CommitWhileWriting, ARefusedCommitFailsHereAndKeepsNothing) {
    File file;
    file.Run("PRAGMA foreign_keys = ON");
    file.Run("CREATE TABLE Parent (id INTEGER PRIMARY KEY)");
    file.Run("CREATE TABLE Child (parent INTEGER REFERENCES Parent(id) DEFERRABLE INITIALLY DEFERRED)");
    {
        Transaction transaction(*file.database);
        file.AddRows();
        file.Run("INSERT INTO Child VALUES (7)");
        int calls = 0;
        const QString error = ErrorOf([&] { transaction.Commit([&] { ++calls; }); });
        EXPECT_TRUE(error.contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive))
            << error.toStdString();
        EXPECT_GE(calls, 1);
    }
    EXPECT_EQ(file.database->TransactionDepth(), 0);
    EXPECT_EQ(file.Count(*file.database), 0);
    EXPECT_EQ(file.CountInFile(), 0);
}

} // namespace
} // namespace vorlanta::db
