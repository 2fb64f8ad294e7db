/*
 * Declares the EAN-13 symbology on the shared UPC/EAN base, reporting bcEAN_13 and overriding the
 * encoder, the automatic height, the font check and the fixed text pieces.
 */
#pragma once
#include "label/symbols/upcean.h"

class Ean13 : public UpcEanSymbology
{
public:
    Ean13() : UpcEanSymbology("EAN-13", 12) {}
    TppBarCodeType type() const override { return bcEAN_13; }
    void encode(Encoding &e, const EncodeInput &in) const override;
    int autoHeight(const LayoutMetrics &m) const override;
    bool fontFits(const QFont &font, const LayoutMetrics &m, const QString &shown) const override;
    std::vector<TextPiece> textPieces(const QString &shown, const LayoutMetrics &m) const override;
};
