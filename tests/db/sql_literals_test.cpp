/*
 * Checks that the SQL literal builders write fixed-point money, integers, text, dates, booleans
 * and comparison operators in one fixed format. Fixed counts ten-thousandths, so 125000 is written
 * as 12.5.
 */
#include "db/sql_literals.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(SqlLiterals, NumbersNeverDependOnTheLocale)
{
    // Turkish uses a comma as its decimal separator, so the dots expected below show that the
    // output does not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Turkish));
    const struct {
        Fixed in;
        const char *out;
    } cases[] = {
        {125000, "12.5"}, {0, "0"}, {-1, "-0.0001"}, {10000, "1"}, {-123456789, "-12345.6789"},
        {std::numeric_limits<Fixed>::max(), "922337203685478"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CurrToSQL(c.in), c.out) << c.in;
    // The default locale is restored so that later tests do not run under Turkish.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(IntToSQL(-42), "-42");
    // The int32 minimum has no positive counterpart in int32, yet it still prints in full.
    EXPECT_EQ(IntToSQL(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(SqlLiterals, TextDatesBooleansAndOperators)
{
    // StrToSQL turns an apostrophe into a blank instead of doubling it, and its flag adds the
    // surrounding quotes; backslash, semicolon and comment marks pass through unchanged. QuotedStr
    // doubles the apostrophe instead.
    EXPECT_EQ(StrToSQL("O'Neil", true), "'O Neil'");
    EXPECT_EQ(StrToSQL("O'Neil", false), "O Neil");
    EXPECT_EQ(StrToSQL("a\\b;--", true), "'a\\b;--'");
    EXPECT_EQ(QuotedStr("O'Neil"), "'O''Neil'");
    EXPECT_EQ(DateToSQL(QDate(2014, 12, 31)), "'2014-12-31'");
    EXPECT_EQ(DateToSQL(QDate(2015, 2, 1)), "'2015-02-01'");
    // An invalid QDate gives the bare keyword NULL, with no quotes.
    EXPECT_EQ(DateToSQL(QDate()), "NULL");
    EXPECT_EQ(BoolToSQL(true), "1");
    EXPECT_EQ(BoolToSQL(false), "0");
    // Operator codes 0 to 2 pick equals, not-equals and Like; code 3 and any code out of range
    // fall back to equals.
    const char *ops[] = {" = ", " != ", " Like ", " = "};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetSQLOperator(i), ops[i]);
    EXPECT_EQ(GetSQLOperator(7), " = ");
    EXPECT_EQ(GetSQLOperator(255), " = ");
}
