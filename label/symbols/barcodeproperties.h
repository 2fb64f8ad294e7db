#pragma once
#include "label/symbols/barcodetypes.h"

#include <QColor>
#include <QFont>

// "Courier New" 8 points; Liberation Mono has its metrics where Courier New
// is missing.
QFont defaultBarCodeFont();

// Sides of a component's border.
enum TppBorderPosition { bpLeft = 1, bpTop = 2, bpRight = 4, bpBottom = 8 };

// The frame the report engine draws around a component: lines of Weight
// points on the chosen sides, inside the component's box.
struct TppBorder {
    bool Visible = false;
    double Weight = 1; // points
    int BorderPositions = bpLeft | bpTop | bpRight | bpBottom;
    QColor Color = Qt::black;

    bool has(TppBorderPosition side) const { return Visible && (BorderPositions & side) != 0; }
    bool operator==(const TppBorder &) const = default;
};

// Every property the drawing of one symbol depends on. The barcode
// component keeps one and hands a copy to each draw command.
struct BarCodeProperties {
    QString addOnCode; // UPC/EAN supplement of 2 or 5 digits
    TppBarCodeType barCodeType = bcCode39;
    TppAlignHorizontalType alignBarCode = ahLeft;
    TextAlignment alignment = TextAlignment::Left;
    bool autoEncode = false;
    bool autoSize = true;
    bool autoSizeFont = true;
    QColor barColor = Qt::black;
    // The desktop's window text colour, resolved when drawing: black on
    // printers and PDF, whatever the desktop theme.
    bool barColorIsWindowText = false;
    int mmBarWidth = 254;          // thousandths of a millimetre
    bool bearerBars = false;
    bool calcCheckDigit = true;
    QColor color = Qt::white;
    QFont font = defaultBarCodeFont();
    TppBarCodeOrientation orientation = orLeftToRight;
    bool printHumanReadable = true;
    bool transparent = false;
    int mmWideBarRatio = 76200;    // ratio × 25400
    TppBorder border;

    double barWidthInches() const { return mmBarWidth / 25400.0; }
    double wideBarRatio() const { return mmWideBarRatio / 25400.0; }

    bool operator==(const BarCodeProperties &) const = default;
};
