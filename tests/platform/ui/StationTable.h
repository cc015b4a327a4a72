#pragma once

#include <memory>

#include "platform/db/Database.h"
#include "support/TempWorkingDirectory.h"

namespace vorlanta::test {

// A small table laid out like the source list, in a database of its own in a fresh working folder: four
// sources inserted out of their order, with Nulls in every kind of field, and a table recordset over
// them in the order of Kolejka (Kolejnosc).
//
//   row  System name  Description  TypeSystem  Pnad   ERP        Kolejnosc
//   0    Mast A       Null         FM          0.25   Null       1
//   1    Mast B       tower        Null        1000   50         2
//   2    Mast C       hill         TV          2.5    1234.5678  3
//   3    Mast D       roof         FM          Null   1E-05      4
class StationTable {
public:
    StationTable() {
        using db::FieldType;
        const auto field = [](const char* name, FieldType type, int size = 0) {
            return db::FieldDef{QString::fromLatin1(name), type, size, true};
        };
        database = db::Database::Create(home.file("stations.db"), QString::fromLatin1(db::kGeneralLocale),
                                        QStringLiteral("k3y4t3st5only0000a"));
        database->CreateTable(db::TableDef{
            QStringLiteral("Systems"),
            {field("System name", FieldType::Text, 20), field("Description", FieldType::Text, 40),
             field("TypeSystem", FieldType::Text, 25), field("Pnad", FieldType::Single),
             field("ERP", FieldType::Double), field("Kolejnosc", FieldType::Integer)},
            {db::IndexDef{QStringLiteral("Kolejka"), {QStringLiteral("Kolejnosc")}}}});
        const QString insert = QStringLiteral("INSERT INTO Systems VALUES (?, ?, ?, ?, ?, ?)");
        const db::Value null;
        database->Execute(insert, {QStringLiteral("Mast C"), QStringLiteral("hill"), QStringLiteral("TV"),
                                   2.5f, 1234.5678, 3});
        database->Execute(insert, {QStringLiteral("Mast A"), null, QStringLiteral("FM"), 0.25f, null, 1});
        database->Execute(
            insert, {QStringLiteral("Mast D"), QStringLiteral("roof"), QStringLiteral("FM"), null, 1e-05, 4});
        database->Execute(insert,
                          {QStringLiteral("Mast B"), QStringLiteral("tower"), null, 1000.0f, 50.0, 2});
        table = database->OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
    }

    // What is stored in the row at that position of the index order, read through a fresh recordset.
    db::Value Stored(int row, const char* fieldName) const {
        auto fresh = database->OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
        fresh->SetAbsolutePosition(row);
        return fresh->Field(QString::fromLatin1(fieldName));
    }

    TempWorkingDirectory home;
    std::shared_ptr<db::Database> database;
    std::unique_ptr<db::Recordset> table;
};

} // namespace vorlanta::test
