#pragma once
// SQL literals: numbers with "." as decimal point, quoted texts, booleans
// and dates, never depending on the locale. A literal is what a log line
// and the error window show; a statement that runs gets its values bound
// (SqlValue, BoundStatement), so no typed text ever becomes SQL.
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>

// Numbers with "." as decimal point, at most 15 significant digits, never
// depending on the locale.
QString CurrToSQL(Fixed value);
QString IntToSQL(std::int32_t value);
// ISO date in apostrophes ('2026-12-13'), which every supported database reads;
// NULL for an empty (invalid) date.
QString DateToSQL(const QDate &date);
// Apostrophes become blanks; with `quote` the result is put in apostrophes.
QString StrToSQL(const QString &text, bool quote);
QString BoolToSQL(bool value);
// 0 " = ", 1 " != ", 2 " Like ", anything else " = ".
QString GetSQLOperator(int index);
// Standard quoting for key values the routines quote themselves: apostrophes doubled.
QString QuotedStr(const QString &text);
// A typed text that LIKE ... ESCAPE '!' reads literally: "!" is the escape
// character (one of the characters the stock windows never store).
QString EscapeLike(const QString &text);

// One value of a statement: bound at a "?" when the statement runs, shown as
// its literal in the statement text that log lines and the error window get.
struct SqlValue {
    QString shown;
    QVariant bound;
};
// A text as StrToSQL writes it: apostrophes become blanks. NUL and lone
// surrogates never reach the database. Never NULL.
SqlValue TextValue(const QString &text);
// A key text as it stands (shown with standard quoting).
SqlValue KeyValue(const QString &text);
SqlValue CurrValue(Fixed value);
SqlValue IntValue(std::int32_t value);
// NULL for an empty (invalid) date.
SqlValue DateValue(const QDate &date);
SqlValue BoolValue(bool value);

// A statement built piece by piece: `text` runs with `values` bound at its
// "?" marks; `shown` is the same statement with the values as literals.
struct BoundStatement {
    QString text;
    QString shown;
    QVariantList values;

    BoundStatement() = default;
    // A statement without values.
    explicit BoundStatement(const QString &sql) : text(sql), shown(sql) {}
    BoundStatement &operator<<(const QString &sql);
    BoundStatement &operator<<(const SqlValue &value);
    // A piece that differs between the two forms, with its values.
    BoundStatement &append(const QString &textPiece, const QString &shownPiece, const QVariantList &bound);
};

// For a dataset, which binds :NAME marks: the statement's text with its "?"
// marks (none inside a quoted constant) named `prefix` + 0, 1, ..., and its
// values put into `params` under those names.
QString NamedMarks(const BoundStatement &statement, const QString &prefix, QVariantMap &params);
