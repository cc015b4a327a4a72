/*
 * Opens a project's working copy, proves that it has the expected tables, fields and index, and
 * then serves as the single path for reading and writing its rows. Binding closes what was open,
 * checks the layout and only then opens the recordsets; the accessors refuse to work until that
 * has succeeded. The current row of the Systems recordset is shared state: source edits act on it,
 * and the commands that walk or copy sources move it. Edits go through one edit-or-cancel helper,
 * and the user's edits set the unsaved-changes flag only after the row was updated. Line results
 * sit in a separate recordset, bound on demand for the current source, while a line run replaces
 * the whole table through a prepared statement.
 */
#include "project/ProjectSession.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "calc/SourceRules.h"
#include "project/ProjectFile.h"
#include "project/SourceRows.h"

namespace vorlanta {

namespace {

// The value the calculation stored for a field it writes (an antenna size it writes is never empty).
db::Value ComputedValue(const SourceRecord& source, const SourceField& field) {
    // An optional number without a value is written as 0 here, whereas WriteSource passes the same
    // field through SourceFieldValue and so can store it as no value.
    if (field.optionalNumber)
        return db::Value((source.*field.optionalNumber).value_or(0.0f));
    return SourceFieldValue(source, field);
}

// Lets the line point code pass over fields that an older Systems2 lacks instead of asking the
// recordset for an unknown name. The names are scanned on each call, without regard to case.
bool HasField(const db::Recordset& recordset, const QString& name) {
    for (const QString& field : recordset.FieldNames())
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

float SingleOrZero(const db::Value& value) {
    return value.isNull() ? 0.0f : value.toFloat();
}

// Keeps Null apart from a stored empty text: Null gives a null QString, for which isNull() is
// true.
QString TextOrNull(const db::Value& value) {
    return value.isNull() ? QString() : value.toString();
}

// Being noreturn, it lets the layout checks go on after the call as if the condition held.
[[noreturn]] void NotAProject(const std::filesystem::path& shownPath, const QString& reason) {
    throw Error(QStringLiteral("The file '%1' is not a project file: %2")
                    .arg(QString::fromStdString(shownPath.string()), reason));
}

// Why a stored value does not fit its field, in the user's words.
QString WhyUnfit(const db::FieldDef& field, const db::Value& stored) {
    const int type = stored.typeId();
    // Tested before the field type, because the messages further down print the value as text or
    // as a number.
    if (type == QMetaType::QByteArray)
        return QStringLiteral("it holds binary data");
    // Judges the type the value was stored with, not the declared type of the field: a number
    // field can turn out to hold a text.
    const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
    switch (field.type) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        // Binary data is already ruled out, so length is the one reason left to give for a text
        // field.
        return QStringLiteral("its text is longer than the %1 characters the field holds").arg(field.size);
    case db::FieldType::Byte:
    case db::FieldType::Integer:
    case db::FieldType::Long:
        if (!number)
            return QStringLiteral("it holds the text \"%1\" where a whole number belongs")
                .arg(stored.toString().left(40));
        // Tells a fraction from a number out of range: 2.5 truncates to 2 and is reported as not
        // whole, while 300.0 equals its truncated value and falls through to the range message.
        if (type == QMetaType::Double && stored.toDouble() != std::trunc(stored.toDouble()))
            return QStringLiteral("it holds %1 where a whole number belongs")
                .arg(stored.toDouble(), 0, 'g', 15);
        return QStringLiteral("the number %1 is beyond what the field holds").arg(stored.toString());
    default:
        if (!number)
            return QStringLiteral("it holds the text \"%1\" where a number belongs")
                .arg(stored.toString().left(40));
        return QStringLiteral("the number %1 is beyond what the field holds")
            .arg(stored.toDouble(), 0, 'g', 15);
    }
}

// The text of a stored value when it is a name that fits a Text(20) field, else "".
QString NameOf(const db::Value& value) {
    // A Null or binary value has none of these types and gives "", which callers take as no
    // readable name. Numbers are accepted because a name such as 12 may be stored as one.
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Int &&
        value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Double)
        return QString();
    const QString name = value.toString();
    // An overlong name is dropped, not cut, so the message falls back to the order number or to a
    // general phrase.
    return name.size() <= 20 ? name : QString();
}

// The part of the project a row of `table` belongs to, as the user knows it: the source by its name (or
// its order number), the general data.
QString RowOwner(db::Database& database, const QString& table, qint64 rowid) {
    // Pattern rows carry only an order number in Kol, so the name has to be looked up in Systems.
    // When no source has that number, or its name is unreadable, the number itself is reported; a
    // value that is not an Int gives "".
    const auto sourceByOrder = [&](const db::Value& order) -> QString {
        if (order.typeId() == QMetaType::Int) {
            // The index on Kolejnosc is not unique, so several sources may share a number;
            // ordering by rowid with LIMIT 1 makes the choice definite.
            auto source = database.OpenRecordset(
                QStringLiteral(
                    "SELECT \"System name\" FROM Systems WHERE Kolejnosc = ? ORDER BY rowid LIMIT 1"),
                {order});
            if (source->RecordCount() > 0) {
                const QString name = NameOf(source->Field(0));
                if (!name.isEmpty())
                    return QStringLiteral("source \"%1\"").arg(name);
            }
            return QStringLiteral("the source with order number %1").arg(order.toInt());
        }
        return QString();
    };
    // The field and table names are put into the SQL text, as identifiers cannot be bound, so pass
    // only fixed names here; the rowid is bound. A row that is not found gives an empty value,
    // which the callers treat as unreadable.
    const auto field = [&](const char* name) {
        auto row = database.OpenRecordset(
            QStringLiteral("SELECT \"%1\" FROM %2 WHERE rowid = ?").arg(QLatin1String(name), table), {rowid});
        return row->RecordCount() > 0 ? row->Field(0) : db::Value();
    };
    if (table == QLatin1String("GeneralData"))
        return QStringLiteral("the project's general data");
    if (table == QLatin1String("Systems")) {
        const QString name = NameOf(field("System name"));
        if (!name.isEmpty())
            return QStringLiteral("source \"%1\"").arg(name);
        // Reached only when the name is unusable: the order number is the next best way for the
        // user to find the source.
        const db::Value order = field("Kolejnosc");
        if (order.typeId() == QMetaType::Int)
            return QStringLiteral("the source with order number %1").arg(order.toInt());
        return QStringLiteral("a source without a readable name");
    }
    if (table == QLatin1String("Systems2")) {
        const QString name = NameOf(field("Systemname"));
        return name.isEmpty() ? QStringLiteral("the line results of a source without a readable name")
                              : QStringLiteral("the line results of source \"%1\"").arg(name);
    }
    // The two tables left are the pattern header and the pattern points, both of which refer to
    // their source through Kol.
    const QString owner = sourceByOrder(field("Kol"));
    return owner.isEmpty() ? QStringLiteral("an embedded pattern without a readable order number")
                           : QStringLiteral("the embedded pattern of %1").arg(owner);
}

// One edit of the recordset's current row: the writes and the update, or nothing (the edit is cancelled
// and the failure goes on to the caller).
void EditRow(db::Recordset& row, const std::function<void(db::Recordset&)>& write) {
    // Edit() stands outside the try block: if it fails, no edit was begun and there is nothing to
    // cancel.
    row.Edit();
    try {
        write(row);
        row.Update();
    } catch (...) {
        // The failure may come from the writes or from Update itself, so the edit is cancelled
        // only if it is still pending. The bare throw then passes on the original exception, not a
        // copy.
        if (row.editMode() != db::Recordset::EditMode::None)
            row.CancelUpdate();
        throw;
    }
}

} // namespace

// Tables are taken in layout order and the first unfit value ends the check, so the user is told
// of one problem at a time.
void CheckProjectValues(db::Database& database, const std::filesystem::path& shownPath) {
    for (const db::TableDef& table : ProjectTableDefs()) {
        const auto unfit = database.FirstUnfitValue(table.name, table.fields);
        if (!unfit)
            continue;
        // The reported field number counts within the list handed to FirstUnfitValue, which is
        // this same table.fields, so it can index it directly.
        const db::FieldDef& field = table.fields[static_cast<std::size_t>(unfit->field)];
        throw Error(QStringLiteral("The file '%1' cannot be opened: %2 holds in the field '%3' a value that "
                                   "could not be saved again (%4).")
                        .arg(QString::fromStdString(shownPath.string()),
                             RowOwner(database, table.name, unfit->rowid), field.name,
                             WhyUnfit(field, unfit->stored)));
    }
}

void CheckProjectLayout(db::Database& database, const std::filesystem::path& shownPath) {
    for (const db::TableDef& expected : ProjectTableDefs()) {
        if (!database.HasTable(expected.name))
            NotAProject(shownPath, QStringLiteral("it has no table '%1'.").arg(expected.name));
        const db::TableDef actual = database.TableDefinition(expected.name);
        // Systems must match by position: two swapped fields fail even though both names exist. In
        // either mode extra fields are accepted; in Systems they have to follow the expected ones,
        // since one in between would shift the rest.
        const bool byPosition = expected.name == QLatin1String("Systems");
        for (std::size_t i = 0; i < expected.fields.size(); ++i) {
            const QString& name = expected.fields[i].name;
            bool found = false;
            if (byPosition)
                found =
                    i < actual.fields.size() && actual.fields[i].name.compare(name, Qt::CaseInsensitive) == 0;
            else
                for (const db::FieldDef& field : actual.fields)
                    found = found || field.name.compare(name, Qt::CaseInsensitive) == 0;
            if (!found)
                NotAProject(shownPath,
                            QStringLiteral("the table '%1' has no field '%2'%3.")
                                .arg(expected.name, name,
                                     byPosition ? QStringLiteral(" at position %1").arg(i) : QString()));
        }
        // Only the presence of an index of that name is checked, not which fields it covers.
        for (const db::IndexDef& index : expected.indexes) {
            bool found = false;
            for (const db::IndexDef& present : actual.indexes)
                found = found || present.name.compare(index.name, Qt::CaseInsensitive) == 0;
            if (!found)
                NotAProject(
                    shownPath,
                    QStringLiteral("the table '%1' has no index '%2'.").arg(expected.name, index.name));
        }
    }
    // Comes after the loop, which has already shown that the table exists. Bind relies on this row
    // when it moves to the first one without asking for a count.
    auto general = database.OpenTable(QStringLiteral("GeneralData"));
    if (general->RecordCount() == 0)
        NotAProject(shownPath, QStringLiteral("its table 'GeneralData' has no row."));
}

SourceRecord ReadSourceRecord(const db::Recordset& systems) {
    SourceRecord source;
    // Values are fetched by name, so the record does not depend on the column order of the
    // recordset.
    for (const SourceField& field : SourceFields())
        SetSourceFieldValue(source, field, systems.Field(field.def.name));
    return source;
}

GeneralDataRecord ReadGeneralDataRecord(const db::Recordset& generalData) {
    GeneralDataRecord general;
    general.PointHeight = SingleOrZero(generalData.Field(QStringLiteral("PointHeight")));
    general.Pkt1X = SingleOrZero(generalData.Field(QStringLiteral("Pkt1X")));
    general.Pkt1Y = SingleOrZero(generalData.Field(QStringLiteral("Pkt1Y")));
    general.Pkt2X = SingleOrZero(generalData.Field(QStringLiteral("Pkt2X")));
    general.Pkt2Y = SingleOrZero(generalData.Field(QStringLiteral("Pkt2Y")));
    return general;
}

ProjectSession::ProjectSession(ProjectState& project) : project_(project) {}

ProjectSession::~ProjectSession() {
    Release();
}

void ProjectSession::Bind(const std::filesystem::path& workingCopy, const QString& password,
                          const std::filesystem::path& shownPath) {
    // The old holders go first, so a failed Bind leaves no project open, not the previous one.
    Release();
    workingCopy_ = workingCopy;
    try {
        database_ = db::Database::Open(workingCopy, password, shownPath);
        // Checked before any recordset is opened, so a foreign file is reported as not being a
        // project and does not fail later on a missing table or index.
        CheckProjectLayout(*database_, shownPath);
        // Opened through Kolejka, so positions follow Kolejnosc, not the order in which rows were
        // stored.
        systems_ = database_->OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
        generalData_ = database_->OpenTable(QStringLiteral("GeneralData"));
        generalData_->MoveFirst();
        patternHeaders_ = database_->OpenRecordset(QString::fromLatin1(kPatternHeaderQuery));
        patternPoints_ = database_->OpenRecordset(QString::fromLatin1(kPatternPointQuery));
        // A project without sources is accepted; it simply has no current source, and moving to a
        // first row is skipped.
        if (systems_->RecordCount() > 0)
            systems_->MoveFirst();
    } catch (...) {
        // Drops whatever was opened before the failure, so that IsOpen() is false when the caller
        // sees the exception.
        Release();
        throw;
    }
}

void ProjectSession::Release() {
    // The recordsets are dropped before their connection is closed. The unsaved-changes flag and
    // the line row spans are left as they are, so a caller that binds another file has to reset
    // them itself.
    for (auto* recordset : {&lineResults_, &systems_, &generalData_, &patternHeaders_, &patternPoints_})
        recordset->reset();
    if (database_) {
        database_->Close(); // also for every other holder of this connection
        database_.reset();
    }
}

bool ProjectSession::IsOpen() const {
    // The connection is asked as well, because another holder of the shared handle can close it
    // while this session still has its pointers.
    return database_ && database_->isOpen() && systems_;
}

db::Recordset& ProjectSession::Require(const std::unique_ptr<db::Recordset>& recordset) const {
    // Line results go through here too: with a project open but no line bound, the caller gets
    // this same message.
    if (!IsOpen() || !recordset)
        throw Error(QStringLiteral("No project is open."));
    return *recordset;
}

db::Database& ProjectSession::Database() {
    if (!IsOpen())
        throw Error(QStringLiteral("No project is open."));
    return *database_;
}

db::Recordset& ProjectSession::Systems() {
    return Require(systems_);
}
db::Recordset& ProjectSession::GeneralData() {
    return Require(generalData_);
}
db::Recordset& ProjectSession::PatternHeaders() {
    return Require(patternHeaders_);
}
db::Recordset& ProjectSession::PatternPoints() {
    return Require(patternPoints_);
}

void ProjectSession::RequeryPatterns() {
    PatternHeaders().Requery();
    PatternPoints().Requery();
}

int ProjectSession::RowCount() const {
    return IsOpen() ? systems_->RecordCount() : 0;
}

int ProjectSession::CurrentPosition() const {
    return IsOpen() ? systems_->AbsolutePosition() : -1;
}

void ProjectSession::MoveFirst() {
    Require(systems_).MoveFirst();
}
void ProjectSession::MoveNext() {
    Require(systems_).MoveNext();
}
void ProjectSession::MoveLast() {
    Require(systems_).MoveLast();
}
void ProjectSession::MoveTo(int position) {
    Require(systems_).SetAbsolutePosition(position);
}
bool ProjectSession::IsEof() const {
    // True while no project is open, so a loop that runs until EOF ends at once instead of
    // throwing.
    return !IsOpen() || systems_->IsEof();
}

db::Value ProjectSession::Field(const QString& name) const {
    return Require(systems_).Field(name);
}
db::Value ProjectSession::Field(int position) const {
    return Require(systems_).Field(position);
}

void ProjectSession::EditCurrentSource(const std::function<void(db::Recordset&)>& write) {
    EditRow(Require(systems_), write);
}

void ProjectSession::SetField(const QString& name, const db::Value& value) {
    EditCurrentSource([&](db::Recordset& systems) { systems.SetField(name, value); });
    // Reached only when the update went through; a failed edit throws first and leaves the flag as
    // it was.
    changed_ = true;
}

SourceRecord ProjectSession::CurrentSource() const {
    return ReadSourceRecord(Require(systems_));
}

void ProjectSession::StoreComputedFields(const SourceRecord& source, const PointOutcome& outcome) {
    EditCurrentSource([&](db::Recordset& systems) {
        // The outcome decides field by field: what the calculation did not write is not touched,
        // so a Null there is not turned into 0.
        for (const SourceField& field : SourceFields())
            if (WrittenIn(field.written, outcome))
                systems.SetField(field.def.name, ComputedValue(source, field));
    });
}

void ProjectSession::StoreComputedSourceFields(const SourceRecord& source, const PointOutcome& outcome) {
    EditCurrentSource([&](db::Recordset& systems) {
        // Point fields are left out because at a line point they belong to the Systems2 row, which
        // StoreLinePointFields writes.
        for (const SourceField& field : SourceFields())
            if (!field.pointField && WrittenIn(field.written, outcome))
                systems.SetField(field.def.name, ComputedValue(source, field));
    });
}

void ProjectSession::AddSourceRow(const QString& name, int order) {
    db::Recordset& systems = Require(systems_);
    systems.AddNew();
    // Field 0 is the source's name, the same field BindLineResults reads to find the line rows.
    systems.SetField(0, name);
    for (const SourceField& field : SourceFields())
        if (ZeroInNewSource(field))
            systems.SetField(field.def.name, 0.0f);
    // Set after the loop, so the given order number stands whatever the loop wrote.
    systems.SetField(QStringLiteral("Kolejnosc"), order);
    systems.Update();
}

void ProjectSession::CopySourceRow(int from, const QString& name, int order) {
    db::Recordset& systems = Require(systems_);
    MoveTo(from);
    // The values are gathered while the row at `from` is still current, before AddNew starts the
    // new one. They are held as db::Value, so a Null is copied as Null and not as 0.
    std::vector<std::pair<QString, db::Value>> copied;
    for (const SourceField& field : SourceFields())
        if (CopiedWithSource(field))
            copied.emplace_back(field.def.name, systems.Field(field.def.name));
    systems.AddNew();
    systems.SetField(0, name);
    for (const auto& [field, value] : copied)
        systems.SetField(field, value);
    systems.SetField(QStringLiteral("Kolejnosc"), order);
    systems.Update();
}

void ProjectSession::DeleteCurrentSource() {
    Require(systems_).Delete();
}

bool ProjectSession::RepairEmptyPlacementFields() {
    // The qualification is needed: inside the class the plain name finds this member, which hides
    // the free function of the same name.
    return vorlanta::RepairEmptyPlacementFields(Require(systems_));
}

float ProjectSession::HighestSourceHeight() const {
    if (!IsOpen())
        return 0.0f;
    const db::Recordset& systems = *systems_;
    // The columns are looked up once, and the rows are then read by row and column number, which
    // leaves the current source where it is. A column not found stays -1 and is skipped.
    int hant = -1;
    int hodb = -1;
    const std::vector<QString> names = systems.FieldNames();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (names[static_cast<std::size_t>(i)].compare(QLatin1String("hant"), Qt::CaseInsensitive) == 0)
            hant = i;
        if (names[static_cast<std::size_t>(i)].compare(QLatin1String("hodb"), Qt::CaseInsensitive) == 0)
            hodb = i;
    }
    // Starting from 0 sets the floor: heights of 30, Null and -2 give 30, and a project with only
    // Null or negative heights gives 0.
    float highest = 0.0f;
    for (int row = 0; row < systems.RecordCount(); ++row)
        for (const int field : {hant, hodb})
            if (field >= 0)
                highest = std::max(highest, SingleOrZero(systems.RowField(row, field)));
    return highest;
}

// --- Line results --------------------------------------------------------------------------------------

db::Recordset& ProjectSession::BindLineResults() {
    // Released before anything can fail, so an exception from the query leaves no rows of an
    // earlier source bound.
    ReleaseLineResults();
    const db::Value name = Field(0);
    // A Null name is bound as Null, which equals no row's name. Within the stretch of the table that
    // holds every row of the name the same rows are met in the same (rowid) order, so they sort alike.
    const std::optional<std::pair<qint64, qint64>> span =
        lineRowSpans_ && !name.isNull() ? lineRowSpans_(name.toString()) : std::nullopt;
    // A long line has many rows, of which the grid shows a few: each is read as it is first used.
    constexpr auto kValues = db::Database::RowValues::AtFirstUse;
    // The rowid range only narrows the search and the name still decides: with a span of 5 to 9, a
    // row of another source at 7 is read past but not returned.
    if (span)
        lineResults_ = Database().OpenRecordset(
            QStringLiteral(
                "SELECT * FROM Systems2 WHERE Systemname = ? AND rowid BETWEEN ? AND ? ORDER BY OdlPoziom"),
            {name, db::Value(span->first), db::Value(span->second)}, kValues);
    else
        lineResults_ = Database().OpenRecordset(
            QStringLiteral("SELECT * FROM Systems2 WHERE Systemname = ? ORDER BY OdlPoziom"), {name},
            kValues);
    if (lineResults_->RecordCount() > 0)
        lineResults_->MoveFirst();
    return *lineResults_;
}

void ProjectSession::ReleaseLineResults() {
    lineResults_.reset();
}

int ProjectSession::LineResultsFieldCount() const {
    // Asks the table, not the bound recordset, so it also answers while no line results are bound.
    return IsOpen() ? database_->FieldCount(QStringLiteral("Systems2")) : 0;
}

PointRecord ProjectSession::CurrentLinePoint() const {
    const db::Recordset& points = Require(lineResults_);
    PointRecord point;
    for (const LineRowField& field : LineRowFields()) {
        // A field the table lacks keeps the default of PointRecord.
        if (!HasField(points, field.def.name))
            continue;
        const db::Value value = points.Field(field.def.name);
        if (field.text)
            point.*field.text = TextOrNull(value);
        else
            point.*field.number = SingleOrZero(value);
    }
    return point;
}

void ProjectSession::StoreLinePointFields(const PointFields& point, const PointOutcome& outcome) {
    db::Recordset& points = Require(lineResults_);
    points.Edit();
    // The same edit-or-cancel order as in EditRow, here on the line results. Only number fields
    // are written, so the source name that ties the row to its source stays unchanged.
    try {
        for (const LineRowField& field : LineRowFields())
            if (field.number && WrittenIn(field.written, outcome) && HasField(points, field.def.name))
                points.SetField(field.def.name, point.*field.number);
        points.Update();
    } catch (...) {
        if (points.editMode() != db::Recordset::EditMode::None)
            points.CancelUpdate();
        throw;
    }
}

void ProjectSession::WriteSource(const SourceRecord& source) {
    EditCurrentSource([&](db::Recordset& systems) {
        // Writes all fields whatever their origin, computed ones included, so `source` should be a
        // complete record, such as one from CurrentSource with some values altered.
        for (const SourceField& field : SourceFields())
            systems.SetField(field.def.name, SourceFieldValue(source, field));
    });
    changed_ = true;
}

GeneralDataRecord ProjectSession::General() const {
    return ReadGeneralDataRecord(Require(generalData_));
}

db::Value ProjectSession::GeneralField(const QString& name) const {
    return Require(generalData_).Field(name);
}

void ProjectSession::SetGeneralField(const QString& name, const db::Value& value) {
    EditRow(Require(generalData_), [&](db::Recordset& general) { general.SetField(name, value); });
    changed_ = true;
}

void ProjectSession::ReplaceLineRows(const std::vector<ComputedLineSource>& sources,
                                     const std::function<void()>& afterRows) {
    db::Database& database = Database();
    std::vector<const LineRowField*> fields;
    QStringList names;
    // Both lists are filled in step, so entry i of one describes entry i of the other; the binding
    // below depends on that order.
    for (const LineRowField& field : LineRowFields()) {
        if (field.writtenByRun) {
            fields.push_back(&field);
            names << field.def.name;
        }
    }
    // The old rows go before the first new one is written, so after a failure part way only the
    // caller's rollback brings them back. With no sources the table ends up empty.
    database.Execute(QStringLiteral("DELETE FROM Systems2"));
    // Builds one placeholder per field: three names a, b, c give (a,b,c) VALUES (?,?,?).
    db::PreparedStatement insert(
        database, QStringLiteral("INSERT INTO Systems2 (%1) VALUES (%2)")
                      .arg(names.join(QLatin1Char(',')),
                           QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    int sincePause = 0;
    for (const ComputedLineSource& source : sources) {
        const db::Value name(source.source.SystemName);
        const bool withCuts = source.outcome.storedPointCuts;
        for (const PointRecord& row : source.rows) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const LineRowField& field = *fields[i];
                // Placeholders count from 1, the field list from 0.
                const int index = static_cast<int>(i) + 1;
                // A text field gets the name of the source, not the text held in the row, so the
                // rows match what BindLineResults later searches for.
                if (field.text)
                    insert.Bind(index, name);
                else if (field.written == WrittenBy::WithCuts && !withCuts)
                    insert.BindNull(index);
                else
                    insert.Bind(index, row.*field.number);
            }
            // Every placeholder is bound anew for each row, with Null where there is no value, so
            // nothing carries over from the row before.
            insert.Step();
            // The count runs on across sources: 10000 rows in total call afterRows after row 4096
            // and row 8192, and not again for the remaining 1808.
            if (afterRows && ++sincePause == kLineRowsPerPause) {
                sincePause = 0;
                afterRows();
            }
        }
    }
}

void ProjectSession::StoreLineRunSources(const std::vector<ComputedLineSource>& sources,
                                         float observationHeight, bool storeComputed) {
    db::Recordset& systems = Require(systems_);
    const int count = RowCount();
    // Moves the session's current source along, as StoreComputedFields works on the current row.
    // The position also picks the entry of `sources`, so both must be in the same order.
    for (int position = 0; position < count; ++position) {
        MoveTo(position);
        vorlanta::RepairEmptyPlacementFields(systems);
        // Not repairs: every line row is observed at the line's height, and KierObl is the run's.
        EditRow(systems, [&](db::Recordset& row) {
            row.SetField(QStringLiteral("hodb"), db::Value(observationHeight));
            row.SetField(QStringLiteral("KierObl"), db::Value(0.0f));
        });
        const auto at = static_cast<std::size_t>(position);
        // Sources beyond the end of the list, or without rows, have no last point to store. This
        // comes after the edit above, so where the calculation also writes one of those fields,
        // its value is the one that stays.
        if (storeComputed && at < sources.size() && !sources[at].rows.empty())
            StoreComputedFields(sources[at].source, sources[at].outcome);
    }
}

void ProjectSession::WriteCalculationLine(const CalculationLineFields& line) {
    // All eight values go into one edit, so a failure on one of them cancels the others and the
    // row does not keep half a line.
    EditRow(Require(generalData_), [&](db::Recordset& general) {
        const std::pair<const char*, float> fields[] = {
            {"Pkt1X", line.Pkt1X},         {"Pkt1Y", line.Pkt1Y},
            {"Pkt2X", line.Pkt2X},         {"Pkt2Y", line.Pkt2Y},
            {"PointFrom", line.PointFrom}, {"PointTo", line.PointTo},
            {"PointStep", line.PointStep}, {"PointHeight", line.PointHeight}};
        for (const auto& [name, value] : fields)
            general.SetField(QString::fromLatin1(name), db::Value(value));
    });
    changed_ = true;
}

void ProjectSession::WriteSitePosition(double latitude, double longitude) {
    EditRow(Require(generalData_), [&](db::Recordset& general) {
        // Both coordinates are passed on as doubles, unlike the single-precision values of the
        // calculation line.
        general.SetField(QStringLiteral("GeoN"), db::Value(latitude));
        general.SetField(QStringLiteral("GeoE"), db::Value(longitude));
    });
    changed_ = true;
}

void ProjectSession::WriteGeneral(const GeneralDataRecord& record) {
    // Touches only the five values that GeneralDataRecord carries here; PointFrom, PointTo and
    // PointStep keep what WriteCalculationLine stored.
    EditRow(Require(generalData_), [&](db::Recordset& general) {
        general.SetField(QStringLiteral("PointHeight"), record.PointHeight);
        general.SetField(QStringLiteral("Pkt1X"), record.Pkt1X);
        general.SetField(QStringLiteral("Pkt1Y"), record.Pkt1Y);
        general.SetField(QStringLiteral("Pkt2X"), record.Pkt2X);
        general.SetField(QStringLiteral("Pkt2Y"), record.Pkt2Y);
    });
    changed_ = true;
}

} // namespace vorlanta
