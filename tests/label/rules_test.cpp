#include "label/group_names.h"
#include "label/number_service.h"
#include "label/serial_numbers.h"
#include "common/md5/md5.h"

#include <QLocale>

#include <gtest/gtest.h>

struct NameCase {
    const char *typed;
    const char *file; // empty: the command stops silently
};

TEST(GroupNames, CleansTypedNames)
{
    const NameCase cases[] = {
        {"CDGrubu", "CDGrubu.dat"},
        {" Şişe ürün/1 ", "Şişe__r_n_1.dat"},       // Ş and ş stay, ü and the slash go
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.dat"}, // nothing can leave the data folder
        {"ÇĞÖÜİçğöüı", "__________.dat"},
        {"../../etc/passwd", ".._.._etc_passwd.dat"},
        {"   ", ""},
        {"", ""},
        {"123456789012345678901234567890", "123456789012345678901234567890.dat"},
        {"1234567890123456789012345678901", ""}, // 31 characters
        {"  1234567890123456789012345678  ", "1234567890123456789012345678.dat"},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(groupFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.file)) << c.typed;
}

TEST(GroupNames, DailyGroupIsTheDate)
{
    EXPECT_EQ(dailyGroupFileName(QDate(2026, 3, 12)), QStringLiteral("120326.dat"));
    EXPECT_EQ(dailyGroupFileName(QDate(2026, 12, 1)), QStringLiteral("011226.dat"));
}

// The program sets no date format of its own: every date it writes has a
// fixed pattern, the same whatever the desktop's language and its digits.
TEST(GroupNames, DatesDoNotFollowTheDesktopsLanguage)
{
    const QLocale before;
    const QDate day(2026, 3, 12);
    const QString token = number_service::requestToken(QStringLiteral("5"), QStringLiteral("ABCD1234"), day);
    for (const QLocale &desktop : {QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Turkish, QLocale::Turkey),
                                   QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(desktop);
        EXPECT_EQ(dailyGroupFileName(day), QStringLiteral("120326.dat")) << desktop.name().toStdString();
        EXPECT_EQ(number_service::requestToken(QStringLiteral("5"), QStringLiteral("ABCD1234"), day), token)
            << desktop.name().toStdString();
    }
    QLocale::setDefault(before);
    EXPECT_EQ(token, MD5Hex(QStringLiteral("5ABCD123403-2026")).toLower());
}

struct SerialCase {
    qint64 value;
    const char *pattern;
    bool useFormat;
    const char *text;
};

TEST(SerialNumbers, FormatsWithAndWithoutPattern)
{
    const SerialCase cases[] = {
        {1, "0000", true, "0001"},       {10, "0000", true, "0010"},   {1000, "0000", true, "1000"},
        {12345, "0000", true, "12345"},  // more digits than places: all of them
        {1, "0000", false, "1"},         {-5, "0000", false, "-5"},    {-5, "0000", true, "-0005"},
        {0, "0000", true, "0000"},       {0, "#", true, ""},           {7, "\"AB\"000", true, "AB007"},
        {1234567, "#,##0", true, "1.234.567"}, {2147483647, "0", true, "2147483647"},
        // Past the 32-bit range and past what fixed point with four decimals holds.
        {8690000000000, "0000", true, "8690000000000"}, {8690000000000, "#,##0", true, "8.690.000.000.000"},
        {INT64_MAX, "0000", true, "9223372036854775807"}, {INT64_MIN, "0", true, "-9223372036854775808"},
        {INT64_MIN, "0", false, "-9223372036854775808"}, {1000000000000000000, "", true, "1000000000000000000"},
    };
    for (const SerialCase &c : cases)
        EXPECT_EQ(serialNumberText(c.value, QString::fromUtf8(c.pattern), c.useFormat), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
}

TEST(SerialNumbers, RangeMustGrow)
{
    EXPECT_TRUE(serialRangeValid(1, 3));
    EXPECT_TRUE(serialRangeValid(-3, -2));
    EXPECT_FALSE(serialRangeValid(5, 5));
    EXPECT_FALSE(serialRangeValid(10, 9));
    // The count of numbers must fit in 64 bits.
    EXPECT_TRUE(serialRangeValid(INT64_MIN, -2));
    EXPECT_TRUE(serialRangeValid(1, INT64_MAX));
    EXPECT_FALSE(serialRangeValid(0, INT64_MAX));
    EXPECT_FALSE(serialRangeValid(INT64_MIN, INT64_MAX));
    EXPECT_FALSE(serialRangeValid(-1, INT64_MAX));
}
