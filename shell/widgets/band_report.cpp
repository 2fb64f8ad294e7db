/*
 * Sizes, lays out and paints a BandReport on any paged device. sizeColumnsToContents measures
 * titles and longest cells at 300 dpi in the same fonts the painter uses, picks the orientation
 * and writes each column width in millimetres. Painter then turns those widths into shares of the
 * printable width, pulls rows through rewind and next, starts a new page before a row would reach
 * the footer, and adds the summary band and the last footer. previewBandReport and showBandReport
 * hand paintBandReport to printing::run; the latter gives the callback its own copy of the report.
 */
#include "shell/widgets/band_report.h"

#include "platform/printing.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <numeric>
#include <memory>

namespace {

// Lengths are millimetres.
constexpr double kTitleHeight = 9;
constexpr double kInfoHeight = 6;
constexpr double kHeaderHeight = 6;
constexpr double kRowHeight = 5;
// Kept free at the foot of every page by bodyBottom, even in captioned mode where drawFooter
// paints nothing there.
constexpr double kFooterHeight = 6;
constexpr double kCellPadding = 0.8;

// Used both for measuring in sizeColumnsToContents and for drawing, so a change here moves both
// and the computed widths still match the printed text.
QFont plainFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(7.5);
    return f;
}

QFont boldFont()
{
    QFont f = plainFont();
    f.setBold(true);
    return f;
}

// One pass over the report per object: paintBandReport builds a fresh Painter each time, so the
// page counter, y position and header height start over on every repaint. Device and report are
// held by reference and must outlive run.
class Painter
{
public:
    Painter(QPagedPaintDevice &device, const BandReport &report) : m_device(device), m_report(report) {}

    bool run()
    {
        if (!m_painter.begin(&m_device))
            return false;
        // The device's painter starts at the printable area already. Lengths
        // stay millimetres until they are drawn; fonts are points, which the
        // device resolves itself, so the painter is not scaled.
        m_pxPerMm = m_device.logicalDpiX() / 25.4;
        // The report's own layout, not the device's, gives the size; the preview functions give
        // the printer this same layout so the two agree.
        const QRectF paintMm = m_report.pageLayout().paintRect(QPageLayout::Millimeter);
        m_width = paintMm.width();
        m_height = paintMm.height();
        layoutColumns();
        m_plain = plainFont();
        m_bold = boldFont();
        m_title = m_plain;
        m_title.setPointSizeF(13);
        m_title.setBold(true);
        // Headings wider than their column take a second line.
        const QFontMetricsF heading(m_bold, &m_device);
        // One heading too wide for its column makes every column's header 1.8 times taller on
        // every page: 6 mm becomes 10.8 mm.
        for (size_t i = 0; i < m_report.columns.size(); ++i)
            if (heading.horizontalAdvance(m_report.columns[i].title) > (m_w[i] - 2 * kCellPadding) * m_pxPerMm)
                m_headerHeight = kHeaderHeight * 1.8;

        // Must come first, since a preview repaints from scratch and next would otherwise continue
        // after the last row.
        if (m_report.rewind)
            m_report.rewind();
        startPage();
        QStringList cells;
        while (m_report.next && m_report.next(cells)) {
            // Tested before drawing: on portrait A4 the body ends at 277 - 6 = 271 mm, so a row
            // starting at 268 mm (ending at 273) goes to the next page.
            if (m_y + kRowHeight > bodyBottom())
                newPage();
            drawRow(cells, m_plain);
            if (m_report.rowLines)
                line(m_y + kRowHeight);
            m_y += kRowHeight;
            // next receives an empty list for every row, so it may simply append its cells.
            cells.clear();
        }
        if (m_report.summary) {
            const std::vector<QStringList> rows = m_report.summary();
            if (!rows.empty()) {
                // Reserves the whole band plus half a row, so the summary never splits across
                // pages; two rows need 12.5 mm.
                if (m_y + kRowHeight * (static_cast<double>(rows.size()) + 0.5) > bodyBottom())
                    newPage();
                m_y += kRowHeight * 0.25;
                line(m_y);
                for (const QStringList &r : rows) {
                    drawRow(r, m_bold);
                    m_y += kRowHeight;
                }
            }
        }
        // Only the last page's footer; newPage painted those of the earlier pages.
        drawFooter();
        return m_painter.end();
    }

private:
    double bodyBottom() const { return m_height - kFooterHeight; }

    // Widths are relative shares: non-positive ones count as zero, and when all are zero every
    // column has zero width. Widths 10 and 30 on 190 mm give 47.5 and 142.5 mm.
    void layoutColumns()
    {
        double total = 0;
        for (const BandColumn &c : m_report.columns)
            total += c.width > 0 ? c.width : 0;
        double x = 0;
        m_x.clear();
        m_w.clear();
        for (const BandColumn &c : m_report.columns) {
            const double w = total > 0 ? (c.width > 0 ? c.width : 0) / total * m_width : 0;
            m_x.push_back(x);
            m_w.push_back(w);
            x += w;
        }
    }

    // Millimetres to device pixels; the painter is never scaled, so every drawn length passes
    // through here.
    QRectF px(const QRectF &mm) const
    {
        return QRectF(mm.x() * m_pxPerMm, mm.y() * m_pxPerMm, mm.width() * m_pxPerMm, mm.height() * m_pxPerMm);
    }

    void line(double y)
    {
        // A 0.15 mm hairline whatever the device resolution.
        m_painter.setPen(QPen(Qt::black, 0.15 * m_pxPerMm));
        m_painter.drawLine(QPointF(0, y * m_pxPerMm), QPointF(m_width * m_pxPerMm, y * m_pxPerMm));
    }

    void text(const QRectF &box, const QString &s, const QFont &font, Qt::Alignment align)
    {
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        const QRectF r = px(box);
        // Text longer than the cell is cut at the right with an ellipsis instead of spilling into
        // the next column.
        const QString shown = m_painter.fontMetrics().elidedText(s, Qt::ElideRight, int(r.width()));
        m_painter.drawText(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    }

    void drawRow(const QStringList &cells, const QFont &font)
    {
        // Columns with no cell, or with an empty one, stay blank; cells beyond the last column are
        // ignored.
        for (size_t i = 0; i < m_x.size(); ++i) {
            const QString s = static_cast<qsizetype>(i) < cells.size() ? cells[static_cast<qsizetype>(i)] : QString();
            if (s.isEmpty())
                continue;
            const QRectF box(m_x[i] + kCellPadding, m_y, m_w[i] - 2 * kCellPadding, kRowHeight);
            text(box, s, font, m_report.columns[i].align);
        }
    }

    // Captions take the left 70 %, the four date, time, page and count lines the right 30 %; the
    // body starts under the taller side, so two captions (12 mm) still leave m_y at 24 mm.
    void startCaptionedPage()
    {
        const auto &lines = m_report.captionedHeader;
        double left = m_y;
        for (const auto &[caption, value] : lines) {
            text(QRectF(0, left, m_width * 0.7, kInfoHeight), caption + value, m_bold, Qt::AlignLeft);
            left += kInfoHeight;
        }
        double right = m_y;
        for (const QString &s : {m_report.printedAt.toString(QStringLiteral("dd.MM.yyyy")),
                                 m_report.printedAt.toString(QStringLiteral("hh:mm:ss")),
                                 QStringLiteral("Sayfa No: ") + QString::number(m_page),
                                 QStringLiteral("Kayıt Sayısı : ") + QString::number(m_report.recordCount)}) {
            text(QRectF(m_width * 0.7, right, m_width * 0.3, kInfoHeight), s, m_plain, Qt::AlignRight);
            right += kInfoHeight;
        }
        m_y = std::max(left, right);
    }

    void startPage()
    {
        // Counted before the header is drawn, because the captioned header prints the current page
        // number.
        ++m_page;
        m_y = 0;
        if (!m_report.captionedHeader.empty()) {
            startCaptionedPage();
            startColumns();
            return;
        }
        text(QRectF(0, m_y, m_width, kTitleHeight), m_report.title, m_title, Qt::AlignHCenter);
        m_y += kTitleHeight;
        if (!m_report.subtitle.isEmpty()) {
            text(QRectF(0, m_y, m_width, kInfoHeight), m_report.subtitle, m_plain, Qt::AlignHCenter);
            m_y += kInfoHeight;
        }
        text(QRectF(0, m_y, m_width / 2, kInfoHeight),
             QStringLiteral("Kayıt Sayısı : ") + QString::number(m_report.recordCount), m_plain, Qt::AlignLeft);
        text(QRectF(m_width / 2, m_y, m_width / 2, kInfoHeight),
             QStringLiteral("Rapor Tarihi : ") + m_report.printedAt.toString(QStringLiteral("dd.MM.yyyy hh:mm")),
             m_plain, Qt::AlignRight);
        m_y += kInfoHeight;
        startColumns();
    }

    // Wrapped headings are drawn whole with word wrap, others elided on one line; the 0.5 mm after
    // the lower line keeps the first row off it.
    void startColumns()
    {
        line(m_y);
        for (size_t i = 0; i < m_x.size(); ++i) {
            const QRectF box(m_x[i] + kCellPadding, m_y, m_w[i] - 2 * kCellPadding, m_headerHeight);
            if (m_headerHeight > kHeaderHeight) {
                m_painter.setFont(m_bold);
                m_painter.drawText(px(box), int(m_report.columns[i].align | Qt::AlignVCenter) | Qt::TextWordWrap,
                                   m_report.columns[i].title);
            } else {
                text(box, m_report.columns[i].title, m_bold, m_report.columns[i].align);
            }
        }
        m_y += m_headerHeight;
        line(m_y);
        m_y += 0.5;
    }

    void drawFooter()
    {
        if (!m_report.captionedHeader.empty())
            return; // the page number is in the header
        text(QRectF(0, m_height - kFooterHeight, m_width, kFooterHeight),
             QStringLiteral("Sayfa No : ") + QString::number(m_page), m_plain, Qt::AlignRight);
    }

    // The footer of the page being left is drawn before the device moves on; run draws the last
    // one.
    void newPage()
    {
        drawFooter();
        m_device.newPage();
        startPage();
    }

    QPagedPaintDevice &m_device;
    const BandReport &m_report;
    QPainter m_painter;
    QFont m_plain, m_bold, m_title;
    std::vector<double> m_x, m_w;
    double m_pxPerMm = 1, m_width = 0, m_height = 0, m_y = 0;
    // Set once in run and kept for every page, so all header bands have the same height.
    double m_headerHeight = kHeaderHeight;
    int m_page = 0;
};

} // namespace

namespace {

// The width of a title set on two lines, split between its words where the
// longer line is shortest; the whole title when it is one word.
double twoLineWidth(const QString &title, const QFontMetricsF &font)
{
    // "Stok Kodu Adı" tries "Stok" / "Kodu Adı" and "Stok Kodu" / "Adı", keeping whichever has the
    // shorter longer line.
    const QStringList words = title.split(u' ', Qt::SkipEmptyParts);
    double best = font.horizontalAdvance(title);
    for (qsizetype k = 1; k < words.size(); ++k)
        best = std::min(best, std::max(font.horizontalAdvance(words.mid(0, k).join(u' ')),
                                       font.horizontalAdvance(words.mid(k).join(u' '))));
    return best;
}

// The largest limit in [lo, hi] for which `used(limit)` stays within `room`.
template <class Used>
double largestFitting(double lo, double hi, double room, Used used)
{
    // Bisection over 50 halvings, which relies on used growing with the limit; when even lo
    // overflows, lo never moves and is returned.
    for (int step = 0; step < 50; ++step) {
        const double limit = (lo + hi) / 2;
        (used(limit) > room ? hi : lo) = limit;
    }
    return lo;
}

} // namespace

// Writes millimetre widths, which layoutColumns later reads as shares, so columns that fit with
// room to spare are widened proportionally to fill the page.
void sizeColumnsToContents(BandReport &report, const QStringList &widest)
{
    // Measured at the resolution reports are drawn with.
    constexpr int kDpi = 300;
    // A 1×1 image serves only as a 300 dpi device for the font metrics; 300 / 0.0254 is about
    // 11811 dots per metre.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(kDpi / 0.0254));
    device.setDotsPerMeterY(qRound(kDpi / 0.0254));
    const QFontMetricsF plain(plainFont(), &device), bold(boldFont(), &device);
    const auto mm = [](double px) { return px / kDpi * 25.4; };
    // A little over the padding, for the rounding of glyph positions.
    constexpr double kSlack = 2 * kCellPadding + 0.6;

    const size_t n = report.columns.size();
    // Per column: its longest cell, its title on one line and on two lines.
    std::vector<double> cell(n), title(n), title2(n), need(n);
    for (size_t i = 0; i < n; ++i) {
        const QString &t = report.columns[i].title;
        title[i] = mm(bold.horizontalAdvance(t)) + kSlack;
        title2[i] = mm(twoLineWidth(t, bold)) + kSlack;
        // Columns beyond the end of widest are sized by their title alone.
        const QString text = i < size_t(widest.size()) ? widest[qsizetype(i)] : QString();
        cell[i] = text.isEmpty() ? 0 : mm(plain.horizontalAdvance(text)) + kSlack;
        need[i] = std::max(title[i], cell[i]);
    }
    const auto sum = [](const std::vector<double> &v) { return std::accumulate(v.begin(), v.end(), 0.0); };
    // Reset first so a landscape from an earlier call does not stay; portrait gives 190 mm of
    // room, landscape 277 mm.
    report.orientation = QPageLayout::Portrait;
    if (sum(need) > report.pageLayout().paintRect(QPageLayout::Millimeter).width())
        report.orientation = QPageLayout::Landscape;
    const double room = report.pageLayout().paintRect(QPageLayout::Millimeter).width();

    // When everything fits, each column gets its title's or its longest cell's width, whichever is
    // larger.
    std::vector<double> width = need;
    if (sum(need) > room) {
        // First the titles of the columns that hold less than their title
        // take two lines: every cell still shows whole.
        std::vector<double> whole(n);
        for (size_t i = 0; i < n; ++i)
            whole[i] = std::max(title2[i], cell[i]);
        if (sum(whole) <= room) {
            // What is left goes back to the titles, the shortest first.
            double top = 0;
            for (size_t i = 0; i < n; ++i)
                top = std::max(top, need[i]);
            // Each column is cut from its need down to the limit, but never below its two-line
            // title or its longest cell, so raising the limit gives room back to the shortest
            // titles first.
            const auto at = [&](double limit, size_t i) { return std::min(need[i], std::max(whole[i], limit)); };
            const double limit = largestFitting(0, top, room, [&](double l) {
                double used = 0;
                for (size_t i = 0; i < n; ++i)
                    used += at(l, i);
                return used;
            });
            for (size_t i = 0; i < n; ++i)
                width[i] = at(limit, i);
        } else {
            // Then the text columns share what the others leave, the widest
            // cut first: each gets min(its need, a common limit), never less
            // than its title on two lines; numbers keep their width.
            double fixed = 0, top = 0;
            std::vector<size_t> texts;
            for (size_t i = 0; i < n; ++i) {
                // Right-aligned columns keep the width of their whole cells and two-line title;
                // only the others share the rest.
                if (report.columns[i].align & Qt::AlignRight) {
                    fixed += whole[i];
                    width[i] = whole[i];
                } else {
                    texts.push_back(i);
                    top = std::max(top, whole[i]);
                }
            }
            // Never narrower than the two-line title even when that overflows the room; cells
            // wider than the limit are elided when drawn.
            const auto at = [&](double limit, size_t i) { return std::max(title2[i], std::min(whole[i], limit)); };
            const double limit = largestFitting(0, top, room, [&](double l) {
                double used = fixed;
                for (size_t i : texts)
                    used += at(l, i);
                return used;
            });
            for (size_t i : texts)
                width[i] = at(limit, i);
        }
    }
    for (size_t i = 0; i < n; ++i)
        report.columns[i].width = width[i];
}

QPageLayout BandReport::pageLayout() const
{
    // The same page size and margins in both orientations; only orientation changes the room.
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

bool paintBandReport(QPagedPaintDevice &device, const BandReport &report)
{
    return Painter(device, report).run();
}

bool previewBandReport(const BandReport &report, QWidget *parent)
{
    printing::Request request;
    request.output = printing::Output::Preview;
    request.title = report.title;
    request.layout = report.pageLayout();
    // The callback captures the report by reference and paints it again each time the preview
    // asks.
    return printing::run(request, [&report](QPrinter &printer) { return paintBandReport(printer, report); }, parent);
}

void showBandReport(BandReport report, QWidget *parent)
{
    printing::Request request;
    request.output = printing::Output::Preview;
    request.title = report.title;
    request.layout = report.pageLayout();
    request.previewStaysOpen = true;
    // The report moves into a shared copy owned by the callback, which the preview may keep
    // calling after this function returns.
    auto kept = std::make_shared<const BandReport>(std::move(report));
    printing::run(request, [kept](QPrinter &printer) { return paintBandReport(printer, *kept); }, parent);
}
