#pragma once
#include <QColor>
#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

class QPainter;
class QTransform;

// Direct writing into an image being painted, for what QPainter does slowly
// here: a tall narrow rectangle costs it a call per pixel row (a row of bars
// is built once here and copied down), and glyphs of 64 pixels and more are
// outlined anew on every call (here they are kept as runs of coverage).
// Offered only where the result is what QPainter would paint: an image of a
// 32-bit RGB or 8-bit grey format, no clipping, source-over composition,
// full opacity and a frame that is a whole-pixel translation of the image.
class RasterTarget
{
public:
    static std::optional<RasterTarget> open(QPainter &p, const QTransform &frame);

    struct Run {
        int x;
        int length;
    };
    // Bars as [x, x + length) runs of the frame, in its rows [0, rows), in
    // an opaque ink. With an opaque paper every other pixel of [0, width) is
    // painted with it; without, the spaces are left alone.
    void fillBars(const std::vector<Run> &bars, int width, int rows, QRgb ink, std::optional<QRgb> paper) const;

    // A glyph as spans of a row: solid stretches of the stroke, and the
    // antialiased edges with a coverage per pixel.
    struct Span {
        short y, x, length;
        bool solid;
        int alpha; // index of the first coverage value (edges)
    };
    struct Coverage {
        std::vector<Span> spans;
        std::vector<uchar> alpha;
    };
    // Only grey images take glyphs here: QPainter blends glyph images into
    // 32-bit ones faster, but into grey ones through a slow generic path.
    // Where the glyph lies on a known paper (the symbol's own background,
    // paperArea in frame coordinates) its edges are looked up, not mixed.
    bool canBlend() const { return m_blends; }
    void blend(QPoint at, const Coverage &glyph, QRgb ink, std::optional<QRgb> paper, QRect paperArea) const;

private:
    RasterTarget() = default;
    template <typename Pixel>
    void fillBarsAs(const std::vector<Run> &bars, int width, int rows, QRgb ink, std::optional<QRgb> paper) const;
    template <typename Pixel>
    void blendAs(QPoint at, const Coverage &glyph, QRgb ink, std::optional<QRgb> paper, QRect paperArea) const;

    uchar *m_bits = nullptr;
    qsizetype m_bytesPerLine = 0;
    QRect m_bounds;  // the image
    QPoint m_origin; // the frame's origin on the image
    bool m_grey = false;
    bool m_blends = false;
};
