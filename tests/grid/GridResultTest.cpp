#include <gtest/gtest.h>

#include <stdexcept>

#include "grid/GridResult.h"

namespace vorlanta {
namespace {

// A result of N = 2 (extent 3) whose entries say where they sit: entry (k, r) = 10 r + k + 1.
GridResult Numbered() {
    GridResult result = MakeGridResult(5, 5, 2.0f);
    EXPECT_EQ(result.Extent(), 3);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            result.Ref(k, r) = static_cast<float>(10 * r + k + 1);
    return result;
}

TEST(GridResultEntries, PointsRunAlongARowAndRowsFollowEachOther) {
    const GridResult result = Numbered();
    // Row r starts at entry r x (N + 1): (2, 0) is entry 2, (0, 1) entry 3, (2, 2) the last, entry 8.
    EXPECT_EQ(result.values[2], 3.0f);
    EXPECT_EQ(result.values[3], 11.0f);
    EXPECT_EQ(result.values[8], 23.0f);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(result.At(k, r), 10.0f * r + k + 1) << k << ", " << r;
}

TEST(GridResultEntries, OutsideTheSquareReadsZeroAndCannotBeWritten) {
    GridResult result = Numbered();
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {3, 3}, {-1, -1}, {1000000, 1000000}};
    for (const auto& [k, r] : outside) {
        EXPECT_EQ(result.At(k, r), 0.0f) << k << ", " << r;
        EXPECT_THROW(result.Ref(k, r), std::out_of_range) << k << ", " << r;
    }
}

TEST(GridResultEntries, EntriesTheMatrixDoesNotHoldReadZero) {
    // A result whose matrix is shorter than its extent says: never made (a run refused before it began,
    // or a result put together by hand), or the shared matrix sized afresh by another calculation. The
    // storage behind the held entries is still the vector's own (reserved, once filled), so a read
    // beyond the held size finds a stale 7 there instead of crashing.
    GridResult shorter;
    shorter.cells = 5; // extent 6: 36 entries said, 4 held
    shorter.values.reserve(36);
    shorter.values.assign(36, 7.0f);
    shorter.values.resize(4);
    EXPECT_EQ(shorter.At(3, 0), 7.0f); // held
    EXPECT_EQ(shorter.At(4, 0), 0.0f);
    EXPECT_EQ(shorter.At(0, 1), 0.0f);
    EXPECT_EQ(shorter.At(5, 5), 0.0f);
    EXPECT_THROW(shorter.Ref(4, 0), std::out_of_range);

    GridResult none;
    none.cells = 3;
    EXPECT_EQ(none.At(0, 0), 0.0f);
    EXPECT_THROW(none.Ref(0, 0), std::out_of_range);
}

} // namespace
} // namespace vorlanta
