#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/RunGuard.h"

namespace vorlanta {
namespace {

const RunKind kKinds[] = {RunKind::Line, RunKind::TotalExposure, RunKind::Grid, RunKind::Charts,
                          RunKind::Project};

// Whichever run holds the guard, no run of any kind takes it meanwhile, and the refusal says which run
// it waits for; once the hold is let go, any run takes it again.
TEST(RunGuard, OneRunAtATimeAndTheRefusalNamesTheRunUnderWay) {
    struct Case {
        RunKind kind;
        const char* message;
    };
    const Case cases[] = {
        {RunKind::Line, "A line calculation is under way."},
        {RunKind::TotalExposure, "A calculation is under way."},
        {RunKind::Grid, "A grid calculation is under way."},
        {RunKind::Charts, "The charts are being drawn."},
        {RunKind::Project, "A calculation is under way."},
    };
    RunGuard guard;
    EXPECT_FALSE(guard.Running());
    EXPECT_TRUE(guard.RefusalMessage().isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(RunGuard::MessageOf(c.kind), QString::fromLatin1(c.message));
        {
            const std::optional<RunGuard::Hold> held = guard.Take(c.kind);
            ASSERT_TRUE(held);
            EXPECT_EQ(guard.Running(), c.kind);
            EXPECT_EQ(guard.RefusalMessage(), QString::fromLatin1(c.message));
            for (RunKind other : kKinds) {
                EXPECT_EQ(guard.Holds(other), other == c.kind);
                EXPECT_FALSE(guard.Take(other)) << "a second run took the guard";
            }
            // A refused take leaves the run under way as it was.
            EXPECT_EQ(guard.Running(), c.kind);
        }
        EXPECT_FALSE(guard.Running());
        EXPECT_TRUE(guard.RefusalMessage().isEmpty());
    }
}

// A run that ends by a failure lets the guard go as it unwinds; a hold handed on is let go once.
TEST(RunGuard, LetGoOnAFailureAndOnceWhenHandedOn) {
    RunGuard guard;
    EXPECT_THROW(
        {
            const std::optional<RunGuard::Hold> held = guard.Take(RunKind::Grid);
            ASSERT_TRUE(held);
            throw std::runtime_error("the run failed");
        },
        std::runtime_error);
    EXPECT_FALSE(guard.Running());

    std::optional<RunGuard::Hold> first = guard.Take(RunKind::Line);
    ASSERT_TRUE(first);
    {
        const RunGuard::Hold handedOn = std::move(*first);
        first.reset(); // the emptied hold lets nothing go
        EXPECT_TRUE(guard.Holds(RunKind::Line));
    }
    EXPECT_FALSE(guard.Running());
    // Let go, the guard is taken again, and the old hold's end does not end the new run.
    const std::optional<RunGuard::Hold> next = guard.Take(RunKind::Charts);
    EXPECT_TRUE(next);
    EXPECT_TRUE(guard.Holds(RunKind::Charts));
}

} // namespace
} // namespace vorlanta
