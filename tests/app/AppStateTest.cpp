/*
 * Checks the values a default-constructed AppState holds, so a changed default fails here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/AppState.h"

namespace vorlanta {

TEST(AppState, DefaultsBeforeStartUp) {
    const AppState state;
    // The equality is exact, so pi is expected rounded to float.
    EXPECT_EQ(state.PiValue, static_cast<float>(4.0 * std::atan(1.0)));
    EXPECT_EQ(state.CsvSeparatorCode, 59);
    EXPECT_EQ(state.NationalVariant, QStringLiteral("EN"));
    EXPECT_TRUE(state.UseIcnirpLimits);
    EXPECT_EQ(state.DatabasePassword.size(), 18);
    EXPECT_EQ(state.CurrentPattern.Pattern3DTable.size(), 361u);
}

} // namespace vorlanta
