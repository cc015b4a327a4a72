#pragma once

#include <filesystem>

namespace vorlanta {

struct AppState;

// The locale string of every project and limits database.
inline constexpr const char* kDatabaseLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Creates WorkingDirectory/UserLimits.def with the default Pub and Occ rows (the ICNIRP levels), built
// under a temporary name beside it and moved into place whole. Fails (vorlanta::Error) when the file
// exists (it is never replaced) or cannot be written.
void CreateUserLimitsFile(const AppState& state);

// Loads the Pub and Occ tables of a limits file into the state's user tables, in ascending Fre (rows of
// equal Fre in stored order); an empty Par2 reads as 0, any other empty value of the first five fields
// fails. On failure (vorlanta::Error) the previous tables and counts are left whole.
void LoadLimitTables(AppState& state, const std::filesystem::path& path);

} // namespace vorlanta
