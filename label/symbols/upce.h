#pragma once
#include "label/symbols/upcean.h"

// UPC-E of number system 0.
class UpcE : public UpcEanSymbology
{
public:
    UpcE() : UpcEanSymbology("UPC-E", 6) {}
    TppBarCodeType type() const override { return bcUPC_E; }
    void encode(Encoding &e, const EncodeInput &in) const override;
    int autoHeight(const LayoutMetrics &m) const override;
    bool fontFits(const QFont &font, const LayoutMetrics &m, const QString &shown) const override;
    std::vector<TextPiece> textPieces(const QString &shown, const LayoutMetrics &m) const override;

    // The 11-digit UPC-A message that six UPC-E digits stand for.
    static QString expand(QStringView six);
};
