#pragma once
#include <QString>

#include <cstdint>

// Serial numbering: the range check of the dialog and the text of one number.
// A range needs at least two numbers, and their count must fit in 64 bits.
inline bool serialRangeValid(qint64 start, qint64 end)
{
    return end > start && static_cast<quint64>(end) - static_cast<quint64>(start) < quint64(INT64_MAX);
}

// With `useFormat` the number follows the numeric pattern ("0000" gives
// 0001); otherwise it is plain decimal with a minus sign when negative.
QString serialNumberText(qint64 value, const QString &pattern, bool useFormat);
