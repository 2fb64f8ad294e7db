/*
 * Lays out and paints one barcode symbol. layOutSymbol turns the bar width, module string, quiet
 * zone, optional supplement and font settings into device-pixel metrics and heights. frameToDevice
 * places that frame on the device for the chosen orientation. paintSymbol then paints background,
 * bars, bearer bars, human-readable text and supplement in that order, going straight into the
 * image through RasterTarget when the painter allows it.
 */
#include "label/symbols/symbolpainter.h"

#include "label/symbols/addon.h"
#include "label/symbols/rastertarget.h"
#include "label/symbols/textcache.h"

#include <QPainter>
#include <QVarLengthArray>

QFont pixelFont(const QFont &base, double points, double ppi)
{
    QFont f = base;
    // Converts points to device pixels at ppi, with a minimum of 1: 10 points at 300 ppi give
    // 41.67, rounded to 42.
    f.setPixelSize(std::max(1, roundEven(points * ppi / 72.0)));
    return f;
}

namespace {
double basePoints(const QFont &f)
{
    return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
}

int chooseFontPoints(const SymbolInput &in, const LayoutMetrics &m, int height, double screenPpi)
{
    // The height is converted from device pixels to screen pixels: 300 pixels at 300 ppi on a 96
    // ppi screen give 96.
    const int h = roundEven(height * screenPpi / m.ppi);
    int size = in.symbology.fontStartSize(h);
    if (in.symbology.fitsFont()) {
        // Each candidate size is tried at device resolution, and the search stops at 1 point even
        // if nothing fits.
        while (size > 1 && !in.symbology.fontFits(pixelFont(in.props.font, size, m.ppi), m, in.shown))
            --size;
    }
    return size;
}
} // namespace

SymbolLayout layOutSymbol(const SymbolInput &in, double ppi, int boxExtent, double screenPpi)
{
    const Symbology &sym = in.symbology;
    const BarCodeProperties &pr = in.props;
    SymbolLayout l;
    LayoutMetrics &m = l.m;
    m.ppi = ppi;
    m.barWidthInches = pr.barWidthInches();
    m.n = roundEven(m.barWidthInches * ppi);
    m.count = static_cast<int>(in.bits.size());
    // quietZone runs before symbolWidth, which reads m.quiet, and the supplement is added to the
    // width before autoHeight, which some symbologies derive from it.
    m.quiet = sym.quietZone(m);
    m.width = sym.symbolWidth(m);
    if (in.addOn && !in.addOn->empty()) {
        m.addOnCount = static_cast<int>(in.addOn->size());
        m.addOnGap = addon::kGapModules * m.n;
        m.width += m.addOnCount + m.addOnGap;
    }

    // Automatic height is at least 5 pixels; otherwise the box's extent is taken whole.
    int h = pr.autoSize ? std::max(5, sym.autoHeight(m)) : boxExtent;

    // The font is fitted automatically only when the code encoded; otherwise the font's own size
    // is used.
    if (pr.autoSizeFont && in.codeOK) {
        l.fontPoints = chooseFontPoints(in, m, h, screenPpi);
        l.font = pixelFont(pr.font, l.fontPoints, ppi);
    } else {
        l.fontPoints = roundEven(basePoints(pr.font));
        l.font = pixelFont(pr.font, basePoints(pr.font), ppi);
    }

    if (pr.printHumanReadable) {
        const int t = textcache::lineMetrics(l.font).height;
        l.textHeight = t;
        // With autoSize the text band goes below the bars; otherwise it is taken out of the box
        // height. Height 100 and text 20 give bar bottom 100 and height 125 in the first case, and
        // bar bottom 80 and height 105 in the second.
        if (pr.autoSize) {
            l.barBottom = h;
            h += t;
        } else {
            l.barBottom = h - t;
        }
        h += t / 4;
    } else {
        l.barBottom = h;
    }
    l.height = h;
    return l;
}

QTransform frameToDevice(TppBarCodeOrientation o, QPoint at, const SymbolLayout &l)
{
    const qreal x = at.x(), y = at.y(), w = l.m.width, h = l.height;
    switch (o) {
    case orLeftToRight: return QTransform::fromTranslate(x, y);
    // Turned half round, the frame's (0, 0) lands at (x + w, y + h).
    case orRightToLeft: return QTransform(-1, 0, 0, -1, x + w, y + h);
    // Frame x runs down the page: (fx, fy) goes to (x + h − fy, y + fx).
    case orTopToBottom: return QTransform(0, 1, -1, 0, x + h, y);
    case orBottomToTop: return QTransform(0, -1, 1, 0, x, y + w);
    }
    return {};
}

namespace {
// How far down the bars reach in the frame.
int barRows(BarStyle style, const SymbolLayout &l)
{
    if (style == BarStyle::Guarded)
        return l.barBottom + (l.height - l.barBottom) / 2 - l.m.n;
    return l.barBottom;
}

std::vector<RasterTarget::Run> barRuns(const TppDataBits &bits, int x, int width)
{
    std::vector<RasterTarget::Run> runs;
    const size_t size = bits.size();
    // Runs are placed from x at one pixel per bit; a run starting beyond width ends the walk, but
    // one that starts inside can still reach past it.
    for (size_t i = 0; i < size && x <= width;) {
        size_t j = i + 1;
        while (j < size && bits[j] == bits[i])
            ++j;
        const int run = static_cast<int>(j - i);
        if (bits[i] != '0')
            runs.push_back({x, run});
        x += run;
        i = j;
    }
    return runs;
}

// All bars in one call: a PDF gets one path and one fill per symbol instead
// of a fill with its own colour state per bar.
void paintBars(QPainter &p, const SymbolInput &in, const SymbolLayout &l, const QColor &ink)
{
    const LayoutMetrics &m = l.m;
    const int bb = l.barBottom;
    const int half = roundEven(0.4 * bb);
    const bool heightCoded = in.symbology.barStyle() == BarStyle::HeightCoded;
    const int rows = barRows(in.symbology.barStyle(), l);
    const TppDataBits &bits = in.bits;
    const std::vector<RasterTarget::Run> runs = barRuns(bits, m.quiet, m.width);
    QVarLengthArray<QRect, 128> rects;
    rects.reserve(static_cast<qsizetype>(runs.size()));
    for (const RasterTarget::Run &r : runs) {
        // Subtracting the quiet zone turns the run's x back into its first bit's index, because
        // barRuns started counting at m.quiet; a '1' run becomes a bar 40% of barBottom tall.
        if (heightCoded && bits[static_cast<size_t>(r.x - m.quiet)] == '1')
            rects.push_back(QRect(r.x, bb - half, r.length, half));
        else
            rects.push_back(QRect(r.x, 0, r.length, rows));
    }
    if (rects.isEmpty())
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRects(rects.constData(), static_cast<int>(rects.size()));
}

// The painter's own text, or cached glyphs where the image can take them.
struct TextOut {
    QPainter &p;
    std::optional<RasterTarget> target; // writes straight into an opaque image
    bool cached;                        // cached glyph images on other images
    QColor ink;
    std::optional<QRgb> paper; // the symbol's opaque background, over paperArea
    QRect paperArea;

    void draw(QPoint at, const QString &text, const QFont &font) const
    {
        if (target) {
            textcache::drawText(*target, at, text, font, ink.rgba(), paper, paperArea);
        } else if (cached) {
            textcache::drawText(p, at, text, font, ink.rgba());
        } else {
            p.setFont(font);
            p.drawText(at, text);
        }
    }
};

void paintFreeText(const TextOut &out, const SymbolInput &in, const SymbolLayout &l)
{
    const QString text = in.symbology.humanReadable(in.shown);
    if (text.isEmpty())
        return;
    int x = 0;
    switch (in.props.alignment) {
    case TextAlignment::Left: break;
    case TextAlignment::Right: x = l.m.width - textcache::width(l.font, text); break;
    case TextAlignment::Center: x = (l.m.width - textcache::width(l.font, text)) / 2; break;
    }
    out.draw(QPoint(x, l.barBottom + textcache::lineMetrics(l.font).ascent), text, l.font);
}

void paintFixedText(const TextOut &out, const SymbolInput &in, const SymbolLayout &l)
{
    const QFont small = pixelFont(l.font, l.fontPoints - 2, l.m.ppi);
    const int top = l.barBottom + l.m.n;
    const int smallTop = top + l.textHeight / 2;
    for (const TextPiece &piece : in.symbology.textPieces(in.shown, l.m)) {
        const QFont &font = piece.smaller ? small : l.font;
        const int y = (piece.smaller ? smallTop : top) + textcache::lineMetrics(font).ascent;
        switch (piece.place) {
        case TextPiece::InBox:
            // The box is filled with the background colour before the digits, painting over the
            // bar extensions that reach into the text band, so only the guards stay long.
            out.p.fillRect(QRect(piece.left, l.barBottom, piece.right - piece.left, l.textHeight), in.props.color);
            out.draw(QPoint(piece.left, y), piece.text, font);
            break;
        case TextPiece::AtLeft: out.draw(QPoint(piece.left, y), piece.text, font); break;
        case TextPiece::AtRight:
            out.draw(QPoint(piece.right - textcache::width(font, piece.text), y), piece.text, font);
            break;
        }
    }
}
// The supplement stands on the guard bars' baseline with its digits above
// it, as on a magazine or a book.
void paintAddOn(QPainter &p, const SymbolInput &in, const SymbolLayout &l, const QColor &ink)
{
    const LayoutMetrics &m = l.m;
    const bool text = in.props.printHumanReadable;
    // With text, the supplement's bars start one text line down, leaving that line for its digits,
    // and end where the guard bars end.
    const int top = text ? l.textHeight : 0;
    const int bottom = barRows(BarStyle::Guarded, l);
    if (bottom > top) {
        QVarLengthArray<QRect, 32> rects;
        for (const RasterTarget::Run &r : barRuns(*in.addOn, m.addOnLeft(), m.width))
            rects.push_back(QRect(r.x, top, r.length, bottom - top));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRects(rects.constData(), static_cast<int>(rects.size()));
    }
    if (!text)
        return;
    p.setPen(QPen(ink, 1));
    const TextOut out{p, std::nullopt, textcache::canDrawCached(p), ink, std::nullopt, {}};
    const int baseline = textcache::lineMetrics(l.font).ascent;
    for (qsizetype i = 0; i < in.props.addOnCode.size(); ++i) {
        const QString digit(in.props.addOnCode[i]);
        const int left = m.addOnLeft() + addon::digitModule(static_cast<int>(i)) * m.n;
        // Each digit is centred over the seven modules that start at its module offset.
        const int x = left + (7 * m.n - textcache::width(l.font, digit)) / 2;
        out.draw(QPoint(x, baseline), digit, l.font);
    }
}
} // namespace

void paintSymbol(QPainter &p, const QTransform &frame, const SymbolInput &in, const SymbolLayout &l,
                 const QColor &ink)
{
    p.save();
    // With the view transform off and the frame as the world transform, every coordinate below is
    // a device pixel of the frame.
    p.setViewTransformEnabled(false);
    p.setWorldTransform(frame);
    p.setRenderHint(QPainter::Antialiasing, false);
    const BarCodeProperties &pr = in.props;
    const BarStyle style = in.symbology.barStyle();
    const std::optional<RasterTarget> target = RasterTarget::open(p, frame);
    // The direct bar path needs opaque ink and either no background or an opaque one; height-coded
    // bars, whose heights differ, always go through the painter.
    const bool opaque = ink.alpha() == 255 && (pr.transparent || pr.color.alpha() == 255);
    if (target && opaque && style != BarStyle::HeightCoded) {
        // Each pixel once: the rows of bars with their spaces, then the rest.
        const int barsEnd = std::clamp(barRows(style, l), 0, l.height);
        if (!pr.transparent)
            p.fillRect(QRect(0, barsEnd, l.m.width, l.height - barsEnd), pr.color);
        target->fillBars(barRuns(in.bits, l.m.quiet, l.m.width), l.m.width, barsEnd, ink.rgba(),
                         pr.transparent ? std::nullopt : std::optional<QRgb>(pr.color.rgba()));
    } else {
        if (!pr.transparent)
            p.fillRect(QRect(0, 0, l.m.width, l.height), pr.color);
        paintBars(p, in, l, ink);
    }
    // Bearer bars, three modules thick, are drawn only for Interleaved 2 of 5: one along the top
    // and one ending at the bar bottom.
    if (pr.bearerBars && pr.barCodeType == bcInt2of5) {
        const int n3 = 3 * l.m.n;
        p.fillRect(QRect(0, 0, l.m.width, n3), ink);
        p.fillRect(QRect(0, l.barBottom - n3, l.m.width, n3), ink);
    }
    if (pr.printHumanReadable) {
        p.setPen(QPen(ink, 1));
        // Glyphs go straight into the image only for grey images with opaque ink; paper is passed
        // only for an opaque background, over the text band below the bars.
        const bool direct = target && target->canBlend() && ink.alpha() == 255;
        std::optional<QRgb> paper;
        if (!pr.transparent && pr.color.alpha() == 255)
            paper = pr.color.rgba();
        const TextOut out{p, direct ? target : std::nullopt, textcache::canDrawCached(p), ink, paper,
                          QRect(0, l.barBottom, l.m.width, l.height - l.barBottom)};
        if (in.symbology.fixedTextLayout())
            paintFixedText(out, in, l);
        else
            paintFreeText(out, in, l);
    }
    if (in.addOn && !in.addOn->empty())
        paintAddOn(p, in, l, ink);
    p.restore();
}
