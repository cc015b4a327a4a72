/*
 * Opens projects written in older layouts and checks what the open leaves in the file itself,
 * which is brought up to date in place and given the library patterns its sources name. A typical
 * test writes a layout, opens it through OpenProject, releases the session and reads the closed
 * file back over a read-only connection with Dump, Column, GeneralRow or PointRows. The tests of
 * refused or failing opens take the file's bytes beforehand and expect the same bytes, no open
 * session and no temporary file afterwards. ErrorOf turns a failure into the text they check, so
 * an empty text means that the open succeeded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <random>
#include <sys/stat.h>

#include "platform/Files.h"
#include "platform/db/FaultInjection.h"
#include "project/OlderProjectFiles.h"
#include "project/ProjectFile.h"
#include "project/ProjectFixture.h"
#include "project/ProjectUpgrade.h"
#include "support/TestFiles.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::CurrentFields;
using test::ErrorOf;
using test::FieldList;
using test::FolderEntries;
using test::OlderLayout;
using test::OlderSource;
using test::OldestLayout;
using test::ProjectEnvironment;
using test::ReadBytes;
using test::WriteBytes;
using test::WriteCompanion;
using test::WriteOlderProject;

QString Text(const std::filesystem::path& path) {
    return ProjectEnvironment::Text(path);
}

// Every table of a closed file: its fields, its indexes and its rows (Systems in Kolejka order when it
// has that index).
std::map<std::string, std::vector<std::string>> Dump(const std::filesystem::path& path) {
    auto database = db::Database::OpenReadOnly(path, test::kProjectPassword);
    std::map<std::string, std::vector<std::string>> dump;
    for (const QString& table : database->TableNames()) {
        const db::TableDef definition = database->TableDefinition(table);
        std::vector<std::string>& lines = dump[table.toStdString()];
        // Fields come first, then indexes, then rows. Tests rely on this: they cut off the first
        // lines to compare the fields, and take the total as a count, as with GeneralData, where
        // 13 fields and one row make 14 lines.
        lines = FieldList(definition);
        bool kolejka = false;
        for (const db::IndexDef& index : definition.indexes) {
            lines.push_back("index " + index.name.toStdString());
            kolejka = kolejka || index.name == QLatin1String("Kolejka");
        }
        auto rows = database->OpenTable(table, kolejka ? QStringLiteral("Kolejka") : QString());
        // An empty table is left before MoveFirst; its entry still lists the fields and indexes,
        // so an empty table and a missing one differ.
        if (rows->RecordCount() == 0)
            continue;
        for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext()) {
            std::string line;
            for (int i = 0; i < rows->FieldCount(); ++i) {
                const db::Value value = rows->Field(i);
                // The type goes in front of the value, so an int 2 and a float 2 give different
                // lines, and null has a word of its own that cannot be mistaken for an empty text.
                line += value.isNull() ? std::string("NULL")
                                       : std::string(value.typeName()) + ":" + value.toString().toStdString();
                line += "|";
            }
            lines.push_back(line);
        }
    }
    database->Close();
    return dump;
}

// The value of a field in each row of a table (Systems in Kolejka order).
std::vector<db::Value> Column(db::Database& database, const char* table, const char* field) {
    // Unlike Dump, this asks for the Kolejka index on Systems without looking whether it exists,
    // so it is for files that have been brought up to date. Other tables come in stored order.
    const QString name = QString::fromLatin1(table);
    auto rows =
        database.OpenTable(name, name == QLatin1String("Systems") ? QStringLiteral("Kolejka") : QString());
    std::vector<db::Value> values;
    if (rows->RecordCount() > 0)
        for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext())
            values.push_back(rows->Field(QString::fromLatin1(field)));
    return values;
}

std::vector<db::Value> Column(const std::filesystem::path& path, const char* table, const char* field) {
    auto database = db::Database::OpenReadOnly(path, test::kProjectPassword);
    std::vector<db::Value> values = Column(*database, table, field);
    database->Close();
    return values;
}

// The GeneralData row of a closed file, field by field in the current layout's order.
std::vector<db::Value> GeneralRow(const std::filesystem::path& path) {
    auto database = db::Database::OpenReadOnly(path, test::kProjectPassword);
    std::vector<db::Value> row;
    for (const db::FieldDef& field : ProjectTableDef(QStringLiteral("GeneralData")).fields) {
        const auto column = Column(*database, "GeneralData", field.name.toLatin1().constData());
        // A table with no row or several gives a text such as "<0 rows>" for each field. That
        // keeps front() away from an empty vector and makes the comparison in the test fail with
        // the count in view.
        row.push_back(column.size() == 1 ? column.front()
                                         : db::Value(QStringLiteral("<%1 rows>").arg(column.size())));
    }
    database->Close();
    return row;
}

// The names of temporaries left in a folder and in its Temp folder, where the copy is brought up to date.
std::vector<std::string> Temporaries(const std::filesystem::path& folder) {
    std::vector<std::string> left;
    for (const auto& searched : {folder, folder / "Temp"}) {
        if (!std::filesystem::is_directory(searched))
            continue;
        for (const std::string& name : FolderEntries(searched))
            if (files::IsTemporaryName(QString::fromStdString(name)))
                left.push_back(name);
    }
    return left;
}

// Opens a project and lets it go at once, for tests that look only at the file afterwards. If the
// open fails, its error passes through and Release is not reached.
void Open(ProjectEnvironment& env, const std::filesystem::path& file) {
    OpenProject(env.session, env.parts, Text(file));
    env.session.Release();
}

// --- The oldest layout --------------------------------------------------------------------------------

TEST(ProjectUpgrade, CompanionFileNameReplacesOnlyTheFinalExtension) {
    // The stem keeps its case while the new extension is lower-case whatever the old one was:
    // NORTH.EXP gives NORTH.sxp. Both kinds of slash end a folder name. A name whose last
    // extension is not .exp has no companion and gives an empty text.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"C:\\Sites\\north.exp", "north.sxp"},
        {"/home/user/Sites/north.exp", "north.sxp"},
        {"NORTH.EXP", "NORTH.sxp"},
        {"north.Exp", "north.sxp"},
        {"my.exp.site.exp", "my.exp.site.sxp"},
        {"C:\\a.exp\\b/../north.exp", "north.sxp"}, // only the last component, never a folder
        {"north.exp.bak", ""},
        {"north", ""},
        {"", ""},
    };
    for (const auto& [path, companion] : cases)
        EXPECT_EQ(CompanionFileName(QString::fromUtf8(path)), QString::fromUtf8(companion)) << path;
}

TEST(ProjectUpgrade, OldestLayoutTakesItsLineFromTheCompanionFileAndItsHeightFromTheFirstSource) {
    struct Case {
        const char* what;
        const char* projectName;
        std::optional<std::vector<float>> companion; // in the working directory, as <name>.sxp
        float from, to, step;
    };
    // The row with four values tells the rule from an average: its step is 7.5 - 5 = 2.5, while
    // (40 - 5) / 3 would be about 11.7. With a single value there is no second row to subtract
    // from, so the step is 0.
    const std::vector<Case> cases = {
        {"no companion", "old.exp", std::nullopt, 0, 0, 0},
        {"a companion without rows", "old.exp", std::vector<float>{}, 0, 0, 0},
        {"one row: start and end, no step", "old.exp", std::vector<float>{12.5f}, 12.5f, 12.5f, 0},
        // The step comes from the first two rows, the end from the last row in stored order.
        {"rows in stored order", "old.exp", std::vector<float>{5.0f, 7.5f, 10.0f, 40.0f}, 5.0f, 40.0f, 2.5f},
        {"an upper-case extension", "OLD.EXP", std::vector<float>{1.0f, 3.0f}, 1.0f, 3.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEnvironment env;
        // The project lies in a folder of its own; its companion is looked for in the program's folder.
        const auto folder = env.home.path() / "Sites";
        std::filesystem::create_directories(folder);
        const auto file = folder / c.projectName;
        // B is stored first, and its 1.75 is what the GeneralData row starts with below. Sorted by
        // name, A would come first and the value would be 9. All three have order number 0, so the
        // numbers give no order either.
        WriteOlderProject(file, OldestLayout({{QStringLiteral("B"), 1.75f, 30.0f, 0, {}},
                                              {QStringLiteral("A"), 9.0f, 40.0f, 0, {}},
                                              {QStringLiteral("C"), 4.0f, 50.0f, 0, {}}}));
        QByteArray companionBytes;
        const auto companion = env.home.path() / CompanionFileName(Text(file)).toStdString();
        if (c.companion) {
            WriteCompanion(companion, *c.companion);
            companionBytes = ReadBytes(companion);
        }
        // A companion beside the project is not the one: it is never read.
        WriteCompanion(folder / CompanionFileName(Text(file)).toStdString(), {999.0f, 1999.0f});

        OpenProject(env.session, env.parts, Text(file));
        EXPECT_EQ(env.session.RowCount(), 3);
        env.session.Release();

        // The first value is the height of the first source, the next three come from the
        // companion, and the rest are the same in every case.
        const std::vector<db::Value> expected = {
            1.75f,  c.from, c.to,  c.step, 0.0f, 0.0f, 0.0f, 1.0f, QString(QLatin1String("")),
            51.477, 0.0,    100.0, 1.0};
        EXPECT_EQ(GeneralRow(file), expected);
        const auto dump = Dump(file);
        EXPECT_EQ(
            std::vector<std::string>(dump.at("GeneralData").begin(), dump.at("GeneralData").begin() + 13),
            CurrentFields("GeneralData"));
        // The older line-row table, empty.
        const std::vector<std::string> lineRows = dump.at("Systems2");
        // Dump adds a line for each index and row, so 30 lines ending in a field mean 30 fields,
        // no index and no row.
        ASSERT_EQ(lineRows.size(), 30u);
        EXPECT_EQ(lineRows[0], "Systemname 0 20");
        EXPECT_EQ(lineRows[1], "Description 0 1");
        EXPECT_EQ(lineRows[2], "TypeSystem 0 25");
        EXPECT_EQ(lineRows[16], "hodb 5 0");
        EXPECT_EQ(lineRows[29], "KierObl 5 0");
        // The sources have every field, numbered in stored order; the pattern tables are there, empty.
        EXPECT_EQ(std::vector<std::string>(dump.at("Systems").begin(), dump.at("Systems").begin() + 36),
                  CurrentFields("Systems"));
        // Column reads Systems in Kolejka order, so finding B, A, C here shows that the numbers 1,
        // 2, 3 follow the stored order and not the names.
        EXPECT_EQ(Column(file, "Systems", "System name"),
                  (std::vector<db::Value>{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
        EXPECT_EQ(Column(file, "Systems", "Kolejnosc"), (std::vector<db::Value>{1, 2, 3}));
        EXPECT_EQ(dump.at("HRP_VRP_header"), (std::vector<std::string>(CurrentFields("HRP_VRP_header"))));
        EXPECT_EQ(dump.at("HRP_VRP"), (std::vector<std::string>(CurrentFields("HRP_VRP"))));
        if (c.companion) {
            EXPECT_EQ(ReadBytes(companion), companionBytes); // only read
        }
        EXPECT_TRUE(Temporaries(folder).empty());
        EXPECT_TRUE(Temporaries(env.home.path()).empty());
    }
}

TEST(ProjectUpgrade, OldestLayoutWithoutSourcesHasHeightZero) {
    ProjectEnvironment env;
    const auto file = env.file("empty.exp");
    WriteOlderProject(file, OldestLayout({}));
    // The project lies in the program's folder here, so the companion beside it is the one that is
    // read.
    WriteCompanion(env.file("empty.sxp"), {3.0f, 4.0f, 8.0f});
    Open(env, file);
    // With rows 3, 4, 8 the line runs from 3 to 8 with step 4 - 3 = 1. The companion is used even
    // though there is no source to take a height from.
    const std::vector<db::Value> expected = {
        0.0f, 3.0f, 8.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, QString(QLatin1String("")), 51.477, 0.0, 100.0, 1.0};
    EXPECT_EQ(GeneralRow(file), expected);
    EXPECT_TRUE(Column(file, "Systems", "Kolejnosc").empty());
}

// --- Fields of later releases -------------------------------------------------------------------------

TEST(ProjectUpgrade, GeneralDataOfEarlierReleasesGainsTheLaterFieldsAndKeepsItsValues) {
    const db::Value kept[] = {1.5f,  10.0f, 100.0f, 5.0f, 1.0f, 2.0f, 3.0f, 4.0f, QStringLiteral("site.def"),
                              50.25, -1.5,  250.0,  2.5};
    // What the open puts into a field it adds, by position. With 11 fields the row keeps kept[0]
    // to kept[10], ending in 50.25 and -1.5, and takes 100 and 1 from here. The first eight
    // entries are not used, as the smallest layout tested has eight fields.
    const db::Value added[] = {QVariant(), QVariant(), QVariant(),
                               QVariant(), QVariant(), QVariant(),
                               QVariant(), QVariant(), QString(QLatin1String("")),
                               51.477,     0.0,        100.0,
                               1.0};
    for (const int fields : {8, 9, 11, 13}) {
        SCOPED_TRACE(fields);
        ProjectEnvironment env;
        const auto file = env.file("general.exp");
        OlderLayout layout;
        layout.generalFields = fields;
        WriteOlderProject(file, layout);
        Open(env, file);
        std::vector<db::Value> expected;
        for (int i = 0; i < 13; ++i)
            expected.push_back(i < fields ? kept[i] : added[i]);
        EXPECT_EQ(GeneralRow(file), expected);
        EXPECT_EQ(Dump(file).at("GeneralData").size(), 14u); // 13 fields and the row
    }
}

TEST(ProjectUpgrade, SourcesOfEarlierReleasesGainTheLaterFieldsInOrderAndKeepThemEmpty) {
    for (const int fields : {27, 28, 30, 33, 34, 35, 36}) {
        SCOPED_TRACE(fields);
        ProjectEnvironment env;
        const auto file = env.file("sources.exp");
        OlderLayout layout;
        layout.systemsFields = fields;
        // Only the full layout has the index, so its numbers 5 and 2 are kept and North is read
        // second. The shorter layouts are numbered anew, 1 and 2 in stored order, and North is
        // read first. The checks on patternFiles depend on this, as they pick North's row by
        // position.
        layout.systemsIndex = fields == 36;
        layout.sources = {{QStringLiteral("North"), 2.0f, 20.0f, 5, QStringLiteral("north.vlp")},
                          {QStringLiteral("South"), 3.0f, 25.0f, 2, {}}};
        WriteOlderProject(file, layout);
        OpenProject(env.session, env.parts, Text(file));
        env.session.Release();

        const auto dump = Dump(file);
        const std::vector<std::string>& systems = dump.at("Systems");
        EXPECT_EQ(std::vector<std::string>(systems.begin(), systems.begin() + 36), CurrentFields("Systems"));
        EXPECT_EQ(systems[36], "index Kolejka");
        // The fields added stay empty in the sources that were there; only Open fills these five.
        const std::vector<std::pair<const char*, int>> later = {
            {"ThermalPub", 28}, {"ThermalOcc", 29}, {"KierObl", 33}};
        // position counts from 0, so a field was added if its position is at or above the old
        // field count. With 30 fields ThermalPub (28) and ThermalOcc (29) were there and hold
        // values, while KierObl (33) is new and must be null.
        for (const auto& [field, position] : later) {
            const auto values = Column(file, "Systems", field);
            for (const db::Value& value : values)
                EXPECT_EQ(value.isNull(), position >= fields) << field;
        }
        const auto patternFiles = Column(file, "Systems", "VRPfile");
        if (fields == 36) {
            EXPECT_EQ(Column(file, "Systems", "Kolejnosc"), (std::vector<db::Value>{2, 5}));
            EXPECT_EQ(patternFiles[1], db::Value(QStringLiteral("north.vlp")));
        } else {
            // No index before: numbered in stored order.
            EXPECT_EQ(Column(file, "Systems", "Kolejnosc"), (std::vector<db::Value>{1, 2}));
            // VRPfile stands at position 27: a file with 27 fields lacks it and gets it empty, one
            // with 28 or more keeps the name.
            EXPECT_EQ(patternFiles[0].isNull(), fields == 27);
        }
    }
}

TEST(ProjectUpgrade, SourcesWithTwentyNineFieldsGainNothingAndTheFileIsRefusedUnchanged) {
    ProjectEnvironment env;
    const auto file = env.file("odd.exp");
    OlderLayout layout;
    layout.systemsFields = 29;
    layout.systemsIndex = false;
    WriteOlderProject(file, layout);
    const QByteArray bytes = ReadBytes(file);
    const QString message = ErrorOf([&] { OpenProject(env.session, env.parts, Text(file)); });
    EXPECT_TRUE(message.contains(Text(file))) << message.toStdString();
    // Without the order number the sources cannot be numbered.
    EXPECT_TRUE(message.contains(QStringLiteral("Kolejnosc"))) << message.toStdString();
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_FALSE(env.session.IsOpen());
    EXPECT_TRUE(Temporaries(env.home.path()).empty());
}

TEST(ProjectUpgrade, SourcesWithoutAnIndexAreNumberedInStoredOrderWhateverTheyHeld) {
    ProjectEnvironment env;
    const auto file = env.file("numbered.exp");
    OlderLayout layout;
    layout.systemsIndex = false;
    // The held numbers contain a duplicate (30) and a 0, and going by them would put First in
    // front. The stored order Third, First, Second has to win.
    layout.sources = {{QStringLiteral("Third"), 2, 20, 30, {}},
                      {QStringLiteral("First"), 2, 20, 0, {}},
                      {QStringLiteral("Second"), 2, 20, 30, {}}};
    WriteOlderProject(file, layout);
    OpenProject(env.session, env.parts, Text(file));
    std::vector<QString> names;
    for (int i = 0; i < env.session.RowCount(); ++i) {
        env.session.MoveTo(i);
        names.push_back(env.session.Field(0).toString());
    }
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Third"), QStringLiteral("First"),
                                           QStringLiteral("Second")}));
    env.session.Release();
    EXPECT_EQ(Column(file, "Systems", "Kolejnosc"), (std::vector<db::Value>{1, 2, 3}));

    // With the index Kolejka and a further one, the numbers stay and both indexes are there.
    const auto indexed = env.file("indexed.exp");
    layout.systemsIndex = true;
    layout.otherIndex = QStringLiteral("ByName");
    layout.sources = {{QStringLiteral("B"), 2, 20, 7, {}}, {QStringLiteral("A"), 2, 20, 3, {}}};
    WriteOlderProject(indexed, layout);
    Open(env, indexed);
    // Numbered anew, these would be 1 and 2; finding 3 and 7 shows that with an existing Kolejka
    // index the numbers are left as they are.
    EXPECT_EQ(Column(indexed, "Systems", "Kolejnosc"), (std::vector<db::Value>{3, 7}));
    // A copy is needed: Dump returns a temporary map, and a reference into it would dangle after
    // this statement.
    const auto systems = Dump(indexed).at("Systems");
    EXPECT_NE(std::find(systems.begin(), systems.end(), "index Kolejka"), systems.end());
    EXPECT_NE(std::find(systems.begin(), systems.end(), "index ByName"), systems.end());
}

TEST(ProjectUpgrade, PatternTablesAreCreatedAndASevenFieldHeaderGainsFrequency) {
    struct Case {
        const char* what;
        int headerFields;
        bool pointTable;
        int headerRows;
        std::vector<db::Value> frequencies;
    };
    // headerFields 0 leaves the header table out, and pointTable says whether HRP_VRP is written.
    // frequencies is the column expected afterwards, one value for each header row.
    const std::vector<Case> cases = {
        {"no pattern tables", 0, false, 0, {}},
        {"a header table without the point table", 8, false, 0, {}},
        {"seven fields, no rows", 7, true, 0, {}},
        // Only the first row in stored order gets 0; the others stay without a value.
        {"seven fields and rows", 7, true, 3, {0.0f, QVariant(), QVariant()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEnvironment env;
        const auto file = env.file("patterns.exp");
        OlderLayout layout;
        layout.headerFields = c.headerFields;
        layout.pointTable = c.pointTable;
        layout.headerRows = c.headerRows;
        WriteOlderProject(file, layout);
        Open(env, file);
        const auto dump = Dump(file);
        const auto& header = dump.at("HRP_VRP_header");
        EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 8),
                  CurrentFields("HRP_VRP_header"));
        EXPECT_EQ(header.size(), 8u + c.frequencies.size());
        EXPECT_EQ(Column(file, "HRP_VRP_header", "Frequency"), c.frequencies);
        EXPECT_EQ(dump.at("HRP_VRP"), CurrentFields("HRP_VRP"));
    }
}

// --- Every open ---------------------------------------------------------------------------------------

// Older layouts of every kind, each of which opens.
std::vector<std::pair<const char*, OlderLayout>> OlderLayouts() {
    // The names are more than labels: the test of the modification time compares them with
    // "current" to know which file is only read, so a change of that name has to be made there
    // too.
    std::vector<std::pair<const char*, OlderLayout>> layouts;
    layouts.emplace_back(
        "oldest", OldestLayout({{QStringLiteral("A"), 2, 20, 0, {}}, {QStringLiteral("B"), 3, 30, 0, {}}}));
    OlderLayout general;
    general.generalFields = 9;
    general.systemsFields = 30;
    general.systemsIndex = false;
    general.headerFields = 7;
    general.headerRows = 2;
    layouts.emplace_back("GeneralData 9, Systems 30, header 7", general);
    OlderLayout current;
    // No folder holds missing.vl3, so no pattern is embedded and the open has no reason to write
    // to this file.
    current.sources = {{QStringLiteral("A"), 2, 20, 4, QStringLiteral("missing.vl3")},
                       {QStringLiteral("B"), 3, 30, 1, {}}};
    layouts.emplace_back("current", current);
    return layouts;
}

TEST(ProjectUpgrade, ASecondOpenChangesNoTableAndNoRow) {
    for (const auto& [what, layout] : OlderLayouts()) {
        SCOPED_TRACE(what);
        ProjectEnvironment env;
        const auto file = env.file("twice.exp");
        WriteOlderProject(file, layout);
        Open(env, file);
        // The first open does the upgrade; its result is the yardstick for the second, which
        // should find nothing left to do. Contents are compared here, not bytes.
        const auto once = Dump(file);
        Open(env, file);
        EXPECT_EQ(Dump(file), once);
        EXPECT_TRUE(Temporaries(env.home.path()).empty());
    }
}

TEST(ProjectUpgrade, TheFileKeepsItsModificationTimeToTheSecond) {
    for (const auto& [what, layout] : OlderLayouts()) {
        SCOPED_TRACE(what);
        ProjectEnvironment env;
        const auto file = env.file("timed.exp");
        WriteOlderProject(file, layout);
        // 2019-03-31 01:59:58.75 UTC; the fraction is not kept.
        const struct timespec times[2] = {{1553997598, 750000000}, {1553997598, 750000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        Open(env, file);
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mtim.tv_sec, 1553997598);
        EXPECT_EQ(files::ModificationTimeSeconds(file), std::optional<qint64>(1553997598));
        if (std::string(what) == "current") {
            // Only read: the file keeps its time exactly, fraction and all.
            EXPECT_EQ(status.st_mtim.tv_nsec, 750000000);
        } else {
            // Replaced by the upgraded copy, which is given the time to the second.
            EXPECT_EQ(status.st_mtim.tv_nsec, 0);
            // stat does not read the contents, so the access time is still the one the replacement
            // was given. Reading the file before this point could move it.
            EXPECT_EQ(status.st_atim.tv_sec, 1553997598);
        }
    }
}

TEST(ProjectUpgrade, ALinkStaysALinkToTheFileBroughtUpToDate) {
    ProjectEnvironment env;
    const auto file = env.file("real.exp");
    WriteOlderProject(file, OldestLayout({{QStringLiteral("A"), 2, 20, 0, {}}}));
    const auto link = env.file("link.exp");
    std::filesystem::create_symlink(file, link);
    Open(env, link);
    // Renaming a new file onto the link's own path would leave a plain file there and the target
    // in its old layout. This check and the next one rule out both.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Dump(file).at("GeneralData").size(), 14u);
}

// --- Library patterns embedded ------------------------------------------------------------------------

// Pattern files written with the key the tests' program state holds.
test::PatternFileBuilder PatternFile() {
    test::PatternFileBuilder builder;
    builder.key = test::kPatternKey;
    return builder;
}

std::filesystem::path Library(const ProjectEnvironment& env) {
    const auto folder = env.home.path() / "Library";
    std::filesystem::create_directories(folder);
    return folder;
}

struct PointRowValues {
    int kolRek;
    float hrpAngle, vrpAngle, value;
};

// The point rows under one order number, in Kol_rek order.
std::vector<PointRowValues> PointRows(const std::filesystem::path& path, int order) {
    auto database = db::Database::OpenReadOnly(path, test::kProjectPassword);
    auto rows = database->OpenRecordset(
        QStringLiteral(
            "SELECT Kol_rek, HRP_Angle, VRP_Angle, F_value FROM HRP_VRP WHERE Kol = ? ORDER BY Kol_rek"),
        {order});
    std::vector<PointRowValues> values;
    if (rows->RecordCount() > 0)
        for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext())
            values.push_back({rows->Field(0).toInt(), rows->Field(1).toFloat(), rows->Field(2).toFloat(),
                              rows->Field(3).toFloat()});
    rows.reset();
    database->Close();
    return values;
}

// The header rows as "Kol|name|height|gain|horizontal|vertical|downtilt|frequency", in stored order.
std::vector<std::string> HeaderRows(const std::filesystem::path& path) {
    auto database = db::Database::OpenReadOnly(path, test::kProjectPassword);
    std::vector<std::string> rows = test::TableRows(*database, QStringLiteral("HRP_VRP_header"));
    database->Close();
    return rows;
}

// A header row after its Kol, for a pattern file with the builder's default values. It begins with
// the separator, so a test puts "int:2" in front to get the whole row for order number 2.
const std::string kDefaultHeader =
    "|QString:Test panel 1|float:1290|float:17.5|float:65|float:7.5|float:2|float:900|";

TEST(ProjectUpgrade, OpenEmbedsTheLibraryPatternsItsSourcesNameOnce) {
    ProjectEnvironment env;
    const auto library = Library(env);
    PatternFile().WriteLibraryFile(library / "panel.vlp");
    PatternFile().Write3DFile(library / "WIDE.VL3");
    // Three sources numbered 1 to 3. The second names no pattern, so number 2 must stay without
    // header and point rows.
    test::ProjectBuilder builder(3);
    // A lower-case ending is a two-cut pattern; a path of another system is found by its name in the
    // Library, and the name found there tells the kind.
    builder.source(0).Set("VRPfile", QStringLiteral("panel.vlp"));
    builder.source(2).Set("VRPfile", QStringLiteral("C:\\Antennas\\WIDE.VL3"));
    const auto file = env.file("site.exp");
    builder.Write(file, test::kProjectPassword);

    const OpenOutcome outcome = OpenProject(env.session, env.parts, Text(file));
    EXPECT_TRUE(outcome.recompute.patternUnavailable.empty());
    env.session.Release();

    EXPECT_EQ(HeaderRows(file),
              (std::vector<std::string>{"int:1" + kDefaultHeader, "int:3" + kDefaultHeader}));
    const auto twoCut = PointRows(file, 1);
    // A two-cut pattern has 722 rows: the vertical cut from 0 to 360 in rows 0 to 360, then the
    // horizontal cut from 0 to 360 in rows 361 to 721. Row 400, for example, is the horizontal
    // value at 400 - 361 = 39.
    ASSERT_EQ(twoCut.size(), 722u);
    for (int k = 0; k < 722; ++k) {
        const PointRowValues& row = twoCut[static_cast<std::size_t>(k)];
        ASSERT_EQ(row.kolRek, k);
        // The stored angles of the file are not used: each row's angle is its index.
        const bool vertical = k <= 360;
        const int index = vertical ? k : k - 361;
        EXPECT_EQ(row.hrpAngle, vertical ? 0.0f : static_cast<float>(index)) << k;
        EXPECT_EQ(row.vrpAngle, vertical ? static_cast<float>(index) : 0.0f) << k;
        EXPECT_EQ(row.value,
                  vertical ? test::LibraryVerticalValue(index) : test::LibraryHorizontalValue(index))
            << k;
    }
    EXPECT_TRUE(PointRows(file, 2).empty());
    const auto threeD = PointRows(file, 3);
    // 361 horizontal angles times 181 vertical ones give 65341 rows, with the vertical angle
    // running fastest. The row for phi 2 and theta 5 is 181 * 2 + 5 = 367, and the last is 181 *
    // 360 + 180 = 65340.
    ASSERT_EQ(threeD.size(), 65341u);
    for (int phi = 0; phi <= 360; ++phi)
        for (int theta = 0; theta <= 180; ++theta) {
            const PointRowValues& row = threeD[static_cast<std::size_t>(181 * phi + theta)];
            ASSERT_EQ(row.kolRek, 181 * phi + theta);
            ASSERT_EQ(row.hrpAngle, static_cast<float>(phi));
            ASSERT_EQ(row.vrpAngle, static_cast<float>(theta));
            ASSERT_EQ(row.value, test::ThreeDValue(phi, theta)) << phi << " " << theta;
        }
    EXPECT_EQ(threeD.back().kolRek, 65340);

    // A second open embeds nothing more, and the project carries its patterns without the files.
    const auto once = Dump(file);
    Open(env, file);
    EXPECT_EQ(Dump(file), once);
    // With the files gone, a pattern can only come from the project itself; an open that still
    // needed them would list its sources in patternUnavailable.
    std::filesystem::remove_all(library);
    const OpenOutcome again = OpenProject(env.session, env.parts, Text(file));
    EXPECT_TRUE(again.recompute.patternUnavailable.empty());
    env.session.Release();
    EXPECT_EQ(Dump(file), once);
}

// The project's own folder is searched during the open, after the Library: the file beside the project
// is embedded, and the Library's file of the same name wins over it.
TEST(ProjectUpgrade, APatternBesideTheProjectIsFoundAfterTheLibrary) {
    ProjectEnvironment env;
    const auto folder = env.home.path() / "Sites";
    std::filesystem::create_directories(folder);
    test::PatternFileBuilder beside = PatternFile();
    // A constant vertical cut marks the files beside the project. Row 7 lies in the vertical half,
    // so the value 0.75 there means the file came from the project's folder.
    beside.verticalValue = [](int) { return 0.75f; };
    beside.WriteLibraryFile(folder / "beside.vlp");
    beside.WriteLibraryFile(folder / "both.vlp");
    PatternFile().WriteLibraryFile(Library(env) / "both.vlp");
    test::ProjectBuilder builder(2);
    builder.source(0).Set("VRPfile", QStringLiteral("beside.vlp"));
    builder.source(1).Set("VRPfile", QStringLiteral("both.vlp"));
    const auto file = folder / "site.exp";
    builder.Write(file, test::kProjectPassword);
    Open(env, file);
    EXPECT_EQ(PointRows(file, 1).at(7).value, 0.75f);
    EXPECT_EQ(PointRows(file, 2).at(7).value, test::LibraryVerticalValue(7));
    EXPECT_EQ(env.project.ProjectPath, Text(file));
}

TEST(ProjectUpgrade, WhatIsEmbeddedAlreadyOrFoundNowhereStaysAsItIs) {
    ProjectEnvironment env;
    const auto library = Library(env);
    PatternFile().WriteLibraryFile(library / "panel.vlp");
    test::ProjectBuilder builder;
    // Embedded already, with other values than the file's: kept.
    builder.AddSource(QStringLiteral("Embedded"), 1)
        .WithPattern(test::TwoCutPattern(0.25f))
        .Set("VRPfile", QStringLiteral("panel.vlp"));
    // Two sources sharing an order number share one pattern: the first one's file is embedded.
    builder.AddSource(QStringLiteral("Shared A"), 2).Set("VRPfile", QStringLiteral("panel.vlp"));
    // other.vlp exists nowhere, yet this source is not reported as lacking its pattern, because
    // number 2 has one by then from Shared A.
    builder.AddSource(QStringLiteral("Shared B"), 2).Set("VRPfile", QStringLiteral("other.vlp"));
    // Point rows left under a number whose header row is missing: replaced by the file's.
    auto& stale = builder.AddSource(QStringLiteral("Stale rows"), 4);
    // Only the case differs from the file panel.vlp, and the name is still found.
    stale.WithPattern(test::TwoCutPattern(0.75f)).Set("VRPfile", QStringLiteral("PANEL.vlp"));
    stale.pattern->writeHeader = false;
    // Ten old rows of a pattern that has 722. The checks below for exactly 722 rows and for the
    // file's value in row 5 show that they are gone and not mixed with the new ones.
    stale.pattern->pointRows = 10;
    // Found nowhere: nothing is embedded and nothing said.
    builder.AddSource(QStringLiteral("Missing"), 5).Set("VRPfile", QStringLiteral("missing.vl3"));
    const auto file = env.file("mixed.exp");
    builder.Write(file, test::kProjectPassword);

    const OpenOutcome outcome = OpenProject(env.session, env.parts, Text(file));
    // A pattern that is found nowhere does not end the open; its source is only listed in the
    // outcome.
    ASSERT_EQ(outcome.recompute.patternUnavailable.size(), 1u);
    EXPECT_EQ(outcome.recompute.patternUnavailable[0].sourceName, QStringLiteral("Missing"));
    env.session.Release();

    const auto headers = HeaderRows(file);
    ASSERT_EQ(headers.size(), 3u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the row:
    // the header written by the builder, not the one in panel.vlp.
    EXPECT_EQ(headers[0].rfind("int:1|QString:Panel 1|", 0), 0u) << headers[0];
    EXPECT_EQ(headers[1], "int:2" + kDefaultHeader);
    EXPECT_EQ(headers[2], "int:4" + kDefaultHeader);
    const auto embedded = PointRows(file, 1);
    ASSERT_EQ(embedded.size(), 722u);
    EXPECT_EQ(embedded[5].value, 0.25f);
    EXPECT_EQ(PointRows(file, 2).size(), 722u);
    const auto replaced = PointRows(file, 4);
    ASSERT_EQ(replaced.size(), 722u);
    EXPECT_EQ(replaced[5].value, test::LibraryVerticalValue(5));
    EXPECT_TRUE(PointRows(file, 5).empty());
}

TEST(ProjectUpgrade, APatternFileFoundButUnreadableEndsTheOpenWithTheFileUnchanged) {
    ProjectEnvironment env;
    const auto library = Library(env);
    PatternFile().WriteLibraryFile(library / "good.vlp");
    const QByteArray good = ReadBytes(library / "good.vlp");
    PatternFile().Write3DFile(library / "good.vl3");
    const QByteArray good3D = ReadBytes(library / "good.vl3");
    struct Case {
        const char* what;
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"an empty file", "bad.vlp", QByteArray()},
        {"one record of two", "bad.vlp", good.left(4122)},
        {"a three-dimensional file cut short", "bad.vl3", good3D.left(100 * 1236)},
        {"a two-cut file named as three-dimensional", "bad.vl3", good},
    };
    {
        // A value that is not a number.
        QByteArray notANumber = good;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Skips 512 bytes, 361 four-byte values and seven more, 512 + 1444 + 28 = 1984, and
        // overwrites the next value. data() detaches the copy from good, which shares its bytes
        // until then, so good stays intact for the later cases.
        std::memcpy(notANumber.data() + 512 + 4 * 361 + 4 * 7, &nan, sizeof nan);
        cases.push_back({"a value that is not a number", "bad.vlp", notANumber});
    }
    std::mt19937 random(77);
    for (int k = 0; k < 6; ++k) {
        QByteArray mutated = good;
        const int at = static_cast<int>(random() % static_cast<unsigned>(mutated.size()));
        for (int i = 0; i < 24 && at + i < mutated.size(); ++i)
            mutated[at + i] = static_cast<char>(random() & 0xff);
        // Odd rounds are cut at the same offset and test a shortened file, which is empty at
        // offset 0; even rounds keep their length.
        if (k % 2 == 1)
            mutated.truncate(at);
        cases.push_back({"mutated bytes", "bad.vlp", mutated});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so the bad files and the project of the case before are
        // removed first and cannot be picked up again.
        std::filesystem::remove(library / "bad.vlp");
        std::filesystem::remove(library / "bad.vl3");
        WriteBytes(library / c.name, c.bytes);
        test::ProjectBuilder builder(3);
        // The first source names a good file, so an open that fails at the second has to drop what
        // it embedded before, or the bytes would differ.
        builder.source(0).Set("VRPfile", QStringLiteral("good.vlp"));
        builder.source(1).Set("VRPfile", QString::fromLatin1(c.name));
        const auto file = env.file("bad pattern.exp");
        std::filesystem::remove(file);
        builder.Write(file, test::kProjectPassword);
        const QByteArray bytes = ReadBytes(file);
        const QString message = ErrorOf([&] { OpenProject(env.session, env.parts, Text(file)); });
        // Random damage may miss what the reader checks, so these cases may open; the damage made
        // by hand must be refused.
        const bool mutated = std::string(c.what) == "mutated bytes";
        EXPECT_TRUE(mutated || !message.isEmpty());
        if (message.isEmpty()) {
            // Damage that the reader need not see (a byte of a header text): the pattern is embedded.
            env.session.Release();
            EXPECT_EQ(PointRows(file, 2).size(), 722u);
            continue;
        }
        EXPECT_TRUE(message.contains(Text(file))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.name))) << message.toStdString();
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_FALSE(env.session.IsOpen());
        EXPECT_TRUE(Temporaries(env.home.path()).empty());
    }
}

// --- Failures -----------------------------------------------------------------------------------------

TEST(ProjectUpgrade, FilesThatCannotBeBroughtUpToDateAreRefusedUnchanged) {
    struct Case {
        const char* what;
        OlderLayout layout;
        const char* named; // a word the message holds
    };
    std::vector<Case> cases;
    {
        OlderLayout noGeneral;
        noGeneral.generalFields = 0; // Systems2 and the pattern tables are there: not the oldest layout
        cases.push_back({"no GeneralData in a later layout", noGeneral, "GeneralData"});
    }
    {
        OlderLayout noLineRows;
        noLineRows.lineRows = false;
        cases.push_back({"no Systems2", noLineRows, "Systems2"});
    }
    {
        // No index at all would be no obstacle, as the sources are then numbered. Having indexes
        // of which none is Kolejka is what gets the file refused.
        OlderLayout otherIndex;
        otherIndex.systemsIndex = false;
        otherIndex.otherIndex = QStringLiteral("ByName");
        cases.push_back({"indexes, none named Kolejka", otherIndex, "Kolejka"});
    }
    {
        OlderLayout noRow;
        noRow.generalFields = 8;
        cases.push_back({"GeneralData without its row", noRow, "GeneralData"});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEnvironment env;
        const auto file = env.file("refused.exp");
        WriteOlderProject(file, c.layout);
        if (std::string(c.what) == "GeneralData without its row") {
            auto database = db::Database::Open(file, test::kProjectPassword);
            database->Execute(QStringLiteral("DELETE FROM GeneralData"));
            database->Close();
        }
        const QByteArray bytes = ReadBytes(file);
        const QString message = ErrorOf([&] { OpenProject(env.session, env.parts, Text(file)); });
        EXPECT_TRUE(message.contains(Text(file))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.named))) << message.toStdString();
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_FALSE(env.session.IsOpen());
        // A refused project must not become the current one: its path is not kept.
        EXPECT_TRUE(env.project.ProjectPath.isEmpty());
        EXPECT_TRUE(Temporaries(env.home.path()).empty());
    }
}

TEST(ProjectUpgrade, AFailureAtAnyWriteLeavesTheFileByteForByteAndNoCopyBehind) {
    ProjectEnvironment env;
    const auto file = env.file("faults.exp");
    const OlderLayout layout =
        OldestLayout({{QStringLiteral("A"), 2, 20, 0, {}}, {QStringLiteral("B"), 3, 30, 0, {}}});
    WriteCompanion(env.file("faults.sxp"), {0.0f, 10.0f, 50.0f});
    // How many writes a whole open makes (the upgrade's come first).
    int writes = 0;
    {
        WriteOlderProject(file, layout);
        // With no fault set, the injection only counts. The file is removed afterwards and written
        // again, because this open has already brought it up to date and a further one would have
        // nothing to upgrade.
        db::faults::Injection counting;
        Open(env, file);
        writes = counting.writesInTransactions();
        std::filesystem::remove(file);
    }
    // Guards the loop below, which would pass without testing anything if the count were 0.
    ASSERT_GT(writes, 10);
    WriteOlderProject(file, layout);
    const QByteArray bytes = ReadBytes(file);
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        // Each write is failed with false, and every fourth one also with true: n = 8 runs both,
        // while n = 7 runs false twice.
        for (const bool engineEndsTransaction : {false, n % 4 == 0}) {
            QString message;
            {
                db::faults::Injection injection;
                injection.FailWrite(n, engineEndsTransaction);
                message = ErrorOf([&] { OpenProject(env.session, env.parts, Text(file)); });
            }
            ASSERT_FALSE(message.isEmpty());
            EXPECT_TRUE(message.contains(Text(file))) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral(".~vlt"))) << message.toStdString();
            // The rounds share one file that is not written again, so each depends on the one
            // before having left it alone.
            EXPECT_EQ(ReadBytes(file), bytes);
            EXPECT_FALSE(env.session.IsOpen());
            EXPECT_TRUE(Temporaries(env.home.path()).empty());
        }
    }
    // With no fault the same file opens.
    OpenProject(env.session, env.parts, Text(file));
    EXPECT_EQ(env.session.RowCount(), 2);
}

TEST(ProjectUpgrade, AFailedFileStepLeavesTheFileAndNamesIt) {
    using db::faults::FileStep;
    struct Case {
        const char* what;
        FileStep step;
        int n;
    };
    // An open copies the project into Temp, brings that copy up to date, writes a replacement
    // beside the project and then renames twice: first the copy to its name as working copy, then
    // the replacement onto the project. n picks the call of a step to fail, counted within one
    // open, so Copy 2 is the replacement and not the copy in Temp. A change in the order or number
    // of these calls shifts the counts.
    const std::vector<Case> cases = {
        {"the copy to bring up to date, in Temp", FileStep::Copy, 1},
        {"putting that copy in place in Temp", FileStep::Link, 1},
        {"the replacement written beside the file", FileStep::Copy, 2},
        {"putting the replacement beside the file", FileStep::Link, 2},
        {"the copy becoming the working copy", FileStep::Rename, 1},
        {"the replacement taking the file's place", FileStep::Rename, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectEnvironment env;
        const auto file = env.file("steps.exp");
        WriteOlderProject(file, OldestLayout({{QStringLiteral("A"), 2, 20, 0, {}}}));
        const QByteArray bytes = ReadBytes(file);
        QString message;
        {
            db::faults::Injection injection;
            injection.FailFileStep(c.step, c.n);
            message = ErrorOf([&] { OpenProject(env.session, env.parts, Text(file)); });
        }
        // If a step is no longer reached n times, the fault does not strike, the open succeeds,
        // and the empty message stops the test here.
        ASSERT_FALSE(message.isEmpty());
        EXPECT_TRUE(message.contains(Text(file))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral(".~vlt"))) << message.toStdString();
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_FALSE(env.session.IsOpen());
        EXPECT_TRUE(Temporaries(env.home.path()).empty());
        // In the last case the working copy already has its final name when the second rename
        // fails, so the open has to take it away again.
        EXPECT_FALSE(std::filesystem::exists(WorkingCopyPathFor(env.home.path(), Text(file))));
    }
}

TEST(ProjectUpgrade, DamagedOlderFilesAndCompanionsAreRefusedCleanly) {
    ProjectEnvironment env;
    std::mt19937 random(20240927);
    // random is captured by reference, so the calls draw from one sequence, which the fixed seed
    // makes repeatable. At most sixteen bytes are overwritten, fewer near the end; when k leaves 3
    // on division by 4, the data is cut at the same offset as well.
    const auto mutate = [&](QByteArray bytes, int k) {
        const int at = static_cast<int>(random() % static_cast<unsigned>(bytes.size()));
        for (int i = 0; i < 16 && at + i < bytes.size(); ++i)
            bytes[at + i] = static_cast<char>(random() & 0xff);
        if (k % 4 == 3)
            bytes.truncate(at);
        return bytes;
    };
    const auto pristine = env.file("pristine.exp");
    OlderLayout layout;
    layout.generalFields = 9;
    layout.systemsFields = 30;
    layout.systemsIndex = false;
    layout.headerFields = 7;
    layout.headerRows = 2;
    layout.sources = {{QStringLiteral("A"), 2, 20, 0, {}},
                      {QStringLiteral("B"), 3, 30, 0, {}},
                      {QStringLiteral("C"), 4, 40, 0, {}}};
    WriteOlderProject(pristine, layout);
    const QByteArray pristineBytes = ReadBytes(pristine);
    const auto oldest = env.file("oldest.exp");
    WriteOlderProject(oldest, OldestLayout({{QStringLiteral("A"), 2, 20, 0, {}}}));
    WriteCompanion(env.file("oldest.sxp"), {1.0f, 2.0f, 3.0f});
    const QByteArray oldestBytes = ReadBytes(oldest);
    const QByteArray companionBytes = ReadBytes(env.file("oldest.sxp"));

    int refused = 0;
    for (int k = 0; k < 24; ++k) {
        // Rounds 2, 5, 8 and so on damage the companion, 8 of the 24; the other 16 damage the
        // project. Rounds 11 and 23 also cut the companion short.
        const bool damageCompanion = k % 3 == 2;
        const auto file = damageCompanion ? oldest : env.file("damaged.exp");
        if (damageCompanion) {
            // Written anew each time: an open that succeeded has brought the project up to date,
            // and it would then no longer be in the oldest layout, which takes its line from the
            // companion.
            WriteBytes(file, oldestBytes);
            WriteBytes(env.file("oldest.sxp"), mutate(companionBytes, k));
        } else {
            WriteBytes(file, mutate(pristineBytes, k));
        }
        SCOPED_TRACE(testing::Message() << "mutation " << k << (damageCompanion ? " of the companion" : ""));
        // Taken after the damage, so a refused file is compared with its damaged state, not the
        // pristine one.
        const QByteArray bytes = ReadBytes(file);
        const QByteArray companion = ReadBytes(env.file("oldest.sxp"));
        const QString message = ErrorOf([&] { OpenProject(env.session, env.parts, Text(file)); });
        EXPECT_EQ(ReadBytes(env.file("oldest.sxp")), companion);
        if (message.isEmpty()) {
            EXPECT_TRUE(env.session.IsOpen()); // the damage hit nothing the program reads
            env.session.Release();
            continue;
        }
        ++refused;
        EXPECT_TRUE(message.contains(Text(file))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral(".~vlt"))) << message.toStdString();
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_FALSE(env.session.IsOpen());
        EXPECT_TRUE(Temporaries(env.home.path()).empty());
    }
    // Keeps the test from passing on harmless damage. Only 8 rounds damage the companion, so more
    // than 8 refusals mean that at least one damaged project was refused too.
    EXPECT_GT(refused, 8);
}

} // namespace
} // namespace vorlanta
