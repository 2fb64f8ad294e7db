/*
 * Builds the movement browser's statements. MovementListStatement is the core: it selects
 * MovementListColumns from the company's table, adds the filter's bound condition, and, for
 * paging, adds a condition past a MovementKey, with an ORDER BY that matches that key so that
 * successive blocks join up. MovementStatementSql turns a statement into runnable text with the
 * dialect's row limits. MovementCountStatement reuses the condition under COUNT(*), and
 * MovementListQuery rewrites the "?" marks as named parameters for exports. The counting functions
 * run their own queries and signal failure in two ways: -1 after the failure hook, or a thrown
 * DbError.
 */
#include "stock/movements/movement_list.h"

#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/failure_hook.h"
#include "db/sql_dialect.h"
#include "db/sql_list_source.h"
#include "db/sql_routines.h"
#include "platform/messages.h"

#include <QSqlError>
#include <QSqlQuery>

MovementListRequest DefaultMovementList(bool lastFortyOnly)
{
    MovementListRequest request;
    request.kind = lastFortyOnly ? MovementListRequest::Kind::Last : MovementListRequest::Kind::All;
    // Set for both kinds; only a Last list reads `count`.
    request.count = 40;
    return request;
}

const std::vector<MovementGridColumn> &MovementGridColumns()
{
    // STOKGG has no stored column, so MovementListColumns leaves it out.
    static const std::vector<MovementGridColumn> columns{
        {QStringLiteral("STOKGG"), 3, QStringLiteral("G/Ç")},
        {QStringLiteral("GIREN"), 11, QStringLiteral("Giren Miktar")},
        {QStringLiteral("CIKAN"), 11, QStringLiteral("Çıkan Miktar")},
        {QStringLiteral("BIRIMI"), 10, QStringLiteral("Birimi")},
        {QStringLiteral("STOK_KODU"), 15, QStringLiteral("Stok Kodu")},
        {QStringLiteral("CINSI"), 30, QStringLiteral("Cinsi")},
        {QStringLiteral("TARIHI"), 10, QStringLiteral("Tarihi")},
        {QStringLiteral("ISLEMYAPILAN"), 25, QStringLiteral("Sat./Müş.Kodu")},
        {QStringLiteral("ACIKLAMA1"), 25, QStringLiteral("Açıklama")},
        {QStringLiteral("EVRAKNO"), 9, QStringLiteral("Evrak No")},
        {QStringLiteral("FIYAT"), 14, QStringLiteral("Fiyat")},
        {QStringLiteral("TUTAR"), 16, QStringLiteral("Tutar")},
        {QStringLiteral("KDV"), 5, QStringLiteral("KDV")},
        {QStringLiteral("ISKONTO"), 6, QStringLiteral("İskonto")},
        {QStringLiteral("ISLEMCINSI"), 11, QStringLiteral("İşlem Cinsi")},
        {QStringLiteral("OZELNO"), 13, QStringLiteral("Özel No")},
    };
    return columns;
}

const QStringList &MovementListColumns()
{
    // Built once, on first use: GIZLI_NO, the 15 stored grid columns in grid order, then KBLG_KOD
    // and MREC, 18 in all.
    static const QStringList columns = [] {
        QStringList c{QStringLiteral("GIZLI_NO")};
        for (const MovementGridColumn &g : MovementGridColumns())
            if (g.column != QLatin1String("STOKGG"))
                c << g.column;
        c << QStringLiteral("KBLG_KOD") << QStringLiteral("MREC");
        return c;
    }();
    return columns;
}

bool IsSortableMovementColumn(const QString &column)
{
    // Matches any letter case and includes GIZLI_NO; any name outside the list is refused.
    return MovementListColumns().contains(column, Qt::CaseInsensitive);
}

QString MovementStatement::text() const
{
    // Only the text; the bound values are not part of it.
    return select + QStringLiteral("\r\n") + condition + QStringLiteral("\r\n") + order;
}

namespace {

// True for GIZLI_NO, for an empty column (which is not in the list) and for any unknown name, so
// all of these sort by id alone.
bool byId(const MovementListRequest &request)
{
    // Only a column of the list's own: a name never comes from typed text.
    return request.orderColumn.compare(QLatin1String("GIZLI_NO"), Qt::CaseInsensitive) == 0 ||
           !IsSortableMovementColumn(request.orderColumn);
}

} // namespace

MovementStatement MovementListStatement(const MovementListRequest &request, const QString &company,
                                        const SqlDialect &dialect, const MovementKey *after,
                                        const MovementKey *before)
{
    const QString table = CompanyTable(QStringLiteral("stokhareketi"), company);
    const auto q = [&table](const QString &column) { return table + u'.' + column; };
    MovementStatement st;
    QStringList columns;
    for (const QString &c : MovementListColumns())
        columns << q(c);
    st.select = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;

    QStringList conditions;
    // Only a Filter request adds the filter. Its values come first in st.values because its text
    // comes first in the WHERE.
    if (request.kind == MovementListRequest::Kind::Filter) {
        const BoundSql where = FilterSql(request.filter, table, dialect);
        if (!where.text.isEmpty()) {
            conditions << where.text;
            st.values << where.values;
        }
    }
    // Empty when sorting by id; otherwise the column in upper case, already checked against
    // MovementListColumns by byId.
    const QString order = byId(request) ? QString() : request.orderColumn.toUpper();
    // Texts in the Turkish order; their keys compare in it too, so the
    // blocks join up.
    const TextOrder textOrder =
        IsTextColumn(order) ? TurkishTextOrder(dialect, table, order, q(order)) : TextOrder{q(order), false};
    const QString &sorted = textOrder.term;
    const QString id = q(QStringLiteral("GIZLI_NO"));
    // Only a Last list is unpaged; it ignores `after` and `before`.
    const bool paged = request.kind != MovementListRequest::Kind::Last;
    // ListPastKeyCondition is given three marks. The values appended after it fill them in order:
    // the key's converted order value twice, then its id.
    const QStringList marks(3, QStringLiteral("?"));
    // Rows after (or before) a key in the list's order: NULLs first, then ids.
    if (paged && after) {
        // Without a sort column the key is the id alone: rows with a larger GIZLI_NO.
        if (order.isEmpty()) {
            conditions << u'(' + id + QStringLiteral(" > ?)");
            st.values << after->id;
        } else if (after->orderValue.isNull()) {
            conditions << QStringLiteral("((%1 IS NULL AND %2 > ?) OR %1 IS NOT NULL)").arg(q(order), id);
            st.values << after->id;
        } else {
            conditions << u'(' + ListPastKeyCondition(sorted, id, QStringLiteral(">"), QStringLiteral(">"), marks) + u')';
            const QVariant value = textOrder.value(after->orderValue);
            st.values << value << value << after->id;
        }
    } else if (paged && before && !before->end) {
        if (order.isEmpty()) {
            conditions << u'(' + id + QStringLiteral(" < ?)");
            st.values << before->id;
        } else if (before->orderValue.isNull()) {
            // Before a NULL key only NULL rows with a smaller id can come, since NULLs lead the
            // list.
            conditions << QStringLiteral("(%1 IS NULL AND %2 < ?)").arg(q(order), id);
            st.values << before->id;
        } else {
            // Before a non-NULL key come the smaller keys and every NULL row.
            conditions << QStringLiteral("((%1) OR %2 IS NULL)")
                              .arg(ListPastKeyCondition(sorted, id, QStringLiteral("<"), QStringLiteral("<"), marks),
                                   q(order));
            const QVariant value = textOrder.value(before->orderValue);
            st.values << value << value << before->id;
        }
    }
    // An OR line is bracketed by FilterSql, so AND may join anything here.
    st.condition = conditions.isEmpty() ? QStringLiteral(" ")
                                        : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));

    // The list is read backwards only when `before` comes without `after`. Each order is then
    // reversed so the rows nearest the key come first; DESC NULLS LAST mirrors ASC NULLS FIRST.
    const bool backwards = paged && before && !after;
    // The unpaged Last list is newest first, by id.
    if (!paged)
        st.order = QStringLiteral("ORDER BY ") + id + QStringLiteral(" DESC");
    else if (order.isEmpty())
        st.order = QStringLiteral("ORDER BY ") + id + (backwards ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    else if (!backwards)
        st.order = QStringLiteral("ORDER BY ") + sorted + QStringLiteral(" ASC NULLS FIRST, ") + id +
                   QStringLiteral(" ASC");
    else
        st.order = QStringLiteral("ORDER BY ") + sorted + QStringLiteral(" DESC NULLS LAST, ") + id +
                   QStringLiteral(" DESC");
    return st;
}

QString MovementStatementSql(const MovementStatement &statement, const SqlDialect &dialect, qint64 offset, int limit)
{
    // The blank condition " " trims to nothing and is left out of the text.
    const QString condition = statement.condition.trimmed();
    const QString text = statement.select + u' ' + (condition.isEmpty() ? QString() : condition + u' ') + statement.order;
    // A limit of 0 or below returns every row and ignores `offset`. Otherwise an offset above 0
    // goes through rowsFrom, and 0 through firstRows.
    if (limit <= 0)
        return text;
    return offset > 0 ? dialect.rowsFrom(text, offset, limit) : dialect.firstRows(text, limit);
}

namespace {

// "?" placeholders (none inside a quoted literal) become ":m0", ":m1", ...
QString namedPlaceholders(const QString &text, const QVariantList &values, QVariantMap &params)
{
    // Each apostrophe flips the quoted state, so a "?" inside a literal is copied, and a doubled
    // '' flips twice and keeps the state. Marks beyond the number of values stay "?". Example:
    // "WHERE (T.GIZLI_NO > ?)" with values {7} becomes "WHERE (T.GIZLI_NO > :m0)", and params gets
    // m0 = 7.
    QString out;
    bool quoted = false;
    int n = 0;
    for (const QChar c : text) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'?' && !quoted && n < values.size()) {
            const QString name = QStringLiteral("m%1").arg(n);
            params.insert(name, values[n++]);
            out += u':' + name;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

MovementDataSetQuery MovementListQuery(const MovementListRequest &request, const QString &company,
                                       const SqlDialect &dialect, const QStringList &head)
{
    const QString table = CompanyTable(QStringLiteral("stokhareketi"), company);
    const QString id = table + QStringLiteral(".GIZLI_NO");
    MovementStatement st = MovementListStatement(request, company, dialect);
    // A Last list's statement carries no condition and no values, so replacing its condition loses
    // nothing. The newest n ids (n at least 1) are chosen in an IN subquery, which leaves the
    // outer order free. Without a sort column the order stays id DESC from MovementListStatement.
    if (request.kind == MovementListRequest::Kind::Last) {
        const int n = std::max(request.count, 1);
        st.condition = QStringLiteral("WHERE ") + id + QStringLiteral(" IN (") +
                       dialect.firstRows(QStringLiteral("SELECT GIZLI_NO FROM ") + table +
                                             QStringLiteral(" ORDER BY GIZLI_NO DESC"),
                                         n) +
                       u')';
        // Sorted on the client: ties keep the newest first, as there.
        if (!request.orderColumn.isEmpty() && IsSortableMovementColumn(request.orderColumn)) {
            // A text column sorts through the dialect's Turkish order.
            const QString column = table + u'.' + request.orderColumn.toUpper();
            st.order = QStringLiteral("ORDER BY ") +
                       (IsTextColumn(request.orderColumn) ? dialect.turkishOrder(column) : column) +
                       QStringLiteral(" ASC NULLS FIRST, ") + id + QStringLiteral(" DESC");
        }
    }
    MovementDataSetQuery out;
    // The statement's own select is dropped: `head` supplies it, followed by the condition with
    // named marks and then the order.
    out.lines = head;
    out.lines << namedPlaceholders(st.condition, st.values, out.params) << st.order;
    return out;
}

MovementStatement MovementCountStatement(const MovementListRequest &request, const QString &company,
                                         const SqlDialect &dialect)
{
    // Keeps the list's condition and its values; the order is cleared because COUNT(*) needs none.
    MovementStatement st = MovementListStatement(request, company, dialect);
    st.select = QStringLiteral("SELECT COUNT(*) FROM ") + CompanyTable(QStringLiteral("stokhareketi"), company);
    st.order.clear();
    return st;
}

int CountMovementsWithId(const QString &company, qint32 id)
{
    const QString tag = QStringLiteral("RCRD_CNT");
    // Each failure is reported under the RCRD_CNT tag and returns -1. The company code is checked
    // before it goes into the table name, and the id is bound as a parameter.
    if (!isValidCompanyCode(company)) {
        ReportSqlFailure(tag, QStringLiteral("Geçersiz şirket kodu"), company);
        return -1;
    }
    const QString text = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE GIZLI_NO = ?")
                             .arg(CompanyTable(QStringLiteral("stokhareketi"), company));
    // There may be no current connection; that is reported like any other failure.
    const DbConnection *c = appdb::current();
    if (!c) {
        ReportSqlFailure(tag, QStringLiteral("Veri tabanı bağlantısı yok."), text);
        return -1;
    }
    QSqlQuery q(c->db());
    q.setForwardOnly(true);
    if (!q.prepare(text)) {
        ReportSqlFailure(tag, q.lastError().text(), text);
        return -1;
    }
    q.addBindValue(id);
    // COUNT(*) returns one row, so a missing row is treated as a failure too.
    if (!q.exec() || !q.next()) {
        ReportSqlFailure(tag, q.lastError().text(), text);
        return -1;
    }
    return q.value(0).toInt();
}

MovementCounts CountEntriesAndExits(const QString &company)
{
    // A row whose mark is empty is not counted either: NULL <> 1 is not true.
    if (!isValidCompanyCode(company))
        throw DbError(QStringLiteral("Geçersiz şirket kodu"), company);
    // COUNT skips the NULL that a CASE without ELSE yields, so each COUNT counts only its own
    // nonzero rows in a single scan. A row with both quantities nonzero counts in both. Failures
    // throw rather than return -1.
    const QString text = QStringLiteral("SELECT COUNT(CASE WHEN GIREN <> 0 THEN 1 END), COUNT(CASE WHEN CIKAN <> 0 THEN 1 "
                                        "END) FROM %1 WHERE NORMAL_DEGIL <> 1")
                             .arg(CompanyTable(QStringLiteral("stokhareketi"), company));
    QSqlQuery q(sqlrun::connection().db());
    q.setForwardOnly(true);
    if (!q.exec(text) || !q.next())
        throw DbError(q.lastError().text(), text);
    return {q.value(0).toLongLong(), q.value(1).toLongLong()};
}

bool OneMovementWithId(const QString &company, qint32 id, QWidget *parent)
{
    // A negative count has already been reported by CountMovementsWithId, so no second message is
    // shown.
    const int found = CountMovementsWithId(company, id);
    if (found < 0) // the error window has told why
        return false;
    if (found != 1) {
        msg::dialog(msg::Kind::Warning,
                    found == 0 ? QStringLiteral("\r\nStok Hareket kaydı bulunamadı...")
                               : QStringLiteral("\r\nBirden fazla Stok Hareket kaydı bulundu..."),
                    msg::Ok, msg::Ok, parent);
        return false;
    }
    return true;
}
