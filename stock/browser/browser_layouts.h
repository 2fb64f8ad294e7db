#pragma once
// The printed layouts of the stock browser's reports: titles, columns,
// totals and the texts of their rows, as band reports.
#include "shell/widgets/band_report.h"
#include "stock/browser/browser_reports.h"

#include <QDate>
#include <QString>

#include <vector>

class SqlDataSet;

// The plain lists over the browser's list query.
enum class ListReport { Standard, Detailed, Shelf, Prices, PricesDetailed };

BandReport ListReportOf(ListReport which, const SqlDataSet &list, const QString &mask, bool rowLines);

// The balance layouts, by the menu tag of the run, and the profit layout.
enum class BalanceReport { Detailed, Standard, Value, Current, Outgoing, Profit };
BalanceReport BalanceReportOfTag(int tag);

// The date label: start + " / " + end, or empty.
QString ReportRangeText(bool on, const QDate &start, const QDate &end);

// A run's rows as the data step left them in "bakiyerporu".
BandReport BalanceReportOf(BalanceReport which, qint64 rowCount, const QString &rangeText, bool rowLines,
                           const QString &mask);
