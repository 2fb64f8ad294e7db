#include "stock/browser/browser_reports.h"

#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

using sqlrun::fixedOf;

std::vector<ListCard> ListCards(const SqlDataSet &list)
{
    std::vector<ListCard> cards;
    const int rows = list.rowCount();
    cards.reserve(size_t(rows));
    if (rows == 0)
        return cards;
    const QSqlRecord head = list.record(0);
    const auto at = [&](const char *name) { return head.indexOf(QString::fromLatin1(name)); };
    const int otosn = at("OTOSN"), kod = at("STOK_KODU"), cinsi = at("CINSI"), birimi = at("BIRIMI"),
              aciklama = at("ACIKLAMA1"), yilbMik = at("YILB_MIK"), yilbTut = at("YILB_TUT"), kritik = at("KRITIK");
    const int fiyat[4] = {at("FIYAT1"), at("FIYAT2"), at("FIYAT3"), at("FIYAT4")};
    for (int row = 0; row < rows; ++row) {
        const QSqlRecord r = list.record(row);
        const auto text = [&](int i) { return i < 0 ? QString() : r.value(i).toString(); };
        const auto fixed = [&](int i) { return i < 0 ? Fixed(0) : fixedOf(r.value(i)); };
        ListCard c;
        c.OTOSN = otosn < 0 ? 0 : r.value(otosn).toInt();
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

QString ProfitStatement(const QString &code, bool dateRange, const QDate &start, const QDate &end)
{
    QString where = QStringLiteral(" WHERE (CIKAN <> 0)");
    if (dateRange)
        where += QStringLiteral(" AND ((TARIHI >= ") + DateToSQL(start) + QStringLiteral(") AND (TARIHI<=") +
                 DateToSQL(end) + QStringLiteral("))");
    return QStringLiteral("SELECT STOK_KODU, CINSI, FIYAT, CIKAN, TARIHI, GIZLI_NO FROM stokhareketi_") + code + where;
}

bool ProfitRows(const std::vector<ListCard> &cards, int purchasePriceIndex, bool dateRange, const QDate &start,
                const QDate &end, std::vector<BalanceRow> &rows)
{
    rows.clear();
    struct Acc {
        Fixed qty = 0, turnover = 0, profit = 0;
        QString lastName;
        QDate lastDate;
        std::int32_t lastId = 0;
        bool any = false;
    };
    // Every listed card of a code adds up the code's exits with its own
    // purchase price.
    std::vector<Acc> acc(cards.size());
    QHash<QString, std::vector<size_t>> byCode;
    for (size_t i = 0; i < cards.size(); ++i)
        byCode[cards[i].STOK_KODU].push_back(i);
    const size_t price = size_t(std::clamp(purchasePriceIndex, 0, 3));

    QSqlQuery q;
    if (!runReport(q, QStringLiteral("KarZararRaporu"), ProfitStatement(companyCode(), dateRange, start, end)))
        return false;
    while (q.next()) {
        const auto it = byCode.constFind(q.value(0).toString());
        if (it == byCode.cend())
            continue;
        const Fixed fiyat = fixedOf(q.value(2));
        const Fixed cikan = fixedOf(q.value(3));
        const QDate date = q.value(4).toDate();
        const std::int32_t id = q.value(5).toInt();
        for (size_t i : *it) {
            Acc &a = acc[i];
            a.turnover += fixedMul(fiyat, cikan);
            a.profit += fixedMul(fiyat - cards[i].FIYAT[price], cikan);
            a.qty += cikan;
            // The name of the last exit, by date and then by id.
            if (!a.any || date > a.lastDate || (date == a.lastDate && id > a.lastId)) {
                a.lastName = q.value(1).toString();
                a.lastDate = date;
                a.lastId = id;
            }
            a.any = true;
        }
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!acc[i].any)
            continue;
        BalanceRow r;
        r.STOKKODU = cards[i].STOK_KODU;
        r.STOKADI = acc[i].lastName;
        r.CIKAN = acc[i].qty;
        r.FIYAT = acc[i].profit;
        r.DEVIRTUT = acc[i].turnover;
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
        q.bindValue(at++, r.STOKKODU.left(25));
        q.bindValue(at++, r.STOKADI.left(80));
        for (Fixed n : numbers)
            q.bindValue(at++, fromFixed(n));
        q.bindValue(at++, r.BIRIMI.left(30));
        q.bindValue(at++, r.ACIKLAMA1.left(40));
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
