/*
 * Builds the SQL text of the shared routines: counts, single-value lookups, INSERT, UPDATE and
 * DELETE statements, the RefTbl counter statements, and stock card and movement queries on company
 * tables named table + "_" + code. A builder returns either a plain QString, where each value is a
 * literal or a "?" or named mark the caller binds, or a BoundStatement that carries bound values
 * alongside the matching shown text. Several lookups come as a literal form and a "Prepared" form
 * from one private builder, so a kept statement and its reported text differ only in the key. No
 * builder here checks a table, column or code.
 */
#include "db/sql_statements.h"

#include "db/sql_dialect.h"
#include "db/sql_literals.h"

namespace sqltext {

namespace {

// Example: table "stok" with code "A1" gives "stok_A1".
QString t(const QString &table, const QString &code)
{
    return table + u'_' + code;
}

// An integer key of 1 or more is written as a number; otherwise the text is quoted. This is the
// same choice keyValue makes, so the shown form matches the bound one.
QString keyLiteral(const QString &textKey, std::int32_t intKey)
{
    return intKey >= 1 ? IntToSQL(intKey) : QuotedStr(textKey);
}

SqlValue keyValue(const QString &textKey, std::int32_t intKey)
{
    return intKey >= 1 ? IntValue(intKey) : KeyValue(textKey);
}

// Shared by the literal and "?" forms, so the two texts are identical apart from the key.
QString getFieldValueR(const QString &table, const QString &keyColumn, const QString &key,
                       const QString &resultColumn, const QString &code)
{
    return QStringLiteral("SELECT  ") + resultColumn + QStringLiteral(" FROM ") + t(table, code) +
           QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = ") + key;
}

// The key is inserted as given: a quoted literal or "?". With no movements the sums are NULL in
// the single row they return.
QString sqlMiktar(const QString &key, const QString &code)
{
    return QStringLiteral("SELECT SUM(GIREN) AS GIREN_MIK, SUM(CIKAN) AS CIKAN_MIK") + kLineBreak +
           QStringLiteral("FROM stokhareketi_") + code + kLineBreak + QStringLiteral("WHERE STOK_KODU = ") + key;
}

} // namespace

QString SQLFILTER3(const QString &table, const QString &where, const QString &code)
{
    // The where text follows "WHERE " verbatim and carries no bound values.
    return QStringLiteral("SELECT COUNT(*) AS RECC FROM ") + t(table, code) + QStringLiteral(" WHERE ") + where;
}

// For operator 2 with a dialect, the dialect's LIKE form gets "?" in the text and the literal in
// the shown form, with one bound value. Otherwise the column and operator are followed by the
// value through operator<<, which adds a mark to the text and the literal to the shown form.
BoundStatement SQLFILTER(const QString &value, const QString &column, const QString &table, int op,
                         const QString &code, const SqlDialect *dialect)
{
    const SqlValue v = KeyValue(value);
    BoundStatement s(QStringLiteral("SELECT COUNT(*) AS RECC FROM ") + t(table, code) + QStringLiteral(" WHERE "));
    if (op == 2 && dialect)
        return s.append(dialect->like(column, QStringLiteral("?")), dialect->like(column, v.shown), {v.bound});
    return s << column + GetSQLOperator(op) << v;
}

QString SQLFILTER(std::int32_t value, const QString &column, const QString &table, int op, const QString &code)
{
    // The integer value is a literal, so the statement has no values to bind.
    return QStringLiteral("SELECT COUNT(*) AS RECC FROM ") + t(table, code) + QStringLiteral(" WHERE ") + column +
           GetSQLOperator(op) + IntToSQL(value);
}

QString GetFieldValueR(const QString &table, const QString &keyColumn, const QString &textKey, std::int32_t intKey,
                       const QString &resultColumn, const QString &code)
{
    return getFieldValueR(table, keyColumn, keyLiteral(textKey, intKey), resultColumn, code);
}

QString GetFieldValueRPrepared(const QString &table, const QString &keyColumn, const QString &resultColumn,
                               const QString &code)
{
    return getFieldValueR(table, keyColumn, QStringLiteral("?"), resultColumn, code);
}

BoundStatement GetRecordIDValue(const QString &table, const QString &code)
{
    // The table name is lower-cased, so the key matches the FNM that DrawRecordId increments and
    // creates.
    return BoundStatement(QStringLiteral("SELECT LRID FROM RefTbl_") + code + QStringLiteral(" Where FNM = "))
           << KeyValue(table.toLower());
}

QString GetLastRecordInf(const QString &table, const QString &column1, const QString &column2,
                         const QString &keyColumn, std::int32_t counter, const QString &code)
{
    // The counter is a literal, so the statement runs without values.
    return QStringLiteral("SELECT ") + column1 + QStringLiteral(", ") + column2 + QStringLiteral(" FROM ") +
           t(table, code) + QStringLiteral(" Where ") + keyColumn + QStringLiteral(" = ") + IntToSQL(counter);
}

QString RCRD_CNT(const QString &table, const QString &whereLine, bool withCompany, const QString &code)
{
    // With `withCompany` false the table name is used as given.
    QString s = QStringLiteral("SELECT count(*) as RECCNT FROM ") + (withCompany ? t(table, code) : table);
    // The where line goes on its own line; an empty one is left out, so all rows are counted.
    if (!whereLine.isEmpty())
        s += kLineBreak + whereLine;
    return s;
}

// Example with values a, b, c: the lines "INSERT INTO T_C" + columnList + " VALUES( ", "a,", "b,",
// "c" and ");" are joined by kLineBreak. columnList follows the table name directly, so it brings
// its own spaces and parentheses.
QString InsertSQL(const QStringList &values, const QString &table, const QString &columnList, const QString &code)
{
    QStringList lines;
    lines << QStringLiteral("INSERT INTO ") + t(table, code) + columnList + QStringLiteral(" VALUES( ");
    for (qsizetype i = 0; i < values.size(); ++i)
        lines << (i + 1 < values.size() ? values[i] + u',' : values[i]);
    lines << QStringLiteral(");");
    return lines.join(kLineBreak);
}

QString Update_SQL_(const QStringList &pairs, const QString &table, const QString &keyColumn, std::int32_t keyValue,
                    const QString &code)
{
    QStringList lines;
    lines << QStringLiteral("UPDATE ") + t(table, code) + QStringLiteral(" SET");
    for (qsizetype i = 0; i < pairs.size(); ++i)
        lines << (i + 1 < pairs.size() ? pairs[i] + u',' : pairs[i]);
    lines << QStringLiteral("Where ") + keyColumn + QStringLiteral(" = ") + IntToSQL(keyValue);
    return lines.join(kLineBreak);
}

QString DELETE_RECORD_1(const QString &table, std::int32_t keyValue, const QString &keyColumn, const QString &code)
{
    return QStringLiteral("delete from ") + t(table, code) + QStringLiteral(" where ") + keyColumn +
           QStringLiteral(" = ") + IntToSQL(keyValue);
}

BoundStatement DELETE_RECORD_2(const QString &table, std::int32_t intValue, const QString &intColumn,
                               const QString &textColumn, const QString &textValue, const QString &code)
{
    // The integer value and the text value are bound in this order, matching the two "?" marks.
    return BoundStatement(QStringLiteral("delete from ") + t(table, code) + QStringLiteral(" where (") + intColumn +
                          QStringLiteral(" = "))
           << IntValue(intValue) << QStringLiteral(") and ( ") + textColumn + u'=' << KeyValue(textValue)
           << QStringLiteral(")");
}

QString DELETE_ALL_OF_TMP_TABLE(const QString &table)
{
    // The table gets no company suffix.
    return QStringLiteral("delete from ") + table;
}

// All three counter statements use the named mark :FNX, which DrawRecordId fills by position.
QString SPRef(const QString &code)
{
    return QStringLiteral("Select LRID From RefTbl_") + code + kLineBreak + QStringLiteral("Where FNM = :FNX");
}

QString USPRef(const QString &code)
{
    return QStringLiteral("UPDATE RefTbl_") + code + QStringLiteral(" SET") + kLineBreak +
           QStringLiteral(" LRID = LRID + 1") + kLineBreak + QStringLiteral("Where FNM = :FNX");
}

QString NewRefRow(const QString &code)
{
    // A new counter row starts at 1, so the first id drawn for a table is 1.
    return QStringLiteral("INSERT INTO RefTbl_") + code + QStringLiteral(" (FNM, LRID) VALUES (:FNX, 1)");
}

// Rows are ordered by the first column only, even when a second column is read.
QString FillItemsFromTable(const QString &table, const QString &column, const QString &secondColumn,
                           const QString &code)
{
    QString cols = column;
    if (!secondColumn.isEmpty())
        cols += u',' + secondColumn;
    return QStringLiteral("Select ") + cols + QStringLiteral(" from ") + t(table, code) +
           QStringLiteral(" order by ") + column;
}

// Other kinds give an empty string, which GCListItems reads as "no list".
QString FillGCList(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("Select valx From evrakno_gc") + kLineBreak + QStringLiteral("Where giris = :GTx");
    case 2: return QStringLiteral("Select valx From smk_gc") + kLineBreak + QStringLiteral("Where giris = :GTx");
    default: return {};
    }
}

QString BAR2STOKNO(const QString &code)
{
    // Gives the stock code of the card whose barcode row matches the value bound at :BARX, joined
    // on OTOSN.
    const QString cards = t(QStringLiteral("anastokgirisi"), code);
    const QString bars = t(QStringLiteral("anastokgirisi_bar"), code);
    return QStringLiteral("SELECT %1.STOK_KODU").arg(cards) + kLineBreak +
           QStringLiteral("FROM %1 INNER JOIN %2 ON %1.OTOSN = %2.OTOSN").arg(cards, bars) + kLineBreak +
           QStringLiteral("WHERE %1.DUDODENO = :BARX").arg(bars);
}

BoundStatement GetStokValue(const QString &column, const QString &value, const QString &code)
{
    // The lookup value is bound, while the column name goes into the text as given.
    return BoundStatement(QStringLiteral("SELECT OTOSN,STOK_KODU,CINSI,FIYAT1,FIYAT2,FIYAT3,FIYAT4,BIRIMI,KDV,ISKONTO "
                                         "FROM anastokgirisi_") +
                          code + QStringLiteral(" where ") + column + QStringLiteral(" = "))
           << KeyValue(value);
}

BoundStatement GetStokFieldsAllOf(const QString &column, const QString &textValue, std::int32_t intValue,
                                  const QString &code)
{
    // keyValue binds an integer for an integer key of 1 or more, otherwise the text.
    return BoundStatement(QStringLiteral("SELECT OTOSN, STOK_KODU, CINSI, BIRIMI, SINIFI, GRUBU, ACIKLAMA1, ACIKLAMA2, "
                                         "ACIKLAMA3, FIYAT1, FIYAT2, FIYAT3, FIYAT4, KRITIK, KDV, ISKONTO, RESADI, "
                                         "OZELKOD1, OZELKOD2, YILB_MIK, YILB_TUT, RAFNO, GOZNO FROM AnaStokgirisi_") +
                          code + QStringLiteral(" where ") + column + QStringLiteral(" = "))
           << keyValue(textValue, intValue);
}

QString GetStokHareketAllOf(std::int32_t id, const QString &code)
{
    // The id is an integer literal.
    return QStringLiteral("SELECT * FROM stokhareketi_") + code + QStringLiteral(" where GIZLI_NO = ") +
           IntToSQL(id);
}

QString StockQuantity(const QString &key, const QString &code)
{
    // The sums give one row whether or not the code moved; the card joins
    // it for its critical level and opening quantity.
    return QStringLiteral("SELECT c.KRITIK, c.YILB_MIK, s.GIREN_MIK, s.CIKAN_MIK FROM (") + sqlMiktar(key, code) +
           QStringLiteral(") s LEFT JOIN anastokgirisi_") + code + QStringLiteral(" c ON c.STOK_KODU = ") + key;
}

QString SQL_MIKTAR(const QString &stokKodu, const QString &code)
{
    // The stock code is quoted with apostrophes doubled, for the shown or literal form.
    return sqlMiktar(QuotedStr(stokKodu), code);
}

QString SQL_MIKTARPrepared(const QString &code)
{
    // The "?" form for a kept statement; one value binds the stock code.
    return sqlMiktar(QStringLiteral("?"), code);
}

BoundStatement GetStokHareketToplam(const QString &stokKodu, const QString &column, const QString &extraCondition,
                                    const QString &code)
{
    // GCO is the TUTAR sum divided by the column sum; NULLIF makes it NULL instead of dividing by
    // zero. extraCondition is appended after the closing parenthesis as given, so it brings its
    // own leading " and ...".
    return BoundStatement(QStringLiteral("select SUM(%1) AS GC, SUM(TUTAR) AS GCT, SUM(TUTAR) / NULLIF(SUM(%1), 0) AS "
                                         "GCO, COUNT(*) AS ROWC from stokhareketi_")
                              .arg(column) +
                          code + kLineBreak + QStringLiteral("Where (STOK_KODU = "))
           << KeyValue(stokKodu) << QStringLiteral(") and ( ") + column + QStringLiteral(" <> 0 )") + extraCondition;
}

BoundStatement GetStokSonHareket(const QString &stokKodu, const QString &direction, const QString &code)
{
    // The stock code is bound twice, in order: once for the outer filter and once for the
    // subquery. The subquery picks the latest TARIHI among this direction's movements, and every
    // movement on that date is returned.
    return BoundStatement(QStringLiteral("SELECT STOK_KODU,GIREN,CIKAN,TARIHI,FIYAT,TUTAR FROM stokhareketi_") + code +
                          kLineBreak + QStringLiteral("WHERE (STOK_KODU = "))
           << KeyValue(stokKodu)
           << QStringLiteral(") AND (") + direction + QStringLiteral(">0) AND TARIHI = (") + kLineBreak +
                  QStringLiteral("SELECT MAX(TARIHI) AS TAR FROM stokhareketi_") + code +
                  QStringLiteral(" WHERE STOK_KODU = ")
           << KeyValue(stokKodu) << QStringLiteral(" AND ") + direction + QStringLiteral(" > 0 )");
}

BoundStatement GetStokEnuEnP(const QString &stokKodu, const QString &direction, const QString &code)
{
    // Gives the highest and lowest TUTAR among the code's movements where the direction column is
    // non-zero.
    return BoundStatement(QStringLiteral("SELECT MAX(TUTAR) AS ENYTUT, MIN(TUTAR) AS ENDTUT FROM stokhareketi_") +
                          code + kLineBreak + QStringLiteral("WHERE (") + direction +
                          QStringLiteral(" <> 0) AND ( STOK_KODU = "))
           << KeyValue(stokKodu) << QStringLiteral(" )");
}

} // namespace sqltext
