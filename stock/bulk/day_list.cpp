#include "stock/bulk/day_list.h"

#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dialect.h"
#include "db/sql_routines.h"

#include <QSqlQuery>

namespace bulk {

namespace {

bool company(const QString &tag, QString *code)
{
    *code = ProgramGlobals::ActiveCompanyCode;
    if (isValidCompanyCode(*code))
        return true;
    ReportSqlFailure(tag, QStringLiteral("Geçersiz şirket kodu"), *code);
    return false;
}

} // namespace

bool readDay(const QDate &date, DayFilter filter, QVector<DayRow> &rows)
{
    rows.clear();
    QString c;
    if (!company(QStringLiteral("THIZLISTHAR"), &c))
        return false;
    QString text = QStringLiteral("SELECT GIZLI_NO, GIREN, CIKAN, FIYAT, TUTAR, KDV, ISKONTO, STOK_KODU, CINSI, "
                                  "ISLEMYAPILAN, ACIKLAMA1, EVRAKNO, ISLEMCINSI, KBLG_KOD, MREC, USATIS_SATIR_ID "
                                  "FROM stokhareketi_%1 WHERE TARIHI = ?")
                       .arg(c);
    if (filter == DayFilter::Entries)
        text += QStringLiteral(" AND GIREN <> 0");
    else if (filter == DayFilter::Exits)
        text += QStringLiteral(" AND CIKAN <> 0");
    text += QStringLiteral(" ORDER BY GIZLI_NO");
    QString error;
    QSqlQuery *q = sqlrun::runPrepared(text, {date}, &error);
    if (!q) {
        ReportSqlFailure(QStringLiteral("THIZLISTHAR"), error, text);
        return false;
    }
    while (q->next()) {
        DayRow r;
        r.id = static_cast<std::int32_t>(q->value(0).toLongLong());
        r.giren = sqlrun::fixedOf(q->value(1));
        r.cikan = sqlrun::fixedOf(q->value(2));
        r.fiyat = sqlrun::fixedOf(q->value(3));
        r.tutar = sqlrun::fixedOf(q->value(4));
        r.kdv = sqlrun::fixedOf(q->value(5));
        r.iskonto = sqlrun::fixedOf(q->value(6));
        r.stokKodu = q->value(7).toString();
        r.cinsi = q->value(8).toString();
        r.islemYapilan = q->value(9).toString();
        r.aciklama = q->value(10).toString();
        r.evrakNo = q->value(11).toString();
        r.islemCinsi = q->value(12).toString();
        r.kblgKod = q->value(13).toString().trimmed();
        r.mrec = !q->value(14).isNull() && q->value(14).toInt() != 0;
        r.partner = static_cast<std::int32_t>(q->value(15).toLongLong());
        rows << r;
    }
    q->finish();
    return true;
}

bool readDaySums(const QDate &date, DaySums &sums)
{
    sums = {};
    QString c;
    if (!company(QStringLiteral("SQL_FREE"), &c))
        return false;
    // Each amount becomes fixed point before it is added.
    const QString text =
        QStringLiteral("SELECT GIREN, CIKAN, TUTAR FROM stokhareketi_%1 WHERE TARIHI = ? AND (GIREN > 0 OR CIKAN > 0)")
            .arg(c);
    QString error;
    QSqlQuery *q = sqlrun::runPrepared(text, {date}, &error);
    if (!q) {
        ReportSqlFailure(QStringLiteral("SQL_FREE"), error, text);
        return false;
    }
    while (q->next()) {
        const Fixed amount = sqlrun::fixedOf(q->value(2));
        if (q->value(0).toDouble() > 0)
            sums.entries += amount;
        if (q->value(1).toDouble() > 0)
            sums.exits += amount;
    }
    q->finish();
    return true;
}

} // namespace bulk
