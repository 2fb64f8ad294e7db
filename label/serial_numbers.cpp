#include "label/serial_numbers.h"

#include "platform/numberformat.h"

QString serialNumberText(qint64 value, const QString &pattern, bool useFormat)
{
    if (!useFormat)
        return QString::number(value);
    return formatMask(pattern, static_cast<Fixed>(value) * kFixedScale);
}
