/*
 * Checks and encodes POSTNET data by writing pixel columns directly. It draws a full frame bar at
 * each end and five full or half bars per digit, skips dashes, and always appends the check digit
 * whatever calcCheckDigit says.
 */
#include "label/symbols/postnet.h"

namespace {
// Five bars per digit, "1" a full bar.
constexpr std::string_view kPatterns[10] = {"11000", "00011", "00101", "00110", "01001",
                                            "01010", "01100", "10001", "10010", "10100"};
}

DataCheck Postnet::checkFilled(const QString &data, bool) const
{
    for (QChar c : data)
        if ((c < u'0' || c > u'9') && c != u'-')
            return {false, QStringLiteral("PostNet barcodes must be numeric")};
    return {};
}

int Postnet::checkDigit(QStringView data)
{
    int sum = 0;
    for (QChar c : data)
        if (c != u'-')
            sum += c.unicode() - u'0';
    // "12345" sums to 15, giving 5.
    return (10 - sum % 10) % 10;
}

void Postnet::encode(Encoding &e, const EncodeInput &in) const
{
    e.shownData = e.data;
    const int bar = roundEven(in.barWidthInches * in.ppi);
    // At 0.01 inch and 300 ppi a bar is 3 pixels and each gap 4.125, rounded to 4.
    const int gap = roundEven(bar * 1.375);
    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    auto digit = [&](int d) {
        for (char c : kPatterns[d]) {
            w.pixels(c == '1' ? '2' : '1', bar);
            w.pixels('0', gap);
        }
    };
    w.pixels('2', bar);
    w.pixels('0', gap);
    for (QChar c : e.data)
        if (c != u'-')
            digit(c.unicode() - u'0');
    digit(checkDigit(e.data));
    w.pixels('2', bar);
}

int Postnet::autoHeight(const LayoutMetrics &m) const
{
    return roundEven(0.125 * m.ppi);
}
