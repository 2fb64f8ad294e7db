// Amounts in Turkish words for the receipt.
#include "stock/bulk/amount_words.h"

#include "platform/numberformat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// SayiYaziya joins capitalised words, and 0 and negatives give an empty string. A lone thousand is
// Bin rather than BirBin, while a million keeps Bir. 10^15 gives nothing, because its last 15
// digits are zeros.
TEST(AmountWords, WholeNumbers)
{
    const struct {
        std::int64_t value;
        const char *words;
    } cases[] = {
        {0, ""},
        {-5, ""},
        {1, "Bir"},
        {10, "On"},
        {11, "OnBir"},
        {100, "Yüz"},
        {110, "YüzOn"},
        {205, "İkiYüzBeş"},
        {1000, "Bin"},
        {1001, "BinBir"},
        {2000, "İkiBin"},
        {11000, "OnBirBin"},
        {101000, "YüzBirBin"},
        {1000000, "BirMilyon"},
        {1234567, "BirMilyonİkiYüzOtuzDörtBinBeşYüzAltmışYedi"},
        {1000000000, "BirMilyar"},
        {2000000000000, "İkiTrilyon"},
        {1000000000000000, ""}, // only the last 15 digits are read
    };
    for (const auto &c : cases)
        EXPECT_EQ(SayiYaziya(c.value), QString::fromUtf8(c.words)) << c.value;
}

// TutarYaziya writes the whole part and the hundredths, each with its currency's unit: 0 is TL/KR,
// 1 EURO/EUROCENT, 2 AZN/QEP and 3 Dollar, while 9 adds no unit. Case mode 1 upper-cases the words
// and 2 lower-cases them.
TEST(AmountWords, AmountsWithUnitsAndCase)
{
    const struct {
        double amount;
        int currency, caseMode;
        const char *words;
    } cases[] = {
        {1250.75, 0, 0, "BinİkiYüzElli TL YetmişBeş KR"},
        {0.5, 0, 0, "Elli KR"},
        {100, 0, 0, "Yüz TL"},
        {0, 0, 0, ""},
        {-3, 0, 0, ""},
        {21.5, 1, 1, "YİRMİBİR EURO ELLİ EUROCENT"},
        {21.5, 1, 2, "yirmibir euro elli eurocent"},
        {3, 3, 0, "Üç Dollar"},
        {7.01, 2, 0, "Yedi AZN Bir QEP"},
        {4, 9, 0, "Dört"},
        // Rounded once to hundredths, half away from zero, as the figures.
        {10.125, 0, 0, "On TL OnÜç KR"},
        {2.999, 0, 0, "Üç TL"},
        {0.004, 0, 0, ""},
        {0.005, 0, 0, "Bir KR"},
    };
    // 10.125 gives 13 kuruş, 2.999 becomes 3 TL with no kuruş part, 0.004 rounds to 0 and gives
    // nothing, and 0.005 gives one kuruş.
    for (const auto &c : cases)
        EXPECT_EQ(TutarYaziya(toFixed(c.amount), c.currency, c.caseMode), QString::fromUtf8(c.words)) << c.amount;
}

// The mask and the words must agree on the rounded kuruş: 10.125 is written as 10,13 and its words
// end with OnÜç KR.
TEST(AmountWords, WordsAndFiguresShowTheSameKurus)
{
    const Fixed amount = toFixed(10.125);
    EXPECT_EQ(formatMask(QStringLiteral("#,###0.##"), amount), "10,13");
    EXPECT_TRUE(TutarYaziya(amount, 0, 0).endsWith(QStringLiteral("OnÜç KR")));
}

// The whole part of the largest Fixed value has exactly 15 digits, so all of it is written, and
// its .5807 rounds to 58 kuruş.
TEST(AmountWords, TheLargestAmountIsWrittenWhole)
{
    // 922,337,203,685,477.5807 TL: the largest fixed-point amount.
    const QString words = TutarYaziya(std::numeric_limits<Fixed>::max(), 0, 0);
    EXPECT_TRUE(words.startsWith(QStringLiteral("DokuzYüzYirmiİkiTrilyonÜçYüzOtuzYediMilyarİkiYüzÜçMilyonAltıYüzSeksenBeşBin"))) << words.toStdString();
    EXPECT_TRUE(words.endsWith(QStringLiteral("DörtYüzYetmişYedi TL ElliSekiz KR"))) << words.toStdString();
}

TEST(AmountWords, TurkishCaseChange)
{
    // The dotted and dotless i pairs map to their own capitals and back, as the other Turkish
    // letters do.
    EXPECT_EQ(TrHarfCevir(QStringLiteral("iğne ışık çöp üş"), true), QStringLiteral("İĞNE IŞIK ÇÖP ÜŞ"));
    EXPECT_EQ(TrHarfCevir(QStringLiteral("İĞNE IŞIK ÇÖP ÜŞ"), false), QStringLiteral("iğne ışık çöp üş"));
    // Letters outside the Turkish pairs, even a lower-case é, are left unchanged.
    EXPECT_EQ(TrHarfCevir(QStringLiteral("Âé"), true), QStringLiteral("Âé")); // other letters stay
}

} // namespace
