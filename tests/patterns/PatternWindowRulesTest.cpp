/*
 * Tests the calculations behind the pattern window with plain values and no window: the rows of
 * antenna data, the vertical cut turned for plotting, the CSV text, the split of a name into
 * folder and file, and the window height. HeaderLine builds the sample header that the row tests
 * parse, alter or cut short. The tests share nothing but three constant one-character strings, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <QList>

#include "patterns/PatternWindowRules.h"
#include "platform/Text.h"

namespace vorlanta {
namespace {

// Given by code point, so they do not depend on the encoding in which this source is read. kOpen
// starts an entry and kMark separates its parts.
const QString kOpen(QChar(0xA9));
const QString kMark(QChar(0xAE));
const QString kDegree(QChar(0xB0));

// A header line as the pattern files carry it: heading, nine entries, end mark.
QString HeaderLine(const QString& horizontalName = QStringLiteral("Horizontal Beamwidth")) {
    // The gain entry, for example, is kOpen, "Antenna gain", kMark, "10", kMark, "17,5 dBi". The
    // "10" stays the same for values of any length, and the expected rows hold the whole value
    // without it.
    const auto entry = [](const QString& name, const QString& value) {
        return kOpen + name + kMark + QStringLiteral("10") + kMark + value;
    };
    return kOpen + QStringLiteral("Charakterystyka pionowa") +
           entry(QStringLiteral("Antenna name"), QStringLiteral("K 742 265")) +
           entry(QStringLiteral("Antenna heigth"), QStringLiteral("1294 mm")) +
           entry(QStringLiteral("Antenna gain"), QStringLiteral("17,5 dBi")) +
           entry(horizontalName, QStringLiteral("65 ") + kDegree) +
           entry(QStringLiteral("Vertical Beamwidth"), QStringLiteral("7 ") + kDegree) +
           entry(QStringLiteral("Downtilt"), QStringLiteral("2 ") + kDegree) +
           entry(QStringLiteral("Frequency"), QStringLiteral("1800 MHz")) +
           entry(QStringLiteral("Opis 1"), QStringLiteral(" ")) +
           entry(QStringLiteral("Opis 2"), QStringLiteral(" ")) + kOpen + QStringLiteral("\xa7") +
           QStringLiteral("0");
}

TEST(PatternWindowRules, InfoRowsOfAHeaderLineAreItsSevenEntries) {
    // Left empty, so the values checked below can only come from the header line.
    const std::array<QString, 7> kept{};
    // Both spellings of the entry's name have to give the same row.
    for (const char* horizontal : {"Horizontal Beamwidth", "Horizintal Beamwidth"}) {
        const std::vector<PatternInfoRow> rows =
            PatternInfoRows(HeaderLine(QString::fromLatin1(horizontal)), kept);
        // Stops the test on a wrong size, because the loop below indexes seven rows.
        ASSERT_EQ(rows.size(), 7u) << "the two description entries and the end mark are 26 characters";
        const std::vector<PatternInfoRow> expected = {
            {QStringLiteral("Antenna name :"), QStringLiteral("K 742 265")},
            {QStringLiteral("Dimension (height) :"), QStringLiteral("1294 mm")},
            {QStringLiteral("Gain :"), QStringLiteral("17,5 dBi")},
            {QStringLiteral("Horizontal beamwidth :"), QStringLiteral("65 ") + kDegree},
            {QStringLiteral("Vertical beamwidth :"), QStringLiteral("7 ") + kDegree},
            {QStringLiteral("Downtilt :"), QStringLiteral("2 ") + kDegree},
            {QStringLiteral("Frequency :"), QStringLiteral("1800 MHz")},
        };
        for (std::size_t k = 0; k < 7; ++k) {
            EXPECT_EQ(rows[k].label, expected[k].label) << horizontal << k;
            EXPECT_EQ(rows[k].value, expected[k].value) << horizontal << k;
        }
    }
}

// Without the entry "Antenna name" the rows pair fixed labels with the caller's texts. There are
// still seven of them, even though the last text is empty.
TEST(PatternWindowRules, InfoRowsWithoutAnAntennaNameAreTheFixedLabels) {
    const std::array<QString, 7> texts{QStringLiteral("A"),
                                       QStringLiteral("1 mm"),
                                       QStringLiteral("2 dBi"),
                                       QStringLiteral("3"),
                                       QStringLiteral("4"),
                                       QStringLiteral("5"),
                                       QString()};
    // An empty line, a line without entries, and one whose name differs only in letter case: the
    // match is case-sensitive.
    for (const QString& header :
         {QString(), QStringLiteral("no entries here at all, but long enough to scan"),
          HeaderLine().replace(QStringLiteral("Antenna name"), QStringLiteral("antenna name"))}) {
        const std::vector<PatternInfoRow> rows = PatternInfoRows(header, texts);
        ASSERT_EQ(rows.size(), 7u);
        // The fixed labels have no space before the colon, unlike "Antenna name :" from a parsed
        // line, which shows which of the two ways was taken.
        EXPECT_EQ(rows[0].label, QStringLiteral("Antenna name:"));
        EXPECT_EQ(rows[6].label, QStringLiteral("Frequency:"));
        EXPECT_EQ(rows[1].value, QStringLiteral("1 mm"));
    }
    // A line cut off inside an entry ends the table there, without reading past it.
    const QString cut = HeaderLine().left(HeaderLine().indexOf(QStringLiteral("Antenna gain")) + 14);
    // "Antenna gain" has 12 characters, so the cut keeps the name, one mark and the "1" of "10".
    // The name and height entries before it are complete and give the two rows.
    EXPECT_EQ(PatternInfoRows(cut, texts).size(), 2u);
}

TEST(PatternWindowRules, InfoTextsOfAnEmbeddedHeaderRow) {
    const std::array<QString, 7> texts =
        PatternInfoTextsOf(QStringLiteral("Panel"), 1294.0f, 0.5f, 65.0f, 7.25f, -2.0f, 0.0f);
    EXPECT_EQ(texts[0], QStringLiteral("Panel"));
    EXPECT_EQ(texts[1], QStringLiteral("1294 mm"));
    EXPECT_EQ(texts[2], QStringLiteral(".5 dBi")) << "no 0 before the point";
    EXPECT_EQ(texts[3], QStringLiteral("65 ") + kDegree);
    EXPECT_EQ(texts[4], QStringLiteral("7.25 ") + kDegree);
    EXPECT_EQ(texts[5], QStringLiteral("-2 ") + kDegree);
    EXPECT_EQ(texts[6], QString()) << "frequency 0 is shown empty";
    // The same position with a frequency other than 0 has its unit, so the empty text above comes
    // from the value 0.
    EXPECT_EQ(PatternInfoTextsOf({}, 0, 0, 0, 0, 0, 1800.0f)[6], QStringLiteral("1800 MHz"));
}

// Each entry holds its own index, so a turned value tells which entry it came from. From index 90
// on, entry i - 90 is drawn at i, so 180 shows 90; below 90 it is entry i + 270, so 1 shows 271.
TEST(PatternWindowRules, TurnedVerticalCutPointsTheFrontHorizonToTheRight) {
    PatternCut cut{};
    for (int i = 0; i <= 360; ++i)
        cut[i] = static_cast<float>(i);
    // Entries 0 and 360 both fall on index 90. With 1000 in entry 360, the check at 90 shows which
    // of them is kept.
    cut[360] = 1000.0f; // told apart from entry 0
    const PatternCut turned = VrpPlotValuesOf(cut);
    struct Case {
        int index;
        float value; // the entry of the cut drawn there
    };
    const Case cases[] = {
        {90, 1000.0f}, // front horizon to the right: entry 360 (in a real cut equal to entry 0) comes last
        {180, 90.0f},  // straight down at the bottom
        {270, 180.0f}, // back horizon to the left
        {360, 270.0f}, // straight up at the top
        {0, 270.0f},   // entry 360 of the turned cut repeats 0
        {1, 271.0f},   {89, 359.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(turned[c.index], c.value) << c.index;
}

TEST(PatternWindowRules, CsvTextOfTheShownPattern) {
    PatternMemory pattern;
    for (int i = 0; i <= 360; ++i) {
        pattern.VrpChartAngles[i] = static_cast<float>(i) + 0.4f;
        pattern.HrpChartValues[i] = 0.123456f;
        pattern.VrpChartValues[i] = 1.0f;
    }
    pattern.VrpChartAngles[2] = 2.6f;
    // Rounds up to 0.0001: four fixed decimals, with no exponent for small values.
    pattern.HrpChartValues[2] = 0.00006f;
    // The second argument is the separator's character code: 59 gives semicolons here, 9 gives
    // tabs in the last check.
    const QByteArray text = PatternCsvText(pattern, 59);
    const QList<QByteArray> lines = text.split('\n');
    // Splitting at '\n' leaves the '\r' of each line end on its piece. The text ends in two line
    // ends, which gives the piece "\r" and then an empty one: 1 + 361 + 1 + 1 = 364.
    ASSERT_EQ(lines.size(), 364) << "header, 361 lines, one more line end, then nothing";
    EXPECT_EQ(lines[0], QByteArray("Angle;HRP;VRP\r"));
    EXPECT_EQ(lines[1], QByteArray("0;0.1235;1.0000\r"));
    EXPECT_EQ(lines[3], QByteArray("3;0.0001;1.0000\r"));
    EXPECT_EQ(lines[361], QByteArray("360;0.1235;1.0000\r"));
    EXPECT_EQ(lines[362], QByteArray("\r"));
    EXPECT_EQ(lines[363], QByteArray());
    EXPECT_TRUE(PatternCsvText(pattern, 9).startsWith("Angle\tHRP\tVRP\r\n"));
}

// The split is at the last separator, whether slash or backslash, even when a name mixes them. The
// folder comes without that separator, and a bare name has no folder at all (nullopt) rather than
// an empty one.
TEST(PatternWindowRules, FolderAndFileParts) {
    struct Case {
        const char* name;
        std::optional<QString> folder;
        const char* file;
    };
    const Case cases[] = {
        {"a.vlp", std::nullopt, "a.vlp"},
        {"C:\\Lib\\x\\a.vlp", QStringLiteral("C:\\Lib\\x"), "a.vlp"},
        {"/home/u/lib/a.vlp", QStringLiteral("/home/u/lib"), "a.vlp"},
        {"C:\\Lib/mixed\\b.VLP", QStringLiteral("C:\\Lib/mixed"), "b.VLP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderPartOf(QString::fromLatin1(c.name)), c.folder) << c.name;
        EXPECT_EQ(FilePartOf(QString::fromLatin1(c.name)), QString::fromLatin1(c.file)) << c.name;
    }
}

} // namespace
} // namespace vorlanta

namespace vorlanta {
namespace {

// The height is the smaller of two limits: the screen less 500 twips, and the available part less
// the frame, at 15 twips a pixel. For 768 pixels without a taskbar these are 11020 and (768 - 30)
// x 15 = 11070, so the first applies; with the taskbar the second drops to 10470 and wins.
TEST(PatternWindowRules, TheWindowFitsTheScreenLeftToWindows) {
    struct Case {
        const char* why;
        int screen, available, frame; // pixels
        int heightTwips;
    } cases[] = {
        // 768 - 500/15 = 734.7 pixels tall under a 30-pixel title bar above a 40-pixel taskbar would lose
        // its bottom 37 pixels: (768 - 40 - 30) x 15.
        {"768 screen with a taskbar", 768, 728, 30, 10470},
        {"768 screen, no taskbar: the screen less 500 twips", 768, 768, 30, 11520 - 500},
        {"1200 screen with a taskbar", 1200, 1160, 30, 1130 * 15},
        {"1200 screen, no taskbar, no frame", 1200, 1200, 0, 18000 - 500},
        {"no frame known", 800, 800, 0, 11500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatternWindowHeightTwips(c.screen, c.available, c.frame), c.heightTwips) << c.why;
}

} // namespace
} // namespace vorlanta
