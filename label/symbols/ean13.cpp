/*
 * Encodes EAN-13 data into a 95-module string and gives the fixed text layout that goes under it.
 * The first digit is not drawn: through kSets it picks set A or B for each of digits 2 to 7, while
 * digits 8 to 13 always use set C.
 */
#include "label/symbols/ean13.h"

#include "label/symbols/textcache.h"

namespace {
// The first digit is not drawn; it chooses the sets of digits 2 to 7.
constexpr std::string_view kSets[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                        "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
}

void Ean13::encode(Encoding &e, const EncodeInput &in) const
{
    const QString d = withCheckDigit(e.data, in.calcCheckDigit);
    e.shownData = d;
    const std::string_view sets = kSets[digitAt(d, 0)];
    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    // 3 guard + 6 × 7 + 5 centre + 6 × 7 + 3 guard modules make 95.
    w.reserveModules(95);
    w.pattern("101");
    for (int i = 1; i < 7; ++i)
        w.pattern(sets[i - 1] == 'A' ? setA(digitAt(d, i)) : setB(digitAt(d, i)));
    w.pattern("01010");
    for (int i = 7; i < 13; ++i)
        w.pattern(setC(digitAt(d, i)));
    w.pattern("101");
}

int Ean13::autoHeight(const LayoutMetrics &m) const
{
    return roundEven(0.85 * m.count);
}

bool Ean13::fontFits(const QFont &font, const LayoutMetrics &m, const QString &) const
{
    // Six digits of seven modules each fill the 42 digit modules of one half.
    return textcache::width(font, QStringLiteral("000000")) <= 42 * m.n;
}

std::vector<TextPiece> Ean13::textPieces(const QString &d, const LayoutMetrics &m) const
{
    const int q = m.quiet, n = m.n;
    return {
        {d.mid(1, 6), TextPiece::InBox, q + 3 * n, q + 45 * n, false},
        {d.mid(7, 6), TextPiece::InBox, q + 50 * n, q + 92 * n, false},
        {d.left(1), TextPiece::AtLeft, 1, 0, false},
    };
}
