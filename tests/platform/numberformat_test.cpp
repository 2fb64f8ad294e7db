/*
 * Checks the Fixed money type, a signed integer count of ten-thousandths (12.5 is 125000), and the
 * text around it. Conversion from double and the multiply, divide and percent helpers round half
 * to even; formatMask turns a mask into text with dot grouping and comma decimals; formatGeneral
 * gives 15 significant digits; parseFixed takes either comma or dot as the decimal point.
 */
#include "platform/money.h"
#include "platform/numberformat.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(Money, ToFixedRoundsHalfToEven)
{
    const struct {
        double in;
        Fixed out;
    } cases[] = {
        {12.5, 125000}, {0.00005, 0}, {0.00035, 4}, {0.00025, 2}, {-0.00035, -4}, {0.12345, 1234}, {2.50005, 25000},
        {1.23456, 12346}, {-1.23454, -12345}, {0.1 + 0.2, 3000}, {0, 0},
    };
    // In ten-thousandths 0.00035 is 3.5 and rounds up to 4, while 0.00025 is 2.5 and rounds to the
    // even 2; 0.1 + 0.2 is not exactly 0.3 as a double yet still gives 3000.
    for (const auto &c : cases)
        EXPECT_EQ(toFixed(c.in), c.out) << c.in;
}

TEST(Money, ArithmeticRoundsHalfToEvenExactly)
{
    EXPECT_EQ(fixedMul(toFixed(3), toFixed(1.5)), toFixed(4.5));
    EXPECT_EQ(fixedMul(15000, 5), 8) << "1.5 × 0.0005 = 0.00075 rounds to 0.0008";
    EXPECT_EQ(fixedMul(5000, 5), 2) << "0.5 × 0.0005 = 0.00025 rounds to even 0.0002";
    EXPECT_EQ(fixedMul(-5000, 5), -2);
    EXPECT_EQ(fixedDiv(toFixed(10), toFixed(4)), toFixed(2.5));
    EXPECT_EQ(fixedDiv(toFixed(1), toFixed(3)), 3333);
    // Dividing by zero gives 0 rather than failing.
    EXPECT_EQ(fixedDiv(toFixed(1), 0), 0);
    EXPECT_EQ(fixedPercent(toFixed(100), toFixed(18)), toFixed(18));
    EXPECT_EQ(fixedPercent(toFixed(0.0125), toFixed(10)), 12) << "0.00125 rounds to even 0.0012";
    // One rounding of the whole product: 1.2345 × 1.2345 × 10 % = 0.152399025.
    EXPECT_EQ(fixedMulPercent(toFixed(1.2345), toFixed(1.2345), toFixed(10)), 1524);
    EXPECT_EQ(fixedMulPercent(toFixed(0.0005), toFixed(0.5), toFixed(100)), 2) << "0.00025 rounds to even";
    // No overflow on large amounts: 9 billion × 1000.
    EXPECT_EQ(fixedMul(toFixed(9e9), toFixed(1000)), static_cast<Fixed>(9e12) * kFixedScale);
}

TEST(NumberMask, FormatsWithTurkishSeparators)
{
    // The default locale is set to English so the Turkish dot and comma can only come from
    // formatMask itself; it is reset to C at the end.
    QLocale::setDefault(QLocale(QLocale::English));
    const struct {
        const char *mask;
        double value;
        const char *out;
    } cases[] = {
        {"#,###0.##", 1234567.891, "1.234.567,89"},
        {"#,###0.##", 0.5, "0,5"},
        {"#,###0.##", 0, "0"},
        {"#,###0.##", 12, "12"},
        {"#,###0.##", -1234.5, "-1.234,5"},
        {"#,###.00", 1234.5, "1.234,50"},
        {"#,###.00", 0, "0,00"},
        {"#,###.00", 0.125, "0,13"},
        {"#,###.00", -0.5, "-0,50"},
        {"###0.00", 1234.5, "1234,50"},
        {"###0.00", 1.005, "1,01"},
        {"###", 1234.6, "1235"},
        {"###", 0, ""},
        {"#,###0.###", 1.2345, "1,235"},
        {"#,###0.###", 999999.9999, "1.000.000"},
        {"###0.00", -0.001, "0,00"},
        {"#,##0.00 TL", 5, "5,00 TL"},
        {"0.00;(0.00);'sıfır'", -2.5, "(2,50)"},
        {"0.00;(0.00);'sıfır'", 0, "sıfır"},
        {"", 12.5, "12,5"},
    };
    // Mask rounding differs from toFixed: 0.125 under .00 gives 0,13, and -0.001 under 0.00 gives
    // 0,00 with no sign; a mask with semicolons picks its negative or zero part.
    for (const auto &c : cases)
        EXPECT_EQ(formatMask(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.out))
            << c.mask << " " << c.value;
    QLocale::setDefault(QLocale::c());
}

TEST(NumberMask, FixedValuesFormatExactly)
{
    EXPECT_EQ(formatMask(QStringLiteral("#,###0.##"), Fixed{12345678901234}), "1.234.567.890,12");
    EXPECT_EQ(formatMask(QStringLiteral("#,###0.###"), Fixed{-5}), "-0,001");
    // -49 is -0.0049, which rounds to 0 under two decimals and shows no sign.
    EXPECT_EQ(formatMask(QStringLiteral("#,###0.##"), Fixed{-49}), "0");
    EXPECT_EQ(formatMask(QStringLiteral("0.0000"), std::numeric_limits<Fixed>::min()), "-922337203685477,5808");
}

TEST(NumberText, GeneralFormHasFifteenSignificantDigits)
{
    EXPECT_EQ(formatGeneralFixed(125000, u'.'), "12.5");
    EXPECT_EQ(formatGeneralFixed(0, u'.'), "0");
    EXPECT_EQ(formatGeneralFixed(-1, u'.'), "-0.0001");
    // 1234567890123456 is 123456789012.3456, cut to 15 significant digits as .346.
    EXPECT_EQ(formatGeneralFixed(1234567890123456, u'.'), "123456789012.346");
    EXPECT_EQ(formatGeneral(1.5e15, u'.'), "1.5E15");
    EXPECT_EQ(formatGeneral(0.1 + 0.2, u','), "0,3");
    EXPECT_EQ(formatGeneral(-2.0 / 3.0, u'.'), "-0.666666666666667");
    EXPECT_EQ(formatGeneral(1e-7, u'.'), "1E-7");
}

TEST(NumberText, ParsingAcceptsCommaOrDot)
{
    const struct {
        const char *text;
        bool ok;
        Fixed value;
    } cases[] = {
        {"12,5", true, 125000},   {"12.5", true, 125000},     {" -3 ", true, -30000},
        {"1.234,56", true, 12345600}, {"1,234.56", true, 12345600}, {"1.234.567", true, 12345670000},
        {"0,00005", true, 0},     {"0,00015", true, 2},       {"0,000150001", true, 2},
        {"0,000250001", true, 3}, {"", false, 0},             {"abc", false, 0},
        {"1,2,3.4,5", false, 0},  {"1e3", true, 10000000},
        // The largest wholes that fit in ten-thousandths, and the first that do not.
        {"919999999999999,9999", true, 9199999999999999999}, {"-919999999999999", true, -9199999999999990000},
        {"920000000000000", false, 0}, {"999999999999999", false, 0}, {"-999999999999999,5", false, 0},
    };
    // The limit is 920,000,000,000,000 wholes, below int64's 922,337,203,685,477, and 0,000250001
    // is just over half a unit, so it rounds to 3.
    for (const auto &c : cases) {
        bool ok = false;
        const Fixed v = parseFixed(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    bool ok = false;
    EXPECT_DOUBLE_EQ(parseNumber("7,25", &ok), 7.25);
    EXPECT_TRUE(ok);
}
