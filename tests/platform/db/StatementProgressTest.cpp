#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/db/Database.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"

namespace vorlanta::db {
namespace {

using test::ErrorOf;

const QString kPassword = QStringLiteral("k3y4t3st5only0000a");

// A statement that works for a while: a count over a million generated rows.
const QString kLongStatement = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                                              "n WHERE i < 1000000) SELECT count(*) FROM n");

struct File {
    test::TempWorkingDirectory home;
    std::shared_ptr<Database> database =
        Database::Create(home.file("long.db"), QString::fromLatin1(kGeneralLocale), kPassword);
    int count() { return database->OpenRecordset(kLongStatement)->Field(0).toInt(); }
};

// One long statement calls the scope's callback many times while it works, and only while a scope
// lives; the inner of two scopes is the one called.
TEST(StatementProgress, ALongStatementCallsTheScopeInForce) {
    File file;
    EXPECT_EQ(file.count(), 1000000); // no scope: nothing to call
    int outer = 0;
    int inner = 0;
    {
        const StatementProgress outerScope([&] { ++outer; });
        EXPECT_EQ(file.count(), 1000000);
        EXPECT_GT(outer, 10);
        const int before = outer;
        {
            const StatementProgress innerScope([&] { ++inner; });
            EXPECT_EQ(file.count(), 1000000);
        }
        EXPECT_EQ(outer, before);
        EXPECT_GT(inner, 10);
    }
    const int afterwards = outer + inner;
    EXPECT_EQ(file.count(), 1000000);
    EXPECT_EQ(outer + inner, afterwards);
}

// A callback that fails stops the statement, which fails as a statement does (no exception crosses the
// engine); a statement run from within the callback does not call it again.
TEST(StatementProgress, AFailingCallbackStopsTheStatementAndNoCallNests) {
    File file;
    {
        const StatementProgress scope([] { throw std::runtime_error("from an event"); });
        EXPECT_FALSE(ErrorOf([&] { file.count(); }).isEmpty());
    }
    EXPECT_EQ(file.count(), 1000000); // the connection works on
    File other;
    int calls = 0;
    int nested = 0;
    bool inside = false;
    int reentered = 0;
    {
        const StatementProgress scope([&] {
            if (inside)
                ++reentered;
            if (++calls == 1) {
                inside = true;
                nested = other.count();
                inside = false;
            }
        });
        EXPECT_EQ(file.count(), 1000000);
    }
    EXPECT_EQ(nested, 1000000);
    EXPECT_GT(calls, 1);
    EXPECT_EQ(reentered, 0);
}

} // namespace
} // namespace vorlanta::db
