#pragma once
// The data steps of the stock browser's reports, without windows: the cards
// of the list, the movement sums of every code in one aggregate statement,
// the rows of the balance runs and of the profit report, and the scratch
// table "bakiyerporu" they are printed or exported from.
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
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

// The date condition of the reports (both days included), or empty.
QString ReportDateCondition(bool on, const QDate &start, const QDate &end);

// Entries and exits of one code as the per-card total routine counts them:
// quantities, and the amounts of the rows whose quantity is not 0.
struct MovementSums {
    Fixed inQty = 0, inAmount = 0, outQty = 0, outAmount = 0;
};
// The sums of every code in one statement over the covering index.
QString MovementSumsStatement(const QString &companyCode, bool dateRange, const QDate &start, const QDate &end);
// Runs it; false when it failed (reported through the failure path).
bool ReadMovementSums(QHash<QString, MovementSums> &sums, bool dateRange, const QDate &start, const QDate &end);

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

// The rows of a balance run, in list order, already without the rows the
// run drops (tag 5 above the level) or hides (not above zero).
std::vector<BalanceRow> BalanceRows(const std::vector<ListCard> &cards, const QHash<QString, MovementSums> &sums,
                                    const BalanceOptions &options);

// The profit report: per code, the exits of whole quantities summed (their
// quantity and turnover in ten-thousandths), the number of exits of a
// fraction and the name on the last exit entered.
QString ProfitStatement(const QString &companyCode, bool dateRange, const QDate &start, const QDate &end);
// The exits of a fraction, one by one: their products are rounded each.
QString FractionalExitsStatement(const QString &companyCode, bool dateRange, const QDate &start, const QDate &end);
// One row per listed card with exits: CIKAN quantity, FIYAT profit,
// DEVIRTUT turnover, STOKADI the name on the code's last exit entered.
// False when a statement failed (reported through the failure path).
bool ProfitRows(const std::vector<ListCard> &cards, int purchasePriceIndex, bool dateRange, const QDate &start,
                const QDate &end, std::vector<BalanceRow> &rows);

// Empties "bakiyerporu" and writes the rows in one transaction; false and
// `error` when the scratch table could not be written.
bool FillBalanceTable(const std::vector<BalanceRow> &rows, QString *error);
