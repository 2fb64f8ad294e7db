#pragma once
// A small band report for the stock program's lists: a page title with the
// record count and the print date on every page, column headers, detail
// rows (a line under each where asked), a summary band after the last row
// and the page number at the foot. Rows are pulled one by one, so a long
// list never has to sit in memory as a whole.
#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QPrinter;
class QPagedPaintDevice;
class QWidget;

struct BandColumn {
    QString title;
    double width = 10; // share of the printable width, relative to the others
    Qt::Alignment align = Qt::AlignLeft;
};

struct BandReport {
    QString title;
    QString subtitle; // a line under the title (a date range); empty: none
    // Set: in place of the centred title, these captioned lines on the left
    // ("STOK KODU : " + code) and the print date, time, page number and
    // record count on the right, and no page number at the foot.
    std::vector<std::pair<QString, QString>> captionedHeader;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<BandColumn> columns;
    bool rowLines = false;   // a line under every detail row
    qint64 recordCount = 0;  // printed in the page header
    QDateTime printedAt = QDateTime::currentDateTime();

    // Called before each painting (a preview paints again on every zoom):
    // start the rows from the first and reset what the summary adds up.
    std::function<void()> rewind;
    // The next detail row's cells, one per column; false after the last.
    std::function<bool(QStringList &cells)> next;
    // Rows of the summary band, cells under the columns; asked after the
    // last detail row.
    std::function<std::vector<QStringList>()> summary;

    // A4 in the report's orientation with 10 mm margins.
    QPageLayout pageLayout() const;
};

// Sizes the columns to their titles and to `widest`, each column's longest
// cell text, in the report's own fonts, and turns the page to landscape when
// portrait is too narrow. Where even that is too narrow the titles of the
// columns that hold less than their title take two lines, so the room goes
// to the cells; where that is not enough the widest text (left-aligned)
// columns give up the difference and their longest cells are cut. Numbers
// always show whole, titles on at most two lines.
void sizeColumnsToContents(BandReport &report, const QStringList &widest);

// Paints every page; false when the device cannot be painted on.
bool paintBandReport(QPagedPaintDevice &device, const BandReport &report);

// Shows the report in the preview window (printing::run), from which the
// user may print.
bool previewBandReport(const BandReport &report, QWidget *parent = nullptr);

// The same preview, left open beside the window, which stays usable; the
// preview keeps the report until it is closed.
void showBandReport(BandReport report, QWidget *parent);
