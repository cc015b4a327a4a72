#include "calc/LimitsFile.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/db/Database.h"

namespace vorlanta {

using db::FieldDef;
using db::FieldType;

namespace {

struct DefaultRow {
    float Fre; // MHz
    float Lim; // V/m
    float Par1;
};

// Rows that reproduce the built-in ICNIRP field levels band for band.
const DefaultRow kOccupationalRows[] = {
    {0.000001f, 0.0f, 0.0f},    {0.000008f, 20000.0f, 0.0f}, {0.000025f, 20000.0f, 0.0f},
    {0.00082f, 0.5f, -1.0f},    {0.065f, 610.0f, 0.0f},      {1.0f, 610.0f, 0.0f},
    {10.0f, 610.0f, -1.0f},     {400.0f, 61.0f, 0.0f},       {2000.0f, 3.0f, 0.5f},
    {1000000.0f, 137.0f, 0.0f},
};

const DefaultRow kPublicRows[] = {
    {0.000001f, 0.0f, 0.0f}, {0.000008f, 10000.0f, 0.0f}, {0.000025f, 10000.0f, 0.0f},
    {0.0008f, 0.25f, -1.0f}, {0.003f, 0.25f, -1.0f},      {0.15f, 87.0f, 0.0f},
    {1.0f, 87.0f, 0.0f},     {10.0f, 87.0f, -0.5f},       {400.0f, 28.0f, 0.0f},
    {2000.0f, 1.375f, 0.5f}, {1000000.0f, 61.0f, 0.0f},
};

db::TableDef LimitTableDef(const QString& name) {
    const auto single = [](const char* field) {
        return FieldDef{QString::fromLatin1(field), FieldType::Single, 0, true};
    };
    return db::TableDef{name,
                        {single("Fre"), single("Lim"),
                         FieldDef{QStringLiteral("Fun"), FieldType::Integer, 0, true}, single("Par1"),
                         single("Par2"), single("Par3"), single("Par4"), single("Par5"), single("Par6"),
                         single("Par7"), single("Par8")},
                        {}};
}

template <std::size_t N>
void AddDefaultRows(db::Database& database, const QString& table, const DefaultRow (&rows)[N]) {
    auto recordset = database.OpenTable(table);
    for (const DefaultRow& row : rows) {
        recordset->AddNew();
        recordset->SetField(QStringLiteral("Fre"), row.Fre);
        recordset->SetField(QStringLiteral("Lim"), row.Lim);
        recordset->SetField(QStringLiteral("Par1"), row.Par1);
        recordset->SetField(QStringLiteral("Fun"), 0);
        recordset->Update();
    }
}

// True for the value types in which a database number arrives; text, bytes and flags are not numbers.
bool IsNumberType(const db::Value& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// One limit table of an open limits file, in ascending Fre (rows of equal Fre in stored order).
std::vector<LimitRow> ReadLimitTable(db::Database& database, const QString& table) {
    if (!database.HasTable(table))
        throw Error(QStringLiteral("Cannot find the input table or query '%1'.").arg(table));
    auto recordset =
        database.OpenRecordset(QStringLiteral("SELECT *  FROM %1  ORDER BY Fre, rowid ;").arg(table));
    if (recordset->FieldCount() < 5)
        throw Error(QStringLiteral("The limits table '%1' has fewer than five fields.").arg(table));
    const auto number = [&](int row, int position, bool emptyIsZero) {
        const db::Value value = recordset->Field(position);
        const auto failure = [&](const char* what) {
            return Error(QStringLiteral("The limits table '%1' %2 in field '%3' of row %4.")
                             .arg(table, QLatin1String(what),
                                  recordset->FieldNames()[static_cast<std::size_t>(position)])
                             .arg(row + 1));
        };
        if (!value.isValid() || value.isNull()) {
            if (emptyIsZero)
                return 0.0f;
            throw failure("has no value");
        }
        // Only a stored number counts: text, even text that reads as a number, is damage.
        if (!IsNumberType(value))
            throw failure("has a value that is not a number");
        const double converted = value.toDouble();
        if (!std::isfinite(converted) || std::fabs(converted) > std::numeric_limits<float>::max())
            throw failure("has a number too large for single precision");
        return static_cast<float>(converted);
    };
    std::vector<LimitRow> rows;
    for (int row = 0; !recordset->IsEof(); ++row) {
        LimitRow limit;
        limit.Fre = number(row, 0, false);
        limit.Lim = number(row, 1, false);
        limit.Fun = number(row, 2, false);
        limit.Par1 = number(row, 3, false);
        limit.Par2 = number(row, 4, true); // only Par2 may be empty
        rows.push_back(limit);
        recordset->MoveNext();
    }
    return rows;
}

} // namespace

std::filesystem::path DefaultLimitsFilePath(const std::filesystem::path& workingDirectory) {
    return workingDirectory / kUserLimitsFileName;
}

void CreateUserLimitsFile(const std::filesystem::path& target, const QString& password) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
        throw Error(QStringLiteral("Database already exists."));

    // Built under a temporary name and moved into place whole: a half-built UserLimits.def never exists.
    const std::filesystem::path built = files::TemporaryBeside(target);
    try {
        const auto database =
            db::Database::Create(built, QString::fromLatin1(db::kGeneralLocale), password, target);
        try {
            db::Transaction transaction(*database);
            database->CreateTable(LimitTableDef(QString::fromLatin1(kPublicLimitTableName)));
            database->CreateTable(LimitTableDef(QString::fromLatin1(kOccupationalLimitTableName)));
            AddDefaultRows(*database, QString::fromLatin1(kOccupationalLimitTableName), kOccupationalRows);
            AddDefaultRows(*database, QString::fromLatin1(kPublicLimitTableName), kPublicRows);
            transaction.Commit();
        } catch (...) {
            database->Close();
            throw;
        }
        database->Close();
        files::MoveIntoPlace(built, target);
    } catch (...) {
        files::RemoveTemporary(built);
        throw;
    }
}

void LoadLimitTables(LimitsInForce& limits, const std::filesystem::path& path, const QString& password) {
    std::vector<LimitRow> publicRows;
    std::vector<LimitRow> occupationalRows;
    {
        // Read-only: a journal beside the file (perhaps of another file of that name) is refused, never
        // played back. Shares the connection when the file is open already (the limits editor), and
        // leaves it open then.
        const auto database = db::Database::OpenReadOnly(path, password);
        publicRows = ReadLimitTable(*database, QString::fromLatin1(kPublicLimitTableName));
        occupationalRows = ReadLimitTable(*database, QString::fromLatin1(kOccupationalLimitTableName));
    }
    // Only a load that read both tables whole replaces what is in force.
    limits.PublicLimitRows = static_cast<int>(publicRows.size());
    limits.OccupationalLimitRows = static_cast<int>(occupationalRows.size());
    limits.PublicLimitTable = std::move(publicRows);
    limits.OccupationalLimitTable = std::move(occupationalRows);
}

void ValidateLimitsFile(const std::filesystem::path& path, const QString& password) {
    LimitsInForce scratch;
    try {
        LoadLimitTables(scratch, path, password);
    } catch (const Error& error) {
        throw Error(QStringLiteral("The file %1 is not a readable limits file: %2")
                        .arg(files::PathText(path), error.description()));
    }
}

} // namespace vorlanta
