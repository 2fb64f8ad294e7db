/*
 * Writes bars and glyph coverage straight into the pixel buffer of a QImage that a QPainter is
 * painting on, bypassing the painter. open checks the painter and the frame and captures the
 * buffer, row stride, image bounds and the frame's offset. fillBars and blend then dispatch on the
 * captured grey flag to templates over quint32 or uchar pixels. Blending mixes ink over each pixel
 * per channel, or looks the coverage up in a per-thread table when the paper under the glyph is
 * known.
 */
#include "label/symbols/rastertarget.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

std::optional<RasterTarget> RasterTarget::open(QPainter &p, const QTransform &frame)
{
    QPaintDevice *device = p.device();
    if (!device || device->devType() != QInternal::Image || p.hasClipping()
        || p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0)
        return std::nullopt;
    // Only a translation by whole pixels keeps frame pixels one-to-one with image pixels, so the
    // frame origin can simply be added to each coordinate.
    if (frame.type() > QTransform::TxTranslate || frame.dx() != qRound(frame.dx())
        || frame.dy() != qRound(frame.dy()))
        return std::nullopt;
    auto *img = static_cast<QImage *>(device);
    if (!img->isDetached()) // copied while being painted: leave it to the painter
        return std::nullopt;
    RasterTarget t;
    switch (img->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: break;
    // Grey images are the only ones that also take glyphs through blend.
    case QImage::Format_Grayscale8: t.m_grey = t.m_blends = true; break;
    default: return std::nullopt;
    }
    t.m_bits = img->bits(); // detached already: the painter's own buffer
    t.m_bytesPerLine = img->bytesPerLine();
    t.m_bounds = img->rect();
    t.m_origin = QPoint(qRound(frame.dx()), qRound(frame.dy()));
    return t;
}

namespace {
template <typename Pixel>
Pixel pixelOf(QRgb c);
template <>
quint32 pixelOf<quint32>(QRgb c)
{
    return c;
}
template <>
uchar pixelOf<uchar>(QRgb c)
{
    return static_cast<uchar>(qGray(c));
}

// dst + (ink - dst) × a / 255, channel by channel, alpha kept.
inline quint32 mix(quint32 dst, quint32 ink, uint a)
{
    const uint b = 255 - a;
    // Red and blue are mixed together in one word, with 0x800080 rounding both; adding v >> 8
    // before shifting by 8 approximates division by 255, so a = 255 yields the ink and a = 0 the
    // destination.
    uint rb = (ink & 0xff00ff) * a + (dst & 0xff00ff) * b + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    uint g = ((ink >> 8) & 0xff) * a + ((dst >> 8) & 0xff) * b + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xff;
    return (dst & 0xff000000) | rb | (g << 8);
}

inline uchar mix(uchar dst, uchar ink, uint a)
{
    const uint v = ink * a + dst * (255 - a) + 0x80;
    return static_cast<uchar>((v + (v >> 8)) >> 8);
}
} // namespace

void RasterTarget::fillBars(const std::vector<Run> &bars, int width, int rows, QRgb ink,
                            std::optional<QRgb> paper) const
{
    if (m_grey)
        fillBarsAs<uchar>(bars, width, rows, ink, paper);
    else
        fillBarsAs<quint32>(bars, width, rows, ink, paper);
}

template <typename Pixel>
void RasterTarget::fillBarsAs(const std::vector<Run> &bars, int width, int rows, QRgb inkRgb,
                              std::optional<QRgb> paper) const
{
    const QRect area = QRect(m_origin, QSize(width, rows)) & m_bounds;
    if (area.isEmpty())
        return;
    // A frame origin 5 pixels left of the image gives left = 5, so a run at x = 2 of length 4 is
    // clipped to [0, 1) of the visible row.
    const int left = area.left() - m_origin.x(); // first frame column on the image
    const int count = area.width();
    const Pixel ink = pixelOf<Pixel>(inkRgb);
    auto rowAt = [&](int y) { return reinterpret_cast<Pixel *>(m_bits + y * m_bytesPerLine) + area.left(); };
    auto paintRow = [&](Pixel *row) {
        for (const Run &b : bars) {
            const int from = std::max(b.x - left, 0), to = std::min(b.x + b.length - left, count);
            if (from < to)
                std::fill(row + from, row + to, ink);
        }
    };
    if (!paper) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            paintRow(rowAt(y));
        return;
    }
    // One row built, the others copied from it.
    Pixel *first = rowAt(area.top());
    std::fill(first, first + count, pixelOf<Pixel>(*paper));
    paintRow(first);
    for (int y = area.top() + 1; y <= area.bottom(); ++y)
        std::memcpy(rowAt(y), first, static_cast<size_t>(count) * sizeof(Pixel));
}

namespace {
// The 256 mixes of one ink on one paper, kept for the next glyph.
template <typename Pixel>
const Pixel *mixTable(QRgb ink, QRgb paper)
{
    struct Table {
        QRgb ink = 0, paper = 0;
        bool filled = false;
        Pixel values[256];
    };
    thread_local Table t;
    // The table is rebuilt only when ink or paper differs from the last call on this thread;
    // thread_local keeps threads from sharing one table.
    if (!t.filled || t.ink != ink || t.paper != paper) {
        for (uint a = 0; a < 256; ++a)
            t.values[a] = mix(pixelOf<Pixel>(paper), pixelOf<Pixel>(ink), a);
        t.ink = ink;
        t.paper = paper;
        t.filled = true;
    }
    return t.values;
}
} // namespace

void RasterTarget::blend(QPoint at, const Coverage &glyph, QRgb ink, std::optional<QRgb> paper, QRect paperArea) const
{
    if (m_grey)
        blendAs<uchar>(at, glyph, ink, paper, paperArea);
    else
        blendAs<quint32>(at, glyph, ink, paper, paperArea);
}

template <typename Pixel>
void RasterTarget::blendAs(QPoint at, const Coverage &glyph, QRgb inkRgb, std::optional<QRgb> paper,
                           QRect paperArea) const
{
    const Pixel ink = pixelOf<Pixel>(inkRgb);
    const Pixel *table = paper ? mixTable<Pixel>(inkRgb, *paper) : nullptr;
    const QRect onPaper = paperArea.translated(m_origin);
    const QPoint o = m_origin + at;
    for (const Span &s : glyph.spans) {
        const int y = o.y() + s.y;
        // Rows above or below the image are skipped whole.
        if (y < m_bounds.top() || y > m_bounds.bottom())
            continue;
        const int x0 = o.x() + s.x;
        const int from = std::max(x0, m_bounds.left());
        const int to = std::min(x0 + s.length, m_bounds.right() + 1);
        if (from >= to)
            continue;
        Pixel *row = reinterpret_cast<Pixel *>(m_bits + y * m_bytesPerLine);
        // This skips the coverage of pixels clipped off the left, keeping a aligned with from.
        const uchar *a = glyph.alpha.data() + s.alpha + (from - x0);
        if (s.solid) {
            std::fill(row + from, row + to, ink);
        } else if (table && y >= onPaper.top() && y <= onPaper.bottom() && from >= onPaper.left()
                   && to <= onPaper.right() + 1) {
            for (int x = from; x < to; ++x)
                row[x] = table[*a++];
        } else {
            for (int x = from; x < to; ++x)
                row[x] = mix(row[x], ink, *a++);
        }
    }
}
