#pragma once
// A list of the program's database read by keys: a SELECT without its order,
// the column it is sorted by and a unique column that breaks ties. Every
// statement wraps the SELECT ("SELECT * FROM (...) w") and adds the key
// condition, the order and the limit; values, typed or stored, are bound.
#include "platform/row_window.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class DbConnection;
class SqlDialect;

struct SqlListQuery {
    QString select;      // without ORDER BY; :NAME placeholders
    QVariantMap params;  // their values
    QString orderColumn; // a result column; empty: by the key alone
    bool descending = false;
    bool orderText = false; // the order column holds texts: in the Turkish order
    QString orderTable;     // the table the rows come from, when one alone: its
                            // index of the Turkish sort key serves the order
    QString keyColumn;   // a result column, unique and never null
};

// Splits a dataset's statement lines into the SELECT and its order: a line
// "ORDER BY [table.]column [ASC|DESC][;]" gives the order (a text column of
// the schema in the Turkish order, TurkishTextOrder of the SELECT's table),
// every other line is the SELECT. False when an order line names anything
// else.
bool SplitListStatement(const QStringList &lines, SqlListQuery &query);

// The one table a plain SELECT of its rows reads ("SELECT ... FROM t [WHERE
// ...]"); empty for anything else (joins, groups, subqueries).
QString ListTableOf(const QString &select);

// " ORDER BY " the order column, then the key, both `descending` or not,
// each named with `prefix` ("w." for the wrapped SELECT).
QString ListOrderBy(const SqlListQuery &query, const SqlDialect &dialect, const QString &prefix, bool descending);

// The rows past the key (`value`, `id`) in a scan whose order compares by
// `op` (">" or "<"), the id by `idOp` (with "=" for the key's own row): the
// bound on the order term stands alone before the tie on the id, so an
// index on (term, id) is entered at the key rather than read from its start
// and filtered. `marks` are the placeholders of the value (twice) and of
// the id, in that order.
QString ListPastKeyCondition(const QString &term, const QString &id, const QString &op, const QString &idOp,
                             const QStringList &marks);

// A statement with its values.
struct SqlListStatement {
    QString text;
    QVariantMap params;
};
// The statement of a read (rows from an end or from a key, in either
// direction).
SqlListStatement ListSelectStatement(const SqlListQuery &query, const SqlDialect &dialect, const ListRead &read);
// Every row in the list's order, for the work done over a whole list.
SqlListStatement ListWholeStatement(const SqlListQuery &query, const SqlDialect &dialect);
// The list's rows, or those before a key.
SqlListStatement ListCountStatement(const SqlListQuery &query, const SqlDialect &dialect,
                                    const ListKey *before = nullptr);

class SqlListSource : public ListSource
{
public:
    SqlListSource(SqlListQuery query, QSqlDatabase db, const SqlDialect &dialect);
    // The counts run as statements kept prepared on `connection` (the one
    // of `db`), so a list opened again does not prepare them again: through
    // psqlODBC a statement prepared anew costs the server a round trip and a
    // plan more than the count itself.
    SqlListSource(SqlListQuery query, DbConnection &connection);
    ~SqlListSource() override;

    // The result columns (known once a statement ran).
    const QSqlRecord &columns() const { return m_columns; }
    const SqlListQuery &query() const { return m_query; }

    // The key of the row whose key column holds `id`; none when no row has it.
    // Throws ListReadError.
    std::optional<ListKey> keyOfId(const QVariant &id);

    QStringList columnNames() const override;
    ListKey keyOf(const ListRow &row) const override;
    std::unique_ptr<ListStatement> select(const ListRead &read) override;
    qint64 count() override;
    qint64 countBefore(const ListKey &key) override;
    // psqlODBC reads a statement's whole result when it runs.
    bool fetchesWholeResults() const override;

private:
    qint64 runCount(const SqlListStatement &st);

    SqlListQuery m_query;
    QSqlDatabase m_db;
    const SqlDialect &m_dialect;
    DbConnection *m_connection = nullptr;
    QSqlRecord m_columns;
    int m_orderIndex = -1;
    int m_keyIndex = -1;
};
