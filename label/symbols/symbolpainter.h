#pragma once
#include "label/symbols/barcodeproperties.h"
#include "label/symbols/symbology.h"

#include <QFont>
#include <QTransform>

class QPainter;

// One symbol to lay out: the encoder's output and the properties.
struct SymbolInput {
    const Symbology &symbology;
    const BarCodeProperties &props;
    const QString &shown;      // the data after the encoding step
    const TppDataBits &bits;
    bool codeOK;
    const TppDataBits *addOn = nullptr; // the supplement's modules, if any
};

// The symbol in its own upright frame: x along the sequence of bars from 0
// to width, y along the bars from 0 (top of the bars) down to height. All
// values are device pixels of the layout resolution.
struct SymbolLayout {
    LayoutMetrics m;
    int height = 0;
    int barBottom = 0;
    int textHeight = 0;
    int fontPoints = 0;
    QFont font; // pixel-sized for the layout resolution
    // A box too small for the bars after the text leaves nothing to draw.
    bool fits() const { return barBottom > 0 && m.width > 0; }
};

// boxExtent: the box's size along the bars in pixels (used without AutoSize);
// screenPpi: the screen's resolution, which the automatic font size reads.
SymbolLayout layOutSymbol(const SymbolInput &in, double ppi, int boxExtent, double screenPpi);

// Maps the upright frame onto the device: the symbol's bounding rectangle
// on the device starts at topLeft; the orientation turns the frame in it.
QTransform frameToDevice(TppBarCodeOrientation o, QPoint topLeft, const SymbolLayout &l);

// Paints background, bars and text through the given frame transform. The
// painter's own transform is replaced for the duration.
void paintSymbol(QPainter &p, const QTransform &frame, const SymbolInput &in, const SymbolLayout &l,
                 const QColor &ink);

// A font of the given point size at the layout resolution, in whole pixels.
QFont pixelFont(const QFont &base, double points, double ppi);
