#pragma once
#include "label/symbols/drawbarcode.h"

#include <QImage>

// A white image of the given size in millimetres at dpi.
QImage whiteImage(double widthMm, double heightMm, double dpi);

// Draws the command into the image's box given in device pixels.
DrawResult drawInto(QImage &img, TppDrawBarCode &cmd, const QRectF &box, const DrawOptions &options = {});

// A draw command for data with the component's defaults for that symbology
// (sample-data rules aside), the way the label program sets its barcodes.
BarCodeProperties propertiesFor(TppBarCodeType type);
