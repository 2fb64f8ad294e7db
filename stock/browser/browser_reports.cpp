#include "stock/browser/browser_reports.h"

#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "platform/turkish_text.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

using sqlrun::fixedOf;

std::vector<ListCard> ListCards(const SqlDataSet &list)
{
    std::vector<ListCard> cards;
    const int rows = list.rowCount();
    cards.reserve(size_t(rows));
    if (rows == 0)
        return cards;
    const QSqlRecord head = list.columns();
    const auto at = [&](const char *name) { return head.indexOf(QString::fromLatin1(name)); };
    const int otosn = at("OTOSN"), kod = at("STOK_KODU"), cinsi = at("CINSI"), birimi = at("BIRIMI"),
              aciklama = at("ACIKLAMA1"), yilbMik = at("YILB_MIK"), yilbTut = at("YILB_TUT"), kritik = at("KRITIK");
    const int fiyat[4] = {at("FIYAT1"), at("FIYAT2"), at("FIYAT3"), at("FIYAT4")};
    for (int row = 0; row < rows; ++row) {
        const auto text = [&](int i) { return i < 0 ? QString() : list.value(row, i).toString(); };
        const auto fixed = [&](int i) { return i < 0 ? Fixed(0) : fixedOf(list.value(row, i)); };
        ListCard c;
        c.OTOSN = otosn < 0 ? 0 : list.value(row, otosn).toInt();
        c.STOK_KODU = text(kod);
        c.CINSI = text(cinsi);
        c.BIRIMI = text(birimi);
        c.ACIKLAMA1 = text(aciklama);
        for (int p = 0; p < 4; ++p)
            c.FIYAT[size_t(p)] = fixed(fiyat[p]);
        c.YILB_MIK = fixed(yilbMik);
        c.YILB_TUT = fixed(yilbTut);
        c.KRITIK = fixed(kritik);
        cards.push_back(c);
    }
    return cards;
}

QString ReportDateCondition(bool on, const QDate &start, const QDate &end)
{
    if (!on)
        return {};
    return QStringLiteral(" and ( TARIHI BETWEEN ") + DateToSQL(start) + QStringLiteral(" AND ") + DateToSQL(end) +
           u')';
}

namespace {

QString companyCode()
{
    return ProgramGlobals::ActiveCompanyCode;
}

// Runs a report statement forward-only; a failure takes the failure path.
bool runReport(QSqlQuery &q, const QString &tag, const QString &statement)
{
    DbConnection *c = appdb::current();
    if (!c) {
        ReportSqlFailure(tag, QStringLiteral("Veri tabanı bağlantısı yok."), statement);
        return false;
    }
    if (!isValidCompanyCode(companyCode())) {
        ReportSqlFailure(tag, QStringLiteral("Geçersiz şirket kodu: ") + companyCode(), statement);
        return false;
    }
    q = QSqlQuery(c->db());
    QString error;
    if (sqlrun::exec(q, statement, &error))
        return true;
    ReportSqlFailure(tag, error, statement);
    return false;
}

} // namespace

QString MovementSumsStatement(const QString &code, bool dateRange, const QDate &start, const QDate &end)
{
    QString where;
    if (dateRange) {
        // The code's covering index serves the range and the grouping; the
        // date's index would leave the grouping to a sort.
        const QString column = appdb::current() ? appdb::current()->dialect().withoutIndex(QStringLiteral("TARIHI"))
                                                : QStringLiteral("TARIHI");
        where = QStringLiteral(" WHERE ( ") + column + QStringLiteral(" BETWEEN ") + DateToSQL(start) +
                QStringLiteral(" AND ") + DateToSQL(end) + u')';
    }
    return QStringLiteral("SELECT STOK_KODU, SUM(GIREN) AS GMIK, "
                          "SUM(CASE WHEN GIREN <> 0 THEN TUTAR ELSE 0 END) AS GTUT, SUM(CIKAN) AS CMIK, "
                          "SUM(CASE WHEN CIKAN <> 0 THEN TUTAR ELSE 0 END) AS CTUT FROM stokhareketi_") +
           code + where + QStringLiteral(" GROUP BY STOK_KODU");
}

bool ReadMovementSums(QHash<QString, MovementSums> &sums, bool dateRange, const QDate &start, const QDate &end)
{
    sums.clear();
    QSqlQuery q;
    if (!runReport(q, QStringLiteral("BakiyeRaporu"), MovementSumsStatement(companyCode(), dateRange, start, end)))
        return false;
    while (q.next())
        sums.insert(q.value(0).toString(),
                    {fixedOf(q.value(1)), fixedOf(q.value(2)), fixedOf(q.value(3)), fixedOf(q.value(4))});
    return true;
}

std::vector<BalanceRow> BalanceRows(const std::vector<ListCard> &cards, const QHash<QString, MovementSums> &sums,
                                    const BalanceOptions &o)
{
    std::vector<BalanceRow> rows;
    rows.reserve(cards.size());
    for (const ListCard &c : cards) {
        const MovementSums s = sums.value(c.STOK_KODU);
        BalanceRow r;
        r.DEVIRMIK = o.yearStart ? c.YILB_MIK : 0;
        r.DEVIRTUT = o.yearStart ? c.YILB_TUT : 0;
        Fixed carryAverage = 0;
        if (o.tag == kBalanceCurrent && o.carryAverage && c.YILB_TUT > 0 && c.YILB_MIK > 0)
            carryAverage = fixedDiv(c.YILB_TUT, c.YILB_MIK);
        r.GIREN = s.inQty;
        r.CIKAN = s.outQty;
        r.GTOPLAM = s.inAmount;
        r.CTOPLAM = s.outAmount;
        // Averages only for the report that shows them; no quantity gives 0.
        if (o.tag == kBalanceCurrent) {
            r.GI_ORT_FIY = fixedDiv(s.inAmount, s.inQty) + carryAverage;
            r.CI_ORT_FIY = fixedDiv(s.outAmount, s.outQty);
        }
        r.BAKIYE = r.DEVIRMIK + s.inQty - s.outQty;
        if (o.tag == kBalanceValue)
            r.FIYAT = c.FIYAT[size_t(std::clamp(o.priceIndex, 0, 3))];
        r.KIRITIK = c.KRITIK;
        r.STOKKODU = c.STOK_KODU;
        r.STOKADI = c.CINSI;
        r.BIRIMI = c.BIRIMI;
        r.ACIKLAMA1 = c.ACIKLAMA1;
        r.FIYATN = c.FIYAT;
        if (o.tag == kBalanceCritical && r.BAKIYE > c.KRITIK + o.criticalMargin)
            continue;
        if (!o.zeroRows && (o.tag == kBalanceOutgoing ? r.CIKAN <= 0 : r.BAKIYE <= 0))
            continue;
        rows.push_back(std::move(r));
    }
    return rows;
}

namespace {

// The date condition of the profit statements; like the sums, a range goes
// through the code's covering index.
QString profitRange(bool dateRange, const QDate &start, const QDate &end)
{
    if (!dateRange)
        return {};
    const QString column = appdb::current() ? appdb::current()->dialect().withoutIndex(QStringLiteral("TARIHI"))
                                            : QStringLiteral("TARIHI");
    return QStringLiteral(" AND (") + column + QStringLiteral(" BETWEEN ") + DateToSQL(start) +
           QStringLiteral(" AND ") + DateToSQL(end) + u')';
}

// A price in ten-thousandths, as the program's fixed point holds it.
Fixed scaledOf(const QVariant &v)
{
    if (v.isNull())
        return 0;
    return v.typeId() == QMetaType::Double ? std::llround(v.toDouble()) : v.toLongLong();
}

} // namespace

QString ProfitStatement(const QString &code, bool dateRange, const QDate &start, const QDate &end)
{
    // An exit of a whole quantity adds price × quantity exactly, so those
    // are summed by the database in ten-thousandths; exits of a fraction
    // round their products one by one and are only counted here.
    const QString table = QStringLiteral("stokhareketi_") + code;
    return QStringLiteral("SELECT s.STOK_KODU, s.TAMMIK, s.TAMCIRO, s.KESIRLI, h.CINSI FROM "
                          "(SELECT STOK_KODU, SUM(CASE WHEN CIKAN = ROUND(CIKAN) THEN CIKAN ELSE 0 END) AS TAMMIK, "
                          "SUM(CASE WHEN CIKAN = ROUND(CIKAN) THEN CAST(ROUND(FIYAT * 10000) AS BIGINT) * "
                          "CAST(CIKAN AS BIGINT) ELSE 0 END) AS TAMCIRO, "
                          "COUNT(CASE WHEN CIKAN <> ROUND(CIKAN) THEN 1 END) AS KESIRLI, "
                          "MAX(GIZLI_NO) AS SON FROM ") +
           table + QStringLiteral(" WHERE (CIKAN <> 0)") + profitRange(dateRange, start, end) +
           QStringLiteral(" GROUP BY STOK_KODU) s JOIN ") + table + QStringLiteral(" h ON h.GIZLI_NO = s.SON");
}

QString FractionalExitsStatement(const QString &code, bool dateRange, const QDate &start, const QDate &end)
{
    return QStringLiteral("SELECT STOK_KODU, FIYAT, CIKAN FROM stokhareketi_") + code +
           QStringLiteral(" WHERE (CIKAN <> 0) AND (CIKAN <> ROUND(CIKAN))") + profitRange(dateRange, start, end);
}

bool ProfitRows(const std::vector<ListCard> &cards, int purchasePriceIndex, bool dateRange, const QDate &start,
                const QDate &end, std::vector<BalanceRow> &rows)
{
    rows.clear();
    struct Whole {
        std::int64_t qty = 0; // the whole quantities' sum
        Fixed turnover = 0;
        QString lastName;
    };
    struct Fraction {
        Fixed price, qty;
    };
    QHash<QString, Whole> whole;
    whole.reserve(qsizetype(cards.size()));
    QHash<QString, std::vector<Fraction>> fractions;
    std::int64_t fractional = 0;
    rows.reserve(cards.size());
    {
        QSqlQuery q;
        if (!runReport(q, QStringLiteral("KarZararRaporu"), ProfitStatement(companyCode(), dateRange, start, end)))
            return false;
        while (q.next()) {
            whole.insert(q.value(0).toString(),
                         {std::llround(q.value(1).toDouble()), scaledOf(q.value(2)), q.value(4).toString()});
            fractional += q.value(3).toLongLong();
        }
    }
    if (fractional > 0) {
        QSqlQuery q;
        if (!runReport(q, QStringLiteral("KarZararRaporu"),
                       FractionalExitsStatement(companyCode(), dateRange, start, end)))
            return false;
        while (q.next())
            fractions[q.value(0).toString()].push_back({fixedOf(q.value(1)), fixedOf(q.value(2))});
    }
    // Every listed card of a code counts the code's exits with its own
    // purchase price: profit += (price − purchase) × quantity per exit,
    // which for whole quantities sums to turnover − purchase × quantity.
    const size_t price = size_t(std::clamp(purchasePriceIndex, 0, 3));
    for (const ListCard &card : cards) {
        const auto w = whole.constFind(card.STOK_KODU);
        if (w == whole.cend())
            continue;
        const Fixed purchase = card.FIYAT[price];
        BalanceRow r;
        r.STOKKODU = card.STOK_KODU;
        r.STOKADI = w->lastName;
        r.CIKAN = w->qty * kFixedScale;
        r.DEVIRTUT = w->turnover;
        r.FIYAT = w->turnover - purchase * w->qty;
        if (const auto f = fractions.constFind(card.STOK_KODU); f != fractions.cend()) {
            for (const Fraction &e : *f) {
                r.CIKAN += e.qty;
                r.DEVIRTUT += fixedMul(e.price, e.qty);
                r.FIYAT += fixedMul(e.price - purchase, e.qty);
            }
        }
        rows.push_back(std::move(r));
    }
    return true;
}

bool FillBalanceTable(const std::vector<BalanceRow> &rows, QString *error)
{
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    if (!db.isOpen()) {
        *error = db.lastError().text();
        return false;
    }
    DELETE_ALL_OF_TMP_TABLE(QStringLiteral("bakiyerporu.db"));
    // One transaction: row by row the scratch file would sync each insert.
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    const bool prepared = q.prepare(QStringLiteral(
        "INSERT INTO bakiyerporu (STOKKODU, STOKADI, DEVIRMIK, DEVIRTUT, GIREN, CIKAN, BAKIYE, FIYAT, GTOPLAM, "
        "CTOPLAM, GI_ORT_FIY, CI_ORT_FIY, KIRITIK, BIRIMI, ACIKLAMA1, FIYAT1, FIYAT2, FIYAT3, FIYAT4) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    bool ok = prepared;
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        const BalanceRow &r = rows[i];
        const Fixed numbers[] = {r.DEVIRMIK, r.DEVIRTUT, r.GIREN,      r.CIKAN,      r.BAKIYE,
                                 r.FIYAT,    r.GTOPLAM,  r.CTOPLAM,    r.GI_ORT_FIY, r.CI_ORT_FIY,
                                 r.KIRITIK};
        int at = 0;
        q.bindValue(at++, FitText(r.STOKKODU, 25));
        q.bindValue(at++, FitText(r.STOKADI, 80));
        for (Fixed n : numbers)
            q.bindValue(at++, fromFixed(n));
        q.bindValue(at++, FitText(r.BIRIMI, 30));
        q.bindValue(at++, FitText(r.ACIKLAMA1, 40));
        for (Fixed n : r.FIYATN)
            q.bindValue(at++, fromFixed(n));
        ok = q.exec();
    }
    if (!ok || !db.commit()) {
        *error = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}
