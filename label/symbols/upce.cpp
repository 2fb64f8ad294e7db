/*
 * Encodes six UPC-E digits of number system 0 and their check digit as 51 modules: a 3-module
 * start guard, six digits in set A or B by the check digit's parity row, and a 6-module end guard.
 * The check digit is the one of the UPC-A message that expand gives.
 */
#include "label/symbols/upce.h"

#include "label/symbols/textcache.h"

namespace {
// Parity of the six digits by the check digit, number system 0.
constexpr std::string_view kParity[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                          "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
}

QString UpcE::expand(QStringView d)
{
    const QString s = d.toString();
    switch (d[5].unicode()) {
    case u'0':
    case u'1':
    case u'2':
        // With a sixth digit of 0 to 2, "123450" expands to "01200000345".
        return u'0' + s.left(2) + s[5] + QStringLiteral("0000") + s.mid(2, 3);
    case u'3':
        return u'0' + s.left(3) + QStringLiteral("00000") + s.mid(3, 2);
    case u'4':
        return u'0' + s.left(4) + QStringLiteral("00000") + s[4];
    default:
        return u'0' + s.left(5) + QStringLiteral("0000") + s[5];
    }
}

void UpcE::encode(Encoding &e, const EncodeInput &in) const
{
    QString d = e.data;
    if (in.calcCheckDigit) {
        // A given seventh digit is dropped and replaced by one computed on the expansion.
        d = d.left(6);
        d += QChar(u'0' + checkDigit(expand(d)));
    }
    e.shownData = d;
    // Check digit 3 picks "BBAAAB", so digits one, two and six come from set B.
    const std::string_view parity = kParity[digitAt(d, 6)];
    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    w.reserveModules(51);
    w.pattern("101");
    for (int i = 0; i < 6; ++i)
        w.pattern(parity[i] == 'A' ? setA(digitAt(d, i)) : setB(digitAt(d, i)));
    w.pattern("010101");
}

int UpcE::autoHeight(const LayoutMetrics &m) const
{
    return roundEven(m.barWidthInches * 73.85 * m.ppi);
}

bool UpcE::fontFits(const QFont &font, const LayoutMetrics &m, const QString &) const
{
    // With n = 3, digits up to 21 pixels wide fit.
    return 6 * textcache::width(font, QStringLiteral("0")) <= 42 * m.n;
}

std::vector<TextPiece> UpcE::textPieces(const QString &d, const LayoutMetrics &m) const
{
    const int q = m.quiet, n = m.n;
    return {
        {d.left(6), TextPiece::InBox, q + 3 * n, q + 42 * n + 3, false},
        {QStringLiteral("0"), TextPiece::AtLeft, 1, 0, true},
        {d.right(1), TextPiece::AtRight, 0, m.mainWidth() - 1, true},
    };
}
