/*
 * Checks and encodes MSI data: each digit becomes four bits, most significant first, each drawn as
 * "110" for 1 or "100" for 0, between a start and a stop pattern.
 */
#include "label/symbols/msi.h"

DataCheck Msi::checkFilled(const QString &data, bool) const
{
    if (!isDigits(data))
        return {false, QStringLiteral("MSI Barcodes must be numeric")};
    return {};
}

int Msi::checkDigit(QStringView digits)
{
    int sum = 0;
    bool doubled = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int v = digits[i].unicode() - u'0';
        if (doubled) {
            v *= 2;
            if (v >= 10)
                v -= 9;
        }
        sum += v;
        doubled = !doubled;
    }
    // Adding 10 × size first keeps the value from going negative, since each digit adds at most 9;
    // "1234" gives 8 + 3 + 4 + 1 = 16 and check digit 4.
    return static_cast<int>((10 * digits.size() - sum) % 10);
}

void Msi::encode(Encoding &e, const EncodeInput &in) const
{
    // The check digit is drawn but never shown.
    e.shownData = e.data;
    QString d = e.data;
    if (in.calcCheckDigit)
        d += QChar(u'0' + checkDigit(d));
    ModuleWriter w(e.bits, in.barWidthInches, in.wideBarRatio, in.ppi);
    w.pattern("110");
    for (QChar c : d) {
        const int v = c.unicode() - u'0';
        for (int bit = 3; bit >= 0; --bit)
            w.pattern((v >> bit) & 1 ? "110" : "100");
    }
    w.pattern("100100");
}

int Msi::autoHeight(const LayoutMetrics &m) const
{
    return roundEven(0.2 * m.width);
}
