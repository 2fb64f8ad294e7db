#pragma once
// SQL literals: numbers with "." as decimal point, quoted texts, booleans
// and dates, never depending on the locale.
#include "platform/money.h"

#include <QDate>
#include <QString>

#include <cstdint>

// Numbers with "." as decimal point, at most 15 significant digits, never
// depending on the locale.
QString CurrToSQL(Fixed value);
QString IntToSQL(std::int32_t value);
// ISO date in apostrophes ('2026-12-13'), which every supported database reads;
// NULL for an empty (invalid) date.
QString DateToSQL(const QDate &date);
// Apostrophes become blanks; with `quote` the result is put in apostrophes.
QString StrToSQL(const QString &text, bool quote);
QString BoolToSQL(bool value);
// 0 " = ", 1 " != ", 2 " Like ", anything else " = ".
QString GetSQLOperator(int index);
// Standard quoting for key values the routines quote themselves: apostrophes doubled.
QString QuotedStr(const QString &text);
