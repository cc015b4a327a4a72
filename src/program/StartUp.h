#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

#include "program/AppState.h"

namespace vorlanta {

// The program's version, shown by the about box as "Version 3.0.3".
struct ProgramVersion {
    int major;
    int minor;
    int revision;
};
inline constexpr ProgramVersion kProgramVersion{3, 0, 3};

// The folder that holds Temp, Library, UserLimits.def and Vorlanta.ini: $VORLANTA_HOME when it is set and
// not empty, else the per-user data folder (QStandardPaths::AppDataLocation).
std::filesystem::path DefaultWorkingDirectory();

// The program's own arguments: rawArguments as QCoreApplication::arguments() gives them (program name
// first), without the program name and without the toolkit's options ("-platform offscreen", "-style X",
// "-reverse", ...), which never count as command-line words.
QStringList ProgramArguments(const QStringList& rawArguments);

// Command-line words: the arguments joined by blanks, trimmed and upper-cased; "PL" anywhere selects the
// Polish mode (NationalVariant PL), "SHOW" anywhere clears HideNearFieldResults. Everything else is
// ignored. Sets NationalVariant to EN and HideNearFieldResults to true first.
void ApplyCommandLine(CalculationSettings& calculation, const QStringList& programArguments);

// The main window's title: "Vorlanta", or "VorlantaPL" in the Polish mode.
inline QString ProgramTitle(NationalVariant variant) {
    return variant == NationalVariant::PL ? QStringLiteral("VorlantaPL") : QStringLiteral("Vorlanta");
}

// The eleven types of service of the type-of-service combo, in their order ("FM" .. "T-DAB").
QStringList TypeOfServiceList();

// The model part of the main window's load handler: the built-in tables and counters, the command line,
// the working folder with Temp and Library, the default UserLimits.def, the three settings-file steps
// (separator, limits digit, colours) and, when user limits are selected, their tables from UserLimits.def.
// Works on state.Settings.WorkingDirectory; when that is empty it is set to DefaultWorkingDirectory()
// first.
// Never throws: returns the problems it met and worked around (a folder or file that could not be
// created, a settings file that could not be read or written, a limits file that could not be loaded),
// each as a message for the main window to show; empty when there were none.
QStringList RunStartUp(AppState& state, const QStringList& programArguments);

} // namespace vorlanta
