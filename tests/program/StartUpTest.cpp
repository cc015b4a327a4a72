/*
 * Runs the whole start-up against temporary working folders and checks the state, the files it
 * leaves and the list of problems it returns. A settings or limits file that cannot be used does
 * not stop the start-up: defaults take its place, the problem is reported as text and the file
 * stays as it was. Several tests need two starts, because the first writes a good settings file
 * and a writer then changes it for the second to read. Others begin with values that differ from
 * the defaults, which shows that the start-up sets them itself.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/Database.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "program/SettingsFixture.h"
#include "program/StartUp.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta {
namespace {

using test::ErrorOf;
using test::FolderEntries;
using test::ReadBytes;
using test::WriteBytes;

QString joined(const QStringList& problems) {
    return problems.join(QStringLiteral(" | "));
}

TEST(StartUp, FirstStartInAnEmptyFolder) {
    test::TempWorkingDirectory home;
    AppState state; // WorkingDirectory empty: taken from VORLANTA_HOME
    // These three leftovers differ from what a start must leave, so the checks for black and zero
    // below show that the start-up resets them.
    state.Settings.SourcePalette[40] = {1, 2, 3};
    state.Line.LineTotalsRow = 7;
    state.Charts.ChartMemoryCount = 4;
    const QStringList problems = RunStartUp(state, {});
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
    EXPECT_EQ(state.Settings.WorkingDirectory, home.path());

    EXPECT_TRUE(std::filesystem::is_directory(home.file("Temp")));
    EXPECT_TRUE(std::filesystem::is_directory(home.file("Library")));
    EXPECT_TRUE(std::filesystem::is_regular_file(home.file("UserLimits.def")));
    const QByteArray ini = ReadBytes(home.file("Vorlanta.ini"));
    EXPECT_EQ(ini.size(), 549);
    EXPECT_EQ(ini, test::FirstStartSettingsFile());

    EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);
    EXPECT_TRUE(state.Limits.UseIcnirpLimits);
    EXPECT_EQ(state.Calculation.NationalVariant, NationalVariant::EN);
    EXPECT_TRUE(state.Calculation.HideNearFieldResults);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(state.Settings.SourcePalette[k], test::ColorOfLine(test::kFirstColorLines[k]))
            << "entry " << k;
    EXPECT_EQ(state.Settings.SourcePalette[40], (PaletteColor{0, 0, 0}));
    EXPECT_EQ(state.Calculation.PiValue, static_cast<float>(4.0 * std::atan(1.0)));
    EXPECT_EQ(state.Line.LineTotalsRow, 0);
    EXPECT_EQ(state.Charts.ChartMemoryCount, 0);
    const std::array<int, 10> rings{0, 0, -1, -2, -3, -4, -6, -10, -15, -20};
    EXPECT_EQ(state.PatternChart.PatternRingLevelsDb, rings);
}

TEST(StartUp, SecondStartReadsWhatTheFirstWrote) {
    test::TempWorkingDirectory home;
    AppState first;
    ASSERT_TRUE(RunStartUp(first, {}).isEmpty());
    first.Settings.CsvSeparatorCode = '|';
    WriteSeparatorSetting(first.Settings, first.Limits);
    first.Settings.SourcePalette[5] = {10, 20, 30};
    WriteColorSettings(first.Settings, first.Limits);
    // Taken after both writers have run, so a later difference can only come from the second
    // start.
    const QByteArray before = ReadBytes(home.file("Vorlanta.ini"));

    AppState second;
    EXPECT_TRUE(RunStartUp(second, {}).isEmpty());
    EXPECT_EQ(second.Settings.CsvSeparatorCode, '|');
    EXPECT_EQ(second.Settings.SourcePalette[5], (PaletteColor{10, 20, 30}));
    EXPECT_EQ(second.Settings.SourcePalette[21], (PaletteColor{0, 21, 153}));
    EXPECT_EQ(ReadBytes(home.file("Vorlanta.ini")), before) << "a complete file is only read";
}

TEST(StartUp, ExistingUserLimitsFileIsNeverTouched) {
    test::TempWorkingDirectory home;
    // The length is given because the text holds a NUL byte: 22 characters and the three bytes 0,
    // 1 and 2 make 25, where a plain C string would stop at 22.
    const QByteArray odd("not a limits database \x00\x01\x02", 25);
    WriteBytes(home.file("UserLimits.def"), odd);
    AppState state;
    // No problem is reported, since a first start settles on the ICNIRP limits and has no need of
    // what the user limits file holds.
    EXPECT_TRUE(RunStartUp(state, {}).isEmpty());
    EXPECT_EQ(ReadBytes(home.file("UserLimits.def")), odd);
}

TEST(StartUp, LimitsDigitZeroLoadsTheDefaultUserLimitsFile) {
    test::TempWorkingDirectory home;
    AppState first;
    ASSERT_TRUE(RunStartUp(first, {}).isEmpty());
    // The first start has left digit 1 and a default UserLimits.def; with digit 0 the next start
    // loads that file.
    WriteLimitsSetting(first.Settings, false);

    AppState state;
    const QStringList problems = RunStartUp(state, {});
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
    EXPECT_FALSE(state.Limits.UseIcnirpLimits);
    EXPECT_GT(state.Limits.PublicLimitRows, 0);
    EXPECT_GT(state.Limits.OccupationalLimitRows, 0);
    EXPECT_EQ(static_cast<int>(state.Limits.PublicLimitTable.size()), state.Limits.PublicLimitRows);
    // Neighbouring rows with equal Fre pass this check; a falling Fre does not.
    EXPECT_TRUE(std::is_sorted(state.Limits.PublicLimitTable.begin(), state.Limits.PublicLimitTable.end(),
                               [](const LimitRow& a, const LimitRow& b) { return a.Fre < b.Fre; }));
}

TEST(StartUp, UnloadableUserLimitsFallBackToIcnirpAndSaySo) {
    test::TempWorkingDirectory home;
    const QByteArray odd("garbage", 7);
    WriteBytes(home.file("UserLimits.def"), odd);
    AppState first;
    // With the ICNIRP limits in use the garbage goes unnoticed, so the first start reports
    // nothing.
    ASSERT_TRUE(RunStartUp(first, {}).isEmpty());
    WriteLimitsSetting(first.Settings, false);

    AppState state;
    const QStringList problems = RunStartUp(state, {});
    // ASSERT and not EXPECT, as problems[0] below needs an element.
    ASSERT_EQ(problems.size(), 1) << joined(problems).toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("UserLimits.def"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("ICNIRP"))) << problems[0].toStdString();
    // The digit asks for user limits, yet after the failed load the flag must be true and the
    // public table must have no rows.
    EXPECT_TRUE(state.Limits.UseIcnirpLimits);
    EXPECT_EQ(state.Limits.PublicLimitRows, 0);
    EXPECT_EQ(ReadBytes(home.file("UserLimits.def")), odd);
}

TEST(StartUp, CommandLineWords) {
    struct Case {
        QStringList raw; // as the process receives them, program name first
        NationalVariant variant;
        bool hide;
    };
    // A word counts when it contains pl or show in either case, so xPLy selects PL, but P and L in
    // two arguments are not run together. Toolkit options go first, with their values: -platform
    // and plastique both contain pl and yet leave the variant at EN, while the show after them
    // still counts. An option that lacks its value, such as a lone -platform, is dropped as well.
    const Case cases[]{
        {{"vorlanta"}, NationalVariant::EN, true},
        {{"vorlanta", ""}, NationalVariant::EN, true},
        {{"vorlanta", "pl"}, NationalVariant::PL, true},
        {{"vorlanta", "xPLy"}, NationalVariant::PL, true},
        {{"vorlanta", "show"}, NationalVariant::EN, false},
        {{"vorlanta", "SHOW PL"}, NationalVariant::PL, false},
        {{"vorlanta", "SHOW", "pl"}, NationalVariant::PL, false},
        {{"vorlanta", "  Pl  "}, NationalVariant::PL, true},
        {{"vorlanta", "P", "L"}, NationalVariant::EN, true},
        {{"vorlanta", "sh", "ow"}, NationalVariant::EN, true},
        // The toolkit's own options never count.
        {{"vorlanta", "-platform", "offscreen"}, NationalVariant::EN, true},
        {{"vorlanta", "--platform", "offscreen"}, NationalVariant::EN, true},
        {{"vorlanta", "-platform=offscreen"}, NationalVariant::EN, true},
        {{"vorlanta", "-platform", "offscreen", "pl"}, NationalVariant::PL, true},
        {{"vorlanta", "-style", "plastique", "show"}, NationalVariant::EN, false},
        {{"vorlanta", "-platformpluginpath", "/x", "-reverse"}, NationalVariant::EN, true},
        {{"vorlanta", "-platform"}, NationalVariant::EN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.join(QLatin1Char(',')).toStdString());
        CalculationSettings calculation;
        // Both start at the opposite of the defaults, so a command line without words must set EN
        // and true and not merely leave them.
        calculation.NationalVariant = NationalVariant::PL;
        calculation.HideNearFieldResults = false;
        ApplyCommandLine(calculation, ProgramArguments(c.raw));
        EXPECT_EQ(calculation.NationalVariant, c.variant);
        EXPECT_EQ(calculation.HideNearFieldResults, c.hide);
        EXPECT_EQ(ProgramTitle(calculation.NationalVariant), c.variant == NationalVariant::PL
                                                                 ? QStringLiteral("VorlantaPL")
                                                                 : QStringLiteral("Vorlanta"));
    }
}

TEST(StartUp, RunStartUpAppliesTheCommandLine) {
    test::TempWorkingDirectory home;
    AppState state;
    // Both words may stand in one argument; the platform option and its value are removed before
    // the search.
    RunStartUp(state, ProgramArguments({"vorlanta", "-platform", "offscreen", "show pl"}));
    EXPECT_EQ(state.Calculation.NationalVariant, NationalVariant::PL);
    EXPECT_FALSE(state.Calculation.HideNearFieldResults);
}

TEST(StartUp, TypeOfServiceListInItsOrder) {
    EXPECT_EQ(TypeOfServiceList(), (QStringList{"FM", "TV PAL", "TV NTSC", "TV SECAM", "AM", "DRM", "CDMA",
                                                "DECT", "GSM", "DVB-T", "T-DAB"}));
}

TEST(StartUp, UnusableSettingsFileStartsWithDefaultsAndSaysSo) {
    test::TempWorkingDirectory home;
    std::filesystem::create_directory(home.file("Vorlanta.ini")); // neither readable nor replaceable
    AppState state;
    // 44 and false are not the defaults, so 59 and true afterwards show that the start-up put them
    // in.
    state.Settings.CsvSeparatorCode = 44;
    state.Limits.UseIcnirpLimits = false;
    const QStringList problems = RunStartUp(state, {});
    // Three reading steps need this file, yet the failure is reported once.
    ASSERT_EQ(problems.size(), 1) << joined(problems).toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("Vorlanta.ini"))) << problems[0].toStdString();
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);
    EXPECT_TRUE(state.Limits.UseIcnirpLimits);
    for (int k = 0; k < 40; ++k)
        EXPECT_EQ(state.Settings.SourcePalette[k], test::ColorOfLine(test::kFirstColorLines[k]))
            << "entry " << k;
    EXPECT_TRUE(std::filesystem::is_directory(home.file("Vorlanta.ini")));
}

// RunStartUp on another thread. Should a reader block on the FIFO at `fifo` after all, the test fails
// and a writer that opens and closes the FIFO lets the reader see its end, so the test cannot hang.
QStringList RunStartUpGuarded(AppState& state, const std::filesystem::path& fifo) {
    // The other thread works on state through a reference, so nothing else may touch it until get
    // has returned.
    auto run = std::async(std::launch::async, [&state] { return RunStartUp(state, {}); });
    // wait_for returns as soon as the start-up is done, so the 20 seconds are spent only when it
    // hangs. The loop goes round again because a further open of the FIFO could block anew.
    while (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the start-up blocked on the settings file";
        // O_NONBLOCK makes the open fail when no reader waits, instead of blocking this thread
        // too. Without O_CREAT and O_TRUNC it neither creates the target of a dangling link nor
        // shortens a regular file.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // Also throws here whatever the start-up threw on its thread.
    return run.get();
}

// What stands at Vorlanta.ini and must not change: the kind of entry, a link's target and the size.
struct EntryFacts {
    std::filesystem::file_type type;
    std::filesystem::path target;
    std::uintmax_t size;
    bool operator==(const EntryFacts&) const = default;
};
// Looks at the entry itself and does not follow a link. Only a regular file is asked for its size,
// so a FIFO or a link keeps 0, and only a link has a target; the unused fields are equal and do
// not disturb the comparison.
EntryFacts FactsOf(const std::filesystem::path& path) {
    std::error_code error;
    EntryFacts facts{std::filesystem::symlink_status(path, error).type(), {}, 0};
    if (facts.type == std::filesystem::file_type::symlink)
        facts.target = std::filesystem::read_symlink(path, error);
    else if (facts.type == std::filesystem::file_type::regular)
        facts.size = std::filesystem::file_size(path, error);
    return facts;
}

// A settings file that is not a regular file, or is far too large to be one of ours, is unreadable: the
// start-up neither blocks nor reads without end, uses the defaults, says so once and leaves it alone.
TEST(StartUp, SettingsFileThatIsNoRegularFileIsUnreadable) {
    struct Case {
        const char* name;
        // The ASSERT macros used inside leave their function with a plain return, so these
        // functions must return void.
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO, which blocks whoever opens it to read",
         [](const std::filesystem::path& ini) { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); }},
        {"a link to /dev/zero, which never ends",
         [](const std::filesystem::path& ini) { std::filesystem::create_symlink("/dev/zero", ini); }},
        {"a link to nothing",
         [](const std::filesystem::path& ini) {
             std::filesystem::create_symlink(ini.parent_path() / "gone", ini);
         }},
        {"a regular file of 4 MB",
         [](const std::filesystem::path& ini) {
             QFile file(QString::fromStdString(ini.string()));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // The file begins like a valid one and is then stretched to 4194304 bytes, so a
             // reader that looked only at its start would accept it. It is closed at the end of
             // the lambda, before the start-up runs.
             ASSERT_TRUE(file.write(test::FirstStartSettingsFile()) > 0);
             ASSERT_TRUE(file.resize(4 * 1024 * 1024));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempWorkingDirectory home;
        const auto ini = home.file("Vorlanta.ini");
        c.make(ini);
        // The content cannot be compared here: reading would block on the FIFO and never end on
        // /dev/zero.
        const EntryFacts before = FactsOf(ini);
        AppState state;
        state.Settings.CsvSeparatorCode = 44;
        state.Limits.UseIcnirpLimits = false;
        const QStringList problems = RunStartUpGuarded(state, ini);
        ASSERT_EQ(problems.size(), 1) << joined(problems).toStdString();
        EXPECT_TRUE(problems[0].contains(QStringLiteral("Vorlanta.ini"))) << problems[0].toStdString();
        EXPECT_TRUE(problems[0].contains(QStringLiteral("default settings"))) << problems[0].toStdString();
        EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);
        EXPECT_TRUE(state.Limits.UseIcnirpLimits);
        for (int k = 0; k < 40; ++k)
            EXPECT_EQ(state.Settings.SourcePalette[k], test::ColorOfLine(test::kFirstColorLines[k]))
                << "entry " << k;
        EXPECT_TRUE(FactsOf(ini) == before) << "the entry was replaced or changed";
    }
}

// A user limits file that cannot be loaded at start-up: one message, which starts as every failure does
// and names the file once whether or not the database's own description names it.
TEST(StartUp, UserLimitsFailureMessageNamesThePathOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"not a database (its description names the file)",
         [](const std::filesystem::path& file) { WriteBytes(file, "garbage"); }},
        {"another password (its description does not)",
         [](const std::filesystem::path& file) {
             // A proper database under a password other than the default one, so opening it is
             // what fails. It is closed before its bytes are read for the later comparison.
             db::Database::Create(file, QString::fromLatin1(db::kGeneralLocale),
                                  QStringLiteral("zzzzzzzzzzzzzzzzzz"))
                 ->Close();
         }},
        {"text in a number column",
         [](const std::filesystem::path& file) {
             const auto database = db::Database::Create(file, QString::fromLatin1(db::kGeneralLocale),
                                                        DefaultDatabasePassword());
             database->Execute(QStringLiteral("CREATE TABLE Pub (Fre TEXT, Lim REAL, Fun INTEGER, Par1 REAL, "
                                              "Par2 REAL)"));
             // The default password opens this one; the failure comes only when the row is loaded,
             // as abc in Fre is no number.
             database->Execute(QStringLiteral("INSERT INTO Pub VALUES ('abc', 1, 0, 0, NULL)"));
             database->Close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempWorkingDirectory home;
        const auto limitsFile = home.file("UserLimits.def");
        c.make(limitsFile);
        // Read before the first start, so the comparison at the end covers both starts.
        const QByteArray before = ReadBytes(limitsFile);
        AppState first;
        ASSERT_TRUE(RunStartUp(first, {}).isEmpty());
        WriteLimitsSetting(first.Settings, false);

        AppState state;
        const QStringList problems = RunStartUp(state, {});
        ASSERT_EQ(problems.size(), 1) << joined(problems).toStdString();
        const QString& message = problems[0];
        EXPECT_TRUE(message.startsWith(QStringLiteral("Error - "))) << message.toStdString();
        // A count of 0 would leave the path out, and 2 would mean it was added to a description
        // that already has it.
        EXPECT_EQ(message.count(QString::fromStdString(limitsFile.string())), 1) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("The ICNIRP reference levels are used.")))
            << message.toStdString();
        EXPECT_TRUE(state.Limits.UseIcnirpLimits);
        EXPECT_EQ(ReadBytes(limitsFile), before);
    }
}

TEST(StartUp, WorkingFolderThatCannotBeMadeGivesProblemsNotACrash) {
    test::TempWorkingDirectory home;
    WriteBytes(home.file("plain-file"), "x");
    AppState state;
    // A folder cannot be made below a regular file. As the member is not empty, VORLANTA_HOME is
    // not consulted.
    state.Settings.WorkingDirectory = home.file("plain-file") / "Vorlanta";
    // The words are passed as ProgramArguments would give them, without the program name.
    const QStringList problems = RunStartUp(state, {"pl"});
    // A lower bound: more than one thing fails without a folder, and the exact number is left
    // open.
    EXPECT_GE(problems.size(), 2) << joined(problems).toStdString();
    EXPECT_TRUE(joined(problems).contains(QStringLiteral("Vorlanta.ini"))) << joined(problems).toStdString();
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);
    EXPECT_TRUE(state.Limits.UseIcnirpLimits);
    // The command line takes effect even though the folder could not be made.
    EXPECT_EQ(state.Calculation.NationalVariant, NationalVariant::PL);
    EXPECT_EQ(state.Settings.SourcePalette[40], (PaletteColor{0, 0, 0}));
}

TEST(StartUp, DefaultWorkingDirectoryFollowsVorlantaHome) {
    test::TempWorkingDirectory home;
    EXPECT_EQ(DefaultWorkingDirectory(), home.path());
    // Set to nothing, the variable counts as if it were not there.
    qputenv("VORLANTA_HOME", "");
    EXPECT_FALSE(DefaultWorkingDirectory().empty()) << "the per-user data folder";
    EXPECT_NE(DefaultWorkingDirectory(), home.path());
}

} // namespace
} // namespace vorlanta
