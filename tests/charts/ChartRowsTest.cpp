#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "charts/ChartRows.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseInternal.h"
#include "project/ProjectSession.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

const QString kPassword = QStringLiteral("t3stp4ssw0rd000000");

// Every source's rows from one pass are those its own lookup finds, in the same order, whenever the
// pass can tell; where it cannot it says so.
TEST(ChartRowsTest, SplitsTheRowsAsTheLookupMatchesNames) {
    QTemporaryDir folder;
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "rows.exp";
    test::ProjectBuilder builder;
    const auto add = [&](const QString& name, float distance, float density) {
        builder.AddLinePoint(name, distance).Set("Odleglosc", distance + 1.0f).Set("FM_S", density);
    };
    add(QStringLiteral("Mast"), 20, 3);
    add(QStringLiteral("Other"), 0, 9);
    add(QStringLiteral("MAST"), 10, 2);
    add(QStringLiteral("Mast"), 0, 1);
    add(QStringLiteral("Mast "), 5, 7); // a trailing blank: another name
    add(QStringLiteral("Tie"), 5, 1);
    add(QStringLiteral("tie"), 5, 2); // the same distance under the same name: the order is the lookup's
    add(QStringLiteral("Ünï"), 1, 4);
    add(QStringLiteral("ünï"), 2, 5); // only ASCII letters are folded
    add(QStringLiteral("Gap"), 3, 1);
    builder.AddLinePoint(QStringLiteral("Gap"), 4).Set("OdlPoziom", db::Value()); // no distance to order by
    builder.Write(path, kPassword);
    auto database = db::Database::Open(path, kPassword);
    const ChartRowsBySource pass(*database);

    using Match = ChartRowsBySource::Match;
    const std::vector<DistanceRow>* rows = nullptr;
    ASSERT_EQ(pass.Find(QStringLiteral("mast"), &rows), Match::Rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((std::vector<float>{(*rows)[0].OdlPoziom, (*rows)[1].OdlPoziom, (*rows)[2].OdlPoziom}),
              (std::vector<float>{0, 10, 20}));
    EXPECT_EQ((std::vector<float>{(*rows)[0].FM_S, (*rows)[1].FM_S, (*rows)[2].FM_S}),
              (std::vector<float>{1, 2, 3}));
    EXPECT_FLOAT_EQ((*rows)[1].Odleglosc, 11);
    ASSERT_EQ(pass.Find(QStringLiteral("Mast "), &rows), Match::Rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_FLOAT_EQ((*rows)[0].FM_S, 7);
    ASSERT_EQ(pass.Find(QStringLiteral("Ünï"), &rows), Match::Rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_FLOAT_EQ((*rows)[0].FM_S, 4);
    EXPECT_EQ(pass.Find(QStringLiteral("TIE"), &rows), Match::Unsettled);
    EXPECT_EQ(pass.Find(QStringLiteral("Gap"), &rows), Match::Unsettled);
    EXPECT_EQ(pass.Find(QString(), &rows), Match::Unsettled);
    EXPECT_EQ(pass.Find(QStringLiteral(" Mast"), &rows), Match::None);
    EXPECT_EQ(pass.Find(QStringLiteral("Nobody"), &rows), Match::None);

    // The same as each name's own lookup.
    for (const QString& name : {QStringLiteral("Mast"), QStringLiteral("Mast "), QStringLiteral("ünï")}) {
        ASSERT_EQ(pass.Find(name, &rows), Match::Rows);
        auto lookup = database->OpenRecordset(
            QStringLiteral("SELECT OdlPoziom, FM_S FROM Systems2 WHERE Systemname = ? ORDER BY OdlPoziom"),
            {name});
        std::size_t k = 0;
        for (; !lookup->IsEof(); lookup->MoveNext(), ++k) {
            ASSERT_LT(k, rows->size()) << name.toStdString();
            EXPECT_EQ(lookup->Field(0).toFloat(), (*rows)[k].OdlPoziom);
            EXPECT_EQ(lookup->Field(1).toFloat(), (*rows)[k].FM_S);
        }
        EXPECT_EQ(k, rows->size()) << name.toStdString();
    }
}

// A Systems2 whose names compare otherwise than the program's own field (a file of another program: case
// counted, or trailing blanks ignored) leaves every source to its own lookup, which alone knows the rows.
TEST(ChartRowsTest, NamesComparedInAnotherWayLeaveEverySourceToItsLookup) {
    const struct {
        const char* collation;
        const char* names[2];
    } cases[] = {{"BINARY", {"Mast", "MAST"}}, {"RTRIM", {"Mast", "Mast  "}}, {"NOCASE", {"Mast", "MAST"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collation);
        QTemporaryDir folder;
        auto database = db::Database::Create(std::filesystem::path(folder.path().toStdString()) / "other.db",
                                             QString::fromLatin1(db::kGeneralLocale), kPassword);
        sqlite3* handle = db::detail::RawAccess::Handle(*database);
        const std::string table = std::string("CREATE TABLE Systems2 (Systemname TEXT COLLATE ") +
                                  c.collation + ", OdlPoziom REAL, Odleglosc REAL, FM_S REAL)";
        ASSERT_EQ(sqlite3_exec(handle, table.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        float distance = 0;
        for (const char* name : c.names)
            for (int k = 0; k < 3; ++k, distance += 1.0f)
                database->Execute(QStringLiteral("INSERT INTO Systems2 VALUES (?, ?, ?, ?)"),
                                  {QString::fromLatin1(name), distance, distance + 1.0f, 10.0f});
        const ChartRowsBySource pass(*database);
        const std::vector<DistanceRow>* rows = nullptr;
        const bool program = QLatin1String(c.collation) == QLatin1String("NOCASE");
        EXPECT_EQ(pass.Find(QStringLiteral("Mast"), &rows),
                  program ? ChartRowsBySource::Match::Rows : ChartRowsBySource::Match::Unsettled);
        EXPECT_EQ(pass.Span(QStringLiteral("Mast")).has_value(), program);
        if (program) {
            EXPECT_EQ(rows->size(), 6u); // the field ignores case: the lookup finds both spellings
        }
    }
}

// Tab 1's rows read from the stretch of Systems2 the pass found a name in are the rows, in the order,
// that the whole table's lookup binds, also for rows of several names mixed in the table, names that
// differ only in case and rows at the same distance.
TEST(ChartRowsTest, TheStretchOfANameBindsTheRowsOfTheWholeLookup) {
    QTemporaryDir folder;
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "span.exp";
    test::ProjectBuilder builder;
    const QString names[] = {QStringLiteral("Mast"), QStringLiteral("Tie"), QStringLiteral("Mast "),
                             QStringLiteral("Lone")};
    int order = 1;
    for (const QString& name : names)
        builder.AddSource(name, order++);
    const auto add = [&](const QString& name, float distance, float density) {
        builder.AddLinePoint(name, distance).Set("FM_S", density);
    };
    add(QStringLiteral("Lone"), 3, 30);
    add(QStringLiteral("Mast"), 20, 3);
    add(QStringLiteral("Tie"), 5, 1);
    add(QStringLiteral("MAST"), 10, 2);
    add(QStringLiteral("Other"), 0, 9);
    add(QStringLiteral("tie"), 5, 2);
    add(QStringLiteral("Mast "), 5, 7);
    add(QStringLiteral("TIE"), 5, 3);
    add(QStringLiteral("mast"), 0, 1);
    builder.Write(path, kPassword);
    const std::filesystem::path copy = path.parent_path() / "tmp_span.exp";
    std::filesystem::copy_file(path, copy);

    ProjectState project;
    ProjectSession session(project);
    session.Bind(copy, kPassword, path);
    const ChartRowsBySource pass(session.Database());
    const auto bound = [&] {
        std::vector<std::pair<float, float>> rows;
        db::Recordset& points = session.BindLineResults();
        for (; !points.IsEof(); points.MoveNext())
            rows.emplace_back(points.Field(QStringLiteral("OdlPoziom")).toFloat(),
                              points.Field(QStringLiteral("FM_S")).toFloat());
        return rows;
    };
    for (int position = 0; position < session.RowCount(); ++position) {
        session.MoveTo(position);
        const QString name = session.Field(0).toString();
        session.SetLineRowSpans({});
        const auto whole = bound();
        session.SetLineRowSpans([&](const QString& n) {
            const auto span = pass.Span(n);
            return span ? std::optional(std::pair(span->first, span->last)) : std::nullopt;
        });
        EXPECT_EQ(bound(), whole) << name.toStdString();
        EXPECT_FALSE(whole.empty()) << name.toStdString();
    }
    session.SetLineRowSpans({});
    session.ReleaseLineResults();
    // The stretches: "Tie" spans its three rows, "Lone" its one.
    const auto tie = pass.Span(QStringLiteral("tIE"));
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->last - tie->first, 5);
    const auto lone = pass.Span(QStringLiteral("Lone"));
    ASSERT_TRUE(lone);
    EXPECT_EQ(lone->first, lone->last);
    EXPECT_FALSE(pass.Span(QStringLiteral("Nobody")));
}

} // namespace
} // namespace vorlanta
