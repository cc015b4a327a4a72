#pragma once

#include <filesystem>

namespace vorlanta {

struct AppState;

// The locale string of every project and limits database.
inline constexpr const char* kDatabaseLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Creates WorkingDirectory/UserLimits.def with the default Pub and Occ rows (the ICNIRP levels).
// Fails (vorlanta::Error) when the file exists or cannot be written.
void CreateUserLimitsFile(const AppState& state);

// Loads the Pub and Occ tables of a limits file into the state's user tables, in ascending Fre.
// On failure (vorlanta::Error) the previous tables and counts are left whole.
void LoadLimitTables(AppState& state, const std::filesystem::path& path);

} // namespace vorlanta
