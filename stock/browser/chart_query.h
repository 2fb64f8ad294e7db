#pragma once
// The filter line of the outgoing-quantity chart's query.
#include <QDate>
#include <QString>

// Exits between the two days (both included), optionally of one
// counterparty and one stock code, in date order.
QString ChartFilterLine(const QDate &start, const QDate &end, const QString &counterparty, const QString &stockCode);
