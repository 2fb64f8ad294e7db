/*
 * Encodes EAN-8 data into a 67-module string, with four digits in set A and four in set C between
 * the guards, and lays out its two text boxes.
 */
#include "label/symbols/ean8.h"

#include "label/symbols/textcache.h"

void Ean8::encode(Encoding &e, const EncodeInput &in) const
{
    const QString d = withCheckDigit(e.data, in.calcCheckDigit);
    e.shownData = d;
    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    w.reserveModules(67);
    w.pattern("101");
    for (int i = 0; i < 4; ++i)
        w.pattern(setA(digitAt(d, i)));
    w.pattern("01010");
    for (int i = 4; i < 8; ++i)
        w.pattern(setC(digitAt(d, i)));
    w.pattern("101");
}

int Ean8::autoHeight(const LayoutMetrics &m) const
{
    return roundEven(0.85 * m.count);
}

bool Ean8::fontFits(const QFont &font, const LayoutMetrics &m, const QString &) const
{
    return textcache::width(font, QStringLiteral("0000")) <= 28 * m.n;
}

std::vector<TextPiece> Ean8::textPieces(const QString &d, const LayoutMetrics &m) const
{
    const int q = m.quiet, n = m.n;
    // Each box spans one half's 28 digit modules: the left one from module 3, after the guard, to
    // 31, and the right one from 36, after the 5-module centre, to 64.
    return {
        {d.left(4), TextPiece::InBox, q + 3 * n, q + 31 * n, false},
        {d.mid(4, 4), TextPiece::InBox, q + 36 * n, q + 64 * n, false},
    };
}
