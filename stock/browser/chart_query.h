#pragma once
// The filter line of the outgoing-quantity chart's query.
#include "db/sql_literals.h"

#include <QDate>
#include <QString>

// Exits between the two days (both included), optionally of one
// counterparty and one stock code (each compared as stored), in date order.
BoundStatement ChartFilterLine(const QDate &start, const QDate &end, const QString &counterparty,
                               const QString &stockCode);
