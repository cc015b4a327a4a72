// What the project commands write, compared with text dumps kept beside this file: the schema text of
// sqlite_master and every row of every table with its storage class, NULL included. The dumps were
// written by this program before the source row's fields got their one table, so that a change of how
// the fields are listed can never change a byte of what a project holds.
//
// Writing the dumps anew (only after a change that means to change the files):
//     VORLANTA_WRITE_PROJECT_GOLDEN=1 build/tests/model_tests --gtest_filter='ProjectFileGolden*'

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "project/OlderProjectFiles.h"
#include "project/ProjectFixture.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

using test::ProjectEnvironment;

QString Text(const std::filesystem::path& path) {
    return ProjectEnvironment::Text(path);
}

// Tables with more rows than this are shown by their count, their first rows and a hash of all rows, so
// that an embedded pattern does not make the dump long.
constexpr int kRowsShownWhole = 40;

// One value as SQL sees it: its storage class and its exact text (a real to 17 digits).
QString ValueExpression(const QString& field) {
    const QString quoted = QStringLiteral("\"%1\"").arg(field);
    return QStringLiteral("typeof(%1) || ':' || CASE typeof(%1) WHEN 'real' THEN printf('%!.17g', %1) "
                          "ELSE quote(%1) END")
        .arg(quoted);
}

// The schema text and every row of the closed database at path.
std::string Dump(const std::filesystem::path& path) {
    auto database = db::Database::OpenReadOnly(path, test::kProjectPassword);
    QString dump;
    {
        auto master =
            database->OpenRecordset(QStringLiteral("SELECT type, name, tbl_name, ifnull(sql, 'NULL') FROM "
                                                   "sqlite_master ORDER BY rowid"));
        if (master->RecordCount() > 0)
            for (master->MoveFirst(); !master->IsEof(); master->MoveNext())
                dump += QStringLiteral("%1 %2 on %3: %4\n")
                            .arg(master->Field(0).toString(), master->Field(1).toString(),
                                 master->Field(2).toString(), master->Field(3).toString());
    }
    for (const QString& table : database->TableNames()) {
        QStringList columns{QStringLiteral("rowid")};
        for (const db::FieldDef& field : database->TableDefinition(table).fields)
            columns << ValueExpression(field.name);
        auto rows = database->OpenRecordset(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                                .arg(columns.join(QStringLiteral(", ")), table));
        QStringList lines;
        if (rows->RecordCount() > 0)
            for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext()) {
                QStringList line;
                for (int i = 0; i < rows->FieldCount(); ++i)
                    line << rows->Field(i).toString();
                lines << line.join(QLatin1Char('|'));
            }
        dump += QStringLiteral("== %1: %2 rows\n").arg(table).arg(lines.size());
        if (lines.size() <= kRowsShownWhole) {
            for (const QString& line : lines)
                dump += line + QLatin1Char('\n');
        } else {
            for (int i = 0; i < 3; ++i)
                dump += lines[i] + QLatin1Char('\n');
            dump +=
                QStringLiteral("... sha256 of all rows %1\n")
                    .arg(QString::fromLatin1(QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(),
                                                                      QCryptographicHash::Sha256)
                                                 .toHex()));
        }
    }
    database->Close();
    return dump.toStdString();
}

std::filesystem::path GoldenFile(const char* name) {
    return std::filesystem::path(VORLANTA_TEST_SOURCE_DIR) / "project" / "golden" / name;
}

// Compares the dump of path with the golden file, or writes it when asked to.
void ExpectLikeGolden(const std::filesystem::path& path, const char* golden) {
    const std::string dump = Dump(path);
    const std::filesystem::path file = GoldenFile(golden);
    if (std::getenv("VORLANTA_WRITE_PROJECT_GOLDEN")) {
        std::filesystem::create_directories(file.parent_path());
        QFile out(Text(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file;
        out.write(QByteArray::fromStdString(dump));
        return;
    }
    QFile in(Text(file));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file;
    const std::string expected = in.readAll().toStdString();
    EXPECT_EQ(dump, expected) << golden;
}

TEST(ProjectFileGolden, ANewProjectHoldsWhatItAlwaysHeld) {
    ProjectEnvironment env;
    const auto file = env.file("new.exp");
    NewProject(env.session, env.parts, Text(file), false);
    env.session.Release();
    ExpectLikeGolden(file, "new-project.txt");
}

// A project with sources made by every source command, one with an embedded pattern, line results, and
// NULLs in input fields; saved under another name.
TEST(ProjectFileGolden, ASavedProjectHoldsWhatItAlwaysHeld) {
    ProjectEnvironment env;
    test::ProjectBuilder builder;
    builder.AddSource(QStringLiteral("Mast"), 4)
        .Set("Description", QStringLiteral("Roof mast"))
        .Set("VRPfile", QStringLiteral("panel4.vlp"))
        .WithPattern(test::TwoCutPattern([](int k) { return 0.25f + static_cast<float>(k % 361) / 720.0f; }));
    builder.AddSource(QStringLiteral("Tower"), 2)
        .Set("Description", db::Value())
        .Set("TypeSystem", db::Value())
        .Set("KatPio", db::Value())
        .Set("AverageTrans", db::Value())
        .Set("MaxSizeAntenna", db::Value())
        .Set("Azymut", 45.5f)
        .Set("Downtilt", 2.25f);
    builder.AddLinePoint(QStringLiteral("Tower"), 10.0f).Set("FM_E", 1.5f);
    builder.AddLinePoint(QStringLiteral("Tower"), 20.0f).Set("FM_E", db::Value());
    builder.SetGeneral("PointFrom", 5.0f).SetGeneral("PointTo", 50.0f).SetGeneral("GeoE", -0.125);
    const auto original = env.file("original.exp");
    builder.Write(original, test::kProjectPassword);

    OpenProject(env.session, env.parts, Text(original));
    ASSERT_TRUE(AddNewSource(env.session, env.parts, false));
    env.session.MoveTo(1); // Mast, with its pattern
    ASSERT_TRUE(CopySource(env.session, env.parts, false));
    env.session.MoveTo(0);
    env.session.SetField(QStringLiteral("Pnad"), 250.0f);
    env.session.SetField(QStringLiteral("Description"), db::Value());
    SourceRecord edited = env.session.CurrentSource();
    edited.TypeSystem = QStringLiteral("TV PAL");
    edited.Fnad = 610.25f;
    edited.MaxSizeAntenna = std::nullopt;
    env.session.WriteSource(edited);
    const auto saved = env.file("saved.exp");
    ASSERT_TRUE(SaveProjectAs(env.session, env.parts, Text(saved), false));
    env.session.Release();
    ExpectLikeGolden(saved, "saved-project.txt");
}

// The oldest layout (Systems alone, with its companion file of the line) and a layout in between.
TEST(ProjectFileGolden, AnUpgradedOlderProjectHoldsWhatItAlwaysHeld) {
    {
        ProjectEnvironment env;
        test::WriteCompanion(env.file("old.sxp"), {5.0f, 7.5f, 30.0f});
        const auto file = env.file("old.exp");
        test::WriteOlderProject(file, test::OldestLayout({{QStringLiteral("North"), 1.5f, 12.0f, 0, {}},
                                                          {QStringLiteral("South"), 2.0f, 40.0f, 0, {}}}));
        OpenProject(env.session, env.parts, Text(file));
        env.session.Release();
        ExpectLikeGolden(file, "upgraded-oldest-project.txt");
    }
    {
        ProjectEnvironment env;
        test::OlderLayout layout;
        layout.generalFields = 9;
        layout.systemsFields = 30;
        layout.systemsIndex = false; // no Kolejnosc yet: the upgrade numbers the sources
        layout.headerFields = 7;
        layout.headerRows = 1;
        layout.sources = {{QStringLiteral("East"), 2.0f, 20.0f, 1, QStringLiteral("missing.vlp")},
                          {QStringLiteral("West"), 1.75f, 25.0f, 2, {}}};
        const auto file = env.file("middle.exp");
        test::WriteOlderProject(file, layout);
        OpenProject(env.session, env.parts, Text(file));
        env.session.Release();
        ExpectLikeGolden(file, "upgraded-older-project.txt");
    }
}

} // namespace
} // namespace vorlanta
