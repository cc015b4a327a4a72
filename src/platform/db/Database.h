#pragma once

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
    bool primary = false;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

// A field value: a null QVariant is the engine's Null, kept apart from 0 and "".
// Values read back have the field's own type (QString, int for Byte/Integer/Long, float for Single,
// double for Double, bool for Boolean).
using Value = QVariant;

class Database;
class Recordset;

// A bound parameter list for SQL; values from users or files always travel this way, never in the text.
using Params = std::vector<Value>;

// An encrypted project or limits database (SQLCipher), opened with the database password.
// Errors are reported as vorlanta::Error with the engine's description.
class Database {
public:
    // Creates a new file; fails ("Database already exists.") when the path exists and leaves it untouched.
    static std::shared_ptr<Database> Create(const std::filesystem::path& path, const QString& locale,
                                            const QString& password);
    // Opens an existing file; fails when it is missing (creating nothing), not a database of ours,
    // or the password is wrong ("Not a valid password.").
    static std::shared_ptr<Database> Open(const std::filesystem::path& path, const QString& password);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const;
    void Close();
    bool isOpen() const;

    // Table definitions, in creation order. Names match without regard to case.
    void CreateTable(const TableDef& table);
    void CreateIndex(const QString& table, const IndexDef& index);
    void DropTable(const QString& table);
    void AppendField(const QString& table, const FieldDef& field); // adds a field at the end
    std::vector<QString> TableNames() const;
    bool HasTable(const QString& table) const;
    TableDef TableDefinition(const QString& table) const; // fields in order, with indexes
    int TableCount() const;
    int FieldCount(const QString& table) const;

    // Runs a statement (INSERT / UPDATE / DELETE / DDL) with bound parameters; returns rows affected.
    int Execute(const QString& sql, const Params& params = {});

    // Table recordset: all rows of a table, in the order of the named index ("" = insertion order).
    std::unique_ptr<Recordset> OpenTable(const QString& table, const QString& indexName = QString());
    // Dynaset from a query. "SELECT * FROM <table> [WHERE ...] [ORDER BY ...]" gives an updatable
    // recordset; any other query a read-only one.
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, const Params& params = {});

    // Transactions: a command's writes run in one. Nested calls are counted.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    sqlite3* handle() const; // for the layer's own code and tests

private:
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend class Recordset;
};

// A recordset in the manner of the original engine: a current row, BOF / EOF, moves, finds, edits.
// The rows are read when the recordset opens; writes go to the database at once (Update, Delete).
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int RecordCount() const;
    bool BOF() const;
    bool EOF_() const; // EOF is a macro of <cstdio>
    bool IsEof() const { return EOF_(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);
    int AbsolutePosition() const; // -1 at BOF / EOF
    void SetAbsolutePosition(int position);

    int FieldCount() const;
    std::vector<QString> FieldNames() const;
    Value Field(const QString& name) const;
    Value Field(int position) const;
    void SetField(const QString& name, const Value& value); // only between AddNew/Edit and Update
    void SetField(int position, const Value& value);

    void AddNew();
    void Edit();
    void Update();   // stores the edited or new row; the new row becomes current
    void CancelUpdate();
    void Delete();   // deletes the current row; the position stays on the deleted row until a move

    // Finds with a criterion such as "Kol = ?" and bound parameters; NoMatch tells the result.
    void FindFirst(const QString& criterion, const Params& params = {});
    void FindNext(const QString& criterion, const Params& params = {});
    void FindLast(const QString& criterion, const Params& params = {});
    void FindPrevious(const QString& criterion, const Params& params = {});
    bool NoMatch() const;

    // Table recordsets: Seek on the current index ("=", ">=", ">", "<=", "<"), one key per index field.
    void Seek(const QString& comparison, const Params& keys);

    QByteArray Bookmark() const;
    void SetBookmark(const QByteArray& bookmark);

    void Requery();
    bool Updatable() const;

private:
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend class Database;
};

} // namespace vorlanta::db
