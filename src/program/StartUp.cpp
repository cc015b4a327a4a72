/*
 * Takes an AppState from its built-in values to the ones the user's folder and settings file give,
 * turning each caught Error into a message. ProgramArguments reduces the raw list to the words
 * ApplyCommandLine searches, and RunStartUp expects that reduced list. The order inside RunStartUp
 * matters: defaults go in first so that later steps can overwrite them, the working folder must be
 * settled before paths are built from it, and the limits file is created before it may be loaded.
 * The settings steps share one flag, so a failure in one switches off those after it.
 */
#include "program/StartUp.h"

#include <QStandardPaths>
#include <QString>
#include <array>
#include <system_error>

#include "calc/LimitsFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "program/AppState.h"
#include "program/Settings.h"

namespace vorlanta {

namespace {

// Colours 0..20 of SourcePalette as the program ships them (red, green, blue).
constexpr std::array<PaletteColor, 21> kDefaultPalette{{
    {0, 0, 0},       {0, 0, 250},     {0, 250, 0},     {180, 180, 0}, {0, 130, 190},   {130, 250, 130},
    {250, 130, 130}, {130, 130, 250}, {65, 130, 130},  {200, 200, 0}, {250, 130, 250}, {130, 130, 0},
    {130, 130, 190}, {130, 65, 0},    {130, 0, 130},   {130, 0, 0},   {130, 0, 250},   {250, 130, 65},
    {0, 65, 130},    {250, 0, 250},   {130, 130, 130},
}};

QString describe(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Options of the windowing toolkit that take a value ("-platform offscreen") and that stand alone.
bool isToolkitOptionWithValue(const QString& name) {
    // Names stand without dashes, as ProgramArguments passes them, and the comparison is
    // case-sensitive: "-Style" is not matched and stays a program argument.
    static const QStringList names{
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("session"),
        QStringLiteral("display"),
        QStringLiteral("geometry"),
        QStringLiteral("name"),
        QStringLiteral("title"),
        QStringLiteral("visual"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("qdevicepixelratio"),
        QStringLiteral("qmljsdebugger"),
    };
    return names.contains(name);
}

bool isToolkitFlag(const QString& name) {
    static const QStringList names{QStringLiteral("reverse"),    QStringLiteral("widgetcount"),
                                   QStringLiteral("nograb"),     QStringLiteral("dograb"),
                                   QStringLiteral("sync"),       QStringLiteral("cmap"),
                                   QStringLiteral("testability")};
    return names.contains(name);
}

// The message for a user limits file that could not be loaded, naming its path once: the description
// of a file the database cannot open names the path already.
QString UserLimitsNotLoadedMessage(const QString& path, const QString& description) {
    // The description is joined with + and not passed through arg, so a "%1" inside it stays plain
    // text.
    const QString lead = description.contains(path)
                             ? QStringLiteral("The user limits file could not be loaded: ")
                             : QStringLiteral("The user limits file %1 could not be loaded: ").arg(path);
    return QStringLiteral("Error - ") + lead + description +
           QStringLiteral(" The ICNIRP reference levels are used.");
}

// Creates folder name in the working directory when no entry of that name exists.
void ensureFolder(const std::filesystem::path& folder, QStringList& problems) {
    std::error_code error;
    if (std::filesystem::exists(folder, error))
        return;
    // create_directory returns false without an error when the folder has appeared since the
    // check, which is no problem to report; hence both conditions. It makes one level only, so the
    // parent has to exist already.
    if (!std::filesystem::create_directory(folder, error) && error)
        problems << QStringLiteral("The folder %1 could not be created: %2.")
                        .arg(describe(folder), QString::fromStdString(error.message()));
}

} // namespace

std::filesystem::path DefaultWorkingDirectory() {
    const QString home = qEnvironmentVariable("VORLANTA_HOME");
    if (!home.isEmpty())
        return std::filesystem::path(home.toStdString());
    // Qt builds this location from the application's organisation and name, so both must be set
    // before the call for the folder to be the program's own.
    return std::filesystem::path(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

QStringList ProgramArguments(const QStringList& rawArguments) {
    QStringList own;
    for (qsizetype i = 1; i < rawArguments.size(); ++i) {
        const QString& argument = rawArguments[i];
        if (argument.startsWith(QLatin1Char('-'))) {
            // One dash or two make no difference: "--platform=offscreen" becomes
            // "platform=offscreen", the equals sign is found at 8, and the name is cut to
            // "platform".
            QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
            const qsizetype equals = name.indexOf(QLatin1Char('='));
            const bool valueAttached = equals >= 0;
            if (valueAttached)
                name.truncate(equals);
            if (isToolkitOptionWithValue(name)) {
                // For "-platform offscreen" the value is the next argument and has to go too, or
                // it would count as a word of the program. When the option comes last, the extra
                // step merely ends the loop.
                if (!valueAttached)
                    ++i; // skip its value
                continue;
            }
            // A flag with a value attached, such as "-reverse=1", does not count as a toolkit flag
            // and is kept.
            if (isToolkitFlag(name) && !valueAttached)
                continue;
        }
        // The argument is kept whole, dashes included; ApplyCommandLine searches for substrings,
        // so "-show" still works.
        own << argument;
    }
    return own;
}

void ApplyCommandLine(CalculationSettings& calculation, const QStringList& programArguments) {
    calculation.NationalVariant = NationalVariant::EN;
    calculation.HideNearFieldResults = true;
    const QString words = programArguments.join(QLatin1Char(' ')).trimmed().toUpper();
    if (words.isEmpty())
        return;
    // This matches inside words too, which is why toolkit options must be removed beforehand:
    // "-platform" upper-cased contains "PL" and would switch the mode. The blank between joined
    // arguments keeps "P" and "L" given separately from matching.
    if (words.contains(QStringLiteral("PL")))
        calculation.NationalVariant = NationalVariant::PL;
    if (words.contains(QStringLiteral("SHOW")))
        calculation.HideNearFieldResults = false;
}

QStringList TypeOfServiceList() {
    return {QStringLiteral("FM"),       QStringLiteral("TV PAL"), QStringLiteral("TV NTSC"),
            QStringLiteral("TV SECAM"), QStringLiteral("AM"),     QStringLiteral("DRM"),
            QStringLiteral("CDMA"),     QStringLiteral("DECT"),   QStringLiteral("GSM"),
            QStringLiteral("DVB-T"),    QStringLiteral("T-DAB")};
}

QStringList RunStartUp(AppState& state, const QStringList& programArguments) {
    QStringList problems;
    ProgramSettings& settings = state.Settings;

    // Built-in values.
    state.Line.LineTotalsRow = 0;
    for (std::size_t k = 0; k < kDefaultPalette.size(); ++k)
        settings.SourcePalette[k] = kDefaultPalette[k];
    // Entries 21 to 39 are left out here; they come from ReadColorSettings, or from
    // GeneratedPaletteColor when the settings file is unusable.
    settings.SourcePalette[40] = PaletteColor{0, 0, 0};
    state.PatternChart = PatternChartLevels{};
    state.Charts.ChartMemoryCount = 0;
    state.Calculation.PiValue = CalculationSettings{}.PiValue;

    ApplyCommandLine(state.Calculation, programArguments);

    // The working folder and what lives in it.
    if (settings.WorkingDirectory.empty())
        settings.WorkingDirectory = DefaultWorkingDirectory();
    {
        std::error_code error;
        if (!std::filesystem::exists(settings.WorkingDirectory, error)) {
            // Missing parent folders are made as well. A failure is only noted, and the steps
            // below still run and report their own problems.
            std::filesystem::create_directories(settings.WorkingDirectory, error);
            if (error)
                problems << QStringLiteral("The folder %1 could not be created: %2.")
                                .arg(describe(settings.WorkingDirectory),
                                     QString::fromStdString(error.message()));
        }
    }
    // Both calls rely on the working folder made above, since ensureFolder does not create
    // parents.
    ensureFolder(settings.WorkingDirectory / "Temp", problems);
    ensureFolder(settings.WorkingDirectory / "Library", problems);
    // Temporary files that a write killed midway left beside its target.
    for (const char* folder : {"", "Temp", "Library"})
        files::RemoveLeftoverTemporaries(settings.WorkingDirectory / folder);

    const auto userLimits = DefaultLimitsFilePath(settings.WorkingDirectory);
    {
        std::error_code error;
        // An existing file is left untouched, so the user's own limits survive a restart. The file
        // is made whichever limits are selected, because that choice is read only later.
        if (!std::filesystem::exists(userLimits, error)) {
            try {
                CreateUserLimitsFile(userLimits, settings.DatabasePassword);
            } catch (const Error& e) {
                problems << QStringLiteral("The user limits file %1 could not be created: %2")
                                .arg(describe(userLimits), e.description());
            }
        }
    }

    // The settings file. After the first step that cannot read or write it, the file is left alone and
    // the settings not yet read keep their defaults.
    bool settingsUsable = true;
    // Runs a step only while the file has proved usable. The flag is captured by reference, so a
    // failure in one call is seen by the next and by the checks between them.
    const auto settingsStep = [&](auto step) {
        if (!settingsUsable)
            return;
        try {
            step();
        } catch (const Error& e) {
            settingsUsable = false;
            problems << e.description() + QStringLiteral(" The default settings are used.");
        }
    };
    settingsStep([&] { ReadSeparatorSetting(settings); });
    // Set again after the failure, so the separator does not depend on how far the step got.
    if (!settingsUsable)
        settings.CsvSeparatorCode = kDefaultCsvSeparatorCode;
    settingsStep([&] { ReadLimitsSetting(settings, state.Limits); });
    // Also true when the separator step failed and this one was skipped; the user tables are then
    // not loaded either.
    if (!settingsUsable)
        state.Limits.UseIcnirpLimits = true;

    if (!state.Limits.UseIcnirpLimits) {
        // At start-up the user tables always come from the default file; a project's own file is loaded
        // when the project opens.
        try {
            LoadLimitTables(state.Limits, userLimits, settings.DatabasePassword);
        } catch (const Error& e) {
            // The tables may be incomplete after a failed load, so the selection goes back to
            // ICNIRP. settingsUsable is not touched, and the colours are still read below.
            state.Limits.UseIcnirpLimits = true;
            problems << UserLimitsNotLoadedMessage(describe(userLimits), e.description());
        }
    }

    settingsStep([&] { ReadColorSettings(settings); });
    // A failure in any of the three steps leads here, and all 19 colours from 21 to 39 are
    // generated, replacing those a partly finished read may have set.
    if (!settingsUsable)
        for (int k = 21; k < 40; ++k)
            settings.SourcePalette[k] = GeneratedPaletteColor(k);
    return problems;
}

} // namespace vorlanta
