/*
 * Paints a receipt on a paged device: a bold header band with the print time, one row per line
 * with a page break whenever a row would not fit, and a summary band with the total in figures and
 * in words. Positions are fractions of the page width plus millimetre gaps, converted through
 * Scale. The figures and the words both come from total, so the two always agree.
 */
#include "stock/bulk/receipt.h"

#include "db/program_globals.h"
#include "platform/numberformat.h"
#include "stock/bulk/amount_words.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace bulk {

namespace {

// Millimetres to device pixels.
struct Scale {
    // Device dots per millimetre, from the logical DPI divided by 25.4. At 300 dpi this is about
    // 11.81, so mm(10) gives 118.
    double dpmm;
    int operator()(double mm) const { return static_cast<int>(mm * dpmm); }
};

const QString kQuantityMask = QStringLiteral("#,###0.###");

} // namespace

Fixed Receipt::total() const
{
    // The total is the total field of sumLines over all lines, so it follows the same sum as the
    // window.
    return sumLines(lines).total;
}

QString Receipt::totalFigures() const
{
    return formatMask(ProgramGlobals::GDisplayFormat, total());
}

QString Receipt::totalWords() const
{
    return TutarYaziya(total(), 0, 0);
}

QStringList companyHeader()
{
    return {ProgramGlobals::HeaderFirmaAdi, ProgramGlobals::HeaderFirmaAdresi, ProgramGlobals::HeaderFirmaAdresi2,
            ProgramGlobals::HeaderFirmaTel1};
}

bool paintReceipt(QPagedPaintDevice &device, const Receipt &receipt)
{
    QPainter p;
    // If the device cannot be painted on, the function returns false before anything is drawn.
    if (!p.begin(&device))
        return false;
    const Scale mm{device.logicalDpiX() / 25.4};
    const QRect page(0, 0, device.width(), device.height());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    p.setFont(font);
    // Each row is the font height plus a 1 mm gap.
    const int lineHeight = p.fontMetrics().height() + mm(1);
    // Columns: name, quantity, unit, total.
    const int w = page.width();
    // For a width of 2000, name spans 0–1000, quantity starts at 1000 and is 300 wide minus mm(2),
    // unit spans 1320–1600 and total spans 1600–2000.
    const QRect name(0, 0, w * 50 / 100, lineHeight), qty(w * 50 / 100, 0, w * 15 / 100 - mm(2), lineHeight),
        unit(w * 66 / 100, 0, w * 14 / 100, lineHeight), total(w * 80 / 100, 0, w * 20 / 100, lineHeight);

    int y = 0;
    // Title band on the first page only.
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    for (const QString &text : receipt.header) {
        p.drawText(QRect(0, y, w * 70 / 100, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        // The print time shares the first header row only, so an empty header prints no time.
        if (y == 0)
            p.drawText(QRect(w * 60 / 100, 0, w * 40 / 100, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                       receipt.printedAt.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        y += lineHeight;
    }
    p.setFont(font);
    y += mm(3);
    p.drawLine(0, y, w, y);
    y += mm(1);

    for (const BulkLine &l : receipt.lines) {
        // A row that would cross the page bottom starts a new page at the top. If the page cannot
        // be added, the function returns false.
        if (y + lineHeight > page.height()) {
            if (!device.newPage())
                return false;
            y = 0;
        }
        p.drawText(name.translated(0, y), Qt::AlignLeft | Qt::AlignVCenter, l.CINSI);
        p.drawText(qty.translated(0, y), Qt::AlignRight | Qt::AlignVCenter, formatMask(kQuantityMask, l.MIKTAR));
        p.drawText(unit.translated(0, y), Qt::AlignLeft | Qt::AlignVCenter, l.BIRIMI);
        p.drawText(total.translated(0, y), Qt::AlignRight | Qt::AlignVCenter,
                   formatMask(ProgramGlobals::GDisplayFormat, l.TUTAR));
        y += lineHeight;
    }

    // Summary band on the last page.
    if (y + 3 * lineHeight + mm(4) > page.height()) {
        if (!device.newPage())
            return false;
        y = 0;
    }
    y += mm(2);
    p.setFont(bold);
    p.drawText(QRect(w * 50 / 100, y, w * 30 / 100, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("KDv Dahil Toplam :"));
    p.drawText(total.translated(0, y), Qt::AlignRight | Qt::AlignVCenter, receipt.totalFigures());
    y += lineHeight;
    p.setFont(font);
    // The amount in words is right-aligned and may wrap over two row heights.
    p.drawText(QRect(0, y, w, lineHeight * 2), Qt::AlignRight | Qt::TextWordWrap, receipt.totalWords());
    y += lineHeight * 2;
    p.drawLine(0, y, w, y);
    // The result of finishing the painter is the result of the whole call.
    return p.end();
}

} // namespace bulk
