/*
 * Checks text conversions against literal results: Windows-1252 bytes to and from QString, halves
 * rounded to even, and numbers written in several forms or by a mask. The number tables sit in two
 * plain functions, ExpectNumberForms and ExpectFormatMasks, so that the same expected texts can be
 * checked both in the locale the tests start with and under each one in test::kCommaLocales.
 */
#include <gtest/gtest.h>

#include "platform/CLocaleGuard.h"
#include "platform/Text.h"

namespace vorlanta {
namespace {

TEST(Text, Windows1252RoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // This takes in the zero byte and bytes to which Windows-1252 assigns no character, such as
    // 0x81; they must survive both ways too.
    EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all);
    EXPECT_EQ(FromWindows1252(QByteArray("\x80\xB0\xB5\xE9", 4)), QStringLiteral(u"€°µé"));
    // λ has no byte in Windows-1252 and becomes a question mark; the en dash has one, 0x96.
    EXPECT_EQ(ToWindows1252(QStringLiteral(u"λ–")), QByteArray("?\x96"));
}

TEST(Text, VbRoundIsHalfToEven) {
    // The comparison takes -0 and 0 as equal, so the sign of a zero result is not checked.
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2}, {-0.5, -0},
                                               {-1.5, -2}, {2.4, 2}, {2.6, 3}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(VbRound(value), rounded) << value;
}

void ExpectNumberForms() {
    struct Case {
        double value;
        bool single;
        NumberForm form;
        const char* expected;
    };
    // Singles keep 7 digits and doubles 15; a larger whole part turns to an exponent, so 12345678
    // gives 1.234568E+07 while 1234567 stays plain. Str keeps a blank where the minus would stand.
    const Case cases[] = {
        {0.5, true, NumberForm::Str, " .5"},
        {-0.25, true, NumberForm::Str, "-.25"},
        {0.5, true, NumberForm::Plain, ".5"},
        {0.5, true, NumberForm::General, "0,5"},
        {0, true, NumberForm::Str, " 0"},
        {0, true, NumberForm::Plain, "0"},
        {12.5, true, NumberForm::Str, " 12.5"},
        {0.1, true, NumberForm::Plain, ".1"}, // float(0.1) shows as 7 digits: .1
        {1234567, true, NumberForm::Plain, "1234567"},
        {12345678, true, NumberForm::Plain, "1.234568E+07"},
        {0.0001, true, NumberForm::Plain, ".0001"},
        {0.00001, true, NumberForm::Str, " 1E-05"},
        {-0.000015, true, NumberForm::Plain, "-1.5E-05"},
        {164.0, true, NumberForm::Plain, "164"},
        {2.99792, true, NumberForm::General, "2,99792"},
        {1.0 / 3.0, false, NumberForm::Str, " .333333333333333"},
        {1e15, false, NumberForm::Plain, "1E+15"},
        {123456789012345.0, false, NumberForm::Plain, "123456789012345"},
        {51.477, false, NumberForm::Plain, "51.477"},
    };
    for (const Case& c : cases) {
        // The comma goes to every form, yet only the General rows show it; Str and Plain must keep
        // the point.
        const QString text = c.single ? SingleToText(static_cast<float>(c.value), c.form, QLatin1Char(','))
                                      : DoubleToText(c.value, c.form, QLatin1Char(','));
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.value;
    }
}

void ExpectFormatMasks() {
    struct Case {
        double value;
        const char* mask;
        const char* expected;
    };
    // Halves go away from zero here, unlike VbRound: 0.5 gives 1. They are judged by the decimal
    // digits: 2.675 is stored as a double slightly below that, yet gives 2.68. A negative that
    // rounds to zero loses its minus.
    const Case cases[] = {
        {0.704, "#0.00", "0.70"},
        {1.3146, "#0.0000", "1.3146"},
        {2.675, "#0.00", "2.68"},
        {0.125, "0.00", "0.13"},
        {9.995, "#0.00", "10.00"},
        {-1.5, "#0", "-2"},
        {0.5, "#0", "1"},
        {164, "#0.0", "164.0"},
        {0.0004, "#0.00", "0.00"},
        {-0.001, "#0.00", "0.00"},
        {0.005, "#0.00", "0.01"},
        {0.0123, "#0.000", "0.012"},
        {1234.5678, "#0.000", "1234.568"},
        {0, "#0.0000", "0.0000"},
        {99.96, "#0.0", "100.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMask(c.value, QString::fromLatin1(c.mask)), QString::fromLatin1(c.expected))
            << c.value << " " << c.mask;
    EXPECT_EQ(FormatMask(2.5, QStringLiteral("#0.00"), QLatin1Char(',')), QStringLiteral("2,50"));
}

TEST(Text, NumberFormsOfSinglesAndDoubles) {
    ExpectNumberForms();
}

TEST(Text, FormatMasks) {
    ExpectFormatMasks();
}

// A Polish or German desktop sets the C library's locale to a decimal comma; the texts must not change.
TEST(Text, NumbersIgnoreTheCLocale) {
    for (const char* name : test::kCommaLocales) {
        SCOPED_TRACE(name);
        test::CLocaleGuard locale(name);
        // Stops the test if the locale is not in force, since the checks below would then prove
        // nothing about it.
        ASSERT_TRUE(locale.ok()) << locale.problem();
        // The figures of the fault: a comma among the digits, a digit dropped.
        EXPECT_EQ(SingleToText(51.477f), QStringLiteral("51.477"));
        EXPECT_EQ(DoubleToText(51.477, NumberForm::Str), QStringLiteral(" 51.477"));
        EXPECT_EQ(FormatMask(0.25, QStringLiteral("#0.00")), QStringLiteral("0.25"));
        // The separator shown comes only from the argument.
        EXPECT_EQ(SingleToText(2.5f, NumberForm::General), QStringLiteral("2.5"));
        ExpectNumberForms();
        ExpectFormatMasks();
    }
}

} // namespace
} // namespace vorlanta
