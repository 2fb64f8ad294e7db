#pragma once
// The statement texts of the shared SQL routines and stock lookups, built by
// pure functions so that each text can be checked on its own. `code` is the
// company code that becomes the table suffix; the routines check it first.
// Multi-line statements are joined with CR LF. A statement with a value
// comes as a BoundStatement: the text that runs with the value bound, and the
// text as log lines and the error window show it.
#include "db/sql_literals.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class SqlDialect;

namespace sqltext {

inline const QString kLineBreak = QStringLiteral("\r\n");

QString SQLFILTER3(const QString &table, const QString &where, const QString &code);
// With a dialect, op 2 (Like) is the dialect's LIKE, where a backslash is
// plain text on every database.
BoundStatement SQLFILTER(const QString &value, const QString &column, const QString &table, int op,
                         const QString &code, const SqlDialect *dialect = nullptr);
QString SQLFILTER(std::int32_t value, const QString &column, const QString &table, int op, const QString &code);
QString GetFieldValueR(const QString &table, const QString &keyColumn, const QString &textKey, std::int32_t intKey,
                       const QString &resultColumn, const QString &code);
BoundStatement GetRecordIDValue(const QString &table, const QString &code);
// The hot lookups run prepared once with the key bound at "?"; the text
// above is what they log and show.
QString GetFieldValueRPrepared(const QString &table, const QString &keyColumn, const QString &resultColumn,
                               const QString &code);
QString GetLastRecordInf(const QString &table, const QString &column1, const QString &column2,
                         const QString &keyColumn, std::int32_t counter, const QString &code);
// Without `withCompany` the table name is used as given (shared tables).
QString RCRD_CNT(const QString &table, const QString &whereLine, bool withCompany, const QString &code);
// The values and pairs are taken as given: literals for the shown text, "?"
// marks for the text that runs.
QString InsertSQL(const QStringList &values, const QString &table, const QString &columnList, const QString &code);
QString Update_SQL_(const QStringList &pairs, const QString &table, const QString &keyColumn, std::int32_t keyValue,
                    const QString &code);
QString DELETE_RECORD_1(const QString &table, std::int32_t keyValue, const QString &keyColumn, const QString &code);
BoundStatement DELETE_RECORD_2(const QString &table, std::int32_t intValue, const QString &intColumn,
                               const QString &textColumn, const QString &textValue, const QString &code);
QString DELETE_ALL_OF_TMP_TABLE(const QString &table);

// Record counter, with the counted name bound as :FNX.
QString SPRef(const QString &code);
QString USPRef(const QString &code);
QString NewRefRow(const QString &code);

QString FillItemsFromTable(const QString &table, const QString &column, const QString &secondColumn,
                           const QString &code);
// Kind 1 document numbers, kind 2 counterparty codes (bound :GTx); empty
// for any other kind.
QString FillGCList(int kind);

// Stock lookups.
QString BAR2STOKNO(const QString &code); // bound :BARX
BoundStatement GetStokValue(const QString &column, const QString &value, const QString &code);
BoundStatement GetStokFieldsAllOf(const QString &column, const QString &textValue, std::int32_t intValue,
                                  const QString &code);
QString GetStokHareketAllOf(std::int32_t id, const QString &code);
QString SQL_MIKTAR(const QString &stokKodu, const QString &code);
// A card's critical level, opening quantity and movement sums in one
// statement; `key` is the code's placeholder ("?") or, for the error
// window, its literal.
QString StockQuantity(const QString &key, const QString &code);
QString SQL_MIKTARPrepared(const QString &code);
// A zero quantity sum gives an average of 0, not a division error.
// The extra condition is the caller's own SQL, never a typed text.
BoundStatement GetStokHareketToplam(const QString &stokKodu, const QString &column, const QString &extraCondition,
                                    const QString &code);
BoundStatement GetStokSonHareket(const QString &stokKodu, const QString &direction, const QString &code);
BoundStatement GetStokEnuEnP(const QString &stokKodu, const QString &direction, const QString &code);

} // namespace sqltext
