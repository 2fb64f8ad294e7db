#pragma once
// The data steps of the stock browser's reports, without windows: the cards
// of the list, the movement sums of every code in one aggregate statement,
// the rows of the balance runs and of the profit report, and the scratch
// table "bakiyerporu" they are printed or exported from.
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SqlDataSet;

// The columns of one card of the browser's list that the reports read.
struct ListCard {
    std::int32_t OTOSN = 0;
    QString STOK_KODU, CINSI, BIRIMI, ACIKLAMA1;
    std::array<Fixed, 4> FIYAT{};
    Fixed YILB_MIK = 0, YILB_TUT = 0, KRITIK = 0;
};
// The list's cards in list order (a snapshot).
std::vector<ListCard> ListCards(const SqlDataSet &list);

// The cards of a list as its statement over the card table picks and
// orders them: whole-list work reads them again from the database instead
// of from the rows a grid holds.
struct CardListQuery {
    QString filter = QStringLiteral(" ");                 // "Where ..." or blank
    QString order = QStringLiteral("Order By OTOSN ASC"); // "Order By ..."
    QVariantMap params;                                   // values of its :NAME placeholders
};
// The filter, order and values of the browser's list dataset.
CardListQuery CardListOf(const SqlDataSet &list);

// The date condition of the reports (both days included), or empty.
QString ReportDateCondition(bool on, const QDate &start, const QDate &end);

struct DateRange {
    bool on = false;
    QDate start, end;
};

// Entries and exits of one code as the per-card total routine counts them:
// quantities, and the amounts of the rows whose quantity is not 0.
struct MovementSums {
    Fixed inQty = 0, inAmount = 0, outQty = 0, outAmount = 0;
};
// The sums of every code in one statement over the covering index.
QString MovementSumsStatement(const QString &companyCode, bool dateRange, const QDate &start, const QDate &end);
// Runs it; false when it failed (reported through the failure path).
bool ReadMovementSums(QHash<QString, MovementSums> &sums, bool dateRange, const QDate &start, const QDate &end);

// The list's cards, in list order, each with the sums of its code (zero
// without movements): one statement that the database joins.
QString CardSumsStatement(const QString &companyCode, const CardListQuery &list, const DateRange &range);
// Reads it row by row; `row` returns false to stop. False when the
// statement failed (reported through the failure path) or was stopped.
bool ForEachListCard(const CardListQuery &list, const DateRange &range,
                     const std::function<bool(const ListCard &, const MovementSums &)> &row);

// Menu tags of the balance runs.
enum BalanceTag {
    kBalanceDetailed = 1, // "Stok Bakiye Listesi (Detaylı)"
    kBalanceStandard = 2,
    kBalanceValue = 3,    // with a price level
    kBalanceCurrent = 4,  // entries and exits with amounts and averages
    kBalanceCritical = 5, // with an amount
    kBalanceOutgoing = 6,
};

struct BalanceOptions {
    int tag = kBalanceDetailed;
    bool yearStart = true;      // "Yılbaşı Bakiye Miktarı Dahil"
    bool carryAverage = false;  // tag 4: the carry-over average joins the entry average
    bool zeroRows = false;      // keep rows whose balance (exits) is not above 0
    Fixed criticalMargin = 0;   // tag 5
    int priceIndex = 0;         // tag 3: 0-3 = price 1-4
};

// One row of "bakiyerporu".
struct BalanceRow {
    QString STOKKODU, STOKADI, BIRIMI, ACIKLAMA1;
    Fixed DEVIRMIK = 0, DEVIRTUT = 0, GIREN = 0, CIKAN = 0, BAKIYE = 0, FIYAT = 0, GTOPLAM = 0, CTOPLAM = 0,
          GI_ORT_FIY = 0, CI_ORT_FIY = 0, KIRITIK = 0;
    std::array<Fixed, 4> FIYATN{};
};

// Takes the rows of a run one by one; false stops the run.
using BalanceSink = std::function<bool(const BalanceRow &)>;

// The row of a balance run for one card and its sums; false when the run
// drops it (tag 5 above the level) or hides it (not above zero).
bool BalanceRowOf(const ListCard &card, const MovementSums &sums, const BalanceOptions &options, BalanceRow &row);

// The rows of a balance run over the list, in list order. False when the
// statement failed (reported through the failure path) or the sink stopped.
// `tick` is called for every card read (a progress bar over the list).
bool BalanceRunRows(const CardListQuery &list, const BalanceOptions &options, const DateRange &range,
                    const BalanceSink &sink, const std::function<void()> &tick = {});

// The profit report: the listed cards with exits, in list order, each with
// its code's exits of whole quantities summed (their quantity and turnover
// in ten-thousandths), the number of exits of a fraction and the name on
// the last exit entered.
QString ProfitStatement(const QString &companyCode, const CardListQuery &list, const DateRange &range);
// The exits of a fraction of the listed cards, one by one: their products
// are rounded each.
QString FractionalExitsStatement(const QString &companyCode, const CardListQuery &list, const DateRange &range);
// One row per listed card with exits: CIKAN quantity, FIYAT profit,
// DEVIRTUT turnover, STOKADI the name on the code's last exit entered.
// False when a statement failed (reported through the failure path) or the
// sink stopped.
bool ProfitRunRows(const CardListQuery &list, int purchasePriceIndex, const DateRange &range, const BalanceSink &sink,
                   const std::function<void()> &tick = {});

// "bakiyerporu" written in list order in one transaction, many rows a
// statement.
class BalanceTableWriter
{
public:
    BalanceTableWriter();
    ~BalanceTableWriter(); // rolls back what was not committed
    BalanceTableWriter(const BalanceTableWriter &) = delete;
    BalanceTableWriter &operator=(const BalanceTableWriter &) = delete;

    // Empties the table; false and `error` when it cannot, and then nothing
    // may be added: the old rows are never shown as the new run's.
    bool begin(QString *error);
    bool add(const BalanceRow &row);
    bool commit(QString *error);
    qint64 rows() const { return m_rows; }
    QString error() const { return m_error; }

private:
    bool flush(); // writes the rows that wait for a full statement
    struct Insert;
    std::unique_ptr<Insert> m_insert;
    qint64 m_rows = 0;
    QString m_error;
};

// The data step of a run: its rows into "bakiyerporu". False when the
// statement failed (reported; `error` empty) or the table could not be
// written (`error` says why).
bool FillBalanceReport(const CardListQuery &list, const BalanceOptions &options, const DateRange &range,
                       qint64 *rows, QString *error, const std::function<void()> &tick = {});
bool FillProfitReport(const CardListQuery &list, int purchasePriceIndex, const DateRange &range, qint64 *rows,
                      QString *error, const std::function<void()> &tick = {});

// The rows of "bakiyerporu" in the order they were written, one by one.
class BalanceTableReader
{
public:
    BalanceTableReader();
    ~BalanceTableReader();
    // From the first row; false and `error` when the table cannot be read.
    bool rewind(QString *error);
    bool next(BalanceRow &row);

private:
    struct Query;
    std::unique_ptr<Query> m_query;
};
