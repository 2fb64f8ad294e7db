/*
 * Tests the Turkish text helpers against fixed examples. Upper-casing follows the program's own
 * letter table. Splitting appends its parts to a list that already holds items. Cutting and
 * cleaning text for storage never leaves half of a surrogate pair, a NUL or a non-character
 * behind. Ordering is checked through four entry points that must agree on one hand-ordered list:
 * the QString compare, the UTF-8 compare, the sort key and the in-place sort.
 */
#include "platform/turkish_text.h"

#include <gtest/gtest.h>

TEST(TurkishUpper, FollowsTheProgramsOwnTable)
{
    EXPECT_EQ(TurkishUpperCase("istanbul ılık şeker"), "İSTANBUL ILIK ŞEKER");
    EXPECT_EQ(TurkishUpperCase("ğüşöçİIi"), "ĞÜŞÖÇİIİ");
    // Letters outside the table, such as â and é, pass through unchanged, and plain ASCII letters
    // such as x are still raised.
    EXPECT_EQ(TurkishUpperCase("âé-9_x"), "âé-9_X");
    EXPECT_EQ(TurkishUpperCase(""), "");
    EXPECT_EQ(TurkishUpperChar(u'i'), QChar(0x130));
}

TEST(SplitToList, KeepsTheOriginalRules)
{
    // A trailing separator adds an empty last part, but a leading or doubled separator adds none.
    // Spaces around a part are kept as they are.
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
        // The list starts with "kept" to show that SplitToList appends to its output and never
        // clears it.
        QStringList out{"kept"};
        SplitToList(c.text, ";", out);
        EXPECT_EQ(out, QStringList{"kept"} + c.parts) << c.text;
    }
}

TEST(StoredTextCuts, NeverLeaveHalfACharacter)
{
    const QString smile = QString::fromUtf8("😀"); // two UTF-16 units
    // Sizes count UTF-16 units, so the emoji takes two. In "ab" plus the emoji with a limit of 3,
    // unit 2 is a high surrogate whose low half sits at index 3, so the cut stops at "ab".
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
        // These inputs need no cleaning, so FitText must give the same result as CutText here.
        EXPECT_EQ(FitText(c.text, c.size), c.cut) << c.what;
    }
}

TEST(StoredTextCuts, DropNulAndLoneSurrogates)
{
    const QString smile = QString::fromUtf8("😀");
    const QChar high = smile.at(0), low = smile.at(1);
    // NUL and any unpaired surrogate are dropped. U+FFFE and U+FFFF become U+FFFD. A low half
    // followed by a high half is not a pair, so both go. After a lone high half is dropped, the
    // whole pair that follows it stays.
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

// The Turkish alphabet's order: each text comes before the next one. Case
// and the circumflex only order texts whose letters are otherwise the same.
TEST(TurkishOrder, FollowsTheAlphabet)
{
    const QString smile = QString::fromUtf8("😀");
    // The texts are compared letter by letter, so "10" comes before "9" and a space before any
    // letter. The Turkish letters ç, ğ, ı, ö, ş and ü each follow their base letter. Case and â
    // only break ties, which is why "kale1" comes before "KALEM": 1 sorts below m before case is
    // looked at. A text that is a prefix of another comes first. é, U+FFFD and the emoji sort
    // after z.
    const QStringList ordered{
        "",      " ",     "-",     "0",     "10",    "9",      "a",     "A b",  "ab",    "âc",   "ad",
        "c",     "cz",    "cé",    "c" + smile, "ç", "Ça",     "d",     "g",    "gz",    "ğ",    "h",
        "hz",    "IRMAK", "Irmak", "ırmak", "ız",   "i",      "inci",  "İnci", "İnciz", "iz",   "kağıt",
        "kâğıt", "KALE",  "Kale",  "kale",  "kale ", "kale1", "KALEM", "kalem", "o",    "ö",    "p",
        "q",     "s",     "ş",     "t",     "u",     "ûz",     "Ü b",   "üa",   "v",     "w",    "x",
        "z",     "zz",    "é",     "\uFFFD", smile,
    };
    // Each neighbouring pair is checked in both directions, through the QString compare and the
    // UTF-8 compare.
    for (int i = 0; i + 1 < ordered.size(); ++i) {
        const QString &a = ordered[i], &b = ordered[i + 1];
        SCOPED_TRACE((a + " < " + b).toStdString());
        EXPECT_TRUE(TurkishLess(a, b));
        EXPECT_FALSE(TurkishLess(b, a));
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        EXPECT_LT(TurkishCompareUtf8(x.constData(), x.size(), y.constData(), y.size()), 0);
        EXPECT_GT(TurkishCompareUtf8(y.constData(), y.size(), x.constData(), x.size()), 0);
        // The key the databases compute orders the same by code points.
        EXPECT_LT(TurkishSortKey(a).toUcs4(), TurkishSortKey(b).toUcs4());
    }
    // Equal texts compare as zero, not only as not-less.
    EXPECT_EQ(TurkishCompare("Şeker", "Şeker"), 0);
    QStringList shuffled = ordered;
    // The list is reversed, and SortTurkish must put it back exactly, so the sort uses the same
    // order.
    std::reverse(shuffled.begin(), shuffled.end());
    SortTurkish(shuffled);
    EXPECT_EQ(shuffled, ordered);
}

TEST(TurkishOrder, KeyFoldsTheLettersThenHoldsTheText)
{
    const QString after = QString::fromUcs4(U"\U0010FFFF");
    // Each letter is folded to a base letter, and ı and ş become h and s followed by U+10FFFF, so
    // they sort after every continuation of the plain letter. QChar(1) then ends the folded part,
    // so "kale" (key "kale\1…") comes before "kale " (key "kale \1…"). The original text follows
    // the QChar(1) and breaks ties by case and circumflex.
    EXPECT_EQ(TurkishSortKey("Işık"), "h" + after + "s" + after + "h" + after + "k" + QChar(1) + "Işık");
    EXPECT_EQ(TurkishSortKey("İÇÂ"), "ic" + after + "a" + QChar(1) + "İÇÂ");
    EXPECT_EQ(TurkishSortKey(""), QString(QChar(1)));
}
