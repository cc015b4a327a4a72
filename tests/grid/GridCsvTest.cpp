/*
 * Fills small grids by hand and compares the exported text byte for byte, covering row order,
 * separators, number format and the file name chosen for the export. No calculation is run.
 */
#include <gtest/gtest.h>

#include "grid/GridCsv.h"

namespace vorlanta {
namespace {

TEST(GridCsv, WorkedCaseLinesSouthRowFirst) {
    // A side of 20 in steps of 10 gives 20 / 10 + 1 = 3 exported points each way, at -10, 0 and
    // 10.
    GridResult result = MakeGridResult(20, 10, 2.0f);
    const float cells[3][3] = {
        {3.491989f, 6.901814f, 3.697401f}, {6.901814f, -1, 8.216446f}, {3.697401f, 8.216446f, -1}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            result.Ref(k, r) = cells[r][k];
    result.Ref(3, 0) = 99.0f; // point N is neither drawn nor exported
    // A cell of -1 becomes an empty field, without even the blank that stands before numbers that
    // are not negative. A blank line ends the text.
    const QByteArray expected = "Total exposure (Public) [%] - Distance Y [m] \\ X [m];-10; 0; 10\r\n"
                                "-10; 3.491989; 6.901814; 3.697401\r\n"
                                " 0; 6.901814;; 8.216446\r\n"
                                " 10; 3.697401; 8.216446;\r\n"
                                "\r\n";
    int rows = 0;
    EXPECT_EQ(GridCsvText(result, QLatin1Char(';'), [&](int) { ++rows; }), expected);
    EXPECT_EQ(rows, 3);
}

TEST(GridCsv, NumbersInTheStrForm) {
    GridResult result = MakeGridResult(1, 0.5, 0.0f);
    result.Ref(0, 0) = 0.25f;
    result.Ref(1, 0) = 1e-6f;
    const QByteArray text = GridCsvText(result, QLatin1Char('\t'));
    // Zeros before the decimal point are dropped, so -0.5 is written as -.5.
    EXPECT_TRUE(text.startsWith("Total exposure (Public) [%] - Distance Y [m] \\ X [m]\t-.5\t 0\t .5\r\n"))
        << text.constData();
    EXPECT_TRUE(text.contains("\r\n-.5\t .25\t 1E-06\t 0\r\n")) << text.constData();
}

// The extension is matched without regard to case, and a folder named a.exp keeps its name.
TEST(GridCsv, OnlyATrailingProjectExtensionBecomesCsv) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"/home/u/grid.exp", "/home/u/grid.csv"},
                 {"/home/u/grid.SXP", "/home/u/grid.csv"},
                 {"/home/u/a.exp/grid.exp", "/home/u/a.exp/grid.csv"},
                 {"/home/u/grid.csv", "/home/u/grid.csv"},
                 {"/home/u/grid", "/home/u/grid"}};
    for (const auto& c : cases)
        EXPECT_EQ(GridCsvFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.written)) << c.chosen;
}

} // namespace
} // namespace vorlanta
