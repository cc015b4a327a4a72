/*
 * Checks the writer of imported antenna patterns from its header text up to whole files on disk.
 * The tests build a header from the values of Worked(), normalise tables, write a library or 3D
 * file into a temporary folder and read it back through the pattern readers, so writer and readers
 * are held to the same byte layout. The remaining tests pin what is refused before writing, the
 * proposed file names and the closing messages. Tables have to be normalised before they are
 * written, because the tests that read values back expect a peak of exactly 1.
 */
#include <gtest/gtest.h>

#include "calc/CurrentPattern.h"
#include "import/PatternImportWriter.h"
#include "patterns/PatternFileFormat.h"
#include "patterns/PatternHeaderTexts.h"
#include "patterns/PatternLoading.h"
#include "platform/Text.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/PatternFileBuilder.h"

namespace vorlanta {
namespace {

// Encrypts nothing by itself: the writers and the readers below must get the same key, or the
// header lines read back would not match.
const QByteArray kKey = test::DefaultPatternKey();

// Aggregate order is name, height, gain, horizontal beamwidth, vertical beamwidth, downtilt,
// frequency, as the read-back test shows. The values after the name have 4 + 2 + 2 + 3 + 1 + 3 =
// 15 characters, a sum HeaderRoomAndRefusals subtracts, so changing a value's length here moves
// its limits.
PatternHeaderValues Worked() {
    return {QStringLiteral("AB12_0900"), QStringLiteral("1300"), QStringLiteral("18"), QStringLiteral("65"),
            QStringLiteral("7.5"),       QStringLiteral("2"),    QStringLiteral("925")};
}

TEST(PatternImportWriterTest, EmptyValuesGiveTheFixedLengths) {
    const PatternHeaderValues empty;
    // With every value empty only the fixed parts count. These lengths decide how much room the
    // values have: 236 here plus the 273 characters a library file accepts make 509, and 234 plus
    // 275 for the 3D kind make 509 as well.
    EXPECT_EQ(BuildHeaderLine(PatternRecordKind::LibraryVertical, empty).size(), 196);
    EXPECT_EQ(BuildPatternHeaderText(PatternRecordKind::LibraryVertical, empty).size(), 236);
    EXPECT_EQ(BuildPatternHeaderText(PatternRecordKind::ThreeD, empty).size(), 234);
    const QByteArray text = BuildPatternHeaderText(PatternRecordKind::LibraryHorizontal, empty);
    EXPECT_TRUE(text.startsWith(" 1\r\n"));
    EXPECT_TRUE(text.endsWith("\r\nB\r\n0\r\n360\r\n0\r\n1\r\nAmplituda\r\nTrue\r\n"));
    // Every entry ends with "10", code 174 and directly its unit.
    const QByteArray line = BuildHeaderLine(PatternRecordKind::LibraryVertical, empty);
    // The literal is split after \xAE because a hex escape takes every hex digit that follows it:
    // written in one piece, the 1 and 0 would become part of the escape.
    EXPECT_TRUE(line.contains(QByteArray("Antenna heigth\xAE"
                                         "10\xAE mm")));
    EXPECT_TRUE(line.contains(QByteArray("Downtilt\xAE"
                                         "10\xAE \xB0")));
}

TEST(PatternImportWriterTest, LibraryFileReadsBackWithItsHeaderAndMaxima) {
    test::TempWorkingDirectory home;
    ImportTables tables;
    for (int k = 0; k <= 360; ++k) {
        // One peak per cut, at different angles, so swapped cuts would show up. The values are
        // powers of two, so 0.25 / 0.5 and 1 / 2 both give exactly 0.5 and the checks below can
        // compare floats with EXPECT_EQ.
        tables.ImportHrp[k] = k == 10 ? 0.5f : 0.25f;
        tables.ImportVrp[k] = k == 90 ? 2.0f : 1.0f;
    }
    NormaliseToMaximum(tables.ImportHrp, LargestEntry(tables.ImportHrp), "a.csv", "HRP column");
    NormaliseToMaximum(tables.ImportVrp, LargestEntry(tables.ImportVrp), "a.csv", "VRP column");
    PatternHeaderValues header = Worked();
    // Blanks around the name are put in on purpose: the loaded pattern must report the name
    // without them.
    header.antennaName = QStringLiteral("  AB12_0900 ");
    const auto path = home.file("AB12_0900.vlp");
    WriteImportedLibraryFile(path, header, tables, kKey);

    const QByteArray bytes = test::ReadBytes(path);
    // Two records of 4122 bytes each, horizontal and vertical. Only the first starts with the @@@
    // mark.
    ASSERT_EQ(bytes.size(), 8244);
    EXPECT_TRUE(bytes.startsWith("@@@"));
    EXPECT_FALSE(bytes.mid(4122).startsWith("@@@"));
    const PatternLibraryFile file = ReadPatternLibraryFile(path);
    for (int k = 0; k <= 360; ++k) {
        EXPECT_EQ(file.verticalAngles[k], k);
        EXPECT_EQ(file.horizontalAngles[k], k);
    }
    EXPECT_EQ(file.horizontalValues[10], 1.0f);
    EXPECT_EQ(file.horizontalValues[0], 0.5f);
    EXPECT_EQ(file.verticalValues[90], 1.0f);
    EXPECT_EQ(file.verticalValues[0], 0.5f);
    // Each record ends in 722 zero bytes: 3400 + 722 = 4122.
    for (int record = 0; record < 2; ++record)
        EXPECT_EQ(bytes.mid(record * 4122 + 3400, 722), QByteArray(722, '\0'));

    PatternMemory pattern;
    PatternHeaderTexts texts;
    // The second half of the round trip uses the loader the program itself has for patterns, so
    // the header texts must also survive being turned into numbers.
    ASSERT_TRUE(LoadPatternFile(QString::fromStdString(path.string()), 0, pattern, texts,
                                {home.path(), QString()}, kKey));
    EXPECT_EQ(pattern.PatternAntennaName, QStringLiteral("AB12_0900"));
    EXPECT_FLOAT_EQ(pattern.PatternAntennaHeight, 1300.0f);
    EXPECT_FLOAT_EQ(pattern.PatternGain(), 18.0f);
    EXPECT_FLOAT_EQ(pattern.PatternHorizontalBeamwidth, 65.0f);
    EXPECT_FLOAT_EQ(pattern.PatternVerticalBeamwidth, 7.5f);
    EXPECT_FLOAT_EQ(pattern.PatternDowntilt, 2.0f);
    EXPECT_FLOAT_EQ(pattern.PatternFrequency, 925.0f);
    EXPECT_EQ(pattern.HrpTable()[10], 1.0f);
    EXPECT_EQ(pattern.VrpTable()[90], 1.0f);
}

TEST(PatternImportWriterTest, ThreeDFileHas361MarkedRecords) {
    test::TempWorkingDirectory home;
    Import3DTable table(361);
    // A single peak of 4 at phi 0, theta 90 makes every other point 1 / 4 = 0.25. It also tells
    // the index order apart: the first index is phi, the second theta.
    for (int phi = 0; phi <= 360; ++phi)
        for (int t = 0; t <= 180; ++t)
            table[phi][t] = phi == 0 && t == 90 ? 4.0f : 1.0f;
    NormaliseToMaximum(table, 4.0, "f.csv");
    const auto path = home.file("panel.vl3");
    WriteImported3DFile(path, Worked(), table, kKey);
    const QByteArray bytes = test::ReadBytes(path);
    // 361 records of 1236 bytes, one for each phi from 0 to 360. Unlike in the library file, each
    // record carries the mark.
    ASSERT_EQ(bytes.size(), 446196);
    for (int record = 0; record < 361; ++record)
        ASSERT_EQ(bytes.mid(record * 1236, 3), "@@@") << record;
    const Pattern3DFile file = ReadPattern3DFile(path);
    EXPECT_EQ(file.values[0][90], 1.0f);
    EXPECT_EQ(file.values[1][0], 0.25f);
    // Record 200 stands for the records after the first: its text must give back the full header
    // line too.
    EXPECT_EQ(ReadHeaderLine(file.texts[200], PatternRecordKind::ThreeD, kKey),
              BuildHeaderLine(PatternRecordKind::ThreeD, Worked()));
}

TEST(PatternImportWriterTest, HeaderRoomAndRefusals) {
    // The limit applies to the sum of all seven texts, not to the name alone. A library file takes
    // 273 characters, so with the 15 others a name of 258 fits and one of 259 does not; a VL3 file
    // takes two more.
    struct Case {
        const char* why;
        ImportedFileKind kind;
        int nameLength;
        bool fits;
    };
    const Case cases[] = {
        {"library file, just fits", ImportedFileKind::Library, 273 - 15, true},
        {"library file, one too many", ImportedFileKind::Library, 274 - 15, false},
        {"VL3 file, just fits", ImportedFileKind::ThreeD, 275 - 15, true},
        {"VL3 file, one too many", ImportedFileKind::ThreeD, 276 - 15, false},
    };
    for (const Case& c : cases) {
        PatternHeaderValues values = Worked(); // 15 characters besides the name
        values.antennaName = QString(c.nameLength, QLatin1Char('n'));
        const QString error = test::ErrorOf([&] { CheckHeaderValues(c.kind, values); });
        EXPECT_EQ(error.isEmpty(), c.fits) << c.why << ": " << error.toStdString();
        if (!c.fits) {
            EXPECT_EQ(error, QStringLiteral("Antenna texts too long for the file header.")) << c.why;
        }
    }
    // A value that fits but that the header could not hold.
    PatternHeaderValues marked = Worked();
    // Length is not the reason here: 9 for the name, 15 for the rest and 5 more for the longer
    // frequency are 29 characters, far below 273. Only the refusal is pinned, not its wording.
    marked.frequency = QStringLiteral("1800 MHz");
    EXPECT_FALSE(test::ErrorOf([&] { CheckHeaderValues(ImportedFileKind::Library, marked); }).isEmpty());
}

// Every source that uses the file takes its gain from the header: the box must hold a number there.
TEST(PatternImportWriterTest, AGainThatIsNoNumberIsRefused) {
    const QString missing =
        QStringLiteral("The antenna gain is missing: \"Antenna gain [dBi]\" must hold a number.");
    // Blank text counts as missing, and 1e39 is refused although it is written as a number, since
    // it is beyond the range of a float. Zero, negative gains, a decimal comma, a missing leading
    // zero and surrounding blanks are all accepted.
    struct Case {
        const char* gain;
        bool written;
    } cases[] = {
        {"", false}, {"   ", false}, {"abc", false}, {"dBi", false}, {"-", false},   {"1e39", false},
        {"0", true}, {"17,5", true}, {"-3", true},   {".5", true},   {" 18 ", true},
    };
    for (const ImportedFileKind kind : {ImportedFileKind::Library, ImportedFileKind::ThreeD}) {
        for (const Case& c : cases) {
            PatternHeaderValues values = Worked();
            values.gain = QString::fromLatin1(c.gain);
            const QString error = test::ErrorOf([&] { CheckHeaderValues(kind, values); });
            EXPECT_EQ(error, c.written ? QString() : missing) << '"' << c.gain << '"';
        }
    }
}

// The header check has to come before the destination is opened: 300 + 15 characters are too many,
// and the file already there must keep its content. The tables are filled with valid values so
// that only the header can cause the refusal.
TEST(PatternImportWriterTest, LongNamesAreRefusedBeforeAnythingIsWritten) {
    test::TempWorkingDirectory home;
    const auto path = home.file("old.vlp");
    test::WriteBytes(path, "old file");
    PatternHeaderValues values = Worked();
    values.antennaName = QString(300, QLatin1Char('x'));
    ImportTables tables;
    tables.ImportHrp.fill(1.0f);
    tables.ImportVrp.fill(1.0f);
    EXPECT_FALSE(test::ErrorOf([&] { WriteImportedLibraryFile(path, values, tables, kKey); }).isEmpty());
    EXPECT_EQ(test::ReadBytes(path), QByteArray("old file"));
}

TEST(PatternImportWriterTest, ProposedNames) {
    struct Case {
        const char* name;
        ImportedFileKind kind;
        const char* proposed;
    };
    // Each character a file name cannot hold becomes one underscore, so the six between x and y
    // give six. Blanks around the name are dropped, and a name of dots alone or an empty one
    // leaves just the extension.
    const Case cases[] = {
        {"  AB12_0900 ", ImportedFileKind::Library, "AB12_0900.vlp"},
        {"a/b\\c:d", ImportedFileKind::ThreeD, "a_b_c_d.vl3"},
        {"x*?\"<>|y", ImportedFileKind::Library, "x______y.vlp"},
        {"..", ImportedFileKind::Library, ".vlp"},
        {"", ImportedFileKind::ThreeD, ".vl3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProposedFileName(QString::fromUtf8(c.name), c.kind), QString::fromUtf8(c.proposed))
            << c.name;
}

// A cut whose largest value is -1 has no usable maximum and is refused. The final -0.5 also shows
// that the refused call left the cut alone: -1 / 2 is -0.5, whereas values already divided by -1
// would have ended at 0.5.
TEST(PatternImportWriterTest, NormalisingNeedsAValueAbove0) {
    PatternCut cut{};
    cut.fill(-1.0f);
    EXPECT_FALSE(
        test::ErrorOf([&] { NormaliseToMaximum(cut, LargestEntry(cut), "a.csv", "HRP column"); }).isEmpty());
    cut[5] = 2.0f;
    NormaliseToMaximum(cut, LargestEntry(cut), "a.csv", "HRP column");
    EXPECT_EQ(cut[5], 1.0f);
    EXPECT_EQ(cut[0], -0.5f); // negative values stay negative
}

// The two kinds have texts of their own, letter for letter, with a carriage return before the file
// name. The window tests compare against the same strings, so a change to either text has to be
// made there too.
TEST(PatternImportWriterTest, Messages) {
    EXPECT_EQ(ImportSuccessMessage(ImportedFileKind::Library, "/x/a.vlp"),
              QStringLiteral("Operation is successful\rFile name - /x/a.vlp"));
    EXPECT_EQ(ImportSuccessMessage(ImportedFileKind::ThreeD, "/x/a.vl3"),
              QStringLiteral("Operation is succesful\rFile name - /x/a.vl3"));
}

} // namespace
} // namespace vorlanta
