#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Error.h"

struct sqlite3;

namespace vorlanta::db {

// Field types of the original engine. Integer is 16 bit, Long 32 bit, Single a 4-byte float.
enum class FieldType { Text, Memo, Byte, Integer, Long, Single, Double, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // Text: at most this many characters (1..255); other types: ignored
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

// The collating locale of every project and limits database: the original engine's "General"
// order, case-insensitive.
inline constexpr const char* kGeneralLocale = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// A field value: a null (or invalid) QVariant is the engine's Null, kept apart from 0 and "".
// Values read back have the field's own type (QString, int for Byte/Integer/Long, float for Single,
// double for Double, bool for Boolean).
using Value = QVariant;

class Database;
class Recordset;

// A bound parameter list for SQL; values from users or files always travel this way, never in the text.
using Params = std::vector<Value>;

// An encrypted project or limits database (SQLCipher), opened with the database password.
// Errors are reported as vorlanta::Error with the engine's description.
//
// One connection per file: opening a file that is open already returns the same object. The
// connection closes when the last holder lets it go (every shared_ptr and every open recordset);
// Close() (or CloseFile) closes it at once for all of them, which is what a command does before it
// copies, replaces or removes the file. Recordsets of a closed database fail with "Object invalid or
// no longer set.".
//
// SQL is SQLite's dialect. Text fields compare and sort without regard to case (the engine's
// "General" order of the locale ";LANGID=0x0409;CP=1252;COUNTRY=0", as ASCII case folding).
class Database : public std::enable_shared_from_this<Database> {
public:
    // Creates a new file; fails ("Database already exists.") when the path exists and leaves it untouched.
    // The only locale is the general one above; the password must not be empty.
    static std::shared_ptr<Database> Create(const std::filesystem::path& path, const QString& locale,
                                            const QString& password);
    // Opens an existing file; fails when it is missing (creating nothing), not a database of ours
    // ("Unrecognized database format '<path>'."), or the password is wrong ("Not a valid password.").
    static std::shared_ptr<Database> Open(const std::filesystem::path& path, const QString& password);

    // Closes the connection on this file, if one is open (every holder sees it closed).
    static void CloseFile(const std::filesystem::path& path);
    static bool IsFileOpen(const std::filesystem::path& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const; // canonical path of the file
    void Close();
    bool isOpen() const;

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

    // Runs a statement (INSERT / UPDATE / DELETE / DDL) with bound parameters; returns rows affected.
    int Execute(const QString& sql, const Params& params = {});

    // Table recordset: all rows of a table, in the order of the named index ("" = insertion order).
    std::unique_ptr<Recordset> OpenTable(const QString& table, const QString& indexName = QString());
    // Dynaset from a query. "SELECT * FROM <table> [WHERE ...] [ORDER BY ...]" gives an updatable
    // recordset; any other query a read-only one. A statement that writes fails ("Invalid operation.").
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, const Params& params = {});

    // Transactions: a command's writes run in one. Nested calls are counted (inner levels are savepoints).
    // A rollback re-reads every open updatable recordset of this database, keeping its current row
    // when that row still exists. When an error made the engine roll the transaction back (disk full),
    // every further write and BeginTrans fails until the caller's Rollback (or CommitTrans) ends it.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransactionDepth() const;

    sqlite3* handle() const; // for the layer's own code and tests

    struct Impl;

private:
    explicit Database(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
    friend class Recordset;
};

// Runs a command's writes in one transaction: rolled back unless Commit() was called.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& database_;
    bool open_ = true;
};

// A recordset in the manner of the original engine: a current row, BOF / EOF, moves, finds, edits.
// The rows are read when the recordset opens. Writes go to the database at once (Update, Delete); a
// row changed through another recordset or Execute of the same database is read again when it is
// next visited, as the original engine's dynasets do. Rows added elsewhere appear after Requery.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int RecordCount() const;
    bool BOF() const;
    bool EOF_() const; // EOF is a macro of <cstdio>
    bool IsEof() const { return EOF_(); }
    // Moves cancel a pending AddNew / Edit. Moving past an end, or any move in an empty recordset,
    // fails with "No current record." as in the original engine.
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

    enum class EditMode { None, Edit, AddNew };
    EditMode editMode() const;
    void AddNew();
    void Edit();
    void Update(); // stores the edited or new row; the stored row becomes current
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
    void Close();

    struct Impl;

private:
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend class Database;
};

} // namespace vorlanta::db
