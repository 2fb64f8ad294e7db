/*
 * Encodes twelve UPC-A digits as 95 modules: a 3-module guard, 42 left modules in set A, a
 * 5-module centre, 42 right modules in set C and a 3-module guard. It then places the digits under
 * them.
 */
#include "label/symbols/upca.h"

#include "label/symbols/textcache.h"

void UpcA::encode(Encoding &e, const EncodeInput &in) const
{
    const QString d = withCheckDigit(e.data, in.calcCheckDigit);
    e.shownData = d;
    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    w.reserveModules(95);
    w.pattern("101");
    for (int i = 0; i < 6; ++i)
        w.pattern(setA(digitAt(d, i)));
    w.pattern("01010");
    for (int i = 6; i < 12; ++i)
        w.pattern(setC(digitAt(d, i)));
    w.pattern("101");
}

int UpcA::autoHeight(const LayoutMetrics &m) const
{
    return roundEven(m.barWidthInches * 73.85 * m.ppi);
}

bool UpcA::fontFits(const QFont &font, const LayoutMetrics &m, const QString &) const
{
    // Five digit widths must fit within 36 modules: with n = 4, 144 pixels admit digits 28 wide
    // but not 29.
    return 5 * textcache::width(font, QStringLiteral("0")) <= 36 * m.n;
}

std::vector<TextPiece> UpcA::textPieces(const QString &d, const LayoutMetrics &m) const
{
    const int q = m.quiet, n = m.n;
    // The boxes start after the first digit's bars and stop before the last digit's bars.
    return {
        {d.mid(1, 5), TextPiece::InBox, q + 10 * n, q + 45 * n, false},
        {d.mid(6, 5), TextPiece::InBox, q + 50 * n, q + 85 * n, false},
        {d.left(1), TextPiece::AtLeft, 1, 0, true},
        {d.right(1), TextPiece::AtRight, 0, m.mainWidth() - 1, true},
    };
}
