#pragma once

// A working folder with the parts of the program's state that the project commands use, and helpers
// that read a project file's rows for comparison.

#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/CalculationSettings.h"
#include "calc/CurrentPattern.h"
#include "calc/ExposureTotals.h"
#include "calc/LimitsInForce.h"
#include "charts/ChartMemory.h"
#include "patterns/PatternHeaderTexts.h"
#include "platform/db/Database.h"
#include "project/ProjectCommands.h"
#include "project/ProjectSession.h"
#include "project/ProjectState.h"
#include "support/TempWorkingDirectory.h"

namespace vorlanta::test {

inline const QString kProjectPassword = QStringLiteral("pr0j3ctt3st5only00");
inline const QByteArray kPatternKey = QByteArrayLiteral("t3stK3yf0rP4tt3");

struct ProjectEnvironment {
    TempWorkingDirectory home;
    ProjectState project;
    ProjectSession session{project};
    ExposureTotals totals;
    PatternMemory pattern;
    PatternHeaderTexts patternTexts;
    LimitsInForce limits;
    CalculationSettings calculation;
    ChartMemory charts;
    ProjectParts parts{totals, pattern,     patternTexts,     limits,      calculation,
                       charts, home.path(), kProjectPassword, kPatternKey, {}};

    std::filesystem::path file(const char* name) const { return home.file(name); }
    static QString Text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
    std::filesystem::path temp() const { return home.path() / "Temp"; }
};

// Every row of a table as text, one line per row, each value with its type; NULL as "NULL". Systems in
// Kolejka order, the other tables in stored order.
inline std::vector<std::string> TableRows(db::Database& database, const QString& table) {
    auto rows = table == QLatin1String("Systems") ? database.OpenTable(table, QStringLiteral("Kolejka"))
                                                  : database.OpenTable(table);
    std::vector<std::string> lines;
    if (rows->RecordCount() == 0)
        return lines;
    for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext()) {
        std::string line;
        for (int i = 0; i < rows->FieldCount(); ++i) {
            const db::Value value = rows->Field(i);
            line += value.isNull() ? std::string("NULL")
                                   : std::string(value.typeName()) + ":" + value.toString().toStdString();
            line += "|";
        }
        lines.push_back(line);
    }
    return lines;
}

inline const std::vector<QString>& ProjectTables() {
    static const std::vector<QString> tables = {QStringLiteral("GeneralData"), QStringLiteral("Systems"),
                                                QStringLiteral("Systems2"), QStringLiteral("HRP_VRP_header"),
                                                QStringLiteral("HRP_VRP")};
    return tables;
}

// The rows of all five tables of a closed project file.
inline std::vector<std::vector<std::string>> ProjectRows(const std::filesystem::path& path) {
    auto database = db::Database::OpenReadOnly(path, kProjectPassword);
    std::vector<std::vector<std::string>> tables;
    for (const QString& table : ProjectTables())
        tables.push_back(TableRows(*database, table));
    database->Close();
    return tables;
}

inline std::vector<std::vector<std::string>> ProjectRows(db::Database& database) {
    std::vector<std::vector<std::string>> tables;
    for (const QString& table : ProjectTables())
        tables.push_back(TableRows(database, table));
    return tables;
}

// The number of rows of a table of the open working copy with Kol = order.
inline int RowsUnderOrder(db::Database& database, const char* table, int order) {
    auto rows = database.OpenRecordset(
        QStringLiteral("SELECT count(*) FROM %1 WHERE Kol = ?").arg(QLatin1String(table)), {order});
    return rows->Field(0).toInt();
}

} // namespace vorlanta::test
