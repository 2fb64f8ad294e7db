#pragma once
#include "label/symbols/symbology.h"

// Code 128. Besides printable ASCII, a few Latin-1 code points stand for
// the symbol characters: É FNC3, Ê FNC2, Ë SHIFT, Ì CODE C, Í CODE B,
// Î CODE A, Ï FNC1, Ð START A, Ñ START B, Ò START C, and Ó to ò the
// control characters NUL to US of subset A.
class Code128 : public Symbology
{
public:
    enum : char16_t {
        Fnc3 = 201,
        Fnc2 = 202,
        Shift = 203,
        CodeC = 204,
        CodeB = 205,
        CodeA = 206,
        Fnc1 = 207,
        StartA = 208,
        StartB = 209,
        StartC = 210,
        Nul = 211,
        Us = 242,
    };

    TppBarCodeType type() const override { return bcCode128; }
    void encode(Encoding &e, const EncodeInput &in) const override;
    int autoHeight(const LayoutMetrics &m) const override;
    QString humanReadable(const QString &shown) const override;

    // Whether the symbology can carry the character at all; the Turkish
    // letters that fall on the control-character code points are not
    // carried either, a scanner would read them as control codes.
    static bool carries(QChar c);
    // Whether the automatic encoding keeps the character: it carries it,
    // and it is not a start or switch character, which the encoding
    // chooses itself.
    static bool keeps(QChar c);
    // Chooses subsets and puts start, switch and shift characters in.
    static QString autoEncode(const QString &data);
    // Bars and spaces of a symbol value (0 to 106; 106 is the stop).
    static std::string_view widths(int value);

protected:
    DataCheck checkFilled(const QString &, bool) const override { return {}; }
};
