#include "project/ProjectFile.h"

#include <system_error>

#include "project/SourceRows.h"

namespace vorlanta {

using db::FieldDef;
using db::FieldType;
using db::TableDef;

namespace {

FieldDef Text(const char* name, int size) {
    return FieldDef{QString::fromLatin1(name), FieldType::Text, size, true};
}
FieldDef Single(const char* name) {
    return FieldDef{QString::fromLatin1(name), FieldType::Single, 0, true};
}
FieldDef Double(const char* name) {
    return FieldDef{QString::fromLatin1(name), FieldType::Double, 0, true};
}
FieldDef Integer(const char* name) {
    return FieldDef{QString::fromLatin1(name), FieldType::Integer, 0, true};
}
FieldDef Long(const char* name) {
    return FieldDef{QString::fromLatin1(name), FieldType::Long, 0, true};
}

std::vector<TableDef> MakeTableDefs() {
    TableDef general{QStringLiteral("GeneralData"),
                     {Single("PointHeight"), Single("PointFrom"), Single("PointTo"), Single("PointStep"),
                      Single("Pkt1X"), Single("Pkt1Y"), Single("Pkt2X"), Single("Pkt2Y"),
                      Text("LimitsFile", 255), Double("GeoN"), Double("GeoE"), Double("SqDim"),
                      Double("StCal")},
                     {}};

    TableDef systems{QStringLiteral("Systems"),
                     {},
                     {db::IndexDef{QStringLiteral("Kolejka"), {QStringLiteral("Kolejnosc")}, false, false}}};
    for (const SourceField& field : SourceFields())
        systems.fields.push_back(field.def);

    TableDef lineRows{QStringLiteral("Systems2"), {}, {}};
    for (const LineRowField& field : LineRowFields())
        lineRows.fields.push_back(field.def);

    TableDef patternHeader{QStringLiteral("HRP_VRP_header"),
                           {Integer("Kol"), Text("Antena_name", 100), Single("Antena_heigth"),
                            Single("Antena_gain"), Single("Horizontal_beam"), Single("Vertical_beam"),
                            Single("Downtilt"), Single("Frequency")},
                           {}};

    TableDef patternPoints{
        QStringLiteral("HRP_VRP"),
        {Integer("Kol"), Long("Kol_rek"), Single("HRP_Angle"), Single("VRP_Angle"), Single("F_value")},
        {}};

    return {general, systems, lineRows, patternHeader, patternPoints};
}

void AddFirstGeneralDataRow(db::Database& database) {
    auto table = database.OpenTable(QStringLiteral("GeneralData"));
    table->AddNew();
    for (const char* name : {"PointHeight", "PointFrom", "PointTo", "PointStep", "Pkt1X", "Pkt1Y", "Pkt2X"})
        table->SetField(QString::fromLatin1(name), 0.0f);
    table->SetField(QStringLiteral("Pkt2Y"), 1.0f); // the line points north
    table->SetField(QStringLiteral("LimitsFile"),
                    QString(QLatin1String(""))); // "" = no limits file, not Null
    table->SetField(QStringLiteral("GeoN"), 51.477);
    table->SetField(QStringLiteral("GeoE"), 0.0);
    table->SetField(QStringLiteral("SqDim"), 100.0);
    table->SetField(QStringLiteral("StCal"), 1.0);
    table->Update();
}

void AddFirstSource(db::Database& database) {
    auto table = database.OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
    table->AddNew();
    table->SetField(0, QStringLiteral("New source 1"));
    // Description, TypeSystem and VRPfile stay Null; every number 0.
    for (const SourceField& field : SourceFields())
        if (ZeroInNewSource(field))
            table->SetField(field.def.name, 0.0f);
    table->SetField(QStringLiteral("Kolejnosc"), 1);
    table->Update();
}

} // namespace

const std::vector<TableDef>& ProjectTableDefs() {
    static const std::vector<TableDef> tables = MakeTableDefs();
    return tables;
}

const TableDef& ProjectTableDef(const QString& name) {
    for (const TableDef& table : ProjectTableDefs()) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    throw Error(QStringLiteral("Cannot find the input table or query '%1'.").arg(name));
}

void CreateProjectDatabase(const std::filesystem::path& path, const QString& password,
                           const std::filesystem::path& shownPath) {
    CreateAndOpenProjectDatabase(path, password, shownPath)->Close();
}

std::shared_ptr<db::Database> CreateAndOpenProjectDatabase(const std::filesystem::path& path,
                                                           const QString& password,
                                                           const std::filesystem::path& shownPath) {
    const auto database =
        db::Database::Create(path, QString::fromLatin1(db::kGeneralLocale), password, shownPath);
    try {
        db::Transaction transaction(*database);
        for (const TableDef& table : ProjectTableDefs()) {
            database->CreateTable(table);
            if (table.name == QLatin1String("GeneralData"))
                AddFirstGeneralDataRow(*database);
            else if (table.name == QLatin1String("Systems"))
                AddFirstSource(*database);
        }
        transaction.Commit();
    } catch (...) {
        // Create made the file, so no file of the user's is lost here.
        const auto created = database->path();
        database->Close();
        std::error_code ec;
        std::filesystem::remove(created, ec);
        throw;
    }
    return database;
}

} // namespace vorlanta
