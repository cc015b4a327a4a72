// A dynaset that reads its rows' values as they are first used gives what one that reads them as it
// opens gives: the same rows in the same order, the same values also after writes made since it opened,
// the same failure for a row deleted meanwhile, and edits that store as they do.

#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta::db {
namespace {

using test::ErrorOf;

const QString kPassword = QStringLiteral("k3y4t3st5only0000a");
const QString kQuery = QStringLiteral("SELECT * FROM Rows WHERE Name = ? ORDER BY Distance");
constexpr auto kLater = Database::RowValues::AtFirstUse;

// Every field of every row as the recordset gives it, row by row from the first.
std::vector<std::vector<Value>> Values(Recordset& rows) {
    std::vector<std::vector<Value>> values;
    for (int r = 0; r < rows.RecordCount(); ++r) {
        values.emplace_back();
        for (int f = 0; f < rows.FieldCount(); ++f)
            values.back().push_back(rows.RowField(r, f));
    }
    return values;
}

class RowValuesAtFirstUseTest : public ::testing::Test {
protected:
    void SetUp() override {
        database->CreateTable(TableDef{QStringLiteral("Rows"),
                                       {FieldDef{QStringLiteral("Name"), FieldType::Text, 20, true},
                                        FieldDef{QStringLiteral("Distance"), FieldType::Single, 0, true},
                                        FieldDef{QStringLiteral("Density"), FieldType::Single, 0, true}},
                                       {}});
        // Ties in the order (distance 5 three times), a row without a distance, rows of another name
        // (the name compared without regard to case) in between.
        const struct {
            const char* name;
            Value distance;
            Value density;
        } rows[] = {{"A", 5.0f, 1.0f},    {"b", 1.0f, 2.0f}, {"a", 5.0f, 3.0f}, {"A", Value(), 4.0f},
                    {"A", 2.5f, Value()}, {"B", 5.0f, 6.0f}, {"A", 5.0f, 7.0f}, {"A", 0.0f, 8.0f}};
        for (const auto& row : rows)
            database->Execute(QStringLiteral("INSERT INTO Rows VALUES (?, ?, ?)"),
                              {QString::fromLatin1(row.name), row.distance, row.density});
    }

    test::TempWorkingDirectory home;
    std::shared_ptr<Database> database =
        Database::Create(home.file("rows.db"), QString::fromLatin1(kGeneralLocale), kPassword);
};

TEST_F(RowValuesAtFirstUseTest, GivesTheRowsAndValuesOfTheRecordsetReadAtOnce) {
    auto atOnce = database->OpenRecordset(kQuery, {QStringLiteral("a")});
    auto later = database->OpenRecordset(kQuery, {QStringLiteral("a")}, kLater);
    ASSERT_EQ(atOnce->RecordCount(), 6);
    EXPECT_EQ(later->RecordCount(), 6);
    EXPECT_TRUE(later->Updatable());
    const auto expected = Values(*atOnce);
    EXPECT_EQ(Values(*later), expected);
    // Moving through it gives the same, field by name as by position.
    later->MoveFirst();
    for (const auto& row : expected) {
        ASSERT_FALSE(later->IsEof());
        EXPECT_EQ(later->Field(QStringLiteral("Density")), row[2]);
        later->MoveNext();
    }
    EXPECT_TRUE(later->IsEof());
    // Requery reads the rows again in the same manner.
    later->Requery();
    EXPECT_EQ(Values(*later), expected);
}

TEST_F(RowValuesAtFirstUseTest, WritesAndDeletionsSinceItOpenedShowAsInTheRecordsetReadAtOnce) {
    auto atOnce = database->OpenRecordset(kQuery, {QStringLiteral("A")});
    auto later = database->OpenRecordset(kQuery, {QStringLiteral("A")}, kLater);
    database->Execute(QStringLiteral("UPDATE Rows SET Density = Density * 10 WHERE Distance = 5"));
    database->Execute(QStringLiteral("DELETE FROM Rows WHERE Density = 8"));
    // The deleted row (distance 0) sorts second, after the one without a distance.
    for (Recordset* rows : {atOnce.get(), later.get()}) {
        rows->MoveFirst();
        rows->MoveNext();
        EXPECT_EQ(ErrorOf([&] { rows->Field(0); }), QStringLiteral("Record is deleted."));
        rows->MoveNext();
        EXPECT_TRUE(rows->Field(QStringLiteral("Density")).isNull()); // the row at 2.5
        rows->MoveNext();
        EXPECT_FLOAT_EQ(rows->Field(QStringLiteral("Density")).toFloat(), 10.0f);
    }
    // An edit through it stores, and both read the stored value.
    later->Edit();
    later->SetField(QStringLiteral("Density"), 0.5f);
    later->Update();
    for (Recordset* rows : {atOnce.get(), later.get()})
        EXPECT_FLOAT_EQ(rows->RowField(3, 2).toFloat(), 0.5f);
    EXPECT_FLOAT_EQ(database->OpenRecordset(QStringLiteral("SELECT Density FROM Rows WHERE rowid = 1"))
                        ->Field(0)
                        .toFloat(),
                    0.5f);
}

} // namespace
} // namespace vorlanta::db
