#pragma once
// A small band report on QPainter for the printed lists of the stock
// program: a title band on every page (title, a line under it such as a
// date range, the report date), the column headings, the detail rows (with
// a bottom line each where asked), a summary band after the last row (the
// record count and the column totals) and the page number at the foot.
// Rows are asked for one by one, so a list of 100,000 rows never has to be
// held as text.
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace report {

struct Column {
    QString heading;
    int width = 10; // in characters; the columns share the page width by these
    Qt::Alignment align = Qt::AlignLeft;
};

struct Layout {
    QString title;
    QString subtitle;  // under the title (a date range); empty: none
    std::vector<Column> columns;
    bool rowLines = false;  // a line under every detail row
    QStringList totals;     // summary texts by column; empty texts print nothing
    QPageLayout page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                                   QPageLayout::Millimeter);
};

// The cells of one detail row, one text per column.
using RowText = std::function<QStringList(int row)>;

// Portrait for up to `portraitColumns` columns, landscape for more.
QPageLayout pageFor(int columnCount, int portraitColumns = 7);

class Renderer
{
public:
    Renderer(const Layout &layout, int rowCount, RowText rowText);

    // Paints every page on the device (a printer or a PDF writer), which
    // already carries the layout's page; false when the device failed.
    bool paint(QPagedPaintDevice &device) const;
    // The number of pages paint() makes on such a device.
    int pageCount(QPagedPaintDevice &device) const;

private:
    struct Metrics;
    Metrics measure(QPagedPaintDevice &device) const;
    void paintHeader(QPainter &p, const Metrics &m) const;
    void paintFooter(QPainter &p, const Metrics &m, int page) const;
    void paintSummary(QPainter &p, const Metrics &m, double y) const;

    Layout m_layout;
    int m_rows;
    RowText m_rowText;
};

} // namespace report
