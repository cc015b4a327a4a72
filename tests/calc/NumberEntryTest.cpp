/*
 * Checks the two halves of number entry: ParseNumber, which turns a comma in the caller's text
 * into a point and reads the leading number, and FilterNumericKey, which passes, replaces or
 * refuses a key code. Both change their argument in place, so the tests compare the argument as
 * well as the result.
 */
#include <gtest/gtest.h>

#include "calc/NumberEntry.h"
#include "platform/CLocaleGuard.h"

namespace vorlanta {
namespace {

// Kept apart from the tests so that the same table runs under the default locale and under each
// comma locale.
void ExpectParsedNumbers() {
    struct Case {
        const char* text;
        const char* textAfterwards;
        double result;
    };
    // Only the first comma changes: "1,2,3" becomes "1.2,3" and reads as 1.2. Spaces, tabs and
    // line feeds are skipped even between digits, but a carriage return ends the number. An
    // overflow such as 1e999 gives 0, not infinity.
    const Case cases[] = {
        {"1,5e3", "1.5e3", 1500},
        {"-", "-", 0},
        {"", "", 0},
        {"12,5", "12.5", 12.5},
        {",5", ".5", 0.5},
        {"-0,25", "-0.25", -0.25},
        {"1,2,3", "1.2,3", 1.2},
        {"1 000,5", "1 000.5", 1000.5},
        {"1.2.3", "1.2.3", 1.2},
        {"5-3", "5-3", 5},
        {"abc", "abc", 0},
        {"3.5 mm", "3.5 mm", 3.5},
        {"+7", "+7", 7},
        {" - 4\t2\n", " - 4\t2\n", -42},
        {"2E-3", "2E-3", 0.002},
        {"1e", "1e", 1},
        {"1e+", "1e+", 1},
        {"--5", "--5", 0},
        {".", ".", 0},
        {"1e999", "1e999", 0},
        {"12\r5", "12\r5", 12},
        {"-.5", "-.5", -0.5},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        const double value = ParseNumber(text);
        EXPECT_DOUBLE_EQ(value, c.result) << "text \"" << c.text << "\"";
        EXPECT_EQ(text, QString::fromLatin1(c.textAfterwards)) << "text \"" << c.text << "\"";
    }
}

TEST(NumberEntry, ParseNumberReadsTheLeadingNumberAfterTheCommaRule) {
    ExpectParsedNumbers();
}

// Under a decimal-comma C locale, a reader that follows it takes "1.5" as 1.
TEST(NumberEntry, ParseNumberIgnoresTheCLocale) {
    for (const char* name : test::kCommaLocales) {
        SCOPED_TRACE(name);
        test::CLocaleGuard locale(name);
        // A locale that cannot be set fails the test instead of letting it pass unproven.
        ASSERT_TRUE(locale.ok()) << locale.problem();
        QString text = QStringLiteral("1.5");
        EXPECT_EQ(ParseNumber(text), 1.5);
        text = QStringLiteral("9.5");
        EXPECT_EQ(ParseNumber(text), 9.5);
        ExpectParsedNumbers();
    }
}

TEST(NumberEntry, KeyFilterPassesDigitsSignPointAndEditingKeysOnly) {
    struct Case {
        int key;
        int result;
        bool beep;
    };
    // Comma, 44, comes back as point, 46. The point passes although the text already holds one.
    const Case cases[] = {
        {8, 8, false},   {13, 13, false}, {45, 45, false}, {46, 46, false}, {48, 48, false},
        {57, 57, false}, {44, 46, false}, {65, 0, true},   {32, 0, true},   {43, 0, true},
        {3, 0, true},    {22, 0, true},   {24, 0, true},   {27, 0, true},   {127, 0, true},
        {233, 0, true},  {0, 0, true},    {47, 0, true},   {58, 0, true},   {101, 0, true},
    };
    for (const Case& c : cases) {
        int key = c.key;
        // Starts as the opposite of the expected value, so the filter must write it for accepted
        // keys too.
        bool beep = !c.beep;
        const int result = FilterNumericKey(key, QStringLiteral("12.5"), &beep);
        EXPECT_EQ(result, c.result) << "key " << c.key;
        EXPECT_EQ(key, c.result) << "key " << c.key << " is changed in place";
        EXPECT_EQ(beep, c.beep) << "key " << c.key;
    }
}

} // namespace
} // namespace vorlanta
