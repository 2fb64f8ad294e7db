#pragma once
// The printed layouts of the stock browser's reports: titles, columns and
// totals, and the texts of their rows, for the band report.
#include "shell/widgets/list_report.h"
#include "stock/browser/browser_reports.h"

#include <QDate>
#include <QString>

class SqlDataSet;

// The plain lists over the browser's list query.
enum class ListReport { Standard, Detailed, Shelf, Prices, PricesDetailed };

report::Layout ListLayout(ListReport which, bool rowLines);
report::RowText ListRowText(ListReport which, const SqlDataSet &list, const QString &mask);

// The balance layouts, by the menu tag of the run, and the profit layout.
enum class BalanceReport { Detailed, Standard, Value, Current, Outgoing, Profit };
BalanceReport BalanceReportOfTag(int tag);

// The date label: start + " / " + end, or empty.
QString ReportRangeText(bool on, const QDate &start, const QDate &end);

report::Layout BalanceLayout(BalanceReport which, const std::vector<BalanceRow> &rows, const QString &rangeText,
                             bool rowLines, const QString &mask);
report::RowText BalanceRowText(BalanceReport which, const std::vector<BalanceRow> &rows, const QString &mask);
