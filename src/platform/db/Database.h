#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Error.h"

namespace vorlanta::db {

// The field types project and limits files are defined with. Integer is 16 bit, Long 32 bit, Single a
// 4-byte float.
enum class FieldType { Text, Memo, Byte, Integer, Long, Single, Double, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    // Text: at most this many characters (1..255); other types: ignored. A text holding a NUL character
    // is measured in UTF-8 bytes instead (SQLite's length() stops at the NUL, so a check written in SQL
    // can measure such a text whole only that way); every other text in characters.
    int size = 0;
    bool allowZeroLength = true;
};

struct IndexDef {
    QString name;
    std::vector<QString> fields; // ascending
    bool unique = false;
    bool primary = false; // stored as a unique index; read back as unique, not primary
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

// The collating locale of every project and limits database: the "General" order, case-insensitive,
// that stored files name.
inline constexpr const char* kGeneralLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// A field value: a null (or invalid) QVariant is Null, kept apart from 0 and "".
// Values read back have the field's own type (QString, int for Byte/Integer/Long, float for Single,
// double for Double, bool for Boolean) whenever the stored value fits it. A value that does not is read
// back as stored, never as a made-up number, so that a reader can refuse it: text in a numeric field
// (files written by other programs, tables made with raw DDL) reads as a QString, a blob as a QByteArray,
// a fraction or an out-of-range whole number in a Byte/Integer/Long field as a double / qlonglong, a
// number beyond single range in a Single field as a double. Our own writes never store such values.
using Value = QVariant;

class Database;
class Recordset;

namespace detail {
struct RawAccess; // tests' way to the SQLite connection (DatabaseInternal.h)
}

// A bound parameter list for SQL; values from users or files always travel this way, never in the text.
using Params = std::vector<Value>;

// An encrypted project or limits database (SQLCipher), opened with the database password.
// Errors are reported as vorlanta::Error in words a user can read: damage to the file reads "The database
// file is damaged.", never SQLite's own text.
//
// One connection per file: opening a file that is open already returns the same object. The
// connection closes when the last holder lets it go (every shared_ptr and every open recordset);
// Close() (or CloseFile) closes it at once for all of them, which is what a command does before it
// copies, replaces or removes the file. Recordsets of a closed database fail with "Object invalid or
// no longer set.".
//
// Read-only connections (OpenReadOnly) write nothing, not even the journal of an interrupted write beside
// the file: such a journal may belong to another file of the same name, and playing it back would
// damage this one, so a read-only open refuses the file instead. The connection of a file is read-only
// only while every holder asked for that: OpenReadOnly of a file open read-write shares that connection,
// and Open of a file open read-only makes the shared connection read-write.
//
// Paths in messages: `shownPath`, where a function takes one, is the file the user chose when `path` is a
// temporary or working copy of it; errors name it instead of `path` (empty: `path` itself).
//
// SQL is SQLite's dialect. Text fields compare and sort without regard to case (the "General" order of
// the locale ";LANGID=0x0409;CP=1252;COUNTRY=0", as ASCII case folding).
class Database : public std::enable_shared_from_this<Database> {
public:
    // Creates a new file; fails ("Database already exists.") when the path exists and leaves it untouched.
    // The only locale is the general one above; the password must not be empty.
    static std::shared_ptr<Database> Create(const std::filesystem::path& path, const QString& locale,
                                            const QString& password,
                                            const std::filesystem::path& shownPath = {});
    // Opens an existing file for reading and writing; fails when it is missing (creating nothing), not a
    // database of ours ("Unrecognized database format '<path>'."), damaged ("The database file is
    // damaged."), or when its first page cannot be read with the password ("Not a valid password, or the
    // file is damaged."; an encrypted page cannot tell a wrong key from damage). A journal of an
    // interrupted write beside the file is played back (that is how a crash is recovered).
    static std::shared_ptr<Database> Open(const std::filesystem::path& path, const QString& password,
                                          const std::filesystem::path& shownPath = {});
    // Opens an existing file for reading only: as Open, but a journal of an interrupted write beside the
    // file is refused ("The file '<path>' cannot be read: beside it lies '<path>-journal', left by a write
    // that did not finish.") and the file and the journal are left as they are. For files that are only
    // read (a limits file being loaded, a project being copied from). Writes through it fail with
    // "Cannot update. Database or object is read-only." unless the connection is shared read-write.
    static std::shared_ptr<Database> OpenReadOnly(const std::filesystem::path& path, const QString& password,
                                                  const std::filesystem::path& shownPath = {});

    // Closes the connection on this file, if one is open (every holder sees it closed).
    static void CloseFile(const std::filesystem::path& path);
    static bool IsFileOpen(const std::filesystem::path& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const; // canonical path of the file
    void Close();
    bool isOpen() const;
    bool isReadOnly() const; // the shared connection is read-only (see above)

    // Table definitions, in creation order. Names match without regard to case.
    void CreateTable(const TableDef& table); // with its indexes
    void CreateIndex(const QString& table, const IndexDef& index);
    void DropIndex(const QString& table, const QString& index);
    void DropTable(const QString& table);
    void AppendField(const QString& table, const FieldDef& field); // adds a field at the end
    std::vector<QString> TableNames() const;                       // the user tables only, in creation order
    bool HasTable(const QString& table) const;
    TableDef TableDefinition(const QString& table) const; // fields in order, with indexes
    int TableCount() const;
    int FieldCount(const QString& table) const;

    // A stored value that does not fit its field: the rowid of its row, the position of the field in
    // the list searched, and the value as stored (the kinds listed at Value).
    struct UnfitValue {
        qint64 rowid = 0;
        int field = 0;
        Value stored;
    };
    // The first row of `table` (in stored order) holding a value that a write into `fields` would refuse
    // (a text where a number belongs, a number beyond the type's range, a fraction in a whole-number
    // field, a text longer than its size, binary data), checked by these definitions whatever the file
    // declares; nullopt when every value fits. Null always fits. One pass over the table, in SQL.
    std::optional<UnfitValue> FirstUnfitValue(const QString& table,
                                              const std::vector<FieldDef>& fields) const;

    // Runs a statement (INSERT / UPDATE / DELETE / DDL) with bound parameters; returns rows affected.
    // The fields' checks measure whole values: a bound text longer than its Text(n) field fails also when
    // it holds a NUL character. A number stored into a Single field is stored through float, as a
    // recordset stores it (the rows the statement added or changed are rounded with it, in one step).
    int Execute(const QString& sql, const Params& params = {});

    // Table recordset: all rows of a table, in the order of the named index ("" = insertion order).
    std::unique_ptr<Recordset> OpenTable(const QString& table, const QString& indexName = QString());
    // Dynaset from a query. "SELECT * FROM <table> [WHERE ...] [ORDER BY ...]" gives an updatable
    // recordset; any other query a read-only one. A statement that writes fails ("Invalid operation.").
    // An updatable recordset opened with RowValues::AtFirstUse reads only which rows it holds, and their
    // order, as it opens, and each row's values when they are first used: the values it gives are the
    // same, as a row is read again whenever anything was written since it was read. For a long list of
    // which a window shows a few rows.
    enum class RowValues { AtOpen, AtFirstUse };
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, const Params& params = {},
                                             RowValues values = RowValues::AtOpen);

    // Transactions: a command's writes run in one. Nested calls are counted (inner levels are savepoints).
    // A rollback re-reads every open updatable recordset of this database, keeping its current row
    // when that row still exists. When an error made SQLite roll the transaction back (disk full),
    // every further write and BeginTrans fails until the caller's Rollback (or CommitTrans) ends it.
    // The outermost CommitTrans given `whileWriting` writes the transaction to the file on another thread
    // (a large one takes a while, most of it the file's sync) and calls `whileWriting` on this one at
    // once and then every few milliseconds until the commit has ended, so that a window can let events
    // through meanwhile. Its work may read the database, which waits for the commit; a write, a
    // transaction step or a rollback meanwhile fails ("The database is writing its last changes to the
    // file; try again."), so that the caller holds the user's input back. A `whileWriting` that throws is
    // not called again: the commit goes on, and only its own outcome counts.
    void BeginTrans();
    void CommitTrans(const std::function<void()>& whileWriting = {});
    void Rollback();
    int TransactionDepth() const;
    // Whether an error made SQLite end the open transaction (see above): its writes are gone, and every
    // further write fails until the caller's Rollback or CommitTrans.
    bool TransactionLost() const;

    struct Impl;

private:
    explicit Database(std::shared_ptr<Impl> impl);
    static std::shared_ptr<Database> OpenFile(const std::filesystem::path& path, const QString& password,
                                              bool readOnly, const std::filesystem::path& shownPath);
    void MakeWritable(const QString& password);
    struct RowidRange {
        qint64 low;
        qint64 high;
    };
    static bool StoresValues(const QString& sql);
    static void RecordWrittenRow(void* context, int operation, const char* database, const char* table,
                                 long long rowid);
    void RoundSingleFields(const QString& table, qint64 low, qint64 high);
    void AddIndex(const QString& table, const IndexDef& index, bool countsAsWrite = false);
    std::shared_ptr<Impl> impl_;
    friend class Recordset;
    friend class PreparedStatement;
    friend struct detail::RawAccess;
};

// While it lives, every statement this thread runs, on any connection, calls `whileRunning` every few
// thousand steps of its work, so that a window can let events through during one long statement (a
// copy of every row of a table). Nothing done from the callback may use a database: SQLite forbids it on
// the connection that runs the statement. A callback that throws stops the statement, which then fails.
// A statement run from within the callback does not call it again. Scopes nest: the inner one holds.
class StatementProgress {
public:
    explicit StatementProgress(std::function<void()> whileRunning);
    ~StatementProgress();
    StatementProgress(const StatementProgress&) = delete;
    StatementProgress& operator=(const StatementProgress&) = delete;

    // The hook of a connection (installed when it opens): the callback of the scope in force, if any.
    // Returns non-zero to stop the statement.
    static int Hook(void*);

private:
    std::function<void()> whileRunning_;
    StatementProgress* outer_;
    bool calling_ = false;
};

// Runs a command's writes in one transaction: rolled back unless Commit() was called.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit(const std::function<void()>& whileWriting = {}); // as Database::CommitTrans

private:
    Database& database_;
    bool open_ = true;
};

// A write (INSERT / UPDATE / DELETE) prepared once and run once per row, for a command that writes many
// rows of one shape: bind every parameter by its index (from 1), Step, Reset, and again. Unlike Execute
// it is not looked up, parsed or wrapped in a savepoint per row, and the rows it stores are not rounded
// afterwards: a number for a Single field is bound as a float, as the records hold it. The fields' checks
// hold as for Execute. Fails (vorlanta::Error): bad SQL or more than one statement when prepared, a
// statement that reads rows ("Cannot execute a select query."), an index outside 1..ParameterCount(),
// Step before every parameter was bound since the last Reset, and any use once the database is closed
// ("Object invalid or no longer set.").
class PreparedStatement {
public:
    PreparedStatement(Database& database, const QString& sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    int ParameterCount() const;
    void Bind(int index, const Value& value); // as Execute binds a parameter
    void Bind(int index, float value);
    void Bind(int index, const QString& text); // a null QString binds as text; use BindNull for no value
    void BindNull(int index);
    // Runs the statement with the values bound; returns the rows it changed. The statement can run again
    // at once; the values stay bound until Reset.
    int Step();
    void Reset();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A recordset: a current row, BOF / EOF, moves, finds, edits, in the manner the program's commands are
// written for. The rows are read when the recordset opens. Writes go to the database at once (Update,
// Delete); a row changed through another recordset or Execute of the same database is read again when it
// is next visited, so that every window shows what is stored. Rows added elsewhere appear after Requery.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int RecordCount() const;
    bool BOF() const;
    bool IsEof() const; // not EOF: that is a macro of <cstdio>
    // Moves cancel a pending AddNew / Edit. Moving past an end, or any move in an empty recordset,
    // fails with "No current record." (the loops of the commands stop on BOF / EOF before that).
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);          // relative to the current row; beyond an end it stops at BOF / EOF
    int AbsolutePosition() const; // -1 at BOF / EOF
    void SetAbsolutePosition(int position);

    int FieldCount() const;
    std::vector<QString> FieldNames() const;
    std::vector<FieldDef> Fields() const;
    Value Field(const QString& name) const; // during AddNew / Edit: the value being edited
    Value Field(int position) const;
    void SetField(const QString& name, const Value& value); // only between AddNew/Edit and Update
    void SetField(int position, const Value& value);
    // The stored value of field `field` in the row at `row` (0 .. RecordCount() - 1, the recordset's
    // order), without moving the current row or touching a pending AddNew / Edit, whose values it does not
    // see. For grids, which show every row while one is current. A row written elsewhere is read again,
    // as on a visit; one deleted elsewhere fails with "Record is deleted.", a row or field out of range
    // with "Invalid argument." / "Item <n> not found in this collection.".
    Value RowField(int row, int field) const;

    enum class EditMode { None, Edit, AddNew };
    EditMode editMode() const;
    void AddNew();
    void Edit();
    // Stores the edited or new row. After Edit the stored row stays current; after AddNew the row that
    // was current before AddNew stays current (BOF / EOF stay so) and LastModified() bookmarks the new
    // row. A new row gets the rowid above the largest one of the table; when that is the largest a rowid
    // can be, Update fails and adds nothing.
    void Update();
    void CancelUpdate();
    void Delete(); // deletes the current row; the position stays on the deleted row until a move

    // Finds with a criterion such as "Kol = ?" and bound parameters; NoMatch tells the result.
    // Without a match the current row stays where it was.
    void FindFirst(const QString& criterion, const Params& params = {});
    void FindNext(const QString& criterion, const Params& params = {});
    void FindLast(const QString& criterion, const Params& params = {});
    void FindPrevious(const QString& criterion, const Params& params = {});
    bool NoMatch() const;

    // Table recordsets: Seek on the current index ("=", ">=", ">", "<=", "<"), up to one key per index
    // field, on the keys as stored now (rows written elsewhere are read again; deleted ones are passed
    // over). Without a match the current row stays where it was.
    void Seek(const QString& comparison, const Params& keys);
    QString IndexName() const;

    QByteArray Bookmark() const;
    void SetBookmark(const QByteArray& bookmark);
    QByteArray LastModified() const; // bookmark of the row stored last by Update

    void Requery(); // reads the rows again; the first row becomes current
    bool Updatable() const;
    // True while nothing was written to the database (through any recordset or statement) since the
    // rows were read (opening, Requery): every row is then as stored, and no row was added or deleted.
    bool RowsReadSinceLastWrite() const;
    void Close();

    struct Impl;

private:
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend class Database;
};

} // namespace vorlanta::db
