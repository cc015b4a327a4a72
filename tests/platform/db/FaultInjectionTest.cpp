#include <gtest/gtest.h>

#include <functional>

#include "platform/db/Database.h"
#include "platform/db/FaultInjection.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta::db {
namespace {

using test::ErrorOf;

const QString kPassword = QStringLiteral("k3y4t3st5only0000a");

FieldDef F(const char* name, FieldType type, int size = 0) {
    return FieldDef{QString::fromLatin1(name), type, size, true};
}

// Every table with every row, as text, so that a rolled-back command can be compared with the state
// before it.
QString Dump(Database& database) {
    QString dump;
    for (const QString& table : database.TableNames()) {
        dump += table + QLatin1Char(':');
        auto rows = database.OpenTable(table);
        for (int r = 0; r < rows->RecordCount(); ++r) {
            rows->SetAbsolutePosition(r);
            for (int i = 0; i < rows->FieldCount(); ++i)
                dump += QLatin1Char(' ') + rows->Field(i).toString();
            dump += QLatin1Char(';');
        }
        dump += QLatin1Char('\n');
    }
    return dump;
}

class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = Database::Create(home.file("faults.db"), QString::fromLatin1(kGeneralLocale), kPassword);
        database->CreateTable(TableDef{
            QStringLiteral("Items"), {F("Name", FieldType::Text, 20), F("Kol", FieldType::Integer)}, {}});
        for (int k = 1; k <= 3; ++k)
            database->Execute(QStringLiteral("INSERT INTO Items VALUES (?, ?)"),
                              {QStringLiteral("item %1").arg(k), k});
        before = Dump(*database);
    }

    // A command of six writes of every kind in one transaction.
    void RunCommand() {
        Transaction transaction(*database);
        database->Execute(QStringLiteral("UPDATE Items SET Kol = Kol + 10"));
        auto rows = database->OpenTable(QStringLiteral("Items"));
        rows->AddNew();
        rows->SetField(QStringLiteral("Name"), QStringLiteral("added"));
        rows->Update();
        rows->MoveFirst();
        rows->Edit();
        rows->SetField(QStringLiteral("Name"), QStringLiteral("edited"));
        rows->Update();
        rows->MoveLast();
        rows->Delete();
        database->CreateTable(TableDef{QStringLiteral("Extra"), {F("X", FieldType::Long)}, {}});
        database->Execute(QStringLiteral("INSERT INTO Extra VALUES (1)"));
        transaction.Commit();
    }

    test::TempWorkingDirectory home;
    std::shared_ptr<Database> database;
    QString before;
};

TEST_F(FaultInjectionTest, AWriteThatFailsMidwayRollsTheWholeTransactionBack) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        faults::Injection injection;
        injection.FailWrite(n);
        EXPECT_EQ(ErrorOf([&] { RunCommand(); }), QStringLiteral("Disk or network error."));
        EXPECT_EQ(injection.writesInTransactions(), n) << "the writes after the failing one did not run";
        EXPECT_EQ(database->TransactionDepth(), 0);
        EXPECT_EQ(Dump(*database), before);
    }
    // With no fault the same command runs whole; writes outside a transaction are not counted.
    faults::Injection injection;
    database->Execute(QStringLiteral("UPDATE Items SET Kol = Kol"));
    EXPECT_EQ(injection.writesInTransactions(), 0);
    RunCommand();
    EXPECT_EQ(injection.writesInTransactions(), 6);
    EXPECT_NE(Dump(*database), before);
}

TEST_F(FaultInjectionTest, AFailureThatEndsTheTransactionRefusesTheWritesAfterIt) {
    faults::Injection injection;
    injection.FailWrite(2, true);
    {
        Transaction transaction(*database);
        database->Execute(QStringLiteral("DELETE FROM Items WHERE Kol = 1"));
        EXPECT_EQ(ErrorOf([&] { database->Execute(QStringLiteral("DELETE FROM Items WHERE Kol = 2")); }),
                  QStringLiteral("Disk or network error."));
        // Run on, each of these would be committed alone and outlive the caller's rollback.
        EXPECT_EQ(ErrorOf([&] { database->Execute(QStringLiteral("DELETE FROM Items")); }),
                  QStringLiteral("The transaction was rolled back after an error."));
    }
    EXPECT_EQ(Dump(*database), before);
    database->Execute(QStringLiteral("DELETE FROM Items WHERE Kol = 3"));
    EXPECT_EQ(database->OpenTable(QStringLiteral("Items"))->RecordCount(), 2);
}

} // namespace
} // namespace vorlanta::db
