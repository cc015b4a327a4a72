/*
 * Checks the values a fresh AppState holds before any start-up step runs, and which codes may
 * serve as the CSV column separator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "program/AppState.h"

namespace vorlanta {

TEST(AppState, DefaultsBeforeStartUp) {
    const AppState state;
    // The value is worked out in double and then narrowed, so exact equality needs a default
    // rounded to float the same way.
    EXPECT_EQ(state.Calculation.PiValue, static_cast<float>(4.0 * std::atan(1.0)));
    EXPECT_EQ(state.Settings.CsvSeparatorCode, 59);
    EXPECT_EQ(state.Calculation.NationalVariant, NationalVariant::EN);
    EXPECT_TRUE(state.Calculation.HideNearFieldResults);
    EXPECT_TRUE(state.Limits.UseIcnirpLimits);
    EXPECT_EQ(state.Settings.DatabasePassword.size(), 18);
    EXPECT_EQ(state.Settings.DatabasePassword, DefaultDatabasePassword());
    EXPECT_EQ(state.CurrentPattern.Pattern3DTable().size(), 361u);
    EXPECT_EQ(state.Totals.SourceQuotients.size(), 1u);
    EXPECT_TRUE(state.Project.ProjectPath.isEmpty());
}

TEST(ProgramSettings, UsableSeparatorCodes) {
    struct Case {
        int code;
        bool usable;
    };
    // A code must fit one byte and be neither NUL nor a line-end character: 10 and 13 fail while
    // their neighbours 9, 11, 12 and 14 pass.
    const Case cases[] = {
        {-1, false}, {0, false}, {1, true},   {9, true}, // a tab separates columns
        {10, false}, {11, true}, {12, true},  {13, false},
        {14, true},  {59, true}, {255, true}, {256, false}, // one byte only
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUsableSeparatorCode(c.code), c.usable) << c.code;
}

} // namespace vorlanta
