#include "platform/turkish_text.h"

#include <gtest/gtest.h>

TEST(TurkishUpper, FollowsTheProgramsOwnTable)
{
    EXPECT_EQ(TurkishUpperCase("istanbul ılık şeker"), "İSTANBUL ILIK ŞEKER");
    EXPECT_EQ(TurkishUpperCase("ğüşöçİIi"), "ĞÜŞÖÇİIİ");
    EXPECT_EQ(TurkishUpperCase("âé-9_x"), "âé-9_X");
    EXPECT_EQ(TurkishUpperCase(""), "");
    EXPECT_EQ(TurkishUpperChar(u'i'), QChar(0x130));
}

TEST(SplitToList, KeepsTheOriginalRules)
{
    const struct {
        const char *text;
        QStringList parts;
    } cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"a;b;", {"a", "b", ""}},
        {";a", {"a"}},
        {"a;;b", {"a", "b"}},
        {"A ; B", {"A ", " B"}},
    };
    for (const auto &c : cases) {
        QStringList out{"kept"};
        SplitToList(c.text, ";", out);
        EXPECT_EQ(out, QStringList{"kept"} + c.parts) << c.text;
    }
}
