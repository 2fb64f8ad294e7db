#pragma once
#include <QString>

// Symbologies in the order of the stored enumeration (values 0 to 11).
// Intelligent Mail, FIM and Codabar exist only so the values keep their
// places; the label program never chooses them and nothing draws them.
enum TppBarCodeType {
    bcUPC_A,
    bcUPC_E,
    bcEAN_13,
    bcEAN_8,
    bcInt2of5,
    bcCode128,
    bcCode39,
    bcIntelligentMail,
    bcPostnet,
    bcFIM,
    bcCodabar,
    bcMSI,
};

// Direction of the sequence of bars on the page.
enum TppBarCodeOrientation { orLeftToRight, orRightToLeft, orTopToBottom, orBottomToTop };

// Place of the symbol inside its box, along the sequence of bars.
enum TppAlignHorizontalType { ahLeft, ahCenter, ahRight };

// Place of the human-readable line for symbologies without a fixed text layout.
enum class TextAlignment { Left, Right, Center };

inline bool isUpcEan(TppBarCodeType t)
{
    return t == bcUPC_A || t == bcUPC_E || t == bcEAN_13 || t == bcEAN_8;
}

inline bool isVertical(TppBarCodeOrientation o)
{
    return o == orTopToBottom || o == orBottomToTop;
}
