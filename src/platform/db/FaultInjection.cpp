/*
 * Counts the writes and file steps the database layer reports and fails the chosen one. The
 * constructor puts the object in the global pointer which the layer tests before a write, and the
 * destructor clears it again.
 */
#include "platform/db/FaultInjection.h"

#include <cassert>

#include "platform/db/DatabaseInternal.h"

namespace vorlanta::db::faults {

Injection::Injection() {
    assert(!detail::active && "one fault injection at a time");
    detail::active = this;
}

Injection::~Injection() {
    if (detail::active == this)
        detail::active = nullptr;
}

void Injection::FailWrite(int n, bool engineEndsTransaction) {
    failWriteAt_ = n;
    endsTransaction_ = engineEndsTransaction;
}

void Injection::FailFileStep(FileStep step, int n) {
    failFileStepAt_[static_cast<int>(step)] = n;
}

void Injection::CountWrite(db::detail::Connection& connection) {
    if (connection.transactionDepth == 0)
        return;
    // Only the exact count matches: with failWriteAt_ at 2, write 1 passes, write 2 fails and
    // write 3 passes.
    if (++writes_ != failWriteAt_)
        return;
    if (endsTransaction_ && connection.db && !sqlite3_get_autocommit(connection.db))
        sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
    // The null handle makes the text come from the code alone.
    db::detail::FailSqlite(nullptr, SQLITE_IOERR);
}

bool Injection::CountFileStep(FileStep step) {
    const int index = static_cast<int>(step);
    return ++fileSteps_[index] == failFileStepAt_[index];
}

void detail::BeforeWrite(db::detail::Connection& connection) {
    if (active)
        active->CountWrite(connection);
}

} // namespace vorlanta::db::faults
