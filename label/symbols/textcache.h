#pragma once
#include <QFont>
#include <QPoint>
#include <QRgb>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;
class RasterTarget;

// Font measures and glyph masks of the few fonts the symbols use, kept per
// thread: the same label is laid out and drawn thousands of times, and
// asking the font engine anew each time costs more than drawing the bars.
namespace textcache {

struct LineMetrics {
    int height = 0;
    int ascent = 0;
};
LineMetrics lineMetrics(const QFont &font);

// Advance width of a text, kept for the short probes of the font fitting
// ("0", "0000", "000000") and measured directly for anything longer.
int width(const QFont &font, const QString &text);

// Glyphs rendered once and kept: QPainter outlines glyphs of 64 pixels and
// more anew on every call, and the labels' text reaches that size at printer
// resolutions. Only for unturned, unscaled painting on images, where a glyph
// image is what drawText would have painted.
bool canDrawCached(const QPainter &p);
void drawText(QPainter &p, QPoint origin, const QString &text, const QFont &font, QRgb ink);
// The same written straight into an opaque image (frame coordinates), on
// the symbol's paper where it lies within paperArea.
void drawText(const RasterTarget &target, QPoint origin, const QString &text, const QFont &font, QRgb ink,
              std::optional<QRgb> paper, QRect paperArea);

} // namespace textcache
