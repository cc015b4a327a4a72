#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/db/Database.h"

namespace vorlanta {

// The five tables of the current project layout, in creation order (GeneralData, Systems, Systems2,
// HRP_VRP_header, HRP_VRP), every field in order with its type and size; Systems carries the index
// Kolejka on Kolejnosc (neither primary nor unique).
const std::vector<db::TableDef>& ProjectTableDefs();

// One of those tables by name (without regard to case); fails for any other name.
const db::TableDef& ProjectTableDef(const QString& name);

// Creates a new project file at `path` with the five tables and the first rows: one GeneralData row
// and the source "New source 1". The file must not exist ("Database already exists."). The password is
// the DatabasePassword setting. A creation that fails part way removes the file it started. Messages name
// shownPath when path is a temporary file built for it (empty: path itself).
void CreateProjectDatabase(const std::filesystem::path& path, const QString& password,
                           const std::filesystem::path& shownPath = {});
// The same, the new file left open for more writes (Save fills it at once: opening it again would derive
// its key a second time).
std::shared_ptr<db::Database> CreateAndOpenProjectDatabase(const std::filesystem::path& path,
                                                           const QString& password,
                                                           const std::filesystem::path& shownPath = {});

} // namespace vorlanta
