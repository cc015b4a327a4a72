/*
 * RunStartUp brings a state and its working folder from nothing to ready, and most of the checks
 * here look at both after it returns. It settles the folder, reads or creates the settings and
 * user limits files, and applies the command line. Trouble with files comes back as a list of
 * problem texts, and the state then holds usable defaults. Tests that need an earlier start call
 * RunStartUp with one state, change a setting on disk, and start again with a second state in the
 * same folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/AppState.h"
#include "app/Settings.h"
#include "app/SettingsFixture.h"
#include "app/StartUp.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

// Puts the problems on one line for the failure messages.
QString joined(const QStringList& problems) {
    return problems.join(QStringLiteral(" | "));
}

TEST(StartUp, FirstStartInAnEmptyFolder) {
    test::TempWorkingDirectory home;
    AppState state; // WorkingDirectory empty: taken from VORLANTA_HOME
    // These three leftovers must be gone after the start, which is checked further down.
    state.SourcePalette[40] = {1, 2, 3};
    state.LineTotalsRow = 7;
    state.ChartMemoryCount = 4;
    const QStringList problems = RunStartUp(state, {});
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
    EXPECT_EQ(state.WorkingDirectory, home.path());

    EXPECT_TRUE(std::filesystem::is_directory(home.file("Temp")));
    EXPECT_TRUE(std::filesystem::is_directory(home.file("Library")));
    EXPECT_TRUE(std::filesystem::is_regular_file(home.file("UserLimits.def")));
    const QByteArray ini = ReadBytes(home.file("Vorlanta.ini"));
    EXPECT_EQ(ini.size(), 549);
    EXPECT_EQ(ini, test::FirstStartSettingsFile());

    EXPECT_EQ(state.CsvSeparatorCode, 59);
    EXPECT_TRUE(state.UseIcnirpLimits);
    EXPECT_EQ(state.NationalVariant, QStringLiteral("EN"));
    EXPECT_TRUE(state.HideNearFieldResults);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(state.SourcePalette[k], test::ColorOfLine(test::kFirstColorLines[k])) << "entry " << k;
    EXPECT_EQ(state.SourcePalette[40], (PaletteColor{0, 0, 0}));
    // PiValue is compared as a float, so the expected value is narrowed in the same way; the
    // unrounded double would not be equal to it.
    EXPECT_EQ(state.PiValue, static_cast<float>(4.0 * std::atan(1.0)));
    EXPECT_EQ(state.LineTotalsRow, 0);
    EXPECT_EQ(state.ChartMemoryCount, 0);
    const std::array<int, 10> rings{0, 0, -1, -2, -3, -4, -6, -10, -15, -20};
    EXPECT_EQ(state.PatternRingLevelsDb, rings);
}

TEST(StartUp, SecondStartReadsWhatTheFirstWrote) {
    test::TempWorkingDirectory home;
    AppState first;
    ASSERT_TRUE(RunStartUp(first, {}).isEmpty());
    first.CsvSeparatorCode = '|';
    WriteSeparatorSetting(first);
    first.SourcePalette[5] = {10, 20, 30};
    WriteColorSettings(first);
    // Taken after both writers, so a repair or rewrite by the second start would show up as a
    // difference.
    const QByteArray before = ReadBytes(home.file("Vorlanta.ini"));

    AppState second;
    EXPECT_TRUE(RunStartUp(second, {}).isEmpty());
    EXPECT_EQ(second.CsvSeparatorCode, '|');
    EXPECT_EQ(second.SourcePalette[5], (PaletteColor{10, 20, 30}));
    EXPECT_EQ(second.SourcePalette[21], (PaletteColor{0, 21, 153}));
    EXPECT_EQ(ReadBytes(home.file("Vorlanta.ini")), before) << "a complete file is only read";
}

TEST(StartUp, ExistingUserLimitsFileIsNeverTouched) {
    test::TempWorkingDirectory home;
    // The text has 22 characters and three more bytes follow, the first of them zero. Without the
    // length of 25 the array would end at that zero.
    const QByteArray odd("not a limits database \x00\x01\x02", 25);
    WriteBytes(home.file("UserLimits.def"), odd);
    AppState state;
    // No problem is reported although the content is no database, because a first start uses the
    // ICNIRP limits and does not load this file.
    EXPECT_TRUE(RunStartUp(state, {}).isEmpty());
    EXPECT_EQ(ReadBytes(home.file("UserLimits.def")), odd);
}

TEST(StartUp, LimitsDigitZeroLoadsTheDefaultUserLimitsFile) {
    test::TempWorkingDirectory home;
    AppState first;
    ASSERT_TRUE(RunStartUp(first, {}).isEmpty());
    // The first start has created both files. This puts the digit 0 into the settings, so the next
    // start loads UserLimits.def.
    WriteLimitsSetting(first, false);

    AppState state;
    const QStringList problems = RunStartUp(state, {});
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
    EXPECT_FALSE(state.UseIcnirpLimits);
    EXPECT_GT(state.PublicLimitRows, 0);
    EXPECT_GT(state.OccupationalLimitRows, 0);
    // The row count is kept beside the table, and the two have to agree.
    EXPECT_EQ(static_cast<int>(state.PublicLimitTable.size()), state.PublicLimitRows);
    // Rows must not go down in Fre; equal neighbours pass, since the comparison is strict.
    EXPECT_TRUE(std::is_sorted(state.PublicLimitTable.begin(), state.PublicLimitTable.end(),
                               [](const LimitRow& a, const LimitRow& b) { return a.Fre < b.Fre; }));
}

TEST(StartUp, UnloadableUserLimitsFallBackToIcnirpAndSaySo) {
    test::TempWorkingDirectory home;
    const QByteArray odd("garbage", 7);
    WriteBytes(home.file("UserLimits.def"), odd);
    AppState first;
    // Succeeds despite the garbage, since the limits digit is still 1; it is the second start that
    // tries to load the file.
    ASSERT_TRUE(RunStartUp(first, {}).isEmpty());
    WriteLimitsSetting(first, false);

    AppState state;
    const QStringList problems = RunStartUp(state, {});
    ASSERT_EQ(problems.size(), 1) << joined(problems).toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("UserLimits.def"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("ICNIRP"))) << problems[0].toStdString();
    // The fallback overrides the stored digit 0 in memory, and the public table must count no rows
    // from the failed load.
    EXPECT_TRUE(state.UseIcnirpLimits);
    EXPECT_EQ(state.PublicLimitRows, 0);
    EXPECT_EQ(ReadBytes(home.file("UserLimits.def")), odd);
}

TEST(StartUp, CommandLineWords) {
    struct Case {
        QStringList raw; // as the process receives them, program name first
        const char* variant;
        bool hide;
    };
    // Letter case is ignored and a word counts anywhere inside an argument, so xPLy gives PL, but
    // arguments are not glued together, so P and L apart give nothing. The toolkit's options have
    // to be dropped together with their values: -platform and plastique both contain pl and would
    // otherwise switch the variant.
    const Case cases[]{
        {{"vorlanta"}, "EN", true},
        {{"vorlanta", ""}, "EN", true},
        {{"vorlanta", "pl"}, "PL", true},
        {{"vorlanta", "xPLy"}, "PL", true},
        {{"vorlanta", "show"}, "EN", false},
        {{"vorlanta", "SHOW PL"}, "PL", false},
        {{"vorlanta", "SHOW", "pl"}, "PL", false},
        {{"vorlanta", "  Pl  "}, "PL", true},
        {{"vorlanta", "P", "L"}, "EN", true},
        {{"vorlanta", "sh", "ow"}, "EN", true},
        // The toolkit's own options never count.
        {{"vorlanta", "-platform", "offscreen"}, "EN", true},
        {{"vorlanta", "--platform", "offscreen"}, "EN", true},
        {{"vorlanta", "-platform=offscreen"}, "EN", true},
        {{"vorlanta", "-platform", "offscreen", "pl"}, "PL", true},
        {{"vorlanta", "-style", "plastique", "show"}, "EN", false},
        {{"vorlanta", "-platformpluginpath", "/x", "-reverse"}, "EN", true},
        {{"vorlanta", "-platform"}, "EN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.join(QLatin1Char(',')).toStdString());
        AppState state;
        // Both values start as the opposite of the defaults, so the rows expecting EN and true
        // show that ApplyCommandLine also resets them when no word matches.
        state.NationalVariant = QStringLiteral("PL");
        state.HideNearFieldResults = false;
        ApplyCommandLine(state, ProgramArguments(c.raw));
        EXPECT_EQ(state.NationalVariant, QString::fromLatin1(c.variant));
        EXPECT_EQ(state.HideNearFieldResults, c.hide);
        EXPECT_EQ(ProgramTitle(state), QString::fromLatin1(c.variant) == QStringLiteral("PL")
                                           ? QStringLiteral("VorlantaPL")
                                           : QStringLiteral("Vorlanta"));
    }
}

TEST(StartUp, RunStartUpAppliesTheCommandLine) {
    test::TempWorkingDirectory home;
    AppState state;
    // One argument carries both words here, after an option and its value that must be ignored.
    RunStartUp(state, ProgramArguments({"vorlanta", "-platform", "offscreen", "show pl"}));
    EXPECT_EQ(state.NationalVariant, QStringLiteral("PL"));
    EXPECT_FALSE(state.HideNearFieldResults);
}

TEST(StartUp, TypeOfServiceListInItsOrder) {
    // List equality covers order and length, so a swapped, added or dropped entry fails.
    EXPECT_EQ(TypeOfServiceList(), (QStringList{"FM", "TV PAL", "TV NTSC", "TV SECAM", "AM", "DRM", "CDMA",
                                                "DECT", "GSM", "DVB-T", "T-DAB"}));
}

TEST(StartUp, UnusableSettingsFileStartsWithDefaultsAndSaysSo) {
    test::TempWorkingDirectory home;
    std::filesystem::create_directory(home.file("Vorlanta.ini")); // neither readable nor replaceable
    AppState state;
    // Neither value is the default, so the checks below show that the start sets 59 and true
    // itself.
    state.CsvSeparatorCode = 44;
    state.UseIcnirpLimits = false;
    const QStringList problems = RunStartUp(state, {});
    // The separate settings steps each fail on a folder in place of the file, yet the start
    // reports it only once.
    ASSERT_EQ(problems.size(), 1) << joined(problems).toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("Vorlanta.ini"))) << problems[0].toStdString();
    EXPECT_EQ(state.CsvSeparatorCode, 59);
    EXPECT_TRUE(state.UseIcnirpLimits);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(state.SourcePalette[k], test::ColorOfLine(test::kFirstColorLines[k])) << "entry " << k;
    EXPECT_TRUE(std::filesystem::is_directory(home.file("Vorlanta.ini")));
}

TEST(StartUp, WorkingFolderThatCannotBeMadeGivesProblemsNotACrash) {
    test::TempWorkingDirectory home;
    WriteBytes(home.file("plain-file"), "x");
    AppState state;
    // A plain file stands where a parent folder is needed, so this folder cannot be created. The
    // path is not empty and therefore must not be replaced by VORLANTA_HOME.
    state.WorkingDirectory = home.file("plain-file") / "Vorlanta";
    const QStringList problems = RunStartUp(state, {"pl"});
    EXPECT_GE(problems.size(), 2) << joined(problems).toStdString();
    EXPECT_TRUE(joined(problems).contains(QStringLiteral("Vorlanta.ini"))) << joined(problems).toStdString();
    EXPECT_EQ(state.CsvSeparatorCode, 59);
    EXPECT_TRUE(state.UseIcnirpLimits);
    // The command line still takes effect after the file steps have failed.
    EXPECT_EQ(state.NationalVariant, QStringLiteral("PL"));
    EXPECT_EQ(state.SourcePalette[40], (PaletteColor{0, 0, 0}));
}

TEST(StartUp, DefaultWorkingDirectoryFollowsVorlantaHome) {
    test::TempWorkingDirectory home;
    EXPECT_EQ(DefaultWorkingDirectory(), home.path());
    // An empty variable counts as not set, so the temporary folder must no longer be returned.
    qputenv("VORLANTA_HOME", "");
    EXPECT_FALSE(DefaultWorkingDirectory().empty()) << "the per-user data folder";
    EXPECT_NE(DefaultWorkingDirectory(), home.path());
}

} // namespace
} // namespace vorlanta
