#pragma once
#include "label/symbols/symbology.h"

#include <optional>

// Code 39 with the asterisks added where the data lacks them and a gap of
// two narrow modules after every character. Small letters are drawn as
// capitals.
class Code39 : public Symbology
{
public:
    TppBarCodeType type() const override { return bcCode39; }
    void encode(Encoding &e, const EncodeInput &in) const override;
    int autoHeight(const LayoutMetrics &m) const override;

    // Nine elements, bar first; "1" marks a wide element. None for a
    // character outside the alphabet (capitals, digits, " -.$/+%" and "*").
    static std::optional<std::string_view> pattern(QChar c);

protected:
    DataCheck checkFilled(const QString &data, bool calcCheckDigit) const override;
};
