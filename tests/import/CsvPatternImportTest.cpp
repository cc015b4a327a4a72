/*
 * Runs the CSV pattern imports on source texts built line by line and checks the tables they
 * return, the files they write and how they refuse bad input. Text goes either straight to
 * ReadHrpVrpCsv or through a temporary folder to ImportHrpVrpFile and ImportThreeDFile, whose
 * output is compared as bytes or read back. Refusals come in two kinds that the tests keep apart:
 * WrongImportData for angles out of sequence, and other Errors whose description names the source.
 * A refused import must leave the destination as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "calc/CurrentPattern.h"
#include "import/ImportFixtures.h"
#include "import/ImportSource.h"
#include "import/PatternImports.h"
#include "patterns/PatternFileFormat.h"
#include "patterns/PatternWindowRules.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/PatternFileBuilder.h"

namespace vorlanta {
namespace {

using test::JoinLines;
using test::LineEnds;

const QByteArray kKey = test::DefaultPatternKey();

PatternHeaderValues Header() {
    return {QStringLiteral("AB12"), QStringLiteral("1300"), QStringLiteral("18"), QStringLiteral("65"),
            QStringLiteral("7.5"),  QStringLiteral("2"),    QStringLiteral("925")};
}

// True only for WrongImportData. A plain Error and a normal return both give false, so a caller
// that expects a plain Error must also look at the description to tell it from a successful
// import.
bool IsWrongData(const std::function<void()>& action) {
    try {
        action();
    } catch (const WrongImportData&) {
        return true;
    } catch (const Error&) {
        return false;
    }
    return false;
}

// Stays between 0.2 and 0.8, and Vrp between 0.1 and 0.4, so neither column holds a negative value
// or consists of zeros, both of which the import refuses.
double Hrp(int i) {
    return 0.2 + 0.6 * std::fabs(std::sin(i * 0.05));
}
double Vrp(int i) {
    return 0.1 + 0.3 * std::fabs(std::cos(i * 0.03));
}

TEST(CsvPatternImportTest, ThePatternWindowsExportImportsBackInBothDecimalForms) {
    PatternMemory pattern;
    for (int i = 0; i <= 360; ++i) {
        pattern.VrpChartAngles[i] = static_cast<float>(i);
        pattern.HrpChartValues[i] = static_cast<float>(Hrp(i));
        pattern.VrpChartValues[i] = static_cast<float>(Vrp(i));
    }
    const QByteArray exported = PatternCsvText(pattern, ';');
    QByteArray commas = exported;
    // The separator is ';', so a decimal comma cannot split a field.
    commas.replace('.', ',');
    // If the replacement changed nothing, the second pass below would only repeat the first.
    ASSERT_NE(commas, exported);
    double largestHrp = 0, largestVrp = 0;
    for (int i = 0; i <= 360; ++i) {
        // Rounded as in the exported text: the reader divides by the largest value it sees there,
        // not by the unrounded maximum.
        largestHrp = std::max(largestHrp, std::round(Hrp(i) * 1e4) / 1e4);
        largestVrp = std::max(largestVrp, std::round(Vrp(i) * 1e4) / 1e4);
    }
    for (const QByteArray& text : {exported, commas}) {
        const ImportTables tables = ReadHrpVrpCsv(text, "export.csv", ';');
        for (int i = 0; i <= 360; ++i) {
            // The export writes four decimals; the import divides what it reads by the column's largest.
            ASSERT_NEAR(tables.ImportHrp[i], std::round(Hrp(i) * 1e4) / 1e4 / largestHrp, 1e-6) << i;
            ASSERT_NEAR(tables.ImportVrp[i], std::round(Vrp(i) * 1e4) / 1e4 / largestVrp, 1e-6) << i;
            // Scaling back gives the original value: rounding to four decimals loses at most
            // 0.00005, which the 1e-4 allows for.
            ASSERT_NEAR(tables.ImportHrp[i] * largestHrp, Hrp(i), 1e-4) << i;
        }
        EXPECT_EQ(*std::max_element(tables.ImportHrp.begin(), tables.ImportHrp.end()), 1.0f);
        EXPECT_EQ(*std::max_element(tables.ImportVrp.begin(), tables.ImportVrp.end()), 1.0f);
    }
}

TEST(CsvPatternImportTest, BlanksAroundSeparatorsAndDecimalCommas) {
    QList<QByteArray> lines = test::HrpVrpCsvLines([](int) { return 1.0; }, [](int) { return 1.0; });
    // Index 0 is the header, so angle 12 stands at index 13. The other values are 1, which keeps
    // each column's largest at 1 and lets 0,5 and 0,25 pass the division unchanged.
    lines[13] = "12 ; 0,5 ; 0,25";
    lines[14] = "1 3;1;1 trailing text"; // blanks inside a number join its digits
    const ImportTables tables = ReadHrpVrpCsv(JoinLines(lines), "a.csv", ';');
    EXPECT_EQ(tables.ImportHrp[12], 0.5f);
    EXPECT_EQ(tables.ImportVrp[12], 0.25f);
    EXPECT_EQ(tables.ImportHrp[13], 1.0f);
}

TEST(CsvPatternImportTest, BadSourcesFailAndWriteNothing) {
    test::TempWorkingDirectory home;
    const auto source = home.file("a.csv");
    const auto destination = home.file("out.vlp");
    const auto good = [] { return test::HrpVrpCsvLines(Hrp, Vrp); };
    struct Case {
        const char* why;
        std::function<QByteArray()> text;
        // True where the angles leave their sequence; false for faults of form, length or value.
        bool wrongData;
        const char* description; // the start of the description, "" for wrong data
    };
    const Case cases[] = {
        {"first angle 1",
         [&] {
             auto l = good();
             l.removeAt(1);
             return JoinLines(l);
         },
         true, ""},
        {"a degree left out",
         [&] {
             // Index 100 holds angle 99, so the reader meets 100 where 99 is due.
             auto l = good();
             l.removeAt(100);
             return JoinLines(l);
         },
         true, ""},
        {"angle 0.5",
         [&] {
             auto l = good();
             l[1] = "0.5;1;1";
             return JoinLines(l);
         },
         true, ""},
        {"300 data lines", [&] { return JoinLines(good().mid(0, 301)); }, false,
         "a.csv, line 302: the file ends"},
        {"no separator",
         [&] {
             auto l = good();
             l[13] = "12 1 1";
             return JoinLines(l);
         },
         false, "a.csv, line 14: no separator"},
        {"one separator",
         [&] {
             auto l = good();
             l[13] = "12;1";
             return JoinLines(l);
         },
         false, "a.csv, line 14: only one separator"},
        {"last line without its end",
         [&] {
             // Takes off the final CR LF. The header and 361 angles make 362 lines, and the last
             // one needs its line end too, or a file cut inside its last number would pass.
             QByteArray t = JoinLines(good());
             t.chop(2);
             return t;
         },
         false, "a.csv, line 362: no line end"},
        {"value too large for a single",
         [&] {
             auto l = good();
             // A single ends near 3.4e38, so 1e39 fits a double but not the table.
             l[13] = "12;1e39;1";
             return JoinLines(l);
         },
         false, "a.csv, line 14: the HRP value is too large"},
        {"value beyond a double",
         [&] {
             auto l = good();
             // 1e400 overflows even a double, yet is refused in the same words as 1e39 above.
             l[13] = "12;1;1e400";
             return JoinLines(l);
         },
         false, "a.csv, line 14: the VRP value is too large"},
        {"a negative value (the file could not be read back)",
         [&] {
             auto l = good();
             l[13] = "12;-0.5;1";
             return JoinLines(l);
         },
         false, "a.csv, line 14: the HRP value is below 0"},
        {"a column of zeros", [] { return JoinLines(test::HrpVrpCsvLines([](int) { return 0.0; }, Vrp)); },
         false, "a.csv: the HRP column has no value above 0"},
        {"empty file", [] { return QByteArray(); }, false, "a.csv, line 1: the file ends"},
        {"binary", [] { return QByteArray("\x00\x01\xff\xfe\x00\r\n\x7f", 8); }, false, "a.csv, line 2"},
    };
    for (const Case& c : cases) {
        // Put back for each case, so the comparison at the end shows what this case's import did
        // and not an earlier one's.
        test::WriteBytes(destination, "previous file");
        test::WriteBytes(source, c.text());
        QString description;
        const bool wrong = IsWrongData([&] {
            // Notes the description on the way out and rethrows, so that IsWrongData still sees
            // the type of the exception.
            try {
                ImportHrpVrpFile(source, destination, Header(), ';', kKey);
            } catch (const WrongImportData&) {
                throw;
            } catch (const Error& e) {
                description = e.description();
                throw;
            }
        });
        EXPECT_EQ(wrong, c.wrongData) << c.why << ": " << description.toStdString();
        // An import that succeeds by mistake also gives wrong == false; its description stays
        // empty and fails this prefix check.
        if (!c.wrongData) {
            EXPECT_TRUE(description.startsWith(QLatin1String(c.description)))
                << c.why << ": " << description.toStdString();
        }
        EXPECT_EQ(test::ReadBytes(destination), QByteArray("previous file")) << c.why;
    }
}

TEST(CsvPatternImportTest, MissingAndUnreadableSources) {
    test::TempWorkingDirectory home;
    const auto destination = home.file("out.vlp");
    // A file that does not exist, a folder and an empty path. Nothing is at the destination
    // beforehand, so a failed import must not create it either.
    for (const auto& source : {home.file("none.csv"), home.path(), std::filesystem::path()}) {
        EXPECT_FALSE(
            test::ErrorOf([&] { ImportHrpVrpFile(source, destination, Header(), ';', kKey); }).isEmpty())
            << source;
        EXPECT_FALSE(std::filesystem::exists(destination));
    }
}

TEST(CsvPatternImportTest, EveryLineEndFormGivesTheSameFile) {
    test::TempWorkingDirectory home;
    // The first round's bytes are the reference for the other line ends. The comparison also
    // requires that equal data, header and key give equal bytes, so a time or random value in the
    // file would break it.
    QByteArray first;
    for (const LineEnds ends : {LineEnds::CrLf, LineEnds::Lf, LineEnds::Cr}) {
        test::WriteBytes(home.file("a.csv"), JoinLines(test::HrpVrpCsvLines(Hrp, Vrp), ends));
        ImportHrpVrpFile(home.file("a.csv"), home.file("a.vlp"), Header(), ';', kKey);
        const QByteArray bytes = test::ReadBytes(home.file("a.vlp"));
        ASSERT_EQ(bytes.size(), 8244);
        if (first.isEmpty())
            first = bytes;
        EXPECT_EQ(bytes, first);
    }
}

// The smooth part lies between 0.25 and 0.75. The 2.0 added at PHI 37, THETA 99 makes that point,
// at about 2.71, the single maximum, so a reader that swaps the two angles puts the 1.0 in the
// wrong place.
double F(int phi, int theta) {
    return 0.5 + 0.25 * std::sin(theta * 0.02) * std::cos(phi * 0.01) +
           (phi == 37 && theta == 99 ? 2.0 : 0.0);
}

TEST(CsvPatternImportTest, ThreeDSourceImportsWithOneMaximumAndFullProgress) {
    test::TempWorkingDirectory home;
    QByteArray first;
    for (const LineEnds ends : {LineEnds::CrLf, LineEnds::Lf, LineEnds::Cr}) {
        test::WriteBytes(home.file("f.csv"), JoinLines(test::ThreeDCsvLines(F), ends));
        // Stays -1 if progress is never reported; the last report must be the full 361 x 181 =
        // 65,341 points.
        int last = -1;
        ImportThreeDFile(home.file("f.csv"), home.file("f.vl3"), Header(), ';', kKey,
                         [&](int points) { last = points; });
        EXPECT_EQ(last, 65341);
        const QByteArray bytes = test::ReadBytes(home.file("f.vl3"));
        ASSERT_EQ(bytes.size(), 446196);
        if (first.isEmpty())
            first = bytes;
        EXPECT_EQ(bytes, first);
    }
    const Pattern3DFile file = ReadPattern3DFile(home.file("f.vl3"));
    const double largest = F(37, 99);
    // The table is indexed PHI first, then THETA, and holds values divided by the largest.
    EXPECT_EQ(file.values[37][99], 1.0f);
    EXPECT_NEAR(file.values[200][45], F(200, 45) / largest, 1e-6);
    EXPECT_NEAR(file.values[360][180], F(360, 180) / largest, 1e-6);
}

TEST(CsvPatternImportTest, ThreeDSourcesThatFail) {
    test::TempWorkingDirectory home;
    const auto destination = home.file("f.vl3");
    // THETA as the outer loop: the second data line has PHI 1 where PHI 0, THETA 1 is expected.
    QList<QByteArray> outer{"THETA;PHI;F"};
    for (int theta = 0; theta <= 180; ++theta)
        for (int phi = 0; phi <= 360; ++phi)
            outer << QByteArray::number(theta) + ';' + QByteArray::number(phi) + ";1";
    QList<QByteArray> twoTitles = test::ThreeDCsvLines(F);
    // A title that contains THETA is taken for the column line. The real column line then counts
    // as data, and the angles no longer match.
    twoTitles[0] = "THETA and PHI of the panel";
    // Two header lines and 998 points. The underscore is there because short is a keyword.
    QList<QByteArray> short_ = test::ThreeDCsvLines(F).mid(0, 1000);
    struct Case {
        const char* why;
        QByteArray text;
        bool wrongData;
    };
    const Case cases[] = {
        {"THETA outer", JoinLines(outer), true},
        {"only the first THETA counts", JoinLines(twoTitles), true},
        {"no THETA", JoinLines(test::HrpVrpCsvLines(Hrp, Vrp)), false},
        {"too few lines", JoinLines(short_), false},
    };
    for (const Case& c : cases) {
        test::WriteBytes(destination, "previous file");
        test::WriteBytes(home.file("f.csv"), c.text);
        QString description;
        try {
            ImportThreeDFile(home.file("f.csv"), destination, Header(), ';', kKey);
            // Reached only if the import returns normally, when neither handler would run and the
            // case would pass unnoticed.
            ADD_FAILURE() << c.why << ": imported";
        } catch (const WrongImportData&) {
            EXPECT_TRUE(c.wrongData) << c.why;
        } catch (const Error& e) {
            EXPECT_FALSE(c.wrongData) << c.why << ": " << e.description().toStdString();
            EXPECT_TRUE(e.description().startsWith(QLatin1String("f.csv"))) << e.description().toStdString();
        }
        EXPECT_EQ(test::ReadBytes(destination), QByteArray("previous file")) << c.why;
    }
}

TEST(CsvPatternImportTest, LeadingNumberRule) {
    struct Case {
        const char* field;
        double value;
    };
    // Blanks drop out, a comma counts as the decimal point and D as an exponent mark. Reading
    // stops where the number ends, so "1.5.3" gives 1.5 and "1e" gives 1; text with no leading
    // number gives 0, as does a value too small for a double.
    const Case cases[] = {
        {"0.0", 0.0}, {" 1 2", 12.0}, {"0,5", 0.5},   {"-.25", -0.25}, {"1E-2", 0.01}, {"2D3", 2000.0},
        {"x1", 0.0},  {"", 0.0},      {"1.5.3", 1.5}, {"1e", 1.0},     {"\t3\n", 3.0}, {"1e-400", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReadImportNumber(c.field), c.value) << c.field;
    // Overflow comes back as infinity instead of an exception, so code that uses the number has to
    // check for it.
    EXPECT_TRUE(std::isinf(ReadImportNumber("1e400")));
    EXPECT_TRUE(std::isinf(ReadImportNumber("-1e400")));
}

} // namespace
} // namespace vorlanta
