/*
 * Reads the stock list's cards and builds aggregate statements that join the movement table to the
 * cards the list's own filter picks. Each card and its sums then becomes a balance row or a profit
 * row. The rows are written to the scratch table "bakiyerporu" in batches inside one transaction,
 * and the reader gives them back in the order they were written. FillBalanceReport and
 * FillProfitReport drive this path: BalanceTableWriter::begin, then the run's rows are fed one by
 * one through the sink to add, then commit. Every statement takes its table names from the active
 * company code and runs on appdb::current(); the scratch table lives in TDATAMOD_TMP's scratch
 * database.
 */
#include "stock/browser/browser_reports.h"

#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/failure_hook.h"
#include "db/program_globals.h"
#include "db/scratch_insert.h"
#include "db/sql_dataset.h"
#include "db/sql_list_source.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "platform/turkish_text.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <optional>

using sqlrun::fixedOf;

// Looks up columns by name, so a column the dataset lacks reads as an empty text or zero. A list
// with no rows returns before any lookup.
std::vector<ListCard> ListCards(const SqlDataSet &list)
{
    std::vector<ListCard> cards;
    const int rows = list.rowCount();
    cards.reserve(size_t(rows));
    if (rows == 0)
        return cards;
    const QSqlRecord head = list.columns();
    // QSqlRecord::indexOf gives -1 for a missing name; the text and fixed lambdas below turn -1
    // into an empty or zero value.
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

CardListQuery CardListOf(const SqlDataSet &list)
{
    CardListQuery q;
    if (list.SQL.size() > 1 && !list.SQL[1].trimmed().isEmpty())
        q.filter = list.SQL[1];
    if (list.SQL.size() > 2 && !list.SQL[2].trimmed().isEmpty())
        q.order = list.SQL[2];
    q.params = list.params();
    return q;
}

// Starts with " and " so it can be appended after an existing Where. BETWEEN includes both ends.
QString ReportDateCondition(bool on, const QDate &start, const QDate &end)
{
    if (!on)
        return {};
    return QStringLiteral(" and ( TARIHI BETWEEN ") + DateToSQL(start) + QStringLiteral(" AND ") + DateToSQL(end) +
           u')';
}

namespace {

// The active company code is the suffix of the card table anastokgirisi_ and the movement table
// stokhareketi_.
QString companyCode()
{
    return ProgramGlobals::ActiveCompanyCode;
}

// Runs a report statement forward-only with the list's values bound; a
// failure takes the failure path.
bool runReport(QSqlQuery &q, const QString &tag, const QString &statement, const QVariantMap &params = {})
{
    DbConnection *c = appdb::current();
    if (!c) {
        ReportSqlFailure(tag, QStringLiteral("Veri tabanı bağlantısı yok."), statement);
        return false;
    }
    // Every report statement splices this code into its table names, so a code that fails
    // isValidCompanyCode stops the run before execution.
    if (!isValidCompanyCode(companyCode())) {
        ReportSqlFailure(tag, QStringLiteral("Geçersiz şirket kodu: ") + companyCode(), statement);
        return false;
    }
    // The query is bound to the current connection's database, and execBound fills in the list's
    // :NAME values from params.
    q = QSqlQuery(c->db());
    QString error;
    if (sqlrun::execBound(q, statement, params, &error))
        return true;
    ReportSqlFailure(tag, error, statement);
    return false;
}

// The reads of a report's sums run in a transaction of their own with the
// database's settings for sums over a whole table (none on SQLite).
class WholeTableRead
{
public:
    // ByCodeIndex adds the dialect's settings for sums grouped over an index to the whole-table
    // settings.
    enum Grouping { AnyGrouping, ByCodeIndex };

    // With no connection or no settings, no transaction is opened and ok() stays true. A failed
    // BEGIN or setting makes ok() false, and the failure is reported with the text that failed.
    explicit WholeTableRead(const QString &tag, Grouping grouping = AnyGrouping)
    {
        DbConnection *c = appdb::current();
        if (!c)
            return;
        QStringList settings = c->dialect().wholeTableReadSettings();
        if (grouping == ByCodeIndex)
            settings += c->dialect().indexGroupedSumsSettings();
        if (settings.isEmpty())
            return;
        m_transaction.emplace(*c);
        if (!m_transaction->ok()) {
            ReportSqlFailure(tag, m_transaction->error(), QStringLiteral("BEGIN"));
            m_failed = true;
            return;
        }
        for (const QString &setting : settings) {
            QSqlQuery q(c->db());
            if (!q.exec(setting)) {
                ReportSqlFailure(tag, q.lastError().text(), setting);
                m_failed = true;
                return;
            }
        }
    }
    // Only an opened, healthy transaction is committed. The reads change nothing, so the commit
    // only ends the transaction.
    ~WholeTableRead()
    {
        if (m_transaction && m_transaction->ok())
            m_transaction->commit();
    }
    WholeTableRead(const WholeTableRead &) = delete;
    WholeTableRead &operator=(const WholeTableRead &) = delete;

    bool ok() const { return !m_failed; }

private:
    // Left empty when the dialect has no settings, so SQLite reads run outside any transaction of
    // this class.
    std::optional<DbTransaction> m_transaction;
    bool m_failed = false;
};

// The date condition of the sums and the profit: a range goes through the
// code's covering index, which also serves the grouping; the date's own
// index would leave the grouping to a sort.
QString rangeCondition(const DateRange &range)
{
    if (!range.on)
        return {};
    // withoutIndex wraps the date column for the dialect. With no connection, the bare column name
    // is used.
    const QString column = appdb::current() ? appdb::current()->dialect().withoutIndex(QStringLiteral("TARIHI"))
                                            : QStringLiteral("TARIHI");
    return u'(' + column + QStringLiteral(" BETWEEN ") + DateToSQL(range.start) + QStringLiteral(" AND ") +
           DateToSQL(range.end) + u')';
}

// The list's cards as a table of the statement, filtered as the list is.
QString listedCards(const QString &code, const CardListQuery &list)
{
    // A derived table aliased c. The filter may hold the list's :BF placeholders, so the caller
    // must bind list.params when it runs the statement.
    return QStringLiteral("(SELECT * FROM anastokgirisi_") + code + u' ' + list.filter + QStringLiteral(") c");
}

// The list's order at the end of a statement, as the grid sorts it: a text
// in the Turkish order, ties by the card's id.
QString listOrder(const QString &code, const CardListQuery &list)
{
    // When the order line parses, ListOrderBy builds the grid's order on c. columns, with OTOSN as
    // the key that breaks ties. Otherwise the raw line is used, with trailing semicolons dropped
    // because it ends a larger statement.
    SqlListQuery q;
    q.keyColumn = QStringLiteral("OTOSN");
    if (const DbConnection *c = appdb::current(); c && SplitListStatement({list.order}, q)) {
        q.orderTable = QStringLiteral("anastokgirisi_") + code;
        return ListOrderBy(q, c->dialect(), QStringLiteral("c."), q.descending);
    }
    QString order = list.order.trimmed();
    while (order.endsWith(u';'))
        order.chop(1);
    return u' ' + order;
}

// The card columns every whole-list statement starts with, in ListCard order.
const QString kCardColumns = QStringLiteral("c.OTOSN, c.STOK_KODU, c.CINSI, c.BIRIMI, c.ACIKLAMA1, c.FIYAT1, "
                                            "c.FIYAT2, c.FIYAT3, c.FIYAT4, c.YILB_MIK, c.YILB_TUT, c.KRITIK");
// Must equal the number of columns in kCardColumns. readCard reads positions 0 to 11, and the sums
// are read from this index on.
constexpr int kCardColumnCount = 12;

// Reads by position, so the SELECT has to start with kCardColumns in that exact order.
void readCard(const QSqlQuery &q, ListCard &c)
{
    c.OTOSN = q.value(0).toInt();
    c.STOK_KODU = q.value(1).toString();
    c.CINSI = q.value(2).toString();
    c.BIRIMI = q.value(3).toString();
    c.ACIKLAMA1 = q.value(4).toString();
    for (int p = 0; p < 4; ++p)
        c.FIYAT[size_t(p)] = fixedOf(q.value(5 + p));
    c.YILB_MIK = fixedOf(q.value(9));
    c.YILB_TUT = fixedOf(q.value(10));
    c.KRITIK = fixedOf(q.value(11));
}

} // namespace

// An amount counts on a side only where that side's quantity is nonzero. A row with GIREN 5, CIKAN
// 0 and TUTAR 100 adds 100 to GTUT and 0 to CTUT. A row with both quantities nonzero adds its
// TUTAR to both.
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

// The hash is cleared first, so a failed read leaves it empty. It is keyed by STOK_KODU.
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

// LEFT JOIN keeps listed cards that have no movements; their s columns come back NULL. The date
// range filters the movements, never the cards.
QString CardSumsStatement(const QString &code, const CardListQuery &list, const DateRange &range)
{
    const QString where = range.on ? QStringLiteral(" WHERE ") + rangeCondition(range) : QString();
    return QStringLiteral("SELECT ") + kCardColumns +
           QStringLiteral(", s.GMIK, s.GTUT, s.CMIK, s.CTUT FROM ") + listedCards(code, list) +
           QStringLiteral(" LEFT JOIN (SELECT STOK_KODU AS SKOD, SUM(GIREN) AS GMIK, "
                          "SUM(CASE WHEN GIREN <> 0 THEN TUTAR ELSE 0 END) AS GTUT, SUM(CIKAN) AS CMIK, "
                          "SUM(CASE WHEN CIKAN <> 0 THEN TUTAR ELSE 0 END) AS CTUT FROM stokhareketi_") +
           code + where + QStringLiteral(" GROUP BY STOK_KODU) s ON s.SKOD = c.STOK_KODU") + listOrder(code, list);
}

// The WholeTableRead is created before the query and lives until return, so the whole read runs
// inside its transaction and settings. A false from `row` ends the loop and the function returns
// false.
bool ForEachListCard(const CardListQuery &list, const DateRange &range,
                     const std::function<bool(const ListCard &, const MovementSums &)> &row)
{
    // The balance's sums read only columns of the code's covering index.
    const WholeTableRead read(QStringLiteral("BakiyeRaporu"), WholeTableRead::ByCodeIndex);
    if (!read.ok())
        return false;
    QSqlQuery q;
    if (!runReport(q, QStringLiteral("BakiyeRaporu"), CardSumsStatement(companyCode(), list, range), list.params))
        return false;
    ListCard card;
    MovementSums sums;
    while (q.next()) {
        readCard(q, card);
        const int at = kCardColumnCount;
        // The four sums follow the card columns at positions 12 to 15, in GMIK, GTUT, CMIK, CTUT
        // order.
        sums = {fixedOf(q.value(at)), fixedOf(q.value(at + 1)), fixedOf(q.value(at + 2)), fixedOf(q.value(at + 3))};
        if (!row(card, sums))
            return false;
    }
    return true;
}

// The row is filled in full before the drop checks. Example: YILB_MIK 10, in 5, out 3 with
// yearStart gives BAKIYE 12, and 2 without yearStart. With tag 5, KRITIK 15 and margin 0, the row
// is kept because 12 is not above 15. With zeroRows off, tag 6 tests CIKAN > 0 and every other tag
// tests BAKIYE > 0.
bool BalanceRowOf(const ListCard &c, const MovementSums &s, const BalanceOptions &o, BalanceRow &r)
{
    r = {};
    r.DEVIRMIK = o.yearStart ? c.YILB_MIK : 0;
    r.DEVIRTUT = o.yearStart ? c.YILB_TUT : 0;
    Fixed carryAverage = 0;
    // The carry-over average is used only for tag 4 with carryAverage set and with both carry-over
    // quantity and amount above zero. It is added to the entry average below.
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
        return false;
    if (!o.zeroRows && (o.tag == kBalanceOutgoing ? r.CIKAN <= 0 : r.BAKIYE <= 0))
        return false;
    return true;
}

// One row object is reused for all cards. A card that BalanceRowOf drops makes the lambda return
// true, so only a sink returning false stops the run. tick runs before each card, dropped or not.
bool BalanceRunRows(const CardListQuery &list, const BalanceOptions &o, const DateRange &range,
                    const BalanceSink &sink, const std::function<void()> &tick)
{
    BalanceRow row;
    return ForEachListCard(list, range, [&](const ListCard &card, const MovementSums &sums) {
        if (tick)
            tick();
        return !BalanceRowOf(card, sums, o, row) || sink(row);
    });
}

namespace {

// A price in ten-thousandths, as the program's fixed point holds it.
Fixed scaledOf(const QVariant &v)
{
    // TAMCIRO is summed by the database already in ten-thousandths, so it is taken as an integer
    // rather than through fixedOf. A double result is rounded to the nearest.
    if (v.isNull())
        return 0;
    return v.typeId() == QMetaType::Double ? std::llround(v.toDouble()) : v.toLongLong();
}

QString andRange(const DateRange &range)
{
    // Joins with " AND " because the range follows the fixed (CIKAN <> 0) condition.
    return range.on ? QStringLiteral(" AND ") + rangeCondition(range) : QString();
}

} // namespace

// The inner JOIN drops listed cards with no exit in the range. Example of the whole-quantity sum:
// FIYAT 12.5 and CIKAN 3 give ROUND(125000) × 3 = 375000 ten-thousandths. SONADI is the CINSI of
// the exit with the highest GIZLI_NO.
QString ProfitStatement(const QString &code, const CardListQuery &list, const DateRange &range)
{
    // An exit of a whole quantity adds price × quantity exactly, so those
    // are summed by the database in ten-thousandths; exits of a fraction
    // round their products one by one and are only counted here. The name
    // is looked up for the listed codes only, by the last exit's key.
    const QString table = QStringLiteral("stokhareketi_") + code;
    return QStringLiteral("SELECT ") + kCardColumns +
           QStringLiteral(", s.TAMMIK, s.TAMCIRO, s.KESIRLI, (SELECT h.CINSI FROM ") + table +
           QStringLiteral(" h WHERE h.GIZLI_NO = s.SON) AS SONADI FROM ") + listedCards(code, list) +
           QStringLiteral(" JOIN (SELECT STOK_KODU AS SKOD, "
                          "SUM(CASE WHEN CIKAN = ROUND(CIKAN) THEN CIKAN ELSE 0 END) AS TAMMIK, "
                          "SUM(CASE WHEN CIKAN = ROUND(CIKAN) THEN CAST(ROUND(FIYAT * 10000) AS BIGINT) * "
                          "CAST(CIKAN AS BIGINT) ELSE 0 END) AS TAMCIRO, "
                          "COUNT(CASE WHEN CIKAN <> ROUND(CIKAN) THEN 1 END) AS KESIRLI, "
                          "MAX(GIZLI_NO) AS SON FROM ") +
           table + QStringLiteral(" WHERE (CIKAN <> 0)") + andRange(range) +
           QStringLiteral(" GROUP BY STOK_KODU) s ON s.SKOD = c.STOK_KODU") + listOrder(code, list);
}

// Restricted to codes the list's filter picks. That filter may hold placeholders, so readFractions
// binds list.params.
QString FractionalExitsStatement(const QString &code, const CardListQuery &list, const DateRange &range)
{
    return QStringLiteral("SELECT STOK_KODU, FIYAT, CIKAN FROM stokhareketi_") + code +
           QStringLiteral(" WHERE (CIKAN <> 0) AND (CIKAN <> ROUND(CIKAN))") + andRange(range) +
           QStringLiteral(" AND STOK_KODU IN (SELECT STOK_KODU FROM anastokgirisi_") + code + u' ' + list.filter +
           u')';
}

bool ProfitRunRows(const CardListQuery &list, int purchasePriceIndex, const DateRange &range, const BalanceSink &sink,
                   const std::function<void()> &tick)
{
    struct Fraction {
        Fixed price, qty;
    };
    // Exits of a fraction are few in a shop's data: read once, at the first
    // code that has any, and kept by code.
    QHash<QString, std::vector<Fraction>> fractions;
    // Set at the start of readFractions, so the lambda runs at most once per run. A failed read
    // ends the whole run.
    bool fractionsRead = false;
    const auto readFractions = [&] {
        fractionsRead = true;
        QSqlQuery q;
        if (!runReport(q, QStringLiteral("KarZararRaporu"), FractionalExitsStatement(companyCode(), list, range),
                       list.params))
            return false;
        while (q.next())
            fractions[q.value(0).toString()].push_back({fixedOf(q.value(1)), fixedOf(q.value(2))});
        return true;
    };

    // No ByCodeIndex grouping here, because this statement's sums read FIYAT as well.
    const WholeTableRead read(QStringLiteral("KarZararRaporu"));
    if (!read.ok())
        return false;
    QSqlQuery q;
    if (!runReport(q, QStringLiteral("KarZararRaporu"), ProfitStatement(companyCode(), list, range), list.params))
        return false;
    // Every listed card of a code counts the code's exits with its own
    // purchase price: profit += (price − purchase) × quantity per exit,
    // which for whole quantities sums to turnover − purchase × quantity.
    const size_t price = size_t(std::clamp(purchasePriceIndex, 0, 3));
    ListCard card;
    BalanceRow r;
    while (q.next()) {
        if (tick)
            tick();
        readCard(q, card);
        const int at = kCardColumnCount;
        // TAMMIK is a sum of whole quantities. It is rounded to an integer and scaled to fixed
        // point for CIKAN.
        const std::int64_t wholeQty = std::llround(q.value(at).toDouble());
        const Fixed turnover = scaledOf(q.value(at + 1));
        const Fixed purchase = card.FIYAT[price];
        r = {};
        r.STOKKODU = card.STOK_KODU;
        r.STOKADI = q.value(at + 3).toString();
        r.CIKAN = wholeQty * kFixedScale;
        r.DEVIRTUT = turnover;
        // Example: turnover 375000 (37.5), purchase price 100000 (10) and 3 whole units give
        // 375000 − 300000 = 75000, a profit of 7.5.
        r.FIYAT = turnover - purchase * wholeQty;
        // KESIRLI counts this code's exits of a fraction. Only then are the exits read and added
        // one by one with fixedMul.
        if (q.value(at + 2).toLongLong() > 0) {
            if (!fractionsRead && !readFractions())
                return false;
            // A code with no entry in the hash yields an empty vector, so nothing is added.
            for (const Fraction &e : fractions.value(card.STOK_KODU)) {
                r.CIKAN += e.qty;
                r.DEVIRTUT += fixedMul(e.price, e.qty);
                r.FIYAT += fixedMul(e.price - purchase, e.qty);
            }
        }
        if (!sink(r))
            return false;
    }
    return true;
}

// ------------------------------------------------------------ scratch table

namespace {

// 19 = 2 texts + 11 numbers + 2 texts + 4 prices. This must match the column list in scratchInsert
// and the binds in bindScratchRow.
constexpr int kScratchColumns = 19;
// Rows per insert statement: one statement per row costs as much as the
// report's whole read, and SQLite takes many rows of values almost as
// cheaply as one.
constexpr int kRowsPerInsert = 64;

// One group of 19 placeholders per row. For example, rows = 2 gives "VALUES (?, …), (?, …)" with
// 38 positions.
QString scratchInsert(int rows)
{
    QString s = QStringLiteral(
        "INSERT INTO bakiyerporu (STOKKODU, STOKADI, DEVIRMIK, DEVIRTUT, GIREN, CIKAN, BAKIYE, FIYAT, GTOPLAM, "
        "CTOPLAM, GI_ORT_FIY, CI_ORT_FIY, KIRITIK, BIRIMI, ACIKLAMA1, FIYAT1, FIYAT2, FIYAT3, FIYAT4) VALUES ");
    for (int i = 0; i < rows; ++i)
        s += i == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    : QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return s;
}

// Binds a row's values from position `at` on, in the statement's column order.
void bindScratchRow(ScratchInsert &q, int at, const BalanceRow &r)
{
    // Listed in the insert's order from DEVIRMIK to KIRITIK. The four prices from FIYATN follow
    // after the two trailing texts.
    const Fixed numbers[] = {r.DEVIRMIK, r.DEVIRTUT, r.GIREN,      r.CIKAN,      r.BAKIYE,
                             r.FIYAT,    r.GTOPLAM,  r.CTOPLAM,    r.GI_ORT_FIY, r.CI_ORT_FIY,
                             r.KIRITIK};
    // The texts go through FitText with 25, 80, 30 and 40 as the widths of their columns.
    q.bind(at++, FitText(r.STOKKODU, 25));
    q.bind(at++, FitText(r.STOKADI, 80));
    for (Fixed n : numbers)
        q.bind(at++, fromFixed(n));
    q.bind(at++, FitText(r.BIRIMI, 30));
    q.bind(at++, FitText(r.ACIKLAMA1, 40));
    for (Fixed n : r.FIYATN)
        q.bind(at++, fromFixed(n));
}

} // namespace

// The writer's state. pending holds up to kRowsPerInsert rows, waiting counts them, and open is
// true from a successful transaction start until commit or rollback.
struct BalanceTableWriter::Insert {
    QSqlDatabase db;
    // Prepared once in begin and reused for every full batch.
    ScratchInsert full;                             // kRowsPerInsert rows
    std::array<BalanceRow, kRowsPerInsert> pending; // rows not yet written, in order
    int waiting = 0;
    bool open = false;
};

BalanceTableWriter::BalanceTableWriter() : m_insert(std::make_unique<Insert>()) {}

// A writer dropped before commit rolls back, which also restores the rows the DELETE in begin
// removed.
BalanceTableWriter::~BalanceTableWriter()
{
    if (m_insert->open)
        m_insert->db.rollback();
}

// Resets the count and error so a writer can be started again. fail rolls back an open transaction
// and leaves the writer closed, so add then returns false.
bool BalanceTableWriter::begin(QString *error)
{
    m_rows = 0;
    m_error.clear();
    Insert &w = *m_insert;
    w.db = TDATAMOD_TMP::scratchDatabase();
    w.waiting = 0;
    const auto fail = [&](const QString &text) {
        if (w.open)
            w.db.rollback();
        w.open = false;
        m_error = text;
        if (error)
            *error = text;
        return false;
    };
    if (!w.db.isOpen())
        return fail(w.db.lastError().text());
    // Emptied inside the transaction: a table that cannot be emptied stops
    // the run, and the old rows are never shown as the new run's.
    if (!w.db.transaction())
        return fail(w.db.lastError().text());
    w.open = true;
    QSqlQuery empty(w.db);
    if (!empty.exec(QStringLiteral("DELETE FROM bakiyerporu")))
        return fail(empty.lastError().text());
    QString prepared;
    if (!w.full.prepare(w.db, scratchInsert(kRowsPerInsert), &prepared))
        return fail(prepared);
    return true;
}

// Example with 130 rows: add flushes two full batches of 64 with the prepared statement, and
// commit flushes the last 2 through a new 2-row statement. waiting is reset even when a write
// fails; a failure rolls back and closes the writer.
bool BalanceTableWriter::flush()
{
    Insert &w = *m_insert;
    if (w.waiting == 0)
        return true;
    // The last rows of a run go in one statement of their own size.
    ScratchInsert tail;
    const bool whole = w.waiting == kRowsPerInsert;
    ScratchInsert &q = whole ? w.full : tail;
    bool ok = whole || q.prepare(w.db, scratchInsert(w.waiting), &m_error);
    if (ok) {
        for (int i = 0; i < w.waiting; ++i)
            bindScratchRow(q, i * kScratchColumns, w.pending[size_t(i)]);
        ok = q.run(&m_error);
    }
    w.waiting = 0;
    if (ok)
        return true;
    w.db.rollback();
    w.open = false;
    return false;
}

// Returns false once the writer is closed. A row is counted as soon as it is buffered, and every
// 64th row triggers a flush.
bool BalanceTableWriter::add(const BalanceRow &r)
{
    Insert &w = *m_insert;
    if (!w.open)
        return false;
    w.pending[size_t(w.waiting++)] = r;
    ++m_rows;
    return w.waiting < kRowsPerInsert || flush();
}

// Flushes the remaining rows, then commits. When the flush failed, the writer is already closed
// and keeps the flush's error. When only the commit failed, the database's error is taken and the
// transaction rolled back.
bool BalanceTableWriter::commit(QString *error)
{
    Insert &w = *m_insert;
    if (w.open && flush() && w.db.commit()) {
        w.open = false;
        return true;
    }
    if (w.open) {
        m_error = w.db.lastError().text();
        w.db.rollback();
        w.open = false;
    }
    if (error)
        *error = m_error;
    return false;
}

namespace {

// Runs a data step into the scratch table; see FillBalanceReport.
bool fillWith(const std::function<bool(const BalanceSink &)> &run, qint64 *rows, QString *error)
{
    // Lives until return, so every early return below leaves the rollback to the writer's
    // destructor.
    BalanceTableWriter table;
    if (!table.begin(error))
        return false;
    const bool ran = run([&](const BalanceRow &r) { return table.add(r); });
    // A false from the run also comes from the writer, because the sink returns add's result.
    if (!ran) {
        // A write that failed says why; a failed statement was reported.
        *error = table.error();
        return false;
    }
    if (!table.commit(error))
        return false;
    if (rows)
        *rows = table.rows();
    return true;
}

} // namespace

// A balance run through fillWith. It is false when the list statement failed or the table could
// not be written.
bool FillBalanceReport(const CardListQuery &list, const BalanceOptions &options, const DateRange &range,
                       qint64 *rows, QString *error, const std::function<void()> &tick)
{
    return fillWith([&](const BalanceSink &sink) { return BalanceRunRows(list, options, range, sink, tick); }, rows,
                    error);
}

// The same for the profit rows, which use BalanceRow's fields as ProfitRunRows assigns them.
bool FillProfitReport(const CardListQuery &list, int purchasePriceIndex, const DateRange &range, qint64 *rows,
                      QString *error, const std::function<void()> &tick)
{
    return fillWith(
        [&](const BalanceSink &sink) { return ProfitRunRows(list, purchasePriceIndex, range, sink, tick); }, rows,
        error);
}

struct BalanceTableReader::Query {
    QSqlQuery q;
};

BalanceTableReader::BalanceTableReader() : m_query(std::make_unique<Query>()) {}
BalanceTableReader::~BalanceTableReader() = default;

// Opens a new forward-only query each time, so rewinding restarts from the first row. The rows are
// ordered by REC_ID.
bool BalanceTableReader::rewind(QString *error)
{
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    m_query->q = QSqlQuery(db);
    m_query->q.setForwardOnly(true);
    if (db.isOpen() &&
        m_query->q.exec(QStringLiteral(
            "SELECT STOKKODU, STOKADI, DEVIRMIK, DEVIRTUT, GIREN, CIKAN, BAKIYE, FIYAT, GTOPLAM, CTOPLAM, "
            "GI_ORT_FIY, CI_ORT_FIY, KIRITIK, BIRIMI, ACIKLAMA1, FIYAT1, FIYAT2, FIYAT3, FIYAT4 FROM bakiyerporu "
            "ORDER BY REC_ID")))
        return true;
    if (error)
        *error = db.isOpen() ? m_query->q.lastError().text() : db.lastError().text();
    return false;
}

// False after the last row, and also when rewind was never called or failed, because the query is
// then inactive.
bool BalanceTableReader::next(BalanceRow &r)
{
    QSqlQuery &q = m_query->q;
    if (!q.isActive() || !q.next())
        return false;
    r.STOKKODU = q.value(0).toString();
    r.STOKADI = q.value(1).toString();
    Fixed *numbers[] = {&r.DEVIRMIK, &r.DEVIRTUT, &r.GIREN,      &r.CIKAN,      &r.BAKIYE,
                        &r.FIYAT,    &r.GTOPLAM,  &r.CTOPLAM,    &r.GI_ORT_FIY, &r.CI_ORT_FIY,
                        &r.KIRITIK};
    // Positions follow the SELECT in rewind: two texts, eleven numbers from 2 to 12, then two
    // texts and four prices.
    int at = 2;
    for (Fixed *n : numbers)
        *n = fixedOf(q.value(at++));
    r.BIRIMI = q.value(at++).toString();
    r.ACIKLAMA1 = q.value(at++).toString();
    for (Fixed &n : r.FIYATN)
        n = fixedOf(q.value(at++));
    return true;
}
