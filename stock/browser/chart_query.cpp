/*
 * Builds the WHERE and ORDER BY tail of the outgoing-quantity chart query, adding the dates and
 * texts as value pieces of the BoundStatement.
 */
#include "stock/browser/chart_query.h"

BoundStatement ChartFilterLine(const QDate &start, const QDate &end, const QString &counterparty,
                               const QString &stockCode)
{
    BoundStatement line(QStringLiteral("WHERE (CIKAN <> 0) AND ((TARIHI >= "));
    line << DateValue(start) << QStringLiteral(") AND (TARIHI <= ") << DateValue(end) << QStringLiteral("))");
    // An empty counterparty or stock code adds no condition, so with both empty every exit in the
    // range is kept.
    if (!counterparty.isEmpty())
        line << QStringLiteral(" AND (ISLEMYAPILAN = ") << KeyValue(counterparty) << QStringLiteral(")");
    if (!stockCode.isEmpty())
        line << QStringLiteral(" AND (STOK_KODU = ") << KeyValue(stockCode) << QStringLiteral(")");
    // The points follow the days; several exits of a day in their order.
    return line << QStringLiteral(" ORDER BY TARIHI, GIZLI_NO");
}
