#pragma once
#include "decoder.h"

#include "label/symbols/symbology.h"

#include <QString>

// Encodes data at ppi with the narrow module width in inches.
inline Encoding encodeWith(TppBarCodeType type, const QString &data, bool calc = true, bool autoEncode = false,
                           double barWidthInches = 0.01, double ppi = 100, double ratio = 3)
{
    Encoding e;
    e.data = data;
    EncodeInput in;
    in.barWidthInches = barWidthInches;
    in.wideBarRatio = ratio;
    in.ppi = ppi;
    in.calcCheckDigit = calc;
    in.autoEncode = autoEncode;
    symbologyFor(type)->encode(e, in);
    return e;
}

// Code 128 text written with names for its symbol characters:
// {SA} {SB} {SC} start, {CA} {CB} {CC} code, {SH} shift, {F1} {F2} {F3},
// {NUL} and {US} the first and last control characters of subset A.
QString c128(const QString &spelled);
