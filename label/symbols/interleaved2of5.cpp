/*
 * Checks, weights and encodes Interleaved 2 of 5 data. Digits go in pairs: the first of each pair
 * is drawn as five bars and the second as the five spaces between them, each element wide or
 * narrow as kPatterns says.
 */
#include "label/symbols/interleaved2of5.h"

namespace {
// Five elements per digit; "1" is a wide element.
constexpr std::string_view kPatterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                            "10100", "01100", "00011", "10010", "01010"};
}

int Interleaved2of5::checkDigit(QStringView digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += (digits[i].unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
    // Digits "123" give 1×3 + 2×1 + 3×3 = 14, so the check digit is 6; a sum ending in 0 gives 0,
    // not 10.
    return (10 - sum % 10) % 10;
}

DataCheck Interleaved2of5::checkFilled(const QString &data, bool calcCheckDigit) const
{
    if (!isDigits(data))
        return {false, QStringLiteral("Interleaved 2 of 5 barcodes must be numeric")};
    if (data.size() % 2 != 0 && !calcCheckDigit)
        return {false, QStringLiteral("Interleaved 2 of 5 must have an even number of digits")};
    return {};
}

void Interleaved2of5::encode(Encoding &e, const EncodeInput &in) const
{
    QString d = e.data;
    // A check digit is added only to an odd count, which makes the count even; even data is drawn
    // as it stands.
    if (in.calcCheckDigit && d.size() % 2 != 0)
        d += QChar(u'0' + checkDigit(d));
    e.shownData = d;

    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    w.pattern("1010");
    for (qsizetype i = 0; i + 1 < d.size(); i += 2) {
        const std::string_view bars = kPatterns[d[i].unicode() - u'0'];
        const std::string_view spaces = kPatterns[d[i + 1].unicode() - u'0'];
        for (int k = 0; k < 5; ++k) {
            bars[k] == '1' ? w.wide('1') : w.narrow('1');
            spaces[k] == '1' ? w.wide('0') : w.narrow('0');
        }
    }
    w.wide('1');
    w.narrow('0');
    w.narrow('1');
}

int Interleaved2of5::quietZone(const LayoutMetrics &m) const
{
    return roundEven(0.03 * m.ppi);
}

int Interleaved2of5::autoHeight(const LayoutMetrics &m) const
{
    return roundEven(0.6 * m.width);
}
