#include "project/ProjectUpgrade.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "patterns/PatternFileFormat.h"
#include "patterns/PatternLoading.h"
#include "platform/Files.h"
#include "platform/db/Database.h"
#include "project/ProjectFile.h"
#include "project/ProjectSession.h"
#include "project/SourceRows.h"

namespace vorlanta {

namespace {

using db::FieldDef;
using db::FieldType;

constexpr int kCutPoints = 361;
constexpr int kThetaPoints = 181;
constexpr int kAntennaNameSize = 100; // Antena_name is Text(100)
// Point rows per INSERT statement: five parameters each, well below the engine's limit of parameters.
constexpr int kPointRowsPerStatement = 150;

using files::PathText;

using files::PathOf;

QString LastComponent(const QString& name) {
    return files::LastNameComponent(name);
}

FieldDef TextField(const char* name, int size) {
    return FieldDef{QString::fromLatin1(name), FieldType::Text, size, true};
}

// The line-row table that the oldest releases kept beside the sources: a copy of the source fields.
db::TableDef OlderLineRowTable() {
    db::TableDef table{
        QStringLiteral("Systems2"),
        {TextField("Systemname", 20), TextField("Description", 1), TextField("TypeSystem", 25)},
        {}};
    for (const SourceField& field : SourceFields())
        if (field.inOldestLineRows)
            table.fields.push_back(field.def);
    return table;
}

// The first `count` fields of a table of the current layout, under its name.
db::TableDef LeadingFields(const char* table, int count) {
    const db::TableDef& current = ProjectTableDef(QString::fromLatin1(table));
    db::TableDef leading{current.name, {}, {}};
    leading.fields.assign(current.fields.begin(), current.fields.begin() + count);
    return leading;
}

// Appends to `table` the fields of its current layout from position `from` to `to` (inclusive).
void AppendCurrentFields(db::Database& database, const char* table, int from, int to) {
    const db::TableDef& current = ProjectTableDef(QString::fromLatin1(table));
    for (int position = from; position <= to; ++position)
        database.AppendField(current.name, current.fields[static_cast<std::size_t>(position)]);
}

[[noreturn]] void MissingTable(const QString& path, const char* table) {
    throw Error(QStringLiteral("The file '%1' is not a project file: it has no table '%2'.")
                    .arg(path, QLatin1String(table)));
}

bool IsProjectTable(const QString& name) {
    for (const db::TableDef& table : ProjectTableDefs())
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The calculation line that an oldest-layout project keeps in its companion file: the start, end and
// step of the distances along the line (m), from the OdlPoziom of the companion's Systems rows in stored
// order. No rows: all 0; one row: start = end, step 0.
struct CompanionLine {
    float from = 0.0f;
    float to = 0.0f;
    float step = 0.0f;
};

float SingleOrZero(const db::Value& value) {
    return value.isNull() ? 0.0f : value.toFloat();
}

CompanionLine ReadCompanionLine(const std::filesystem::path& companion, const QString& password) {
    CompanionLine line;
    // Only read: a companion is never changed, and a journal beside it is refused rather than played back.
    auto database = db::Database::OpenReadOnly(companion, password);
    try {
        auto rows = database->OpenTable(QStringLiteral("Systems"));
        const int count = rows->RecordCount();
        if (count > 0) {
            rows->MoveFirst();
            line.from = SingleOrZero(rows->Field(QStringLiteral("OdlPoziom")));
            line.to = line.from;
            if (count > 1) {
                rows->MoveNext();
                line.step = static_cast<float>(
                    static_cast<double>(SingleOrZero(rows->Field(QStringLiteral("OdlPoziom")))) - line.from);
                rows->MoveLast();
                line.to = SingleOrZero(rows->Field(QStringLiteral("OdlPoziom")));
            }
        }
        rows.reset();
        database->Close();
    } catch (const Error& error) {
        database->Close();
        const QString shown = PathText(companion);
        if (error.description().contains(shown))
            throw;
        throw Error(
            QStringLiteral("The companion file '%1' cannot be read: %2").arg(shown, error.description()));
    }
    return line;
}

// An oldest-layout file: the line settings, from the companion file and the first source, and the older
// line-row table.
void AddGeneralDataToOldestLayout(db::Database& database, const QString& path,
                                  const ProjectUpgradeParts& parts) {
    CompanionLine line;
    const QString companionName = CompanionFileName(path);
    if (!companionName.isEmpty()) {
        const std::filesystem::path companion = parts.workingDirectory / companionName.toStdString();
        std::error_code ec;
        if (std::filesystem::is_regular_file(companion, ec))
            line = ReadCompanionLine(companion, parts.password);
    }
    float height = 0.0f;
    {
        auto sources = database.OpenTable(QStringLiteral("Systems"));
        if (sources->RecordCount() > 0) {
            sources->MoveFirst();
            height = SingleOrZero(sources->Field(QStringLiteral("hodb")));
        }
    }
    database.CreateTable(LeadingFields("GeneralData", 8));
    database.Execute(
        QStringLiteral("INSERT INTO GeneralData (PointHeight, PointFrom, PointTo, PointStep, Pkt1X, "
                       "Pkt1Y, Pkt2X, Pkt2Y) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {height, line.from, line.to, line.step, 0.0f, 0.0f, 0.0f, 1.0f});
    database.CreateTable(OlderLineRowTable());
}

// GeneralData of 8, 9 or 11 fields gains the fields of the later releases, with their values in the
// project's row. True when it added any.
bool CompleteGeneralData(db::Database& database, const QString& path) {
    if (!database.HasTable(QStringLiteral("GeneralData")))
        MissingTable(path, "GeneralData");
    auto setInRow = [&](const std::vector<std::pair<const char*, db::Value>>& values) {
        auto row = database.OpenTable(QStringLiteral("GeneralData"));
        if (row->RecordCount() == 0)
            throw Error(
                QStringLiteral("The file '%1' is not a project file: its table 'GeneralData' has no row.")
                    .arg(path));
        row->MoveFirst();
        row->Edit();
        for (const auto& [field, value] : values)
            row->SetField(QString::fromLatin1(field), value);
        row->Update();
    };
    const QString general = QStringLiteral("GeneralData");
    const int before = database.FieldCount(general);
    if (database.FieldCount(general) == 8) {
        AppendCurrentFields(database, "GeneralData", 8, 8);
        setInRow({{"LimitsFile", QString(QLatin1String(""))}});
    }
    if (database.FieldCount(general) == 9) {
        AppendCurrentFields(database, "GeneralData", 9, 10);
        setInRow({{"GeoN", 51.477}, {"GeoE", 0.0}});
    }
    if (database.FieldCount(general) == 11) {
        AppendCurrentFields(database, "GeneralData", 11, 12);
        setInRow({{"SqDim", 100.0}, {"StCal", 1.0}});
    }
    return database.FieldCount(general) != before;
}

// Systems of an earlier release gains the source fields from its count on; its sources keep them empty.
// True when it gained any.
bool CompleteSourceFields(db::Database& database, const QString& path) {
    if (!database.HasTable(QStringLiteral("Systems")))
        MissingTable(path, "Systems");
    const int count = database.FieldCount(QStringLiteral("Systems"));
    for (const int release : {27, 28, 30, 33, 34, 35}) {
        if (count == release) {
            AppendCurrentFields(database, "Systems", count, 35);
            return true;
        }
    }
    return false;
}

bool IsOrderIndex(const db::IndexDef& present, const db::IndexDef& kolejka) {
    return present.name.compare(kolejka.name, Qt::CaseInsensitive) == 0 && !present.unique &&
           !present.primary && present.fields.size() == 1 &&
           present.fields.front().compare(kolejka.fields.front(), Qt::CaseInsensitive) == 0;
}

// The order index. One that is as it should be is kept (the engine keeps an index whole with its table,
// so building it anew would change nothing but the file); any other named Kolejka is built anew.
// Sources of a release that had no index get their order numbers first. True when anything changed.
bool RebuildOrderIndex(db::Database& database) {
    const QString systems = QStringLiteral("Systems");
    const db::IndexDef& kolejka = ProjectTableDef(systems).indexes.front();
    const std::vector<db::IndexDef> present = database.TableDefinition(systems).indexes;
    if (!present.empty()) {
        for (const db::IndexDef& index : present)
            if (IsOrderIndex(index, kolejka))
                return false;
        database.DropIndex(systems, kolejka.name);
    } else {
        auto rows = database.OpenTable(systems);
        int order = 0;
        if (rows->RecordCount() > 0) {
            for (rows->MoveFirst(); !rows->IsEof(); rows->MoveNext()) {
                rows->Edit();
                rows->SetField(QStringLiteral("Kolejnosc"), ++order);
                rows->Update();
            }
        }
    }
    database.CreateIndex(systems, kolejka);
    return true;
}

// The pattern tables of a release that had none (or only one of them), and the pattern frequency of
// one that had no Frequency: 0 in the first header row, none in the others. True when anything changed.
bool CompletePatternTables(db::Database& database) {
    bool changed = false;
    for (const char* table : {"HRP_VRP_header", "HRP_VRP"}) {
        if (!database.HasTable(QString::fromLatin1(table))) {
            database.CreateTable(ProjectTableDef(QString::fromLatin1(table)));
            changed = true;
        }
    }
    const QString header = QStringLiteral("HRP_VRP_header");
    if (database.FieldCount(header) == 7) {
        AppendCurrentFields(database, "HRP_VRP_header", 7, 7);
        auto rows = database.OpenTable(header);
        if (rows->RecordCount() > 0) {
            rows->MoveFirst();
            rows->Edit();
            rows->SetField(QStringLiteral("Frequency"), 0.0f);
            rows->Update();
        }
        changed = true;
    }
    return changed;
}

struct PointRow {
    float hrpAngle;
    float vrpAngle;
    float value;
};

// The point rows of the pattern `pattern` holds, in Kol_rek order: a two-cut pattern's vertical cut then
// its horizontal cut (722 rows), or a three-dimensional pattern PHI by PHI (65,341 rows).
std::vector<PointRow> PatternPointRows(const PatternMemory& pattern, bool twoCut) {
    std::vector<PointRow> rows;
    if (twoCut) {
        rows.reserve(2 * kCutPoints);
        for (int k = 0; k < kCutPoints; ++k)
            rows.push_back({0.0f, static_cast<float>(k), pattern.VrpTable()[static_cast<std::size_t>(k)]});
        for (int k = 0; k < kCutPoints; ++k)
            rows.push_back({static_cast<float>(k), 0.0f, pattern.HrpTable()[static_cast<std::size_t>(k)]});
        return rows;
    }
    const Pattern3DRows& table = pattern.Pattern3DTable();
    rows.reserve(static_cast<std::size_t>(kCutPoints) * kThetaPoints);
    for (int phi = 0; phi < kCutPoints; ++phi) {
        const auto& values = table.at(static_cast<std::size_t>(phi)).values;
        for (int theta = 0; theta < kThetaPoints; ++theta)
            rows.push_back({static_cast<float>(phi), static_cast<float>(theta),
                            values[static_cast<std::size_t>(theta)]});
    }
    return rows;
}

void InsertPointRows(db::Database& database, int order, const std::vector<PointRow>& rows) {
    for (std::size_t first = 0; first < rows.size(); first += kPointRowsPerStatement) {
        const std::size_t count = std::min<std::size_t>(kPointRowsPerStatement, rows.size() - first);
        QString sql =
            QStringLiteral("INSERT INTO HRP_VRP (Kol, Kol_rek, HRP_Angle, VRP_Angle, F_value) VALUES ");
        for (std::size_t i = 0; i < count; ++i)
            sql += i == 0 ? QStringLiteral("(?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?)");
        db::Params params;
        params.reserve(count * 5);
        for (std::size_t i = first; i < first + count; ++i) {
            params.push_back(order);
            params.push_back(static_cast<int>(i));
            params.push_back(rows[i].hrpAngle);
            params.push_back(rows[i].vrpAngle);
            params.push_back(rows[i].value);
        }
        database.Execute(sql, params);
    }
}

// Embeds the pattern `pattern` holds under the order number: its header row and point rows, replacing
// any point rows left under that number, in one transaction.
void EmbedPattern(db::Database& database, int order, const PatternMemory& pattern, bool twoCut) {
    const std::vector<PointRow> rows = PatternPointRows(pattern, twoCut);
    db::Transaction transaction(database);
    QString name = pattern.PatternAntennaName.left(kAntennaNameSize);
    if (name.isNull())
        name = QString(QLatin1String(""));
    database.Execute(
        QStringLiteral("INSERT INTO HRP_VRP_header (Kol, Antena_name, Antena_heigth, Antena_gain, "
                       "Horizontal_beam, Vertical_beam, Downtilt, Frequency) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {order, name, pattern.PatternAntennaHeight, pattern.PatternGain(), pattern.PatternHorizontalBeamwidth,
         pattern.PatternVerticalBeamwidth, pattern.PatternDowntilt, pattern.PatternFrequency});
    database.Execute(QStringLiteral("DELETE FROM HRP_VRP WHERE Kol = ?"), {order});
    InsertPointRows(database, order, rows);
    transaction.Commit();
}

struct NamedPattern {
    int order;
    QString fileName;
};

// The sources, in Kolejnosc order, that name a pattern file. A source without an order number is passed
// over: nothing could find its pattern.
std::vector<NamedPattern> NamedPatterns(db::Database& database) {
    std::vector<NamedPattern> named;
    auto sources = database.OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
    if (sources->RecordCount() == 0)
        return named;
    for (sources->MoveFirst(); !sources->IsEof(); sources->MoveNext()) {
        const db::Value file = sources->Field(QStringLiteral("VRPfile"));
        const db::Value order = sources->Field(QStringLiteral("Kolejnosc"));
        if (file.isNull() || file.toString().isEmpty() || order.isNull())
            continue;
        named.push_back({order.toInt(), file.toString()});
    }
    return named;
}

bool HasPatternHeader(db::Database& database, int order) {
    auto headers =
        database.OpenRecordset(QStringLiteral("SELECT count(*) FROM HRP_VRP_header WHERE Kol = ?"), {order});
    return headers->Field(0).toInt() > 0;
}

// Each source whose order number holds no pattern yet gets the pattern of its file, when the file is
// found. Two sources sharing an order number share one embedded pattern: the first one embeds it. True
// when any was embedded.
bool EmbedLibraryPatterns(db::Database& database, const ProjectUpgradeParts& parts) {
    bool embedded = false;
    for (const NamedPattern& source : NamedPatterns(database)) {
        if (HasPatternHeader(database, source.order))
            continue;
        QString name = source.fileName;
        if (!FindPatternFile(name, 0, parts.places))
            continue; // not found: nothing to embed, and nothing to say
        // Not loaded: gone since it was found, or a file that states no readable gain (the source is then
        // reported as without its pattern, and the project file is not rewritten for it).
        if (!LoadPatternFile(name, 0, parts.pattern, parts.texts, parts.places, parts.patternKey))
            continue;
        EmbedPattern(database, source.order, parts.pattern, IsPatternLibraryFileName(name));
        embedded = true;
    }
    return embedded;
}

// Every step on the open copy, in one transaction; then every stored value checked. True when a step
// changed anything.
bool UpgradeCopy(db::Database& database, const QString& path, const ProjectUpgradeParts& parts) {
    db::Transaction transaction(database);

    bool onlySources = database.HasTable(QStringLiteral("Systems"));
    for (const QString& table : database.TableNames())
        onlySources = onlySources && (!IsProjectTable(table) ||
                                      table.compare(QLatin1String("Systems"), Qt::CaseInsensitive) == 0);
    bool changed = onlySources;
    if (onlySources)
        AddGeneralDataToOldestLayout(database, path, parts);
    changed = CompleteGeneralData(database, path) || changed;
    if (!database.HasTable(QStringLiteral("Systems2")))
        MissingTable(path, "Systems2");
    changed = CompleteSourceFields(database, path) || changed;
    changed = RebuildOrderIndex(database) || changed;
    changed = CompletePatternTables(database) || changed;
    changed = EmbedLibraryPatterns(database, parts) || changed;

    // A file that would not open as a project, or one that a save could not write again, is never
    // changed and never opened.
    CheckProjectLayout(database, PathOf(path));
    CheckProjectValues(database, PathOf(path));
    transaction.Commit();
    return changed;
}

} // namespace

QString CompanionFileName(const QString& projectPath) {
    const QString name = LastComponent(projectPath);
    const QLatin1String extension(".exp");
    if (!name.endsWith(extension, Qt::CaseInsensitive))
        return QString();
    return name.left(name.size() - extension.size()) + QStringLiteral(".sxp");
}

UpgradedProjectFile::UpgradedProjectFile(const QString& path, const ProjectUpgradeParts& parts,
                                         const std::filesystem::path& copyFolder)
    : path_(path), target_(PathOf(path)) {
    std::error_code ec;
    // The file a link names is the one brought up to date; the link stays a link.
    if (std::filesystem::is_symlink(target_, ec)) {
        const std::filesystem::path resolved = std::filesystem::canonical(target_, ec);
        if (!ec)
            target_ = resolved;
    }
    keptTime_ = files::ModificationTimeSeconds(target_);

    // The file itself is only read here.
    const std::filesystem::path copy = files::TemporaryBeside(copyFolder / target_.filename());
    try {
        files::CopyClosedDatabase(target_, copy, false);
    } catch (const files::FileError& error) {
        if (!error.description().contains(PathText(copy)))
            throw;
        throw Error(
            QStringLiteral("The file '%1' cannot be opened: no copy of it can be written in '%2' (%3).")
                .arg(path, PathText(copyFolder), error.reason()));
    }
    copy_ = copy;

    try {
        auto database = db::Database::Open(copy_, parts.password, PathOf(path));
        try {
            changed_ = UpgradeCopy(*database, path, parts);
        } catch (...) {
            database->Close();
            throw;
        }
        database->Close();
    } catch (...) {
        db::Database::CloseFile(copy_);
        files::RemoveTemporary(copy_);
        copy_.clear();
        throw;
    }
}

UpgradedProjectFile::~UpgradedProjectFile() {
    if (!copy_.empty()) {
        db::Database::CloseFile(copy_);
        files::RemoveTemporary(copy_);
    }
    if (!staged_.empty() && !committed_)
        files::RemoveTemporary(staged_);
}

void UpgradedProjectFile::Stage() {
    if (!changed_ || !staged_.empty() || copy_.empty())
        return;
    db::Database::CloseFile(copy_);
    const std::filesystem::path staged = files::TemporaryBeside(target_);
    try {
        files::CopyClosedDatabase(copy_, staged, false);
    } catch (const files::FileError& error) {
        throw Error(QStringLiteral("The file '%1' cannot be brought up to date: no copy of it can be written "
                                   "beside it (%2).")
                        .arg(path_, error.reason().isEmpty() ? error.description() : error.reason()));
    }
    staged_ = staged;
    std::error_code ec;
    const auto permissions = std::filesystem::status(target_, ec).permissions();
    if (!ec)
        std::filesystem::permissions(staged_, permissions, ec);
}

void UpgradedProjectFile::MoveCopyTo(const std::filesystem::path& place) {
    if (copy_.empty())
        throw Error(QStringLiteral("Object invalid or no longer set."));
    Stage();
    db::Database::CloseFile(copy_);
    if (db::Database::IsFileOpen(place))
        throw files::FileError(
            QStringLiteral("The file '%1' is in use and cannot be replaced now.").arg(PathText(place)),
            QStringLiteral("the file is in use"));
    // A journal of an earlier file of that name must not be played back into this one.
    std::filesystem::path journal = place;
    journal += "-journal";
    std::error_code ec;
    std::filesystem::remove(journal, ec);
    const std::filesystem::path copy = copy_;
    copy_.clear(); // renamed, or removed by the failed rename
    files::ReplaceWith(copy, place);
}

void UpgradedProjectFile::Commit() {
    if (committed_)
        return;
    Stage();
    committed_ = true;
    if (staged_.empty())
        return;                           // nothing changed: the file is neither written nor replaced
    files::ReplaceWith(staged_, target_); // on failure the file stays as it was and the copy is removed
    if (keptTime_)
        files::SetFileTimes(target_, *keptTime_);
}

void UpgradeProjectFile(const QString& path, const ProjectUpgradeParts& parts) {
    UpgradedProjectFile upgraded(path, parts, PathOf(path).parent_path());
    upgraded.Commit();
}

} // namespace vorlanta
