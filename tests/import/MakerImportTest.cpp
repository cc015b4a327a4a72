/*
 * Checks the imports of antenna makers' files: pairs of CSV files for azimuth and elevation, and
 * MSI files with both sections in dB. Generated lines, some with one line replaced, go to
 * ReadMakerCsv and ReadMsiFile for exact table values, and through ImportMakerCsvPair and
 * ImportMsiFile for the written file. OutcomeOf reduces each attempt to one of three outcomes, so
 * tables of cases can tell angles out of sequence from other failures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "import/ImportFixtures.h"
#include "import/ImportSource.h"
#include "import/PatternImports.h"
#include "patterns/PatternFileFormat.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/PatternFileBuilder.h"

namespace vorlanta {
namespace {

using test::JoinLines;
using test::LineEnds;

const QByteArray kKey = test::DefaultPatternKey();

PatternHeaderValues Header() {
    return {QStringLiteral("K742215"), QStringLiteral("1300"), QStringLiteral("18"), QStringLiteral("65"),
            QStringLiteral("7.5"),     QStringLiteral("2"),    QStringLiteral("925")};
}

// WrongData means the angles are not the expected ones; Fails covers any other Error, such as a
// missing separator, too few lines or a value out of range.
enum class Outcome { Imports, WrongData, Fails };

// Runs the action and sorts its result. The description is filled only for Fails; after WrongData
// or a success it keeps what it held before. WrongImportData has to be caught ahead of Error,
// since handlers are tried in order and one for a base class would take it first.
template <class F> Outcome OutcomeOf(F&& action, QString* description = nullptr) {
    try {
        action();
    } catch (const WrongImportData&) {
        return Outcome::WrongData;
    } catch (const Error& e) {
        if (description)
            *description = e.description();
        return Outcome::Fails;
    }
    return Outcome::Imports;
}

TEST(MakerImportTest, AzimuthFileWorked) {
    const QByteArray text = JoinLines(test::MakerCsvLines([](int k) {
        return k == 0 ? 2.0 : k == 90 ? 4.0 : 1.0;
    }));
    // The largest value is 4, so 2, 4 and 1 become 0.5, 1 and 0.25. The file ends at angle 359,
    // and index 360 repeats angle 0 to close the circle.
    const PatternCut hrp = ReadMakerCsv(text, "az.csv", ',', MakerCsvKind::Azimuth);
    EXPECT_EQ(hrp[0], 0.5f);
    EXPECT_EQ(hrp[90], 1.0f);
    EXPECT_EQ(hrp[1], 0.25f);
    EXPECT_EQ(hrp[359], 0.25f);
    EXPECT_EQ(hrp[360], 0.5f);
}

TEST(MakerImportTest, ElevationFileCountsFromStraightUp) {
    // The value of each file angle tells it apart: value = angle + 1.
    const QByteArray text = JoinLines(test::MakerCsvLines([](int k) { return k + 1.0; }));
    const PatternCut vrp = ReadMakerCsv(text, "el.csv", ',', MakerCsvKind::Elevation);
    // Angle 359 has the largest value, 359 + 1.
    const float largest = 360.0f;
    struct Case {
        int fileAngle;
        int index;
    };
    // The index is (file angle + 270) mod 360: 90 goes to 0, 0 to 270 and 180 to 450 - 360 = 90.
    // Index 360 repeats index 0, so file angle 90 appears twice.
    for (const Case c :
         {Case{90, 0}, Case{90, 360}, Case{0, 270}, Case{180, 90}, Case{359, 269}, Case{89, 359}})
        EXPECT_FLOAT_EQ(vrp[c.index], (c.fileAngle + 1) / largest) << c.fileAngle << " -> " << c.index;
}

TEST(MakerImportTest, FieldsAndAngles) {
    const auto with = [](int index, const QByteArray& line) {
        QList<QByteArray> lines = test::MakerCsvLines([](int) { return 1.0; });
        // Three header lines come first, so angle 0 is at index 3.
        lines[3 + index] = line;
        return JoinLines(lines);
    };
    struct Case {
        const char* why;
        QByteArray text;
        Outcome outcome;
    };
    // The third field must be there but its content does not matter: "x" and "A" import as well as
    // "0". Only two separators are required.
    const Case cases[] = {
        {"blanks inside the angle join its digits", with(12, "1 2,3,0"), Outcome::Imports},
        {"0.0 is angle 0", with(0, "0.0,1,x"), Outcome::Imports},
        {"blanks around the fields", with(0, "0 , 1.5 ,A"), Outcome::Imports},
        {"0.5 is not angle 0", with(0, "0.5,1,0"), Outcome::WrongData},
        {"a degree left out", with(7, "8,1,0"), Outcome::WrongData},
        {"one separator", with(5, "5,1"), Outcome::Fails},
        {"no separator", with(5, "5 1 0"), Outcome::Fails},
        {"too few lines", JoinLines(test::MakerCsvLines([](int) { return 1.0; }).mid(0, 200)),
         Outcome::Fails},
        {"a negative value", with(9, "9,-1,0"), Outcome::Fails},
        {"all values 0", JoinLines(test::MakerCsvLines([](int) { return 0.0; })), Outcome::Fails},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutcomeOf([&] { ReadMakerCsv(c.text, "az.csv", ',', MakerCsvKind::Azimuth); }), c.outcome)
            << c.why;

    const PatternCut cut = ReadMakerCsv(with(12, "1 2,0.5,0"), "az.csv", ',', MakerCsvKind::Azimuth);
    EXPECT_EQ(cut[12], 0.5f);
    QList<QByteArray> tail = test::MakerCsvLines([](int) { return 1.0; });
    // Lines after the 360th angle are ignored. Had the 9 been read, it would be the largest and
    // angle 0 would come out as 1/9 instead of 1.
    tail << "360,9,0"
         << "anything";
    EXPECT_EQ(ReadMakerCsv(JoinLines(tail), "az.csv", ',', MakerCsvKind::Azimuth)[0], 1.0f); // not read
}

TEST(MakerImportTest, PairWritesAFileOnlyWhenBothFilesAreGood) {
    test::TempWorkingDirectory home;
    const auto az = home.file("AB12_0900_X.csv");
    const auto el = home.file("AB12_0900_Y.csv");
    const auto destination = home.file("out.vlp");
    QByteArray first;
    for (const LineEnds ends : {LineEnds::CrLf, LineEnds::Lf, LineEnds::Cr}) {
        // The two files repeat with different periods, 7 and 5, so a mix-up of azimuth and
        // elevation shows in the values below.
        test::WriteBytes(az, JoinLines(test::MakerCsvLines([](int k) { return 1.0 + k % 7; }), ends));
        test::WriteBytes(el, JoinLines(test::MakerCsvLines([](int k) { return 1.0 + k % 5; }), ends));
        ImportMakerCsvPair(az, el, destination, Header(), ',', kKey);
        const QByteArray bytes = test::ReadBytes(destination);
        ASSERT_EQ(bytes.size(), 8244);
        if (first.isEmpty())
            first = bytes;
        EXPECT_EQ(bytes, first);
    }
    const PatternLibraryFile file = ReadPatternLibraryFile(destination);
    // Horizontal angle 6 has 1 + 6 = 7, the largest, and becomes 1. Vertical index 0 comes from
    // file angle 90, whose value 1 + 90 % 5 = 1 is divided by 5 to give 0.2.
    EXPECT_FLOAT_EQ(file.horizontalValues[6], 1.0f);
    EXPECT_FLOAT_EQ(file.verticalValues[0], (1.0f + 90 % 5) / 5.0f);

    // A wrong angle in the elevation file after a good azimuth file: nothing written.
    QList<QByteArray> bad = test::MakerCsvLines([](int) { return 1.0; });
    // Index 50 is angle 47, so 48 is out of sequence.
    bad[50] = "48,1,0";
    test::WriteBytes(el, JoinLines(bad));
    test::WriteBytes(destination, "previous file");
    EXPECT_EQ(OutcomeOf([&] { ImportMakerCsvPair(az, el, destination, Header(), ',', kKey); }),
              Outcome::WrongData);
    QString description;
    EXPECT_EQ(
        OutcomeOf([&] { ImportMakerCsvPair(az, home.file("none.csv"), destination, Header(), ',', kKey); },
                  &description),
        Outcome::Fails);
    EXPECT_TRUE(description.contains(QLatin1String("none.csv"))) << description.toStdString();
    // Trying to open a missing source must not create it.
    EXPECT_FALSE(std::filesystem::exists(home.file("none.csv")));
    // One check covers both failed imports above, since nothing resets the destination between
    // them.
    EXPECT_EQ(test::ReadBytes(destination), QByteArray("previous file"));
}

TEST(MakerImportTest, MsiWorked) {
    // Values are attenuations a in dB and become 10^(-a/20): 0, 3, 6 and 20 dB give 1, 0.707946,
    // 0.501187 and 0.1. A negative value is a gain over the reference, so -2 dB at vertical angle
    // 90 gives 1.258925, and dividing by that largest turns the 0 dB angles into 0.794328.
    const QByteArray text = JoinLines(test::MsiLines(
        6, ' ', [](int k) { return k == 0   ? 0.0
                                   : k == 1 ? 3.0
                                   : k == 2 ? 6.0
                                            : 20.0; },
        [](int k) { return k == 90 ? -2.0 : 0.0; }));
    const ImportTables tables = ReadMsiFile(text, "k.msi", 6, ' ');
    EXPECT_NEAR(tables.ImportHrp[0], 1.0, 1e-6);
    EXPECT_NEAR(tables.ImportHrp[1], 0.707946, 1e-6);
    EXPECT_NEAR(tables.ImportHrp[2], 0.501187, 1e-6);
    EXPECT_NEAR(tables.ImportHrp[3], 0.1, 1e-6);
    EXPECT_NEAR(tables.ImportHrp[360], 1.0, 1e-6);
    // The maximum stays at index 90; the shift by 270 degrees belongs to the elevation CSV files
    // only.
    EXPECT_NEAR(tables.ImportVrp[90], 1.0, 1e-6);
    EXPECT_NEAR(tables.ImportVrp[0], 0.794328, 1e-6);
    EXPECT_NEAR(tables.ImportVrp[270], 0.794328, 1e-6);
    EXPECT_NEAR(tables.ImportVrp[360], 0.794328, 1e-6);
}

TEST(MakerImportTest, MsiVariantsAndLines) {
    const auto msi = [](int header, char separator) {
        return test::MsiLines(
            header, separator, [](int k) { return k % 10; }, [](int k) { return k % 4; });
    };
    // Replaces one line by its index. Horizontal angle k is at header + k, the VERTICAL line at
    // header + 360 and vertical angle k at header + 361 + k.
    const auto with = [&](int header, char separator, int line, const QByteArray& text) {
        QList<QByteArray> lines = msi(header, separator);
        lines[line] = text;
        return JoinLines(lines);
    };
    struct Case {
        const char* why;
        QByteArray text;
        MsiVariant variant;
        Outcome outcome;
    };
    // A variant fixes both the number of header lines and the separator. A wrong separator gives
    // Fails, because the lines cannot be split. The right separator with too few header lines
    // gives WrongData: reading an 11-line header as 6 takes five header lines for angles.
    const Case cases[] = {
        {"Kathrein", JoinLines(msi(6, ' ')), MsiVariant::Kathrein, Outcome::Imports},
        {"Andrew", JoinLines(msi(9, '\t')), MsiVariant::Andrew, Outcome::Imports},
        {"RFS", JoinLines(msi(11, ' ')), MsiVariant::Rfs, Outcome::Imports},
        {"several blanks read as one", with(6, ' ', 6 + 5, "5     3.5"), MsiVariant::Kathrein,
         Outcome::Imports},
        {"blanks around the line", with(6, ' ', 6 + 5, "  5 3.5  "), MsiVariant::Kathrein, Outcome::Imports},
        {"decimal comma", with(11, ' ', 11 + 5, "5 0,5"), MsiVariant::Rfs, Outcome::Imports},
        {"angle 0.0", with(9, '\t', 9, "0.0\t0"), MsiVariant::Andrew, Outcome::Imports},
        {"Andrew file with blanks", JoinLines(msi(9, ' ')), MsiVariant::Andrew, Outcome::Fails},
        {"Andrew file in RFS mode", JoinLines(msi(9, '\t')), MsiVariant::Rfs, Outcome::Fails},
        {"RFS file in Andrew mode", JoinLines(msi(11, ' ')), MsiVariant::Andrew, Outcome::Fails},
        {"RFS file read with Kathrein's header", JoinLines(msi(11, ' ')), MsiVariant::Kathrein,
         Outcome::WrongData},
        {"vertical section starts at 1", with(6, ' ', 6 + 361, "1 0"), MsiVariant::Kathrein,
         Outcome::WrongData},
        {"attenuation out of range", with(6, ' ', 6 + 7, "7 -1e6"), MsiVariant::Kathrein, Outcome::Fails},
        {"cut short", JoinLines(msi(6, ' ').mid(0, 500)), MsiVariant::Kathrein, Outcome::Fails},
    };
    for (const Case& c : cases) {
        QString description;
        const Outcome outcome = OutcomeOf(
            [&] {
                // Header lines and separator both come from the variant, so these cases also check
                // the two lookup functions.
                ReadMsiFile(c.text, "a.msi", MsiHeaderLines(c.variant),
                            static_cast<char>(MsiSeparatorCode(c.variant)));
            },
            &description);
        EXPECT_EQ(outcome, c.outcome) << c.why << ": " << description.toStdString();
    }
    const ImportTables comma = ReadMsiFile(with(6, ' ', 6 + 5, "5 0,5"), "a.msi", 6, ' ');
    const ImportTables point = ReadMsiFile(with(6, ' ', 6 + 5, "5 0.5"), "a.msi", 6, ' ');
    EXPECT_EQ(comma.ImportHrp[5], point.ImportHrp[5]);
    // Some horizontal angles have 0 dB, so the largest is 1 and the division leaves 10^(-0.025),
    // about 0.94406, as it is.
    EXPECT_NEAR(point.ImportHrp[5], std::pow(10.0, -0.5 / 20.0), 1e-6);

    QString description;
    OutcomeOf([&] { ReadMsiFile(with(6, ' ', 6 + 13, "13"), "a.msi", 6, ' '); }, &description);
    EXPECT_TRUE(description.startsWith(
        QStringLiteral("a.msi, line 20: \"13\" has no separator (a blank); expected there: the horizontal "
                       "pattern's angle 13 and its attenuation. The chosen format has 6 header lines")))
        << description.toStdString();
}

TEST(MakerImportTest, MsiLineEndFormsGiveTheSameFile) {
    test::TempWorkingDirectory home;
    QByteArray first;
    for (const LineEnds ends : {LineEnds::CrLf, LineEnds::Lf, LineEnds::Cr}) {
        test::WriteBytes(home.file("a.msi"),
                         JoinLines(test::MsiLines(
                                       9, '\t', [](int k) { return k % 9; }, [](int k) { return k % 3; }),
                                   ends));
        // Uses the tab-separated form with nine header lines. The first round's file is the
        // reference, so a stray CR or LF left in a field or counted as a line would show as
        // different bytes or an Error.
        ImportMsiFile(home.file("a.msi"), home.file("a.vlp"), Header(), 9, '\t', kKey);
        const QByteArray bytes = test::ReadBytes(home.file("a.vlp"));
        ASSERT_EQ(bytes.size(), 8244);
        if (first.isEmpty())
            first = bytes;
        EXPECT_EQ(bytes, first);
    }
}

} // namespace
} // namespace vorlanta
