#pragma once
// The grid model of the multi-line entry over its lines: typed numbers
// recompute the line's totals, typed codes and barcodes are handed to the
// window's lookup, colours mark missing cards (red) and critical levels
// (yellow).
#include "stock/bulk/bulk_lines.h"

#include <QAbstractTableModel>

#include <functional>

namespace bulk {

class BulkLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        DUDODENO, STOK_KODU, CINSI, MIKTAR, BIRIMI, FIYAT, ISKONTO, ISK_TUT, KDV, KDV_TUT, TUTAR,
        ACIKLAMA1, ISLEMYAPILAN, EVRAKNO, OZELNO, ColumnCount
    };

    explicit BulkLinesModel(QObject *parent = nullptr);

    const BulkLines &lines() const { return m_lines; }
    void setLines(const BulkLines &lines);
    const BulkLine &line(int row) const { return m_lines[row]; }
    // Replaces a line (a lookup filled it) and shows it again.
    void setLine(int row, const BulkLine &line);
    int appendLine();
    void removeLine(int row);
    // Removes the lines nobody typed anything into.
    void dropEmptyLines();

    // A barcode (mode 1) or a stock code (mode 2) typed into a line.
    std::function<void(int row, int mode, const QString &text)> onStockText;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void totalsChanged();

private:
    BulkLines m_lines;
};

} // namespace bulk
