#pragma once
#include "platform/money.h"

#include <QString>

// Number texts of the system: "." thousands and "," decimals on screen,
// whatever the process locale.

// Formats with a decimal mask such as "#,###0.##": "#" an optional digit,
// "0" a required digit, "," anywhere in the whole part turns on thousands
// separators, the first "." is the decimal point. Up to three sections
// (positive;negative;zero); quoted and other characters are copied.
// Rounds half away from zero at the last shown decimal.
QString formatMask(const QString &mask, Fixed value);
QString formatMask(const QString &mask, double value);
// Whether a text is a number mask that formatMask understands: up to three
// sections, the first with at least one "#" or "0", letters only inside
// quotes, every quote closed.
bool isNumberMask(const QString &mask);
// The same for a whole number, any 64-bit value (no scaling to fixed point).
QString formatMaskWhole(const QString &mask, std::int64_t value);

// The general form with at most 15 significant digits and no thousands
// separator (12.5, 0.0001, 1.5E15), with the given decimal separator.
QString formatGeneral(double value, QChar decimalSeparator = u',');
// The same for a fixed value; exact, no binary rounding on the way.
QString formatGeneralFixed(Fixed value, QChar decimalSeparator = u',');

// Reads a number typed by a user or stored in a file. Either "," or "." is
// the decimal point; when both appear the last one is, and the other groups
// thousands. Leading and trailing blanks are ignored.
double parseNumber(const QString &text, bool *ok = nullptr);
// The same, straight to fixed point (rounded half to even at 4 decimals).
Fixed parseFixed(const QString &text, bool *ok = nullptr);
