/*
 * Lays out and paints a paged list report. measure derives every size from the target device:
 * fonts, band heights, column positions and the number of detail rows per page. paint draws the
 * header band, rows in order (pulled one at a time through RowText), a page break whenever a page
 * is full, then the summary and the footer. pageCount repeats paint's page-break arithmetic on the
 * same metrics without drawing.
 */
#include "shell/widgets/list_report.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace report {

namespace {

QFont font(double points, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

// Sizes in device units, valid only for the device they were measured on.
struct Renderer::Metrics {
    double width = 0, height = 0, mm = 1;
    QFont titleFont, textFont, headFont, rowFont;
    double titleH = 0, lineH = 0, headH = 0, rowH = 0;
    double headerBottom = 0; // where the first detail row starts
    double bodyBottom = 0;   // where the footer starts
    double summaryH = 0;
    int perPage = 1;         // detail rows on a page
    int headLines = 1;
    std::vector<double> x, w; // column positions and widths
};

QPageLayout pageFor(int columnCount, int portraitColumns)
{
    // A4 with 12 mm margins; for example 8 columns with the default limit of 7 give landscape.
    return QPageLayout(QPageSize(QPageSize::A4),
                       columnCount > portraitColumns ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

Renderer::Renderer(const Layout &layout, int rowCount, RowText rowText)
    : m_layout(layout), m_rows(std::max(0, rowCount)), m_rowText(std::move(rowText))
{
}

Renderer::Metrics Renderer::measure(QPagedPaintDevice &device) const
{
    Metrics m;
    m.width = device.width();
    m.height = device.height();
    // Device units per millimetre; at 300 dpi this is about 11.8.
    m.mm = device.logicalDpiX() / 25.4;
    m.titleFont = font(13, true);
    m.textFont = font(8);
    m.headFont = font(8, true);
    m.rowFont = font(8);
    const auto height = [&](const QFont &f) { return QFontMetricsF(f, &device).height(); };
    m.titleH = height(m.titleFont) * 1.4;
    m.lineH = height(m.textFont) * 1.3;
    m.rowH = height(m.rowFont) * 1.35;
    int weight = 0;
    for (const Column &c : m_layout.columns)
        weight += std::max(1, c.width);
    double x = 0;
    for (const Column &c : m_layout.columns) {
        // Each column gets page width times its share of the summed character widths, counting
        // widths below 1 as 1. Widths 10, 20 and 10 on an 800-unit page give widths 200, 400 and
        // 200 at x = 0, 200 and 600.
        const double w = weight > 0 ? m.width * std::max(1, c.width) / weight : 0;
        m.x.push_back(x);
        m.w.push_back(w);
        x += w;
    }
    // Headings that do not fit their column take a second line.
    const QFontMetricsF head(m.headFont, &device);
    bool wrap = false;
    for (size_t c = 0; c < m_layout.columns.size(); ++c)
        wrap = wrap || head.horizontalAdvance(m_layout.columns[c].heading) > m.w[c] - 2 * m.mm;
    m.headLines = wrap ? 2 : 1;
    m.headH = head.height() * (wrap ? 2.4 : 1.6);
    // Matches paintHeader's drawing order: title, optional subtitle, report date line, heading
    // band.
    m.headerBottom = m.titleH + (m_layout.subtitle.isEmpty() ? 0 : m.lineH) + m.lineH + m.headH;
    // Leaves one and a half text lines at the bottom for the page-number footer.
    m.bodyBottom = m.height - m.lineH * 1.5;
    const bool anyTotal =
        std::any_of(m_layout.totals.begin(), m_layout.totals.end(), [](const QString &t) { return !t.isEmpty(); });
    // The 0.6-line gap matches paintSummary's two 0.3-line steps around the rule; the totals row
    // counts only when some total is non-empty.
    m.summaryH = m.lineH * 0.6 + (anyTotal ? m.rowH : 0) + m.lineH;
    // At least one row per page, so pagination always advances. For example, 1000 units of body at
    // a row height of 30 gives 33 rows.
    m.perPage = std::max(1, int((m.bodyBottom - m.headerBottom) / m.rowH));
    return m;
}

void Renderer::paintHeader(QPainter &p, const Metrics &m) const
{
    double y = 0;
    p.setFont(m.titleFont);
    p.drawText(QRectF(0, y, m.width, m.titleH), Qt::AlignHCenter | Qt::AlignVCenter, m_layout.title);
    y += m.titleH;
    p.setFont(m.textFont);
    if (!m_layout.subtitle.isEmpty()) {
        p.drawText(QRectF(0, y, m.width, m.lineH), Qt::AlignHCenter | Qt::AlignVCenter, m_layout.subtitle);
        y += m.lineH;
    }
    p.drawText(QRectF(0, y, m.width, m.lineH), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Rapor Tarihi : ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    y += m.lineH;
    p.setFont(m.headFont);
    const double pad = m.mm;
    for (size_t c = 0; c < m_layout.columns.size(); ++c) {
        const Column &col = m_layout.columns[c];
        const QRectF r(m.x[c] + pad, y, m.w[c] - 2 * pad, m.headH);
        if (m.headLines > 1) {
            // Two-line headings wrap; single-line headings are elided to the column width.
            p.drawText(r, (col.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextWordWrap, col.heading);
            continue;
        }
        const QString text = QFontMetricsF(m.headFont, p.device()).elidedText(col.heading, Qt::ElideRight, r.width());
        p.drawText(r, (col.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, text);
    }
    p.drawLine(QPointF(0, y), QPointF(m.width, y));
    p.drawLine(QPointF(0, y + m.headH), QPointF(m.width, y + m.headH));
}

void Renderer::paintFooter(QPainter &p, const Metrics &m, int page) const
{
    p.setFont(m.textFont);
    p.drawText(QRectF(0, m.height - m.lineH, m.width, m.lineH), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Sayfa No : ") + QString::number(page));
}

void Renderer::paintSummary(QPainter &p, const Metrics &m, double y) const
{
    double at = y + m.lineH * 0.3;
    p.drawLine(QPointF(0, at), QPointF(m.width, at));
    at += m.lineH * 0.3;
    const double pad = m.mm;
    bool anyTotal = false;
    p.setFont(m.headFont);
    // Only columns that have a total entry are visited; extra totals beyond the column count are
    // ignored.
    for (size_t c = 0; c < m_layout.columns.size() && c < size_t(m_layout.totals.size()); ++c) {
        const QString &t = m_layout.totals[int(c)];
        if (t.isEmpty())
            continue;
        anyTotal = true;
        const QRectF r(m.x[c] + pad, at, m.w[c] - 2 * pad, m.rowH);
        p.drawText(r, (m_layout.columns[c].align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, t);
    }
    if (anyTotal)
        at += m.rowH;
    p.setFont(m.textFont);
    p.drawText(QRectF(pad, at, m.width, m.lineH), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Kayıt Sayısı : ") + QString::number(m_rows));
}

bool Renderer::paint(QPagedPaintDevice &device) const
{
    const Metrics m = measure(device);
    QPainter p;
    // If begin fails, nothing has been drawn and the method returns false.
    if (!p.begin(&device))
        return false;
    const QFontMetricsF rowMetrics(m.rowFont, &device);
    const double pad = m.mm;
    QPen thin = p.pen();
    // Rules are 0.15 mm wide, but never thinner than one device unit.
    thin.setWidthF(std::max(1.0, m.mm * 0.15));
    p.setPen(thin);
    int page = 1;
    int onPage = 0;
    paintHeader(p, m);
    // Closes the current page with its footer, starts a new one and repaints the header; it fails
    // only when the device cannot add a page.
    const auto nextPage = [&]() -> bool {
        paintFooter(p, m, page);
        if (!device.newPage())
            return false;
        ++page;
        onPage = 0;
        paintHeader(p, m);
        return true;
    };
    for (int row = 0; row < m_rows; ++row) {
        // The break is taken before a row, so a full last page opens no empty page just for rows.
        if (onPage == m.perPage && !nextPage()) {
            p.end();
            return false;
        }
        const double y = m.headerBottom + onPage * m.rowH;
        const QStringList cells = m_rowText(row);
        p.setFont(m.rowFont);
        for (size_t c = 0; c < m_layout.columns.size(); ++c) {
            // Missing cells and empty texts leave their column blank.
            const QString text = c < size_t(cells.size()) ? cells[int(c)] : QString();
            if (text.isEmpty())
                continue;
            const QRectF r(m.x[c] + pad, y, m.w[c] - 2 * pad, m.rowH);
            p.drawText(r, (m_layout.columns[c].align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                       rowMetrics.elidedText(text, Qt::ElideRight, r.width()));
        }
        if (m_layout.rowLines)
            p.drawLine(QPointF(0, y + m.rowH), QPointF(m.width, y + m.rowH));
        ++onPage;
    }
    // A summary that would run into the footer area moves to a fresh page.
    if (m.headerBottom + onPage * m.rowH + m.summaryH > m.bodyBottom && !nextPage()) {
        p.end();
        return false;
    }
    paintSummary(p, m, m.headerBottom + onPage * m.rowH);
    paintFooter(p, m, page);
    return p.end();
}

int Renderer::pageCount(QPagedPaintDevice &device) const
{
    const Metrics m = measure(device);
    // Ceiling division with at least one page; for example 70 rows at 33 per page give 3 pages
    // with 4 rows on the last, and 0 rows give 1 page.
    int pages = std::max(1, (m_rows + m.perPage - 1) / m.perPage);
    const int onLast = m_rows - (pages - 1) * m.perPage;
    // The same overflow test as paint, so a summary moved to its own page is counted here as well.
    if (m.headerBottom + onLast * m.rowH + m.summaryH > m.bodyBottom)
        ++pages;
    return pages;
}

} // namespace report
