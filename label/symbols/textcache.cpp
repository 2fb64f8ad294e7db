/*
 * Keeps, per thread and per font, line metrics, short text widths, glyph images and glyph coverage
 * runs, so that repeated layouts and draws skip the font engine. Each public function first finds
 * its font through fonts().entry. The QPainter drawText paints glyph images keyed by ink and
 * character, for painters that canDrawCached accepts. The RasterTarget drawText uses coverage runs
 * keyed by character alone and leaves the ink to RasterTarget::blend.
 */
#include "label/symbols/textcache.h"

#include "label/symbols/rastertarget.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>

namespace textcache {
namespace {

struct Glyph {
    QImage image;  // premultiplied, in its ink
    QPoint offset; // of the image's top-left from the pen position on the baseline
    int advance = 0;
};

struct CoverageGlyph {
    RasterTarget::Coverage coverage; // relative to the pen position on the baseline
    int advance = 0;
};

// What is known of one font.
struct FontEntry {
    QFont font;
    QFontMetrics metrics;
    LineMetrics line;
    QHash<QString, int> widths;
    QHash<quint64, Glyph> glyphs; // by ink and character
    QHash<char16_t, CoverageGlyph> coverage;

    explicit FontEntry(const QFont &f) : font(f), metrics(f), line{metrics.height(), metrics.ascent()} {}
};

// A few fonts are in use at a time (the symbol's and UPC's smaller one,
// while the automatic size tries its candidates); QFont comparison is cheap.
class Fonts
{
public:
    // Slots fill from the front and stay filled, so the first null slot ends the search. A hit
    // rotates its entry to the front and keeps the rest in order. A miss rotates the last slot to
    // the front and replaces it, which destroys the least recently used font.
    FontEntry &entry(const QFont &font)
    {
        // Most recently used first.
        for (size_t i = 0; i < m_entries.size() && m_entries[i]; ++i) {
            if (m_entries[i]->font == font) {
                std::rotate(m_entries.begin(), m_entries.begin() + i, m_entries.begin() + i + 1);
                return *m_entries.front();
            }
        }
        std::rotate(m_entries.begin(), m_entries.end() - 1, m_entries.end());
        m_entries.front() = std::make_unique<FontEntry>(font);
        return *m_entries.front();
    }

private:
    std::array<std::unique_ptr<FontEntry>, 32> m_entries;
};

Fonts &fonts()
{
    // Each thread builds its own entries.
    thread_local Fonts f;
    return f;
}

const Glyph &glyphFor(FontEntry &e, QChar ch, QRgb ink)
{
    // The 32-bit ink sits above the 16-bit character, so the two never overlap: ink 0xFF000000
    // with '0' (0x30) gives 0xFF0000000030.
    const quint64 key = (quint64(ink) << 16) | ch.unicode();
    auto it = e.glyphs.constFind(key);
    if (it != e.glyphs.constEnd())
        return *it;
    Glyph g;
    g.advance = e.metrics.horizontalAdvance(ch);
    // Room for antialiased edges around the ink.
    const QRect bounds = e.metrics.boundingRect(ch).adjusted(-2, -2, 2, 2);
    // The bounds are relative to the pen on the baseline, so drawing at -offset puts the pen at
    // that point inside the image.
    g.offset = bounds.topLeft();
    g.image = QImage(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    g.image.fill(Qt::transparent);
    {
        QPainter p(&g.image);
        p.setFont(e.font);
        p.setPen(QColor::fromRgba(ink));
        p.drawText(-g.offset, QString(ch));
    }
    // The returned reference lasts until the next insertion into this hash; drawText uses it
    // before it asks for the next glyph.
    return *e.glyphs.insert(key, g);
}

// The glyph's coverage as runs: solid stretches whole, edges pixel by pixel.
const CoverageGlyph &coverageFor(FontEntry &e, QChar ch)
{
    auto it = e.coverage.constFind(ch.unicode());
    if (it != e.coverage.constEnd())
        return *it;
    CoverageGlyph g;
    g.advance = e.metrics.horizontalAdvance(ch);
    const QRect bounds = e.metrics.boundingRect(ch).adjusted(-2, -2, 2, 2);
    QImage mask(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setFont(e.font);
        p.setPen(Qt::black);
        p.drawText(-bounds.topLeft(), QString(ch));
    }
    RasterTarget::Coverage &c = g.coverage;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar *line = mask.constScanLine(y);
        const short gy = short(bounds.top() + y);
        for (int x = 0; x < mask.width();) {
            if (!line[x]) {
                ++x;
                continue;
            }
            // A run holds only one kind of pixel: a row 0,128,255,255,64 gives a partial run at 1,
            // a solid run of two at 2 and a partial run at 4.
            const bool solid = line[x] == 255;
            int end = x + 1;
            while (end < mask.width() && line[end] && (line[end] == 255) == solid)
                ++end;
            // Adding the bounds' top-left makes spans relative to the pen, and each partial span
            // records where its alpha values start in c.alpha.
            c.spans.push_back({gy, short(bounds.left() + x), short(end - x), solid, int(c.alpha.size())});
            if (!solid)
                c.alpha.insert(c.alpha.end(), line + x, line + end);
            x = end;
        }
    }
    return *e.coverage.insert(ch.unicode(), std::move(g));
}

} // namespace

LineMetrics lineMetrics(const QFont &font)
{
    return fonts().entry(font).line;
}

int width(const QFont &font, const QString &text)
{
    FontEntry &e = fonts().entry(font);
    if (text.size() > 8)
        return e.metrics.horizontalAdvance(text);
    auto it = e.widths.constFind(text);
    if (it == e.widths.constEnd())
        it = e.widths.insert(text, e.metrics.horizontalAdvance(text));
    return *it;
}

bool canDrawCached(const QPainter &p)
{
    const QPaintDevice *d = p.device();
    // Only TxNone and TxTranslate pass, because a pixel glyph image matches only painting that
    // neither scales nor turns.
    return d && d->devType() == QInternal::Image && p.deviceTransform().type() <= QTransform::TxTranslate;
}

void drawText(QPainter &p, QPoint origin, const QString &text, const QFont &font, QRgb ink)
{
    FontEntry &e = fonts().entry(font);
    int x = origin.x();
    for (QChar ch : text) {
        const Glyph &g = glyphFor(e, ch, ink);
        p.drawImage(QPoint(x, origin.y()) + g.offset, g.image);
        x += g.advance;
    }
}

void drawText(const RasterTarget &target, QPoint origin, const QString &text, const QFont &font, QRgb ink,
              std::optional<QRgb> paper, QRect paperArea)
{
    FontEntry &e = fonts().entry(font);
    int x = origin.x();
    for (QChar ch : text) {
        const CoverageGlyph &g = coverageFor(e, ch);
        target.blend(QPoint(x, origin.y()), g.coverage, ink, paper, paperArea);
        x += g.advance;
    }
}

} // namespace textcache
