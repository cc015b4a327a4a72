/*
 * Checks the reading and writing of two pattern file layouts byte by byte. A library file is two
 * records of 4122 bytes (512 of text, 361 angles, 361 values, 722 reserved bytes); a
 * three-dimensional file is 361 records of 1236 bytes (512 of text, 181 values). The helpers put
 * the expected texts together by hand, from header line to nine lines to scrambled and padded
 * text, and the raw file is compared with them before the readers get it. Other tests damage files
 * or header values and expect an error message. Tests that touch the disk work in a temporary
 * directory of their own.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sys/stat.h>

#include "patterns/PatternFileFormat.h"
#include "platform/Text.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/PatternFileBuilder.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::PatternFileBuilder;
using test::ReadBytes;
using test::WriteBytes;

// Has to be the key that PatternFileBuilder scrambles with: the expected texts below are scrambled
// with it and compared byte for byte with the builder's files.
const QByteArray kKey = test::DefaultPatternKey();

// Copies four bytes out instead of casting the pointer, as a single may lie at an offset that is
// no multiple of four: the first angle of record 2 is at 4122 + 512 = 4634. The offset is not
// checked, so offset + 4 must not exceed the size of bytes.
float SingleAt(const QByteArray& bytes, qsizetype offset) {
    quint32 bits = 0;
    std::memcpy(&bits, bytes.constData() + offset, sizeof bits);
    return std::bit_cast<float>(qFromLittleEndian(bits));
}

// Goes by the bit pattern, so NaN, infinity and negative zero arrive in the file as given.
// Overwrites four bytes in place and does not grow the array.
void PutSingle(QByteArray& bytes, qsizetype offset, float value) {
    const quint32 bits = qToLittleEndian(std::bit_cast<quint32>(value));
    std::memcpy(bytes.data() + offset, &bits, sizeof bits);
}

// Has to spell the path as the error messages do, since they are compared with it.
QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The header line of the default header, written out by hand: heading, nine entries, end mark.
QByteArray DefaultHeaderLine(const char* heading) {
    // The conversion turns ©, ®, ° and § into one byte each, where UTF-8 needs two; the offsets
    // and lengths in the tests count on that. The headings end in pionowa or pozioma, equally
    // long, so the rest of the line sits at the same place in each kind of record.
    return ToWindows1252(QStringLiteral("©%1"
                                        "©Antenna name®10®Test panel 1"
                                        "©Antenna heigth®10®1290 mm"
                                        "©Antenna gain®10®17.5 dBi"
                                        "©Horizontal Beamwidth®10®65 °"
                                        "©Vertical Beamwidth®10®7.5 °"
                                        "©Downtilt®10®2 °"
                                        "©Frequency®10®900 MHz"
                                        "©Opis 1®10® "
                                        "©Opis 2®10® "
                                        "©§0")
                             .arg(QLatin1String(heading)));
}

// The nine lines of a record text; the ninth ends with CR LF in a library file only.
QByteArray NineLines(const QByteArray& headerLine, const char* third, bool ninthLineEnd) {
    // The first line takes four bytes with its CR LF, so the header line starts at text position
    // 4. With the default header of 225 characters the text has 4 + 225 + 36 = 265 characters, or
    // 263 without the last CR LF.
    QByteArray text = " 1\r\n" + headerLine + "\r\n" + third + "\r\n0\r\n360\r\n0\r\n1\r\nAmplituda\r\nTrue";
    if (ninthLineEnd)
        text += "\r\n";
    return text;
}

QByteArray Padded(QByteArray text) {
    // The blanks go on after any scrambling and are stored as plain blanks. The text must not be
    // longer than kPatternTextLength.
    text += QByteArray(kPatternTextLength - text.size(), ' ');
    return text;
}

TEST(PatternFileFormat, LibraryFileIsWrittenByteForByteAndReadBack) {
    test::TempWorkingDirectory home;
    const auto path = home.file("panel.vlp");
    const PatternFileBuilder builder;
    builder.WriteLibraryFile(path);

    const QByteArray bytes = ReadBytes(path);
    // A wrong size ends the test here, before SingleAt reads at offsets the array may not have.
    ASSERT_EQ(bytes.size(), 8244);
    const QByteArray vertical = DefaultHeaderLine("Charakterystyka pionowa");
    const QByteArray horizontal = DefaultHeaderLine("Charakterystyka pozioma");
    ASSERT_EQ(vertical.size(), 196 + 29); // 29 characters of value text

    struct Record {
        qsizetype start;
        QByteArray expectedText; // as stored: prefix, scrambled lines, blank padding
        PatternCut angles;
        PatternCut values;
    };
    // The prefix @@@ belongs to record 1 and is not scrambled; the key count starts behind it, so
    // both texts meet the key from the same character on. The third line differs as well, P in the
    // vertical and B in the horizontal record.
    const Record records[] = {
        {0, Padded("@@@" + ScrambleText(kKey, NineLines(vertical, "P", true))), builder.VerticalAngles(),
         builder.VerticalValues()},
        {4122, Padded(ScrambleText(kKey, NineLines(horizontal, "B", true))), builder.HorizontalAngles(),
         builder.HorizontalValues()},
    };
    // The stored lengths before the padding: 239 and 236 characters plus the value texts.
    EXPECT_EQ(records[0].expectedText.lastIndexOf(QByteArray(512 - 268, ' ')), 268);
    // Offsets within a record: angles from 512, values from 512 + 4 * 361 = 1956, reserved words
    // from 1956 + 1444 = 3400, end at 4122.
    for (const Record& record : records) {
        SCOPED_TRACE(record.start);
        EXPECT_EQ(bytes.mid(record.start, 512), record.expectedText);
        for (int i = 0; i <= 360; ++i) {
            EXPECT_EQ(SingleAt(bytes, record.start + 512 + 4 * i), record.angles[i]) << i;
            EXPECT_EQ(SingleAt(bytes, record.start + 1956 + 4 * i), record.values[i]) << i;
        }
        EXPECT_EQ(bytes.mid(record.start + 3400, 722), QByteArray(722, '\0')); // the reserved words
    }

    // The reader hands the texts out as stored, still scrambled and with prefix and padding.
    // ReadHeaderLine takes these away and needs the record kind to know whether there is a prefix.
    const PatternLibraryFile file = ReadPatternLibraryFile(path);
    EXPECT_EQ(file.texts[0], bytes.mid(0, 512));
    EXPECT_EQ(file.texts[1], bytes.mid(4122, 512));
    EXPECT_EQ(file.verticalAngles, builder.VerticalAngles());
    EXPECT_EQ(file.verticalValues, builder.VerticalValues());
    EXPECT_EQ(file.horizontalAngles, builder.HorizontalAngles());
    EXPECT_EQ(file.horizontalValues, builder.HorizontalValues());
    EXPECT_EQ(ReadHeaderLine(file.texts[0], PatternRecordKind::LibraryVertical, kKey), vertical);
    EXPECT_EQ(ReadHeaderLine(file.texts[1], PatternRecordKind::LibraryHorizontal, kKey), horizontal);

    // Reserved words that are not zero (another writer's) change nothing that is read.
    QByteArray foreign = bytes;
    // 722 bytes are swapped for 722, so the file keeps its length and the second record its place.
    for (qsizetype at : {3400, 4122 + 3400})
        foreign.replace(at, 722, QByteArray(722, '\x5a'));
    WriteBytes(path, foreign);
    const PatternLibraryFile again = ReadPatternLibraryFile(path);
    EXPECT_EQ(again.verticalValues, file.verticalValues);
    EXPECT_EQ(again.horizontalValues, file.horizontalValues);
}

TEST(PatternFileFormat, ThreeDimensionalFileIsWrittenByteForByteAndReadBack) {
    test::TempWorkingDirectory home;
    const auto path = home.file("panel.vl3");
    const PatternFileBuilder builder;
    builder.Write3DFile(path);

    const QByteArray bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 446196);
    // Every record carries the same text; the ninth line "True" runs straight into the padding.
    const QByteArray text = Padded(
        "@@@" + ScrambleText(kKey, NineLines(DefaultHeaderLine("Charakterystyka pionowa"), "P", false)));
    // indexOf gives the first run of 246 blanks, so 266 is where the padding begins: two
    // characters earlier than in the vertical library record, whose ninth line has a CR LF.
    EXPECT_EQ(text.indexOf(QByteArray(512 - 266, ' ')), 266); // 237 + 29
    // Value (phi, theta) lies at 1236 * phi + 512 + 4 * theta; (360, 180) gives 446192, the last
    // four bytes of the file. ASSERT stops at the first difference instead of reporting up to 361
    // * 181 = 65341 of them.
    for (int phi = 0; phi <= 360; ++phi) {
        const qsizetype start = 1236 * phi;
        ASSERT_EQ(bytes.mid(start, 512), text) << phi;
        for (int theta = 0; theta <= 180; ++theta)
            ASSERT_EQ(SingleAt(bytes, start + 512 + 4 * theta), test::ThreeDValue(phi, theta))
                << phi << theta;
    }

    const Pattern3DFile file = ReadPattern3DFile(path);
    ASSERT_EQ(file.texts.size(), 361u);
    EXPECT_EQ(file.texts[360], text);
    EXPECT_EQ(file.values, builder.ThreeDValues());
}

TEST(PatternFileFormat, RecordAccessIsLittleEndianAndStaysInsideTheRecord) {
    // Ten bytes hold a single at 4 to 7 and two characters at 8 and 9, with no room to spare at
    // the end.
    RecordWriter writer(10);
    writer.SetSingle(4, 1.0f);
    writer.SetBytes(8, "ab");
    // 1.0f is 0x3f800000, stored lowest byte first. The literal is split because \x3fab would be
    // read as one escape, and the length is given because the text would otherwise end at its
    // first zero byte.
    EXPECT_EQ(writer.bytes(), QByteArray("\0\0\0\0\x00\x00\x80\x3f"
                                         "ab",
                                         10));
    const RecordReader reader(writer.bytes());
    EXPECT_EQ(reader.Single(4), 1.0f);
    EXPECT_EQ(reader.Bytes(8, 2), QByteArray("ab"));
    // The refused accesses would need 11 bytes of 10 (7 + 4, 9 + 2, 5 + 6) or start before the
    // record. The size check at the end shows that a refused write does not make the record grow.
    EXPECT_FALSE(ErrorOf([&] { writer.SetSingle(7, 1.0f); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { writer.SetBytes(9, "ab"); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { writer.SetSingle(-1, 1.0f); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { reader.Single(7); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { reader.Bytes(5, 6); }).isEmpty());
    EXPECT_EQ(writer.bytes().size(), 10);
}

TEST(PatternFileFormat, ScramblingPairsCharacterOneWithKeyCharacterTwoAndUndoesItself) {
    // Exclusive or with zero gives the key character itself, so the result is the key in the order
    // the text meets it. Counted from 0, position j meets key position (j + 1) mod 15; 31
    // characters go round the key twice and one further.
    const QByteArray key = "ABCDEFGHIJKLMNO"; // 15 characters
    // Zero bytes show the key character each one meets.
    const QByteArray met = ScrambleText(key, QByteArray(31, '\0'));
    EXPECT_EQ(met.at(0), 'B');  // character 1, key character 2
    EXPECT_EQ(met.at(13), 'O'); // character 14, key character 15
    EXPECT_EQ(met.at(14), 'A'); // character 15, key character 1
    EXPECT_EQ(met.at(15), 'B'); // character 16, key character 2
    EXPECT_EQ(met.at(29), 'A'); // character 30, key character 1
    EXPECT_EQ(met, "BCDEFGHIJKLMNOABCDEFGHIJKLMNOAB");

    // The key scrambled with itself is not all zero: character i meets key character i + 1.
    EXPECT_NE(ScrambleText(key, key), QByteArray(15, '\0'));

    QByteArray everyCode;
    for (int c = 0; c < 256; ++c)
        everyCode += static_cast<char>(c);
    // Scrambling twice with the same key has to give back all 256 byte values, line ends and zeros
    // among them, and an empty text. The second sample needs its length of 4, or it would end at
    // the zero byte.
    for (const QByteArray& sample : {everyCode, QByteArray("\r\n\0\r", 4), QByteArray()}) {
        EXPECT_EQ(ScrambleText(kKey, ScrambleText(kKey, sample)), sample);
        EXPECT_EQ(ScrambleText(kKey, sample).size(), sample.size());
    }
    // An empty key has no character to pair with and no length to wrap round at; the text has to
    // come back unchanged.
    EXPECT_EQ(ScrambleText(QByteArray(), everyCode), everyCode);
}

TEST(PatternFileFormat, HeaderTextSurvivesScrambledZeroCrAndLfBytes) {
    // An antenna name whose scrambled characters are 0, CR and LF: the name starts at text position 45
    // (" 1" CR LF, the heading, "©Antenna name®10®"), character j meets key character (j + 1) mod 15.
    const auto keyAt = [](int j) { return kKey.at((j + 1) % kKey.size()); };
    // Four plain letters take text positions 45 to 48, so the first crafted character is at 49
    // and, with a key of 15, meets key position 50 mod 15 = 5. Key character xor code, scrambled
    // with that same key character, leaves the bare code. name.size() grows in the loop and moves
    // the position along.
    QByteArray name = "Name";
    for (const int code : {0, 13, 10, 0, 13})
        name += static_cast<char>(keyAt(45 + static_cast<int>(name.size())) ^ code);
    PatternHeaderValues values = test::DefaultPatternHeader();
    values.antennaName = QString::fromLatin1(name);

    for (const PatternRecordKind kind : {PatternRecordKind::LibraryVertical,
                                         PatternRecordKind::LibraryHorizontal, PatternRecordKind::ThreeD}) {
        const QByteArray stored = BuildRecordText(kind, values, kKey);
        ASSERT_EQ(stored.size(), 512);
        // Text positions leave out the prefix, stored ones count it: the five codes begin at 52
        // where there is a prefix and at 49 in the horizontal record.
        const qsizetype prefix = kind == PatternRecordKind::LibraryHorizontal ? 0 : 3;
        EXPECT_EQ(stored.mid(prefix + 49, 5), QByteArray("\0\r\n\0\r", 5));
        // A reader that looked for the line end before unscrambling would stop at the CR stored
        // inside the name, and one that took the text for a C string at the zero byte before it.
        EXPECT_EQ(ReadHeaderLine(stored, kind, kKey), BuildHeaderLine(kind, values));
    }
}

TEST(PatternFileFormat, PlainHeaderTextsAreReadWithoutUnscrambling) {
    const QByteArray line = DefaultHeaderLine("Charakterystyka pionowa");
    // Scrambling this text once more would garble it, so the reader has to notice that it is plain
    // before it applies the key. That is why the call with a foreign key further down still gives
    // the same line.
    const QByteArray plain = NineLines(line, "P", true);
    // The prefix is dropped whatever it holds; the horizontal record has none and is read from its
    // first character.
    EXPECT_EQ(ReadHeaderLine(Padded("@@@" + plain), PatternRecordKind::LibraryVertical, kKey), line);
    EXPECT_EQ(ReadHeaderLine(Padded("xyz" + plain), PatternRecordKind::ThreeD, kKey), line);
    EXPECT_EQ(ReadHeaderLine(Padded(plain), PatternRecordKind::LibraryHorizontal, kKey), line);
    // Readable with any key, or none.
    EXPECT_EQ(ReadHeaderLine(Padded("@@@" + plain), PatternRecordKind::LibraryVertical, "another key 123"),
              line);
    // A scrambled text gives the same line.
    EXPECT_EQ(
        ReadHeaderLine(Padded("@@@" + ScrambleText(kKey, plain)), PatternRecordKind::LibraryVertical, kKey),
        line);
}

TEST(PatternFileFormat, HeaderTextWithoutItsLineEndsFails) {
    struct Case {
        const char* what;
        QByteArray plainText;
    } cases[] = {
        {"no CR at all", "Charakterystyka without any line end"},
        {"no CR after the header line", " 1\r\n\xA9"
                                        "Charakterystyka pionowa and then nothing"},
        {"the first CR the last character", "Charakterystyka \r"},
    };
    for (const Case& c : cases) {
        // The filler x brings in no CR, so the line ends in the table are all there are.
        const QByteArray stored = c.plainText + QByteArray(512 - c.plainText.size(), 'x');
        EXPECT_FALSE(
            ErrorOf([&] { ReadHeaderLine(stored, PatternRecordKind::LibraryHorizontal, kKey); }).isEmpty())
            << c.what;
    }
}

TEST(PatternFileFormat, LibraryFilesAreToldByTheirNameAlone) {
    // The table pins down that upper and lower case are the same, that a bare vlp passes without a
    // dot, and that nothing is trimmed: a trailing blank or one more letter makes it another kind
    // of file.
    struct Case {
        const char* name;
        bool library;
    } cases[] = {{"panel.vlp", true},  {"PANEL.VLP", true},  {"panel.Vlp", true},   {"vlp", true},
                 {"panel.vl3", false}, {"panel.txt", false}, {"panel.vlp ", false}, {"lp", false},
                 {"", false},          {"x\\y.vlp", true},   {"panel.vlpx", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPatternLibraryFileName(QString::fromLatin1(c.name)), c.library) << c.name;
}

TEST(PatternFileFormat, LongValueTextsAreCutAtTheFieldEndButTheHeaderLineStaysWhole) {
    struct Case {
        PatternRecordKind kind;
        int valueLength; // characters of value text in all
        bool fits;
    } cases[] = {
        {PatternRecordKind::LibraryVertical, 273, true}, // exactly 512: nothing cut
        {PatternRecordKind::LibraryVertical, 300, true}, // the last lines are cut
        {PatternRecordKind::LibraryVertical, 308, true}, // the header line's CR is the last character
        {PatternRecordKind::LibraryVertical, 309, false},
        {PatternRecordKind::ThreeD, 308, true},
        {PatternRecordKind::ThreeD, 309, false},
        {PatternRecordKind::LibraryHorizontal, 311, true}, // no prefix: three more
        {PatternRecordKind::LibraryHorizontal, 312, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueLength);
        PatternHeaderValues values = test::DefaultPatternHeader();
        // The name alone sets the total: for 273 it gets 256 characters.
        values.antennaName = QString(c.valueLength - 17, QLatin1Char('n')); // the other six: 17 characters
        if (!c.fits) {
            EXPECT_FALSE(ErrorOf([&] { BuildRecordText(c.kind, values, kKey); }).isEmpty());
            continue;
        }
        const QByteArray stored = BuildRecordText(c.kind, values, kKey);
        ASSERT_EQ(stored.size(), 512);
        // Stored before the padding: 239, 237 or 236 characters besides the value texts.
        const int fixed = c.kind == PatternRecordKind::LibraryVertical ? 239
                          : c.kind == PatternRecordKind::ThreeD        ? 237
                                                                       : 236;
        // At 273 the text fills 239 + 273 = 512 and no blank is left; at 300 the difference is
        // -27, which the max turns into 0.
        const int padding = std::max(0, 512 - fixed - c.valueLength);
        EXPECT_EQ(stored.right(padding), QByteArray(padding, ' '));
        EXPECT_EQ(ReadHeaderLine(stored, c.kind, kKey), BuildHeaderLine(c.kind, values));
    }
}

TEST(PatternFileFormat, ValuesTheReadersCouldNotFindAgainAreRefusedAndNothingIsWritten) {
    test::TempWorkingDirectory home;
    struct Case {
        const char* what;
        // A pointer to member, so each row can spoil one value of an otherwise good header.
        QString PatternHeaderValues::*field;
        QString value;
    } cases[] = {
        {"entry mark in the name", &PatternHeaderValues::antennaName, QStringLiteral("A©B")},
        {"separator in the gain", &PatternHeaderValues::gain, QStringLiteral("1®7")},
        {"degree sign in the downtilt", &PatternHeaderValues::downtilt, QStringLiteral("2°")},
        {"end mark in the height", &PatternHeaderValues::antennaHeight, QStringLiteral("§")},
        {"CR in the name", &PatternHeaderValues::antennaName, QStringLiteral("A\rB")},
        {"LF in the name", &PatternHeaderValues::antennaName, QStringLiteral("A\nB")},
        {"blank inside the frequency", &PatternHeaderValues::frequency, QStringLiteral("9 00")},
        {"blank inside the beamwidth", &PatternHeaderValues::horizontalBeamwidth, QStringLiteral("6 5")},
    };
    for (const Case& c : cases) {
        PatternFileBuilder builder;
        builder.header.*c.field = c.value;
        // The marks and line ends divide the header line, so a value that held one would be split
        // in the wrong place when read back.
        EXPECT_FALSE(ErrorOf([&] { builder.WriteLibraryFile(home.file("refused.vlp")); }).isEmpty())
            << c.what;
        EXPECT_FALSE(ErrorOf([&] { builder.Write3DFile(home.file("refused.vl3")); }).isEmpty()) << c.what;
    }
    // Checked after all sixteen refused writes: neither a target file nor a temporary one may be
    // left.
    EXPECT_TRUE(FolderEntries(home.path()).empty());

    // Blanks around a value are trimmed; blanks inside a name are kept.
    PatternHeaderValues values = test::DefaultPatternHeader();
    values.antennaName = QStringLiteral("  Panel  A ");
    values.frequency = QStringLiteral(" 900 ");
    const QByteArray line = BuildHeaderLine(PatternRecordKind::ThreeD, values);
    // In Windows-1252 \xAE is ® and \xA9 is ©, so each search spans a whole value from its
    // separator to the next entry. The literal with 900 has to be split, as \xAE900 would be one
    // long escape.
    EXPECT_TRUE(line.contains("\xAE"
                              "Panel  A\xA9"));
    EXPECT_TRUE(line.contains("\xAE"
                              "900 MHz\xA9"));
}

TEST(PatternFileFormat, WritingReplacesAnOlderLongerFileWhole) {
    test::TempWorkingDirectory home;
    const auto path = home.file("panel.vlp");
    // More than twice the new size: written over in place without being cut, the file would keep
    // 20000 - 8244 = 11756 old bytes.
    WriteBytes(path, QByteArray(20000, '\x7f'));
    PatternFileBuilder().WriteLibraryFile(path);
    EXPECT_EQ(ReadBytes(path).size(), 8244);
    EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"panel.vlp"}); // no temporary left
}

TEST(PatternFileFormat, BytesAfterTheRecordsAreIgnored) {
    test::TempWorkingDirectory home;
    const PatternFileBuilder builder;
    const auto library = home.file("panel.vlp");
    const auto threeD = home.file("panel.vl3");
    builder.WriteLibraryFile(library);
    builder.Write3DFile(threeD);
    const PatternLibraryFile libraryBefore = ReadPatternLibraryFile(library);
    const Pattern3DFile threeDBefore = ReadPattern3DFile(threeD);

    // Left over from an older, longer file of the same name: NaN singles and a stray text.
    QByteArray tail(5000, '\xff');
    tail += "\r\nCharakterystyka\r\n";
    // The old content is read in full as part of the argument, before WriteBytes opens the same
    // file.
    WriteBytes(library, ReadBytes(library) + tail);
    WriteBytes(threeD, ReadBytes(threeD) + tail);
    const PatternLibraryFile libraryAfter = ReadPatternLibraryFile(library);
    EXPECT_EQ(libraryAfter.texts, libraryBefore.texts);
    EXPECT_EQ(libraryAfter.verticalValues, libraryBefore.verticalValues);
    EXPECT_EQ(libraryAfter.horizontalAngles, libraryBefore.horizontalAngles);
    const Pattern3DFile threeDAfter = ReadPattern3DFile(threeD);
    EXPECT_EQ(threeDAfter.texts, threeDBefore.texts);
    EXPECT_EQ(threeDAfter.values, threeDBefore.values);
}

TEST(PatternFileFormat, FilesThatCannotBeUsedFailWithAMessageNamingTheFile) {
    test::TempWorkingDirectory home;
    const PatternFileBuilder builder;
    builder.WriteLibraryFile(home.file("good.vlp"));
    builder.Write3DFile(home.file("good.vl3"));
    const QByteArray library = ReadBytes(home.file("good.vlp"));
    const QByteArray threeD = ReadBytes(home.file("good.vl3"));
    // Takes the array by value, so each case changes its own copy and the good bytes serve the
    // next one.
    const auto withSingle = [](QByteArray bytes, qsizetype offset, float value) {
        PutSingle(bytes, offset, value);
        return bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();

    // The messages count records from 1 but values and angles from 0. Offset 4122 + 1956 + 4 * 360
    // is therefore value 360 of record 2, and 1236 * 360 + 512 + 4 * 180 is value 180 of record
    // 361, the last single of its file.
    struct Case {
        const char* what;
        const char* name;
        QByteArray bytes;
        const char* expected; // part of the message
    } cases[] = {
        {"empty library file", "empty.vlp", QByteArray(), "holds 0 bytes"},
        {"one record short", "short.vlp", library.left(4122),
         "holds 4122 bytes; a pattern library file holds 8244"},
        {"one byte short", "short1.vlp", library.left(8243), "holds 8243 bytes"},
        {"VL3 one byte short", "short.vl3", threeD.left(446195),
         "a three-dimensional pattern file holds 446196"},
        {"a library file read as VL3", "library.vl3", library, "holds 8244 bytes"},
        {"NaN value", "nan.vlp", withSingle(library, 1956 + 4 * 10, nan), "Value 10 of record 1"},
        {"infinite value", "inf.vlp", withSingle(library, 4122 + 1956 + 4 * 360, infinity),
         "Value 360 of record 2"},
        {"negative value", "negative.vlp", withSingle(library, 4122 + 1956, -0.5f), "Value 0 of record 2"},
        {"NaN angle", "angle.vlp", withSingle(library, 512 + 4 * 5, nan), "Angle 5 of record 1"},
        {"negative VL3 value", "negative.vl3", withSingle(threeD, 1236 * 360 + 512 + 4 * 180, -1.0f),
         "Value 180 of record 361"},
        {"NaN VL3 value", "nan.vl3", withSingle(threeD, 512, nan), "Value 0 of record 1"},
    };
    for (const Case& c : cases) {
        const auto path = home.file(c.name);
        WriteBytes(path, c.bytes);
        // The name picks the reader, so library.vl3 with good library content goes to the
        // three-dimensional reader and fails by its size.
        const QString message = ErrorOf([&] {
            if (IsPatternLibraryFileName(QString::fromLatin1(c.name)))
                ReadPatternLibraryFile(path);
            else
                ReadPattern3DFile(path);
        });
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("The pattern file '%1' cannot be read.").arg(Text(path))))
            << c.what << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.expected))) << c.what << ": " << message.toStdString();
    }
    // A negative zero is a value of 0.
    WriteBytes(home.file("zero.vlp"), withSingle(library, 1956, -0.0f));
    // -0.0f has its sign bit set but is not less than 0, so a check of the sign bit would refuse
    // it. The comparison accepts either zero.
    EXPECT_EQ(ReadPatternLibraryFile(home.file("zero.vlp")).verticalValues[0], 0.0f);
}

TEST(PatternFileFormat, FoldersFifosAndMissingFilesFailAtOnce) {
    test::TempWorkingDirectory home;
    std::filesystem::create_directory(home.file("folder.vlp"));
    // One FIFO for each reader, as the extension decides which of the two is called.
    ASSERT_EQ(::mkfifo(home.file("pipe.vlp").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(home.file("pipe.vl3").c_str(), 0600), 0);

    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{"folder.vlp", "It is not a file."},
                 {"pipe.vlp", "It is not a file."},
                 {"pipe.vl3", "It is not a file."},
                 {"missing.vlp", "No such file or directory."}};
    // steady_clock does not jump when the system time is set. The limit covers all four reads
    // together.
    const auto started = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        const auto path = home.file(c.name);
        const QString message = ErrorOf([&] {
            if (IsPatternLibraryFileName(QString::fromLatin1(c.name)))
                ReadPatternLibraryFile(path);
            else
                ReadPattern3DFile(path);
        });
        EXPECT_EQ(message, QStringLiteral("The pattern file '%1' cannot be read. %2")
                               .arg(Text(path), QLatin1String(c.expected)))
            << c.name;
    }
    // A FIFO without a writer would block an ordinary open for ever.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

} // namespace
} // namespace vorlanta
