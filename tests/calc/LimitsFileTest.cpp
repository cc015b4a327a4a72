/*
 * Runs CreateUserLimitsFile and LoadLimitTables on real database files in a temporary folder and
 * compares the results on disk and in state.Limits with expected rows. The fixture supplies the
 * folder, the state and MakeFile, which builds a good two-table file and lets a callback spoil it
 * before it is closed. The failure tests follow one order: make the file, read its bytes, fill the
 * tables with sentinels, load, then check message, sentinels, bytes and that the file is not left
 * open. Bytes and sentinels must be in place before the load, or the comparison afterwards proves
 * nothing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <functional>

#include "calc/LimitsFile.h"
#include "platform/db/Database.h"
#include "program/AppState.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

using db::FieldDef;
using db::FieldType;
using test::TempWorkingDirectory;

// Holds just the columns that differ between default rows. Fun is 0 throughout and Par2 to Par8
// are stored as null, so the test checks those without expected values here.
struct Row {
    float Fre, Lim, Par1;
};

// The default rows, written out from the ICNIRP bands by hand.
const std::vector<Row> kOcc = {
    {0.000001f, 0, 0}, {0.000008f, 20000, 0}, {0.000025f, 20000, 0}, {0.00082f, 0.5f, -1}, {0.065f, 610, 0},
    {1, 610, 0},       {10, 610, -1},         {400, 61, 0},          {2000, 3, 0.5f},      {1000000, 137, 0}};
// Both lists must stay in ascending Fre, because one test walks them beside the stored order and
// another beside the loaded order. The float suffixes matter too: the tests compare with
// EXPECT_EQ, so each literal must be the very single that comes back.
const std::vector<Row> kPub = {{0.000001f, 0, 0},    {0.000008f, 10000, 0}, {0.000025f, 10000, 0},
                               {0.0008f, 0.25f, -1}, {0.003f, 0.25f, -1},   {0.15f, 87, 0},
                               {1, 87, 0},           {10, 87, -0.5f},       {400, 28, 0},
                               {2000, 1.375f, 0.5f}, {1000000, 61, 0}};

// A limits table of our own making: `fields` of the eleven (or fewer), rows as SQL values.
db::TableDef LimitTable(const QString& name, int fieldCount = 11) {
    // The position of a name matters: index 2 must stay Fun, since the loop below picks the
    // Integer type by that index.
    const char* names[] = {"Fre",  "Lim",  "Fun",  "Par1", "Par2", "Par3",
                           "Par4", "Par5", "Par6", "Par7", "Par8"};
    db::TableDef table{name, {}, {}};
    // fieldCount may be at most 11, the length of names. With 4 the table gets Fre, Lim, Fun and
    // Par1, and so lacks Par2.
    for (int i = 0; i < fieldCount; ++i)
        table.fields.push_back(FieldDef{QString::fromLatin1(names[i]),
                                        i == 2 ? FieldType::Integer : FieldType::Single, 0, true});
    return table;
}

// Fills columns by position from the left, with at most five values. Four values such as {100, 2,
// 0, 0} give "INSERT INTO Pub (Fre,Lim,Fun,Par1) VALUES (?,?,?,?)", which leaves Par2 and the
// later columns null.
void AddRow(db::Database& database, const QString& table, const db::Params& values) {
    QStringList marks;
    for (std::size_t i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    const char* names[] = {"Fre", "Lim", "Fun", "Par1", "Par2"};
    QStringList fields;
    for (std::size_t i = 0; i < values.size(); ++i)
        fields << QString::fromLatin1(names[i]);
    // SQL can bind values but not table or column names, so the names go into the text while the
    // numbers travel through the question marks.
    database.Execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.join(u','), marks.join(u',')),
        values);
}

// GoogleTest builds a new fixture for each test, so the folder and the tables in force start
// afresh and file names need to be unique only within one test.
class LimitsFileTest : public ::testing::Test {
protected:
    TempWorkingDirectory home;
    AppState state;
    // Fixed once in SetUp. A test that later points WorkingDirectory elsewhere still finds the
    // first file through this path.
    std::filesystem::path defaultFile;

    void SetUp() override {
        state.Settings.WorkingDirectory = home.path();
        // The literal name pins kUserLimitsFileName: if the constant changed, the tests would look
        // here for a file that was created under another name.
        defaultFile = home.path() / "UserLimits.def";
    }

    // A limits file with good Pub and Occ tables; `change` spoils it.
    std::filesystem::path MakeFile(const char* name, const std::function<void(db::Database&)>& change = {}) {
        const auto path = home.path() / name;
        auto database = db::Database::Create(path, QString::fromLatin1(db::kGeneralLocale),
                                             state.Settings.DatabasePassword);
        database->CreateTable(LimitTable(QStringLiteral("Pub")));
        database->CreateTable(LimitTable(QStringLiteral("Occ")));
        // Four values leave Par2 null in Pub, while the Occ row sets it to 1. The loading tests
        // thus meet both an empty and a filled Par2.
        AddRow(*database, QStringLiteral("Pub"), {100.0f, 2.0f, 0, 0.0f});
        AddRow(*database, QStringLiteral("Occ"), {100.0f, 4.0f, 0, 0.0f, 1.0f});
        // An empty std::function converts to false, so a call without `change` yields the good
        // file. The callback runs after both rows exist and may therefore delete, update or drop
        // what it finds.
        if (change)
            change(*database);
        // Closing before the return lets callers read the finished bytes, and keeps this handle
        // out of their later IsFileOpen checks.
        database->Close();
        return path;
    }

    // Tables in force before a load, which a failed load must leave whole.
    void FillSentinels() {
        // No number occurs twice across the sentinels, so a row from the wrong table or place
        // shows. They also differ from MakeFile's rows: a loaded Pub has one row instead of two,
        // and a loaded Occ starts at Fre 100 instead of 11.
        state.Limits.PublicLimitTable = {LimitRow{1, 2, 3, 4, 5}, LimitRow{6, 7, 8, 9, 10}};
        state.Limits.PublicLimitRows = 2;
        state.Limits.OccupationalLimitTable = {LimitRow{11, 12, 13, 14, 15}};
        state.Limits.OccupationalLimitRows = 1;
    }

    // A failing ASSERT leaves only this helper, not the calling test. That is enough to keep the
    // indexing after each size check within bounds.
    void ExpectSentinels() {
        ASSERT_EQ(state.Limits.PublicLimitRows, 2);
        ASSERT_EQ(state.Limits.PublicLimitTable.size(), 2u);
        EXPECT_EQ(state.Limits.PublicLimitTable[1].Par2, 10.0f);
        ASSERT_EQ(state.Limits.OccupationalLimitRows, 1);
        ASSERT_EQ(state.Limits.OccupationalLimitTable.size(), 1u);
        EXPECT_EQ(state.Limits.OccupationalLimitTable[0].Fre, 11.0f);
    }
};

// Reads the file through the database layer rather than through LoadLimitTables, so that stored
// types, nulls and row order are checked apart from any conversion by the loader.
TEST_F(LimitsFileTest, DefaultFileHoldsTheIcnirpRows) {
    CreateUserLimitsFile(state.Settings.WorkingDirectory / kUserLimitsFileName,
                         state.Settings.DatabasePassword);
    EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"UserLimits.def"}); // no temporary left
    // A plain SQLite file begins with this text, so its absence shows that the file was not
    // written in the open format.
    EXPECT_FALSE(ReadBytes(defaultFile).startsWith("SQLite format 3"));

    auto database = db::Database::Open(defaultFile, state.Settings.DatabasePassword);
    // Comparing vectors checks the order as well: Pub must be listed before Occ.
    EXPECT_EQ(database->TableNames(), (std::vector<QString>{QStringLiteral("Pub"), QStringLiteral("Occ")}));
    for (const auto& [table, expected] : {std::pair{"Occ", &kOcc}, std::pair{"Pub", &kPub}}) {
        SCOPED_TRACE(table);
        const db::TableDef definition = database->TableDefinition(QString::fromLatin1(table));
        ASSERT_EQ(definition.fields.size(), 11u);
        EXPECT_EQ(definition.fields[2].type, FieldType::Integer); // Fun
        for (std::size_t i = 0; i < 11; ++i) {
            if (i != 2) {
                EXPECT_EQ(definition.fields[i].type, FieldType::Single) << i;
            }
        }
        auto rows = database->OpenTable(QString::fromLatin1(table)); // stored order
        // The count must hold before the walk below, which moves one record for each expected row
        // and has no end check of its own.
        ASSERT_EQ(rows->RecordCount(), static_cast<int>(expected->size()));
        for (const Row& row : *expected) {
            // Exact comparison works because a single widened to a double and narrowed again gives
            // the same single.
            EXPECT_EQ(rows->Field(QStringLiteral("Fre")).toFloat(), row.Fre);
            EXPECT_EQ(rows->Field(QStringLiteral("Lim")).toFloat(), row.Lim);
            EXPECT_EQ(rows->Field(QStringLiteral("Par1")).toFloat(), row.Par1);
            EXPECT_EQ(rows->Field(QStringLiteral("Fun")).toInt(), 0);
            // These must be null, not 0. The loader reads an empty Par2 as 0, so
            // LoadsTheDefaultFile could not tell the two apart.
            for (int par = 2; par <= 8; ++par)
                EXPECT_TRUE(rows->Field(QStringLiteral("Par%1").arg(par)).isNull()) << par;
            rows->MoveNext();
        }
    }
}

TEST_F(LimitsFileTest, CreateNeverReplacesAnExistingFile) {
    {
        // The enclosing braces destroy the QFile, which flushes and closes it, before
        // CreateUserLimitsFile meets the path.
        QFile file(QString::fromStdString(defaultFile.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }
    EXPECT_EQ(ErrorOf([&] {
                  CreateUserLimitsFile(state.Settings.WorkingDirectory / kUserLimitsFileName,
                                       state.Settings.DatabasePassword);
              }),
              QStringLiteral("Database already exists."));
    EXPECT_EQ(ReadBytes(defaultFile), QByteArray("the user's own file"));
    // The refused creation must leave no temporary file behind either.
    EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"UserLimits.def"});

    // With a folder that does not exist, creation must fail and must not make the folder on its
    // way.
    state.Settings.WorkingDirectory = home.path() / "gone";
    EXPECT_FALSE(ErrorOf([&] {
                     CreateUserLimitsFile(state.Settings.WorkingDirectory / kUserLimitsFileName,
                                          state.Settings.DatabasePassword);
                 }).isEmpty());
    EXPECT_FALSE(std::filesystem::exists(state.Settings.WorkingDirectory));
}

TEST_F(LimitsFileTest, LoadsTheDefaultFile) {
    CreateUserLimitsFile(state.Settings.WorkingDirectory / kUserLimitsFileName,
                         state.Settings.DatabasePassword);
    // Filling the tables first shows that a load replaces rows instead of appending: with the
    // sentinels kept, the counts would be 13 and 11, not 11 and 10.
    FillSentinels();
    LoadLimitTables(state.Limits, defaultFile, state.Settings.DatabasePassword);
    ASSERT_EQ(state.Limits.PublicLimitRows, 11);
    ASSERT_EQ(state.Limits.OccupationalLimitRows, 10);
    ASSERT_EQ(state.Limits.PublicLimitTable.size(), 11u);
    ASSERT_EQ(state.Limits.OccupationalLimitTable.size(), 10u);
    for (std::size_t i = 0; i < kPub.size(); ++i) {
        EXPECT_EQ(state.Limits.PublicLimitTable[i].Fre, kPub[i].Fre) << i;
        EXPECT_EQ(state.Limits.PublicLimitTable[i].Lim, kPub[i].Lim) << i;
        EXPECT_EQ(state.Limits.PublicLimitTable[i].Par1, kPub[i].Par1) << i;
        EXPECT_EQ(state.Limits.PublicLimitTable[i].Fun, 0.0f) << i;
        EXPECT_EQ(state.Limits.PublicLimitTable[i].Par2, 0.0f) << i; // stored empty
    }
    for (std::size_t i = 0; i < kOcc.size(); ++i) {
        EXPECT_EQ(state.Limits.OccupationalLimitTable[i].Fre, kOcc[i].Fre) << i;
        EXPECT_EQ(state.Limits.OccupationalLimitTable[i].Lim, kOcc[i].Lim) << i;
    }
    EXPECT_EQ(state.Limits.OccupationalLimitTable[3].Fre, 0.00082f); // the nearest single to 0.00082
    EXPECT_FALSE(db::Database::IsFileOpen(defaultFile));
}

TEST_F(LimitsFileTest, RowsComeInAscendingFrequencyWithFunCarried) {
    const auto path = MakeFile("mixed.def", [](db::Database& database) {
        // Removes the row that MakeFile added, so the four rows below are the whole table.
        database.Execute(QStringLiteral("DELETE FROM Pub"));
        // Rows go in as 2000, 10, 400, 0.15, which is neither ascending nor descending, so neither
        // the stored order nor its reverse gives the expected result.
        AddRow(database, QStringLiteral("Pub"), {2000.0f, 1.375f, 7, 0.5f, 3.0f});
        AddRow(database, QStringLiteral("Pub"), {10.0f, 87.0f, 0, -0.5f});
        // Par2 is given as an explicit null here and left out in the row for 10. Both must load as
        // 0.
        AddRow(database, QStringLiteral("Pub"), {400.0f, 28.0f, 2, 0.0f, db::Value()});
        AddRow(database, QStringLiteral("Pub"), {0.15f, 87.0f, 0, 0.0f, -1.5f});
    });
    LoadLimitTables(state.Limits, path, state.Settings.DatabasePassword);
    ASSERT_EQ(state.Limits.PublicLimitRows, 4);
    const float fre[] = {0.15f, 10.0f, 400.0f, 2000.0f};
    // Listed in sorted order, so each Fun must have moved with its own row: 7 was inserted first
    // and comes last, beside 2000.
    const float fun[] = {0.0f, 0.0f, 2.0f, 7.0f};
    const float par2[] = {-1.5f, 0.0f, 0.0f, 3.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(state.Limits.PublicLimitTable[i].Fre, fre[i]) << i;
        EXPECT_EQ(state.Limits.PublicLimitTable[i].Fun, fun[i]) << i;
        EXPECT_EQ(state.Limits.PublicLimitTable[i].Par2, par2[i]) << i;
    }
    EXPECT_EQ(state.Limits.OccupationalLimitRows, 1);
    EXPECT_EQ(state.Limits.OccupationalLimitTable[0].Par2, 1.0f);

    // A table without rows loads as no rows.
    const auto empty = MakeFile(
        "empty.def", [](db::Database& database) { database.Execute(QStringLiteral("DELETE FROM Occ")); });
    // A second load into the same state must shrink the tables: Pub goes from four rows to one and
    // Occ from one to none. An empty table is a success, so the old Occ row must not survive.
    LoadLimitTables(state.Limits, empty, state.Settings.DatabasePassword);
    EXPECT_EQ(state.Limits.OccupationalLimitRows, 0);
    EXPECT_TRUE(state.Limits.OccupationalLimitTable.empty());
    EXPECT_EQ(state.Limits.PublicLimitRows, 1);
}

// Cases that spoil Occ matter as much as those that spoil Pub. A load that stored one table before
// it had read the other would pass some cases and fail here on the sentinels.
TEST_F(LimitsFileTest, FailedLoadsLeaveTheTablesInForce) {
    // The returned callback runs later, inside MakeFile, so it captures by copy. The copied
    // pointers stay valid because they point to string literals.
    const auto emptyField = [](const char* table, const char* field) {
        return [=](db::Database& database) {
            // There is no WHERE, so every row is changed, which here means the one row from
            // MakeFile. Par2 is not among the cases because null is allowed there.
            database.Execute(QStringLiteral("UPDATE %1 SET %2 = NULL")
                                 .arg(QString::fromLatin1(table), QString::fromLatin1(field)));
        };
    };
    struct Case {
        const char* name;
        // A function rather than a path, so each file is made inside the loop, just before its own
        // load.
        std::function<std::filesystem::path()> make;
    };
    const std::vector<Case> cases = {
        {"empty Fre", [&] { return MakeFile("a.def", emptyField("Pub", "Fre")); }},
        {"empty Lim", [&] { return MakeFile("b.def", emptyField("Occ", "Lim")); }},
        {"empty Fun", [&] { return MakeFile("c.def", emptyField("Occ", "Fun")); }},
        {"empty Par1", [&] { return MakeFile("d.def", emptyField("Pub", "Par1")); }},
        {"no Occ table",
         [&] { return MakeFile("e.def", [](db::Database& d) { d.DropTable(QStringLiteral("Occ")); }); }},
        {"no Pub table",
         [&] { return MakeFile("f.def", [](db::Database& d) { d.DropTable(QStringLiteral("Pub")); }); }},
        {"four fields",
         [&] {
             return MakeFile("g.def", [](db::Database& d) {
                 d.DropTable(QStringLiteral("Occ"));
                 // The new Occ table has no rows, so the failure must come from the missing Par2
                 // column and not from a bad value. An empty table with all columns loads without
                 // error.
                 d.CreateTable(LimitTable(QStringLiteral("Occ"), 4));
             });
         }},
        {"missing file", [&] { return home.path() / "absent.def"; }},
        {"text file",
         [&] {
             const auto path = home.path() / "text.def";
             QFile file(QString::fromStdString(path.string()));
             file.open(QIODevice::WriteOnly);
             file.write("Fre;Lim;Fun\r\n1;2;3\r\n");
             return path;
         }},
        {"random whole pages",
         [&] {
             const auto path = home.path() / "random.def";
             QFile file(QString::fromStdString(path.string()));
             file.open(QIODevice::WriteOnly);
             QByteArray bytes(2048, '\0');
             // The formula gives the same bytes in every run, starting with 13 and 151, so a
             // failure can be repeated.
             for (int i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
             file.write(bytes);
             return path;
         }},
        {"other password",
         [&] {
             const auto path = home.path() / "other.def";
             // The database object is a temporary that is destroyed at the end of this statement,
             // before the file is read and loaded.
             db::Database::Create(path, QString::fromLatin1(db::kGeneralLocale),
                                  QStringLiteral("zzzzzzzzzzzzzzzzzz"))
                 ->CreateTable(LimitTable(QStringLiteral("Pub")));
             return path;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = c.make();
        const QByteArray before = ReadBytes(path);
        FillSentinels();
        const QString message =
            ErrorOf([&] { LoadLimitTables(state.Limits, path, state.Settings.DatabasePassword); });
        // Only the presence of a message is required, since the causes range from a missing file
        // to a null field. Exact wording is checked for damaged numbers further down.
        EXPECT_FALSE(message.isEmpty());
        ExpectSentinels();
        // A failed load must not write to the file, not even to one it cannot read as a database.
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_FALSE(db::Database::IsFileOpen(path));
    }
}

// A Pub table made with raw DDL, so that its columns may have any declared type, holding `rows`.
std::function<void(db::Database&)> RawPub(const char* columns, const std::vector<db::Params>& rows) {
    // Copies `rows` into the callback, because the caller's vector need not outlive this function.
    // Each row needs exactly five values, one for each mark in the INSERT.
    return [=](db::Database& database) {
        database.DropTable(QStringLiteral("Pub"));
        // The declared type decides what SQLite keeps: "12.5" put into a REAL column would turn
        // into a number, while a TEXT column leaves it as text.
        database.Execute(QStringLiteral("CREATE TABLE Pub (%1)").arg(QLatin1String(columns)));
        for (const db::Params& row : rows)
            database.Execute(QStringLiteral("INSERT INTO Pub VALUES (?, ?, ?, ?, ?)"), row);
    };
}

// Damaged numbers fail the whole load, which names the table, the field and the row (in ascending Fre).
TEST_F(LimitsFileTest, DamagedNumbersFailTheLoadNamingTableFieldAndRow) {
    // A null Par2 is valid, so it adds no second fault to a case that tests another field.
    const db::Value empty;
    struct Case {
        const char* name;
        const char* columns;
        std::vector<db::Params> rows;
        const char* message;
    };
    // In the 1e300 case the bad row is inserted first, yet the message must say row 2, because 100
    // sorts before it. The limit lies near 3.4028e38, so 3.5e38 is a good double that no longer
    // fits a single. Occ stays sound in all cases, so the message must name Pub.
    const std::vector<Case> cases = {
        {"text in Fre",
         "Fre TEXT, Lim REAL, Fun INTEGER, Par1 REAL, Par2 REAL",
         {{QStringLiteral("abc"), 2.0, 0, 0.0, empty}},
         "The limits table 'Pub' has a value that is not a number in field 'Fre' of row 1."},
        {"a number stored as text is text all the same",
         "Fre REAL, Lim TEXT, Fun INTEGER, Par1 REAL, Par2 REAL",
         {{100.0, QStringLiteral("12.5"), 0, 0.0, empty}},
         "The limits table 'Pub' has a value that is not a number in field 'Lim' of row 1."},
        {"text in Par2, which may only be empty",
         "Fre REAL, Lim REAL, Fun INTEGER, Par1 REAL, Par2 TEXT",
         {{100.0, 2.0, 0, 0.0, QStringLiteral("x")}},
         "The limits table 'Pub' has a value that is not a number in field 'Par2' of row 1."},
        {"1e300 is infinite in single precision; row 2 in ascending Fre",
         "Fre DOUBLE, Lim REAL, Fun INTEGER, Par1 REAL, Par2 REAL",
         {{1e300, 2.0, 0, 0.0, empty}, {100.0, 2.0, 0, 0.0, empty}},
         "The limits table 'Pub' has a number too large for single precision in field 'Fre' of row 2."},
        {"-1e300 in Par2",
         "Fre REAL, Lim REAL, Fun INTEGER, Par1 REAL, Par2 DOUBLE",
         {{100.0, 2.0, 0, 0.0, -1e300}},
         "The limits table 'Pub' has a number too large for single precision in field 'Par2' of row 1."},
        {"just above the largest single",
         "Fre REAL, Lim DOUBLE, Fun INTEGER, Par1 REAL, Par2 REAL",
         {{100.0, 3.5e38, 0, 0.0, empty}},
         "The limits table 'Pub' has a number too large for single precision in field 'Lim' of row 1."},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder, so each needs a file name of its own; the case names are
        // sentences and serve only for the trace.
        const std::string name = "damaged" + std::to_string(++file) + ".def";
        const auto path = MakeFile(name.c_str(), RawPub(c.columns, c.rows));
        const QByteArray before = ReadBytes(path);
        FillSentinels();
        const QString message =
            ErrorOf([&] { LoadLimitTables(state.Limits, path, state.Settings.DatabasePassword); });
        // Converting both sides to std::string compares the characters rather than pointers and
        // prints readable text on failure.
        EXPECT_EQ(message.toStdString(), std::string(c.message));
        ExpectSentinels();
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_FALSE(db::Database::IsFileOpen(path));
    }
}

// Numbers load from any numeric column type, up to the largest single-precision value.
TEST_F(LimitsFileTest, NumbersOfEveryNumericColumnTypeLoad) {
    // The row for 400 is inserted before the row for 100, so sorting must also work on an INTEGER
    // Fre column.
    const auto path =
        MakeFile("types.def", RawPub("Fre INTEGER, Lim DOUBLE, Fun INTEGER, Par1 REAL, Par2 DOUBLE",
                                     {{400, 3.4e38, 1, -1.0, db::Value()}, {100, 2.5, 0, 0.5, 1e-3}}));
    LoadLimitTables(state.Limits, path, state.Settings.DatabasePassword);
    ASSERT_EQ(state.Limits.PublicLimitRows, 2);
    const LimitRow& first = state.Limits.PublicLimitTable[0];
    const LimitRow& second = state.Limits.PublicLimitTable[1];
    EXPECT_EQ(first.Fre, 100.0f);
    EXPECT_EQ(first.Lim, 2.5f);
    EXPECT_EQ(first.Par1, 0.5f);
    // 1e-3 is stored as a double and must be narrowed to the nearest single, which is what 0.001f
    // denotes.
    EXPECT_EQ(first.Par2, 0.001f);
    EXPECT_EQ(second.Fre, 400.0f);
    // 3.4e38 lies just below the largest single, about 3.4028e38, and so must load, whereas 3.5e38
    // fails in the test above.
    EXPECT_EQ(second.Lim, 3.4e38f);
    EXPECT_EQ(second.Fun, 1.0f);
    EXPECT_EQ(second.Par2, 0.0f);
}

} // namespace
} // namespace vorlanta
