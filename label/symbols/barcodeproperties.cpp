/*
 * Builds the default font for barcode text: 8 points, with a fallback family.
 */
#include "label/symbols/barcodeproperties.h"

QFont defaultBarCodeFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    f.setPointSize(8);
    return f;
}
