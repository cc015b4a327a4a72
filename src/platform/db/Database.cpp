// Connections, table definitions, statements and transactions of the database layer.

#include "platform/db/Database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/db/DatabaseInternal.h"

namespace vorlanta::db {

using namespace detail;

namespace {

// Cipher settings, pinned after keying so that a later SQLCipher reads the files with the same
// settings (SQLCipher 4 needs them given, or its compatibility mode 3). 64000 PBKDF2 iterations are
// SQLCipher 3's own default.
const char* const kCipherPragmas[] = {
    "PRAGMA cipher = 'aes-256-cbc'",
    "PRAGMA kdf_iter = 64000",
    "PRAGMA cipher_page_size = 1024",
    "PRAGMA cipher_use_hmac = ON",
};
constexpr qint64 kCipherPageSize = 1024;

// SQLCipher files tagged as ours (inside the encrypted header; nothing is readable without the key).
constexpr int kApplicationId = 0x564c5441;

// The databases open in this process, by canonical path, so that two opens of one file share a
// connection. The mutex guards the map and nothing inside the databases.
struct Registry {
    std::mutex mutex;
    // Weak references: the registry does not keep a database open. An entry can outlive its
    // database, so a reader has to lock the pointer and check isOpen before using it.
    std::map<std::string, std::weak_ptr<Database>> open;
};

// A function-local static is built on first use, and C++ makes that first call thread-safe, so no
// start-up order has to be kept.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Turns the spellings of one file into one key: "./a.db", "a.db" and a symbolic link to it come
// out the same. weakly_canonical also accepts a path whose last parts do not exist yet. If
// resolving fails, the absolute path with "." and ".." removed has to do.
std::string RegistryKey(const std::filesystem::path& path) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec)
        canonical = std::filesystem::absolute(path, ec);
    return canonical.lexically_normal().string();
}

using files::PathText;

// Kept in the connection's Impl in place of the password, so that OpenFile can compare the
// password of a later open of the same file. The cipher itself is keyed with the password, not
// with this hash.
QByteArray PasswordHash(const QString& password) {
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

// Runs several statements separated by semicolons if given them, stopping at the first error;
// result rows are dropped. Rollback relies on this to send ROLLBACK TO and RELEASE in one call.
void Exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        FailSqlite(db, rc);
}

// One-row, one-column query of a pragma or a count.
QString QueryText(sqlite3* db, const QString& sql, int* rcOut = nullptr) {
    Statement statement = Prepare(db, sql);
    const int rc = sqlite3_step(statement.get());
    if (rcOut)
        *rcOut = rc;
    // No row and a Null column both come back as an empty text. A caller that has to tell an error
    // from an empty answer passes rcOut, and then a failing step is reported there instead of
    // being thrown.
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        return text ? QString::fromUtf8(text) : QString();
    }
    if (rc != SQLITE_DONE && !rcOut)
        FailSqlite(db, rc);
    return QString();
}

// Owns a handle until release. sqlite3_open_v2 can hand back a handle even when it fails, and that
// one has to be closed too, so callers pass the address of db straight to it.
struct HandleGuard {
    sqlite3* db = nullptr;
    ~HandleGuard() {
        if (db)
            sqlite3_close_v2(db);
    }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

// Gives the connection its key and the pinned cipher settings; the key never appears in SQL text.
void KeyConnection(sqlite3* db, const QString& password) {
    // The key is the UTF-8 form of the password, and its size is counted in bytes, not characters.
    // PasswordHash starts from the same bytes.
    const QByteArray key = password.toUtf8();
    const int rc = sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK)
        FailSqlite(db, rc);
    // These have to follow sqlite3_key and come before the first read: SQLCipher derives the key
    // when it first touches a page, and settings given after that come too late for it.
    for (const char* pragma : kCipherPragmas)
        Exec(db, pragma);
}

// vorlanta_single(x): a number as single precision holds it (stored back as a double), anything else
// as it is, also a number beyond single range (a table without our checks may hold one; it must not turn
// into an infinity). Execute puts the Single fields it wrote through it.
void SingleFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_value* value = arguments[0];
    const int type = sqlite3_value_type(value);
    const double number = sqlite3_value_double(value);
    // For example 0.1 becomes 0.10000000149011612 and the integer 16777217 becomes 16777216.0,
    // while 1E39 lies above FLT_MAX (about 3.4E38) and falls to the branch that returns it as it
    // is. Text, blobs and Null go there as well.
    if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) && std::fabs(number) <= static_cast<double>(FLT_MAX))
        sqlite3_result_double(context, static_cast<double>(static_cast<float>(number)));
    else
        sqlite3_result_value(context, value);
}

// vorlanta_text_length(x): the length a Text field measures of x once it is read and written back
// (detail::TextLength of the decoded text). SQLite's length() counts a broken UTF-8 sequence as one
// character, the reader turns it into replacement characters: the Open check measures as a save will.
void TextLengthFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text has to be fetched before the byte count: sqlite3_value_text may convert the value
    // to UTF-8, and sqlite3_value_bytes then counts that form. A number is measured as its text,
    // so 12.5 gives 4.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const int bytes = sqlite3_value_bytes(value);
    bool plain = true; // ASCII without NUL: one character a byte, the common case needs no decoding
    // Stops at the first byte that is not plain. "abc" is answered as 3 from its byte count alone;
    // one accented letter or a NUL sends the whole value through the decoder and TextLength.
    for (int i = 0; i < bytes && plain; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        plain = byte != 0 && byte < 0x80;
    }
    sqlite3_result_int(context, plain ? bytes : detail::TextLength(QString::fromUtf8(text, bytes)));
}

// About a tenth of a millisecond of work between two calls of the statement hook.
constexpr int kStatementProgressSteps = 2000;

// Everything set here belongs to the connection and not to the file, so it has to run for each new
// handle. Without the two functions, a statement that names them fails to prepare on that handle.
void ConfigureConnection(sqlite3* db) {
    for (const auto& [name, function] : {std::pair{"vorlanta_single", &SingleFunction},
                                         std::pair{"vorlanta_text_length", &TextLengthFunction}}) {
        // Both functions take one argument and depend on nothing else, which is what
        // SQLITE_DETERMINISTIC promises to SQLite.
        const int functionRc = sqlite3_create_function_v2(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                          nullptr, function, nullptr, nullptr, nullptr);
        if (functionRc != SQLITE_OK)
            FailSqlite(db, functionRc);
    }
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited for up to two seconds before a statement fails
    // as busy.
    sqlite3_busy_timeout(db, 2000);
    // Cheap when no scope is in force: one call every kStatementProgressSteps virtual-machine steps.
    sqlite3_progress_handler(db, kStatementProgressSteps, &StatementProgress::Hook, nullptr);
    // Working copies are byte copies of closed files: never WAL, the rollback journal is deleted at
    // every commit.
    const QString mode = QueryText(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        Fail(QStringLiteral("The database journal cannot be set up."));
    // A negative size is in KiB, so this allows about 16 MiB of pages, whatever the page size.
    Exec(db, "PRAGMA cache_size = -16384");
}

// Returns the open database for a key, or null. An entry whose database is gone or closed is
// erased on the way, so a later open starts a new connection.
std::shared_ptr<Database> Registered(const std::string& key) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.open.find(key);
    if (found == registry.open.end())
        return nullptr;
    auto database = found->second.lock();
    if (!database || !database->isOpen()) {
        registry.open.erase(found);
        return nullptr;
    }
    return database;
}

// Replaces an entry already under the key. Create and OpenFile call it last, when the connection
// is keyed, checked and configured.
void Register(const std::string& key, const std::shared_ptr<Database>& database) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.open[key] = database;
}

// Expects the path in the form RegistryKey gave it, as Impl keeps it, and does not normalize it
// again.
void Unregister(const std::filesystem::path& path, const Database* database) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.open.find(path.string());
    if (found == registry.open.end())
        return;
    // Called from the destructor, the weak reference has already expired and the entry goes. An
    // entry that by now belongs to another live database stays.
    const auto current = found->second.lock();
    if (!current || current.get() == database)
        registry.open.erase(found);
}

// An empty locale counts as the general one. Blanks and letter case are ignored in the argument,
// so kGeneralLocale has to be written without blanks to match.
bool IsGeneralLocale(const QString& locale) {
    QString text = locale.trimmed();
    text.remove(QLatin1Char(' '));
    return text.isEmpty() || text.compare(QLatin1String(kGeneralLocale), Qt::CaseInsensitive) == 0;
}

} // namespace

// Takes the connection down in a fixed order: the recordsets let go of their statements, the
// cached statements are finalized, then the handle closes. SQLite rolls back a transaction still
// open at that point, so the depth goes back to zero. A second call does nothing.
void detail::Connection::Close() {
    if (!db)
        return;
    // The loop walks a copy, so a change to the set while a recordset detaches cannot break it.
    const auto open = recordsets;
    for (RecordsetCore* recordset : open)
        recordset->Detach();
    recordsets.clear();
    statementCache.clear();
    // sqlite3_close refuses while a statement is still alive. sqlite3_close_v2 then accepts the
    // handle and frees it once the last statement is finalized.
    if (sqlite3_close(db) != SQLITE_OK)
        sqlite3_close_v2(db);
    db = nullptr;
    transactionDepth = 0;
}

// --- Opening and closing ---------------------------------------------------------------------------

Database::Database(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

// A destructor must not throw, least of all while another exception unwinds, so an error in
// closing is dropped here. Callers who want to see it call Close themselves.
Database::~Database() {
    try {
        Close();
    } catch (...) {
    }
}

// Makes a new encrypted file and returns it open for reading and writing. The work is done on
// path; shownPath, where given, is the name put into messages, for instance when path is a working
// copy. The arguments are checked before anything on disk is touched.
std::shared_ptr<Database> Database::Create(const std::filesystem::path& path, const QString& locale,
                                           const QString& password, const std::filesystem::path& shownPath) {
    const std::filesystem::path& shown = shownPath.empty() ? path : shownPath;
    if (!IsGeneralLocale(locale))
        Fail(QStringLiteral("Invalid locale argument."));
    if (password.isEmpty())
        Fail(QStringLiteral("A database password is required."));
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is missing also counts as an
    // existing file.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        Fail(QString::fromLatin1(msg::AlreadyExists));
    // Made absolute first, as the parent of a bare name such as "a.db" would be an empty path.
    const auto folder = std::filesystem::absolute(path, ec).parent_path();
    if (!std::filesystem::is_directory(folder, ec))
        Fail(QStringLiteral("'%1' is not a valid path.")
                 .arg(PathText(std::filesystem::absolute(shown, ec).parent_path())));

    // A journal left without its database would be played back into the new file.
    std::filesystem::path journal = path;
    journal += "-journal";
    // A journal that is not there is no error; ec only keeps this form of remove from throwing.
    std::filesystem::remove(journal, ec);

    // The file is claimed atomically, so a file that appears meanwhile is never overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // The file may have appeared after the check above; O_EXCL reports that as EEXIST, which gets
    // the same message as the earlier check.
    if (fd < 0) {
        if (errno == EEXIST)
            Fail(QString::fromLatin1(msg::AlreadyExists));
        Fail(QStringLiteral("Cannot create the file '%1': %2.")
                 .arg(PathText(shown), QString::fromLocal8Bit(std::strerror(errno))));
    }
    ::close(fd);

    // Computed once the file exists, so that the whole path can be resolved. SQLite opens this
    // key, and later opens look for it in the registry.
    const std::string key = RegistryKey(path);
    HandleGuard guard;
    try {
        // Without SQLITE_OPEN_CREATE, SQLite works on the empty file claimed above and does not
        // make one of its own.
        const int rc = sqlite3_open_v2(key.c_str(), &guard.db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            FailSqlite(guard.db, rc);
        KeyConnection(guard.db, password);
        ConfigureConnection(guard.db);
        // Writes the first page now, so that even a file without tables is a complete database.
        Exec(guard.db, QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId).toUtf8().constData());
    } catch (...) {
        // The handle is closed before the files are removed. They can be deleted without a further
        // check because the exclusive open proved that this call created the database file.
        if (guard.db)
            sqlite3_close_v2(guard.release());
        std::filesystem::remove(path, ec);
        std::filesystem::remove(journal, ec);
        throw;
    }
    // Allocated while the guard still owns the handle, so a failing allocation closes it instead
    // of leaking it.
    auto impl = std::make_shared<Impl>();
    impl->db = guard.release();
    impl->path = key;
    impl->shownPath = shown;
    impl->passwordHash = PasswordHash(password);
    std::shared_ptr<Database> database(new Database(std::move(impl)));
    Register(key, database);
    return database;
}

namespace {

// Opens and keys a new connection on an existing file, checks that the key reads its first page, and
// configures it. Messages name `shown`.
sqlite3* OpenHandle(const std::string& key, const QString& password, bool readOnly,
                    const std::filesystem::path& shown) {
    HandleGuard guard;
    int rc = sqlite3_open_v2(key.c_str(), &guard.db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                             nullptr);
    if (rc != SQLITE_OK)
        FailSqlite(guard.db, rc);
    // Needed before the first read: SQLITE_READONLY_ROLLBACK is an extended code, and without this
    // the test below would see plain SQLITE_READONLY.
    sqlite3_extended_result_codes(guard.db, 1);
    KeyConnection(guard.db, password);
    // The first read decrypts page 1 (a wrong key or a damaged page fail here alike) and, on a read-only
    // connection, refuses a journal that would have to be played back.
    rc = sqlite3_exec(guard.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // A read-only connection cannot play back a journal, so the file stays unreadable until it is
    // opened for writing. The message names the journal beside the shown path.
    if (rc == SQLITE_READONLY_ROLLBACK) {
        std::filesystem::path journal = shown;
        journal += "-journal";
        Fail(QStringLiteral("The file '%1' cannot be read: beside it lies '%2', left by a write that did not "
                            "finish.")
                 .arg(PathText(shown), PathText(journal)));
    }
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT. Masking catches the whole family of each error.
    if ((rc & 0xff) == SQLITE_NOTADB)
        Fail(QString::fromLatin1(msg::NotValidPasswordOrDamaged));
    if ((rc & 0xff) == SQLITE_CORRUPT)
        Fail(QString::fromLatin1(msg::Damaged));
    if (rc != SQLITE_OK)
        FailSqlite(guard.db, rc);
    ConfigureConnection(guard.db);
    return guard.release();
}

// Checks that path names a file that can be an encrypted database, before SQLite sees it.
void CheckDatabaseFile(const std::filesystem::path& path, const std::string& key,
                       const std::filesystem::path& shown) {
    std::error_code ec;
    const QString unrecognized = QStringLiteral("Unrecognized database format '%1'.").arg(PathText(shown));
    // Follows symbolic links, so a link to a regular file passes while a folder or a device does
    // not.
    if (!std::filesystem::is_regular_file(path, ec))
        Fail(unrecognized);
    // An encrypted file is whole pages of random-looking bytes; a plain SQLite file, an empty file or
    // a text file is turned away before SQLite sees it.
    QFile file(QString::fromStdString(key));
    // OpenFile gets here only when the registry has no open connection for this key. That matters
    // on POSIX systems, where closing a second descriptor of a file drops the locks the process
    // holds on it.
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("The database file '%1' cannot be read.").arg(PathText(shown)));
    const qint64 size = file.size();
    const QByteArray head = file.read(16);
    // With pages of 1024 bytes, a file of 3072 bytes passes, while 0, 512 and 3000 bytes are
    // refused. A plain SQLite file can have a fitting size, so its readable header is tested as
    // well.
    if (size < kCipherPageSize || size % kCipherPageSize != 0 || head.startsWith("SQLite format 3"))
        Fail(unrecognized);
}

} // namespace

// Returns the connection this process already has on the file, or opens and registers a new one.
// All holders of a file share one Database, so closing it closes it for each of them.
std::shared_ptr<Database> Database::OpenFile(const std::filesystem::path& path, const QString& password,
                                             bool readOnly, const std::filesystem::path& shownPath) {
    const std::filesystem::path& shown = shownPath.empty() ? path : shownPath;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        Fail(QStringLiteral("Could not find file '%1'.").arg(PathText(shown)));
    const std::string key = RegistryKey(path);
    if (auto database = Registered(key)) {
        Impl& impl = *database->impl_;
        // The open connection needs no key, so the password is checked against the stored hash;
        // otherwise any password would get at a file that is already open.
        if (impl.passwordHash != PasswordHash(password))
            Fail(QString::fromLatin1(msg::NotValidPassword));
        // A read-only request on a writable connection simply gets the writable one. The other way
        // round, the shared connection is upgraded in place. The shown path stays that of the
        // first open in both cases.
        if (!readOnly && impl.readOnly)
            database->MakeWritable(password);
        return database;
    }

    CheckDatabaseFile(path, key, shown);
    // Tested after the file check, so a file of the wrong kind is reported as such even when no
    // password is given.
    if (password.isEmpty())
        Fail(QString::fromLatin1(msg::NotValidPassword));
    auto impl = std::make_shared<Impl>();
    impl->db = OpenHandle(key, password, readOnly, shown);
    impl->path = key;
    impl->shownPath = shown;
    impl->readOnly = readOnly;
    impl->passwordHash = PasswordHash(password);
    std::shared_ptr<Database> database(new Database(std::move(impl)));
    Register(key, database);
    return database;
}

std::shared_ptr<Database> Database::Open(const std::filesystem::path& path, const QString& password,
                                         const std::filesystem::path& shownPath) {
    return OpenFile(path, password, false, shownPath);
}

std::shared_ptr<Database> Database::OpenReadOnly(const std::filesystem::path& path, const QString& password,
                                                 const std::filesystem::path& shownPath) {
    return OpenFile(path, password, true, shownPath);
}

// A read-write open of a file that is open read-only: the shared connection is opened again read-write,
// and every holder goes on with it. The recordsets keep their rows and prepare their statements anew.
void Database::MakeWritable(const QString& password) {
    // Only called from OpenFile, after the password has matched the stored hash.
    Impl& impl = *impl_;
    // The transaction belongs to the old handle and would be lost with it, so the exchange is
    // refused while one is open.
    if (impl.transactionDepth > 0)
        Fail(QStringLiteral("The file '%1' is being read; it cannot be written until that is done.")
                 .arg(PathText(impl.shownPath)));
    // The new handle is opened and tested before the old one is touched. If that throws, the
    // holders keep their working read-only connection.
    sqlite3* writable = OpenHandle(impl.path.string(), password, false, impl.shownPath);
    for (RecordsetCore* recordset : impl.recordsets)
        recordset->Detach();
    // Statements belong to the handle that prepared them, so the cached ones have to go before the
    // old handle closes.
    impl.statementCache.clear();
    if (sqlite3_close(impl.db) != SQLITE_OK)
        sqlite3_close_v2(impl.db);
    impl.db = writable;
    impl.readOnly = false;
    ++impl.writeSerial; // a journal played back by the new handle may have changed rows
}

// Closes the file for all its holders, also those that still keep a pointer to the Database. A
// file that is not open is passed over.
void Database::CloseFile(const std::filesystem::path& path) {
    if (auto database = Registered(RegistryKey(path)))
        database->Close();
}

bool Database::IsFileOpen(const std::filesystem::path& path) {
    return Registered(RegistryKey(path)) != nullptr;
}

// The canonical path used as registry key, which can differ from the path given to Open and from
// the one shown in messages.
const std::filesystem::path& Database::path() const {
    return impl_->path;
}

// The check comes first because a closed Database may live on in its holders, and the destructor
// calls this again.
void Database::Close() {
    if (!impl_->db)
        return;
    impl_->Close();
    Unregister(impl_->path, this);
}

bool Database::isOpen() const {
    return impl_->db != nullptr;
}

bool Database::isReadOnly() const {
    return impl_->readOnly;
}

// --- Table definitions -----------------------------------------------------------------------------

namespace {

// The stored name of a table, found without regard to case; "" when there is none.
QString StoredTableName(sqlite3* db, const QString& table) {
    // The backslash makes the underscore literal, so a table called "sqliteData" is found while
    // SQLite's own "sqlite_sequence" is not. NOCASE folds ASCII letters alone.
    Statement statement =
        Prepare(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                                   "COLLATE NOCASE AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    BindValue(statement.get(), 1, table);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
    if (rc != SQLITE_DONE)
        FailSqlite(db, rc);
    return QString();
}

// Returns the spelling under which the table was created. Callers go on with that one, as a
// comparison such as the tbl_name lookup in TableDefinition is case-sensitive.
QString RequireTable(sqlite3* db, const QString& table) {
    QString stored = StoredTableName(db, table);
    if (stored.isEmpty())
        Fail(QStringLiteral("Cannot find the input table or query '%1'.").arg(table));
    return stored;
}

void ValidateField(const FieldDef& field) {
    if (field.name.trimmed().isEmpty())
        Fail(QStringLiteral("Invalid field name."));
    // The size is checked for Text fields alone; 1 and 255 are both allowed, and the size of other
    // types is ignored.
    if (field.type == FieldType::Text && (field.size < 1 || field.size > 255))
        Fail(QStringLiteral("Invalid size for field '%1'.").arg(field.name));
}

} // namespace

// Checks the whole field list before the first change, then creates the table and its indexes
// under one savepoint. That works inside a transaction of the caller and outside one.
void Database::CreateTable(const TableDef& table) {
    sqlite3* db = impl_->handleForWrite();
    if (table.name.trimmed().isEmpty())
        Fail(QStringLiteral("Invalid table name."));
    if (table.fields.empty())
        Fail(QStringLiteral("The table '%1' has no fields.").arg(table.name));
    if (!StoredTableName(db, table.name).isEmpty())
        Fail(QStringLiteral("Table '%1' already exists.").arg(table.name));
    QStringList columns;
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDef& field = table.fields[i];
        ValidateField(field);
        // Compares a field with those before it: for Id, Name, ID the third one meets the first
        // and is refused.
        for (std::size_t j = 0; j < i; ++j) {
            if (table.fields[j].name.compare(field.name, Qt::CaseInsensitive) == 0)
                Fail(QStringLiteral("Field '%1' is defined more than once.").arg(field.name));
        }
        columns << ColumnDefinition(field);
    }
    // Comes after the checks, so a definition that is refused has not reached the write stage.
    impl_->BeforeWrite();
    // Savepoint: the table and its indexes come into being together or not at all.
    Exec(db, "SAVEPOINT vorlanta_create_table");
    try {
        Statement statement =
            Prepare(db, QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(QuoteName(table.name), columns.join(QStringLiteral(", "))));
        const int rc = sqlite3_step(statement.get());
        if (rc != SQLITE_DONE)
            FailSqlite(db, rc);
        // AddIndex looks the table up again and finds it, since the connection sees its own
        // uncommitted changes. An index naming an unknown field throws here, and the table goes
        // too.
        for (const IndexDef& index : table.indexes)
            AddIndex(table.name, index);
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint in place, so RELEASE has to take it
        // away. Their result is ignored to let the first error reach the caller.
        sqlite3_exec(db, "ROLLBACK TO vorlanta_create_table; RELEASE vorlanta_create_table", nullptr, nullptr,
                     nullptr);
        throw;
    }
    Exec(db, "RELEASE vorlanta_create_table");
}

void Database::CreateIndex(const QString& table, const IndexDef& index) {
    AddIndex(table, index, true);
}

// CreateIndex passes countsAsWrite as true. CreateTable has already called BeforeWrite for the
// table and its indexes together, so it leaves the argument at its default.
void Database::AddIndex(const QString& table, const IndexDef& index, bool countsAsWrite) {
    sqlite3* db = impl_->handleForWrite();
    const QString stored = RequireTable(db, table);
    if (index.name.trimmed().isEmpty() || index.fields.empty())
        Fail(QStringLiteral("Invalid index definition '%1'.").arg(index.name));
    const TableDef definition = TableDefinition(stored);
    QStringList columns;
    for (const QString& name : index.fields) {
        const auto found =
            std::find_if(definition.fields.begin(), definition.fields.end(),
                         [&](const FieldDef& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (found == definition.fields.end())
            Fail(QStringLiteral("Invalid field definition '%1' in definition of index '%2'.")
                     .arg(name, index.name));
        // Takes the field name as the table stores it, not as the index definition spells it.
        columns << QuoteName(found->name);
    }
    // A primary index is created as an ordinary UNIQUE index; the statement below makes no
    // difference between the two.
    const bool unique = index.unique || index.primary;
    if (countsAsWrite)
        impl_->BeforeWrite();
    Statement statement =
        Prepare(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), QuoteName(index.name),
                             QuoteName(stored), columns.join(QStringLiteral(", "))));
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE)
        FailSqlite(db, rc);
}

void Database::DropIndex(const QString& table, const QString& index) {
    sqlite3* db = impl_->handleForWrite();
    const TableDef definition = TableDefinition(table);
    // In SQLite index names are unique in the whole database, and DROP INDEX does not name a
    // table. Searching this table's definition keeps a call for one table from dropping the index
    // of another.
    const auto found =
        std::find_if(definition.indexes.begin(), definition.indexes.end(),
                     [&](const IndexDef& i) { return i.name.compare(index, Qt::CaseInsensitive) == 0; });
    if (found == definition.indexes.end())
        Fail(QStringLiteral("Item not found in this collection: index '%1'.").arg(index));
    impl_->BeforeWrite();
    Statement statement = Prepare(db, QStringLiteral("DROP INDEX %1").arg(QuoteName(found->name)));
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE)
        FailSqlite(db, rc);
}

void Database::DropTable(const QString& table) {
    sqlite3* db = impl_->handleForWrite();
    const QString stored = RequireTable(db, table);
    impl_->BeforeWrite();
    Statement statement = Prepare(db, QStringLiteral("DROP TABLE %1").arg(QuoteName(stored)));
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE)
        FailSqlite(db, rc);
    // The serial marks that rows may have changed, and with the table its rows are gone.
    ++impl_->writeSerial;
}

// The field goes behind the existing ones. SQLite does not rewrite the rows already stored: they
// read as the column's default, or as Null where it has none.
void Database::AppendField(const QString& table, const FieldDef& field) {
    sqlite3* db = impl_->handleForWrite();
    const QString stored = RequireTable(db, table);
    ValidateField(field);
    const TableDef definition = TableDefinition(stored);
    for (const FieldDef& existing : definition.fields) {
        if (existing.name.compare(field.name, Qt::CaseInsensitive) == 0)
            Fail(QStringLiteral("Field '%1' already exists in table '%2'.").arg(field.name, stored));
    }
    impl_->BeforeWrite();
    Statement statement = Prepare(
        db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuoteName(stored), ColumnDefinition(field)));
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE)
        FailSqlite(db, rc);
    ++impl_->writeSerial;
}

std::vector<QString> Database::TableNames() const {
    sqlite3* db = impl_->handle();
    // sqlite_master keeps its rows in creation order.
    Statement statement =
        Prepare(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                   "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    std::vector<QString> names;
    int rc;
    // The loop ends on the first result that is not a row, so the code after it has to tell a
    // finished query from a failed one. The other row loops here follow the same pattern.
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        names.push_back(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0))));
    if (rc != SQLITE_DONE)
        FailSqlite(db, rc);
    return names;
}

bool Database::HasTable(const QString& table) const {
    return !StoredTableName(impl_->handle(), table).isEmpty();
}

// Rebuilds the definition from the database at each call; nothing is cached, so it follows changes
// made within the current transaction. Fields come from table_info, uniqueness from index_list,
// index names and their order from sqlite_master, and index fields from index_info.
TableDef Database::TableDefinition(const QString& table) const {
    sqlite3* db = impl_->handle();
    TableDef definition;
    definition.name = RequireTable(db, table);
    const QString quoted = QuoteName(definition.name);
    {
        Statement statement = Prepare(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted));
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const auto text = [&](int column) {
                const auto* value =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
                return value ? QString::fromUtf8(value) : QString();
            };
            // Columns 1 and 2 of table_info are the name and the declared type. Type and size of a
            // field are worked out from that declared text.
            definition.fields.push_back(FieldFromDeclaredType(text(1), text(2)));
        }
        if (rc != SQLITE_DONE)
            FailSqlite(db, rc);
    }
    // Collected first by name, as sqlite_master, which gives the indexes in creation order, has no
    // column for uniqueness.
    std::map<QString, bool> uniqueness;
    {
        Statement statement = Prepare(db, QStringLiteral("PRAGMA index_list(%1)").arg(quoted));
        int rc;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const QString name =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1)));
            uniqueness[name] = sqlite3_column_int(statement.get(), 2) != 0;
        }
        if (rc != SQLITE_DONE)
            FailSqlite(db, rc);
    }
    Statement names = Prepare(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                 "tbl_name = ?1 ORDER BY rowid"));
    BindValue(names.get(), 1, definition.name);
    int rc;
    while ((rc = sqlite3_step(names.get())) == SQLITE_ROW) {
        IndexDef index;
        index.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 0)));
        index.unique = uniqueness.count(index.name) ? uniqueness[index.name] : false;
        Statement columns = Prepare(db, QStringLiteral("PRAGMA index_info(%1)").arg(QuoteName(index.name)));
        int columnRc;
        while ((columnRc = sqlite3_step(columns.get())) == SQLITE_ROW) {
            // The name is Null where an index part is an expression and not a column; it is kept
            // as an empty text so that the positions stay right.
            const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 2));
            index.fields.push_back(column ? QString::fromUtf8(column) : QString());
        }
        if (columnRc != SQLITE_DONE)
            FailSqlite(db, columnRc);
        definition.indexes.push_back(std::move(index));
    }
    if (rc != SQLITE_DONE)
        FailSqlite(db, rc);
    return definition;
}

int Database::TableCount() const {
    return static_cast<int>(TableNames().size());
}

// Reads the full definition, indexes included, to count the fields, so it is worth keeping the
// result outside a loop.
int Database::FieldCount(const QString& table) const {
    return static_cast<int>(TableDefinition(table).fields.size());
}

// Looks for a stored value that does not fit the given definitions, which may differ from those of
// the table. The result holds the rowid, the position in fields and the value as stored; no result
// means that all rows fit.
std::optional<Database::UnfitValue> Database::FirstUnfitValue(const QString& table,
                                                              const std::vector<FieldDef>& fields) const {
    sqlite3* db = impl_->handle();
    const QString stored = RequireTable(db, table);
    if (fields.empty())
        return std::nullopt;
    // One pass over the table finds the first row with an unfit value; then, in that row alone, the first
    // such field.
    QString any;
    // For two fields A and B this becomes CASE WHEN ifnull((unfit A), 0) THEN 0 WHEN ifnull((unfit
    // B), 0) THEN 1 END. A row where B alone is unfit gives 1, and a row without an unfit value
    // gives Null, as there is no ELSE.
    QString first = QStringLiteral("CASE");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        any += (i == 0 ? QStringLiteral("(") : QStringLiteral(" OR (")) + detail::UnfitCondition(fields[i]) +
               QStringLiteral(")");
        first +=
            QStringLiteral(" WHEN ifnull((%1), 0) THEN %2").arg(detail::UnfitCondition(fields[i])).arg(i);
    }
    first += QStringLiteral(" END");
    // The field is looked for only in the row the search picks (AND stops at its first false operand).
    Statement statement =
        Prepare(db, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE (%3) AND (%1) IS NOT NULL LIMIT 1")
                        .arg(first, QuoteName(stored), any));
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        FailSqlite(db, rc);
    UnfitValue unfit;
    unfit.rowid = sqlite3_column_int64(statement.get(), 0);
    // The number the CASE gave is an index into fields, not a column position in the table.
    unfit.field = sqlite3_column_int(statement.get(), 1);
    Statement value = Prepare(
        db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                .arg(QuoteName(fields[static_cast<std::size_t>(unfit.field)].name), QuoteName(stored)));
    BindValue(value.get(), 1, unfit.rowid);
    rc = sqlite3_step(value.get());
    if (rc != SQLITE_ROW)
        FailSqlite(db, rc);
    unfit.stored = ReadColumnAsStored(value.get(), 0);
    return unfit;
}

// --- Statements ------------------------------------------------------------------------------------

int Database::Execute(const QString& sql, const Params& params) {
    sqlite3* db = impl_->handle();
    // The cache goes by the exact SQL text. Statements that pass their values as parameters are
    // prepared once, while values written into the text make a new entry each time.
    const std::string key = sql.toStdString();
    auto found = impl_->statementCache.find(key);
    if (found == impl_->statementCache.end()) {
        // At 64 entries the whole cache is dropped, which needs no record of use. It happens
        // before the new statement is prepared, so the one about to run is not lost.
        if (impl_->statementCache.size() >= 64)
            impl_->statementCache.clear();
        found = impl_->statementCache.emplace(key, Prepare(db, sql)).first;
    }
    sqlite3_stmt* statement = found->second.get();
    // Runs on every way out, exceptions included. A cached statement that is not reset can hold
    // its lock and refuses new bindings, and clearing them keeps old values from reaching the next
    // call.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{statement};

    // SQLite would take an unbound parameter as Null without complaint, so a wrong count is
    // refused before anything runs.
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(params.size()))
        Fail(QStringLiteral("Wrong number of parameters: the statement expects %1, %2 given.")
                 .arg(sqlite3_bind_parameter_count(statement))
                 .arg(params.size()));
    for (std::size_t i = 0; i < params.size(); ++i)
        BindValue(statement, static_cast<int>(i) + 1, params[i]);
    const bool readOnly = sqlite3_stmt_readonly(statement) != 0;
    // A write that returns rows is not caught by this; the loops below step over its rows and drop
    // them.
    if (readOnly && sqlite3_column_count(statement) > 0)
        Fail(QStringLiteral("Cannot execute a select query."));
    if (!readOnly) {
        impl_->handleForWrite();
        impl_->BeforeWrite();
    }
    const bool storesValues = !readOnly && StoresValues(sql);
    if (!storesValues) {
        // The counter runs over the life of the connection, so the difference gives the rows of
        // this statement, including those changed by its triggers.
        const int before = sqlite3_total_changes(db);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            FailSqlite(db, rc);
        if (!readOnly)
            ++impl_->writeSerial;
        return sqlite3_total_changes(db) - before;
    }

    // The statement and the rounding of what it stored are one step.
    Exec(db, "SAVEPOINT vorlanta_execute");
    // The rowid range written, per table, filled by RecordWrittenRow while the statement runs.
    std::map<QString, RowidRange> written;
    int changes = 0;
    try {
        sqlite3_update_hook(db, &RecordWrittenRow, &written);
        const int before = sqlite3_total_changes(db);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        // Removed before the rounding, whose own UPDATE would otherwise call the hook and write to
        // the map while the loop below walks it.
        sqlite3_update_hook(db, nullptr, nullptr);
        if (rc != SQLITE_DONE)
            FailSqlite(db, rc);
        // Counted before the rounding, so rows that are updated a second time there do not add to
        // the result.
        changes = sqlite3_total_changes(db) - before;
        for (const auto& [table, range] : written)
            RoundSingleFields(table, range.low, range.high);
    } catch (...) {
        sqlite3_update_hook(db, nullptr, nullptr);
        // Some errors, a full disk for instance, make SQLite roll back the whole transaction. The
        // savepoint is then gone and autocommit is on again, so there is nothing left to undo.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK TO vorlanta_execute; RELEASE vorlanta_execute", nullptr, nullptr,
                         nullptr);
        ++impl_->writeSerial;
        throw;
    }
    Exec(db, "RELEASE vorlanta_execute");
    ++impl_->writeSerial;
    return changes;
}

bool Database::StoresValues(const QString& sql) {
    // WITH is included because it can lead an INSERT or UPDATE. If it leads a DELETE, the
    // savepoint path is taken as well, but no row is recorded and nothing is rounded.
    static const QRegularExpression storing(QStringLiteral("^\\s*(INSERT|UPDATE|REPLACE|WITH)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return storing.match(sql).hasMatch();
}

// Update hook, called by SQLite for each row written to a rowid table. It must not use the
// connection, so it just notes the rowid. Deleted rows and tables outside the main database, such
// as temporary ones, are passed over.
void Database::RecordWrittenRow(void* context, int operation, const char* database, const char* table,
                                sqlite3_int64 rowid) {
    if (operation == SQLITE_DELETE || std::strcmp(database, "main") != 0)
        return;
    auto& written = *static_cast<std::map<QString, RowidRange>*>(context);
    // One range is kept per table, not a list of rows: after writes to rowids 5 and 9 it is 5 to
    // 9. Rows 6 to 8 are then looked at too, which changes only those not yet at single precision.
    const auto [found, added] = written.try_emplace(QString::fromUtf8(table), RowidRange{rowid, rowid});
    if (!added) {
        found->second.low = std::min(found->second.low, rowid);
        found->second.high = std::max(found->second.high, rowid);
    }
}

// Puts the Single fields of the rows low..high of a table through float, writing only the rows where that
// changes a value (values that are not numbers are left alone). The statement follows the table's fields
// as they are now.
void Database::RoundSingleFields(const QString& table, qint64 low, qint64 high) {
    sqlite3* db = impl_->handle();
    QStringList assignments;
    QStringList differs;
    for (const FieldDef& field : TableDefinition(table).fields) {
        if (field.type != FieldType::Single)
            continue;
        const QString name = QuoteName(field.name);
        assignments << QStringLiteral("%1 = vorlanta_single(%1)").arg(name);
        // IS NOT treats two Nulls as equal, where <> would give Null. Since the conditions are
        // joined by OR, a row is written as soon as one of its fields differs.
        differs << QStringLiteral("%1 IS NOT vorlanta_single(%1)").arg(name);
    }
    if (assignments.isEmpty())
        return;
    const std::string sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid BETWEEN ?1 AND ?2 AND (%3)")
                                .arg(QuoteName(table), assignments.join(QStringLiteral(", ")),
                                     differs.join(QStringLiteral(" OR ")))
                                .toStdString();
    // Cached beside Execute's own statements; a full cache is not cleared here, as the statement that
    // Execute is running lives in it.
    Statement uncached;
    sqlite3_stmt* statement = nullptr;
    if (const auto found = impl_->statementCache.find(sql); found != impl_->statementCache.end()) {
        statement = found->second.get();
    } else if (impl_->statementCache.size() < 64) {
        statement =
            impl_->statementCache.emplace(sql, Prepare(db, QString::fromStdString(sql))).first->second.get();
    } else {
        // Owned by the local variable and finalized on return; the cost is a new preparation at
        // each call while the cache is full.
        uncached = Prepare(db, QString::fromStdString(sql));
        statement = uncached.get();
    }
    sqlite3_bind_int64(statement, 1, low);
    sqlite3_bind_int64(statement, 2, high);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE)
        FailSqlite(db, rc);
}

// --- Transactions ----------------------------------------------------------------------------------

namespace {

// The number is the depth before the level was opened. Three nested BeginTrans calls run BEGIN,
// SAVEPOINT vorlanta_level_1 and SAVEPOINT vorlanta_level_2 and leave the depth at 3, so a level
// is closed with the name for depth - 1.
QByteArray SavepointName(int depth) {
    return "vorlanta_level_" + QByteArray::number(depth);
}

// The outermost COMMIT and what the connection said of it, read while the commit still holds it.
SqliteFailure Commit(sqlite3* db) {
    // With another thread reading through the same connection, its calls could replace the error
    // code and message between the COMMIT and their reading. SQLite's connection mutex is
    // recursive, so sqlite3_exec can take it again inside.
    sqlite3_mutex* held = sqlite3_db_mutex(db); // null where the library guards no connection
    if (held)
        sqlite3_mutex_enter(held);
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    SqliteFailure outcome{rc, rc == SQLITE_OK ? SQLITE_OK : sqlite3_extended_errcode(db),
                          rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db))};
    if (held)
        sqlite3_mutex_leave(held);
    return outcome;
}

// The outermost COMMIT, run on a thread of its own while this one calls whileWriting every few
// milliseconds. Only a library built for use of one connection from several threads at once guards the
// connection while the caller's work reads through it meanwhile; any other build commits here.
SqliteFailure CommitLettingWorkRun(detail::Connection& connection,
                                   const std::function<void()>& whileWriting) {
    sqlite3* db = connection.handle();
    // A result of 1 means the serialized build; 0 and 2 do not guard one connection against use by
    // two threads.
    if (!whileWriting || sqlite3_threadsafe() != 1)
        return Commit(db);
    // While this is set, CommitTrans and Rollback refuse to run and TransactionLost answers false,
    // so work called from whileWriting cannot end the transaction being committed. Done clears it
    // on every way out.
    connection.committingElsewhere = true;
    struct Done {
        detail::Connection& connection;
        ~Done() { connection.committingElsewhere = false; }
    } done{connection};
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    SqliteFailure outcome{SQLITE_OK, SQLITE_OK, {}};
    // The thread uses the locals of this function by reference, so the function must not return
    // before the join below.
    std::thread writer([&] {
        SqliteFailure result = Commit(db);
        const std::lock_guard lock(mutex);
        outcome = std::move(result);
        finished = true;
        ended.notify_one();
    });
    bool calling = true;
    std::unique_lock lock(mutex);
    while (!finished) {
        if (calling) {
            // Released during the call, or the writer could not store its outcome until the
            // caller's work returned.
            lock.unlock();
            try {
                whileWriting();
            } catch (...) {
                // The exception is swallowed and the work is not called again, but the commit is
                // still waited for and its own outcome returned.
                calling = false; // the commit cannot stop half-way
            }
            lock.lock();
        }
        // Pauses up to 10 ms between two calls of the work and wakes at once when the commit ends.
        ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return finished; });
    }
    lock.unlock();
    writer.join();
    return outcome;
}

} // namespace

void Database::BeginTrans() {
    sqlite3* db = impl_->handleInTransaction(); // not inside a transaction SQLite ended after an error
    if (impl_->transactionDepth == 0)
        Exec(db, "BEGIN");
    else
        Exec(db, ("SAVEPOINT " + SavepointName(impl_->transactionDepth)).constData());
    // Raised after the statement has succeeded, so a BEGIN that fails leaves the depth as it was.
    ++impl_->transactionDepth;
}

void Database::CommitTrans(const std::function<void()>& whileWriting) {
    sqlite3* db = impl_->handle();
    if (impl_->committingElsewhere)
        Fail(QString::fromLatin1(msg::CommitUnderWay));
    if (impl_->transactionDepth == 0)
        Fail(QString::fromLatin1(msg::NoTransaction));
    // Autocommit being on although the depth is above zero means that SQLite ended the transaction
    // itself after an error. Its changes are gone, so the caller gets an error here instead of a
    // commit of nothing.
    if (sqlite3_get_autocommit(db)) {
        impl_->transactionDepth = 0;
        ++impl_->writeSerial;
        // The set is copied because reloading may change it. The depth is already zero at this
        // point, so the recordsets read outside a transaction.
        for (RecordsetCore* recordset : std::set<RecordsetCore*>(impl_->recordsets))
            recordset->ReloadAfterRollback();
        Fail(QString::fromLatin1(msg::TransactionLost));
    }
    if (impl_->transactionDepth == 1) {
        // The real commit happens at the outermost level alone. An inner level just releases its
        // savepoint, and its changes can still be undone by an outer Rollback.
        const SqliteFailure commit = CommitLettingWorkRun(*impl_, whileWriting);
        if (commit.rc != SQLITE_OK) {
            try {
                // Throws the error into the handler below, which cleans up and passes the same
                // exception on. A COMMIT that fails as busy leaves the transaction open in SQLite,
                // which is why a ROLLBACK may still be needed.
                FailSqlite(commit);
            } catch (...) {
                // A commit that fails ends the transaction: nothing of it is kept.
                if (!sqlite3_get_autocommit(db))
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                impl_->transactionDepth = 0;
                ++impl_->writeSerial;
                for (RecordsetCore* recordset : std::set<RecordsetCore*>(impl_->recordsets))
                    recordset->ReloadAfterRollback();
                throw;
            }
        }
    } else {
        Exec(db, ("RELEASE " + SavepointName(impl_->transactionDepth - 1)).constData());
    }
    --impl_->transactionDepth;
}

// Undoes the innermost level. Unlike CommitTrans it does not fail when SQLite has already ended
// the transaction, as the wanted state is reached; the depth then falls to zero at once, since all
// levels went together.
void Database::Rollback() {
    sqlite3* db = impl_->handle();
    if (impl_->committingElsewhere)
        Fail(QString::fromLatin1(msg::CommitUnderWay));
    if (impl_->transactionDepth == 0)
        Fail(QString::fromLatin1(msg::NoTransaction));
    if (!sqlite3_get_autocommit(db)) {
        if (impl_->transactionDepth == 1) {
            Exec(db, "ROLLBACK");
        } else {
            const QByteArray name = SavepointName(impl_->transactionDepth - 1);
            // ROLLBACK TO keeps its savepoint open, so RELEASE has to follow for the level to end.
            Exec(db, ("ROLLBACK TO " + name + "; RELEASE " + name).constData());
        }
        --impl_->transactionDepth;
    } else {
        impl_->transactionDepth = 0;
    }
    ++impl_->writeSerial;
    for (RecordsetCore* recordset : std::set<RecordsetCore*>(impl_->recordsets))
        recordset->ReloadAfterRollback();
}

int Database::TransactionDepth() const {
    return impl_->transactionDepth;
}

bool Database::TransactionLost() const {
    // During a commit on the other thread autocommit can already be on while the depth is still 1,
    // which would look like a loss; the flag rules that out.
    return impl_->db && !impl_->committingElsewhere && impl_->transactionDepth > 0 &&
           sqlite3_get_autocommit(impl_->db);
}

namespace {
// The innermost scope of this thread. A commit running on its own thread finds none there, so the
// hook does not call the work from that thread.
thread_local StatementProgress* tStatementProgress = nullptr;
} // namespace

// Scopes form a chain through outer_. While an inner one is in force the outer one is not called,
// and they have to be destroyed in reverse order on the thread that made them.
StatementProgress::StatementProgress(std::function<void()> whileRunning)
    : whileRunning_(std::move(whileRunning)), outer_(tStatementProgress) {
    tStatementProgress = this;
}

StatementProgress::~StatementProgress() {
    tStatementProgress = outer_;
}

int StatementProgress::Hook(void*) {
    StatementProgress* scope = tStatementProgress;
    // The work may run statements of its own, which reach this hook again; calling_ keeps it from
    // being entered a second time.
    if (!scope || scope->calling_ || !scope->whileRunning_)
        return 0;
    scope->calling_ = true;
    int stop = 0;
    try {
        scope->whileRunning_();
    } catch (...) {
        stop = 1; // an exception must not cross SQLite's frames: the statement ends as interrupted
    }
    scope->calling_ = false;
    return stop;
}

Transaction::Transaction(Database& database) : database_(database) {
    database_.BeginTrans();
}

Transaction::~Transaction() {
    // Reached without a Commit, usually through an exception. A closed database has already
    // dropped its transaction, and an error of the rollback is swallowed as a destructor must not
    // throw.
    if (open_ && database_.isOpen()) {
        try {
            database_.Rollback();
        } catch (...) {
        }
    }
}

void Transaction::Commit(const std::function<void()>& whileWriting) {
    // Cleared before the commit runs: a failed outermost commit has been rolled back by
    // CommitTrans, and the destructor must not ask for a second rollback.
    open_ = false;
    database_.CommitTrans(whileWriting);
}

// --- Prepared statements ---------------------------------------------------------------------------

// Registered with the connection as its recordsets are: the statement goes when the connection closes or
// is opened again (a read-only one made writable), and is prepared again on the next use of the latter.
struct PreparedStatement::Impl : RecordsetCore {
    std::shared_ptr<Database::Impl> connection;
    QString sql;
    // Declared after connection, so it is destroyed first and the statement is finalized while the
    // connection is still held.
    Statement statement;
    std::vector<char> bound; // per parameter, since the last Reset
    int boundCount = 0;

    ~Impl() override {
        // Empty when the constructor threw before registering; there is then nothing to take out
        // of the set.
        if (connection)
            connection->recordsets.erase(this);
    }
    void Detach() override { statement.reset(); }
    // A rollback changes rows, not the prepared statement or its bound values, so nothing is
    // reloaded.
    void ReloadAfterRollback() override {}

    sqlite3_stmt* Get() {
        sqlite3* db = connection->handle();
        if (!statement) {
            statement = Prepare(db, sql);
            // A statement prepared anew carries no values. With three parameters, Step after a
            // reopen reports 3 expected and 0 given until they are bound again, instead of storing
            // Nulls.
            std::fill(bound.begin(), bound.end(), 0);
            boundCount = 0;
        }
        return statement.get();
    }
    sqlite3_stmt* ForParameter(int index) {
        sqlite3_stmt* s = Get();
        // Parameters count from 1, as in SQLite. The size of bound was fixed when the statement
        // was first prepared.
        if (index < 1 || index > static_cast<int>(bound.size()))
            Fail(QStringLiteral("Invalid argument."));
        return s;
    }
    void Bound(int index) {
        char& flag = bound[static_cast<std::size_t>(index - 1)];
        // Counts a parameter once however often it is bound: binding 1, 1 and 2 gives a count of
        // 2, so Step still sees that a third one is missing.
        if (!flag) {
            flag = 1;
            ++boundCount;
        }
    }
};

PreparedStatement::PreparedStatement(Database& database, const QString& sql)
    : impl_(std::make_unique<Impl>()) {
    sqlite3* db = database.impl_->handle();
    impl_->statement = Prepare(db, sql);
    sqlite3_stmt* statement = impl_->statement.get();
    if (sqlite3_stmt_readonly(statement) && sqlite3_column_count(statement) > 0)
        Fail(QStringLiteral("Cannot execute a select query."));
    impl_->sql = sql;
    impl_->bound.assign(static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)), 0);
    // Set after the statement has been accepted, so a constructor that throws leaves nothing
    // registered with the connection.
    impl_->connection = database.impl_;
    impl_->connection->recordsets.insert(impl_.get());
}

// Defined here because Impl is an incomplete type in the header, and destroying the unique_ptr
// needs the whole type.
PreparedStatement::~PreparedStatement() = default;

int PreparedStatement::ParameterCount() const {
    return static_cast<int>(impl_->bound.size());
}

void PreparedStatement::Bind(int index, const Value& value) {
    BindValue(impl_->ForParameter(index), index, value);
    impl_->Bound(index);
}

void PreparedStatement::Bind(int index, float value) {
    sqlite3_stmt* statement = impl_->ForParameter(index);
    // SQLite would bind NaN as Null: a failed figure must not turn into a stored "no value".
    if (std::isnan(value))
        Fail(QStringLiteral("Data type conversion error."));
    // Widening a float to double is exact, so the value is already at single precision. Step does
    // not run RoundSingleFields as Execute does.
    const int rc = sqlite3_bind_double(statement, index, static_cast<double>(value));
    if (rc != SQLITE_OK)
        FailSqlite(impl_->connection->db, rc);
    impl_->Bound(index);
}

void PreparedStatement::Bind(int index, const QString& text) {
    sqlite3_stmt* statement = impl_->ForParameter(index);
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are gone when this method returns. A
    // null QString is bound as an empty text; a Null needs BindNull.
    const int rc = sqlite3_bind_text(statement, index, bytes.constData(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        FailSqlite(impl_->connection->db, rc);
    impl_->Bound(index);
}

void PreparedStatement::BindNull(int index) {
    const int rc = sqlite3_bind_null(impl_->ForParameter(index), index);
    if (rc != SQLITE_OK)
        FailSqlite(impl_->connection->db, rc);
    // Null counts as a given value, so Step can tell a parameter set to Null from a forgotten one.
    impl_->Bound(index);
}

// Runs the statement once with the bound values and returns the number of rows changed. For a
// series of rows, bind what differs and step again; values not bound anew are used again.
int PreparedStatement::Step() {
    sqlite3_stmt* statement = impl_->Get();
    Connection& connection = *impl_->connection;
    if (impl_->boundCount != static_cast<int>(impl_->bound.size()))
        Fail(QStringLiteral("Wrong number of parameters: the statement expects %1, %2 given.")
                 .arg(impl_->bound.size())
                 .arg(impl_->boundCount));
    sqlite3* db = connection.handleForWrite();
    connection.BeforeWrite();
    // Ready to run again whatever happens; the values stay bound.
    struct Rewind {
        sqlite3_stmt* s;
        // Without this, the next Bind would fail, as SQLite refuses to bind to a statement that
        // has been stepped and not reset.
        ~Rewind() { sqlite3_reset(s); }
    } rewind{statement};
    const int before = sqlite3_total_changes(db);
    const int rc = sqlite3_step(statement);
    // Raised before the result is looked at, so a step that failed also counts as a possible
    // change.
    ++connection.writeSerial;
    if (rc != SQLITE_DONE)
        FailSqlite(db, rc);
    return sqlite3_total_changes(db) - before;
}

// Forgets the bound values as well, so each parameter has to be bound again before the next Step.
// Between steps it is not needed, as Step rewinds by itself.
void PreparedStatement::Reset() {
    sqlite3_stmt* statement = impl_->Get();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    std::fill(impl_->bound.begin(), impl_->bound.end(), 0);
    impl_->boundCount = 0;
}

} // namespace vorlanta::db
