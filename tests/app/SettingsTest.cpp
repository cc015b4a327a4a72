/*
 * Vorlanta.ini holds the CSV separator, the limits choice and forty source colours, and these
 * tests compare it byte for byte after reads and writes. The three read steps take their values
 * into an AppState and also repair the file, so one step can change the bytes the next one reads.
 * The writers change one character, replace the colour section, or write the whole file when it or
 * its key is missing. The fixture gives each test its own temporary folder and state, and many
 * expected contents are built from FirstStartSettingsFile.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/AppState.h"
#include "app/Settings.h"
#include "app/SettingsFixture.h"
#include "platform/Error.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

using test::FirstStartSettingsFile;

// Makes failure messages readable: control bytes and bytes above 127 come out as percent codes, so
// a CR LF reads %0D%0A, while the characters listed here stay as they are.
std::string printable(const QByteArray& bytes) {
    return bytes.toPercentEncoding(" []=/-;:,|.").toStdString();
}

// The palette has to be in the state before the steps run, because a file that is written anew
// gets its first colours from there.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        state.WorkingDirectory = home.path();
        test::SetShippedPalette(state);
    }
    std::filesystem::path ini() const { return home.file("Vorlanta.ini"); }
    // The separator comes first: when the limits key is missing the file is written anew, and the
    // separator just read goes back into it. The colours come last and read the file as the other
    // two steps left it.
    void runStartUpSteps() {
        ReadSeparatorSetting(state);
        ReadLimitsSetting(state);
        ReadColorSettings(state);
    }
    // The file as the three steps wrote it, with a 549-byte first file as its base.
    static QByteArray firstFileWith(qsizetype offset, char byte) {
        // Replaces a byte in place, so the size and the later offsets stay the same.
        QByteArray bytes = FirstStartSettingsFile();
        bytes[offset] = byte;
        return bytes;
    }

    test::TempWorkingDirectory home;
    AppState state;
};

// The section line with its line end takes 29 bytes and the key with its equals sign 36, so the
// separator is the byte at offset 65.
constexpr qsizetype kSeparatorOffset = 29 + 36; // after the CSV section line and the key
constexpr qsizetype kLimitsDigitOffset = 29 + 39 + 10 + 14;

TEST_F(SettingsTest, FirstStartWritesTheFullFileByteForByte) {
    // The size adds up as 95 bytes through the limits line, 12 for the colour header, 40 colour
    // lines of 11 bytes and a closing line end: 95 + 12 + 440 + 2 = 549.
    ASSERT_EQ(FirstStartSettingsFile().size(), 549);
    runStartUpSteps();
    const QByteArray written = ReadBytes(ini());
    EXPECT_EQ(written.size(), 549);
    EXPECT_EQ(written, FirstStartSettingsFile()) << printable(written);
    EXPECT_EQ(state.CsvSeparatorCode, 59);
    EXPECT_TRUE(state.UseIcnirpLimits);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(state.SourcePalette[k], test::ColorOfLine(test::kFirstColorLines[k])) << "entry " << k;
    // Written out as numbers, these three checks do not depend on ColorOfLine.
    EXPECT_EQ(state.SourcePalette[1], (PaletteColor{0, 0, 250}));
    EXPECT_EQ(state.SourcePalette[21], (PaletteColor{0, 21, 153}));
    EXPECT_EQ(state.SourcePalette[39], (PaletteColor{189, 80, 112}));
}

TEST_F(SettingsTest, GeneratedColoursAreTheFixedSequence) {
    // Entries 21 to 39 are computed, yet must come out the same at each start, because they are
    // part of a file that is compared byte for byte.
    for (int k = 21; k < 40; ++k)
        EXPECT_EQ(GeneratedPaletteColor(k), test::ColorOfLine(test::kFirstColorLines[k])) << "entry " << k;
}

TEST_F(SettingsTest, RepairsAndReadsDamagedFiles) {
    const QByteArray head = "[Import/Export - CSV files]\r\nCharacter used as columns separator=";
    const QByteArray limits = "\r\n[Limits]\r\nICNIRP Limits=";
    // Line ends differ within the file: CR LF in the two sections above, but LF CR around this
    // header.
    const QByteArray colors = "\n\r[Colors]\n\r";
    const QByteArray full = FirstStartSettingsFile();
    struct Case {
        const char* name;
        // A null array means no file, an empty one a file of 0 bytes; the loop tells them apart
        // with isNull.
        QByteArray before;
        // The byte's code as a positive number: 0xa7 has to arrive as 167, not as a negative char.
        int separator;
        // Where the limits key exists, only the digit 1 gives true. The rows with 0, 2, a blank or
        // nothing after the key expect false, and what stood there is kept in the file.
        bool icnirp;
        QByteArray after;                                  // the file after the three steps
        std::vector<std::pair<int, PaletteColor>> colours; // entries worth checking
    };
    // How much is lost depends on what is missing. Without the separator key the whole file is
    // written anew, so the limits digit 0 is lost; without the limits key only the separator is
    // kept; without the colour section the section is appended and the rest stays. Colours are
    // read in groups of three characters: 999-122.5 splits into 999, -12 and 2.5 and gives 255, 0
    // and 2, while 1.5 also gives 2, the nearest even number. A group that is no number, such as
    // abc, gives 0.
    const std::vector<Case> cases{
        {"no file at all", {}, 59, true, full, {{3, {180, 180, 0}}}},
        {"empty file", "", 59, true, full, {}},
        {"binary garbage", QByteArray("\x00\xff\x13\x8a[Colors\x01", 13), 59, true, full, {{0, {0, 0, 0}}}},
        {"missing separator key: everything rebuilt",
         "[Limits]\r\nICNIRP Limits=0\r\n" + colors + "255255255\n\r",
         59,
         true,
         full,
         {{0, {0, 0, 0}}}},
        {"missing limits key: the separator survives, colours rebuilt",
         head + ",\r\n" + colors + "255255255\n\r",
         ',',
         true,
         firstFileWith(kSeparatorOffset, ','),
         {{0, {0, 0, 0}}, {21, {0, 21, 153}}}},
        {"missing colour section: appended, the rest kept",
         head + "|" + limits + "0\r\n",
         '|',
         false,
         head + "|" + limits + "0\r\n" + colors + test::FirstColorLines() + "\r\n",
         {{20, {130, 130, 130}}}},
        {"truncated in the colour header",
         full.left(100),
         59,
         true,
         full.left(100) + colors + test::FirstColorLines() + "\r\n",
         {}},
        {"fewer colour lines: the rest are black",
         head + ";" + limits + "1\r\n" + colors + "001002003\n\r004005006\n\r007008009\n\r",
         59,
         true,
         head + ";" + limits + "1\r\n" + colors + "001002003\n\r004005006\n\r007008009\n\r",
         {{0, {1, 2, 3}}, {2, {7, 8, 9}}, {3, {0, 0, 0}}, {39, {0, 0, 0}}}},
        {"colour lines ending in CR LF",
         head + ";" + limits + "1\r\n" + colors + test::FirstColorLines("\r\n"),
         59,
         true,
         head + ";" + limits + "1\r\n" + colors + test::FirstColorLines("\r\n"),
         {{1, {0, 0, 250}}, {39, {189, 80, 112}}}},
        {"odd colour groups: rounded half to even, kept within 0..255",
         head + ";" + limits + "1\r\n" + colors + "999-122.5\n\r 12abc007\n\r1.52.5 -1\n\r",
         59,
         true,
         head + ";" + limits + "1\r\n" + colors + "999-122.5\n\r 12abc007\n\r1.52.5 -1\n\r",
         {{0, {255, 0, 2}}, {1, {12, 0, 7}}, {2, {2, 2, 0}}}},
        {"limits digit 0",
         head + ";" + limits + "0\r\n" + colors + test::FirstColorLines() + "\r\n",
         59,
         false,
         firstFileWith(kLimitsDigitOffset, '0'),
         {}},
        {"limits digit 2",
         head + ";" + limits + "2\r\n" + colors + test::FirstColorLines() + "\r\n",
         59,
         false,
         firstFileWith(kLimitsDigitOffset, '2'),
         {}},
        {"limits digit blank",
         head + ";" + limits + " \r\n" + colors + test::FirstColorLines() + "\r\n",
         59,
         false,
         firstFileWith(kLimitsDigitOffset, ' '),
         {}},
        {"file ending right after the limits key",
         head + "\t" + limits,
         '\t',
         false,
         head + "\t" + limits + colors + test::FirstColorLines() + "\r\n",
         {}},
        {"separator key ending the file: ';' put after it",
         "[Limits]\r\nICNIRP Limits=1\r\nCharacter used as columns separator=",
         59,
         true,
         "[Limits]\r\nICNIRP Limits=1\r\nCharacter used as columns separator=;\r\n" + colors +
             test::FirstColorLines() + "\r\n",
         {}},
        {"separator key followed by a line end: ';' put before it",
         head + "\r\n[Limits]\r\nICNIRP Limits=1\r\n" + colors + test::FirstColorLines() + "\r\n",
         59,
         true,
         full + "\r\n",
         {}},
        {"a Windows-1252 separator byte",
         head + "\xa7" + limits + "1\r\n" + colors + test::FirstColorLines(),
         0xa7,
         true,
         head + "\xa7" + limits + "1\r\n" + colors + test::FirstColorLines(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a row with a null array would find the file of the row before it.
        std::filesystem::remove(ini());
        if (!c.before.isNull())
            WriteBytes(ini(), c.before);
        AppState s;
        s.WorkingDirectory = home.path();
        test::SetShippedPalette(s);
        ReadSeparatorSetting(s);
        ReadLimitsSetting(s);
        ReadColorSettings(s);
        EXPECT_EQ(s.CsvSeparatorCode, c.separator);
        EXPECT_EQ(s.UseIcnirpLimits, c.icnirp);
        const QByteArray after = ReadBytes(ini());
        EXPECT_EQ(after, c.after) << "got      " << printable(after) << "\nexpected " << printable(c.after);
        for (const auto& [entry, colour] : c.colours)
            EXPECT_EQ(s.SourcePalette[entry], colour) << "entry " << entry;
        // The palette has an entry after the forty stored ones, and it must stay black whatever
        // the file holds.
        EXPECT_EQ(s.SourcePalette[40], (PaletteColor{0, 0, 0}));
    }
}

TEST_F(SettingsTest, OneCharacterWritersChangeOneByteAndAddALineEnd) {
    runStartUpSteps();
    state.CsvSeparatorCode = ',';
    WriteSeparatorSetting(state);
    // The writer replaces the byte and also appends a line end, so the file grows by 2 bytes per
    // call: 549, 551, 553.
    QByteArray expected = firstFileWith(kSeparatorOffset, ',') + "\r\n";
    EXPECT_EQ(ReadBytes(ini()), expected);

    WriteLimitsSetting(state, false);
    expected[kLimitsDigitOffset] = '0';
    expected += "\r\n";
    EXPECT_EQ(ReadBytes(ini()), expected);
    EXPECT_EQ(ReadBytes(ini()).size(), 549 + 4);

    // The next start reads the grown file as before.
    AppState next;
    next.WorkingDirectory = home.path();
    ReadSeparatorSetting(next);
    ReadLimitsSetting(next);
    ReadColorSettings(next);
    EXPECT_EQ(next.CsvSeparatorCode, ',');
    EXPECT_FALSE(next.UseIcnirpLimits);
    EXPECT_EQ(next.SourcePalette[39], (PaletteColor{189, 80, 112}));
    EXPECT_EQ(ReadBytes(ini()), expected);
}

TEST_F(SettingsTest, ColourWriterReplacesTheSectionAndCutsTheTail) {
    runStartUpSteps();
    state.CsvSeparatorCode = '|';
    // Two calls leave two extra line ends, 553 bytes in all, which the colour writer below has to
    // cut off again to reach 549.
    WriteSeparatorSetting(state);
    WriteSeparatorSetting(state);
    state.SourcePalette[0] = {1, 2, 3};
    state.SourcePalette[39] = {255, 0, 17};
    state.SourcePalette[40] = {9, 9, 9}; // never stored
    WriteColorSettings(state);
    QByteArray expected = firstFileWith(kSeparatorOffset, '|');
    // The colour lines begin at 95 + 12 = 107. With 9 digits and 2 line end bytes per line, entry
    // 39 starts at 107 + 39 * 11 = 536.
    const qsizetype firstLine = 95 + 12;
    expected.replace(firstLine, 9, "001002003");
    expected.replace(firstLine + 39 * 11, 9, "255000017");
    const QByteArray written = ReadBytes(ini());
    EXPECT_EQ(written.size(), 549);
    EXPECT_EQ(written, expected) << printable(written);
}

TEST_F(SettingsTest, ColourWriterKeepsEverythingBeforeAMisplacedSection) {
    // A hand-edited file with the colour section first loses what follows the section at the next write.
    const QByteArray before = QByteArray("\n\r[Colors]\n\r") + test::FirstColorLines() +
                              "[Import/Export - CSV files]\r\nCharacter used as columns separator=;\r\n";
    WriteBytes(ini(), before);
    // The read steps do not run in this test, so the computed entries have to be filled in before
    // the writer stores them.
    for (int k = 21; k < 40; ++k)
        state.SourcePalette[k] = GeneratedPaletteColor(k);
    // The section starts at offset 0, so there is nothing before it to keep, and the separator
    // lines after it are cut.
    WriteColorSettings(state);
    EXPECT_EQ(ReadBytes(ini()), QByteArray("\n\r[Colors]\n\r") + test::FirstColorLines() + "\r\n");
}

TEST_F(SettingsTest, WritersWithoutFileOrKeyWriteTheWholeFileFromMemory) {
    state.CsvSeparatorCode = ',';
    state.UseIcnirpLimits = true;
    for (int k = 21; k < 40; ++k)
        state.SourcePalette[k] = GeneratedPaletteColor(k);
    WriteSeparatorSetting(state);
    EXPECT_EQ(ReadBytes(ini()), firstFileWith(kSeparatorOffset, ','));

    WriteBytes(ini(), "nothing of ours\r\n");
    // The limits writer stores its argument and leaves state.UseIcnirpLimits at true, which is why
    // the whole file written at the end has the digit 1 again.
    WriteLimitsSetting(state, false);
    QByteArray expected = firstFileWith(kSeparatorOffset, ',');
    expected[kLimitsDigitOffset] = '0';
    EXPECT_EQ(ReadBytes(ini()), expected);

    std::filesystem::remove(ini());
    WriteColorSettings(state);
    EXPECT_EQ(ReadBytes(ini()), firstFileWith(kSeparatorOffset, ','));
}

TEST_F(SettingsTest, WritesLeaveNoTemporaryFilesBehind) {
    runStartUpSteps();
    WriteSeparatorSetting(state);
    WriteColorSettings(state);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        names.push_back(entry.path().filename().string());
    // Only the settings functions ran, not RunStartUp, so the folder must hold exactly this one
    // entry.
    EXPECT_EQ(names, std::vector<std::string>{"Vorlanta.ini"});
}

TEST_F(SettingsTest, UnreadableOrUnwritableFileThrowsWithItsPath) {
    std::filesystem::create_directory(ini()); // a folder where the file should be
    // A call must throw an Error that names the file. One that returns normally is recorded as a
    // failure, and the calls after it still run.
    const auto expectError = [&](auto&& call, const char* what) {
        try {
            call();
            ADD_FAILURE() << what << ": no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("Vorlanta.ini")))
                << e.description().toStdString();
        }
    };
    expectError([&] { ReadSeparatorSetting(state); }, "separator step");
    expectError([&] { ReadLimitsSetting(state); }, "limits step");
    expectError([&] { ReadColorSettings(state); }, "colour step");
    expectError([&] { WriteSeparatorSetting(state); }, "separator writer");
    expectError([&] { WriteColorSettings(state); }, "colour writer");
    // The failed writes must not have put a file in the folder's place.
    EXPECT_TRUE(std::filesystem::is_directory(ini()));
}

} // namespace
} // namespace vorlanta
