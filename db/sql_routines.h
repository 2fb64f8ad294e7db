#pragma once
// The shared SQL routines of the stock program: counts, single values,
// inserts, updates, deletes, list fillers and the record counter, all on
// the program's connection (appdb) and the company tables of
// ActiveCompanyCode, or of the company an explicit suffix names.
//
// Each builds its statement with sqltext:: and runs it here. Every value
// runs as a bound parameter; the log and the error window show the statement
// with the value as its literal. A routine with
// a failure handler never throws: it writes a log record, shows the error
// window (ReportSqlFailure, tag = its name) and returns its default. A
// company code outside ^[A-Za-z0-9_]{1,10}$ or a table name that is not a
// plain SQL name is refused the same way before any statement is built.
// The list readers have no handler: they throw DbError.
#include "db/db_connection.h"
#include "db/sql_literals.h"
#include "platform/money.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

class QSqlQuery;

// Counts; -1 (text value) and 0 on failure.
int SQLFILTER3(const QString &table, const QString &whereText, const QString &suffix = {});
int SQLFILTER(const QString &value, const QString &column, const QString &table, int operatorIndex,
              const QString &suffix = {});
int SQLFILTER(std::int32_t value, const QString &column, const QString &table, int operatorIndex,
              const QString &suffix = {});
// First column of the first row as fixed point; no row or failure gives 0.
// The integer key is used when it is 1 or more, else the text key. `ok`,
// where given, tells a failure (reported already) from a value of 0.
Fixed GetFieldValueR(const QString &table, const QString &keyColumn, const QString &textKey, std::int32_t intKey,
                     const QString &resultColumn, bool *ok = nullptr);
// The table's counter (the last id issued); no row or failure gives 0.
std::int32_t GetRecordIDValue(const QString &table);
// The two columns of the row whose key is the table's counter, as texts.
// On failure the out texts keep what they held.
void GetLastRecordInf(const QString &table, const QString &column1, const QString &column2, const QString &keyColumn,
                      QString &text1, QString &text2);
// Count with a where line of the caller's ("WHERE ..."); with
// `withCompany` the table gets the active company's suffix.
int RCRD_CNT(const QString &table, const QString &whereLine, bool withCompany);

// Statements; true when the statement ran. Where given, `rows` receives
// the number of rows the statement changed (-1 when it did not run), for
// callers that must tell "nothing matched" from success.
// The text of a statement without values: the program's own SQL only.
bool Update_SimpleSQL(const QString &statement);
// A statement with its values bound.
bool Update_SimpleSQL(const BoundStatement &statement, int *rows = nullptr);
// Values in the table's column order (or the order of the column list,
// written like " (recete_id,stok_id,miktar) "). With `duplicate` given, a
// row refused by a unique index is not reported but sets it: the caller
// tells the user as its own count would.
bool InsertSQL(const QList<SqlValue> &values, const QString &table, const QString &columnList = {},
               const QString &suffix = {}, int *rows = nullptr, bool *duplicate = nullptr);
// One "COLUMN=value" of an update; the column is the program's own name.
struct SqlPair {
    QString column;
    SqlValue value;
};
bool Update_SQL_(const QList<SqlPair> &pairs, const QString &table, const QString &keyColumn, std::int32_t keyValue,
                 const QString &suffix = {}, int *rows = nullptr, bool *duplicate = nullptr);
// Deleting nothing is success.
bool DELETE_RECORD_(const QString &table, std::int32_t keyValue, const QString &keyColumn,
                    const QString &suffix = {}, int *rows = nullptr);
bool DELETE_RECORD_(const QString &table, std::int32_t intValue, const QString &intColumn,
                    const QString &textColumn, const QString &textValue, int *rows = nullptr);

// Next id of a counted table in the company's RefTbl (the active company
// unless a suffix names another): increments and reads in one transaction
// (a savepoint inside a caller's transaction), creates a missing counter
// row; 0 on any failure.
std::int32_t GetRecID(const QString &table, const QString &suffix = {});
// The same on a given connection, without the failure path: 0 and `error`
// on failure. For callers that hold a connection of their own.
std::int32_t DrawRecordId(DbConnection &connection, const QString &table, const QString &companyCode,
                          QString *error);

// The items of one column ("value[second]" with a second column) of a
// company table, ordered by the column. Throws DbError.
QStringList ListItemsFromTable(const QString &table, const QString &column, const QString &secondColumn = {});
// Kind 1 fixed document numbers, kind 2 fixed counterparty codes of one
// direction (true = entries); any other kind gives none. Throws DbError.
QStringList GCListItems(bool giris, int kind);

// Helpers for code that runs its own statements on the program's connection.
namespace sqlrun {
// The open connection; throws DbError when there is none.
DbConnection &connection();
// The company a suffix names: the suffix, or ActiveCompanyCode when empty.
QString companyFor(const QString &suffix);
// Executes `text` forward-only on a query made on a connection's db();
// false and `error` on failure.
bool exec(QSqlQuery &query, const QString &text, QString *error);
// The same with values bound in order at the "?" marks.
bool execValues(QSqlQuery &query, const QString &text, const QVariantList &values, QString *error);
// The same with bound values for the named placeholders (":FNX" -> "FNX").
bool execBound(QSqlQuery &query, const QString &text, const QVariantMap &named, QString *error);
// Runs a statement prepared once on the program's connection with the
// positional values bound; null and `error` on failure. finish() it after
// reading, so it holds no read lock.
QSqlQuery *runPrepared(const QString &text, const QVariantList &values, QString *error);
// Binds `value` to a kept statement and runs it; null and `error` on failure
// (also when `q` is null: it could not be prepared).
QSqlQuery *runBound(QSqlQuery *q, const QVariant &value, QString *error);
// runPrepared for a hot lookup kept under `key` (DbConnection::prepared):
// `text()` builds the text only the first time on a connection.
template <class Text>
QSqlQuery *runKept(const DbConnection::StatementKey &key, Text text, const QVariant &value, QString *error)
{
    DbConnection *c = appdb::current();
    if (!c) {
        *error = QStringLiteral("Veri tabanı bağlantısı yok.");
        return nullptr;
    }
    return runBound(c->prepared(key, text, error), value, error);
}
// The value of a result column by name, whatever case the database gives
// names in; invalid when there is no such column.
QVariant field(const QSqlRecord &record, const QString &name);
QVariant field(const QSqlQuery &query, const QString &name);
// Fixed point of a float column (NULL gives 0).
Fixed fixedOf(const QVariant &value);
} // namespace sqlrun
