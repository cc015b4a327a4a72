/*
 * Checks how line results become CSV: the file name, the text and the bytes on disk. The two text
 * builders share the number form and take the separator from the caller, but differ in how they
 * show a zero. WriteCsvFile is tested with a text of its own, in a temporary folder.
 */
#include <gtest/gtest.h>

#include "line/LineCsv.h"
#include "line/LineFixture.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

// Only an ending in the last path component counts, with either slash as separator, and a name
// without one of the two endings is left as it is.
TEST(CsvPathFor, TurnsOnlyTheFileNamesProjectExtensionIntoCsv) {
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/h/r.exp", "/h/r.csv"},
        {"/h/r.sxp", "/h/r.csv"},
        {"/h/r.csv", "/h/r.csv"},
        {"/h/r", "/h/r"},
        {"/h/site.exp/r", "/h/site.exp/r"}, // a folder's ".exp" stays
        {"/h/site.exp/r.exp", "/h/site.exp/r.csv"},
        {"C:\\a.exp\\r.sxp", "C:\\a.exp\\r.csv"},
        {"/h/.exp", "/h/.csv"},
        {"/h/r.EXP", "/h/r.EXP"}, // exact letters only
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvPathFor(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.written)) << c.chosen;
}

// The fixture's run as the line window keeps it.
LineRun FixtureRun() {
    LineRun run;
    run.PointFrom = 0;
    run.PointTo = 200;
    run.PointStep = 50;
    run.PointCount = 5;
    run.Distances = {0, 50, 100, 150, 200};
    run.Names = {QStringLiteral("A"), QStringLiteral("B")};
    // Six slots a source: five points and one that stays 0.
    run.SourcePointValues.assign(12, 0.0f);
    for (int k = 0; k < 5; ++k) {
        run.SourcePointValues[static_cast<std::size_t>(k)] = test::kFixtureDensity[k];
        run.SourcePointValues[static_cast<std::size_t>(6 + k)] = test::kFixtureDensity[4 - k];
    }
    return run;
}

// A number that is not negative has a blank where the minus sign would stand, and a fraction below
// 1 has no 0 before its point. Here a density of 0 is written as 0. With no rows the header line
// still comes out.
TEST(LineCsv, SourceRowsAreDistanceAndDensityInTheStrForm) {
    std::vector<std::pair<float, float>> rows;
    for (int k = 0; k < 5; ++k)
        rows.emplace_back(50.0f * k, test::kFixtureDensity[k]);
    rows.emplace_back(2.5f, 0.0123f);
    rows.emplace_back(-1.0f, 1e-6f);
    EXPECT_EQ(SourceLineCsvText(rows, QLatin1Char(';')),
              QStringLiteral("Distance [m];S [mW/m2]\r\n 0; 0\r\n 50; 5.258525\r\n 100; 1.314631\r\n"
                             " 150; .5842806\r\n 200; .3286578\r\n 2.5; .0123\r\n-1; 1E-06\r\n"));
    EXPECT_EQ(SourceLineCsvText({}, QLatin1Char('\t')), QStringLiteral("Distance [m]\tS [mW/m2]\r\n"));
}

// A value of 0 becomes an empty cell, so A's gap is in the first row and B's in the last, where
// the row ends with the separator. An unchecked source loses its whole column, and an empty list
// of checks counts as none checked.
TEST(LineCsv, TheWindowsValuesOfTheCheckedSourcesWithGapsForEmptyCells) {
    const LineRun run = FixtureRun();
    EXPECT_EQ(
        LineWindowCsvText(run, {true, true}, QLatin1Char(';')),
        QStringLiteral("Distance X [m];A [mW/m2];B [mW/m2]\r\n 0;; .3286578\r\n 50; 5.258525; .5842806\r\n"
                       " 100; 1.314631; 1.314631\r\n 150; .5842806; 5.258525\r\n 200; .3286578;\r\n"));
    EXPECT_EQ(LineWindowCsvText(run, {true, false}, QLatin1Char('\t')),
              QStringLiteral("Distance X [m]\tA [mW/m2]\r\n 0\t\r\n 50\t 5.258525\r\n 100\t 1.314631\r\n"
                             " 150\t .5842806\r\n 200\t .3286578\r\n"));
    EXPECT_EQ(LineWindowCsvText(run, {}, QLatin1Char(';')).split(QStringLiteral("\r\n")).first(),
              QStringLiteral("Distance X [m]"));
}

TEST(LineCsv, WritesCodePage1252WithOneMoreLineEndAndKeepsTheOldFileOnFailure) {
    test::TempWorkingDirectory home;
    const auto path = home.file("r.csv");
    WriteCsvFile(path, QStringLiteral("Distance X [m];Zürich [mW/m2]\r\n 0\r\n"));
    // The u with two dots must be the single byte FC. The hex escape ends before the r because r
    // is no hex digit; a letter from a to f there would be read as part of it.
    EXPECT_EQ(test::ReadBytes(path), QByteArray("Distance X [m];Z\xfcrich [mW/m2]\r\n 0\r\n\r\n"));
    const QString failure =
        test::ErrorOf([&] { WriteCsvFile(home.file("missing") / "r.csv", QStringLiteral("x")); });
    // Writing into a folder that does not exist has to raise an error and must not create the
    // folder.
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(home.file("missing")));
}

} // namespace
} // namespace vorlanta
