/*
 * Builds the SQL for reading a list by keys and runs it through Qt SQL. SplitListStatement turns
 * statement lines into a SqlListQuery. ListSelectStatement, ListCountStatement and
 * ListWholeStatement wrap its SELECT as subquery w and add the key condition, the ORDER BY and the
 * dialect's row limit, with values bound by name. SqlListSource runs these statements, and
 * select() returns a SqlStatementRows that hands out one row at a time. The first select() also
 * records the result columns and the positions of the key and order columns; until then
 * columnNames() is empty and keyOf() returns null fields. Counts go through a statement kept
 * prepared on the DbConnection when one was given.
 */
#include "db/sql_list_source.h"

#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/sql_dialect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

bool SplitListStatement(const QStringList &lines, SqlListQuery &query)
{
    static const QRegularExpression order(
        QStringLiteral("^order\\s+by\\s+(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(asc|desc))?\\s*;?$"),
        QRegularExpression::CaseInsensitiveOption);
    // Catches any line that starts with ORDER BY, so a malformed order line fails the whole split
    // instead of passing into the SELECT.
    static const QRegularExpression orderStart(QStringLiteral("^order\\s+by\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList select;
    query.orderColumn.clear();
    query.descending = false;
    // Order lines are matched on their trimmed text, but other lines are kept as written. When
    // several order lines appear, the last one wins, and any table prefix is dropped. Example:
    // "order by s.ad desc;" gives orderColumn "ad" and descending true.
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        if (!orderStart.match(t).hasMatch()) {
            select << line;
            continue;
        }
        const QRegularExpressionMatch m = order.match(t);
        if (!m.hasMatch())
            return false;
        query.orderColumn = m.captured(1);
        query.descending = m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    }
    // Ordering by the key is the same as the key tie-break alone, so the order column is dropped.
    // keyColumn must already be set for this match to work.
    if (query.orderColumn.compare(query.keyColumn, Qt::CaseInsensitive) == 0)
        query.orderColumn.clear();
    query.orderText = IsTextColumn(query.orderColumn);
    query.select = select.join(QStringLiteral("\r\n"));
    query.orderTable = ListTableOf(query.select);
    return true;
}

namespace {

// The order column as the list sorts and compares it.
TextOrder textOrder(const SqlListQuery &q, const SqlDialect &d, const QString &column)
{
    return TurkishTextOrder(d, q.orderTable, q.orderColumn, column);
}

// The alias w lets every added condition and ORDER BY name result columns as w.<column>, whatever
// expressions or joins the SELECT holds.
QString wrapped(const SqlListQuery &q)
{
    return QStringLiteral("SELECT * FROM (") + q.select + QStringLiteral(") w");
}

// For a text order, the dialect's Turkish sort term replaces the column in comparisons and ORDER
// BY. Other columns compare as stored.
QString ordered(const SqlListQuery &q, const SqlDialect &d, const QString &column)
{
    return q.orderText ? textOrder(q, d, column).term : column;
}

// The rows after `key` in a scan of the given direction; NULLs stand where
// the database puts them. The values compare as the order sorts them, so the
// blocks join up without a gap or a row twice.
QString afterKey(const SqlListQuery &q, const SqlDialect &d, const ListKey &key, bool descending, bool inclusive,
                 QVariantMap &params)
{
    // op follows the scan, not the list: a descending scan moves toward smaller values. inclusive
    // adds "=" only to the id comparison, so the key's own row is returned but no earlier row that
    // shares its value.
    const QString op = descending ? QStringLiteral("<") : QStringLiteral(">");
    const QString idOp = inclusive ? op + u'=' : op;
    const QString k = QStringLiteral("w.") + q.keyColumn;
    if (q.orderColumn.isEmpty()) {
        params.insert(QStringLiteral("wk0"), key.id);
        return k + u' ' + idOp + QStringLiteral(" :wk0");
    }
    const QString c = QStringLiteral("w.") + q.orderColumn;
    // True when NULL order values come first in this scan: the dialect's ascending placement,
    // flipped for a descending scan. Example: a dialect that sorts NULLs first puts them last when
    // scanned descending.
    const bool nullsFirst = d.nullsSortFirst() != descending;
    // A key with a NULL value sits among the NULLs, ordered there by id. If NULLs come first,
    // every non-NULL row also lies past it; otherwise no other row does.
    if (key.value.isNull()) {
        params.insert(QStringLiteral("wk0"), key.id);
        const QString nulls = QStringLiteral("(%1 IS NULL AND %2 %3 :wk0)").arg(c, k, idOp);
        return nullsFirst ? QStringLiteral("(%1 OR %2 IS NOT NULL)").arg(nulls, c) : nulls;
    }
    // The bound value goes through the same text-order transform as the term it is compared with.
    // The term appears twice in the condition, so the value gets two marks.
    const QVariant value = q.orderText ? textOrder(q, d, c).value(key.value) : key.value;
    params.insert(QStringLiteral("wk0"), value);
    params.insert(QStringLiteral("wk1"), value);
    params.insert(QStringLiteral("wk2"), key.id);
    const QString values = ListPastKeyCondition(ordered(q, d, c), k, op, idOp,
                                                {QStringLiteral(":wk0"), QStringLiteral(":wk1"), QStringLiteral(":wk2")});
    // Non-NULL rows are followed by the NULLs only when NULLs come last, so only then is IS NULL
    // added. AND binds tighter than OR, so the value condition needs no extra parentheses inside
    // it.
    return nullsFirst ? u'(' + values + u')' : QStringLiteral("(%1 OR %2 IS NULL)").arg(values, c);
}

} // namespace

QString ListPastKeyCondition(const QString &term, const QString &id, const QString &op, const QString &idOp,
                             const QStringList &marks)
{
    // marks must hold at least three entries. Example: term w.c, id w.id, op ">" and idOp ">" give
    // "w.c >= :wk0 AND (w.c > :wk1 OR w.id > :wk2)".
    return QStringLiteral("%1 %2= %5 AND (%1 %2 %6 OR %3 %4 %7)").arg(term, op, id, idOp, marks[0], marks[1], marks[2]);
}

// Both terms take the same direction. The key comes last so that rows with equal order values keep
// one fixed sequence, which afterKey's id tie follows. Example, ascending: " ORDER BY <term> ASC,
// w.id ASC".
QString ListOrderBy(const SqlListQuery &q, const SqlDialect &d, const QString &prefix, bool descending)
{
    const QString dir = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QString out = QStringLiteral(" ORDER BY ");
    if (!q.orderColumn.isEmpty())
        out += ordered(q, d, prefix + q.orderColumn) + dir + QStringLiteral(", ");
    return out + prefix + q.keyColumn + dir;
}

SqlListStatement ListSelectStatement(const SqlListQuery &q, const SqlDialect &d, const ListRead &read)
{
    SqlListStatement st;
    st.params = q.params;
    // A backward read flips the list's direction, so its rows come in reverse list order. Example:
    // a descending list read backwards is scanned ascending.
    const bool descending = q.descending != read.backwards;
    st.text = wrapped(q);
    if (read.from)
        st.text += QStringLiteral(" WHERE ") + afterKey(q, d, *read.from, descending, read.inclusive, st.params);
    st.text += ListOrderBy(q, d, QStringLiteral("w."), descending);
    st.text = read.skip > 0 ? d.rowsFrom(st.text, read.skip, read.limit) : d.firstRows(st.text, read.limit);
    return st;
}

SqlListStatement ListWholeStatement(const SqlListQuery &q, const SqlDialect &d)
{
    // No key condition and no limit: the whole result in the list's own direction.
    return {wrapped(q) + ListOrderBy(q, d, QStringLiteral("w."), q.descending), q.params};
}

namespace {

const QRegularExpression &plainSelect()
{
    // The column list may hold no parentheses, so function calls and subqueries there fail to
    // match. Whatever follows the table name may hold anything, newlines included.
    static const QRegularExpression plain(QStringLiteral("^\\s*SELECT\\s+[^()]*?\\s+FROM\\s+([A-Za-z0-9_]+)(\\s.*)?$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return plain;
}

const QRegularExpression &notOneTable()
{
    // Any of these words anywhere in the text, even inside a string or a WHERE, rules out the
    // single-table forms.
    static const QRegularExpression grouped(QStringLiteral("\\b(GROUP\\s+BY|DISTINCT|HAVING|UNION|JOIN|LIMIT)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return grouped;
}

} // namespace

QString ListTableOf(const QString &select)
{
    const QRegularExpressionMatch m = plainSelect().match(select);
    if (!m.hasMatch() || notOneTable().match(select).hasMatch())
        return {};
    return m.captured(1);
}

namespace {

// "SELECT COUNT(*) FROM table ..." for a plain SELECT of one table's rows:
// the database counts it as fast as its bare count (SQLite's count of a
// whole table reads no row). Anything else is counted around the SELECT.
QString plainCount(const QString &select)
{
    const QRegularExpressionMatch m = plainSelect().match(select);
    if (!m.hasMatch() || notOneTable().match(select).hasMatch())
        return {};
    // Example: "SELECT a, b FROM t WHERE g = :g" becomes "SELECT COUNT(*) FROM t WHERE g = :g",
    // still using the query's parameters.
    return QStringLiteral("SELECT COUNT(*) FROM ") + m.captured(1) + m.captured(2);
}

} // namespace

// The count before a key is the key row's zero-based position in list order. The condition is
// exclusive, so the key's own row is not counted.
SqlListStatement ListCountStatement(const SqlListQuery &q, const SqlDialect &d, const ListKey *before)
{
    SqlListStatement st;
    st.params = q.params;
    // A count before a key needs the key condition on w's columns, so it always takes the wrapped
    // form.
    if (!before) {
        if (const QString plain = plainCount(q.select); !plain.isEmpty()) {
            st.text = plain;
            return st;
        }
    }
    st.text = QStringLiteral("SELECT COUNT(*) FROM (") + q.select + QStringLiteral(") w");
    // The rows before a key are those after it in the reversed order.
    if (before)
        st.text += QStringLiteral(" WHERE ") + afterKey(q, d, *before, !q.descending, false, st.params);
    return st;
}

namespace {

// Forward-only, since rows are read once in order. Every params entry is bound by name with a ":"
// prefix. A failed prepare or exec throws ListReadError, carrying the driver's text and the
// statement.
std::unique_ptr<QSqlQuery> run(QSqlDatabase db, const SqlListStatement &st)
{
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    bool ok = q->prepare(st.text);
    if (ok) {
        for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
            q->bindValue(u':' + it.key(), it.value());
        ok = q->exec();
    }
    if (!ok)
        throw ListReadError(q->lastError().text(), st.text);
    return q;
}

// Hands out one result row per next() call until the query ends. The width is read from the result
// record once, at construction.
class SqlStatementRows : public ListStatement
{
public:
    SqlStatementRows(std::unique_ptr<QSqlQuery> query, QString text)
        : m_query(std::move(query)), m_text(std::move(text)), m_width(m_query->record().count())
    {
    }

    bool next(ListRow &row) override
    {
        // The end of the rows and a fetch error both stop here. The error is taken before finish()
        // releases the result, and only a valid error is thrown, so a normal end returns false.
        if (!m_query->next()) {
            const QSqlError e = m_query->lastError();
            m_query->finish();
            if (e.isValid())
                throw ListReadError(e.text(), m_text);
            return false;
        }
        // The row is resized and overwritten, so a caller may reuse one ListRow across calls.
        row.resize(static_cast<size_t>(m_width));
        for (int c = 0; c < m_width; ++c)
            row[static_cast<size_t>(c)] = m_query->value(c);
        return true;
    }

private:
    std::unique_ptr<QSqlQuery> m_query;
    QString m_text;
    int m_width;
};

// Case-insensitive; the first match wins, and -1 means no field has the name.
int columnIndex(const QSqlRecord &r, const QString &name)
{
    for (int c = 0; c < r.count(); ++c)
        if (r.fieldName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

// Without a DbConnection, every count prepares a fresh query.
SqlListSource::SqlListSource(SqlListQuery query, QSqlDatabase db, const SqlDialect &dialect)
    : m_query(std::move(query)), m_db(db), m_dialect(dialect)
{
}

SqlListSource::SqlListSource(SqlListQuery query, DbConnection &connection)
    : m_query(std::move(query)), m_db(connection.db()), m_dialect(connection.dialect()), m_connection(&connection)
{
}

SqlListSource::~SqlListSource() = default;

QStringList SqlListSource::columnNames() const
{
    QStringList names;
    for (int c = 0; c < m_columns.count(); ++c)
        names << m_columns.fieldName(c);
    return names;
}

// Reads through the same wrapped SELECT and parameters as the list, so an id outside the list's
// filter gives none. Only the first matching row is read.
std::optional<ListKey> SqlListSource::keyOfId(const QVariant &id)
{
    SqlListStatement st;
    st.params = m_query.params;
    st.params.insert(QStringLiteral("wk0"), id);
    // As read, so the key compares with the rows' own.
    st.text = QStringLiteral("SELECT w.") + m_query.keyColumn + QStringLiteral(", ") +
              (m_query.orderColumn.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("w.") + m_query.orderColumn) +
              QStringLiteral(" FROM (") + m_query.select + QStringLiteral(") w WHERE w.") + m_query.keyColumn +
              QStringLiteral(" = :wk0");
    std::unique_ptr<QSqlQuery> q = run(m_db, st);
    // No row and no error means no such id; a fetch error throws instead.
    if (!q->next()) {
        if (q->lastError().isValid())
            throw ListReadError(q->lastError().text(), st.text);
        return std::nullopt;
    }
    ListKey k;
    k.id = q->value(0);
    k.value = m_query.orderColumn.isEmpty() ? QVariant() : q->value(1);
    return k;
}

// Positions come from the first select(). Before that, or when the row is too short, the fields
// stay null QVariants.
ListKey SqlListSource::keyOf(const ListRow &row) const
{
    ListKey k;
    if (m_orderIndex >= 0 && m_orderIndex < static_cast<int>(row.size()))
        k.value = row[static_cast<size_t>(m_orderIndex)];
    if (m_keyIndex >= 0 && m_keyIndex < static_cast<int>(row.size()))
        k.id = row[static_cast<size_t>(m_keyIndex)];
    return k;
}

bool SqlListSource::fetchesWholeResults() const
{
    return m_dialect.kind() == SqlDialect::Kind::PostgreSQL;
}

std::unique_ptr<ListStatement> SqlListSource::select(const ListRead &read)
{
    const SqlListStatement st = ListSelectStatement(m_query, m_dialect, read);
    std::unique_ptr<QSqlQuery> q = run(m_db, st);
    // Columns are recorded from the first statement only; later reads wrap the same SELECT. A
    // result that lacks the key column, or the order column when one is set, throws ListReadError.
    if (m_columns.isEmpty()) {
        m_columns = q->record();
        m_keyIndex = columnIndex(m_columns, m_query.keyColumn);
        m_orderIndex = m_query.orderColumn.isEmpty() ? -1 : columnIndex(m_columns, m_query.orderColumn);
        if (m_keyIndex < 0 || (!m_query.orderColumn.isEmpty() && m_orderIndex < 0))
            throw ListReadError(QStringLiteral("Listenin sıralama alanı bulunamadı."), st.text);
    }
    return std::make_unique<SqlStatementRows>(std::move(q), st.text);
}

qint64 SqlListSource::runCount(const SqlListStatement &st)
{
    if (m_connection) {
        // A kept statement that no longer runs (its table was changed or
        // dropped since) is left for a fresh one, which reports the error.
        if (QSqlQuery *kept = m_connection->prepared(st.text, nullptr)) {
            for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
                kept->bindValue(u':' + it.key(), it.value());
            // Success needs both exec and a row. The value is read before finish() releases the
            // result, leaving the kept statement free for its next run.
            if (kept->exec() && kept->next()) {
                const qint64 n = kept->value(0).toLongLong();
                kept->finish();
                return n;
            }
            kept->finish();
        }
    }
    std::unique_ptr<QSqlQuery> q = run(m_db, st);
    // COUNT(*) yields one row, so having none is treated as an error carrying the driver's text.
    if (!q->next())
        throw ListReadError(q->lastError().text(), st.text);
    return q->value(0).toLongLong();
}

qint64 SqlListSource::count()
{
    return runCount(ListCountStatement(m_query, m_dialect));
}

qint64 SqlListSource::countBefore(const ListKey &key)
{
    return runCount(ListCountStatement(m_query, m_dialect, &key));
}
