/*
 * Fills a ProjectBuilder in memory, has it write a password-protected project file, then reopens
 * that file through db::Database and checks the stored rows directly. The fixture supplies the
 * temporary path and the write-then-open step, so a test mostly differs in which sources, patterns
 * and general fields it sets. Sources are indexed from 0 in the builder but numbered from 1 in the
 * tables: source(16) becomes Kolejnosc 17, and its pattern rows carry Kol 17. Expected values are
 * exact wherever the number survives storage unchanged, so a change in column type or default
 * shows up here.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "platform/db/Database.h"
#include "program/AppState.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/ProjectBuilder.h"

// What the project builder writes beyond what the project-file and pattern-loading tests read back.

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::PatternSpec;
using test::ProjectBuilder;

// The sort makes the row-by-row walk independent of insertion order. That walk reads Kol and
// Kol_rek as fields 0 and 1, so SELECT * relies on them being the table's first two columns.
const QString kPointQuery = QStringLiteral("SELECT * FROM HRP_VRP ORDER BY Kol, Kol_rek");

// The database handles are locals of the test bodies, so they are released before the fixture's
// directory member is destroyed.
class ProjectBuilderTest : public ::testing::Test {
protected:
    // Writing and opening must use the same password; a test that needs another one has to call
    // Write and Open itself.
    std::shared_ptr<db::Database> WriteAndOpen(const ProjectBuilder& project) {
        project.Write(path, DefaultDatabasePassword());
        return db::Database::Open(path, DefaultDatabasePassword());
    }
    static int Count(db::Database& database, const char* table) {
        return database.OpenTable(QString::fromLatin1(table))->RecordCount();
    }

    test::TempWorkingDirectory home;
    // Initialised from home, so it must stay declared after it: members are built in declaration
    // order.
    std::filesystem::path path = home.file("built.exp");
};

TEST_F(ProjectBuilderTest, NoSourcesLeaveSystemsEmptyAndTheGeneralDataRowSet) {
    ProjectBuilder project;
    project.SetGeneral("PointFrom", 5.0f).SetGeneral("PointTo", 250.0f).SetGeneral("PointStep", 0.5f);
    project.SetGeneral("Pkt2X", 3.0f).SetGeneral("Pkt2Y", 4.0f).SetGeneral("GeoN", 52.2297);
    project.SetGeneral("LimitsFile", db::Value()); // Null, where a new file holds ""
    const QString password = QStringLiteral("b7m7v1p1c1g3r1h2j1");
    project.Write(path, password);

    // The file was written with its own password, so opening it with the default one must fail
    // with this exact text.
    EXPECT_EQ(ErrorOf([&] { db::Database::Open(path, DefaultDatabasePassword()); }),
              QStringLiteral("Not a valid password, or the file is damaged."));
    const auto database = db::Database::Open(path, password);
    for (const char* table : {"Systems", "Systems2", "HRP_VRP_header", "HRP_VRP"})
        EXPECT_EQ(Count(*database, table), 0) << table;

    auto general = database->OpenTable(QStringLiteral("GeneralData"));
    // An assertion, not an expectation: the field reads below need a current row.
    ASSERT_EQ(general->RecordCount(), 1);
    struct Expected {
        const char* field;
        double value;
    };
    // Mixes fields set above with fields left alone, such as SqDim at 100, so both the writing and
    // the defaults are covered.
    const Expected expected[] = {
        {"PointHeight", 0},
        {"PointFrom", 5},
        {"PointTo", 250},
        {"PointStep", 0.5},
        {"Pkt1X", 0},
        {"Pkt1Y", 0},
        {"Pkt2X", 3},
        {"Pkt2Y", 4},
        {"GeoN", 52.2297}, // a Double: not rounded to
                           // single
        {"GeoE", 0},
        {"SqDim", 100},
        {"StCal", 1}, // not set: as in a new file
    };
    // Exact comparison works because 5, 250, 0.5, 3 and 4 have exact float forms, while 52.2297
    // would differ after a trip through single precision.
    for (const Expected& e : expected)
        EXPECT_EQ(general->Field(QString::fromLatin1(e.field)).toDouble(), e.value) << e.field;
    EXPECT_TRUE(general->Field(QStringLiteral("LimitsFile")).isNull());
}

TEST_F(ProjectBuilderTest, FiftySourcesReadBackInOrderWithTheirOwnValues) {
    ProjectBuilder project(50);
    // Index 16 is row 17 in the checks below. It gets both a file name of its own and a pattern,
    // to show which one is stored.
    project.source(16).Set("Pnad", 250.0f).Set("VRPfile", QStringLiteral("own.vlp"));
    project.source(16).WithPattern(test::TwoCutPattern(0.25f));
    project.source(49).WithPattern(test::TwoCutPattern());
    const auto database = WriteAndOpen(project);

    auto rows = database->OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
    ASSERT_EQ(rows->RecordCount(), 50);
    int k = 1;
    // k advances with the row, so it serves as the expected Kolejnosc and picks out the special
    // rows 17 and 50.
    for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext(), ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows->Field(QStringLiteral("System name")).toString(), QStringLiteral("Source %1").arg(k));
        EXPECT_EQ(rows->Field(QStringLiteral("Kolejnosc")).toInt(), k);
        EXPECT_EQ(rows->Field(QStringLiteral("TypeSystem")).toString(), QStringLiteral("FM"));
        EXPECT_EQ(rows->Field(QStringLiteral("Pnad")).toFloat(), k == 17 ? 250.0f : 1000.0f);
        EXPECT_EQ(rows->Field(QStringLiteral("Fnad")).toFloat(), 100.0f);
        EXPECT_EQ(rows->Field(QStringLiteral("hant")).toFloat(), 30.0f);
        EXPECT_EQ(rows->Field(QStringLiteral("OdlX")).toFloat(), 10.0f * static_cast<float>(k - 1));
        // Every number is set: a computed field holds 0, not Null.
        for (int position = 3; position <= 34; ++position)
            EXPECT_TRUE(position == 27 || !rows->Field(position).isNull()) << position;
        // The source's own VRPfile wins over the name its pattern would give it.
        const db::Value file = rows->Field(QStringLiteral("VRPfile"));
        // A pattern's default name uses the source's number from 1, hence panel50.vlp for
        // source(49). Sources without a pattern expect a null string.
        const QString expectedFile =
            k == 17 ? QStringLiteral("own.vlp") : (k == 50 ? QStringLiteral("panel50.vlp") : QString());
        // Checked apart from the text because Qt treats a null QString and an empty one as equal,
        // so the next comparison alone would accept "" in place of Null.
        EXPECT_EQ(file.isNull(), expectedFile.isNull());
        EXPECT_EQ(file.toString(), expectedFile);
    }

    auto headers =
        database->OpenRecordset(QStringLiteral("SELECT Kol, Antena_name FROM HRP_VRP_header ORDER BY Kol"));
    ASSERT_EQ(headers->RecordCount(), 2);
    EXPECT_EQ(headers->Field(0).toInt(), 17);
    EXPECT_EQ(headers->Field(1).toString(), QStringLiteral("Panel 17"));
    auto points = database->OpenRecordset(QStringLiteral(
        "SELECT Kol, COUNT(*), MIN(F_value), MAX(F_value) FROM HRP_VRP GROUP BY Kol ORDER BY Kol"));
    // One group per source with a pattern. A two-cut pattern has 2 * 361 = 722 points, and equal
    // MIN and MAX show that the constant reached every one.
    ASSERT_EQ(points->RecordCount(), 2);
    EXPECT_EQ(points->Field(0).toInt(), 17);
    EXPECT_EQ(points->Field(1).toInt(), 722);
    EXPECT_EQ(points->Field(2).toDouble(), 0.25);
    EXPECT_EQ(points->Field(3).toDouble(), 0.25);
    points->MoveNext();
    EXPECT_EQ(points->Field(0).toInt(), 50);
    EXPECT_EQ(points->Field(1).toInt(), 722);
    EXPECT_EQ(points->Field(2).toDouble(), 1.0); // the constant's default
}

TEST_F(ProjectBuilderTest, PatternRowsCarryTheirRecordNumbersAnglesAndValues) {
    ProjectBuilder project;
    // Each value encodes its own position, so a shifted or swapped row is visible. In the second
    // pattern PHI is the whole part and THETA the thousandths: PHI 90, THETA 45 gives 90.045.
    project.AddSource().WithPattern(test::TwoCutPattern([](int record) { return 0.001f * record; }));
    project.AddSource().WithPattern(
        test::ThreeDPattern([](int phi, int theta) { return static_cast<float>(phi) + theta / 1000.0f; }));
    const auto database = WriteAndOpen(project);

    auto files = database->OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
    EXPECT_EQ(files->Field(QStringLiteral("VRPfile")).toString(), QStringLiteral("panel1.vlp"));
    files->MoveNext();
    EXPECT_EQ(files->Field(QStringLiteral("VRPfile")).toString(), QStringLiteral("panel2.vl3"));

    auto rows = database->OpenRecordset(kPointQuery);
    ASSERT_EQ(rows->RecordCount(), 722 + 361 * 181);
    // Every row in turn: Kol 1 from Kol_rek 0 to 721, then Kol 2 from 0 to 65,340.
    int kol = 1;
    int expected = 0;
    for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext()) {
        // Kol 1 ends after record 721, so the count restarts for the next source.
        if (kol == 1 && expected == 722) {
            kol = 2;
            expected = 0;
        }
        // Assertions stop at the first mismatch; otherwise one missing row could report a failure
        // for each of the thousands after it.
        ASSERT_EQ(rows->Field(0).toInt(), kol) << expected;
        ASSERT_EQ(rows->Field(1).toInt(), expected) << kol;
        ++expected;
    }
    // One past the last record, 65340, which shows that the walk reached the end of the second
    // pattern.
    EXPECT_EQ(expected, 65341);

    struct Row {
        int kol;
        int record;
        float hrpAngle;
        float vrpAngle;
        float value;
    };
    // In the 3D pattern the record number is PHI * 181 + THETA, so 181 * 90 + 45 = 16335 must hold
    // angles 90 and 45.
    const Row cases[] = {
        {1, 0, 0, 0, 0.0f},
        {1, 360, 0, 360, 0.360f}, // the last angle of the vertical cut
        {1, 361, 0, 0, 0.361f},   // the horizontal cut starts again at 0
        {1, 721, 360, 0, 0.721f},
        {2, 0, 0, 0, 0.0f},
        {2, 180, 0, 180, 0.180f}, // THETA runs fastest
        {2, 181, 1, 0, 1.0f},     // then PHI steps
        {2, 181 * 90 + 45, 90, 45, 90.045f},
        {2, 65340, 360, 180, 360.180f},
    };
    for (const Row& r : cases) {
        rows->FindFirst(QStringLiteral("Kol = ? AND Kol_rek = ?"), {r.kol, r.record});
        ASSERT_FALSE(rows->NoMatch()) << r.kol << " " << r.record;
        EXPECT_EQ(rows->Field(QStringLiteral("HRP_Angle")).toFloat(), r.hrpAngle) << r.kol << " " << r.record;
        EXPECT_EQ(rows->Field(QStringLiteral("VRP_Angle")).toFloat(), r.vrpAngle) << r.kol << " " << r.record;
        // Compared with a tolerance of a few float steps, since a product such as 0.001f * 360
        // need not equal the literal 0.360f bit for bit.
        EXPECT_FLOAT_EQ(rows->Field(QStringLiteral("F_value")).toFloat(), r.value)
            << r.kol << " " << r.record;
    }
}

TEST_F(ProjectBuilderTest, FaultOptionsShapeThePointRows) {
    PatternSpec reversed = test::TwoCutPattern();
    reversed.reverseInsertion = true;
    PatternSpec gaps = test::TwoCutPattern();
    // Record numbers are not closed up over the gaps: with 0 missing the lowest is 1, while the
    // highest stays 721.
    gaps.missingRecords = {0, 400};
    gaps.repeatedRecords = {5};
    gaps.writeHeader = false;
    PatternSpec longer = test::ThreeDPattern();
    // Two rows more than the full 361 * 181 grid; the numbering simply runs on to 65342.
    longer.pointRows = 65341 + 2;
    ProjectBuilder project(3);
    project.source(0).WithPattern(reversed);
    project.source(1).WithPattern(gaps);
    project.source(2).WithPattern(longer);
    const auto database = WriteAndOpen(project);

    // The table's own order: the reversed pattern's rows come last to first.
    auto inserted = database->OpenTable(QStringLiteral("HRP_VRP"));
    EXPECT_EQ(inserted->Field(QStringLiteral("Kol_rek")).toInt(), 721);
    inserted->MoveNext();
    EXPECT_EQ(inserted->Field(QStringLiteral("Kol_rek")).toInt(), 720);

    struct Expected {
        int kol;
        int rows;
        int first;
        int last;
        int distinct;
    };
    // For Kol 2, 722 rows lose two and gain one repeat, giving 721 rows but only 720 distinct
    // numbers. COUNT and COUNT(DISTINCT) are both needed to tell a gap from a repeat.
    const Expected expected[] = {
        {1, 722, 0, 721, 722},
        {2, 722 - 2 + 1, 1, 721, 720}, // 0 and 400 left out, 5 twice
        {3, 65343, 0, 65342, 65343},
    };
    for (const Expected& e : expected) {
        auto summary = database->OpenRecordset(
            QStringLiteral(
                "SELECT COUNT(*), MIN(Kol_rek), MAX(Kol_rek), COUNT(DISTINCT Kol_rek) FROM HRP_VRP "
                "WHERE Kol = ?"),
            {e.kol});
        EXPECT_EQ(summary->Field(0).toInt(), e.rows) << e.kol;
        EXPECT_EQ(summary->Field(1).toInt(), e.first) << e.kol;
        EXPECT_EQ(summary->Field(2).toInt(), e.last) << e.kol;
        EXPECT_EQ(summary->Field(3).toInt(), e.distinct) << e.kol;
    }
    auto headers = database->OpenRecordset(QStringLiteral("SELECT Kol FROM HRP_VRP_header ORDER BY Kol"));
    QList<int> kols;
    for (; !headers->IsEof(); headers->MoveNext())
        kols << headers->Field(0).toInt();
    // Kol 2 has points but no header row, because writeHeader was off for it.
    EXPECT_EQ(kols, (QList<int>{1, 3}));
}

TEST_F(ProjectBuilderTest, WritingIntoAnOpenProjectReplacesItsRows) {
    ProjectBuilder first(3);
    first.source(1).WithPattern(test::TwoCutPattern());
    first.SetGeneral("PointTo", 80.0f).SetGeneral("SqDim", 40.0);
    const auto database = WriteAndOpen(first);
    // Puts a row into Systems2 by hand, so that the later check for an empty table has something
    // to clear.
    database->Execute(QStringLiteral("INSERT INTO Systems2 (Systemname, OdlPoziom) VALUES (?, ?)"),
                      {QStringLiteral("Source 1"), 10.0f});

    ProjectBuilder second;
    // The explicit 7 must be stored as Kolejnosc, although this is the first and only source.
    second.AddSource(QStringLiteral("Only"), 7);
    second.SetGeneral("PointTo", 120.0f);
    // Writes through the handle that is already open, and the checks below read through that same
    // handle.
    second.WriteInto(*database);

    auto sources = database->OpenTable(QStringLiteral("Systems"));
    ASSERT_EQ(sources->RecordCount(), 1);
    EXPECT_EQ(sources->Field(QStringLiteral("System name")).toString(), QStringLiteral("Only"));
    EXPECT_EQ(sources->Field(QStringLiteral("Kolejnosc")).toInt(), 7);
    for (const char* table : {"Systems2", "HRP_VRP_header", "HRP_VRP"})
        EXPECT_EQ(Count(*database, table), 0) << table;
    auto general = database->OpenTable(QStringLiteral("GeneralData"));
    ASSERT_EQ(general->RecordCount(), 1);
    EXPECT_EQ(general->Field(QStringLiteral("PointTo")).toFloat(), 120.0f);
    // 40 comes from the first write; a reset to the new-file default would give 100. The source
    // tables are replaced, but the general row is updated field by field.
    EXPECT_EQ(general->Field(QStringLiteral("SqDim")).toDouble(), 40.0); // not named again: kept
}

} // namespace
} // namespace vorlanta
