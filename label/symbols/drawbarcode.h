#pragma once
#include "label/symbols/barcodeproperties.h"
#include "label/symbols/databits.h"
#include "label/symbols/symbolpainter.h"

#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

struct DrawOptions {
    // Lay the symbol out at this resolution and scale it onto the device,
    // as a preview on screen shows the printer's module widths.
    std::optional<double> referencePpi;
    // Printers and PDF are recognised by themselves; an image meant for a
    // printer can ask for printing colours here.
    std::optional<bool> printing;
};

struct DrawResult {
    enum Status {
        Drawn,
        InvalidData, // the box shows only its background (nothing when transparent)
        TooSmall,    // the box has no room for bars after the text: nothing drawn
    };
    Status status = Drawn;
    QString message; // why the data is invalid, when there is a reason to tell
    QRect symbolRect; // device pixels the symbol covers (Drawn only)
    bool ok() const { return status == Drawn; }
};

// A snapshot of one symbol to draw: the properties, the data and its check
// result. It encodes at the resolution of whatever it measures or paints on
// and never shows a message; what went wrong comes back in the result.
class TppDrawBarCode
{
public:
    TppDrawBarCode() = default;
    TppDrawBarCode(BarCodeProperties props, const QString &data, bool codeOK);

    const BarCodeProperties &properties() const { return m_props; }
    const QString &data() const { return m_data; }
    bool codeOK() const { return m_codeOK; }

    // Builds the module string at the given resolution. Empty when the
    // data is blank or failed its check; after a call, shownData() holds the
    // data as drawn (with check digit, or Code 128's encoded text) and
    // encodeError() tells why an encoder refused the data.
    TppDataBits createDataBits(double ppi);
    const QString &shownData() const { return m_shown; }
    const QString &encodeError() const { return m_encodeError; }
    // The supplement's module string at the given resolution: empty unless
    // the symbology is UPC or EAN, the data is drawn and the add-on code is
    // 2 or 5 digits.
    TppDataBits createAddOnDataBits(double ppi) const;

    // Lays the symbol out without painting: its upright frame in pixels.
    // boxExtent is the box's size along the bars in pixels (without AutoSize).
    QSize calcBarCodeSize(double ppi, int boxExtent = 0);
    // Whether the bars have room in a box of this extent along the bars
    // (pixels; used without AutoSize) once the text takes its line.
    bool barsFit(double ppi, int boxExtent);
    // The size of the symbol on a device of this resolution, in millimetres,
    // width and height exchanged for the vertical orientations. Empty when
    // nothing would be drawn.
    QSizeF calcDrawCommandSize(double ppiX, double ppiY, const QSizeF &boxMm = {});

    // Paints into box, given in the painter's coordinates (which may be
    // translated and scaled, for instance to millimetres, but not turned);
    // the symbol is laid out in whole pixels of the painter's device at its
    // resolution, so module widths stay exact on a 203, 300 or 600 dpi
    // printer, a PDF or an image. Printers and PDF get black window-text
    // ink. A visible border is drawn inside the box, and the symbol moves
    // clear of its left and top lines. Never shows a message.
    DrawResult draw(QPainter &p, const QRectF &box, const DrawOptions &options = {});

    // The screen resolution the automatic font size reads (the screen's own
    // by default).
    void setScreenPpi(double ppi) { m_screenPpi = ppi; }

    bool operator==(const TppDrawBarCode &o) const
    {
        return m_props == o.m_props && m_data == o.m_data && m_codeOK == o.m_codeOK;
    }

private:
    struct Pass {
        bool encoded = false;
        TppDataBits bits;
        TppDataBits addOn;
        SymbolLayout layout;
    };
    bool valid() const;
    QString invalidReason() const;
    Pass layOut(double ppi, int boxExtent);
    void paintBorder(QPainter &p, const QTransform &toDevice, const QRect &box, int width) const;

    BarCodeProperties m_props;
    QString m_data;
    bool m_codeOK = false;
    QString m_shown;
    QString m_encodeError;
    double m_screenPpi = 0;
};

// Empty, or blanks only: such data draws no symbol whatever its symbology.
bool isBlank(const QString &data);

// The logical resolution of the primary screen, 96 without one.
double screenPpi();
