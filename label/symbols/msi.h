#pragma once
#include "label/symbols/symbology.h"

class Msi : public Symbology
{
public:
    TppBarCodeType type() const override { return bcMSI; }
    void encode(Encoding &e, const EncodeInput &in) const override;
    int autoHeight(const LayoutMetrics &m) const override;

    // Modulo 10: from the right, every second digit doubled, less 9 above 9.
    static int checkDigit(QStringView digits);

protected:
    DataCheck checkFilled(const QString &data, bool calcCheckDigit) const override;
};
