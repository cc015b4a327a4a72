#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "calc/LimitsFile.h"
#include "platform/db/Database.h"

namespace vorlanta::test {

// One row of a limits table as a test writes it; an empty Par2 stays Null.
struct LimitFileRow {
    float Fre, Lim, Par1;
    std::optional<float> Par2 = std::nullopt;
    int Fun = 0;
};

// A limits file of our own making with the eleven fields of each table; `spoil` runs on the open file
// before it is closed (drop a table, empty a field).
inline void WriteLimitsFile(const std::filesystem::path& path, const QString& password,
                            const std::vector<LimitFileRow>& pub, const std::vector<LimitFileRow>& occ,
                            const std::function<void(db::Database&)>& spoil = {}) {
    auto database = db::Database::Create(path, QString::fromLatin1(db::kGeneralLocale), password);
    const char* names[] = {"Fre",  "Lim",  "Fun",  "Par1", "Par2", "Par3",
                           "Par4", "Par5", "Par6", "Par7", "Par8"};
    for (const QString& table : {QStringLiteral("Pub"), QStringLiteral("Occ")}) {
        db::TableDef def{table, {}, {}};
        for (int i = 0; i < 11; ++i)
            def.fields.push_back(db::FieldDef{QString::fromLatin1(names[i]),
                                              i == 2 ? db::FieldType::Integer : db::FieldType::Single, 0,
                                              true});
        database->CreateTable(def);
        for (const LimitFileRow& row : table == QLatin1String("Pub") ? pub : occ) {
            database->Execute(
                QStringLiteral("INSERT INTO %1 (Fre, Lim, Fun, Par1, Par2) VALUES (?, ?, ?, ?, ?)")
                    .arg(table),
                {row.Fre, row.Lim, row.Fun, row.Par1,
                 row.Par2 ? db::Value(*row.Par2) : db::Value(QMetaType(QMetaType::Float))});
        }
    }
    if (spoil)
        spoil(*database);
    database->Close();
}

// A small file: public 30 V/m up to 1000 MHz, occupational 70 V/m up to 300000 MHz.
inline void WriteSmallLimitsFile(const std::filesystem::path& path, const QString& password,
                                 float publicLevel = 30.0f) {
    WriteLimitsFile(path, password, {{1000.0f, publicLevel, 0.0f}}, {{300000.0f, 70.0f, 0.0f}});
}

} // namespace vorlanta::test
