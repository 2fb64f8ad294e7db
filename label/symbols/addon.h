#pragma once
#include "label/symbols/databits.h"

#include <QString>

// The 2- and 5-digit supplements that follow a UPC or EAN symbol (price,
// issue number), drawn after a gap of nine modules.
namespace addon {

// Modules between the main symbol's last bar and the supplement's first.
inline constexpr int kGapModules = 9;

// Whether the text is a supplement that can be drawn: 2 or 5 digits.
bool isDrawable(const QString &addOn);

// The supplement's module string at one resolution: start "1011", then
// the digits in set A or B by the parity the value gives, "01" between
// them. Empty when the text is not 2 or 5 digits.
TppDataBits CreateAddOnDatabits(const QString &addOn, double barWidthInches, double ppi);

// Where digit `index` begins, in narrow modules from the supplement's start.
inline int digitModule(int index)
{
    return 4 + 9 * index;
}

} // namespace addon
