#pragma once
// An amount in Turkish words for the receipt: "BinİkiYüzElli TL YetmişBeş KR".
#include "platform/money.h"

#include <QString>

#include <cstdint>

// The words of a group of three digits ("305" -> "ÜçYüzBeş"); "000" gives "".
QString UcHaneYaziya(const QString &threeDigits);
// The words of a whole number, words joined without blanks; 0 or less gives
// "". Only the last 15 digits are read (up to the trillions).
QString SayiYaziya(std::int64_t value);
// Turkish-aware case change of the seven Turkish letter pairs; other letters
// by the plain ASCII rule.
QString TrHarfCevir(const QString &text, bool toUpper);
// The amount rounded once to hundredths (half away from zero, as the figures
// show it), in words with the currency's units: 0 TL/KR, 1 Euro/EuroCent,
// 2 AZN/QEP, 3 Dollar/Cent, other codes none. caseMode 0 keeps the words,
// 2 lower case, any other upper case. Zero and negative amounts give "".
QString TutarYaziya(Fixed amount, int currency, int caseMode);
