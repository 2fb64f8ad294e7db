#pragma once
#include "label/symbols/symbology.h"

// Counts its pixels itself: "2" full bar, "1" half bar, gaps of 1.375 bars.
class Postnet : public Symbology
{
public:
    TppBarCodeType type() const override { return bcPostnet; }
    void encode(Encoding &e, const EncodeInput &in) const override;
    int symbolWidth(const LayoutMetrics &m) const override { return m.count; }
    int autoHeight(const LayoutMetrics &m) const override;
    BarStyle barStyle() const override { return BarStyle::HeightCoded; }
    int fontStartSize(int h) const override { return h / 2; }
    bool fitsFont() const override { return false; }

    // The smallest c with (c + sum of the digits) mod 10 = 0.
    static int checkDigit(QStringView data);

protected:
    DataCheck checkFilled(const QString &data, bool calcCheckDigit) const override;
};
