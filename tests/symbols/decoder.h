#pragma once
#include "label/symbols/barcodetypes.h"
#include "label/symbols/databits.h"

#include <QString>

// Reads module strings back into data, the way a scanner would, so the
// encoders are checked against the structure of each symbology rather than
// against their own tables wherever an independent description exists.
// POSTNET and MSI give their check digit too (when drawn). Code 128 gives its characters in the encoder's convention: printable
// ASCII as is, control characters as 211 to 242, FNC1 as 207 and so on.
struct Decoded {
    bool ok = false;
    QString text;
    QString error;
};

struct ModuleSizes {
    int narrow = 1;
    int wide = 3;
    int gap = 2; // Code 39 inter-character gap; POSTNET space between bars
};

Decoded decodeBits(TppBarCodeType type, const TppDataBits &bits, const ModuleSizes &sizes);
