/*
 * Spells Turkish amounts in words, running the words of a number together without spaces.
 * UcHaneYaziya spells one three-digit group. SayiYaziya splits a number into five such groups and
 * adds scale words. TutarYaziya rounds a Fixed amount to hundredths and spells the whole part and
 * the hundredths with the currency's unit names. TrHarfCevir changes letter case, mapping the
 * Turkish dotted and dotless i pairs by position.
 */
#include "stock/bulk/amount_words.h"

namespace {

const char *const kOnes[] = {"", "Bir", "İki", "Üç", "Dört", "Beş", "Altı", "Yedi", "Sekiz", "Dokuz"};
const char *const kTens[] = {"", "On", "Yirmi", "Otuz", "Kırk", "Elli", "Altmış", "Yetmiş", "Seksen", "Doksan"};

int digit(QChar c)
{
    // Characters that are not digits read as zero.
    return c.isDigit() ? c.digitValue() : 0;
}

struct Units {
    const char *whole;
    const char *hundredth;
};

// Currencies 0 to 3 have unit names; any other index gives empty units, leaving only the number
// words.
Units unitsOf(int currency)
{
    switch (currency) {
    case 0:
        return {" TL", " KR"};
    case 1:
        return {" Euro", " EuroCent"};
    case 2:
        return {" AZN", " QEP"};
    case 3:
        return {" Dollar", " Cent"};
    default:
        return {"", ""};
    }
}

} // namespace

QString UcHaneYaziya(const QString &threeDigits)
{
    const QString d = threeDigits.rightJustified(3, u'0').right(3);
    const int a = digit(d[0]), b = digit(d[1]), c = digit(d[2]);
    QString text;
    // One hundred reads "Yüz" without "Bir", while 2 to 9 hundreds prefix the digit: "305" gives
    // "ÜçYüzBeş".
    if (a > 1)
        text = QString::fromUtf8(kOnes[a]) + QStringLiteral("Yüz");
    else if (a == 1)
        text = QStringLiteral("Yüz");
    return text + QString::fromUtf8(kTens[b]) + QString::fromUtf8(kOnes[c]);
}

QString SayiYaziya(std::int64_t value)
{
    if (value <= 0)
        return {};
    // Fifteen padded digits: offsets 0, 3 and 6 hold trillions, billions and millions, 9 holds
    // thousands and 12 the units; a longer number keeps only its last fifteen digits.
    const QString digits = QString::number(value).rightJustified(15, u'0').right(15);
    const char *const scales[] = {"Trilyon", "Milyar", "Milyon"};
    QString text;
    for (int g = 0; g < 3; ++g) {
        const QString group = digits.mid(g * 3, 3);
        const QString words = UcHaneYaziya(group);
        if (!words.isEmpty())
            text += words + QString::fromUtf8(scales[g]);
    }
    const QString thousands = digits.mid(9, 3);
    // A lone thousand reads "Bin", not "BirBin", while 002 gives "İkiBin"; so 1001 reads "BinBir".
    if (thousands == QLatin1String("001"))
        text += QStringLiteral("Bin");
    else if (!UcHaneYaziya(thousands).isEmpty())
        text += UcHaneYaziya(thousands) + QStringLiteral("Bin");
    return text + UcHaneYaziya(digits.mid(12, 3));
}

QString TrHarfCevir(const QString &text, bool toUpper)
{
    static const QString lower = QStringLiteral("ğüşiıöç");
    static const QString upper = QStringLiteral("ĞÜŞİIÖÇ");
    QString out = text;
    for (QChar &c : out) {
        // Turkish letters are looked up in the paired strings; other ASCII characters use the
        // standard case change, and every other character is left as it is.
        const QString &from = toUpper ? lower : upper;
        const QString &to = toUpper ? upper : lower;
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to[at];
        else if (c.unicode() < 128)
            c = toUpper ? c.toUpper() : c.toLower();
    }
    return out;
}

QString TutarYaziya(Fixed amount, int currency, int caseMode)
{
    if (amount <= 0)
        return {};
    // Hundredths rounded half away from zero, as formatMask shows them, so
    // that 2.999 reads "Üç" and the words match the figures.
    const std::int64_t hundredths = amount / 100 + (amount % 100 >= 50 ? 1 : 0);
    const std::int64_t whole = hundredths / 100;
    const std::int64_t cents = hundredths % 100;
    const Units units = unitsOf(currency);
    QString text;
    if (whole > 0)
        text = SayiYaziya(whole) + QString::fromUtf8(units.whole);
    // Hundredths are spelled as a separate number after a space: 12.05 with currency 0 gives
    // "Onİki TL Beş KR".
    if (cents > 0)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + SayiYaziya(cents) +
                QString::fromUtf8(units.hundredth);
    // caseMode 0 keeps mixed case, 2 lowers the letters, and any other non-zero value raises them.
    if (caseMode == 0 || text.isEmpty())
        return text;
    return TrHarfCevir(text, caseMode != 2);
}
