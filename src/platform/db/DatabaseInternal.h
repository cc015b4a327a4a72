#pragma once

// Shared pieces of the database layer; not for use outside src/platform/db, except RawAccess by tests.

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/db/Database.h"
#include "platform/db/FaultInjection.h"

namespace vorlanta::db::detail {

// Owns one prepared statement.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The layer's messages, used wherever it reports the same condition (callers compare some of them).
namespace msg {
inline const char* const NoCurrentRecord = "No current record.";
inline const char* const RecordDeleted = "Record is deleted.";
inline const char* const NotUpdatable = "Cannot update. Database or object is read-only.";
inline const char* const UpdateWithoutEdit = "Update or CancelUpdate without AddNew or Edit.";
inline const char* const ObjectClosed = "Object invalid or no longer set.";
inline const char* const NotValidPassword = "Not a valid password.";
// Page 1 of an encrypted file reads the same with a wrong key as when it is damaged.
inline const char* const NotValidPasswordOrDamaged = "Not a valid password, or the file is damaged.";
inline const char* const Damaged = "The database file is damaged.";
inline const char* const AlreadyExists = "Database already exists.";
inline const char* const NotABookmark = "Not a valid bookmark.";
inline const char* const NoTransaction =
    "You tried to commit or rollback a transaction without first beginning a transaction.";
inline const char* const TransactionLost = "The transaction was rolled back after an error.";
inline const char* const CommitUnderWay = "The database is writing its last changes to the file; try again.";
} // namespace msg

[[noreturn]] void Fail(const QString& description);

// Throws the error of a failed SQLite call in words a user can read; SQLite's own text only where it names
// a mistake in the SQL of the caller.
[[noreturn]] void FailSqlite(sqlite3* db, int rc);
// The same from what was read of the connection when the call failed (another thread may use it since).
struct SqliteFailure {
    int rc;
    int extended;
    QString message;
};
[[noreturn]] void FailSqlite(const SqliteFailure& failure);

// Prepares one statement; fails on a syntax error or on text after the statement.
Statement Prepare(sqlite3* db, const QString& sql);

QString QuoteName(const QString& name);

// Declared types keep the field type and size readable in the file ("TEXT(20)",
// "SHORT INTEGER", "SINGLE REAL"...), each word chosen so that SQLite gives the column the right
// affinity; the CHECK constraint holds plain SQL to the same rules as the recordsets.
QString DeclaredType(const FieldDef& field);
FieldDef FieldFromDeclaredType(const QString& name, const QString& declaredType);
QString ColumnDefinition(const FieldDef& field);
// The condition the CHECK constraint of a field holds (true also for null).
QString CheckCondition(const FieldDef& field);
// True for a value that CheckCondition refuses or that would not fit once read and written back (a text
// that is not UTF-8 reads longer than SQLite counts it), in few steps per row: for a search of a whole
// table. Needs the connection's vorlanta_text_length function.
QString UnfitCondition(const FieldDef& field);

// Converts a value for storage in a field of this definition, as stored files expect (numbers rounded
// half to even into integer fields, Single through float); fails when it does not fit.
Value ConvertForField(const FieldDef& field, const Value& value);

// Binds a value (null, number, text) to parameter index (from 1).
void BindValue(sqlite3_stmt* statement, int index, const Value& value);

// Reads a column as a value of the field's type (null stays null).
Value ReadColumn(sqlite3_stmt* statement, int column, FieldType type);
// Reads a column of no known field type by its storage class.
Value ReadColumnAsStored(sqlite3_stmt* statement, int column);

// Orders two stored values as SQLite does for a NOCASE text column: null < numbers < text.
int CompareValues(const Value& a, const Value& b);

// The length a Text(n) field measures: code points, or UTF-8 bytes for a text that holds a NUL character
// (the measure the field's CHECK constraint can take of the whole text).
int TextLength(const QString& text);

// What a connection needs of its open recordsets: drop the statements when it closes, re-read the rows
// after a rollback.
class RecordsetCore {
public:
    virtual ~RecordsetCore() = default;
    virtual void Detach() = 0;
    virtual void ReloadAfterRollback() = 0;
};

// The state of one open connection, shared by the Database object and its recordsets.
struct Connection {
    sqlite3* db = nullptr;
    std::filesystem::path path;
    std::filesystem::path shownPath; // the file named in messages (see Database.h)
    bool readOnly = false;
    QByteArray passwordHash;
    int transactionDepth = 0;
    std::uint64_t writeSerial = 1; // moves on every write, so recordsets know to re-read rows
    std::set<RecordsetCore*> recordsets;
    std::unordered_map<std::string, Statement> statementCache;
    // Per table (stored name): the largest rowid any recordset of this connection has held. Rows that
    // recordsets add get rowids above it, so a row deleted elsewhere never hands its rowid (and with it the
    // cached row and its bookmarks) to a new row.
    std::map<QString, qint64> rowidHighWater;
    // While the outermost commit runs on a thread of its own (Database::CommitTrans with whileWriting):
    // reads wait for it in the engine, writes are refused.
    bool committingElsewhere = false;

    sqlite3* handle() const {
        if (!db)
            Fail(msg::ObjectClosed);
        return db;
    }
    // The handle for a transaction step. After an error that made SQLite roll back the open transaction
    // (disk full, I/O error), further writes would each be committed on their own and survive the
    // caller's Rollback: they are refused until the caller ends the transaction.
    sqlite3* handleInTransaction() const {
        sqlite3* open = handle();
        if (committingElsewhere)
            Fail(msg::CommitUnderWay);
        if (transactionDepth > 0 && sqlite3_get_autocommit(open))
            Fail(msg::TransactionLost);
        return open;
    }
    // The handle for a write: as above, and never on a read-only connection.
    sqlite3* handleForWrite() const {
        sqlite3* open = handleInTransaction();
        if (readOnly)
            Fail(msg::NotUpdatable);
        return open;
    }
    // Called by every write (Execute, DDL, recordset Update / Delete) just before it runs, after its
    // arguments were checked; lets a test's fault injection fail it.
    void BeforeWrite() {
        if (faults::detail::active) [[unlikely]]
            faults::detail::BeforeWrite(*this);
    }
    void Close();
};

} // namespace vorlanta::db::detail

namespace vorlanta::db {
struct Database::Impl : detail::Connection {};

namespace detail {
// For tests only: the SQLite connection of an open database, to store what the layer refuses (values past
// the field checks, a garbled schema) or to set what it does not offer (a page limit, a small cache).
// Fails ("Object invalid or no longer set.") once the database is closed.
struct RawAccess {
    static sqlite3* Handle(const Database& database) { return database.impl_->handle(); }
};
} // namespace detail
} // namespace vorlanta::db
