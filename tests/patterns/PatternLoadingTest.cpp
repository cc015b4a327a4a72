/*
 * Runs the pattern file readers against files written into a temporary Library folder and checks
 * what they leave in the pattern memory, the header texts and the project database. The
 * PatternHeaderScan tests hand header lines straight to ScanPatternHeader. The other tests write a
 * file with PatternFileBuilder, in places swap its header through StoredText and ReplaceTexts, and
 * then call Load or Display on the fixture's members. The fixture fills the memory with
 * recognisable values first, so a check can also show what a call left alone. Stored rows are read
 * back raw through PointRows and HeaderRows, or as a pattern memory through EmbeddedPattern.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "calc/ProjectPattern.h"
#include "patterns/PatternFileFormat.h"
#include "patterns/PatternFixture.h"
#include "patterns/PatternLoading.h"
#include "platform/Text.h"
#include "platform/db/FaultInjection.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::PatternFileBuilder;
using test::ReadBytes;
using test::ThreeDValue;
using test::WriteBytes;

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A header line of the writers' layout with these entries ("name", "value with its unit"), in code 1252.
QByteArray HeaderLine(const std::vector<std::pair<QString, QString>>& entries) {
    // The title comes first, then each entry adds ©name®10®value. Both places are filled by one
    // arg call, so a % sign inside a name could not be taken for the second placeholder.
    QString line = QStringLiteral("©Charakterystyka pionowa");
    for (const auto& [name, value] : entries)
        line += QStringLiteral("©%1®10®%2").arg(name, value);
    // After the last entry's closing © these leave 26 characters, fewer than the thirty the scan
    // needs to go on, so it stops there. Counted from the F of "Frequency®10®900 MHz©", 21 + 26 =
    // 47 are left, so that last entry is still read.
    line += QStringLiteral("©Opis 1®10® ©Opis 2®10® ©§0");
    // In code 1252 the signs ©, ®, § and ° take one byte each, where UTF-8 would take two, so the
    // line is as long in bytes as in characters.
    return ToWindows1252(line);
}

// Tests change these entries by position: 0 name, 1 height, 2 gain, 3 horizontal beamwidth, 4
// vertical beamwidth, 5 downtilt, 6 frequency. A new entry in the middle would shift those edits.
// The spelling "Antenna heigth" belongs to the format: the expected height of 1290 is read from
// under it.
std::vector<std::pair<QString, QString>> WritersEntries() {
    return {{QStringLiteral("Antenna name"), QStringLiteral("Test panel 1")},
            {QStringLiteral("Antenna heigth"), QStringLiteral("1290 mm")},
            {QStringLiteral("Antenna gain"), QStringLiteral("17.5 dBi")},
            {QStringLiteral("Horizontal Beamwidth"), QStringLiteral("65 °")},
            {QStringLiteral("Vertical Beamwidth"), QStringLiteral("7.5 °")},
            {QStringLiteral("Downtilt"), QStringLiteral("2 °")},
            {QStringLiteral("Frequency"), QStringLiteral("900 MHz")}};
}

// The stored 512 bytes of a record text around a header line of our own: prefixed, scrambled (or plain).
QByteArray StoredText(const QByteArray& headerLine, const QByteArray& key, bool plain = false) {
    // The header line is the second line of the text, closed by its own CR LF. The "@@@" prefix
    // stays outside the scrambling, so it stands readable in both the scrambled and the plain
    // form.
    const QByteArray lines = " 1\r\n" + headerLine + "\r\nP\r\n0\r\n360\r\n0\r\n1\r\nAmplituda\r\nTrue";
    QByteArray stored = "@@@" + (plain ? lines : ScrambleText(key, lines));
    // Cut first, then padded with blanks, so the result is exactly 512 bytes whatever the header's
    // length. ReplaceTexts relies on that: a shorter or longer text would move the numbers behind
    // it. A header long enough to be cut here would no longer match the line a test expects back.
    stored.truncate(512);
    stored += QByteArray(512 - stored.size(), ' ');
    return stored;
}

// Puts another text into record 1 of a written file (every record of a VL3 file).
void ReplaceTexts(const std::filesystem::path& path, const QByteArray& stored) {
    QByteArray bytes = ReadBytes(path);
    // A file that is not of VL3 length counts as one single record, so the loop below runs once
    // and changes the text at offset 0. The second record of a library file keeps the header it
    // was written with, which means the changed values the tests expect can only have come from
    // record 1.
    const qsizetype recordLength =
        bytes.size() == kPattern3DFileLength ? kPattern3DRecordLength : bytes.size();
    for (qsizetype at = 0; at < bytes.size(); at += recordLength)
        bytes.replace(at, 512, stored);
    WriteBytes(path, bytes);
}

// One row of HRP_VRP as stored. The numbers are kept as singles so that tests can compare them
// exactly with the values written to the file, without a tolerance.
struct PointRow {
    int record;
    float hrpAngle;
    float vrpAngle;
    float value;
};

// Sorted by Kol_rek, so a test can ask that row k carries record number k; a gap, a duplicate or a
// leftover row from an earlier pattern then shows at once.
std::vector<PointRow> PointRows(db::Database& project, int kol) {
    auto rows =
        project.OpenRecordset(QStringLiteral("SELECT Kol_rek, HRP_Angle, VRP_Angle, F_value FROM HRP_VRP "
                                             "WHERE Kol = ? ORDER BY Kol_rek"),
                              {kol});
    std::vector<PointRow> result;
    if (rows->RecordCount() == 0)
        return result;
    for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext())
        result.push_back({rows->Field(0).toInt(), rows->Field(1).toFloat(), rows->Field(2).toFloat(),
                          rows->Field(3).toFloat()});
    return result;
}

// The header rows of one Kol, in stored order: name and the six numbers.
std::vector<std::string> HeaderRows(db::Database& project, int kol) {
    // The values come as text through QueryRows, so a full row reads "Test panel
    // 1|1290|17.5|65|7.5|2|900" and an unset field reads NULL, which keeps it apart from a stored
    // 0.
    return test::QueryRows(
        project, QStringLiteral("SELECT Antena_name, Antena_heigth, Antena_gain, Horizontal_beam, "
                                "Vertical_beam, Downtilt, Frequency FROM HRP_VRP_header WHERE Kol = %1 "
                                "ORDER BY rowid")
                     .arg(kol));
}

// Neither query filters by source: LoadProjectPattern receives the rows of all sources and picks
// out the one it is asked for. The sorting keeps the rows of one Kol together, and the points in
// record order.
const QString kHeaderQuery =
    QStringLiteral("SELECT * ") + QStringLiteral(" FROM HRP_VRP_header ") + QStringLiteral(" ORDER BY Kol ;");
const QString kPointQuery = QStringLiteral("SELECT * ") + QStringLiteral(" FROM HRP_VRP ") +
                            QStringLiteral(" ORDER BY Kol, Kol_rek ;");

// The embedded pattern of a source read back as the program reads it.
std::optional<PatternMemory> EmbeddedPattern(db::Database& project, const QString& fileName, int kol) {
    // The memory starts out newly made, not as the fixture's, so what a test finds in it cannot be
    // left over from the load that wrote the rows. An empty result means the reader reported
    // failure.
    auto headerRows = project.OpenRecordset(kHeaderQuery);
    auto pointRows = project.OpenRecordset(kPointQuery);
    PatternMemory loaded;
    if (!LoadProjectPattern(loaded, *headerRows, *pointRows, fileName, kol))
        return std::nullopt;
    return loaded;
}

// Wraps the two readers so that tests name just what varies. Both work on the fixture's own memory
// and texts, and a failure inside them goes on to the caller, where ErrorOf can take its message.
class PatternLoadingTest : public test::PatternFixture {
public:
    // The order is the Kol of the source that is to receive the pattern. With 0 the file goes into
    // the memory but no row is written, although the project is handed over all the same.
    bool Load(const QString& name, int order) {
        return LoadPatternFile(name, order, pattern, texts, places, key, project.get());
    }
    // Takes no order and no project, so displaying a file has no way to reach the embedded rows.
    bool Display(const QString& name) { return ReadPatternForDisplay(name, pattern, texts, places, key); }

    // The default header line of a written file, as the readers give it.
    static QString WrittenHeaderLine() {
        return FromWindows1252(BuildHeaderLine(PatternRecordKind::ThreeD, test::DefaultPatternHeader()));
    }
};

TEST(PatternHeaderScan, EntriesAreTakenApartAsWritten) {
    // Goes to code 1252 and back, so the scan sees the line as it would come out of a file.
    const auto line = [](std::vector<std::pair<QString, QString>> entries) {
        return FromWindows1252(HeaderLine(entries));
    };
    auto horizintal = WritersEntries();
    horizintal[3].first = QStringLiteral("Horizintal Beamwidth");
    auto comma = WritersEntries();
    comma[2].second = QStringLiteral("2,15 dBi");
    auto withoutName = WritersEntries();
    withoutName.erase(withoutName.begin());
    // Entries before the first "Antenna name" are not read.
    auto nameLater = WritersEntries();
    // Leaves the order gain, height, name and then the rest. The scan starts at the name, so gain
    // and height are expected to be absent, not 0, while the beamwidths behind it are read as
    // usual.
    std::swap(nameLater[0], nameLater[2]);
    auto huge = WritersEntries();
    // 1e300 is a valid number but far above the largest single, about 3.4e38. The entry is
    // expected as 0 and not as absent: it was there, its value just could not be held.
    huge[1].second = QStringLiteral("1e300 mm");

    struct Case {
        const char* what;
        QString line;
        // Filled in the order name, height, gain, horizontal, vertical, downtilt, frequency. An
        // empty optional stands for an entry that was not found. The gainIsNumber flag is not
        // compared here; the next test covers it.
        PatternHeaderScan expected;
    } cases[] = {
        {"the writers' line",
         FromWindows1252(BuildHeaderLine(PatternRecordKind::LibraryVertical, test::DefaultPatternHeader())),
         {QStringLiteral("Test panel 1"), 1290.0f, 17.5f, 65.0f, 7.5f, 2.0f, 900.0f}},
        {"\"Horizintal\"",
         line(horizintal),
         {QStringLiteral("Test panel 1"), 1290.0f, 17.5f, 65.0f, 7.5f, 2.0f, 900.0f}},
        {"decimal comma",
         line(comma),
         {QStringLiteral("Test panel 1"), 1290.0f, 2.15f, 65.0f, 7.5f, 2.0f, 900.0f}},
        {"no antenna name", line(withoutName), {}},
        {"gain and height before the name",
         line(nameLater),
         {QStringLiteral("Test panel 1"), std::nullopt, std::nullopt, 65.0f, 7.5f, 2.0f, 900.0f}},
        {"a height beyond single range",
         line(huge),
         {QStringLiteral("Test panel 1"), 0.0f, 17.5f, 65.0f, 7.5f, 2.0f, 900.0f}},
        {"no line at all", QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PatternHeaderScan scan = ScanPatternHeader(c.line);
        EXPECT_EQ(scan.antennaName, c.expected.antennaName);
        EXPECT_EQ(scan.antennaHeight, c.expected.antennaHeight);
        EXPECT_EQ(scan.gain, c.expected.gain);
        EXPECT_EQ(scan.horizontalBeamwidth, c.expected.horizontalBeamwidth);
        EXPECT_EQ(scan.verticalBeamwidth, c.expected.verticalBeamwidth);
        EXPECT_EQ(scan.downtilt, c.expected.downtilt);
        EXPECT_EQ(scan.frequency, c.expected.frequency);
    }
}

// A gain entry that holds no number reads as 0 dBi; the scan tells it apart from a stated 0.
TEST(PatternHeaderScan, TellsAStatedGainFromAMissingOne) {
    // A number may start with a blank, a sign or a decimal point and may use a comma, but it needs
    // at least one digit before any exponent: ".5" counts, while ".", "-" and "e5" do not. "1e39"
    // has its digits but exceeds the single range, so it does not count either.
    struct Case {
        const char* value; // the gain entry's value text, unit included
        bool number;
    } cases[] = {
        {"17.5 dBi", true}, {"0 dBi", true},   {"-3 dBi", true},  {"2,15 dBi", true},
        {".5 dBi", true},   {" 18 dBi", true}, {" dBi", false},   {"abc dBi", false},
        {"- dBi", false},   {". dBi", false},  {"e5 dBi", false}, {"1e39 dBi", false},
    };
    for (const Case& c : cases) {
        auto entries = WritersEntries();
        entries[2].second = QString::fromLatin1(c.value);
        const PatternHeaderScan scan = ScanPatternHeader(FromWindows1252(HeaderLine(entries)));
        EXPECT_EQ(scan.gainIsNumber, c.number) << c.value;
    }
    auto withoutGain = WritersEntries();
    withoutGain.erase(withoutGain.begin() + 2);
    // A header with no gain entry at all gives the same answer as one whose entry cannot be read,
    // so callers need to ask just one question.
    EXPECT_FALSE(ScanPatternHeader(FromWindows1252(HeaderLine(withoutGain))).gainIsNumber);
}

TEST(PatternHeaderScan, TheScanGoesOnWhileThirtyCharactersAreLeft) {
    // After the name entry: "Frequency®10®100 MHz©" (21 characters) and a tail.
    for (const int tail : {8, 9}) {
        // The tail is tail - 2 filler characters plus the two of "§0". With 8 the scan has 21 + 8
        // = 29 characters left after the name entry and stops, so the frequency is absent; with 9
        // it has 30 and reads 100.
        const QString line = QStringLiteral("©Antenna name®10®A©Frequency®10®100 MHz©") +
                             QString(tail - 2, u'x') + QStringLiteral("§0");
        const PatternHeaderScan scan = ScanPatternHeader(line);
        EXPECT_EQ(scan.antennaName, QStringLiteral("A"));
        EXPECT_EQ(scan.frequency, tail == 9 ? std::optional<float>(100.0f) : std::nullopt) << tail;
    }
}

TEST(PatternHeaderScan, AnEntryWithoutItsSeparatorsFails) {
    // The first line has no ® after the name, the second has one where two are needed, and the
    // third breaks in the entry after a good name. That third one needs its long rest: with fewer
    // than thirty characters left the scan would stop before the gain and find nothing wrong. The
    // first line is shorter than that and must still fail, so the limit does not shield the name
    // entry.
    for (const QString& line :
         {QStringLiteral("©Antenna name"), QStringLiteral("©Antenna name®10 Test panel"),
          QStringLiteral("©Antenna name®10®A©Antenna gain 3 dBi and a long enough rest")}) {
        EXPECT_FALSE(ErrorOf([&] { ScanPatternHeader(line); }).isEmpty()) << line.toStdString();
    }
}

TEST_F(PatternLoadingTest, LibraryFileWithOrderZeroFillsTheCutsAndTheHeaderValuesOnly) {
    const PatternFileBuilder builder;
    builder.WriteLibraryFile(Library("panel.vlp"));
    const auto embedded = test::EmbeddedPatterns(*project);
    const PatternMemory before = pattern;

    ASSERT_TRUE(Load(QStringLiteral("panel.vlp"), 0));
    // The values by index; the stored angles (index + 0.25) are not used.
    EXPECT_EQ(pattern.VrpTable(), builder.VerticalValues());
    EXPECT_EQ(pattern.HrpTable(), builder.HorizontalValues());
    EXPECT_EQ(pattern.PatternAntennaName, QStringLiteral("Test panel 1"));
    EXPECT_EQ(pattern.PatternAntennaHeight, 1290.0f);
    EXPECT_EQ(pattern.PatternGain(), 17.5f);
    EXPECT_EQ(pattern.PatternHorizontalBeamwidth, 65.0f);
    EXPECT_EQ(pattern.PatternVerticalBeamwidth, 7.5f);
    EXPECT_EQ(pattern.PatternDowntilt, 2.0f);
    EXPECT_EQ(pattern.PatternFrequency, 900.0f);
    EXPECT_FALSE(pattern.HoldsSourcePattern()); // the caller marks it
    // Left alone: the three-dimensional table and the chart copies.
    PatternMemory expected = before;
    // The expected memory is changed through ReplaceCuts and SetPatternGain, the setters a load
    // has to use too, and not just given equal numbers. ExpectSamePattern also compares the source
    // mark, and the copy still carries the fixture's mark until these calls.
    expected.ReplaceCuts(pattern.VrpTable(), pattern.HrpTable());
    expected.SetPatternGain(pattern.PatternGain());
    expected.PatternAntennaName = pattern.PatternAntennaName;
    expected.PatternAntennaHeight = pattern.PatternAntennaHeight;
    expected.PatternHorizontalBeamwidth = pattern.PatternHorizontalBeamwidth;
    expected.PatternVerticalBeamwidth = pattern.PatternVerticalBeamwidth;
    expected.PatternDowntilt = pattern.PatternDowntilt;
    expected.PatternFrequency = pattern.PatternFrequency;
    test::ExpectSamePattern(pattern, expected, "library load");

    // Loading takes the work text from the saved header text, not from the file just read, and
    // leaves the saved text as it is. Displaying a file differs: it sets both texts from the file.
    EXPECT_EQ(texts.PatternHeaderText, QStringLiteral("saved header line"));
    EXPECT_EQ(texts.PatternHeaderSaved, QStringLiteral("saved header line"));
    EXPECT_EQ(test::EmbeddedPatterns(*project), embedded); // order 0 changes no row
}

TEST_F(PatternLoadingTest, ThreeDimensionalFileWithOrderZeroFillsTheThreeDimensionalTableOnly) {
    const PatternFileBuilder builder;
    builder.Write3DFile(Library("panel.vl3"));
    // The rows are expected to hold the record text as it lies in the file, with its prefix and
    // without unscrambling, merely converted from code 1252. Comparing with the first record's
    // bytes is enough, as all 361 records of the written file carry the same text.
    const QByteArray storedText = ReadBytes(Library("panel.vl3")).left(512);
    const PatternMemory before = pattern;

    ASSERT_TRUE(Load(QStringLiteral("panel.vl3"), 0));
    const auto values = builder.ThreeDValues();
    for (int phi = 0; phi <= 360; ++phi) {
        EXPECT_EQ(pattern.Pattern3DTable()[phi].values, values[phi]) << phi;
        EXPECT_EQ(pattern.Pattern3DTable()[phi].text, FromWindows1252(storedText)) << phi;
    }
    EXPECT_EQ(pattern.VrpTable(), before.VrpTable());
    EXPECT_EQ(pattern.HrpTable(), before.HrpTable());
    EXPECT_EQ(pattern.VrpChartValues, before.VrpChartValues);
    EXPECT_EQ(pattern.HrpChartAngles, before.HrpChartAngles);
    EXPECT_EQ(pattern.PatternGain(), 17.5f);
    EXPECT_EQ(pattern.PatternFrequency, 900.0f);
    EXPECT_EQ(texts.PatternHeaderText, texts.PatternHeaderSaved);
}

TEST_F(PatternLoadingTest, EmbeddingALibraryFileReplacesOnlyThatSourcesRows) {
    const PatternFileBuilder builder;
    builder.WriteLibraryFile(Library("panel.vlp"));
    // The rowids are taken before the load so that a header row deleted and inserted again would
    // be noticed, even if its values were right.
    const auto headerRowIds =
        test::QueryRows(*project, QStringLiteral("SELECT rowid, Kol FROM HRP_VRP_header ORDER BY rowid"));
    const auto otherSource = test::QueryRows(
        *project, QStringLiteral("SELECT rowid, * FROM HRP_VRP WHERE Kol = 2 ORDER BY rowid"));
    const auto otherHeader = HeaderRows(*project, 2);

    ASSERT_TRUE(Load(QStringLiteral("panel.vlp"), 3));

    // Exactly 722 rows for Kol 3, whatever it held before: the vertical cut, then the horizontal cut, each
    // row's angle its index.
    const std::vector<PointRow> rows = PointRows(*project, 3);
    // Asserted, not merely expected, because the loop below indexes 722 rows and would run past
    // the end of a shorter list.
    ASSERT_EQ(rows.size(), 722u);
    const PatternCut vertical = builder.VerticalValues();
    const PatternCut horizontal = builder.HorizontalValues();
    for (int k = 0; k < 722; ++k) {
        const PointRow& row = rows[static_cast<std::size_t>(k)];
        // Records 0 to 360 are the vertical cut and 361 to 721 the horizontal one, so record 361
        // is horizontal index 0 and record 400 is index 39. The angle of the cut that a row does
        // not belong to is stored as 0.
        const bool verticalCut = k <= 360;
        const int index = verticalCut ? k : k - 361;
        ASSERT_EQ(row.record, k);
        EXPECT_EQ(row.hrpAngle, verticalCut ? 0.0f : static_cast<float>(index)) << k;
        EXPECT_EQ(row.vrpAngle, verticalCut ? static_cast<float>(index) : 0.0f) << k;
        EXPECT_EQ(row.value, verticalCut ? vertical[index] : horizontal[index]) << k;
    }
    // The header row reused (same rows, same rowids) and set from the file's header.
    EXPECT_EQ(
        test::QueryRows(*project, QStringLiteral("SELECT rowid, Kol FROM HRP_VRP_header ORDER BY rowid")),
        headerRowIds);
    EXPECT_EQ(HeaderRows(*project, 3), std::vector<std::string>{"Test panel 1|1290|17.5|65|7.5|2|900"});
    // Another source's pattern is untouched.
    EXPECT_EQ(test::QueryRows(*project,
                              QStringLiteral("SELECT rowid, * FROM HRP_VRP WHERE Kol = 2 ORDER BY rowid")),
              otherSource);
    EXPECT_EQ(HeaderRows(*project, 2), otherHeader);

    // The program reads the embedded pattern back as it was loaded.
    const auto embedded = EmbeddedPattern(*project, QStringLiteral("panel.vlp"), 3);
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->VrpTable(), pattern.VrpTable());
    EXPECT_EQ(embedded->HrpTable(), pattern.HrpTable());
    EXPECT_EQ(embedded->PatternGain(), 17.5f);
    EXPECT_EQ(embedded->PatternHorizontalBeamwidth, 65.0f);
}

TEST_F(PatternLoadingTest, EmbeddingAThreeDimensionalFileAddsAHeaderRowAndAll65341Rows) {
    const PatternFileBuilder builder;
    builder.Write3DFile(Library("panel.vl3"));
    // Source 4 must start without a header row, since this test is about the load adding one.
    // Sources 2 and 3 already have theirs from the fixture.
    ASSERT_TRUE(HeaderRows(*project, 4).empty());

    // After the second pass there must still be one header row and 65341 points. Adding a second
    // header or leaving the old points in place would pass the first time and show up here.
    for (int pass = 1; pass <= 2; ++pass) { // the second pass reuses what the first added
        SCOPED_TRACE(pass);
        ASSERT_TRUE(Load(QStringLiteral("panel.vl3"), 4));
        EXPECT_EQ(HeaderRows(*project, 4), std::vector<std::string>{"Test panel 1|1290|17.5|65|7.5|2|900"});
        const std::vector<PointRow> rows = PointRows(*project, 4);
        ASSERT_EQ(rows.size(), 65341u);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // The records run through theta 0 to 180 for each phi in turn, so k = phi * 181 +
            // theta. Record 16380 is 90 * 181 + 90, that is phi 90 and theta 90, and the last one
            // is 360 * 181 + 180 = 65340.
            const int phi = static_cast<int>(k) / 181;
            const int theta = static_cast<int>(k) % 181;
            ASSERT_EQ(rows[k].record, static_cast<int>(k));
            ASSERT_EQ(rows[k].hrpAngle, static_cast<float>(phi)) << k;
            ASSERT_EQ(rows[k].vrpAngle, static_cast<float>(theta)) << k;
            ASSERT_EQ(rows[k].value, ThreeDValue(phi, theta)) << k;
        }
        EXPECT_EQ(rows.back().record, 65340);
        EXPECT_EQ(rows.back().hrpAngle, 360.0f);
        EXPECT_EQ(rows.back().vrpAngle, 180.0f);
    }
    const auto embedded = EmbeddedPattern(*project, QStringLiteral("panel.vl3"), 4);
    ASSERT_TRUE(embedded);
    for (int phi = 0; phi <= 360; ++phi)
        ASSERT_EQ(embedded->Pattern3DTable()[phi].values, pattern.Pattern3DTable()[phi].values) << phi;
    EXPECT_EQ(embedded->PatternGain(), 17.5f);
    // Sources 2 and 3 keep their two-cut patterns.
    EXPECT_EQ(PointRows(*project, 2).size(), 722u);
    EXPECT_EQ(PointRows(*project, 3).size(), 722u);
}

TEST_F(PatternLoadingTest, OfTwoHeaderRowsOfOneSourceTheOneTheProgramReadsIsSet) {
    // Gives source 3 a second header row with a gain of 1, which no file here states. The columns
    // not named stay Null, so the row is easy to tell from one the load has written.
    project->Execute(
        QStringLiteral("INSERT INTO HRP_VRP_header (Kol, Antena_name, Antena_gain) VALUES (3, ?, 1)"),
        {QStringLiteral("second row")});
    PatternFileBuilder().WriteLibraryFile(Library("panel.vlp"));
    ASSERT_TRUE(Load(QStringLiteral("panel.vlp"), 3));
    EXPECT_EQ(HeaderRows(*project, 3), (std::vector<std::string>{"Test panel 1|1290|17.5|65|7.5|2|900",
                                                                 "second row|NULL|1|NULL|NULL|NULL|NULL"}));
    const auto embedded = EmbeddedPattern(*project, QStringLiteral("panel.vlp"), 3);
    ASSERT_TRUE(embedded);
    // The load and the reader must settle on the same row of the two. If the load had set the
    // other one, the source would come back with a gain of 1.
    EXPECT_EQ(embedded->PatternGain(), 17.5f);
}

TEST_F(PatternLoadingTest, HeaderValuesAreResetThenSetFromWhatTheHeaderStates) {
    struct Case {
        const char* what;
        QByteArray headerLine;
        // One expected row serves both kinds of file, because the header is handled alike for
        // library and VL3 files. An entry the header leaves out becomes 0 in the row, not Null.
        const char* headerRow; // of HRP_VRP_header, Kol 3
        QString name;
        float height, gain, horizontal, vertical, downtilt, frequency;
    };
    auto horizintal = WritersEntries();
    horizintal[3] = {QStringLiteral("Horizintal Beamwidth"), QStringLiteral("33 °")};
    horizintal[2].second = QStringLiteral("2,15 dBi");
    auto nameAndGain = WritersEntries();
    // Keeps name, height and gain. The gain has to stay, since a file without a readable one would
    // not be loaded at all.
    nameAndGain.resize(3);
    const Case cases[] = {
        {"\"Horizintal\" and a decimal comma", HeaderLine(horizintal), "Test panel 1|1290|2.15|33|7.5|2|900",
         QStringLiteral("Test panel 1"), 1290, 2.15f, 33, 7.5f, 2, 900},
        {"name, height and gain only", HeaderLine(nameAndGain), "Test panel 1|1290|17.5|0|0|0|0",
         QStringLiteral("Test panel 1"), 1290, 17.5f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool threeD : {false, true}) {
            const auto path = Library(threeD ? "header.vl3" : "header.vlp");
            if (threeD)
                PatternFileBuilder().Write3DFile(path);
            else
                PatternFileBuilder().WriteLibraryFile(path);
            ReplaceTexts(path, StoredText(c.headerLine, key));
            // Filled anew before each load, so that the 0 expected for a missing entry proves a
            // reset: without it the memory would hold 77 for the horizontal beamwidth, or the
            // value of the case before.
            test::FillRecognisably(pattern);
            ASSERT_TRUE(Load(Text(path.filename()), 3));
            EXPECT_EQ(pattern.PatternAntennaName, c.name);
            EXPECT_EQ(pattern.PatternAntennaHeight, c.height);
            EXPECT_EQ(pattern.PatternGain(), c.gain);
            EXPECT_EQ(pattern.PatternHorizontalBeamwidth, c.horizontal);
            EXPECT_EQ(pattern.PatternVerticalBeamwidth, c.vertical);
            EXPECT_EQ(pattern.PatternDowntilt, c.downtilt);
            EXPECT_EQ(pattern.PatternFrequency, c.frequency);
            EXPECT_EQ(HeaderRows(*project, 3), std::vector<std::string>{c.headerRow});
        }
    }
}

// A source takes its gain from the header of every pattern file but a user pattern: a header that states
// no readable gain would have it radiate with 0 dBi. Such a file is not loaded and changes nothing; a
// stated 0 is a gain, and a user pattern's gain is the user's.
TEST_F(PatternLoadingTest, AFileWhoseHeaderStatesNoReadableGainIsNotLoaded) {
    auto withoutName = WritersEntries(); // a header without "Antenna name" states nothing
    withoutName.erase(withoutName.begin());
    auto emptyGain = WritersEntries();
    emptyGain[2].second = QString();
    auto wordGain = WritersEntries();
    wordGain[2].second = QStringLiteral("high");
    auto zeroGain = WritersEntries();
    zeroGain[2].second = QStringLiteral("0 dBi");
    const struct {
        const char* what;
        // The file name decides the outcome as well as the header. "myUSER.VLP" and "user.vlp" are
        // taken as user patterns, so the ending is matched without regard to case and something
        // may stand before it. The same empty gain that stops "header.vl3" lets "myUSER.VLP"
        // through with 0.
        const char* name;
        QByteArray headerLine;
        PatternFileLoad expected;
        float gain; // when loaded
    } cases[] = {
        {"no antenna name", "header.vlp", HeaderLine(withoutName), PatternFileLoad::WithoutGain, 0},
        {"no antenna name, 3D", "header.vl3", HeaderLine(withoutName), PatternFileLoad::WithoutGain, 0},
        {"an empty gain", "header.vl3", HeaderLine(emptyGain), PatternFileLoad::WithoutGain, 0},
        {"a word for the gain", "header.vlp", HeaderLine(wordGain), PatternFileLoad::WithoutGain, 0},
        {"a gain of 0", "header.vl3", HeaderLine(zeroGain), PatternFileLoad::Loaded, 0},
        {"a user pattern without a gain", "myUSER.VLP", HeaderLine(emptyGain), PatternFileLoad::Loaded, 0},
        {"a user pattern without a name", "user.vlp", HeaderLine(withoutName), PatternFileLoad::Loaded, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = Library(c.name);
        if (path.extension() == ".vl3")
            PatternFileBuilder().Write3DFile(path);
        else
            PatternFileBuilder().WriteLibraryFile(path);
        ReplaceTexts(path, StoredText(c.headerLine, key));
        test::FillRecognisably(pattern);
        // 3.25 is neither the gain of the written file nor the 0 of an unread entry, so finding it
        // afterwards shows that the gain was not touched.
        pattern.SetPatternGain(3.25f);
        // Read again for each case, because the cases that do load rewrite this header row.
        const auto headersBefore = HeaderRows(*project, 3);
        const QString name = Text(path.filename());
        // PatternFileStatesNoGain must give the same verdict as the load itself, so a caller can
        // ask beforehand. It is called first and, taking neither memory nor project, leaves the
        // checks on the load undisturbed.
        EXPECT_EQ(PatternFileStatesNoGain(name, places, key), c.expected == PatternFileLoad::WithoutGain);
        EXPECT_EQ(TryLoadPatternFile(name, 3, pattern, texts, places, key, project.get()), c.expected);
        if (c.expected == PatternFileLoad::WithoutGain) {
            EXPECT_EQ(pattern.PatternGain(), 3.25f);
            EXPECT_EQ(pattern.VrpTable()[0], 7.0f);
            EXPECT_EQ(HeaderRows(*project, 3), headersBefore) << "not embedded";
        } else {
            EXPECT_EQ(pattern.PatternGain(), c.gain);
        }
        std::filesystem::remove(path);
    }
    // A file that cannot be found does not count as one without a gain; otherwise a missing file
    // would be reported for the wrong reason.
    EXPECT_FALSE(PatternFileStatesNoGain(QStringLiteral("absent.vl3"), places, key));
}

TEST_F(PatternLoadingTest, AnAntennaNameLongerThanItsFieldIsCutThere) {
    PatternFileBuilder builder;
    // 150 characters in two letters, so the stored text shows where it was cut: all 60 of a and
    // the first 40 of b make 100, taken from the front.
    builder.header.antennaName = QString(60, u'a') + QString(90, u'b');
    builder.WriteLibraryFile(Library("long.vlp"));
    ASSERT_TRUE(Load(QStringLiteral("long.vlp"), 3));
    ASSERT_EQ(HeaderRows(*project, 3).size(), 1u);
    EXPECT_EQ(HeaderRows(*project, 3)[0],
              std::string(60, 'a') + std::string(40, 'b') + "|1290|17.5|65|7.5|2|900");
    EXPECT_EQ(pattern.PatternAntennaName, builder.header.antennaName); // the memory keeps it whole
}

TEST_F(PatternLoadingTest, AFileThatCannotBeUsedChangesNothing) {
    const PatternFileBuilder builder;
    builder.WriteLibraryFile(Library("good.vlp"));
    builder.Write3DFile(Library("good.vl3"));
    const QByteArray libraryBytes = ReadBytes(Library("good.vlp"));
    const QByteArray threeD = ReadBytes(Library("good.vl3"));
    QByteArray nanValue = libraryBytes;
    // Record 2 starts at byte 4122, and 1956 is 512 text bytes plus 361 four-byte numbers, so this
    // overwrites the first value behind the angles, the one the message calls value 0. The bytes
    // are a NaN in little-endian order. The length is given because the literal begins with zero
    // bytes and would otherwise end up empty.
    nanValue.replace(4122 + 1956, 4, QByteArray("\x00\x00\xc0\x7f", 4));
    QByteArray noSeparator = libraryBytes;
    noSeparator.replace(
        0, 512,
        StoredText(ToWindows1252(QStringLiteral("©Charakterystyka pionowa©Antenna name 10 Test panel ©§0")),
                   key));
    // A plain text whose header line has no CR behind it.
    QByteArray noSecondCr = libraryBytes;
    // The part in quotes is 30 bytes long, so the filler brings the text to 512 and the numbers
    // behind it stay in place. There is one CR, after " 1", and none after the header line.
    noSecondCr.replace(0, 512, "@@@ 1\r\nCharakterystyka pionowa" + QByteArray(512 - 30, 'x'));

    struct Case {
        // More than a label: the check on Display further down compares this text to leave one
        // case out, so renaming that case here means renaming it there.
        const char* what;
        const char* name;
        // A VL3 file is 361 records of 512 text bytes and 181 four-byte values, 446196 bytes, so
        // the truncated one lacks a single byte. A library file is two records of 4122 bytes, 8244
        // in all. The foreign file is longer than that and is therefore refused for its text, not
        // for its length.
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        {"truncated library file", "bad.vlp", libraryBytes.left(8000), "holds 8000 bytes"},
        {"truncated VL3 file", "bad.vl3", threeD.left(446195), "holds 446195 bytes"},
        {"a foreign file", "foreign.vlp", QByteArray(9000, 'x'), "no line end"},
        {"a NaN value", "nan.vlp", nanValue, "Value 0 of record 2"},
        {"an entry without separators", "separator.vlp", noSeparator, "separators"},
        {"a header line without its CR", "cr.vlp", noSecondCr, "Its header line has no line end."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = Library(c.name);
        WriteBytes(path, c.bytes);
        const auto embedded = test::EmbeddedPatterns(*project);
        // Listed after the bad file has been written, so the comparison below shows that a failed
        // load leaves no extra file in Library.
        const std::vector<std::string> files = FolderEntries(library);
        const PatternMemory before = pattern;
        const PatternHeaderTexts textsBefore = texts;

        // Loaded for source 3, which already holds a pattern: an embedding begun before the file
        // had been checked in full would show as changed rows.
        const QString message = ErrorOf([&] { Load(QString::fromLatin1(c.name), 3); });
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("The pattern file '%1' cannot be read.").arg(Text(path))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.expected))) << message.toStdString();
        test::ExpectSamePattern(pattern, before, c.what);
        EXPECT_EQ(texts.PatternHeaderText, textsBefore.PatternHeaderText);
        EXPECT_EQ(texts.PatternHeaderSaved, textsBefore.PatternHeaderSaved);
        EXPECT_EQ(test::EmbeddedPatterns(*project), embedded);
        EXPECT_EQ(FolderEntries(library), files);

        // The display reader refuses what it cannot read the same way, except a library file's header
        // entries, which it does not take apart.
        if (std::string(c.what) != "an entry without separators") {
            EXPECT_FALSE(ErrorOf([&] { Display(QString::fromLatin1(c.name)); }).isEmpty());
            test::ExpectSamePattern(pattern, before, c.what);
            EXPECT_EQ(texts.PatternHeaderSaved, textsBefore.PatternHeaderSaved);
        }
    }
}

TEST_F(PatternLoadingTest, ARefusedDatabaseWriteRollsTheWholeEmbeddingBack) {
    PatternFileBuilder().WriteLibraryFile(Library("panel.vlp"));
    PatternFileBuilder().Write3DFile(Library("panel.vl3"));
    // Writes of a library embedding for a source with a header row: the header row, the delete, then the
    // inserts; a VL3 embedding has 361 inserts.
    struct Case {
        const char* name;
        int order;
        // Counted from 1. For source 3, write 1 sets the header row, 2 deletes the old points and
        // the inserts start at 3. With a VL3 file that makes 1 + 1 + 361 = 363, so failing write
        // 363 stops the very last insert, when nearly everything is already in place.
        int failingWrite;
        // True lets the failure end the transaction by itself, so the load has to cope with
        // finding none left to roll back and still report its own message.
        bool engineEndsTransaction;
    } cases[] = {{"panel.vlp", 3, 1, false},  {"panel.vlp", 3, 2, false}, {"panel.vlp", 3, 5, false},
                 {"panel.vlp", 3, 6, true},   {"panel.vl3", 4, 2, false}, {"panel.vl3", 4, 300, true},
                 {"panel.vl3", 3, 363, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " write " + std::to_string(c.failingWrite));
        const auto embedded = test::EmbeddedPatterns(*project);
        const PatternMemory before = pattern;
        {
            // Lives in a block of its own, so the fault is gone before the checks below query the
            // project and before the next case starts.
            db::faults::Injection fault;
            fault.FailWrite(c.failingWrite, c.engineEndsTransaction);
            const QString message = ErrorOf([&] { Load(QString::fromLatin1(c.name), c.order); });
            EXPECT_TRUE(
                message.startsWith(QStringLiteral("The pattern file '%1' could not be stored in the project.")
                                       .arg(Text(Library(c.name)))))
                << message.toStdString();
        }
        // A transaction left open would not show in the rows read over the same connection, so the
        // depth is checked separately.
        EXPECT_EQ(project->TransactionDepth(), 0);
        EXPECT_EQ(test::EmbeddedPatterns(*project), embedded);
        test::ExpectSamePattern(pattern, before, c.name);
    }
    // And the project takes the pattern afterwards, in the writes counted above.
    db::faults::Injection counter;
    ASSERT_TRUE(Load(QStringLiteral("panel.vl3"), 3));
    // Ties the write numbers in the cases above to the real count. If the load comes to split its
    // inserts differently, this fails and the cases have to be chosen anew.
    EXPECT_EQ(counter.writesInTransactions(), 363);
    EXPECT_EQ(PointRows(*project, 3).size(), 65341u);
}

TEST_F(PatternLoadingTest, AFileFoundNowhereChangesNothing) {
    const auto embedded = test::EmbeddedPatterns(*project);
    const PatternMemory before = pattern;
    // Joined to a folder, the empty name gives the folder itself and ".." its parent. Both exist,
    // so it is not enough for the search to find something at the path. Not found is a plain
    // false, unlike an unreadable file, which fails with a message.
    for (const char* name : {"missing.vlp", "C:\\Antennas\\missing.vl3", "", ".."}) {
        EXPECT_FALSE(Load(QString::fromLatin1(name), 3)) << name;
        EXPECT_FALSE(Display(QString::fromLatin1(name))) << name;
        test::ExpectSamePattern(pattern, before, name);
        EXPECT_EQ(texts.PatternHeaderText, QStringLiteral("work text"));
        EXPECT_EQ(texts.PatternHeaderSaved, QStringLiteral("saved header line"));
    }
    EXPECT_EQ(test::EmbeddedPatterns(*project), embedded);
}

TEST_F(PatternLoadingTest, ALibraryFileIsDisplayedAtItsStoredAnglesAndLeavesTheCalculationAlone) {
    const PatternFileBuilder builder;
    builder.WriteLibraryFile(Library("panel.vlp"));
    const PatternMemory before = pattern;

    // Found through a folder that no longer exists, under its file name in Library.
    ASSERT_TRUE(Display(QStringLiteral("C:\\Old folder\\panel.vlp")));
    EXPECT_EQ(pattern.VrpChartAngles, builder.VerticalAngles()); // index + 0.25, as stored
    EXPECT_EQ(pattern.VrpChartValues, builder.VerticalValues());
    EXPECT_EQ(pattern.HrpChartAngles, builder.HorizontalAngles());
    EXPECT_EQ(pattern.HrpChartValues, builder.HorizontalValues());
    // Only the four chart arrays are taken over into the expected memory. The source mark
    // therefore has to survive, whereas displaying a VL3 file, which replaces the
    // three-dimensional table, clears it.
    PatternMemory expected = before;
    expected.VrpChartAngles = pattern.VrpChartAngles;
    expected.VrpChartValues = pattern.VrpChartValues;
    expected.HrpChartAngles = pattern.HrpChartAngles;
    expected.HrpChartValues = pattern.HrpChartValues;
    test::ExpectSamePattern(pattern, expected, "library display"); // tables, gain, beamwidth, mark kept
    const QString line =
        FromWindows1252(BuildHeaderLine(PatternRecordKind::LibraryVertical, test::DefaultPatternHeader()));
    EXPECT_EQ(texts.PatternHeaderSaved, line);
    EXPECT_EQ(texts.PatternHeaderText, line);
}

TEST_F(PatternLoadingTest, AThreeDimensionalFileIsDisplayedThroughItsCuts) {
    const PatternFileBuilder builder;
    builder.Write3DFile(Library("panel.vl3"));
    const PatternMemory before = pattern;
    const auto F = [](int phi, int theta) { return ThreeDValue(phi, theta); };

    ASSERT_TRUE(Display(QStringLiteral("panel.vl3")));
    // The horizontal chart is the ring at theta 90. The vertical chart goes once round the circle:
    // i = 10 is F(0, 100), below the front horizon; i = 100 is F(180, 170), coming up the back; i
    // = 300 is F(0, 30), back on the front side.
    for (int i = 0; i <= 360; ++i) {
        EXPECT_EQ(pattern.HrpChartAngles[i], static_cast<float>(i));
        EXPECT_EQ(pattern.VrpChartAngles[i], static_cast<float>(i));
        EXPECT_EQ(pattern.HrpChartValues[i], F(i, 90)) << i;
        // Depression i from the front horizon: up the front, down the back.
        const float expected = i >= 270 ? F(0, i - 270) : i < 90 ? F(0, i + 90) : F(180, 270 - i);
        EXPECT_EQ(pattern.VrpChartValues[i], expected) << i;
    }
    // The places where the formula changes branch are spelled out again as fixed pairs, so a slip
    // in the loop's own expression cannot hide a fault. At 90 the value comes from the back half,
    // F(180, 180), and at 270 from the front, F(0, 0). Entries 0 and 360 are the same point.
    EXPECT_EQ(pattern.VrpChartValues[270], F(0, 0));
    EXPECT_EQ(pattern.VrpChartValues[269], F(180, 1));
    EXPECT_EQ(pattern.VrpChartValues[91], F(180, 179));
    EXPECT_EQ(pattern.VrpChartValues[90], F(180, 180));
    EXPECT_EQ(pattern.VrpChartValues[0], F(0, 90));
    EXPECT_EQ(pattern.VrpChartValues[360], F(0, 90));
    EXPECT_EQ(pattern.VrpChartValues[180], F(180, 90));
    EXPECT_EQ(pattern.HrpChartValues[360], F(360, 90));

    // Displaying a VL3 file replaces the table that a load would fill as well; a library file is
    // displayed without touching its tables.
    const auto values = builder.ThreeDValues();
    for (int phi = 0; phi <= 360; ++phi)
        ASSERT_EQ(pattern.Pattern3DTable()[phi].values, values[phi]) << phi;
    EXPECT_EQ(pattern.PatternGain(), 17.5f);
    EXPECT_EQ(pattern.PatternHorizontalBeamwidth, 65.0f);
    EXPECT_FALSE(pattern.HoldsSourcePattern()); // the memory no longer holds the source's pattern
    // Left alone: the two-cut tables and the other header values.
    EXPECT_EQ(pattern.VrpTable(), before.VrpTable());
    EXPECT_EQ(pattern.HrpTable(), before.HrpTable());
    EXPECT_EQ(pattern.PatternAntennaName, before.PatternAntennaName);
    EXPECT_EQ(pattern.PatternAntennaHeight, before.PatternAntennaHeight);
    EXPECT_EQ(pattern.PatternVerticalBeamwidth, before.PatternVerticalBeamwidth);
    EXPECT_EQ(pattern.PatternDowntilt, before.PatternDowntilt);
    EXPECT_EQ(pattern.PatternFrequency, before.PatternFrequency);
    EXPECT_EQ(texts.PatternHeaderSaved, WrittenHeaderLine());
    EXPECT_EQ(texts.PatternHeaderText, WrittenHeaderLine());
}

TEST_F(PatternLoadingTest, DisplayedHeaderValuesOfAThreeDimensionalFile) {
    auto comma = WritersEntries();
    comma[2].second = QStringLiteral("17,5 dBi");
    comma[3] = {QStringLiteral("Horizintal Beamwidth"), QStringLiteral("65 °")};
    auto withoutName = WritersEntries();
    // Without a name the scan finds nothing, so gain and beamwidth are expected as 0. The file is
    // still displayed, while a load for a source would turn it away for its missing gain.
    withoutName.erase(withoutName.begin());
    struct Case {
        const char* what;
        QByteArray headerLine;
        bool plain;
        float gain;
        float horizontal;
    } cases[] = {
        {"decimal comma and \"Horizintal\"", HeaderLine(comma), false, 17.5f, 65.0f},
        {"no antenna name", HeaderLine(withoutName), false, 0.0f, 0.0f},
        {"plain text", HeaderLine(WritersEntries()), true, 17.5f, 65.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Named ".txt": anything not ending in "vlp" is a VL3 file.
        const auto path = Library("panel.txt");
        // Written anew for each case, since ReplaceTexts changes the file in place. The name is
        // the same each time, and the reader must go by the ending and not by what an earlier case
        // left.
        PatternFileBuilder().Write3DFile(path);
        ReplaceTexts(path, StoredText(c.headerLine, key, c.plain));
        test::FillRecognisably(pattern);
        ASSERT_TRUE(Display(QStringLiteral("panel.txt")));
        EXPECT_EQ(pattern.PatternGain(), c.gain);
        EXPECT_EQ(pattern.PatternHorizontalBeamwidth, c.horizontal);
        // 777 is the fixture's filler. The header states 900 MHz in each case, so this shows the
        // frequency was not taken from it.
        EXPECT_EQ(pattern.PatternFrequency, 777.0f);
        // The texts receive the whole header line, unscrambled where needed, even when the scan
        // could use none of its entries.
        EXPECT_EQ(texts.PatternHeaderSaved, FromWindows1252(c.headerLine));
        EXPECT_EQ(texts.PatternHeaderText, FromWindows1252(c.headerLine));
    }
}

} // namespace
} // namespace vorlanta
