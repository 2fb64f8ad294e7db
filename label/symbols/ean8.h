/*
 * Declares the EAN-8 symbology on the shared UPC/EAN base, reporting bcEAN_8 and overriding the
 * encoder, the automatic height, the font check and the two text boxes.
 */
#pragma once
#include "label/symbols/upcean.h"

class Ean8 : public UpcEanSymbology
{
public:
    Ean8() : UpcEanSymbology("EAN-8", 7) {}
    TppBarCodeType type() const override { return bcEAN_8; }
    void encode(Encoding &e, const EncodeInput &in) const override;
    int autoHeight(const LayoutMetrics &m) const override;
    bool fontFits(const QFont &font, const LayoutMetrics &m, const QString &shown) const override;
    std::vector<TextPiece> textPieces(const QString &shown, const LayoutMetrics &m) const override;
};
