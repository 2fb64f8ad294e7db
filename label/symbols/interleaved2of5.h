/*
 * Declares the Interleaved 2 of 5 symbology with its own quiet zone, automatic height and smaller
 * starting font size, plus a static modulo-10 check digit.
 */
#pragma once
#include "label/symbols/symbology.h"

class Interleaved2of5 : public Symbology
{
public:
    TppBarCodeType type() const override { return bcInt2of5; }
    void encode(Encoding &e, const EncodeInput &in) const override;
    int quietZone(const LayoutMetrics &m) const override;
    int autoHeight(const LayoutMetrics &m) const override;
    int fontStartSize(int h) const override { return roundEven(0.15 * h); }

    // Weights 3, 1, 3 … from the left.
    static int checkDigit(QStringView digits);

protected:
    DataCheck checkFilled(const QString &data, bool calcCheckDigit) const override;
};
