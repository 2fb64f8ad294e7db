/*
 * Builds the SQL for one day's stock movements of the active company, reads rows of that list, and
 * reads the day's entry and exit sums. dayStatement returns two statement lines: the select, with
 * an optional direction condition, and then the order. The caller opens them with :TARIHI bound,
 * and dayRowOf reads the opened list by column position, so the select's column order and
 * dayRowOf's indices must stay in step. readDaySums runs its own prepared query. Both builders
 * check the active company code first, because that code is put into the table name.
 */
#include "stock/bulk/day_list.h"

#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_dialect.h"
#include "db/sql_routines.h"

#include <QSqlQuery>

#include <cmath>

namespace bulk {

namespace {

// Copies the active company code into *code even when it is invalid; an invalid code is reported
// under tag and returns false, so the caller builds no statement from it.
bool company(const QString &tag, QString *code)
{
    *code = ProgramGlobals::ActiveCompanyCode;
    if (isValidCompanyCode(*code))
        return true;
    ReportSqlFailure(tag, QStringLiteral("Geçersiz şirket kodu"), *code);
    return false;
}

} // namespace

QStringList dayStatement(DayFilter filter)
{
    QString c;
    if (!company(QStringLiteral("THIZLISTHAR"), &c))
        return {};
    // The first twelve columns are the ones the grid shows (kDayGridColumns). GIZLI_NO, KBLG_KOD,
    // MREC and USATIS_SATIR_ID follow, and DayGridModel hides them.
    QString select = QStringLiteral("SELECT GIREN, CIKAN, FIYAT, TUTAR, STOK_KODU, CINSI, ISLEMYAPILAN, ACIKLAMA1, "
                                    "EVRAKNO, KDV, ISKONTO, ISLEMCINSI, GIZLI_NO, KBLG_KOD, MREC, USATIS_SATIR_ID "
                                    "FROM stokhareketi_%1 WHERE TARIHI = :TARIHI")
                         .arg(c);
    if (filter == DayFilter::Entries)
        select += QStringLiteral(" AND GIREN <> 0");
    else if (filter == DayFilter::Exits)
        select += QStringLiteral(" AND CIKAN <> 0");
    return {select, QStringLiteral("ORDER BY GIZLI_NO")};
}

DayRow dayRowOf(const SqlDataSet &list, int row)
{
    // The indices follow the select's column order: 0 is GIREN and 12 is GIZLI_NO, which becomes
    // the row id.
    const auto v = [&](int column) { return list.value(row, column); };
    DayRow r;
    r.giren = sqlrun::fixedOf(v(0));
    r.cikan = sqlrun::fixedOf(v(1));
    r.fiyat = sqlrun::fixedOf(v(2));
    r.tutar = sqlrun::fixedOf(v(3));
    r.stokKodu = v(4).toString();
    r.cinsi = v(5).toString();
    r.islemYapilan = v(6).toString();
    r.aciklama = v(7).toString();
    r.evrakNo = v(8).toString();
    r.kdv = sqlrun::fixedOf(v(9));
    r.iskonto = sqlrun::fixedOf(v(10));
    r.islemCinsi = v(11).toString();
    r.id = static_cast<std::int32_t>(v(12).toLongLong());
    r.kblgKod = v(13).toString().trimmed();
    // A null MREC reads as false, and any nonzero value reads as true.
    r.mrec = !v(14).isNull() && v(14).toInt() != 0;
    r.partner = static_cast<std::int32_t>(v(15).toLongLong());
    return r;
}

bool readDaySums(const QDate &date, DaySums &sums)
{
    // Reset first, so a failed read leaves both sums at zero.
    sums = {};
    QString c;
    if (!company(QStringLiteral("SQL_FREE"), &c))
        return false;
    // Summed by the database, each amount in fixed point first, rounded half
    // to even as the program rounds (ROUND alone takes halves away from zero
    // on SQLite), so the sums are those of adding the rows one by one.
    const QString fixed =
        QStringLiteral("CASE WHEN ABS(TUTAR * 10000 - ROUND(TUTAR * 10000)) = 0.5 THEN 2 * ROUND(TUTAR * 10000 / 2) "
                       "ELSE ROUND(TUTAR * 10000) END");
    // A row counts toward entries only with GIREN > 0 and toward exits only with CIKAN > 0. With
    // no matching rows, both SUMs come back NULL.
    const QString text = QStringLiteral("SELECT SUM(CASE WHEN GIREN > 0 THEN %2 ELSE 0 END), "
                                        "SUM(CASE WHEN CIKAN > 0 THEN %2 ELSE 0 END) FROM stokhareketi_%1 "
                                        "WHERE TARIHI = ? AND (GIREN > 0 OR CIKAN > 0)")
                             .arg(c, fixed);
    QString error;
    QSqlQuery *q = sqlrun::runPrepared(text, {date}, &error);
    if (!q) {
        ReportSqlFailure(QStringLiteral("SQL_FREE"), error, text);
        return false;
    }
    // NULL reads as 0. The values are already in fixed-point units, so llround only drops floating
    // noise. Example: TUTAR 0.00005 gives 0.5, which takes the even branch, and 2*ROUND(0.25) = 0;
    // TUTAR 0.00015 gives 1.5, and 2*ROUND(0.75) = 2.
    const auto scaled = [](const QVariant &v) -> Fixed {
        return v.isNull() ? 0 : static_cast<Fixed>(std::llround(v.toDouble()));
    };
    if (q->next()) {
        sums.entries = scaled(q->value(0));
        sums.exits = scaled(q->value(1));
    }
    q->finish();
    return true;
}

} // namespace bulk
