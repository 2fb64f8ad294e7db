/*
 * Runs the stock program's shared SQL routines on the current appdb connection. Each public
 * routine checks its table name and company code, gets the statement text (and the same statement
 * with literals) from sqltext::, runs it through runQuery and turns the outcome into a count,
 * value, flag or list. The reporting routines send failures to ReportSqlFailure with their tag and
 * the shown statement, while the list readers throw DbError instead. The sqlrun helpers do the
 * low-level preparing, binding and error-text work, including statements the connection keeps
 * prepared. DrawRecordId issues record ids from the company's RefTbl counter rows inside a
 * transaction.
 */
#include "db/sql_routines.h"

#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_statements.h"

#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <optional>

namespace sqlrun {

// For code that wants an exception rather than a null check; runList relies on it to throw when no
// connection is open.
DbConnection &connection()
{
    DbConnection *c = appdb::current();
    if (!c)
        throw DbError(QStringLiteral("Veri tabanı bağlantısı yok."));
    return *c;
}

// Example: an empty suffix gives ActiveCompanyCode, while a suffix "B2" gives "B2" unchecked;
// namesOk checks it afterwards.
QString companyFor(const QString &suffix)
{
    return suffix.isEmpty() ? ProgramGlobals::ActiveCompanyCode : suffix;
}

namespace {
// Prefers the database's own message, then the driver's, then a fixed text, so a caller never gets
// an empty error.
QString errorText(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    QString t = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (t.isEmpty())
        t = driver;
    return t.isEmpty() ? QStringLiteral("Bilinmeyen veri tabanı hatası") : t;
}
} // namespace

bool exec(QSqlQuery &query, const QString &text, QString *error)
{
    // Forward-only is set before exec, which is when it takes effect; results are then read once,
    // in order, with next().
    query.setForwardOnly(true);
    if (query.exec(text))
        return true;
    if (error)
        *error = errorText(query);
    return false;
}

// Keys carry no colon: a key "GTx" binds ":GTx". When prepare fails, binding and exec are skipped,
// and either failure fills `error` from the query's last error.
bool execBound(QSqlQuery &query, const QString &text, const QVariantMap &named, QString *error)
{
    query.setForwardOnly(true);
    bool ok = query.prepare(text);
    if (ok) {
        for (auto it = named.cbegin(); it != named.cend(); ++it)
            query.bindValue(u':' + it.key(), it.value());
        ok = query.exec();
    }
    if (!ok && error)
        *error = errorText(query);
    return ok;
}

// Values bind by position 0, 1, ... in list order, so they must match the "?" marks of the text
// one to one.
bool execValues(QSqlQuery &query, const QString &text, const QVariantList &values, QString *error)
{
    query.setForwardOnly(true);
    bool ok = query.prepare(text);
    if (ok) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        ok = query.exec();
    }
    if (!ok && error)
        *error = errorText(query);
    return ok;
}

// The connection hands back its prepared query for this text, or null with `error` already set by
// prepared(). After a failed exec the query is finished, so the prepared statement keeps no active
// result for its next use. After a successful exec the caller reads and finishes it.
QSqlQuery *runPrepared(const QString &text, const QVariantList &values, QString *error)
{
    DbConnection *c = appdb::current();
    if (!c) {
        *error = QStringLiteral("Veri tabanı bağlantısı yok.");
        return nullptr;
    }
    QSqlQuery *q = c->prepared(text, error);
    if (!q)
        return nullptr;
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values[i]);
    if (q->exec())
        return q;
    *error = errorText(*q);
    q->finish();
    return nullptr;
}

// A null `q` means preparing failed and already set `error`, so it is passed through untouched.
QSqlQuery *runBound(QSqlQuery *q, const QVariant &value, QString *error)
{
    if (!q)
        return nullptr;
    q->bindValue(0, value);
    if (q->exec())
        return q;
    *error = errorText(*q);
    q->finish();
    return nullptr;
}

QVariant field(const QSqlRecord &record, const QString &name)
{
    // QSqlRecord::indexOf ignores case; PostgreSQL gives names in lower case.
    const int i = record.indexOf(name);
    // A missing column gives an invalid QVariant instead of reading index -1.
    return i < 0 ? QVariant() : record.value(i);
}

QVariant field(const QSqlQuery &query, const QString &name)
{
    const int i = query.record().indexOf(name);
    return i < 0 ? QVariant() : query.value(i);
}

Fixed fixedOf(const QVariant &value)
{
    return value.isNull() ? 0 : toFixed(value.toDouble());
}

} // namespace sqlrun

namespace {

// Refuses a bad table name or company code before a statement is built.
bool namesOk(const QString &tag, const QString &table, const QString &code, bool withCompany = true)
{
    if (!isSqlIdentifier(table)) {
        ReportSqlFailure(tag, QStringLiteral("Geçersiz tablo adı"), table);
        return false;
    }
    // With `withCompany` false only the company code check is skipped, for tables that carry no
    // company suffix (RCRD_CNT).
    if (withCompany && !isValidCompanyCode(code)) {
        ReportSqlFailure(tag, QStringLiteral("Geçersiz şirket kodu"), table + u'_' + code);
        return false;
    }
    return true;
}

// Runs a statement with its values bound. On failure takes the failure path
// with the statement as shown and returns false; with `duplicate` given, a
// refusal by a unique index only sets it.
bool runQuery(QSqlQuery &q, const QString &tag, const BoundStatement &s, bool *duplicate = nullptr)
{
    // The connection is looked up on every run. Without one, the statement goes straight to the
    // failure path with a fixed message.
    DbConnection *c = appdb::current();
    QString error;
    if (duplicate)
        *duplicate = false;
    if (!c) {
        error = QStringLiteral("Veri tabanı bağlantısı yok.");
    } else {
        // The caller's query is replaced by one on the connection's database, so the caller can
        // read the result after a true return.
        q = QSqlQuery(c->db());
        // A statement without values runs as plain text; one with values is prepared and bound in
        // order.
        const bool ok =
            s.values.isEmpty() ? sqlrun::exec(q, s.text, &error) : sqlrun::execValues(q, s.text, s.values, &error);
        if (ok)
            return true;
        // The unique-index check runs only when the caller passed `duplicate`. finish() releases
        // the failed query before either outcome.
        const bool refused = duplicate && c->dialect().isUniqueViolation(q.lastError());
        q.finish();
        if (refused) {
            *duplicate = true;
            return false;
        }
    }
    ReportSqlFailure(tag, error, s.shown);
    return false;
}

// First column of the first row as an integer; `failed` on failure.
qint64 countOf(const QString &tag, const BoundStatement &s, qint64 failed)
{
    QSqlQuery q;
    if (!runQuery(q, tag, s))
        return failed;
    // A statement that runs but gives no row yields 0, not `failed`. The qint64 result is narrowed
    // to int or int32 by the callers.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// `rows` gets numRowsAffected only after success and -1 otherwise, including a duplicate, which
// also returns false.
bool runStatement(const QString &tag, const BoundStatement &s, int *rows = nullptr, bool *duplicate = nullptr)
{
    QSqlQuery q;
    const bool ok = runQuery(q, tag, s, duplicate);
    if (rows)
        *rows = ok ? q.numRowsAffected() : -1;
    return ok;
}

} // namespace

// The where text goes into the statement as given and runs without bound values. Any failure,
// including a refused name, gives 0.
int SQLFILTER3(const QString &table, const QString &whereText, const QString &suffix)
{
    const QString code = sqlrun::companyFor(suffix);
    if (!namesOk(QStringLiteral("SQLFILTER3"), table, code))
        return 0;
    return static_cast<int>(
        countOf(QStringLiteral("SQLFILTER3"), BoundStatement(sqltext::SQLFILTER3(table, whereText, code)), 0));
}

// Unlike the other counts, failure here gives -1, so a caller can tell it from "no match". With no
// connection the dialect is null: sqltext falls back to the plain operator and runQuery then
// reports the missing connection.
int SQLFILTER(const QString &value, const QString &column, const QString &table, int operatorIndex,
              const QString &suffix)
{
    const QString code = sqlrun::companyFor(suffix);
    if (!namesOk(QStringLiteral("SQLFILTER"), table, code))
        return -1;
    const DbConnection *c = appdb::current();
    return static_cast<int>(countOf(QStringLiteral("SQLFILTER"),
                                    sqltext::SQLFILTER(value, column, table, operatorIndex, code,
                                                       c ? &c->dialect() : nullptr),
                                    -1));
}

// The integer value is written as a literal, and failure gives 0, the same as no match.
int SQLFILTER(std::int32_t value, const QString &column, const QString &table, int operatorIndex,
              const QString &suffix)
{
    const QString code = sqlrun::companyFor(suffix);
    if (!namesOk(QStringLiteral("SQLFILTER"), table, code))
        return 0;
    return static_cast<int>(countOf(QStringLiteral("SQLFILTER"),
                                    BoundStatement(sqltext::SQLFILTER(value, column, table, operatorIndex, code)), 0));
}

Fixed GetFieldValueR(const QString &table, const QString &keyColumn, const QString &textKey, std::int32_t intKey,
                     const QString &resultColumn, bool *ok)
{
    // `ok` is cleared first, so every early return leaves it false.
    if (ok)
        *ok = false;
    const QString tag = QStringLiteral("GetFieldValueR");
    const QString code = ProgramGlobals::ActiveCompanyCode;
    if (!namesOk(tag, table, code))
        return 0;
    // A hot lookup: prepared once, the key bound.
    const QVariant key = intKey >= 1 ? QVariant(intKey) : QVariant(textKey);
    QString error;
    // The key names the routine, table, columns and company, so each combination gets its own
    // prepared statement. The lambda runs only when none exists yet on this connection.
    QSqlQuery *q = sqlrun::runKept(
        {QStringLiteral("GetFieldValueR"), table, keyColumn, resultColumn, code},
        [&] { return sqltext::GetFieldValueRPrepared(table, keyColumn, resultColumn, code); }, key, &error);
    if (!q) {
        // The kept text has only a "?", so the report shows the literal form of the same lookup.
        ReportSqlFailure(tag, error, sqltext::GetFieldValueR(table, keyColumn, textKey, intKey, resultColumn, code));
        return 0;
    }
    // No row gives 0 with `ok` still set to true; only a failed run leaves `ok` false.
    const Fixed value = q->next() ? sqlrun::fixedOf(q->value(0)) : 0;
    // Finishing frees the kept query, so it holds no read lock until its next use.
    q->finish();
    if (ok)
        *ok = true;
    return value;
}

std::int32_t GetRecordIDValue(const QString &table)
{
    const QString tag = QStringLiteral("GetRecordIDValue");
    const QString code = ProgramGlobals::ActiveCompanyCode;
    // Only "RefTbl" is checked as a name, because `table` is bound (lower-cased) as the FNM value
    // and never appears as an identifier.
    if (!namesOk(tag, QStringLiteral("RefTbl"), code))
        return 0;
    return static_cast<std::int32_t>(countOf(tag, sqltext::GetRecordIDValue(table, code), 0));
}

void GetLastRecordInf(const QString &table, const QString &column1, const QString &column2, const QString &keyColumn,
                      QString &text1, QString &text2)
{
    const QString tag = QStringLiteral("GetLastRecordInf");
    const QString code = ProgramGlobals::ActiveCompanyCode;
    if (!namesOk(tag, table, code))
        return;
    // A failed counter lookup is already reported and gives 0; the row with key 0 is then asked
    // for.
    const std::int32_t counter = GetRecordIDValue(table);
    QSqlQuery q;
    if (!runQuery(q, tag, BoundStatement(sqltext::GetLastRecordInf(table, column1, column2, keyColumn, counter, code))))
        return;
    // No row clears both texts; only a failed statement leaves them as they were.
    if (q.next()) {
        text1 = q.value(0).toString();
        text2 = q.value(1).toString();
    } else {
        text1.clear();
        text2.clear();
    }
}

int RCRD_CNT(const QString &table, const QString &whereLine, bool withCompany)
{
    const QString tag = QStringLiteral("RCRD_CNT");
    const QString code = ProgramGlobals::ActiveCompanyCode;
    if (!namesOk(tag, table, code, withCompany))
        return 0;
    return static_cast<int>(countOf(tag, BoundStatement(sqltext::RCRD_CNT(table, whereLine, withCompany, code)), 0));
}

bool Update_SimpleSQL(const QString &statement)
{
    // The text runs exactly as given, with no name check and no values.
    return runStatement(QStringLiteral("Update_SimpleSQL"), BoundStatement(statement));
}

bool Update_SimpleSQL(const BoundStatement &statement, int *rows)
{
    return runStatement(QStringLiteral("Update_SimpleSQL"), statement, rows);
}

bool InsertSQL(const QList<SqlValue> &values, const QString &table, const QString &columnList, const QString &suffix,
               int *rows, bool *duplicate)
{
    const QString tag = QStringLiteral("InsertSQL");
    const QString code = sqlrun::companyFor(suffix);
    // Set to -1 before the checks, so a refused name also leaves -1.
    if (rows)
        *rows = -1;
    if (!namesOk(tag, table, code))
        return false;
    BoundStatement s;
    QStringList marks, shown;
    // Marks, literals and bound values are built in one pass. The n-th "?" of the text, the n-th
    // literal of the shown form and the n-th bound value therefore all come from the same
    // SqlValue. Example: two values give two "?" lines in the text and their two literals in the
    // shown form.
    for (const SqlValue &v : values) {
        marks << QStringLiteral("?");
        shown << v.shown;
        s.values << v.bound;
    }
    s.text = sqltext::InsertSQL(marks, table, columnList, code);
    s.shown = sqltext::InsertSQL(shown, table, columnList, code);
    return runStatement(tag, s, rows, duplicate);
}

bool Update_SQL_(const QList<SqlPair> &pairs, const QString &table, const QString &keyColumn, std::int32_t keyValue,
                 const QString &suffix, int *rows, bool *duplicate)
{
    const QString tag = QStringLiteral("Update_SQL_");
    const QString code = sqlrun::companyFor(suffix);
    if (rows)
        *rows = -1;
    if (!namesOk(tag, table, code))
        return false;
    BoundStatement s;
    QStringList marks, shown;
    for (const SqlPair &p : pairs) {
        // Column names come from the program, never from typed text.
        if (!isSqlIdentifier(p.column)) {
            ReportSqlFailure(tag, QStringLiteral("Geçersiz alan adı"), p.column);
            return false;
        }
        // A pair for column MIKTAR adds "MIKTAR=?" to the text, "MIKTAR=" plus the value's literal
        // to the shown form, and the value to the bound list.
        marks << p.column + QStringLiteral("=?");
        shown << p.column + u'=' + p.value.shown;
        s.values << p.value.bound;
    }
    // The key value goes into both forms as an integer literal, not as a bound value.
    s.text = sqltext::Update_SQL_(marks, table, keyColumn, keyValue, code);
    s.shown = sqltext::Update_SQL_(shown, table, keyColumn, keyValue, code);
    return runStatement(tag, s, rows, duplicate);
}

bool DELETE_RECORD_(const QString &table, std::int32_t keyValue, const QString &keyColumn, const QString &suffix,
                    int *rows)
{
    const QString tag = QStringLiteral("DELETE_RECORD_(1)");
    const QString code = sqlrun::companyFor(suffix);
    if (rows)
        *rows = -1;
    if (!namesOk(tag, table, code))
        return false;
    // The company comes from the suffix. The key is an integer literal, so the statement runs
    // without values.
    return runStatement(tag, BoundStatement(sqltext::DELETE_RECORD_1(table, keyValue, keyColumn, code)), rows);
}

bool DELETE_RECORD_(const QString &table, std::int32_t intValue, const QString &intColumn, const QString &textColumn,
                    const QString &textValue, int *rows)
{
    const QString tag = QStringLiteral("DELETE_RECORD_(2)");
    const QString code = ProgramGlobals::ActiveCompanyCode;
    if (rows)
        *rows = -1;
    if (!namesOk(tag, table, code))
        return false;
    // The company is always the active one. Both values are bound by the BoundStatement that
    // sqltext builds.
    return runStatement(tag, sqltext::DELETE_RECORD_2(table, intValue, intColumn, textColumn, textValue, code), rows);
}

// `error` must not be null: every return writes it, and success clears it.
std::int32_t DrawRecordId(DbConnection &connection, const QString &table, const QString &companyCode,
                          QString *error)
{
    if (!isValidCompanyCode(companyCode)) {
        *error = QStringLiteral("Geçersiz şirket kodu");
        return 0;
    }
    // The counter row is keyed by the lower-case table name, the same key GetRecordIDValue looks
    // up.
    const QString name = table.toLower();
    // Runs one of the counter's statements, prepared once per connection.
    const auto run = [&](const QString &text) -> QSqlQuery * {
        QSqlQuery *q = connection.prepared(text, error);
        if (!q)
            return nullptr;
        // Each counter statement has one placeholder, :FNX, which receives the name at position 0.
        q->bindValue(0, name);
        if (q->exec())
            return q;
        *error = q->lastError().text();
        q->finish();
        return nullptr;
    };
    // Inside a caller's transaction the counter rides on it: no savepoint
    // but around the one statement that may fail (a missing row's insert),
    // which PostgreSQL needs to keep the caller's transaction usable.
    const bool nested = connection.transactionDepth() > 0;
    // Two attempts: when two programs create a missing counter row at once,
    // the loser's insert fails on the key and its second attempt finds the row.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<DbTransaction> tx;
        if (!nested) {
            // Outside a caller's transaction, each attempt opens its own, so the increment and any
            // insert and read commit together. On `continue` it goes out of scope with the loop
            // body.
            tx.emplace(connection);
            if (!tx->ok()) {
                *error = tx->error();
                return 0;
            }
        }
        // The increment comes first: it locks the counter row until commit,
        // so a second program waits and then reads its own value, which the
        // increment hands back (one round trip).
        QSqlQuery *q = run(sqltext::USPRef(companyCode) + QStringLiteral(" RETURNING LRID"));
        if (!q)
            return 0;
        // UPDATE ... RETURNING gives no row when the counter row does not exist yet.
        bool found = q->next();
        qint64 id = found ? q->value(0).toLongLong() : 0;
        q->finish();
        if (!found) {
            // The insert sits in its own DbTransaction nested inside `tx` or the caller's
            // transaction. A key clash makes run() return null, and the next attempt's increment
            // then finds the other program's row.
            DbTransaction row(connection);
            if (!row.ok()) {
                *error = row.error();
                return 0;
            }
            // A new row starts at LRID 1, and the read below returns that 1 as this call's id
            // without any increment.
            QSqlQuery *ins = run(sqltext::NewRefRow(companyCode));
            if (!ins)
                continue;
            ins->finish();
            if (!row.commit()) {
                *error = row.error();
                return 0;
            }
            QSqlQuery *read = run(sqltext::SPRef(companyCode));
            if (!read)
                return 0;
            found = read->next();
            id = found ? read->value(0).toLongLong() : 0;
            read->finish();
        }
        if (!found) {
            *error = QStringLiteral("Sayaç okunamadı");
            return 0;
        }
        // Example: an LRID of 0 or of 2147483648 (one past the int32 maximum) is refused rather
        // than cast to a zero or wrong id.
        if (id <= 0 || id > std::numeric_limits<std::int32_t>::max()) {
            *error = QStringLiteral("Sayaç sınır dışı: %1").arg(id);
            return 0;
        }
        // Inside a caller's transaction there is no `tx`; committing is left to the caller.
        if (tx && !tx->commit()) {
            *error = tx->error();
            return 0;
        }
        error->clear();
        return static_cast<std::int32_t>(id);
    }
    // Reached only when both inserts failed; `error` still holds the second insert's message.
    return 0;
}

std::int32_t GetRecID(const QString &table, const QString &suffix)
{
    const QString tag = QStringLiteral("GetRecID");
    const QString code = sqlrun::companyFor(suffix);
    DbConnection *c = appdb::current();
    QString error;
    std::int32_t id = 0;
    if (!c)
        error = QStringLiteral("Veri tabanı bağlantısı yok.");
    else
        id = DrawRecordId(*c, table, code, &error);
    // The report shows the table name, because no single statement text covers the failed step.
    if (id == 0)
        ReportSqlFailure(tag, error, table);
    return id;
}

namespace {

QSqlQuery runList(const QString &text, const QVariantMap &bound = {})
{
    // sqlrun::connection() throws when no connection is open. A failure throws with the statement
    // text, so the handler can see what failed.
    QSqlQuery q(sqlrun::connection().db());
    QString error;
    const bool ok = bound.isEmpty() ? sqlrun::exec(q, text, &error) : sqlrun::execBound(q, text, bound, &error);
    if (!ok)
        throw DbError(error, text);
    return q;
}

// Checks both names like namesOk but throws instead of reporting, and returns the active code for
// the statement.
QString listTable(const QString &table)
{
    const QString code = ProgramGlobals::ActiveCompanyCode;
    if (!isSqlIdentifier(table) || !isValidCompanyCode(code))
        throw DbError(QStringLiteral("Geçersiz tablo adı"), table + u'_' + code);
    return code;
}

} // namespace

QStringList ListItemsFromTable(const QString &table, const QString &column, const QString &secondColumn)
{
    const QString code = listTable(table);
    QSqlQuery q = runList(sqltext::FillItemsFromTable(table, column, secondColumn, code));
    QStringList items;
    while (q.next()) {
        QString item = q.value(0).toString();
        if (!secondColumn.isEmpty())
            item += u'[' + q.value(1).toString() + u']';
        items << item;
    }
    return items;
}

QStringList GCListItems(bool giris, int kind)
{
    const QString text = sqltext::FillGCList(kind);
    // Kinds other than 1 and 2 have no statement, so an empty list comes back without touching the
    // database.
    if (text.isEmpty())
        return {};
    // An entries flag of true binds 1 to :GTx, and false binds 0.
    QSqlQuery q = runList(text, {{QStringLiteral("GTx"), giris ? 1 : 0}});
    QStringList items;
    while (q.next())
        items << q.value(0).toString();
    return items;
}
