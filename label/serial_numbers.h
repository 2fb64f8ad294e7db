#pragma once
#include <QString>

// Serial numbering: the range check of the dialog and the text of one number.
inline bool serialRangeValid(qint64 start, qint64 end)
{
    return end > start;
}

// With `useFormat` the number follows the numeric pattern ("0000" gives
// 0001); otherwise it is plain decimal with a minus sign when negative.
QString serialNumberText(qint64 value, const QString &pattern, bool useFormat);
