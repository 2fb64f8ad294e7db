/*
 * Reads stock cards and stock movements of the active company and copies their columns into the
 * caller's records. Every entry point first gets the company code in one of two ways:
 * activeCompany reports a failure and returns a default, while checkedCompany throws DbError.
 * Running a statement splits the same way: lookup reports a failure and mustRun throws it. The
 * barcode and quantity lookups go through sqlrun's kept or prepared queries, and the others build
 * a BoundStatement from sqltext on each call. Columns are read by position, so the column order of
 * each statement text and the order of the reads here must match.
 */
#include "db/stock_lookups.h"

#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "db/sql_statements.h"

#include <QSqlQuery>

#include <cmath>

using sqlrun::fixedOf;

namespace {

// The active company, or a failure report when its code is not valid.
bool activeCompany(const QString &tag, QString *code, const QString &shown = {})
{
    *code = ProgramGlobals::ActiveCompanyCode;
    // The code is checked before any statement is built, because it becomes part of the table
    // names.
    if (isValidCompanyCode(*code))
        return true;
    // The failure shows `shown` when it is given, so a barcode lookup shows the barcode and not
    // the company code.
    ReportSqlFailure(tag, QStringLiteral("Geçersiz şirket kodu"), shown.isEmpty() ? *code : shown);
    return false;
}

// Runs a lookup with its values bound; on failure the common failure path
// with the statement as shown, and false.
bool lookup(QSqlQuery &q, const QString &tag, const BoundStatement &s)
{
    // With no connection, q is left as it came in and the error window gets a fixed message.
    QString error;
    DbConnection *c = appdb::current();
    if (!c) {
        error = QStringLiteral("Veri tabanı bağlantısı yok.");
    } else {
        // Callers pass a default-constructed query, so it is replaced by one on the current
        // connection before it runs.
        q = QSqlQuery(c->db());
        if (sqlrun::execValues(q, s.text, s.values, &error))
            return true;
        // The failed query's result is released before the failure is reported, so the caller
        // never reads from it.
        q.finish();
    }
    ReportSqlFailure(tag, error, s.shown);
    return false;
}

// A statement whose failure reaches the caller.
QSqlQuery mustRun(const BoundStatement &s)
{
    // The query is returned by value, positioned before its first row.
    QSqlQuery q(sqlrun::connection().db());
    QString error;
    if (!sqlrun::execValues(q, s.text, s.values, &error))
        throw DbError(error, s.shown);
    return q;
}

QString checkedCompany()
{
    // This is the throwing counterpart of activeCompany, for the lookups that hand their failures
    // to the caller.
    const QString code = ProgramGlobals::ActiveCompanyCode;
    if (!isValidCompanyCode(code))
        throw DbError(QStringLiteral("Geçersiz şirket kodu"), code);
    return code;
}

bool flag(const QVariant &v)
{
    // NULL and 0 give false, and any other integer gives true.
    return !v.isNull() && v.toInt() != 0;
}

std::int32_t int32(const QVariant &v)
{
    // The value is read through toLongLong so that integer columns of any width convert, and then
    // it is narrowed to 32 bits.
    return static_cast<std::int32_t>(v.toLongLong());
}

} // namespace

QString GetBar2StokNo(const QString &barcode, bool *failed)
{
    const QString tag = QStringLiteral("GetBar2StokNo");
    // *failed is set first so that every early return counts as a failure; it is cleared only
    // after a successful read.
    if (failed)
        *failed = true;
    QString code;
    if (!activeCompany(tag, &code, barcode))
        return {};
    // The barcode is a bound parameter; the log shows the barcode itself.
    QString error;
    // The key of the kept query holds the company code as well as the statement name, because the
    // text differs by table suffix.
    QSqlQuery *q = sqlrun::runKept({QStringLiteral("BAR2STOKNO"), code}, [&] { return sqltext::BAR2STOKNO(code); },
                                   barcode, &error);
    if (!q) {
        ReportSqlFailure(tag, error, barcode);
        return {};
    }
    // A missing row gives an empty code with *failed false, which is how an unknown barcode
    // differs from a failed read.
    const QString stokKodu = q->next() ? q->value(0).toString() : QString();
    // The kept query's result is freed before it is used again.
    q->finish();
    if (failed)
        *failed = false;
    return stokKodu;
}

void GetStokValue(const QString &column, const QString &value, TStokValue &record, int priceIndex)
{
    // checkedCompany runs before the statement is built, so a bad code throws and the record is
    // left untouched.
    QSqlQuery q = mustRun(sqltext::GetStokValue(column, value, checkedCompany()));
    // MIKTAR is saved across the reset because this lookup does not read the quantity.
    const Fixed miktar = record.MIKTAR;
    record = TStokValue{};
    record.MIKTAR = miktar;
    if (!q.next())
        return;
    // Columns: OTOSN, STOK_KODU, CINSI, FIYAT1..FIYAT4, BIRIMI, KDV, ISKONTO.
    record.OTOSN = int32(q.value(0));
    record.STOK_KODU = q.value(1).toString();
    record.CINSI = q.value(2).toString();
    // priceIndex picks one of the columns FIYAT1 to FIYAT4 at positions 3 to 6. For example, index
    // 2 reads column 5 (FIYAT3), and index 7 falls back to 0 and reads column 3 (FIYAT1).
    const int price = (priceIndex >= 0 && priceIndex <= 3) ? priceIndex : 0;
    record.FIYAT1 = fixedOf(q.value(3 + price));
    record.BIRIMI = q.value(7).toString();
    record.KDV = fixedOf(q.value(8));
    record.ISKONTO = fixedOf(q.value(9));
}

bool GetStokFieldsAllOf(const QString &column, const QString &textValue, std::int32_t intValue,
                        TStokValueAllOf &record)
{
    const QString tag = QStringLiteral("GetStokFieldsAllOf");
    QString code;
    if (!activeCompany(tag, &code))
        return false;
    QSqlQuery q;
    // A failure has already been reported by lookup, and no matching row returns false without a
    // report. In both cases the record is untouched.
    if (!lookup(q, tag, sqltext::GetStokFieldsAllOf(column, textValue, intValue, code)) || !q.next())
        return false;
    TStokValueAllOf r;
    // Each read advances i, so the order of these reads follows the statement's column order.
    int i = 0;
    const auto text = [&] { return q.value(i++).toString(); };
    const auto fixed = [&] { return fixedOf(q.value(i++)); };
    r.OTOSN = int32(q.value(i++));
    r.STOK_KODU = text();
    r.CINSI = text();
    r.BIRIMI = text();
    r.SINIFI = text();
    r.GRUBU = text();
    r.ACIKLAMA1 = text();
    r.ACIKLAMA2 = text();
    r.ACIKLAMA3 = text();
    r.FIYAT1 = fixed();
    r.FIYAT2 = fixed();
    r.FIYAT3 = fixed();
    r.FIYAT4 = fixed();
    r.KRITIK = fixed();
    r.KDV = fixed();
    r.ISKONTO = fixed();
    r.RESADI = text();
    r.OZELKOD1 = text();
    r.OZELKOD2 = text();
    r.YILB_MIK = fixed();
    r.YILB_TUT = fixed();
    r.RAFNO = text();
    r.GOZNO = text();
    // The record is assigned only after every column has been read, so a caller never sees a
    // half-filled record.
    record = r;
    return true;
}

bool GetStokHareketAllOf(std::int32_t id, TStokHareketAllOf &record)
{
    const QString tag = QStringLiteral("GetStokHareketAllOf");
    QString code;
    if (!activeCompany(tag, &code))
        return false;
    QSqlQuery q;
    // The id is part of the text itself, so this statement carries no bound values.
    if (!lookup(q, tag, BoundStatement(sqltext::GetStokHareketAllOf(id, code))) || !q.next())
        return false;
    // By position: the table's column order is the record's field order.
    TStokHareketAllOf r;
    r.GIZLI_NO = int32(q.value(0));
    r.STOK_KODU = q.value(1).toString();
    r.CINSI = q.value(2).toString();
    r.TARIHI = q.value(3).toDate();
    r.ISLEMYAPILAN = q.value(4).toString();
    r.ACIKLAMA1 = q.value(5).toString();
    r.EVRAKNO = q.value(6).toString();
    r.GIREN = fixedOf(q.value(7));
    r.CIKAN = fixedOf(q.value(8));
    r.FIYAT = fixedOf(q.value(9));
    r.TUTAR = fixedOf(q.value(10));
    r.ISKONTO = fixedOf(q.value(11));
    r.KDV = fixedOf(q.value(12));
    r.ISLEMCINSI = q.value(13).toString();
    r.OZELNO = q.value(14).toString();
    r.ISK_TUT = fixedOf(q.value(15));
    r.KDV_TUT = fixedOf(q.value(16));
    r.KAYNAK = q.value(17).toString();
    r.KOD1 = q.value(18).toString();
    r.KOD2 = int32(q.value(19));
    r.NORMAL_DEGIL = flag(q.value(20));
    r.BIRIMI = q.value(21).toString();
    r.USATIS_SATIR_ID = int32(q.value(22));
    r.MREC = flag(q.value(23));
    r.KBLG_KOD = q.value(24).toString();
    record = r;
    return true;
}

void GetStokMiktar(const QString &stokKodu, Fixed &quantity, Fixed &critical)
{
    const QString code = checkedCompany();
    QString error;
    // The text has two "?" marks for the stock code, so the code is bound twice.
    QSqlQuery *q = sqlrun::runPrepared(sqltext::StockQuantity(QStringLiteral("?"), code), {stokKodu, stokKodu}, &error);
    if (!q)
        throw DbError(error, sqltext::StockQuantity(QuotedStr(stokKodu), code));
    // With no row, the quantity and the critical level both come out as 0.
    Fixed opening = 0;
    double in = 0, out = 0;
    critical = 0;
    if (q->next()) {
        critical = sqlrun::fixedOf(q->value(0));
        opening = sqlrun::fixedOf(q->value(1));
        in = q->value(2).toDouble();
        out = q->value(3).toDouble();
    }
    q->finish();
    // One rounding of the whole sum, as the balance is defined.
    quantity = static_cast<Fixed>(std::nearbyint(in * kFixedScale + static_cast<double>(opening) - out * kFixedScale));
}

void GetStokHareketToplam(Fixed &quantitySum, Fixed &amountSum, Fixed &averagePrice, int &rowCount,
                          const QString &stokKodu, const QString &column, const QString &extraCondition)
{
    QSqlQuery q = mustRun(sqltext::GetStokHareketToplam(stokKodu, column, extraCondition, checkedCompany()));
    // The outputs are reset only after the statement has run, so a throw leaves them as they were
    // and a missing row leaves zeros.
    quantitySum = amountSum = averagePrice = 0;
    rowCount = 0;
    if (!q.next())
        return;
    quantitySum = fixedOf(q.value(0));
    amountSum = fixedOf(q.value(1));
    averagePrice = fixedOf(q.value(2));
    rowCount = static_cast<int>(q.value(3).toLongLong());
}

void GetStokSonHareket(const QString &stokKodu, TStokSonHareketValue &record)
{
    const QString tag = QStringLiteral("GetStokSonHareket");
    QString code;
    if (!activeCompany(tag, &code))
        return;
    // There are two passes, entries first and then exits, each with its own query. If the exit
    // query fails, the entry fields already written are kept and the exit fields are left as they
    // were.
    for (const bool entries : {true, false}) {
        const QString direction = entries ? QStringLiteral("GIREN") : QStringLiteral("CIKAN");
        QSqlQuery q;
        if (!lookup(q, tag, sqltext::GetStokSonHareket(stokKodu, direction, code)))
            return;
        QDate date;
        // With no movement in a direction, that direction gets a null date and zeros.
        Fixed amount = 0, price = 0, qty = 0;
        // Columns: STOK_KODU, GIREN, CIKAN, TARIHI, FIYAT, TUTAR.
        if (q.next()) {
            date = q.value(3).toDate();
            amount = fixedOf(q.value(5));
            price = fixedOf(q.value(4));
            // The quantity comes from GIREN (column 1) for entries and from CIKAN (column 2) for
            // exits.
            qty = fixedOf(q.value(entries ? 1 : 2));
        }
        if (entries) {
            record.InDate = date;
            record.InAmount = amount;
            record.InPrice = price;
            record.InQuantity = qty;
        } else {
            record.OutDate = date;
            record.OutAmount = amount;
            record.OutPrice = price;
            record.OutQuantity = qty;
        }
    }
}

void GetStokEnuEnP(const QString &stokKodu, TStokEnuEnPValue &record)
{
    const QString tag = QStringLiteral("GetStokEnuEnP");
    QString code;
    if (!activeCompany(tag, &code))
        return;
    for (const bool entries : {true, false}) {
        QSqlQuery q;
        const QString direction = entries ? QStringLiteral("GIREN") : QStringLiteral("CIKAN");
        if (!lookup(q, tag, sqltext::GetStokEnuEnP(stokKodu, direction, code)))
            return;
        Fixed largest = 0, smallest = 0;
        if (q.next()) {
            largest = fixedOf(q.value(0));
            smallest = fixedOf(q.value(1));
        }
        (entries ? record.MaxIn : record.MaxOut) = largest;
        (entries ? record.MinIn : record.MinOut) = smallest;
    }
}
