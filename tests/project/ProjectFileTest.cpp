/*
 * Checks the layout and first rows of newly created project databases, and how the database layer
 * treats full, shared, wrong or damaged input. The expected layout is a table written out by hand,
 * and each definition read back is turned into the same short notation, so that a difference shows
 * up as text. Every test works in a temporary folder of its own, writes its file through
 * CreateProjectDatabase or the project builder, then opens it again through db::Database to see
 * what was stored. The refusal and damage tests also take the file's bytes before the failing call
 * and compare them afterwards, since a failure must leave the file as it was.
 */
#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <filesystem>

#include "platform/db/Database.h"
#include "program/AppState.h"
#include "project/ProjectFile.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

using db::FieldType;
using test::TempWorkingDirectory;

// The layout of a project file written out by hand: "name:type" with T<n> = Text(n), S = Single,
// D = Double, I = Integer, L = Long.
struct ExpectedTable {
    const char* name;
    std::vector<const char*> fields;
};

// Order counts here: tables and fields are compared as ordered lists, and another test reads
// Systems by position. Counting from 0, Description is 1, TypeSystem 2, VRPfile 27, Downtilt 34
// and Kolejnosc 35, so a field put in the middle shifts those numbers.
const std::vector<ExpectedTable> kLayout = {
    {"GeneralData",
     {"PointHeight:S", "PointFrom:S", "PointTo:S", "PointStep:S", "Pkt1X:S", "Pkt1Y:S", "Pkt2X:S", "Pkt2Y:S",
      "LimitsFile:T255", "GeoN:D", "GeoE:D", "SqDim:D", "StCal:D"}},
    {"Systems", {"System name:T20", "Description:T255", "TypeSystem:T25", "Pnad:S",       "Fnad:S",
                 "TluJed:S",        "DlugFid:S",        "TluDod:S",       "TluCalk:S",    "ZyskMax:S",
                 "ERP:S",           "ERP_TV:S",         "Hfi:S",          "Vteta:S",      "FF:S",
                 "hant:S",          "hodb:S",           "OdlPoziom:S",    "alfa:S",       "KatPio:S",
                 "Odleglosc:S",     "FM_E:S",           "FM_S:S",         "E_7V:S",       "S_01W:S",
                 "AverageTrans:S",  "MaxSizeAntenna:S", "VRPfile:T255",   "ThermalPub:S", "ThermalOcc:S",
                 "OdlX:S",          "OdlY:S",           "Azymut:S",       "KierObl:S",    "Downtilt:S",
                 "Kolejnosc:I"}},
    {"Systems2",
     {"Systemname:T20", "Hfi:S", "Vteta:S", "FF:S", "OdlPoziom:S", "alfa:S", "KatPio:S", "Odleglosc:S",
      "FM_E:S", "FM_S:S", "E_7V:S", "S_01W:S", "ThermalPub:S", "ThermalOcc:S", "KierObl:S"}},
    {"HRP_VRP_header",
     {"Kol:I", "Antena_name:T100", "Antena_heigth:S", "Antena_gain:S", "Horizontal_beam:S", "Vertical_beam:S",
      "Downtilt:S", "Frequency:S"}},
    {"HRP_VRP", {"Kol:I", "Kol_rek:L", "HRP_Angle:S", "VRP_Angle:S", "F_value:S"}},
};

// Gives a field in the notation of kLayout, so a Text field of size 20 called "System name"
// becomes "System name:T20". Only Text carries its size. A type outside the notation gives ":?",
// which matches no entry in the layout and so fails the comparison.
QString Describe(const db::FieldDef& field) {
    switch (field.type) {
    case FieldType::Text:
        return QStringLiteral("%1:T%2").arg(field.name).arg(field.size);
    case FieldType::Single:
        return field.name + QStringLiteral(":S");
    case FieldType::Double:
        return field.name + QStringLiteral(":D");
    case FieldType::Integer:
        return field.name + QStringLiteral(":I");
    case FieldType::Long:
        return field.name + QStringLiteral(":L");
    default:
        return field.name + QStringLiteral(":?");
    }
}

// GoogleTest builds a new fixture for each test, so no file passes from one test to the next. home
// has to be declared before path, because members are initialised in order of declaration and path
// is made from home. path is only a name until a test writes the file.
class ProjectFileTest : public ::testing::Test {
protected:
    TempWorkingDirectory home;
    QString password = DefaultDatabasePassword();
    std::filesystem::path path = home.file("site.exp");
};

TEST_F(ProjectFileTest, NewFileHasTheFiveTablesFieldForField) {
    CreateProjectDatabase(path, password);
    EXPECT_FALSE(db::Database::IsFileOpen(path)); // created and closed
    auto database = db::Database::Open(path, password);

    std::vector<QString> expectedNames;
    for (const auto& table : kLayout)
        expectedNames.push_back(QString::fromLatin1(table.name));
    // Compares the whole list, so an extra table or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(database->TableNames(), expectedNames);

    for (const auto& table : kLayout) {
        SCOPED_TRACE(table.name);
        const db::TableDef read = database->TableDefinition(QString::fromLatin1(table.name));
        std::vector<QString> fields;
        for (const auto& field : read.fields) {
            fields.push_back(Describe(field));
            EXPECT_TRUE(field.allowZeroLength);
        }
        std::vector<QString> expected(table.fields.begin(), table.fields.end());
        EXPECT_EQ(fields, expected);
        // The definitions the upgrade works from say the same.
        std::vector<QString> defined;
        // The same expected list is held against two sources: the definition read back from the
        // file, and the one ProjectTableDef gives in memory. If only one of them changes, one of
        // the two comparisons fails.
        for (const auto& field : ProjectTableDef(QString::fromLatin1(table.name)).fields)
            defined.push_back(Describe(field));
        EXPECT_EQ(defined, expected);
        const bool isSystems = QLatin1String(table.name) == QLatin1String("Systems");
        // This must be an ASSERT: it ends the test when the index is missing, before indexes[0] is
        // read from an empty list.
        ASSERT_EQ(read.indexes.size(), isSystems ? 1u : 0u);
        if (isSystems) {
            EXPECT_EQ(read.indexes[0].name, QStringLiteral("Kolejka"));
            EXPECT_EQ(read.indexes[0].fields, std::vector<QString>{QStringLiteral("Kolejnosc")});
            // The index orders the sources but must not be unique, since two sources may carry the
            // same Kolejnosc.
            EXPECT_FALSE(read.indexes[0].unique);
        }
    }
}

TEST_F(ProjectFileTest, NewFileStartsWithItsFirstRows) {
    CreateProjectDatabase(path, password);
    auto database = db::Database::Open(path, password);

    auto general = database->OpenTable(QStringLiteral("GeneralData"));
    ASSERT_EQ(general->RecordCount(), 1);
    struct Value {
        const char* field;
        double expected;
    };
    // The expected values are whole numbers that a single holds exactly, so comparing them as
    // doubles needs no tolerance. GeoN and LimitsFile are left out of the list and checked below,
    // where their type or their emptiness matters.
    for (const Value& v : std::vector<Value>{{"PointHeight", 0},
                                             {"PointFrom", 0},
                                             {"PointTo", 0},
                                             {"PointStep", 0},
                                             {"Pkt1X", 0},
                                             {"Pkt1Y", 0},
                                             {"Pkt2X", 0},
                                             {"Pkt2Y", 1},
                                             {"GeoE", 0},
                                             {"SqDim", 100},
                                             {"StCal", 1}}) {
        const db::Value read = general->Field(QString::fromLatin1(v.field));
        // A NULL also converts to 0, so without this check an unset field would pass for a stored
        // zero.
        EXPECT_FALSE(read.isNull()) << v.field;
        EXPECT_EQ(read.toDouble(), v.expected) << v.field;
    }
    EXPECT_EQ(general->Field(QStringLiteral("GeoN")).typeId(), QMetaType::Double);
    EXPECT_EQ(general->Field(QStringLiteral("GeoN")).toDouble(), 51.477); // a double, not rounded to single
    EXPECT_EQ(general->Field(QStringLiteral("Pkt2Y")).typeId(), QMetaType::Float);
    // An empty text and a NULL both read as an empty QString, so the comparison on the next line
    // cannot tell them apart. This check is what shows that the field was really set.
    EXPECT_FALSE(general->Field(QStringLiteral("LimitsFile")).isNull());
    EXPECT_EQ(general->Field(QStringLiteral("LimitsFile")).toString(), QString());

    auto sources = database->OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
    ASSERT_EQ(sources->RecordCount(), 1);
    EXPECT_EQ(sources->Field(QStringLiteral("System name")).toString(), QStringLiteral("New source 1"));
    EXPECT_EQ(sources->Field(QStringLiteral("Kolejnosc")).toInt(), 1);
    // Runs over the fields between the name at 0 and Kolejnosc at 35, which are both checked by
    // name above. The three text fields start as NULL, while the singles from Pnad at 3 to
    // Downtilt at 34 start as a stored 0.
    for (int position = 1; position <= 34; ++position) {
        const db::Value read = sources->Field(position);
        if (position == 1 || position == 2 || position == 27) {
            EXPECT_TRUE(read.isNull()) << position; // Description, TypeSystem, VRPfile
        } else if (position >= 3) {
            EXPECT_FALSE(read.isNull()) << position;
            EXPECT_EQ(read.toFloat(), 0.0f) << position;
        }
    }
    for (const char* table : {"Systems2", "HRP_VRP_header", "HRP_VRP"})
        EXPECT_EQ(database->OpenTable(QString::fromLatin1(table))->RecordCount(), 0) << table;
}

// Fills text fields exactly to their limits, shows that one character more is refused, and then
// reads the full values back from the reopened file. For System name that means 20 characters are
// kept and 21 give an error.
TEST_F(ProjectFileTest, FieldsTakeTheirFullSizeAndNoMore) {
    // Field names in any case: the engine matches them without regard to case.
    test::ProjectBuilder project;
    project.AddSource()
        .Set("SYSTEM NAME", QString(20, QLatin1Char('n')))
        .Set("typesystem", QString(25, QLatin1Char('t')))
        .Set("Description", QString(255, QLatin1Char('d')))
        .Set("VRPfile", QString(255, QLatin1Char('v')))
        .WithPattern(test::TwoCutPattern().SetHeader("ANTENA_NAME", QString(100, QLatin1Char('a'))));
    // Only the pattern's header is read below, so its point rows are set to none.
    project.source(0).pattern->pointRows = 0;
    project.Write(path, password);

    auto database = db::Database::Open(path, password);
    auto sources = database->OpenTable(QStringLiteral("systems"), QStringLiteral("KOLEJKA"));
    sources->MoveFirst();
    EXPECT_FALSE(ErrorOf([&] {
                     sources->Edit();
                     sources->SetField(QStringLiteral("System name"), QString(21, QLatin1Char('n')));
                 }).isEmpty());
    // Drops the pending edit, so that the row keeps the 20 characters the builder wrote, which the
    // end of the test reads back.
    sources->CancelUpdate();

    auto headers = database->OpenTable(QStringLiteral("HRP_VRP_header"));
    headers->AddNew();
    EXPECT_FALSE(ErrorOf([&] {
                     headers->SetField(QStringLiteral("Antena_name"), QString(101, QLatin1Char('a')));
                 }).isEmpty());
    // Kol is an Integer field of 16 bits with sign, whose largest value is 32767, so 32768 is the
    // first number that must be refused.
    EXPECT_FALSE(ErrorOf([&] { headers->SetField(QStringLiteral("Kol"), 32768); }).isEmpty());
    // The new row is given up as well, which leaves the builder's header as the one whose name of
    // 100 characters is read at the end.
    headers->CancelUpdate();

    database->Close();
    auto reopened = db::Database::Open(path, password);
    auto read = reopened->OpenTable(QStringLiteral("Systems"));
    EXPECT_EQ(read->Field(QStringLiteral("System name")).toString(), QString(20, QLatin1Char('n')));
    EXPECT_EQ(read->Field(QStringLiteral("TypeSystem")).toString(), QString(25, QLatin1Char('t')));
    EXPECT_EQ(read->Field(QStringLiteral("Description")).toString().size(), 255);
    EXPECT_EQ(read->Field(QStringLiteral("VRPfile")).toString().size(), 255);
    EXPECT_EQ(reopened->OpenTable(QStringLiteral("HRP_VRP_header"))->Field(1).toString().size(), 100);
}

TEST_F(ProjectFileTest, TwoSourcesMayShareAnOrderNumber) {
    test::ProjectBuilder project;
    // The rows are added in the order 1, 3, 1, 0, so reading them as stored would not give the
    // expected result. Only a walk along the index does.
    for (const auto& [name, order] : std::vector<std::pair<const char*, int>>{
             {"New source 1", 1}, {"Third", 3}, {"Twin", 1}, {"Zero", 0}})
        project.AddSource(QString::fromLatin1(name), order);
    project.Write(path, password);

    auto database = db::Database::Open(path, password);
    auto ordered = database->OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
    QStringList names;
    for (ordered->MoveFirst(); !ordered->IsEof(); ordered->MoveNext())
        names << ordered->Field(0).toString();
    // The source numbered 0 comes first and 3 last. The two numbered 1 keep the order in which
    // they were added, so "New source 1" stands before "Twin".
    EXPECT_EQ(names, (QStringList{QStringLiteral("Zero"), QStringLiteral("New source 1"),
                                  QStringLiteral("Twin"), QStringLiteral("Third")}));
}

TEST_F(ProjectFileTest, ExistingFilesAndWrongPasswordsAreRefused) {
    CreateProjectDatabase(path, password);
    const QByteArray project = ReadBytes(path);
    EXPECT_EQ(ErrorOf([&] { CreateProjectDatabase(path, password); }),
              QStringLiteral("Database already exists."));
    EXPECT_EQ(ReadBytes(path), project);

    // A file that is no database at all is refused with the same message, which shows that its
    // mere existence counts and that its content is not overwritten.
    const auto text = home.file("notes.exp");
    {
        QFile file(QString::fromStdString(text.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a project\r\n");
    }
    EXPECT_EQ(ErrorOf([&] { CreateProjectDatabase(text, password); }),
              QStringLiteral("Database already exists."));
    EXPECT_EQ(ReadBytes(text), QByteArray("not a project\r\n"));

    EXPECT_EQ(ErrorOf([&] { db::Database::Open(path, QStringLiteral("abcdefghijklmnopqr")); }),
              QStringLiteral("Not a valid password, or the file is damaged."));
    EXPECT_EQ(ReadBytes(path), project);
    // An unencrypted SQLite file starts with this text, so its absence shows that the header is
    // encrypted too.
    EXPECT_FALSE(ReadBytes(path).startsWith("SQLite format 3"));

    // A folder that does not exist: nothing is created anywhere.
    const auto nowhere = home.file("missing") / "new.exp";
    EXPECT_FALSE(ErrorOf([&] { CreateProjectDatabase(nowhere, password); }).isEmpty());
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        entries.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted before the
    // comparison. The full list also shows that the refused calls left no extra files behind in
    // the folder.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"notes.exp", "site.exp"}));
}

TEST_F(ProjectFileTest, DamagedProjectFilesFailCleanly) {
    CreateProjectDatabase(path, password);
    const QByteArray project = ReadBytes(path);
    // The cases below need bytes beyond the first 1024: one cuts the file there, and another
    // changes bytes from offset 1124 on. In a shorter file they could leave the content whole, and
    // the test would then expect an error from a good file.
    ASSERT_GE(project.size(), 2048);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray garbled = project;
    // Inverts every seventh byte, at 1124, 1131, 1138 and so on, and leaves the start of the file
    // as it was. The damage therefore lies in later pages and not in the header.
    for (qsizetype i = 1024 + 100; i < garbled.size(); i += 7)
        garbled[i] = static_cast<char>(~garbled[i]);
    const std::vector<Case> cases = {
        {"first page only", project.left(1024)},
        {"pages garbled", garbled},
        {"header garbled", QByteArray(16, 'x') + project.mid(16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto damaged = home.file("damaged.exp");
        {
            QFile file(QString::fromStdString(damaged.string()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        // Damage may show on opening or only when a page is read, so the attempt goes on to open
        // each table and the index. An error at any of these steps counts, and its wording is left
        // open because it may differ by case.
        const QString message = ErrorOf([&] {
            auto database = db::Database::Open(damaged, password);
            for (const QString& table : database->TableNames())
                database->OpenTable(table);
            database->OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
        });
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(ReadBytes(damaged), c.bytes);
        // The cases share one file name, so whatever is still open on it is closed before the next
        // case writes its own bytes there.
        db::Database::CloseFile(damaged);
    }
}

} // namespace
} // namespace vorlanta
