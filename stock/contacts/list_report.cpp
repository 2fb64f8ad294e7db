/*
 * Paints two kinds of report onto A4 portrait pages through QPrinter: a list with weighted
 * columns, and detail blocks of caption and text lines with an optional picture. Pages draws each
 * page's header and footer and gives the body rectangle left between them; both painters call
 * next() for every page, including the first. RunListReport and RunDetailReport hand a painting
 * callback to printing::run, which chooses the printer or the preview.
 */
#include "stock/contacts/list_report.h"

#include <QDate>
#include <QPainter>
#include <QPrinter>

namespace {

QPageLayout a4Portrait()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 15, 12),
                       QPageLayout::Millimeter);
}

// Page frame shared by both kinds of report: header on top, date and page
// number at the bottom, the body in between.
class Pages
{
public:
    Pages(QPainter &p, QPrinter &printer, const QString &header)
        : m_p(p), m_printer(printer), m_header(header), m_page(p.viewport())
    {
        // Device pixels per millimetre: at 600 dpi, 600 / 25.4 gives about 23.6.
        m_mm = printer.resolution() / 25.4;
        m_page = QRect(0, 0, printer.width(), printer.height());
    }

    double mm(double v) const { return v * m_mm; }
    QRect body() const { return m_body; }

    // Starts the first or the next page; false when the printer refused.
    bool next()
    {
        // The first page comes from QPainter::begin, so newPage is called only from the second
        // page on.
        if (m_number > 0 && !m_printer.newPage())
            return false;
        ++m_number;
        QFont title(QStringLiteral("Sans Serif"), 13, QFont::Bold);
        m_p.setFont(title);
        const int titleHeight = m_p.fontMetrics().height();
        m_p.drawText(QRect(0, 0, m_page.width(), titleHeight), Qt::AlignHCenter | Qt::AlignVCenter, m_header);
        m_p.drawLine(0, titleHeight + int(mm(1.5)), m_page.width(), titleHeight + int(mm(1.5)));

        QFont small(QStringLiteral("Sans Serif"), 8);
        m_p.setFont(small);
        const int footerHeight = m_p.fontMetrics().height();
        const int footerTop = m_page.height() - footerHeight;
        m_p.drawLine(0, footerTop - int(mm(1.5)), m_page.width(), footerTop - int(mm(1.5)));
        m_p.drawText(QRect(0, footerTop, m_page.width(), footerHeight), Qt::AlignLeft,
                     QStringLiteral("Tarih : ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        m_p.drawText(QRect(0, footerTop, m_page.width(), footerHeight), Qt::AlignRight,
                     QStringLiteral("Sayfa No : ") + QString::number(m_number));
        // The body lies between 4 mm below the title and 4 mm above the footer line.
        m_body = QRect(0, titleHeight + int(mm(4)), m_page.width(),
                       footerTop - int(mm(4)) - (titleHeight + int(mm(4))));
        return true;
    }

private:
    QPainter &m_p;
    QPrinter &m_printer;
    QString m_header;
    QRect m_page;
    QRect m_body;
    double m_mm = 1;
    int m_number = 0;
};

QFont bodyFont()
{
    return QFont(QStringLiteral("Sans Serif"), 9);
}

} // namespace

bool PaintListReport(QPrinter &printer, const ListReport &report)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    Pages pages(p, printer, report.pageHeader);
    int totalWeight = 0;
    for (const ReportColumn &c : report.columns)
        totalWeight += c.weight;
    const int gap = int(pages.mm(2));

    std::vector<QRect> columns;
    int y = 0;
    const auto startPage = [&]() -> bool {
        if (!pages.next())
            return false;
        const QRect body = pages.body();
        columns.clear();
        int x = body.left();
        for (const ReportColumn &c : report.columns) {
            // Each column gets its share of the body width by weight: 2000 px with weights 1 and 3
            // gives 500 and 1500, each less the 2 mm gap. A total weight of 0 gives width 0 rather
            // than a division by zero.
            const int w = totalWeight ? body.width() * c.weight / totalWeight : 0;
            columns.emplace_back(x, 0, w - gap, 0);
            x += w;
        }
        QFont bold = bodyFont();
        bold.setBold(true);
        p.setFont(bold);
        const int h = p.fontMetrics().height();
        for (size_t i = 0; i < columns.size(); ++i)
            p.drawText(QRect(columns[i].left(), body.top(), columns[i].width(), h),
                       int(report.columns[i].align | Qt::AlignVCenter), report.columns[i].title);
        // Column titles are repeated at the top of every page, followed by a rule.
        y = body.top() + h + int(pages.mm(1));
        p.drawLine(body.left(), y, body.right(), y);
        y += int(pages.mm(1));
        p.setFont(bodyFont());
        return true;
    };
    if (!startPage())
        return false;
    for (const QStringList &row : report.rows) {
        // A row is as tall as its tallest wrapped cell, at least one line high.
        int height = p.fontMetrics().height();
        for (size_t i = 0; i < columns.size() && int(i) < row.size(); ++i) {
            const QRect need = p.fontMetrics().boundingRect(QRect(0, 0, columns[i].width(), 100000),
                                                            int(Qt::TextWordWrap), row[int(i)]);
            height = std::max(height, need.height());
        }
        // Capped at half the body height, so any row fits on a fresh page.
        height = std::min(height, pages.body().height() / 2);
        // A row that does not fit starts a new page, with its column titles, before it is drawn.
        if (y + height > pages.body().bottom() && !startPage())
            return false;
        for (size_t i = 0; i < columns.size() && int(i) < row.size(); ++i)
            p.drawText(QRect(columns[i].left(), y, columns[i].width(), height),
                       int(report.columns[i].align | Qt::AlignTop | Qt::TextWordWrap), row[int(i)]);
        y += height + int(pages.mm(1.2));
    }
    return p.end();
}

bool PaintDetailReport(QPrinter &printer, const DetailReport &report)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    Pages pages(p, printer, report.pageHeader);
    if (!pages.next())
        return false;
    p.setFont(bodyFont());
    // Taken once with the body font and used to measure every block.
    const QFontMetrics fm = p.fontMetrics();
    int y = pages.body().top();
    bool first = true;
    for (const DetailBlock &block : report.blocks) {
        const QRect body = pages.body();
        const int pictureWidth = block.picture.isNull() ? 0 : int(pages.mm(40));
        const int captionWidth = int(pages.mm(38));
        // Captions take 38 mm and a picture 40 mm; the text gets the rest, less 4 mm.
        const int textWidth = body.width() - captionWidth - pictureWidth - int(pages.mm(4));
        std::vector<int> heights;
        int height = 0;
        for (const auto &[caption, text] : block.lines) {
            const int h = std::max(fm.height(), fm.boundingRect(QRect(0, 0, textWidth, 100000),
                                                                int(Qt::TextWordWrap), text)
                                                    .height());
            heights.push_back(h);
            height += h + int(pages.mm(1));
        }
        const int pictureHeight = block.picture.isNull() ? 0 : int(pages.mm(46));
        // A block is as tall as its lines or its 46 mm picture, whichever is taller, but never
        // taller than a page body.
        height = std::min(std::max(height, pictureHeight), body.height());
        // The first block always stays on the first page; after that blockPerPage puts each block
        // on its own page, and otherwise a new page starts only when the block does not fit.
        if (!first && (report.blockPerPage || y + height > body.bottom())) {
            if (!pages.next())
                return false;
            p.setFont(bodyFont());
            y = pages.body().top();
        }
        first = false;
        int lineY = y;
        for (size_t i = 0; i < block.lines.size(); ++i) {
            QFont bold = bodyFont();
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(QRect(body.left(), lineY, captionWidth, heights[i]), Qt::AlignLeft | Qt::AlignTop,
                       block.lines[i].first);
            p.setFont(bodyFont());
            p.drawText(QRect(body.left() + captionWidth, lineY, textWidth, heights[i]),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, block.lines[i].second);
            lineY += heights[i] + int(pages.mm(1));
        }
        if (!block.picture.isNull()) {
            const QRect frame(body.right() - pictureWidth, y, pictureWidth, pictureHeight);
            const QImage scaled = block.picture.scaled(frame.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // The scaled picture is centred across its frame and aligned to the block's top.
            p.drawImage(QPoint(frame.left() + (frame.width() - scaled.width()) / 2, frame.top()), scaled);
        }
        y += height + int(pages.mm(3));
        // The separator falls in the middle of the 3 mm gap below the block.
        p.drawLine(body.left(), y - int(pages.mm(1.5)), body.right(), y - int(pages.mm(1.5)));
    }
    return p.end();
}

bool RunListReport(const ListReport &report, printing::Output output, QWidget *parent)
{
    // The report is captured by value, so the callback holds its own copy for as long as
    // printing::run keeps it.
    return printing::run({output, report.documentTitle, a4Portrait()},
                         [report](QPrinter &printer) { return PaintListReport(printer, report); }, parent);
}

bool RunDetailReport(const DetailReport &report, printing::Output output, QWidget *parent)
{
    return printing::run({output, report.documentTitle, a4Portrait()},
                         [report](QPrinter &printer) { return PaintDetailReport(printer, report); }, parent);
}
