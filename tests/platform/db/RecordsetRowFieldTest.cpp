/*
 * Reads rows of an open recordset by position through RowField and checks that the current row and
 * any pending edit stay as they were. The fixture gives each test a fresh Items table of four
 * rows, opened through an index on Kol, so positions 0 to 3 hold a, b, c and d although they were
 * inserted as b, a, d, c. Names() joins the first field of all rows and so shows order and content
 * in one string. Some tests change rows through the recordset, others through the database beside
 * it, and the two differ in what happens to the positions.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/Database.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

// RowField: a read of any row of a recordset that leaves its current row, and a pending edit, alone.

namespace vorlanta::db {
namespace {

using test::ErrorOf;

const QString kPassword = QStringLiteral("k3i7m8pd2bnmj0645v");

FieldDef F(const char* name, FieldType type, int size = 0) {
    return FieldDef{QString::fromLatin1(name), type, size, true};
}

// Rows inserted out of index order; row 3 ("c") holds Null for Level.
class RecordsetRowFieldTest : public ::testing::Test {
protected:
    RecordsetRowFieldTest() {
        database = Database::Create(home.file("rows.db"), QString::fromLatin1(kGeneralLocale), kPassword);
        database->CreateTable(TableDef{
            QStringLiteral("Items"),
            {F("Name", FieldType::Text, 20), F("Level", FieldType::Single), F("Kol", FieldType::Integer)},
            {IndexDef{QStringLiteral("ByKol"), {QStringLiteral("Kol")}}}});
        const QString insert = QStringLiteral("INSERT INTO Items VALUES (?, ?, ?)");
        database->Execute(insert, {QStringLiteral("b"), 2.5f, 2});
        database->Execute(insert, {QStringLiteral("a"), 0.5f, 1});
        database->Execute(insert, {QStringLiteral("d"), -1.0f, 4});
        database->Execute(insert, {QStringLiteral("c"), Value(), 3});
        // Opened after the inserts, with ByKol setting the order: Kol 1, 2, 3, 4 gives a, b, c, d.
        table = database->OpenTable(QStringLiteral("Items"), QStringLiteral("ByKol"));
    }

    // Uses RowField alone and never moves the recordset, so a test can call it beyond the end or
    // in the middle of an edit without disturbing what it checks next.
    QString Names() const {
        QString names;
        for (int row = 0; row < table->RecordCount(); ++row)
            names += table->RowField(row, 0).toString();
        return names;
    }

    // Destroyed in reverse order: the recordset first, then this pointer to the database, and the
    // folder with the file last.
    test::TempWorkingDirectory home;
    std::shared_ptr<Database> database;
    std::unique_ptr<Recordset> table;
};

TEST_F(RecordsetRowFieldTest, ReadsEveryRowInTheRecordsetsOrderWithoutMovingTheCurrentRow) {
    table->MoveLast();
    table->MovePrevious(); // on "c", position 2
    EXPECT_EQ(Names(), QStringLiteral("abcd"));
    // Row and field both count from 0: row 1 is "b" and field 1 its Level.
    EXPECT_EQ(table->RowField(1, 1), Value(2.5f));
    EXPECT_TRUE(table->RowField(2, 1).isNull()); // Null stays Null, not 0
    EXPECT_EQ(table->RowField(3, 2), Value(4));
    EXPECT_EQ(table->AbsolutePosition(), 2);
    EXPECT_EQ(table->Field(0).toString(), QStringLiteral("c"));

    // Also from beyond either end, where the recordset has no current row.
    table->MoveLast();
    table->MoveNext();
    ASSERT_TRUE(table->IsEof());
    EXPECT_EQ(Names(), QStringLiteral("abcd"));
    EXPECT_TRUE(table->IsEof());
    table->MoveFirst();
    // One step before the first row, which leaves the recordset at BOF without a current row.
    table->MovePrevious();
    ASSERT_TRUE(table->BOF());
    EXPECT_EQ(table->RowField(0, 0).toString(), QStringLiteral("a"));
    EXPECT_TRUE(table->BOF());
}

TEST_F(RecordsetRowFieldTest, APendingEditIsNeitherSeenNorCancelled) {
    table->MoveFirst();
    table->Edit();
    // Kol is left alone, so the row keeps its place in the index and is still row 0 after Update.
    table->SetField(0, QStringLiteral("edited"));
    EXPECT_EQ(table->RowField(0, 0).toString(), QStringLiteral("a")); // the stored value, not the buffer
    EXPECT_EQ(table->editMode(), Recordset::EditMode::Edit);
    table->Update();
    EXPECT_EQ(table->RowField(0, 0).toString(), QStringLiteral("edited"));

    table->AddNew();
    table->SetField(0, QStringLiteral("new"));
    // Stored with Kol 0, the new row would sort ahead of all the others, so a leak from the buffer
    // would show at the front of Names().
    table->SetField(2, 0);
    EXPECT_EQ(Names(), QStringLiteral("editedbcd")); // the new row is not there before Update
    EXPECT_EQ(table->editMode(), Recordset::EditMode::AddNew);
}

TEST_F(RecordsetRowFieldTest, RowsWrittenOrDeletedElsewhereAreReadAsStored) {
    table->MoveFirst();
    EXPECT_EQ(table->RowField(1, 1), Value(2.5f)); // read once, so the next read is a re-read
    database->Execute(QStringLiteral("UPDATE Items SET Level = ? WHERE Name = ?"),
                      {7.25f, QStringLiteral("b")});
    EXPECT_EQ(table->RowField(1, 1), Value(7.25f));

    // Deleted beside the recordset, the row keeps its position: row 3 reports the deletion instead
    // of being out of range.
    database->Execute(QStringLiteral("DELETE FROM Items WHERE Name = ?"), {QStringLiteral("d")});
    EXPECT_EQ(ErrorOf([&] { table->RowField(3, 0); }), QStringLiteral("Record is deleted."));
    EXPECT_EQ(table->AbsolutePosition(), 0);
}

TEST_F(RecordsetRowFieldTest, AfterADeleteThePositionsAreThoseOfTheRowsLeft) {
    // Deleting through the recordset closes the gap instead: a, c and d move to positions 0, 1 and
    // 2, while the current position becomes -1.
    table->SetAbsolutePosition(1);
    table->Delete(); // "b"; the recordset stands on the deleted row until a move
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(Names(), QStringLiteral("acd"));
    EXPECT_EQ(table->AbsolutePosition(), -1);
}

TEST_F(RecordsetRowFieldTest, RowsAndFieldsOutOfRangeAreRefused) {
    struct Case {
        int row;
        int field;
        const char* error;
    };
    // The valid ranges are rows 0 to 3 and fields 0 to 2. A bad field is named by its number in
    // the message, a bad row is not.
    for (const Case& c : {
             Case{-1, 0, "Invalid argument."},
             Case{4, 0, "Invalid argument."}, // one past the last row
             Case{0, 3, "Item 3 not found in this collection."},
             Case{0, -1, "Item -1 not found in this collection."},
         }) {
        EXPECT_EQ(ErrorOf([&] { table->RowField(c.row, c.field); }), QString::fromLatin1(c.error))
            << c.row << ", " << c.field;
    }
    table->Close();
    // Row 0 and field 0 were valid before Close, so the error can only come from the closed
    // recordset.
    EXPECT_EQ(ErrorOf([&] { table->RowField(0, 0); }), QStringLiteral("Object invalid or no longer set."));
}

TEST_F(RecordsetRowFieldTest, ADynasetAndASnapshotReadTheirOwnOrder) {
    auto dynaset = database->OpenRecordset(QStringLiteral("SELECT * FROM Items ORDER BY Name DESC"));
    auto snapshot =
        database->OpenRecordset(QStringLiteral("SELECT Name, Kol * 10 AS K FROM Items ORDER BY Kol"));
    QString names;
    for (int row = 0; row < dynaset->RecordCount(); ++row)
        names += dynaset->RowField(row, 0).toString();
    EXPECT_EQ(names, QStringLiteral("dcba"));
    // Row 3 in the order of Kol is "d", whose computed column gives 4 * 10 = 40; the current row
    // stays the first.
    EXPECT_EQ(snapshot->RowField(3, 1).toLongLong(), 40);
    EXPECT_EQ(snapshot->AbsolutePosition(), 0);
}

} // namespace
} // namespace vorlanta::db
