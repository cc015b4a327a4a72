/*
 * Checks how the settings file Vorlanta.ini is read, repaired and written, mostly by comparing its
 * bytes with a known 549-byte first file. The reading steps run in a fixed order, separator,
 * limits, colours, and may write to the file, so a later step works on what an earlier one left.
 * The writers change one character in place or replace the colour section, and write the whole
 * file from memory when the file or their key is missing. The later tests cover files that must be
 * refused unchanged, and random damage that one start must repair.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "platform/Error.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "program/SettingsFixture.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

using test::FirstStartSettingsFile;

// Percent-encodes what is neither listed nor unreserved, so line ends can be told apart in a
// failure message: CR LF shows as %0D%0A and the LF CR of the colour lines as %0A%0D.
std::string printable(const QByteArray& bytes) {
    return bytes.toPercentEncoding(" []=/-;:,|.").toStdString();
}

class SettingsTest : public ::testing::Test {
protected:
    // Only entries 0..20 are set here; entries 21..39 come from the reading steps, or from the
    // test itself when it calls a writer without them.
    SettingsTest() {
        state.Settings.WorkingDirectory = home.path();
        test::SetShippedPalette(state.Settings);
    }
    std::filesystem::path ini() const { return home.file("Vorlanta.ini"); }
    // The order matters: when the limits key is missing, the file is rebuilt with the separator
    // held in memory, so that must have been read first.
    void runStartUpSteps() {
        ReadSeparatorSetting(state.Settings);
        ReadLimitsSetting(state.Settings, state.Limits);
        ReadColorSettings(state.Settings);
    }
    // The file as the three steps wrote it, with a 549-byte first file as its base.
    static QByteArray firstFileWith(qsizetype offset, char byte) {
        // One byte is exchanged and the length stays 549, so the offsets below stay valid; offset
        // must lie within the file.
        QByteArray bytes = FirstStartSettingsFile();
        bytes[offset] = byte;
        return bytes;
    }

    test::TempWorkingDirectory home;
    AppState state;
};

// 29 bytes of section line and 36 of key put the separator at offset 65.
constexpr qsizetype kSeparatorOffset = 29 + 36; // after the CSV section line and the key
// The 29-byte section line, the 39-byte separator line with its CR LF, 10 bytes of Limits section
// line and 14 of key put the digit at offset 92.
constexpr qsizetype kLimitsDigitOffset = 29 + 39 + 10 + 14;

TEST_F(SettingsTest, FirstStartWritesTheFullFileByteForByte) {
    // 95 bytes up to the end of the limits line, 12 for the colour header, 40 lines of 11 and a
    // last CR LF make 549. Checked first, so that a slip in the fixture is not taken for one in
    // the reading steps.
    ASSERT_EQ(FirstStartSettingsFile().size(), 549);
    runStartUpSteps();
    const QByteArray written = ReadBytes(ini());
    EXPECT_EQ(written.size(), 549);
    EXPECT_EQ(written, FirstStartSettingsFile()) << printable(written);
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);
    EXPECT_TRUE(state.Limits.UseIcnirpLimits);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(state.Settings.SourcePalette[k], test::ColorOfLine(test::kFirstColorLines[k]))
            << "entry " << k;
    EXPECT_EQ(state.Settings.SourcePalette[1], (PaletteColor{0, 0, 250}));
    EXPECT_EQ(state.Settings.SourcePalette[21], (PaletteColor{0, 21, 153}));
    EXPECT_EQ(state.Settings.SourcePalette[39], (PaletteColor{189, 80, 112}));
}

TEST_F(SettingsTest, GeneratedColoursAreTheFixedSequence) {
    for (int k = 21; k < 40; ++k)
        EXPECT_EQ(GeneratedPaletteColor(k), test::ColorOfLine(test::kFirstColorLines[k])) << "entry " << k;
}

// How much is rebuilt depends on what is missing. Without the separator key the whole file is
// written anew with defaults; without only the limits key the separator is kept and the rest is
// written anew; without only the colour section that section is appended. Where all three are
// found the colour lines are left as they stand, even when they are too few or oddly formed.
TEST_F(SettingsTest, RepairsAndReadsDamagedFiles) {
    // The pieces end where a value goes, so a case can put the separator right after head and the
    // digit right after limits.
    const QByteArray head = "[Import/Export - CSV files]\r\nCharacter used as columns separator=";
    const QByteArray limits = "\r\n[Limits]\r\nICNIRP Limits=";
    const QByteArray colors = "\n\r[Colors]\n\r";
    const QByteArray full = FirstStartSettingsFile();
    struct Case {
        const char* name;
        QByteArray before;
        // The byte as an unsigned number: 0xa7 must come back as 167 and not as a negative char.
        int separator;
        // With the key present only the digit 1 gives true: 0, 2, a blank and the end of the file
        // all give false, and the file keeps what it had there.
        bool icnirp;
        QByteArray after;                                  // the file after the three steps
        std::vector<std::pair<int, PaletteColor>> colours; // entries worth checking
    };
    // In the case of odd colour groups each line is cut into three fields of three characters.
    // 999, -12 and 2.5 give 255, 0 and 2; a blank with 12, then abc and 007 give 12, 0 and 7; 1.5,
    // 2.5 and a blank with -1 give 2, 2 and 0.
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
        std::filesystem::remove(ini());
        // A null array stands for no file and an empty one for a file of zero bytes, which is why
        // isNull is asked and not isEmpty.
        if (!c.before.isNull())
            WriteBytes(ini(), c.before);
        // A fresh state for each case, as rebuilding takes values from memory and would otherwise
        // carry on those of the case before.
        AppState s;
        s.Settings.WorkingDirectory = home.path();
        test::SetShippedPalette(s.Settings);
        ReadSeparatorSetting(s.Settings);
        ReadLimitsSetting(s.Settings, s.Limits);
        ReadColorSettings(s.Settings);
        EXPECT_EQ(s.Settings.CsvSeparatorCode, c.separator);
        EXPECT_EQ(s.Limits.UseIcnirpLimits, c.icnirp);
        const QByteArray after = ReadBytes(ini());
        EXPECT_EQ(after, c.after) << "got      " << printable(after) << "\nexpected " << printable(c.after);
        for (const auto& [entry, colour] : c.colours)
            EXPECT_EQ(s.Settings.SourcePalette[entry], colour) << "entry " << entry;
        // Entry 40 has no line in the file and must still be black.
        EXPECT_EQ(s.Settings.SourcePalette[40], (PaletteColor{0, 0, 0}));
    }
}

TEST_F(SettingsTest, OneCharacterWritersChangeOneByteAndAddALineEnd) {
    runStartUpSteps();
    state.Settings.CsvSeparatorCode = ',';
    WriteSeparatorSetting(state.Settings, state.Limits);
    // Replacing the byte at offset 65 also adds two bytes at the end, so the file has 551 bytes
    // here and 553 after the limits writer. Both offsets stay valid because the growth is at the
    // end only.
    QByteArray expected = firstFileWith(kSeparatorOffset, ',') + "\r\n";
    EXPECT_EQ(ReadBytes(ini()), expected);

    WriteLimitsSetting(state.Settings, false);
    expected[kLimitsDigitOffset] = '0';
    expected += "\r\n";
    EXPECT_EQ(ReadBytes(ini()), expected);
    EXPECT_EQ(ReadBytes(ini()).size(), 549 + 4);

    // The next start reads the grown file as before.
    AppState next;
    next.Settings.WorkingDirectory = home.path();
    ReadSeparatorSetting(next.Settings);
    ReadLimitsSetting(next.Settings, next.Limits);
    ReadColorSettings(next.Settings);
    EXPECT_EQ(next.Settings.CsvSeparatorCode, ',');
    EXPECT_FALSE(next.Limits.UseIcnirpLimits);
    EXPECT_EQ(next.Settings.SourcePalette[39], (PaletteColor{189, 80, 112}));
    EXPECT_EQ(ReadBytes(ini()), expected);
}

TEST_F(SettingsTest, ColourWriterReplacesTheSectionAndCutsTheTail) {
    runStartUpSteps();
    state.Settings.CsvSeparatorCode = '|';
    // Two calls leave two extra line ends, 553 bytes in all, so the colour writer has a tail to
    // cut back to 549.
    WriteSeparatorSetting(state.Settings, state.Limits);
    WriteSeparatorSetting(state.Settings, state.Limits);
    state.Settings.SourcePalette[0] = {1, 2, 3};
    state.Settings.SourcePalette[39] = {255, 0, 17};
    state.Settings.SourcePalette[40] = {9, 9, 9}; // never stored
    WriteColorSettings(state.Settings, state.Limits);
    QByteArray expected = firstFileWith(kSeparatorOffset, '|');
    // 95 bytes come before the colour header and the header takes 12, so entry 0 starts at 107. A
    // line is nine digits and a two-byte end, which puts entry 39 at 107 + 39 * 11 = 536.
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
    // No reading step has run in this test, so the generated entries are filled in here; the
    // writer stores what the palette holds.
    for (int k = 21; k < 40; ++k)
        state.Settings.SourcePalette[k] = GeneratedPaletteColor(k);
    WriteColorSettings(state.Settings, state.Limits);
    EXPECT_EQ(ReadBytes(ini()), QByteArray("\n\r[Colors]\n\r") + test::FirstColorLines() + "\r\n");
}

TEST_F(SettingsTest, WritersWithoutFileOrKeyWriteTheWholeFileFromMemory) {
    state.Settings.CsvSeparatorCode = ',';
    state.Limits.UseIcnirpLimits = true;
    for (int k = 21; k < 40; ++k)
        state.Settings.SourcePalette[k] = GeneratedPaletteColor(k);
    WriteSeparatorSetting(state.Settings, state.Limits);
    EXPECT_EQ(ReadBytes(ini()), firstFileWith(kSeparatorOffset, ','));

    WriteBytes(ini(), "nothing of ours\r\n");
    WriteLimitsSetting(state.Settings, false);
    QByteArray expected = firstFileWith(kSeparatorOffset, ',');
    expected[kLimitsDigitOffset] = '0';
    EXPECT_EQ(ReadBytes(ini()), expected);

    std::filesystem::remove(ini());
    // state.Limits still says true, since the limits writer was only handed a bool, so the file
    // written from memory has digit 1 again.
    WriteColorSettings(state.Settings, state.Limits);
    EXPECT_EQ(ReadBytes(ini()), firstFileWith(kSeparatorOffset, ','));
}

TEST_F(SettingsTest, WritesLeaveNoTemporaryFilesBehind) {
    runStartUpSteps();
    WriteSeparatorSetting(state.Settings, state.Limits);
    WriteColorSettings(state.Settings, state.Limits);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Vorlanta.ini"});
}

TEST_F(SettingsTest, UnreadableOrUnwritableFileThrowsWithItsPath) {
    std::filesystem::create_directory(ini()); // a folder where the file should be
    const auto expectError = [&](auto&& call, const char* what) {
        try {
            call();
            // Reached only when the call did not throw; an exception of a type other than Error is
            // not caught here and fails the test.
            ADD_FAILURE() << what << ": no error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("Vorlanta.ini")))
                << e.description().toStdString();
        }
    };
    expectError([&] { ReadSeparatorSetting(state.Settings); }, "separator step");
    expectError([&] { ReadLimitsSetting(state.Settings, state.Limits); }, "limits step");
    expectError([&] { ReadColorSettings(state.Settings); }, "colour step");
    expectError([&] { WriteSeparatorSetting(state.Settings, state.Limits); }, "separator writer");
    expectError([&] { WriteColorSettings(state.Settings, state.Limits); }, "colour writer");
    EXPECT_TRUE(std::filesystem::is_directory(ini()));
}

// Links to what is no regular file are unreadable for every reader and writer, and stay as they are.
TEST_F(SettingsTest, LinksToWhatIsNoRegularFileAreNeverReadOrReplaced) {
    // /dev/zero can be opened and never ends, while gone does not exist. The first needs the kind
    // of file to be checked before reading; the second must be refused as a dangling link and not
    // taken for a missing file, which the steps would create.
    for (const std::filesystem::path& target : {std::filesystem::path("/dev/zero"), home.file("gone")}) {
        SCOPED_TRACE(target.string());
        // Takes away the link of the round before, not its target.
        std::filesystem::remove(ini());
        std::filesystem::create_symlink(target, ini());
        const auto expectError = [&](auto&& call, const char* what) {
            const QString message = ErrorOf(call);
            EXPECT_TRUE(message.contains(QStringLiteral("Vorlanta.ini")) &&
                        message.contains(QStringLiteral("not a regular file")))
                << what << ": " << message.toStdString();
        };
        expectError([&] { ReadSeparatorSetting(state.Settings); }, "separator step");
        expectError([&] { ReadLimitsSetting(state.Settings, state.Limits); }, "limits step");
        expectError([&] { ReadColorSettings(state.Settings); }, "colour step");
        expectError([&] { WriteSeparatorSetting(state.Settings, state.Limits); }, "separator writer");
        expectError([&] { WriteLimitsSetting(state.Settings, false); }, "limits writer");
        expectError([&] { WriteColorSettings(state.Settings, state.Limits); }, "colour writer");
        EXPECT_TRUE(std::filesystem::is_symlink(ini()));
        EXPECT_EQ(std::filesystem::read_symlink(ini()), target);
        EXPECT_FALSE(std::filesystem::exists(home.file("gone")));
    }
}

// A file larger than any settings file of ours is unreadable and stays whole.
TEST_F(SettingsTest, OversizedFileIsUnreadable) {
    // 549 bytes over the limit with valid settings in front, so size alone is the ground for
    // refusal.
    WriteBytes(ini(), FirstStartSettingsFile() + QByteArray(kMaxSettingsFileSize, ' '));
    const QByteArray before = ReadBytes(ini());
    EXPECT_TRUE(ErrorOf([&] { ReadSeparatorSetting(state.Settings); }).contains(QStringLiteral("larger")));
    EXPECT_FALSE(ErrorOf([&] { WriteColorSettings(state.Settings, state.Limits); }).isEmpty());
    EXPECT_EQ(ReadBytes(ini()), before);

    // One of exactly the largest size is still read.
    WriteBytes(ini(), FirstStartSettingsFile().leftJustified(kMaxSettingsFileSize, ' '));
    // The padding blanks after the last line do not disturb the separator step.
    ReadSeparatorSetting(state.Settings);
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);
}

// Mutated settings files: the three start-up steps never fail on a regular file, always give usable
// settings, and repair the file so that the next start reads it without writing and finds the same.
TEST_F(SettingsTest, MutatedFilesAreReadAndRepairedForGood) {
    // A fixed seed gives the same 400 files at every run, so a round that fails can be repeated.
    std::mt19937 random(20240611);
    // Gives 0..n-1. n must not be 0, which is why the edit loop stops once no bytes are left.
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const QByteArray original = FirstStartSettingsFile();
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = original;
        for (int edits = 1 + pick(4); edits > 0 && !bytes.isEmpty(); --edits) {
            const qsizetype at = pick(static_cast<int>(bytes.size()));
            switch (pick(4)) {
            case 0: // a byte replaced, line ends and NUL included
                bytes[at] = static_cast<char>(pick(256));
                break;
            case 1: // a run of bytes lost
                // Loses 1 to 40 bytes; near the end remove takes only what is left.
                bytes.remove(at, 1 + pick(40));
                break;
            case 2: // a byte put in
                bytes.insert(at, static_cast<char>(pick(256)));
                break;
            default: // cut off
                // at can be 0, which leaves an empty file and ends the edits.
                bytes.truncate(at);
                break;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round) + ": " + printable(bytes));
        WriteBytes(ini(), bytes);
        AppState first;
        first.Settings.WorkingDirectory = home.path();
        test::SetShippedPalette(first.Settings);
        ASSERT_TRUE(ErrorOf([&] {
                        ReadSeparatorSetting(first.Settings);
                        ReadLimitsSetting(first.Settings, first.Limits);
                        ReadColorSettings(first.Settings);
                    }).isEmpty());
        EXPECT_TRUE(IsUsableSeparatorCode(first.Settings.CsvSeparatorCode));
        for (int k = 0; k < 40; ++k) {
            const PaletteColor& c = first.Settings.SourcePalette[k];
            ASSERT_TRUE(c.red >= 0 && c.red <= 255 && c.green >= 0 && c.green <= 255 && c.blue >= 0 &&
                        c.blue <= 255)
                << "entry " << k;
        }
        const QByteArray repaired = ReadBytes(ini());

        // No shipped palette is set here: entries 0..20 are to come from the repaired file.
        AppState second;
        second.Settings.WorkingDirectory = home.path();
        ReadSeparatorSetting(second.Settings);
        ReadLimitsSetting(second.Settings, second.Limits);
        ReadColorSettings(second.Settings);
        EXPECT_EQ(ReadBytes(ini()), repaired);
        EXPECT_EQ(second.Settings.CsvSeparatorCode, first.Settings.CsvSeparatorCode);
        EXPECT_EQ(second.Limits.UseIcnirpLimits, first.Limits.UseIcnirpLimits);
        EXPECT_EQ(second.Settings.SourcePalette, first.Settings.SourcePalette);
        EXPECT_EQ(FolderEntries(home.path()), std::vector<std::string>{"Vorlanta.ini"});
    }
}

} // namespace
} // namespace vorlanta
