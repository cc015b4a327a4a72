#include <gtest/gtest.h>

#include <limits>

#include "charts/NiceScale.h"

namespace vorlanta {
namespace {

TEST(NiceScale, SinglePrecisionMantissaAsTheChartsGiveIt) {
    struct Case {
        float maximum;
        double axis;
    };
    // The grid scale's table; 2, 20, 200 and 0.2 go to the next mantissa because single 0.2 lies above
    // double 0.2, while 0.02 stays.
    const Case cases[] = {{0.001f, 0.002}, {0.002f, 0.005}, {0.01f, 0.01}, {0.02f, 0.02}, {0.05f, 0.05},
                          {0.1f, 0.2},     {0.2f, 0.5},     {0.3f, 0.5},   {0.51f, 1},    {1, 1},
                          {1.5f, 2},       {2, 5},          {5, 5},        {5.5f, 10},    {10, 10},
                          {12, 20},        {20, 50},        {37.2f, 50},   {100, 100},    {101, 200},
                          {2000, 5000},    {0, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(NiceScaleMaximum(c.maximum), c.axis, c.axis * 1e-12) << c.maximum;
}

TEST(NiceScale, DoublePrecisionMantissaLeavesRoundFiguresAlone) {
    // In double 2 / 10 is exactly the constant 0.2: the axis stays at 2.
    EXPECT_NEAR(NiceScaleMaximum(2.0), 2.0, 1e-12);
    EXPECT_NEAR(NiceScaleMaximum(3.7), 5.0, 1e-12);
    EXPECT_NEAR(NiceScaleMaximum(1500.0), 2000.0, 1e-9);
}

TEST(NiceScale, MaximaNoChartHasStillEnd) {
    for (const float bad :
         {-3.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(NiceScaleMaximum(bad), 1.0) << bad;
}

} // namespace
} // namespace vorlanta
