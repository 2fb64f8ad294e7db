/*
 * Builds white canvases sized in millimetres at a printer resolution and draws barcode commands
 * into them with a painter.
 */
#include "render.h"

#include "label/symbols/barcode.h"

#include <QPainter>

QImage whiteImage(double widthMm, double heightMm, double dpi)
{
    // For example, 150 mm at 300 dpi gives qRound(1771.65) = 1772 pixels.
    QImage img(qRound(widthMm / 25.4 * dpi), qRound(heightMm / 25.4 * dpi), QImage::Format_RGB32);
    // Dots per metre, so 300 dpi stores 11811.
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    return img;
}

DrawResult drawInto(QImage &img, TppDrawBarCode &cmd, const QRectF &box, const DrawOptions &options)
{
    QPainter p(&img);
    return cmd.draw(p, box, options);
}

BarCodeProperties propertiesFor(TppBarCodeType type)
{
    TppBarCode bc;
    bc.setBarCodeType(type);
    return bc.propertiesToDrawCommand().properties();
}
