#pragma once
// The printed lists of the movement browser: their columns, cells and
// sums, without the window.
#include "platform/money.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct MovementReportColumn {
    QString title;
    // A column of the list, "STOKGG" (entry/exit mark) or "MIKTAR" (entry +
    // exit quantity).
    QString field;
    double width;
    bool number = false;
};

struct MovementReport {
    QString caption; // the menu item
    QString name;    // its object name
    std::vector<MovementReportColumn> columns;
    bool landscape = false;
    enum class Sums { None, Quantities, PriceAndAmount, Detailed };
    Sums sums = Sums::None;
};

// The six reports of "Raporlar", in menu order.
const std::vector<MovementReport> &MovementReports();

inline const QString kMovementReportTitle = QStringLiteral("STOK HAREKET RAPORU");

using MovementValue = std::function<QVariant(const QString &column)>;

// A printed cell of the current row; quantities and money with "#,###0.###".
QString MovementReportCell(const MovementReportColumn &column, const MovementValue &value);

// The running sums of a printing, in fixed point.
class MovementReportSums
{
public:
    void reset() { *this = MovementReportSums(); }
    void add(const MovementValue &value);

    Fixed giren() const { return m_giren; }
    Fixed cikan() const { return m_cikan; }
    Fixed fiyat() const { return m_fiyat; }
    Fixed tutar() const { return m_tutar; }
    // Σ(price × quantity) ÷ Σ quantity over the entries, and over the other
    // rows with their exit quantity; 0 without a quantity.
    Fixed averageEntryPrice() const;
    Fixed averageExitPrice() const;

    // The summary band of a report, cells under its columns; the averages
    // with `averageMask` (the program's display format).
    std::vector<QStringList> summary(const MovementReport &report, const QString &averageMask) const;

private:
    Fixed m_giren = 0, m_cikan = 0, m_fiyat = 0, m_tutar = 0;
    Fixed m_entryValue = 0, m_otherValue = 0;
};
