// The database layer on its own: opening an encrypted file with its key and reading a table (the key
// derivation is the bulk of it; target well under 200 ms), and adding the 65,341 point rows of a
// three-dimensional pattern through a recordset in one transaction (target well under 3 s).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "platform/db/Database.h"

namespace vorlanta {
namespace {

using db::Database;
using db::FieldDef;
using db::FieldType;
using db::TableDef;

const QString kPassword = QStringLiteral("b3oxjb8qh2cda49569");

// Builds one column definition. Names go through fromLatin1, so they must stay within Latin-1;
// size remains 0 unless a caller passes one, as the text column does with 20.
FieldDef Field(const char* name, FieldType type, int size = 0) {
    FieldDef field;
    field.name = QString::fromLatin1(name);
    field.type = type;
    field.size = size;
    return field;
}

void BM_OpenWithKeyAndFirstRead(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "open.db";
    // The file and its table are made once, ahead of the timed loop, so creation does not count
    // towards the opening time.
    Database::Create(path, QString::fromLatin1(db::kGeneralLocale), kPassword)
        ->CreateTable(TableDef{QStringLiteral("AllTypes"),
                               {Field("Name", FieldType::Text, 20), Field("Level", FieldType::Single)},
                               {}});
    // Each pass opens and closes the file afresh; keeping one database open across passes would
    // leave the cost of the key out of the figure.
    for (auto _ : state) {
        auto database = Database::Open(path, kPassword);
        database->OpenTable(QStringLiteral("AllTypes"));
        database->Close();
    }
    state.SetLabel("target < 200 ms");
}
BENCHMARK(BM_OpenWithKeyAndFirstRead)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AddPatternRowsThroughARecordset(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "rows.db";
    auto database = Database::Create(path, QString::fromLatin1(db::kGeneralLocale), kPassword);
    database->CreateTable(
        TableDef{QStringLiteral("HRP_VRP"),
                 {Field("Kol", FieldType::Integer), Field("Kol_rek", FieldType::Long),
                  Field("HRP_Angle", FieldType::Single), Field("VRP_Angle", FieldType::Single),
                  Field("F_value", FieldType::Single)},
                 {}});
    for (auto _ : state) {
        // Empties the table left by the previous pass, so that each pass adds to an empty one. The
        // delete is timed too, but runs before the transaction begins.
        database->Execute(QStringLiteral("DELETE FROM HRP_VRP"));
        auto rows = database->OpenRecordset(QStringLiteral("SELECT * FROM HRP_VRP ORDER BY Kol, Kol_rek;"));
        db::Transaction transaction(*database);
        // Both loops include their upper bound: 361 values of phi times 181 of theta give the
        // 65,341 rows.
        for (int phi = 0; phi <= 360; ++phi) {
            for (int theta = 0; theta <= 180; ++theta) {
                rows->AddNew();
                // The field indexes follow the column order of the SELECT *, which is that of the
                // table definition above; reordering the columns means renumbering these calls.
                rows->SetField(0, 3);
                // A running number without gaps or repeats: phi 0, theta 180 gives 180, phi 1,
                // theta 0 gives 181, and the last row gets 181 * 360 + 180 = 65,340.
                rows->SetField(1, 181 * phi + theta);
                rows->SetField(2, static_cast<float>(phi));
                rows->SetField(3, static_cast<float>(theta));
                rows->SetField(4, static_cast<float>(theta) / 180.0f);
                rows->Update();
            }
        }
        transaction.Commit();
    }
    database->Close();
    state.SetLabel("65,341 rows, target < 3 s");
}
BENCHMARK(BM_AddPatternRowsThroughARecordset)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace vorlanta
