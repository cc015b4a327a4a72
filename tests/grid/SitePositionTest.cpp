/*
 * Checks how an angle is split into degree, minute and second texts and put together again with a
 * sign, and how a box's text is read as a number. The split texts go straight into the combining
 * call, so one table covers both directions.
 */
#include <gtest/gtest.h>

#include "grid/SitePosition.h"

namespace vorlanta {
namespace {

TEST(SitePosition, SplitsAndCombinesDegreesMinutesSeconds) {
    const struct {
        double angle;
        const char *degrees, *minutes, *seconds;
        double combined;
    } cases[] = {
        {51.477, "51", "28", "37.2000", 51.477},
        {0.1275, "0", "7", "39.0000", 0.1275},
        {0, "0", "0", "0.0000", 0},
        {10.99999999, "10", "59", "60.0000", 11}, // seconds are not carried into the minutes
    };
    for (const auto& c : cases) {
        const AngleTexts texts = SplitAngle(c.angle);
        EXPECT_EQ(texts.degrees, QString::fromLatin1(c.degrees)) << c.angle;
        EXPECT_EQ(texts.minutes, QString::fromLatin1(c.minutes)) << c.angle;
        EXPECT_EQ(texts.seconds, QString::fromLatin1(c.seconds)) << c.angle;
        // The second argument is the sign: 51 + 28/60 + 37.2/3600 gives 51.477 with 1 and -51.477
        // with -1.
        EXPECT_NEAR(CombineAngle(texts, 1), c.combined, 1e-12) << c.angle;
        EXPECT_NEAR(CombineAngle(texts, -1), -c.combined, 1e-12) << c.angle;
    }
}

TEST(SitePosition, BoxesAreReadAsTyped) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"", 0},    {"abc", 0}, {"12.5", 12.5}, {"1.2.3", 1.2},
                 {"5-3", 5}, {"-7", -7}, {"60", 60},     {"3,5", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(BoxNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // Minutes and seconds outside 0 to 59 count as they stand: 1 + 90/60 - 60/3600 is about
    // 2.4833.
    EXPECT_NEAR(CombineAngle({QStringLiteral("1"), QStringLiteral("90"), QStringLiteral("-60")}, 1),
                1 + 1.5 - 60.0 / 3600, 1e-12);
    EXPECT_EQ(GridBoxText(100), QStringLiteral("100"));
    EXPECT_EQ(GridBoxText(0.5), QStringLiteral("0.5"));
}

} // namespace
} // namespace vorlanta
