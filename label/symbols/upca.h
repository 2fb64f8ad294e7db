/*
 * Declares the UPC-A symbology on the shared UPC/EAN base.
 */
#pragma once
#include "label/symbols/upcean.h"

class UpcA : public UpcEanSymbology
{
public:
    /* Eleven bare digits, or twelve with the check digit, as checkFilled counts them. */
    UpcA() : UpcEanSymbology("UPC-A", 11) {}
    TppBarCodeType type() const override { return bcUPC_A; }
    void encode(Encoding &e, const EncodeInput &in) const override;
    int autoHeight(const LayoutMetrics &m) const override;
    bool fontFits(const QFont &font, const LayoutMetrics &m, const QString &shown) const override;
    std::vector<TextPiece> textPieces(const QString &shown, const LayoutMetrics &m) const override;
};
