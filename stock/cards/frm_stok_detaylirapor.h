#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QPainter;
class QPrinter;
class QWidget;

// What the card printout shows, as texts the editor shows them.
struct CardReportData {
    // Code, name, unit, class, group, descriptions 1-3, prices 1-4, special
    // codes 1 and 2, critical level, VAT, discount.
    QStringList fields;
    QString table[4][4];  // the figure table: rows MİKTAR..İŞLEM S., columns carry-over..balance
    QStringList last;     // last purchase date, price, amount, quantity, then the last sale's
    QStringList extremes; // cheapest purchase, cheapest sale, dearest purchase, dearest sale
    QImage picture;       // null: no picture
};

// The one-page card printout "STOK RAPOR" (A4 portrait): the card's fields,
// its picture and its figures. Created on first use and kept.
class Tstok_detaylirapor : public QObject
{
    Q_OBJECT
public:
    explicit Tstok_detaylirapor(QObject *parent = nullptr);

    // Previews the printout; false when it was cancelled.
    bool preview(const CardReportData &data, QWidget *parent = nullptr);
    // Paints the page on a printer.
    void paint(QPainter &painter, QPrinter &printer, const CardReportData &data) const;
};

extern QPointer<Tstok_detaylirapor> stok_detaylirapor;
Tstok_detaylirapor *StockCardReport();
