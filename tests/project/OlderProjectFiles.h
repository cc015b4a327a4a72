#pragma once

// Project files as earlier releases wrote them, for the tests of the upgrade on opening: the first n
// fields of each table of the current layout, written with the database layer.

#include <QString>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "project/ProjectFile.h"
#include "project/ProjectFixture.h"

namespace vorlanta::test {

// One source of an older file: only the fields its layout has are written.
struct OlderSource {
    QString name;
    float hodb = 2.0f;       // m
    float OdlPoziom = 20.0f; // m
    int order = 0;           // Kolejnosc, where the layout has it; 0 = none written
    QString patternFile;     // VRPfile, where the layout has it
};

// The layout of a project file as an earlier release wrote it: the first n fields of each table of the
// current layout (0: no such table).
struct OlderLayout {
    int generalFields = 13;
    int systemsFields = 36;
    bool systemsIndex = true; // Kolejka on Kolejnosc (needs the field)
    QString otherIndex;       // a further index on "System name"
    bool lineRows = true;     // Systems2 of the current layout
    int headerFields = 8;     // HRP_VRP_header; 0: neither pattern table
    bool pointTable = true;   // HRP_VRP, when headerFields > 0
    int headerRows = 0;       // rows of HRP_VRP_header, Kol 1, 2, ...
    std::vector<OlderSource> sources = {{QStringLiteral("Mast"), 2.0f, 20.0f, 1, {}}};
};

inline db::TableDef Leading(const char* table, int count) {
    const db::TableDef& current = ProjectTableDef(QString::fromLatin1(table));
    db::TableDef leading{current.name, {}, {}};
    leading.fields.assign(current.fields.begin(), current.fields.begin() + count);
    return leading;
}

inline bool HasField(const db::TableDef& table, const char* name) {
    for (const db::FieldDef& field : table.fields)
        if (field.name == QLatin1String(name))
            return true;
    return false;
}

// The values an older GeneralData row holds, by field; the upgrade must keep them.
inline const std::vector<std::pair<const char*, db::Value>>& OlderGeneralValues() {
    static const std::vector<std::pair<const char*, db::Value>> values = {
        {"PointHeight", 1.5f}, {"PointFrom", 10.0f}, {"PointTo", 100.0f},
        {"PointStep", 5.0f},   {"Pkt1X", 1.0f},      {"Pkt1Y", 2.0f},
        {"Pkt2X", 3.0f},       {"Pkt2Y", 4.0f},      {"LimitsFile", QStringLiteral("site.def")},
        {"GeoN", 50.25},       {"GeoE", -1.5},       {"SqDim", 250.0},
        {"StCal", 2.5}};
    return values;
}

inline void WriteOlderProject(const std::filesystem::path& path, const OlderLayout& layout,
                              const QString& password = kProjectPassword) {
    auto database = db::Database::Create(path, QString::fromLatin1(db::kGeneralLocale), password);
    if (layout.generalFields > 0) {
        const db::TableDef general = Leading("GeneralData", layout.generalFields);
        database->CreateTable(general);
        auto row = database->OpenTable(general.name);
        row->AddNew();
        for (const auto& [field, value] : OlderGeneralValues())
            if (HasField(general, field))
                row->SetField(QString::fromLatin1(field), value);
        row->Update();
    }
    db::TableDef systems = Leading("Systems", layout.systemsFields);
    if (layout.systemsIndex)
        systems.indexes.push_back(ProjectTableDef(QStringLiteral("Systems")).indexes.front());
    if (!layout.otherIndex.isEmpty())
        systems.indexes.push_back(
            db::IndexDef{layout.otherIndex, {QStringLiteral("System name")}, false, false});
    database->CreateTable(systems);
    {
        auto rows = database->OpenTable(systems.name);
        for (const OlderSource& source : layout.sources) {
            rows->AddNew();
            // Every number of the layout holds a value, as the source commands of every release left it.
            for (const db::FieldDef& field : systems.fields)
                if (field.type == db::FieldType::Single)
                    rows->SetField(field.name, 0.0f);
            rows->SetField(QStringLiteral("System name"), source.name);
            rows->SetField(QStringLiteral("TypeSystem"), QStringLiteral("FM"));
            rows->SetField(QStringLiteral("Pnad"), 1000.0f);
            rows->SetField(QStringLiteral("Fnad"), 100.0f);
            rows->SetField(QStringLiteral("Vteta"), 1.0f); // no pattern file: the typed-in factor
            rows->SetField(QStringLiteral("hant"), 30.0f);
            rows->SetField(QStringLiteral("hodb"), source.hodb);
            rows->SetField(QStringLiteral("OdlPoziom"), source.OdlPoziom);
            rows->SetField(QStringLiteral("MaxSizeAntenna"), 2.0f);
            if (HasField(systems, "VRPfile") && !source.patternFile.isEmpty())
                rows->SetField(QStringLiteral("VRPfile"), source.patternFile);
            if (HasField(systems, "Kolejnosc") && source.order != 0)
                rows->SetField(QStringLiteral("Kolejnosc"), source.order);
            rows->Update();
        }
    }
    if (layout.lineRows)
        database->CreateTable(ProjectTableDef(QStringLiteral("Systems2")));
    if (layout.headerFields > 0) {
        const db::TableDef header = Leading("HRP_VRP_header", layout.headerFields);
        database->CreateTable(header);
        for (int k = 1; k <= layout.headerRows; ++k)
            database->Execute(QStringLiteral("INSERT INTO HRP_VRP_header (Kol, Antena_name) VALUES (?, ?)"),
                              {k, QStringLiteral("Panel %1").arg(k)});
        if (layout.pointTable)
            database->CreateTable(ProjectTableDef(QStringLiteral("HRP_VRP")));
    }
    database->Close();
}

// An oldest-layout file: Systems alone, 27 fields, no index.
inline OlderLayout OldestLayout(std::vector<OlderSource> sources) {
    OlderLayout layout;
    layout.generalFields = 0;
    layout.systemsFields = 27;
    layout.systemsIndex = false;
    layout.lineRows = false;
    layout.headerFields = 0;
    layout.sources = std::move(sources);
    return layout;
}

// A companion file: a Systems table whose rows give the line distances in their OdlPoziom.
inline void WriteCompanion(const std::filesystem::path& path, const std::vector<float>& distances,
                           const QString& password = kProjectPassword) {
    auto database = db::Database::Create(path, QString::fromLatin1(db::kGeneralLocale), password);
    database->CreateTable(Leading("Systems", 27));
    auto rows = database->OpenTable(QStringLiteral("Systems"));
    for (const float distance : distances) {
        rows->AddNew();
        rows->SetField(QStringLiteral("System name"), QStringLiteral("Line"));
        rows->SetField(QStringLiteral("OdlPoziom"), distance);
        rows->Update();
    }
    rows.reset();
    database->Close();
}

// A field as "name type size", the way a table definition is compared.
inline std::vector<std::string> FieldList(const db::TableDef& table) {
    std::vector<std::string> fields;
    for (const db::FieldDef& field : table.fields)
        fields.push_back(field.name.toStdString() + " " + std::to_string(static_cast<int>(field.type)) + " " +
                         std::to_string(field.type == db::FieldType::Text ? field.size : 0));
    return fields;
}

// The fields of a table of the current layout, as FieldList gives them.
inline std::vector<std::string> CurrentFields(const char* table) {
    return FieldList(ProjectTableDef(QString::fromLatin1(table)));
}

} // namespace vorlanta::test
