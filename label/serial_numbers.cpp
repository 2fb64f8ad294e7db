/*
 * Turns one serial number into its label text, either plain decimal or through the numeric
 * pattern.
 */
#include "label/serial_numbers.h"

#include "platform/numberformat.h"

QString serialNumberText(qint64 value, const QString &pattern, bool useFormat)
{
    if (!useFormat)
        return QString::number(value);
    return formatMaskWhole(pattern, value);
}
