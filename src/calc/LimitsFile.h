#pragma once

#include <QString>
#include <filesystem>

#include "calc/LimitsInForce.h"

namespace vorlanta {

// The limits file: its tables, the default file and the reading of both tables. The commands that choose,
// copy and save limits files (limits/) build on these.

// The name of the default limits file in the working directory.
inline constexpr char kUserLimitsFileName[] = "UserLimits.def";

// The two tables of every limits file: the general public's levels and the occupational ones.
inline constexpr char kPublicLimitTableName[] = "Pub";
inline constexpr char kOccupationalLimitTableName[] = "Occ";

// WorkingDirectory/UserLimits.def, the default limits file.
std::filesystem::path DefaultLimitsFilePath(const std::filesystem::path& workingDirectory);

// Creates the limits file `target` (WorkingDirectory/UserLimits.def at start-up) with the default Pub and
// Occ rows (the ICNIRP levels), encrypted with `password`, built under a temporary name beside it and
// moved into place whole. Fails (vorlanta::Error) when the file exists (it is never replaced) or cannot be
// written.
void CreateUserLimitsFile(const std::filesystem::path& target, const QString& password);

// Loads the Pub and Occ tables of the limits file at `path`, opened with `password`, into the user tables
// of `limits`, in ascending Fre (rows of equal Fre in stored order). Every value of the first five fields
// must be a number that single precision holds; only an empty Par2 is allowed, and reads as 0. On failure
// (vorlanta::Error naming table, field and row) the previous tables and counts are left whole.
void LoadLimitTables(LimitsInForce& limits, const std::filesystem::path& path, const QString& password);

// Reads both tables of the limits file at path into a scratch table, so that a file is known to be a
// readable limits file before it replaces anything. Fails (vorlanta::Error) as LoadLimitTables does,
// the message naming the file.
void ValidateLimitsFile(const std::filesystem::path& path, const QString& password);

} // namespace vorlanta
