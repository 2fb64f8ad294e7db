#include "stock/browser/chart_query.h"

#include "db/sql_literals.h"

QString ChartFilterLine(const QDate &start, const QDate &end, const QString &counterparty, const QString &stockCode)
{
    QString line = QStringLiteral("WHERE (CIKAN <> 0) AND ((TARIHI >= ") + DateToSQL(start) +
                   QStringLiteral(") AND (TARIHI <= ") + DateToSQL(end) + QStringLiteral("))");
    if (!counterparty.isEmpty())
        line += QStringLiteral(" AND (ISLEMYAPILAN = ") + StrToSQL(counterparty, true) + u')';
    if (!stockCode.isEmpty())
        line += QStringLiteral(" AND (STOK_KODU = ") + StrToSQL(stockCode, true) + u')';
    // The points follow the days; several exits of a day in their order.
    return line + QStringLiteral(" ORDER BY TARIHI, GIZLI_NO");
}
