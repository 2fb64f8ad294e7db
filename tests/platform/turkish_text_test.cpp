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

TEST(StoredTextCuts, NeverLeaveHalfACharacter)
{
    const QString smile = QString::fromUtf8("😀"); // two UTF-16 units
    const struct {
        const char *what;
        QString text;
        qsizetype size;
        QString cut;
    } cases[] = {
        {"fits", "abc", 3, "abc"},
        {"plain cut", "abcd", 3, "abc"},
        {"pair straddles the limit", "ab" + smile, 3, "ab"},
        {"pair just fits", "a" + smile + "b", 3, "a" + smile},
        {"pair at the start", smile + "x", 1, ""},
        {"nothing wanted", "abc", 0, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CutText(c.text, c.size), c.cut) << c.what;
        EXPECT_EQ(FitText(c.text, c.size), c.cut) << c.what;
    }
}

TEST(StoredTextCuts, DropNulAndLoneSurrogates)
{
    const QString smile = QString::fromUtf8("😀");
    const QChar high = smile.at(0), low = smile.at(1);
    const struct {
        const char *what;
        QString text;
        QString clean;
    } cases[] = {
        {"clean text stays", "O'Neil " + smile, "O'Neil " + smile},
        {"NUL", QString("a") + QChar(0) + "b", "ab"},
        {"lone high at the end", QString("ab") + high, "ab"},
        {"lone high before a letter", QString("a") + high + "'b", "a'b"},
        {"lone low", QString("a") + low + "b", "ab"},
        {"reversed pair", QString(low) + high, ""},
        {"pair after a lone high", QString(high) + smile, smile},
        {"non-characters as SQLite reads them back", QString("a") + QChar(0xFFFE) + "b" + QChar(0xFFFF),
         QString("a") + QChar(0xFFFD) + "b" + QChar(0xFFFD)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CleanText(c.text), c.clean) << c.what;
    // Cleaned first: a NUL does not use up room.
    EXPECT_EQ(FitText(QString("a") + QChar(0) + "bc", 3), "abc");
}
