#include "label/symbols/symbolpainter.h"

#include <QFontMetrics>
#include <QPainter>

QFont pixelFont(const QFont &base, double points, double ppi)
{
    QFont f = base;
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
    const int h = roundEven(height * screenPpi / m.ppi);
    int size = in.symbology.fontStartSize(h);
    if (in.symbology.fitsFont()) {
        while (size > 1 && !in.symbology.fontFits(QFontMetrics(pixelFont(in.props.font, size, m.ppi)), m, in.shown))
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
    m.quiet = sym.quietZone(m);
    m.width = sym.symbolWidth(m);

    int h = pr.autoSize ? std::max(5, sym.autoHeight(m)) : boxExtent;

    if (pr.autoSizeFont && in.codeOK) {
        l.fontPoints = chooseFontPoints(in, m, h, screenPpi);
        l.font = pixelFont(pr.font, l.fontPoints, ppi);
    } else {
        l.fontPoints = roundEven(basePoints(pr.font));
        l.font = pixelFont(pr.font, basePoints(pr.font), ppi);
    }

    if (pr.printHumanReadable) {
        const int t = QFontMetrics(l.font).height();
        l.textHeight = t;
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
    case orRightToLeft: return QTransform(-1, 0, 0, -1, x + w, y + h);
    case orTopToBottom: return QTransform(0, 1, -1, 0, x + h, y);
    case orBottomToTop: return QTransform(0, -1, 1, 0, x, y + w);
    }
    return {};
}

namespace {
void paintBars(QPainter &p, const SymbolInput &in, const SymbolLayout &l, const QColor &ink)
{
    const LayoutMetrics &m = l.m;
    const BarStyle style = in.symbology.barStyle();
    const int bb = l.barBottom;
    const int guarded = bb + (l.height - bb) / 2 - m.n;
    const int half = roundEven(0.4 * bb);
    const TppDataBits &bits = in.bits;
    const size_t size = bits.size();
    int x = m.quiet;
    for (size_t i = 0; i < size;) {
        const char c = bits[i];
        size_t j = i + 1;
        while (j < size && bits[j] == c)
            ++j;
        const int run = static_cast<int>(j - i);
        if (c != '0' && x <= m.width) {
            switch (style) {
            case BarStyle::Plain: p.fillRect(QRect(x, 0, run, bb), ink); break;
            case BarStyle::Guarded: p.fillRect(QRect(x, 0, run, guarded), ink); break;
            case BarStyle::HeightCoded:
                if (c == '2')
                    p.fillRect(QRect(x, 0, run, bb), ink);
                else
                    p.fillRect(QRect(x, bb - half, run, half), ink);
                break;
            }
        }
        x += run;
        i = j;
    }
}

void paintFreeText(QPainter &p, const SymbolInput &in, const SymbolLayout &l)
{
    const QString text = in.symbology.humanReadable(in.shown);
    if (text.isEmpty())
        return;
    const QFontMetrics fm(l.font);
    int x = 0;
    switch (in.props.alignment) {
    case TextAlignment::Left: break;
    case TextAlignment::Right: x = l.m.width - fm.horizontalAdvance(text); break;
    case TextAlignment::Center: x = (l.m.width - fm.horizontalAdvance(text)) / 2; break;
    }
    p.drawText(QPoint(x, l.barBottom + fm.ascent()), text);
}

void paintFixedText(QPainter &p, const SymbolInput &in, const SymbolLayout &l)
{
    const QFont small = pixelFont(l.font, l.fontPoints - 2, l.m.ppi);
    const QFontMetrics fm(l.font), fmSmall(small);
    const int top = l.barBottom + l.m.n;
    const int smallTop = top + l.textHeight / 2;
    for (const TextPiece &piece : in.symbology.textPieces(in.shown, l.m)) {
        const QFontMetrics &f = piece.smaller ? fmSmall : fm;
        p.setFont(piece.smaller ? small : l.font);
        const int y = (piece.smaller ? smallTop : top) + f.ascent();
        switch (piece.place) {
        case TextPiece::InBox:
            p.fillRect(QRect(piece.left, l.barBottom, piece.right - piece.left, l.textHeight), in.props.color);
            p.drawText(QPoint(piece.left, y), piece.text);
            break;
        case TextPiece::AtLeft: p.drawText(QPoint(piece.left, y), piece.text); break;
        case TextPiece::AtRight: p.drawText(QPoint(piece.right - f.horizontalAdvance(piece.text), y), piece.text); break;
        }
    }
}
} // namespace

void paintSymbol(QPainter &p, const QTransform &frame, const SymbolInput &in, const SymbolLayout &l,
                 const QColor &ink)
{
    p.save();
    p.setViewTransformEnabled(false);
    p.setWorldTransform(frame);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!in.props.transparent)
        p.fillRect(QRect(0, 0, l.m.width, l.height), in.props.color);
    paintBars(p, in, l, ink);
    if (in.props.bearerBars && in.props.barCodeType == bcInt2of5) {
        const int n3 = 3 * l.m.n;
        p.fillRect(QRect(0, 0, l.m.width, n3), ink);
        p.fillRect(QRect(0, l.barBottom - n3, l.m.width, n3), ink);
    }
    if (in.props.printHumanReadable) {
        p.setPen(QPen(ink, 1));
        p.setFont(l.font);
        if (in.symbology.fixedTextLayout())
            paintFixedText(p, in, l);
        else
            paintFreeText(p, in, l);
    }
    p.restore();
}
