#pragma once

// Test-only faults in the database layer and the file steps of a save, so that tests can make a write
// fail midway on real files. Plain code in the library: nothing sets a fault but a test, and with none set
// each write costs one test of a null pointer.

namespace vorlanta::db {

namespace detail {
struct Connection;
}

namespace faults {

// The file steps of a save (platform/Files.h) that a fault can fail.
enum class FileStep {
    WriteTemporary, // creating or writing the temporary file beside a target
    Rename,         // renaming a finished temporary over its target
    Link,           // linking a finished temporary into place without replacing
    Copy,           // copying a closed database file
};

// While an object lives, the writes and file steps it names fail. One at a time (a second one fails the
// process with an assertion). Not thread-safe: the layer is used from one thread.
class Injection {
public:
    Injection();
    ~Injection();
    Injection(const Injection&) = delete;
    Injection& operator=(const Injection&) = delete;

    // The n-th write (counting from 1) that runs inside a transaction fails with "Disk or network error."
    // before it changes anything. Writes are Execute of a statement that writes, CreateTable,
    // CreateIndex, DropIndex, DropTable, AppendField and a recordset's Update and Delete, each counting
    // once. With engineEndsTransaction the failure also ends the transaction, as SQLite does on a full
    // disk or an I/O error, so that the layer's later writes are refused until the caller's Rollback.
    void FailWrite(int n, bool engineEndsTransaction = false);
    // The n-th occurrence (counting from 1) of this step fails as the file system would ("Input/output
    // error").
    void FailFileStep(FileStep step, int n = 1);

    int writesInTransactions() const { return writes_; } // counted since the object was made

    // For the layer (through detail below).
    void CountWrite(db::detail::Connection& connection);
    bool CountFileStep(FileStep step);

private:
    int writes_ = 0;
    int failWriteAt_ = 0;
    bool endsTransaction_ = false;
    int fileSteps_[4] = {0, 0, 0, 0};
    int failFileStepAt_[4] = {0, 0, 0, 0};
};

namespace detail {
// The fault injection in force, or null.
inline Injection* active = nullptr;
void BeforeWrite(db::detail::Connection& connection);
// True when this occurrence of the step must fail.
inline bool FileStepFails(FileStep step) {
    return active && active->CountFileStep(step);
}
} // namespace detail

} // namespace faults
} // namespace vorlanta::db
