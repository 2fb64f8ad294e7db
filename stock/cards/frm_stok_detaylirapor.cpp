/*
 * Paints a one-page A4 portrait card report and sends it to a print preview. preview builds a
 * printing::Request and hands printing::run a lambda holding its own copy of data; the lambda
 * opens a painter and calls paint. paint works in millimetres through Page and shifts the origin
 * to the paper's corner. It then draws the title and timestamp, the field list beside a picture
 * frame, a 4x4 figure table, and two caption/value blocks. StockCardReport keeps one instance,
 * parented to the application.
 */
#include "stock/cards/frm_stok_detaylirapor.h"

#include "platform/printing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

QPointer<Tstok_detaylirapor> stok_detaylirapor;

namespace {

// Seventeen captions in the order of CardReportData::fields; paint reads exactly 17 entries.
const char *const kFieldCaptions[] = {"Stok Kodu",  "Cinsi",      "Birimi",     "Sınıfı",
                                      "Grubu",      "Açıklma-1",  "Açıklma-2",  "Açıklma-3",
                                      "Fiyat 1",    "Fiyat 2",    "Fiyat 3",    "Fiyat 4",
                                      "Özel Kod 1", "Özel Kod 2", "Kritik Stok Seviyesi", "KDV Oranı",
                                      "İskonto Oranı"};
// Row and column captions of the figure table, in the index order of CardReportData::table.
const char *const kRowCaptions[] = {"MİKTAR", "TUTAR", "OR.FİYAT", "İŞLEM S."};
const char *const kColumnCaptions[] = {"YILBAŞI DEVİR", "Y.B.B. GİREN", "Y.B.B. ÇIKAN", " B A K İ Y E "};
// With block's split into two columns, entries 0-3 (purchase) fill the left column and entries 4-7
// (sale) fill the right.
const char *const kLastCaptions[] = {"Son Alış Tarihi",  "Son Alış Fiyatı",  "Son Alış Tutarı",  "Son Alış Miktarı",
                                     "Son Satış Tarihi", "Son Satış Fiyatı", "Son Satış Tutarı", "Son Satış Miktarı"};
// block puts the first half in the left column, so the cheapest prices stand on the left and the
// dearest on the right.
const char *const kExtremeCaptions[] = {"En Ucuz Alış Fiyatı", "En Ucuz Satış Fiyatı", "En Pahalı Alış Fiyatı",
                                        "En Pahalı Satış Fiyatı"};

// Millimetres on the printer's page.
struct Page {
    // Device pixels per millimetre, the resolution divided by 25.4; at 600 dpi this is about 23.6.
    double dpmm;
    QRectF mm(double x, double y, double w, double h) const { return {x * dpmm, y * dpmm, w * dpmm, h * dpmm}; }
};

// A missing entry prints as empty, so a shorter list leaves blank values rather than failing.
QString at(const QStringList &list, int i)
{
    return i < list.size() ? list[i] : QString();
}

} // namespace

Tstok_detaylirapor::Tstok_detaylirapor(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("stok_detaylirapor"));
}

bool Tstok_detaylirapor::preview(const CardReportData &data, QWidget *parent)
{
    printing::Request request;
    request.output = printing::Output::Preview;
    request.title = QStringLiteral("STOK RAPOR");
    request.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    return printing::run(
        request,
        [this, data](QPrinter &printer) {
            QPainter painter(&printer);
            // Returns false when the painter could not begin on the printer.
            if (!painter.isActive())
                return false;
            paint(painter, printer, data);
            return true;
        },
        parent);
}

void Tstok_detaylirapor::paint(QPainter &p, QPrinter &printer, const CardReportData &d) const
{
    // Every layout number below is in millimetres and is turned into device pixels by pg.mm.
    const Page pg{printer.resolution() / 25.4};
    // The page's origin may lie inside the paper; everything is placed from the paper's corner.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // The painter's origin is the page rect's corner. Shifting by paper minus page moves it back
    // to the paper's corner: a page at (50,50) pixels gives a shift of (-50,-50).
    p.translate(paper.topLeft() - page.topLeft());
    const double left = 15, width = 180;

    QFont title(QStringLiteral("Sans"));
    title.setPointSizeF(14);
    title.setBold(true);
    QFont normal(QStringLiteral("Sans"));
    normal.setPointSizeF(9);
    QFont bold = normal;
    bold.setBold(true);

    p.setFont(title);
    p.drawText(pg.mm(left, 12, width, 10), Qt::AlignCenter, QStringLiteral(" D E T A Y L I   S T O K   R A P O R U "));
    p.setFont(normal);
    p.drawText(pg.mm(left, 22, width, 5), Qt::AlignRight | Qt::AlignVCenter,
               QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    p.drawLine(pg.mm(left, 28, width, 0).topLeft(), pg.mm(left, 28, width, 0).topRight());

    // Fields on the left, the picture on the right.
    double y = 32;
    // 17 rows of 6 mm from 32 mm end at 134 mm, just above the table at 138 mm. Values start 42 mm
    // in and end at 137 mm, left of the picture frame.
    for (int i = 0; i < 17; ++i, y += 6) {
        p.setFont(bold);
        p.drawText(pg.mm(left, y, 38, 6), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kFieldCaptions[i]));
        p.drawText(pg.mm(left + 38, y, 3, 6), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(":"));
        p.setFont(normal);
        p.drawText(pg.mm(left + 42, y, 80, 6), Qt::AlignLeft | Qt::AlignVCenter, at(d.fields, i));
    }
    // The frame spans 140-195 mm across and 32-84 mm down.
    const QRectF frame = pg.mm(140, 32, 55, 52);
    p.drawRect(frame);
    if (!d.picture.isNull()) {
        QSizeF size = d.picture.size();
        // The image is scaled to the frame less 2 pixels with its aspect ratio kept, then centred
        // in the frame.
        size.scale(frame.size() - QSizeF(2, 2), Qt::KeepAspectRatio);
        const QRectF target(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
        p.drawImage(target, d.picture);
    }

    // The figure table.
    y = 138;
    // Each figure column is (180 - 30) / 4 = 37.5 mm wide. A header row plus four data rows of 7
    // mm run from 138 to 173 mm.
    const double labelW = 30, colW = (width - labelW) / 4, rowH = 7;
    p.setFont(bold);
    for (int c = 0; c < 4; ++c)
        p.drawText(pg.mm(left + labelW + c * colW, y, colW, rowH), Qt::AlignCenter,
                   QString::fromUtf8(kColumnCaptions[c]));
    for (int r = 0; r < 4; ++r) {
        const double ry = y + (r + 1) * rowH;
        p.setFont(bold);
        p.drawText(pg.mm(left + 1, ry, labelW - 1, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(kRowCaptions[r]));
        p.setFont(normal);
        for (int c = 0; c < 4; ++c)
            p.drawText(pg.mm(left + labelW + c * colW, ry, colW - 2, rowH), Qt::AlignRight | Qt::AlignVCenter,
                       d.table[r][c]);
    }
    // Six horizontal lines bound the five rows. The six vertical lines are the left edge, the end
    // of the caption column, and the right end of each of the four figure columns, the last at 15
    // + 30 + 150 = 195 mm.
    for (int r = 0; r <= 5; ++r)
        p.drawLine(pg.mm(left, y + r * rowH, width, 0).topLeft(), pg.mm(left, y + r * rowH, width, 0).topRight());
    for (int c = 0; c <= 5; ++c) {
        const double x = c == 0 ? left : left + labelW + (c - 1) * colW;
        p.drawLine(pg.mm(x, y, 0, 5 * rowH).topLeft(), pg.mm(x, y, 0, 5 * rowH).bottomLeft());
    }

    // Last purchase and sale, then the extremes.
    const auto block = [&](const char *const *captions, const QStringList &values, int count, double top) {
        for (int i = 0; i < count; ++i) {
            const double x = left + (i / (count / 2)) * (width / 2);
            const double ry = top + (i % (count / 2)) * 6;
            p.setFont(bold);
            p.drawText(pg.mm(x, ry, 45, 6), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(captions[i]));
            p.drawText(pg.mm(x + 45, ry, 3, 6), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(":"));
            p.setFont(normal);
            p.drawText(pg.mm(x + 48, ry, 40, 6), Qt::AlignRight | Qt::AlignVCenter, at(values, i));
        }
    };
    // Four 6-mm rows from 184 mm end at 208 mm. The two extreme rows start at 216 mm.
    block(kLastCaptions, d.last, 8, 184);
    block(kExtremeCaptions, d.extremes, 4, 216);
}

// Parented to qApp, so the one instance lives until the application object goes.
Tstok_detaylirapor *StockCardReport()
{
    if (!stok_detaylirapor)
        stok_detaylirapor = new Tstok_detaylirapor(qApp);
    return stok_detaylirapor;
}
