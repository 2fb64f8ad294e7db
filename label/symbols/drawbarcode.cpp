/*
 * Draws one symbol from a snapshot of its properties, data and check result. createDataBits runs
 * the symbology's encoder at one resolution and records the shown text and any encoder error.
 * layOut chains that with the add-on bits and layOutSymbol; the size queries and draw all go
 * through it, so each works at its own resolution. draw maps the box to whole device pixels, lays
 * the symbol out at the device's resolution or a reference one, and scales it onto the device. It
 * paints a background, nothing, or the symbol, then the border. valid() reads the error the latest
 * encoding left.
 */
#include "label/symbols/drawbarcode.h"

#include "label/symbols/addon.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <algorithm>

bool isBlank(const QString &data)
{
    // True for empty data too, since all_of over nothing is true.
    return std::all_of(data.begin(), data.end(), [](QChar c) { return c.isSpace(); });
}

double screenPpi()
{
    // Without a GUI application or a screen, 96 is returned.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *s = QGuiApplication::primaryScreen())
            return s->logicalDotsPerInchY();
    return 96;
}

TppDrawBarCode::TppDrawBarCode(BarCodeProperties props, const QString &data, bool codeOK)
    : m_props(std::move(props)), m_data(data), m_codeOK(codeOK)
{
}

QString TppDrawBarCode::invalidReason() const
{
    const Symbology *sym = symbologyFor(m_props.barCodeType);
    if (!sym)
        return QStringLiteral("This symbology cannot be drawn");
    // Runs the check again to get its message, as only pass or fail was kept.
    if (!m_codeOK)
        return sym->check(m_data, m_props.calcCheckDigit).message;
    // Empty until an encoding has failed.
    return m_encodeError;
}

bool TppDrawBarCode::valid() const
{
    return m_codeOK && m_encodeError.isEmpty();
}

TppDataBits TppDrawBarCode::createDataBits(double ppi)
{
    // Resetting first keeps a previous resolution's error from lingering after an early return.
    m_shown = m_data;
    m_encodeError.clear();
    const Symbology *sym = symbologyFor(m_props.barCodeType);
    if (!sym || !m_codeOK || isBlank(m_data))
        return {};
    Encoding e;
    e.data = m_data;
    EncodeInput in;
    in.barWidthInches = m_props.barWidthInches();
    in.wideBarRatio = m_props.wideBarRatio();
    in.ppi = ppi;
    in.calcCheckDigit = m_props.calcCheckDigit;
    in.autoEncode = m_props.autoEncode;
    sym->encode(e, in);
    m_shown = e.shownData;
    m_encodeError = e.error;
    return e.failed() ? TppDataBits() : std::move(e.bits);
}

TppDataBits TppDrawBarCode::createAddOnDataBits(double ppi) const
{
    // Reads valid(), so it must follow createDataBits.
    if (!isUpcEan(m_props.barCodeType) || !valid() || isBlank(m_data))
        return {};
    return addon::CreateAddOnDatabits(m_props.addOnCode, m_props.barWidthInches(), ppi);
}

TppDrawBarCode::Pass TppDrawBarCode::layOut(double ppi, int boxExtent)
{
    Pass pass;
    pass.bits = createDataBits(ppi);
    const Symbology *sym = symbologyFor(m_props.barCodeType);
    pass.encoded = sym && !pass.bits.empty();
    if (!pass.encoded)
        return pass;
    pass.addOn = createAddOnDataBits(ppi);
    // Read once, on the first layout, unless setScreenPpi gave a value.
    if (m_screenPpi <= 0)
        m_screenPpi = screenPpi();
    const SymbolInput in{*sym, m_props, m_shown, pass.bits, true, &pass.addOn};
    pass.layout = layOutSymbol(in, ppi, boxExtent, m_screenPpi);
    return pass;
}

QSize TppDrawBarCode::calcBarCodeSize(double ppi, int boxExtent)
{
    const Pass pass = layOut(ppi, boxExtent);
    if (!pass.encoded)
        return {};
    return {pass.layout.m.width, pass.layout.height};
}

bool TppDrawBarCode::barsFit(double ppi, int boxExtent)
{
    const Pass pass = layOut(ppi, boxExtent);
    return pass.encoded && pass.layout.fits();
}

QSizeF TppDrawBarCode::calcDrawCommandSize(double ppiX, double ppiY, const QSizeF &boxMm)
{
    const bool vertical = isVertical(m_props.orientation);
    const double along = vertical ? ppiY : ppiX;
    const double across = vertical ? ppiX : ppiY;
    // For a horizontal symbol, a 10 mm high box at 300 ppi gives roundEven(118.11) = 118 pixels.
    const double extentMm = vertical ? boxMm.width() : boxMm.height();
    const QSize s = calcBarCodeSize(along, roundEven(extentMm / 25.4 * across));
    if (s.isEmpty())
        return {};
    // 600 pixels at 300 ppi is 50.8 mm.
    const QSizeF mm(s.width() * 25.4 / along, s.height() * 25.4 / across);
    return vertical ? mm.transposed() : mm;
}

namespace {
bool isPrintingDevice(const QPainter &p)
{
    if (p.device() && p.device()->devType() == QInternal::Printer)
        return true;
    return p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
}

QRect devicePixels(const QRectF &r)
{
    const QPoint tl(qRound(r.left()), qRound(r.top()));
    const QPoint br(qRound(r.right()), qRound(r.bottom()));
    // Corners are rounded separately so neighbouring boxes share an edge: 10.4–20.6 gives 10–21,
    // width 11.
    return {tl, QSize(br.x() - tl.x(), br.y() - tl.y())};
}
} // namespace

DrawResult TppDrawBarCode::draw(QPainter &p, const QRectF &box, const DrawOptions &options)
{
    if (!p.isActive())
        return {DrawResult::InvalidData, QStringLiteral("The painter is not active"), {}};
    // combinedTransform covers both the world and view transforms, so box may be in millimetres.
    const QRect dev = devicePixels(p.combinedTransform().mapRect(box));
    const QPaintDevice *device = p.device();
    const bool vertical = isVertical(m_props.orientation);
    // Bars run down the page for the vertical orientations, so the Y resolution applies along the
    // sequence.
    const double devicePpi = vertical ? device->logicalDpiY() : device->logicalDpiX();
    const double ppi = options.referencePpi.value_or(devicePpi);
    // A 300 ppi reference on a 96 dpi screen gives scale 0.32; a 320-pixel box becomes 1000 layout
    // pixels.
    const double scale = devicePpi / ppi;
    // The box in pixels of the layout resolution.
    const QRect lbox(QPoint(0, 0), QSize(roundEven(dev.width() / scale), roundEven(dev.height() / scale)));

    // Encoding here makes valid() below reflect this resolution.
    const Pass pass = layOut(ppi, vertical ? lbox.width() : lbox.height());
    // A plain translation keeps the painter on its fast paths for rectangles and glyphs.
    QTransform toDevice = QTransform::fromTranslate(dev.x(), dev.y());
    if (scale != 1)
        toDevice = QTransform::fromScale(scale, scale) * toDevice;

    const bool printing = options.printing.value_or(isPrintingDevice(p));
    QColor ink = m_props.barColor;
    if (m_props.barColorIsWindowText)
        ink = printing ? QColor(Qt::black) : QGuiApplication::palette().color(QPalette::WindowText);

    // 1 pt at 300 ppi gives roundEven(4.17) = 4 pixels.
    const int borderWidth = m_props.border.Visible ? roundEven(m_props.border.Weight * ppi / 72) : 0;
    DrawResult r;
    const SymbolLayout &l = pass.layout;
    if (!pass.encoded || !valid()) {
        r.status = DrawResult::InvalidData;
        r.message = invalidReason();
        if (!m_props.transparent) {
            p.save();
            // With toDevice as the only transform, lbox in layout pixels lands exactly on dev.
            p.setViewTransformEnabled(false);
            p.setWorldTransform(toDevice);
            p.fillRect(lbox, m_props.color);
            p.restore();
        }
    } else if (!l.fits()) {
        r.status = DrawResult::TooSmall;
    } else {
        // Place the symbol along the bars' sequence by AlignBarCode.
        const int seqBox = vertical ? lbox.height() : lbox.width();
        int offset = 0;
        switch (m_props.alignBarCode) {
        case ahLeft: break;
        // A 101-pixel box and a 50-pixel symbol give 50 − 25 = 25.
        case ahCenter: offset = seqBox / 2 - l.m.width / 2; break;
        case ahRight: offset = seqBox - l.m.width; break;
        }
        QPoint at = vertical ? QPoint(0, offset) : QPoint(offset, 0);
        // Only the left and top lines move the symbol, whatever the orientation.
        if (m_props.border.has(bpLeft))
            at.rx() += borderWidth;
        if (m_props.border.has(bpTop))
            at.ry() += borderWidth;
        const SymbolInput in{*symbologyFor(m_props.barCodeType), m_props, m_shown, pass.bits, true, &pass.addOn};
        const QTransform frame = frameToDevice(m_props.orientation, at, l) * toDevice;
        paintSymbol(p, frame, in, l, ink);
        // The frame is upright, so its size is transposed for vertical symbols.
        const QSize frameSize = vertical ? QSize(l.height, l.m.width) : QSize(l.m.width, l.height);
        r.symbolRect = toDevice.mapRect(QRect(at, frameSize));
    }
    // The border is painted last, at least one pixel wide even when the weight rounds to zero.
    if (m_props.border.Visible)
        paintBorder(p, toDevice, lbox, std::max(1, borderWidth));
    return r;
}

// The border's lines lie inside the box, each as wide as the border's weight.
void TppDrawBarCode::paintBorder(QPainter &p, const QTransform &toDevice, const QRect &box, int width) const
{
    const TppBorder &b = m_props.border;
    p.save();
    p.setViewTransformEnabled(false);
    p.setWorldTransform(toDevice);
    if (b.has(bpLeft))
        p.fillRect(QRect(box.left(), box.top(), width, box.height()), b.Color);
    if (b.has(bpTop))
        p.fillRect(QRect(box.left(), box.top(), box.width(), width), b.Color);
    // right() is left + width − 1: in a 100-pixel box, a 4-pixel line fills columns 96–99.
    if (b.has(bpRight))
        p.fillRect(QRect(box.right() + 1 - width, box.top(), width, box.height()), b.Color);
    if (b.has(bpBottom))
        p.fillRect(QRect(box.left(), box.bottom() + 1 - width, box.width(), width), b.Color);
    p.restore();
}
