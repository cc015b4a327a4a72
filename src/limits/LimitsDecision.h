#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "calc/LimitsInForce.h"

namespace vorlanta {

// The last component of a stored or typed file name, split on "\" and "/"; "" for "." and "..", which
// name no file of a folder.
QString LimitsFileName(const QString& stored);

// The project's limits file named `stored` (its last component only) in the working directory, matched
// without regard to letter case when the exact name is not there; nullopt when there is no such file.
std::optional<std::filesystem::path> FindProjectLimitsFile(const QString& stored,
                                                           const std::filesystem::path& workingDirectory);

// What the decision of the limits in force found.
struct LimitsDecision {
    QString path;    // full path of the user limits file in force; "" when the ICNIRP levels are
    QString message; // to show in a message box (OK button, the program's title); "" for none
};

// Decides which reference levels are in force before the chart or the editor shows them, and reads the
// user tables afresh when user limits stay in force. projectOpen and text61 are the main window's: a
// project is open and names the limits file text61. A project file that is missing, or that exists but
// does not load, is reported and replaced by the default file (user limits) or left out (ICNIRP). When
// the default file itself cannot be read the ICNIRP levels come into force and the message says why.
// The result's path is "" exactly when limits.UseIcnirpLimits is left true.
LimitsDecision DecideLimitsInForce(LimitsInForce& limits, bool projectOpen, const QString& text61,
                                   const std::filesystem::path& workingDirectory, const QString& password);

} // namespace vorlanta
