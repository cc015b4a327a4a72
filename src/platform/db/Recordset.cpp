// Table and dynaset recordsets of the database layer.

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <unordered_set>

#include "platform/db/DatabaseInternal.h"

namespace vorlanta::db {

using namespace detail;

namespace {

// A connection's write serial starts at 1: a row with serial 0 has not had its values read yet.
constexpr std::uint64_t kValuesNotRead = 0;

// One cached row. In a snapshot the rowid stays 0 and the row is known only by its place in rows.
// In a table or dynaset the rowid is what Refresh, the writes and the bookmarks use to find the
// row again.
struct Row {
    qint64 rowid = 0;
    // Same order as Impl::fields. Empty while a dynaset opened with RowValues::AtFirstUse has not
    // used the row; Refresh fills it.
    std::vector<Value> values;
    std::uint64_t serial = kValuesNotRead; // the connection's write serial when the values were read
    // The row keeps its slot in rows, so the positions of the others do not shift; reading it
    // fails with RecordDeleted, and Seek skips it.
    bool gone = false;                     // deleted through another recordset or statement
};

// Table comes from OpenTable and is the one kind that may have an index and take Seek. Dynaset is
// a plain single-table SELECT that can be edited. Snapshot is any other query: read-only, and its
// rows are not read again.
enum class Kind { Table, Dynaset, Snapshot };

// Field names are stored and looked up in this form, so "Name" and "NAME" reach the same field.
QString FoldedName(const QString& name) {
    return name.toCaseFolded();
}

[[noreturn]] void FailNoCurrent() {
    Fail(QString::fromLatin1(msg::NoCurrentRecord));
}

// Compares the types as well as the values: the number 1 and the text "1" can match different rows
// in SQLite, so a find cached for one must not answer for the other.
bool SameParams(const Params& a, const Params& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].typeId() != b[i].typeId() || a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

// State behind one Recordset. The rows are loaded in one go by RunSelect and then cached. Each
// write made here raises the connection's writeSerial, and a cached row whose serial differs is
// read again by rowid at its next use. That is how recordsets sharing a connection see each
// other's edits without running their queries again.
struct Recordset::Impl : RecordsetCore {
    std::shared_ptr<Database> owner; // an open recordset keeps its database open
    // Null after Close, which is how db() recognises a closed recordset. Declared before the
    // statements, so that they are destroyed before this reference is let go.
    std::shared_ptr<Database::Impl> connection;
    Kind kind = Kind::Snapshot;
    QString table; // stored table name (table and dynaset recordsets)
    QString selectSql;
    // Empty in the other cases; RunSelect takes a non-empty text as the sign to load rowids only.
    QString rowidSql; // for a dynaset whose values are read as its rows are first used
    Params selectParams;
    std::vector<FieldDef> fields;
    std::vector<bool> typed; // snapshot columns of no known field type are read as stored
    QHash<QString, int> fieldPositions;
    QString indexName;
    // Positions in fields, in the order of the index's own fields; empty without an index. Only
    // OpenTable fills it, and there the values are read at once, so key code never meets a row
    // without values.
    std::vector<int> indexColumns;

    std::vector<Row> rows;
    // While onDeleted is set, this is the index of the row after the deleted one. Deleting B from
    // A, B, C leaves position 1, which is now C, with onDeleted true.
    int position = 0; // -1 BOF, rows.size() EOF
    bool onDeleted = false;
    bool noMatch = false;
    // Rowid of the row last added or changed through this recordset; neither Delete nor Requery
    // touches it.
    std::optional<qint64> lastModified;

    EditMode mode = EditMode::None;
    // Working copy of the record while mode is AddNew or Edit. Field reads from it and SetField
    // writes to it; the cached row changes only in Update.
    std::vector<Value> buffer;
    // One flag per field, set by SetField even when the new value equals the old one.
    std::vector<bool> dirty;

    Statement insertStatement;
    Statement maxRowidStatement;
    Statement deleteStatement;
    Statement refetchStatement;
    // One UPDATE for each combination of edited fields, so that repeated edits of the same fields
    // reuse a prepared statement.
    std::map<std::vector<bool>, Statement> updateStatements;

    // The rowids matching the last find criterion, while nothing was written since.
    QString findCriterion;
    Params findParams;
    // Zero means there is no usable result: the connection's serial starts at 1, so the comparison
    // in Matches cannot succeed.
    std::uint64_t findSerial = 0;
    std::uint64_t loadSerial = 0; // the connection's write serial when the rows were read
    std::unordered_set<qint64> findMatches;

    // Also runs for an Impl whose opening failed before the Recordset constructor registered it;
    // the erase then finds nothing to remove.
    ~Impl() override {
        if (connection)
            connection->recordsets.erase(this);
    }

    // Doubles as the check that the recordset is still open, which is why several methods call it
    // and ignore the result.
    sqlite3* db() const {
        if (!connection)
            Fail(QString::fromLatin1(msg::ObjectClosed));
        return connection->handle();
    }
    bool updatable() const { return kind != Kind::Snapshot; }
    int count() const { return static_cast<int>(rows.size()); }

    // Gives up the prepared statements and any edit in progress. The rows and the position stay,
    // and the statements are prepared again when next needed if the connection is still there.
    void Detach() override {
        insertStatement.reset();
        maxRowidStatement.reset();
        deleteStatement.reset();
        refetchStatement.reset();
        updateStatements.clear();
        mode = EditMode::None;
    }

    // After a rollback the cached rows may hold undone changes, so the query runs again. The
    // current row is found again by rowid; if it is gone, or there was none (BOF, EOF, deleted
    // row), the first row becomes current. Snapshots keep the rows they have.
    void ReloadAfterRollback() override {
        if (!updatable())
            return;
        std::optional<qint64> current;
        if (!onDeleted && position >= 0 && position < count())
            current = rows[position].rowid;
        RunSelect();
        position = 0;
        if (current) {
            for (int i = 0; i < count(); ++i) {
                if (rows[i].rowid == *current) {
                    position = i;
                    break;
                }
            }
        }
    }

    // Runs the query and replaces the cached rows. The position is left to the caller, because
    // only the caller knows whether to go back to a row or to the start; a newly opened recordset
    // starts at 0.
    void RunSelect() {
        sqlite3* handle = db();
        const bool valuesLater = !rowidSql.isEmpty();
        Statement statement = Prepare(handle, valuesLater ? rowidSql : selectSql);
        if (sqlite3_bind_parameter_count(statement.get()) != static_cast<int>(selectParams.size()))
            Fail(QStringLiteral("Wrong number of parameters: the query expects %1, %2 given.")
                     .arg(sqlite3_bind_parameter_count(statement.get()))
                     .arg(selectParams.size()));
        for (std::size_t i = 0; i < selectParams.size(); ++i)
            BindValue(statement.get(), static_cast<int>(i) + 1, selectParams[i]);
        // Filled apart from rows, so that a query failing halfway leaves the old rows in place.
        std::vector<Row> loaded;
        // The SELECTs built for tables and dynasets put rowid in column 0, so field 0 is column 1
        // there; in a snapshot field 0 is column 0.
        const int offset = updatable() ? 1 : 0;
        const std::size_t columns = fields.size();
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            Row row;
            row.rowid = updatable() ? sqlite3_column_int64(statement.get(), 0) : 0;
            // The serial stays at kValuesNotRead, which differs from any serial of the connection,
            // so the first use of the row makes Refresh fetch the values.
            if (valuesLater) {
                loaded.push_back(std::move(row));
                continue;
            }
            row.values.reserve(columns);
            for (std::size_t c = 0; c < columns; ++c) {
                const int column = static_cast<int>(c) + offset;
                row.values.push_back(typed[c] ? ReadColumn(statement.get(), column, fields[c].type)
                                              : ReadColumnAsStored(statement.get(), column));
            }
            row.serial = connection->writeSerial;
            loaded.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            FailSqlite(handle, rc);
        // Records the largest rowid held here, so that Insert will not give a new row a number
        // this recordset still has cached, even if that row is deleted meanwhile.
        if (updatable()) {
            qint64& highWater = connection->rowidHighWater[table];
            for (const Row& row : loaded)
                highWater = std::max(highWater, row.rowid);
        }
        rows = std::move(loaded);
        onDeleted = false;
        mode = EditMode::None;
        // Drops the cached find, so that the next one queries the database again.
        findSerial = 0;
        loadSerial = connection->writeSerial;
    }

    // Sets the fields and everything derived from them. All columns start as typed, so a snapshot
    // has to set its own typed flags after this call.
    void SetFields(std::vector<FieldDef> definitions) {
        fields = std::move(definitions);
        typed.assign(fields.size(), true);
        fieldPositions.clear();
        // Runs backwards because a later insert replaces an earlier one: when a query returns two
        // columns of the same name, the first is the one found by name.
        for (int i = static_cast<int>(fields.size()) - 1; i >= 0; --i)
            fieldPositions.insert(FoldedName(fields[i].name), i);
    }

    int FieldPosition(const QString& name) const {
        const auto found = fieldPositions.constFind(FoldedName(name));
        if (found == fieldPositions.constEnd())
            Fail(QStringLiteral("Item '%1' not found in this collection.").arg(name));
        return found.value();
    }

    void CheckPosition(int index) const {
        if (index < 0 || index >= static_cast<int>(fields.size()))
            Fail(QStringLiteral("Item %1 not found in this collection.").arg(index));
    }

    // The names come in the order of fields; the code reading the columns and the numbered
    // placeholders of Insert both count on that.
    QString ColumnList() const {
        QStringList names;
        for (const FieldDef& field : fields)
            names << QuoteName(field.name);
        return names.join(QStringLiteral(", "));
    }

    // Reads a row again when anything was written to the database since it was read.
    void Refresh(Row& row) {
        // The row is fetched by rowid alone, without the WHERE of the query, so a row edited until
        // it no longer meets that WHERE stays in the recordset until Requery. With writeSerial at
        // 6, a row read at 5 is fetched again and one read at 6 is not.
        if (!updatable() || row.gone || row.serial == connection->writeSerial)
            return;
        if (!refetchStatement)
            refetchStatement = Prepare(
                db(),
                QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(ColumnList(), QuoteName(table)));
        sqlite3_stmt* statement = refetchStatement.get();
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, row.rowid);
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            // Gives a row whose values were not read yet its full size before the columns are
            // assigned.
            row.values.resize(fields.size());
            for (std::size_t c = 0; c < fields.size(); ++c)
                row.values[c] = ReadColumn(statement, static_cast<int>(c), fields[c].type);
        } else if (rc == SQLITE_DONE) {
            row.gone = true;
        } else {
            // FailSqlite does not return, so the reset has to come first; otherwise the cached
            // statement would be left in the middle of a run.
            sqlite3_reset(statement);
            FailSqlite(db(), rc);
        }
        // Without the reset the finished SELECT could keep its read transaction open and get in
        // the way of later writes.
        sqlite3_reset(statement);
        row.serial = connection->writeSerial;
    }

    // The way to the current record for reading, Edit, Store and Delete. It checks in turn that
    // the recordset is open, that it is not in a deleted row's gap and that it is on a row, then
    // brings the row up to date, which may show that it was deleted elsewhere. The reference is
    // good only until rows is next changed.
    Row& CurrentRow() {
        db();
        if (onDeleted)
            Fail(QString::fromLatin1(msg::RecordDeleted));
        if (position < 0 || position >= count())
            FailNoCurrent();
        Row& row = rows[position];
        Refresh(row);
        if (row.gone)
            Fail(QString::fromLatin1(msg::RecordDeleted));
        return row;
    }

    void RequireUpdatable() const {
        if (!updatable())
            Fail(QString::fromLatin1(msg::NotUpdatable));
    }

    void CancelEdit() {
        mode = EditMode::None;
        buffer.clear();
        dirty.clear();
    }

    // Compares a row's key with the given keys over the first keys.size() index fields.
    int CompareKey(const std::vector<Value>& values, const std::vector<Value>& keys) const {
        for (std::size_t j = 0; j < keys.size() && j < indexColumns.size(); ++j) {
            const int c = CompareValues(values[static_cast<std::size_t>(indexColumns[j])], keys[j]);
            if (c != 0)
                return c;
        }
        return 0;
    }

    std::vector<Value> KeyOf(const std::vector<Value>& values) const {
        std::vector<Value> key;
        for (int column : indexColumns)
            key.push_back(values[static_cast<std::size_t>(column)]);
        return key;
    }

    // Puts a stored row where the recordset's order has it: in index order for an indexed table,
    // else at the end (a row added to a dynaset shows last until Requery, where the commands look for it).
    int PlaceRow(Row row) {
        int at = count();
        if (kind == Kind::Table && !indexColumns.empty()) {
            // Taken before the search because the row itself is moved into the vector afterwards.
            const std::vector<Value> key = KeyOf(row.values);
            // Finds the first row with a greater key, so equal keys keep their order and the new
            // row follows them: 20 placed among 10, 20, 20, 30 goes to index 3. This relies on
            // rows already being in index order.
            const auto found = std::upper_bound(
                rows.begin(), rows.end(), key,
                [&](const std::vector<Value>& k, const Row& r) { return CompareKey(r.values, k) > 0; });
            at = static_cast<int>(found - rows.begin());
        }
        rows.insert(rows.begin() + at, std::move(row));
        return at;
    }

    // Before a Seek: reads again the rows written since they were read, so that the keys compared are the
    // stored ones and rows deleted elsewhere are known; when another writer changed a key, the rows are put
    // back in index order. The current row (after a Delete: the row after the deleted one) stays current.
    void RefreshKeys() {
        bool moved = false;
        for (Row& row : rows) {
            if (row.gone || row.serial == connection->writeSerial)
                continue;
            // Copied before Refresh overwrites the values, as the old key is the only way to tell
            // whether the row has to move.
            const std::vector<Value> before = KeyOf(row.values);
            Refresh(row);
            if (!row.gone && CompareKey(row.values, before) != 0)
                moved = true;
        }
        if (!moved)
            return;
        // Remembered by rowid, since the sort changes the indexes.
        std::optional<qint64> anchor;
        if (position >= 0 && position < count())
            anchor = rows[position].rowid;
        // Key first, then rowid: the same order as the ORDER BY that OpenTable builds.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            const int c = CompareKey(a.values, KeyOf(b.values));
            return c != 0 ? c < 0 : a.rowid < b.rowid;
        });
        if (anchor) {
            for (int i = 0; i < count(); ++i) {
                if (rows[i].rowid == *anchor) {
                    position = i;
                    break;
                }
            }
        }
    }

    // Runs a statement that is expected to return no data and resets it whether it succeeds or
    // fails, so that the cached statement can be bound and run again.
    void Step(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            sqlite3_reset(statement);
            FailSqlite(db(), rc);
        }
        sqlite3_reset(statement);
    }

    // Writes the AddNew buffer as a new row under a rowid chosen here, then puts it in the cached
    // rows. All fields are named in the INSERT, so one left unset is stored as the empty Value
    // from AddNew and a column's DEFAULT does not apply.
    void Insert() {
        sqlite3* handle = db();
        connection->handleForWrite();
        if (!insertStatement) {
            QStringList placeholders;
            for (std::size_t i = 0; i < fields.size(); ++i)
                placeholders << QStringLiteral("?%1").arg(i + 1);
            insertStatement = Prepare(handle, QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?%3, %4)")
                                                  .arg(QuoteName(table), ColumnList())
                                                  .arg(fields.size() + 1)
                                                  .arg(placeholders.join(QStringLiteral(", "))));
            maxRowidStatement =
                Prepare(handle, QStringLiteral("SELECT max(rowid) FROM %1").arg(QuoteName(table)));
        }
        // Above every rowid in the table and every one a recordset of this connection may still hold.
        sqlite3_stmt* highest = maxRowidStatement.get();
        const int maxRc = sqlite3_step(highest);
        // On an empty table max(rowid) still returns one row, holding NULL, which reads as 0; the
        // first row then gets number 1 if the high-water mark is 0 too.
        const qint64 stored = maxRc == SQLITE_ROW ? sqlite3_column_int64(highest, 0) : 0;
        sqlite3_reset(highest);
        if (maxRc != SQLITE_ROW)
            FailSqlite(handle, maxRc);
        qint64& highWater = connection->rowidHighWater[table];
        // With 7 as the largest rowid stored and a mark of 9, the new row gets 10. Reusing 8 or 9
        // would let an old bookmark or a cached row of another recordset point at the new record.
        const qint64 largest = std::max(stored, highWater);
        // Checked before adding 1, which would overflow.
        if (largest == std::numeric_limits<qint64>::max())
            Fail(QStringLiteral("The table '%1' cannot take another row: its largest row number is the "
                                "largest there can be.")
                     .arg(table));
        const qint64 rowid = largest + 1;
        connection->BeforeWrite();

        sqlite3_stmt* statement = insertStatement.get();
        for (std::size_t i = 0; i < fields.size(); ++i)
            BindValue(statement, static_cast<int>(i) + 1, buffer[i]);
        sqlite3_bind_int64(statement, static_cast<int>(fields.size()) + 1, rowid);
        Step(statement);
        highWater = rowid;
        Row row;
        row.rowid = rowid;
        // The buffer is given up only after the INSERT succeeded; if it fails, the edit stays open
        // with its values.
        row.values = std::move(buffer);
        // The new row carries the new serial and counts as current, while rows read earlier, here
        // and in other recordsets, are now out of date.
        row.serial = ++connection->writeSerial;
        lastModified = row.rowid;
        // The row that was current before AddNew stays current (LastModified finds the new one): at BOF
        // or EOF the recordset stays there, on a deleted row it stays in that row's gap (after a new row
        // placed right at the gap).
        const int before = position;
        // Has to be worked out before PlaceRow changes the count. In an empty recordset position 0
        // is already EOF, so after the first insert the position is 1, still EOF.
        const bool atEof = position >= count();
        const int at = PlaceRow(std::move(row));
        if (atEof)
            position = count();
        else if (before >= 0 && at <= before)
            position = before + 1;
    }

    // Writes the edited fields of the current row. CurrentRow reads the row again first, so one
    // deleted elsewhere fails here before the UPDATE.
    void Store() {
        connection->handleForWrite();
        Row& row = CurrentRow();
        // Nothing was set since Edit: no write takes place, and the serial and lastModified stay
        // as they are.
        if (std::none_of(dirty.begin(), dirty.end(), [](bool d) { return d; }))
            return;
        connection->BeforeWrite();
        auto found = updateStatements.find(dirty);
        if (found == updateStatements.end()) {
            QStringList assignments;
            // A parameter keeps the number of its field, whichever fields were edited. With three
            // fields and only the second one edited the text is SET second = ?2 WHERE rowid = ?4.
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (dirty[i])
                    assignments << QStringLiteral("%1 = ?%2").arg(QuoteName(fields[i].name)).arg(i + 1);
            }
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                    .arg(QuoteName(table), assignments.join(QStringLiteral(", ")))
                                    .arg(fields.size() + 1);
            found = updateStatements.emplace(dirty, Prepare(db(), sql)).first;
        }
        sqlite3_stmt* statement = found->second.get();
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (dirty[i])
                BindValue(statement, static_cast<int>(i) + 1, buffer[i]);
        }
        sqlite3_bind_int64(statement, static_cast<int>(fields.size()) + 1, row.rowid);
        Step(statement);
        // Zero means that no row has this rowid any more. It must be read before another statement
        // changes rows on this connection.
        const bool changed = sqlite3_changes(db()) > 0;
        ++connection->writeSerial;
        if (!changed) {
            row.gone = true;
            Fail(QString::fromLatin1(msg::RecordDeleted));
        }
        // Goes by the dirty flags, not the values: setting a key field to its old value also takes
        // the row out and places it again.
        const bool keyChanged = std::any_of(indexColumns.begin(), indexColumns.end(), [&](int column) {
            return dirty[static_cast<std::size_t>(column)];
        });
        // Only the edited fields were written: the others keep what the row holds now (read again above),
        // not the copy taken at Edit, which another writer may have changed since.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (dirty[i])
                row.values[i] = std::move(buffer[i]);
        }
        row.serial = connection->writeSerial;
        lastModified = row.rowid;
        if (kind == Kind::Table && keyChanged) {
            // Moved out first because row refers to an element of rows, which the erase removes.
            // The position then follows the row to its new place, so the edited record stays
            // current.
            Row moved = std::move(row);
            rows.erase(rows.begin() + position);
            position = PlaceRow(std::move(moved));
        }
    }

    // Rowids of the table's rows that meet the criterion, read from the database.
    const std::unordered_set<qint64>& Matches(const QString& criterion, const Params& params) {
        if (findSerial == connection->writeSerial && criterion == findCriterion &&
            SameParams(params, findParams))
            return findMatches;
        sqlite3* handle = db();
        // This form of arg fills both places in one pass, so a % in the criterion, as in LIKE
        // '%1', is not taken for a placeholder.
        Statement statement = Prepare(
            handle, QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(QuoteName(table), criterion));
        if (sqlite3_bind_parameter_count(statement.get()) != static_cast<int>(params.size()))
            Fail(QStringLiteral("Wrong number of parameters: the criterion expects %1, %2 given.")
                     .arg(sqlite3_bind_parameter_count(statement.get()))
                     .arg(params.size()));
        for (std::size_t i = 0; i < params.size(); ++i)
            BindValue(statement.get(), static_cast<int>(i) + 1, params[i]);
        std::unordered_set<qint64> matches;
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
            matches.insert(sqlite3_column_int64(statement.get(), 0));
        if (rc != SQLITE_DONE)
            FailSqlite(handle, rc);
        // Kept only once the query has run to its end, so a failing criterion leaves the earlier
        // result and its key matching each other.
        findMatches = std::move(matches);
        findCriterion = criterion;
        findParams = params;
        findSerial = connection->writeSerial;
        return findMatches;
    }

    // Finds from `start` in steps of `direction`; a snapshot evaluates the criterion on its own rows.
    void Find(const QString& criterion, const Params& params, int start, int direction) {
        db();
        CancelEdit();
        int found = -1;
        if (updatable()) {
            const auto& matches = Matches(criterion, params);
            for (int i = start; i >= 0 && i < count(); i += direction) {
                // Rows deleted elsewhere need no check of their own: their rowids are no longer in
                // the table, so they are not among the matches.
                if (matches.count(rows[i].rowid)) {
                    found = i;
                    break;
                }
            }
        } else {
            // The snapshot's rows may exist nowhere as a table, so each one is turned into a
            // one-row subquery with the values bound as named columns, and SQLite evaluates the
            // criterion on it.
            QStringList columns;
            // The caller's parameters take the first numbers and the columns follow: with one
            // parameter and two fields, the fields are ?2 and ?3.
            const int first = static_cast<int>(params.size()) + 1;
            for (std::size_t c = 0; c < fields.size(); ++c) {
                // A bound value carries no collation of its own, so text columns are given NOCASE
                // here, which ignores the case of ASCII letters.
                const bool text = fields[c].type == FieldType::Text || fields[c].type == FieldType::Memo;
                columns << QStringLiteral("?%1%2 AS %3")
                               .arg(first + static_cast<int>(c))
                               .arg(text ? QStringLiteral(" COLLATE NOCASE") : QString())
                               .arg(QuoteName(fields[c].name));
            }
            // The criterion stands before the columns in the text, so plain ? marks in it are
            // numbered from 1, as the caller's parameters are bound.
            Statement statement = Prepare(db(), QStringLiteral("SELECT (%1) FROM (SELECT %2)")
                                                    .arg(criterion, columns.join(QStringLiteral(", "))));
            if (sqlite3_bind_parameter_count(statement.get()) != first - 1 + static_cast<int>(fields.size()))
                Fail(QStringLiteral("Wrong number of parameters in the criterion."));
            for (std::size_t i = 0; i < params.size(); ++i)
                BindValue(statement.get(), static_cast<int>(i) + 1, params[i]);
            for (int i = start; i >= 0 && i < count(); i += direction) {
                for (std::size_t c = 0; c < fields.size(); ++c)
                    BindValue(statement.get(), first + static_cast<int>(c), rows[i].values[c]);
                const int rc = sqlite3_step(statement.get());
                // As in a WHERE, a criterion that gives NULL is not a match.
                const bool match = rc == SQLITE_ROW &&
                                   sqlite3_column_type(statement.get(), 0) != SQLITE_NULL &&
                                   sqlite3_column_int64(statement.get(), 0) != 0;
                if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                    FailSqlite(db(), rc);
                // SQLite refuses new bindings while a statement is in the middle of a run, so it
                // is reset before the next row.
                sqlite3_reset(statement.get());
                if (match) {
                    found = i;
                    break;
                }
            }
        }
        noMatch = found < 0;
        if (found >= 0) {
            position = found;
            onDeleted = false;
        }
    }
};

// --- Opening ---------------------------------------------------------------------------------------

Recordset::Recordset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->connection->recordsets.insert(impl_.get());
}

Recordset::~Recordset() = default;

// Opens a table with its rows in index order, or in rowid order when no index is named. Index
// names are matched without regard to case.
std::unique_ptr<Recordset> Database::OpenTable(const QString& table, const QString& indexName) {
    impl_->handle();
    const TableDef definition = TableDefinition(table);
    auto impl = std::make_unique<Recordset::Impl>();
    impl->owner = shared_from_this();
    impl->connection = impl_;
    impl->kind = Kind::Table;
    // The stored spelling, not the caller's: it is the key of rowidHighWater, so a table opened
    // under different capitals shares one mark.
    impl->table = definition.name;
    // Has to come before the index is resolved, as FieldPosition looks up the names set here.
    impl->SetFields(definition.fields);
    QStringList order;
    if (!indexName.isEmpty()) {
        const auto found =
            std::find_if(definition.indexes.begin(), definition.indexes.end(), [&](const IndexDef& i) {
                return i.name.compare(indexName, Qt::CaseInsensitive) == 0;
            });
        if (found == definition.indexes.end())
            Fail(QStringLiteral("'%1' isn't an index in this table.").arg(indexName));
        impl->indexName = found->name;
        for (const QString& field : found->fields) {
            impl->indexColumns.push_back(impl->FieldPosition(field));
            order << QuoteName(field);
        }
    }
    // Settles the order of rows with equal keys, and is the whole order when there is no index.
    order << QStringLiteral("rowid");
    impl->selectSql =
        QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY %3")
            .arg(impl->ColumnList(), QuoteName(definition.name), order.join(QStringLiteral(", ")));
    impl->RunSelect();
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

// Decides by the text of the query whether the result can be edited. A plain SELECT * from one
// existing table becomes a dynaset; anything else that only reads becomes a snapshot.
std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, const Params& params,
                                                   RowValues values) {
    sqlite3* db = impl_->handle();
    auto impl = std::make_unique<Recordset::Impl>();
    impl->owner = shared_from_this();
    impl->connection = impl_;
    impl->selectParams = params;

    // "SELECT * FROM <table>" with at most a WHERE and an ORDER BY is a dynaset that can be edited.
    static const QRegularExpression simple(
        QStringLiteral(
            "^\\s*SELECT\\s+\\*\\s+FROM\\s+(\"(?:[^\"]|\"\")+\"|\\[[^\\]]+\\]|`[^`]+`|[A-Za-z_][A-Za-z0-9_]*)"
            "(?:\\s+((?:WHERE|ORDER)\\s.*?))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression compound(QStringLiteral("\\b(UNION|INTERSECT|EXCEPT|GROUP|JOIN)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto match = simple.match(sql);
    QString stored;
    // Captured(2) is the WHERE or ORDER BY part without the closing semicolon. Only that part
    // needs the check for compound words, since the pattern allows no others before it.
    if (match.hasMatch() && !compound.match(match.captured(2)).hasMatch()) {
        QString name = match.captured(1);
        // Takes off the quotes and turns each doubled quote inside back into one: "a""b" names the
        // table a"b. Brackets and backticks are just cut off.
        if (name.startsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        else if (name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('`')))
            name = name.mid(1, name.size() - 2);
        if (HasTable(name))
            stored = TableDefinition(name).name;
    }
    if (!stored.isEmpty()) {
        impl->kind = Kind::Dynaset;
        impl->table = stored;
        impl->SetFields(TableDefinition(stored).fields);
        // The star is replaced by rowid and the named fields, so that each row can be found again
        // for refreshing and writing.
        impl->selectSql = QStringLiteral("SELECT rowid, %1 FROM %2 %3")
                              .arg(impl->ColumnList(), QuoteName(stored), match.captured(2));
        // Only the rowids and their order are settled at opening. For a snapshot the request has
        // no effect, as its rows could not be fetched later by rowid.
        if (values == RowValues::AtFirstUse)
            impl->rowidSql =
                QStringLiteral("SELECT rowid FROM %1 %2").arg(QuoteName(stored), match.captured(2));
    } else {
        impl->kind = Kind::Snapshot;
        impl->selectSql = sql;
        Statement statement = Prepare(db, sql);
        // Reading the rows runs the statement: one that writes (DELETE, UPDATE, DDL...) belongs to Execute,
        // which the recordsets' row caches follow.
        if (!sqlite3_stmt_readonly(statement.get()) || sqlite3_column_count(statement.get()) == 0)
            Fail(QStringLiteral("Invalid operation."));
        std::vector<FieldDef> fields;
        std::vector<bool> typed;
        for (int c = 0; c < sqlite3_column_count(statement.get()); ++c) {
            const char* name = sqlite3_column_name(statement.get(), c);
            const char* declared = sqlite3_column_decltype(statement.get(), c);
            fields.push_back(FieldFromDeclaredType(QString::fromUtf8(name ? name : ""),
                                                   QString::fromUtf8(declared ? declared : "")));
            // SQLite gives no declared type for an expression such as count(*); such a column is
            // read as stored rather than converted to a field type.
            typed.push_back(declared != nullptr);
        }
        impl->SetFields(std::move(fields));
        // After SetFields, which marks all columns as typed.
        impl->typed = std::move(typed);
    }
    impl->RunSelect();
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

// --- Position --------------------------------------------------------------------------------------

int Recordset::RecordCount() const {
    return impl_->count();
}

// An empty recordset is at BOF and EOF together. In the gap left by Delete it is at neither, even
// if no rows remain.
bool Recordset::BOF() const {
    return !impl_->onDeleted && (impl_->rows.empty() || impl_->position < 0);
}

bool Recordset::IsEof() const {
    return !impl_->onDeleted && (impl_->rows.empty() || impl_->position >= impl_->count());
}

void Recordset::MoveFirst() {
    impl_->db();
    impl_->CancelEdit();
    if (impl_->rows.empty())
        FailNoCurrent();
    impl_->position = 0;
    impl_->onDeleted = false;
}

void Recordset::MoveLast() {
    impl_->db();
    impl_->CancelEdit();
    if (impl_->rows.empty())
        FailNoCurrent();
    impl_->position = impl_->count() - 1;
    impl_->onDeleted = false;
}

void Recordset::MoveNext() {
    Move(1);
}

void Recordset::MovePrevious() {
    Move(-1);
}

// Moves by a signed number of rows and stops at BOF (-1) or EOF (the row count) when the target
// lies beyond. Starting from EOF forwards or from BOF backwards fails instead.
void Recordset::Move(int rows) {
    impl_->db();
    impl_->CancelEdit();
    const int n = impl_->count();
    if (impl_->onDeleted) {
        if (rows == 0)
            Fail(QString::fromLatin1(msg::RecordDeleted));
        // The deleted row stood between position - 1 and position.
        impl_->onDeleted = false;
        // After deleting B from A, B, C the position is 1 (C). Move(1) goes to 1 - 1 + 1 = 1,
        // which is C, and Move(-1) goes to 0, which is A.
        const long long target =
            rows > 0 ? impl_->position - 1LL + rows : impl_->position + static_cast<long long>(rows);
        impl_->position = static_cast<int>(std::clamp<long long>(target, -1, n));
        return;
    }
    if (rows == 0) {
        // Move(0) goes nowhere but still reads the row again if needed, and fails when there is no
        // current record.
        impl_->CurrentRow();
        return;
    }
    if ((rows > 0 && IsEof()) || (rows < 0 && BOF()))
        FailNoCurrent();
    // Worked out in 64 bits, so that a very large step is clamped rather than overflowing int.
    const long long target = static_cast<long long>(impl_->position) + rows;
    impl_->position = static_cast<int>(std::clamp<long long>(target, -1, n));
}

int Recordset::AbsolutePosition() const {
    if (impl_->onDeleted || impl_->position < 0 || impl_->position >= impl_->count())
        return -1;
    return impl_->position;
}

void Recordset::SetAbsolutePosition(int position) {
    impl_->db();
    // Checked before CancelEdit, so a bad position leaves an edit in progress untouched.
    if (position < 0 || position >= impl_->count())
        Fail(QStringLiteral("Invalid argument."));
    impl_->CancelEdit();
    impl_->position = position;
    impl_->onDeleted = false;
}

// --- Fields ----------------------------------------------------------------------------------------

int Recordset::FieldCount() const {
    return static_cast<int>(impl_->fields.size());
}

std::vector<QString> Recordset::FieldNames() const {
    std::vector<QString> names;
    for (const FieldDef& field : impl_->fields)
        names.push_back(field.name);
    return names;
}

std::vector<FieldDef> Recordset::Fields() const {
    return impl_->fields;
}

Value Recordset::Field(const QString& name) const {
    return Field(impl_->FieldPosition(name));
}

Value Recordset::Field(int position) const {
    impl_->CheckPosition(position);
    // During an edit the caller sees the values set so far; after AddNew, a field not set yet
    // reads as an empty Value.
    if (impl_->mode != EditMode::None)
        return impl_->buffer[static_cast<std::size_t>(position)];
    return impl_->CurrentRow().values[static_cast<std::size_t>(position)];
}

// Reads any row without moving to it. It returns the stored value even for a row being edited, as
// the edit buffer is not consulted.
Value Recordset::RowField(int row, int field) const {
    impl_->db();
    impl_->CheckPosition(field);
    if (row < 0 || row >= impl_->count())
        Fail(QStringLiteral("Invalid argument."));
    Row& stored = impl_->rows[static_cast<std::size_t>(row)];
    impl_->Refresh(stored);
    if (stored.gone)
        Fail(QString::fromLatin1(msg::RecordDeleted));
    return stored.values[static_cast<std::size_t>(field)];
}

void Recordset::SetField(const QString& name, const Value& value) {
    SetField(impl_->FieldPosition(name), value);
}

void Recordset::SetField(int position, const Value& value) {
    impl_->CheckPosition(position);
    impl_->RequireUpdatable();
    if (impl_->mode == EditMode::None)
        Fail(QString::fromLatin1(msg::UpdateWithoutEdit));
    const auto index = static_cast<std::size_t>(position);
    // Converted here and not in Update, so an unsuitable value fails at the assignment and leaves
    // the field's buffer and flag as they were.
    impl_->buffer[index] = ConvertForField(impl_->fields[index], value);
    impl_->dirty[index] = true;
}

// --- Edits -----------------------------------------------------------------------------------------

Recordset::EditMode Recordset::editMode() const {
    return impl_->mode;
}

// Starts a blank record in the buffer only. The position does not change, and nothing is written
// until Update.
void Recordset::AddNew() {
    impl_->db();
    impl_->RequireUpdatable();
    impl_->CancelEdit();
    impl_->buffer.assign(impl_->fields.size(), Value());
    impl_->dirty.assign(impl_->fields.size(), false);
    impl_->mode = EditMode::AddNew;
}

void Recordset::Edit() {
    impl_->RequireUpdatable();
    impl_->CancelEdit();
    const Row& row = impl_->CurrentRow();
    // A copy, with no lock on the row. Store later writes just the dirty fields, so other writers'
    // changes to the remaining fields are kept.
    impl_->buffer = row.values;
    impl_->dirty.assign(impl_->fields.size(), false);
    impl_->mode = EditMode::Edit;
}

// A failed write leaves through an exception before CancelEdit, so the mode and the buffer remain
// and the caller can correct a value and try again, or call CancelUpdate.
void Recordset::Update() {
    impl_->db();
    switch (impl_->mode) {
    case EditMode::None:
        Fail(QString::fromLatin1(msg::UpdateWithoutEdit));
    case EditMode::AddNew:
        impl_->Insert();
        break;
    case EditMode::Edit:
        impl_->Store();
        break;
    }
    impl_->CancelEdit();
}

void Recordset::CancelUpdate() {
    if (impl_->mode == EditMode::None)
        Fail(QString::fromLatin1(msg::UpdateWithoutEdit));
    impl_->CancelEdit();
}

// Deletes the current record at once, without Update. Afterwards there is no current record until
// a move, find, seek or bookmark leaves the gap.
void Recordset::Delete() {
    impl_->RequireUpdatable();
    impl_->CancelEdit();
    const Row& row = impl_->CurrentRow();
    impl_->connection->handleForWrite();
    impl_->connection->BeforeWrite();
    if (!impl_->deleteStatement)
        impl_->deleteStatement = Prepare(
            impl_->db(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuoteName(impl_->table)));
    sqlite3_bind_int64(impl_->deleteStatement.get(), 1, row.rowid);
    impl_->Step(impl_->deleteStatement.get());
    ++impl_->connection->writeSerial;
    // The position is not changed, so it now names the row after the deleted one, or EOF if that
    // was the last. The row reference above is no longer valid from here on.
    impl_->rows.erase(impl_->rows.begin() + impl_->position);
    impl_->onDeleted = true;
}

// --- Finds and seeks -------------------------------------------------------------------------------

void Recordset::FindFirst(const QString& criterion, const Params& params) {
    impl_->Find(criterion, params, 0, 1);
}

void Recordset::FindNext(const QString& criterion, const Params& params) {
    // In a deleted row's gap the position already names the next row, so adding 1 would skip it.
    // From BOF the search starts at -1 + 1 = 0.
    const int start = impl_->onDeleted ? impl_->position : std::max(impl_->position + 1, 0);
    impl_->Find(criterion, params, start, 1);
}

void Recordset::FindLast(const QString& criterion, const Params& params) {
    impl_->Find(criterion, params, impl_->count() - 1, -1);
}

void Recordset::FindPrevious(const QString& criterion, const Params& params) {
    // Position - 1 is the row before the current one, and also the row before a deleted row's gap.
    // From EOF of five rows the search starts at 4, the last row.
    const int start = std::min(impl_->position - 1, impl_->count() - 1);
    impl_->Find(criterion, params, start, -1);
}

bool Recordset::NoMatch() const {
    return impl_->noMatch;
}

// Finds a row by its index key; fewer keys than index fields search on the leading ones. With keys
// 3, 5, 5, 8 at indexes 0 to 3, "=" and ">=" 5 give 1, ">" 5 gives 3, "<=" 5 gives 2 and "<" 5
// gives 0. Without a match the position stays where it was.
void Recordset::Seek(const QString& comparison, const Params& keys) {
    impl_->db();
    if (impl_->kind != Kind::Table)
        Fail(QStringLiteral("Operation is not supported for this type of object."));
    if (impl_->indexColumns.empty())
        Fail(QStringLiteral("Operation invalid without a current index."));
    const QString op = comparison.trimmed();
    if (op != QLatin1String("=") && op != QLatin1String(">=") && op != QLatin1String(">") &&
        op != QLatin1String("<=") && op != QLatin1String("<"))
        Fail(QStringLiteral("Invalid argument."));
    if (keys.empty() || keys.size() > impl_->indexColumns.size())
        Fail(QStringLiteral("Incorrect number of key values."));
    std::vector<Value> converted;
    for (std::size_t j = 0; j < keys.size(); ++j) {
        const FieldDef& field = impl_->fields[static_cast<std::size_t>(impl_->indexColumns[j])];
        try {
            // The same conversion as in SetField, so the key is compared in the form in which the
            // field's values are stored.
            converted.push_back(ConvertForField(field, keys[j]));
        } catch (const Error&) {
            converted.push_back(keys[j]); // a key that could not be stored can still be compared
        }
    }
    impl_->CancelEdit();
    // Must come before the search, which takes the first hit from one end and so depends on
    // current keys in index order.
    impl_->RefreshKeys();
    const int n = impl_->count();
    int found = -1;
    if (op == QLatin1String("=") || op == QLatin1String(">=") || op == QLatin1String(">")) {
        for (int i = 0; i < n && found < 0; ++i) {
            if (impl_->rows[i].gone)
                continue;
            const int c = impl_->CompareKey(impl_->rows[i].values, converted);
            if ((op == QLatin1String("=") && c == 0) || (op == QLatin1String(">=") && c >= 0) ||
                (op == QLatin1String(">") && c > 0))
                found = i;
        }
    } else {
        // From the end, so that the hit is the last row at or below the key, the nearest one to
        // it.
        for (int i = n - 1; i >= 0 && found < 0; --i) {
            if (impl_->rows[i].gone)
                continue;
            const int c = impl_->CompareKey(impl_->rows[i].values, converted);
            if ((op == QLatin1String("<=") && c <= 0) || (op == QLatin1String("<") && c < 0))
                found = i;
        }
    }
    impl_->noMatch = found < 0;
    if (found >= 0) {
        impl_->position = found;
        impl_->onDeleted = false;
    }
}

QString Recordset::IndexName() const {
    return impl_->indexName;
}

// --- Bookmarks -------------------------------------------------------------------------------------

namespace {

// The eight bytes of the number as they lie in memory. SetBookmark copies them back the same way.
QByteArray MakeBookmark(qint64 id) {
    QByteArray bookmark(static_cast<int>(sizeof id), '\0');
    std::memcpy(bookmark.data(), &id, sizeof id);
    return bookmark;
}

} // namespace

QByteArray Recordset::Bookmark() const {
    const Row& row = impl_->CurrentRow();
    // A rowid stays with its record when rows are added or sorted. Snapshot rows have none, so the
    // index serves, as their order changes only when the query runs again.
    return MakeBookmark(impl_->updatable() ? row.rowid : impl_->position);
}

void Recordset::SetBookmark(const QByteArray& bookmark) {
    impl_->db();
    qint64 id = 0;
    if (bookmark.size() != static_cast<int>(sizeof id))
        Fail(QString::fromLatin1(msg::NotABookmark));
    std::memcpy(&id, bookmark.constData(), sizeof id);
    int found = -1;
    if (impl_->updatable()) {
        for (int i = 0; i < impl_->count() && found < 0; ++i) {
            if (impl_->rows[i].rowid == id)
                found = i;
        }
    } else if (id >= 0 && id < impl_->count()) {
        found = static_cast<int>(id);
    }
    // Raised before anything is changed, so a bookmark whose row is not in this recordset leaves
    // the position and the edit alone.
    if (found < 0)
        Fail(QString::fromLatin1(msg::NotABookmark));
    impl_->CancelEdit();
    impl_->position = found;
    impl_->onDeleted = false;
}

// Gives a bookmark for SetBookmark, which is how the caller reaches a row just added, as Update
// does not make it current.
QByteArray Recordset::LastModified() const {
    if (!impl_->lastModified)
        FailNoCurrent();
    return MakeBookmark(*impl_->lastModified);
}

// Loads first and moves afterwards, so a failing query keeps the old rows and position. With no
// rows, position 0 counts as both BOF and EOF.
void Recordset::Requery() {
    impl_->RunSelect();
    impl_->position = 0;
}

// True while the whole set of rows is as new as the last write counted on the connection. Rows
// refreshed one by one do not change the answer; false once closed.
bool Recordset::RowsReadSinceLastWrite() const {
    return impl_->connection && impl_->loadSerial == impl_->connection->writeSerial;
}

bool Recordset::Updatable() const {
    return impl_->updatable();
}

// Statements go first, then the connection, and the reference that keeps the database open goes
// last. A second call finds no connection and does no harm; later reads and moves fail in db()
// with ObjectClosed.
void Recordset::Close() {
    impl_->Detach();
    if (impl_->connection) {
        impl_->connection->recordsets.erase(impl_.get());
        impl_->connection.reset();
    }
    impl_->rows.clear();
    impl_->owner.reset();
}

} // namespace vorlanta::db
