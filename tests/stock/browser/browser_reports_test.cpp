#include "browser_fixture.h"

#include "stock/browser/browser_reports.h"

#include "db/datamod_tmp.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/stock_lookups.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

Fixed fx(double v)
{
    return toFixed(v);
}

class Reports : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A: entries and exits, some out of range; B: only entries; C: no movement;
        // D: more out than in.
        TStokValueAllOf c;
        c.OTOSN = 1, c.STOK_KODU = "A", c.CINSI = "Kalem", c.BIRIMI = "ADET", c.ACIKLAMA1 = "mavi";
        c.FIYAT1 = fx(2.5), c.FIYAT2 = fx(3), c.FIYAT3 = fx(4), c.FIYAT4 = fx(5);
        c.KRITIK = fx(10), c.YILB_MIK = fx(4), c.YILB_TUT = fx(10);
        insertCard(c);
        c = {};
        c.OTOSN = 2, c.STOK_KODU = "B", c.CINSI = "Silgi", c.FIYAT1 = fx(1), c.KRITIK = fx(2);
        insertCard(c);
        c = {};
        c.OTOSN = 3, c.STOK_KODU = "C", c.CINSI = "Cetvel", c.YILB_MIK = fx(3), c.KRITIK = fx(5);
        insertCard(c);
        c = {};
        c.OTOSN = 4, c.STOK_KODU = "D", c.CINSI = "Defter", c.FIYAT1 = fx(10), c.KRITIK = fx(0);
        insertCard(c);
        int id = 1;
        insertMovement(id++, "A", {2026, 1, 1}, 10, 0, 2, 20, {});
        insertMovement(id++, "A", {2026, 1, 31}, 5.5, 0, 3, 16.5, {});
        insertMovement(id++, "A", {2026, 2, 1}, 0, 3, 4, 12, {});
        insertMovement(id++, "A", {2026, 3, 15}, 0, 2.25, 5, 11.25, {});
        insertMovement(id++, "B", {2026, 1, 10}, 7, 0, 1, 7, {});
        insertMovement(id++, "D", {2026, 1, 5}, 1, 0, 10, 10, {});
        insertMovement(id++, "D", {2026, 1, 6}, 0, 4, 12, 48, {});
        // Another company's movement of the same code never counts.
        insertMovement(1, "A", {2026, 1, 1}, 100, 0, 1, 100, "002");
        list = DATA_TABLOLAR->KAYIT_SORGULA;
        list->open();
    }

    std::vector<BalanceRow> rows(const BalanceOptions &o, bool range = false, QDate from = {}, QDate to = {})
    {
        std::vector<BalanceRow> out;
        EXPECT_TRUE(BalanceRunRows(CardListOf(*list), o, {range, from, to}, collect(out)));
        return out;
    }

    std::vector<BalanceRow> profit(int purchase, DateRange range = {})
    {
        std::vector<BalanceRow> out;
        EXPECT_TRUE(ProfitRunRows(CardListOf(*list), purchase, range, collect(out)));
        return out;
    }

    static BalanceSink collect(std::vector<BalanceRow> &out)
    {
        out.clear();
        return [&out](const BalanceRow &r) {
            out.push_back(r);
            return true;
        };
    }

    static QStringList codes(const std::vector<BalanceRow> &rows)
    {
        QStringList out;
        for (const BalanceRow &r : rows)
            out << r.STOKKODU;
        return out;
    }

    SqlDataSet *list = nullptr;
};

} // namespace

// The aggregate gives what the per-card routine gives, card by card.
TEST_P(Reports, SumsMatchThePerCardTotals)
{
    for (bool range : {false, true}) {
        const QDate from(2026, 1, 1), to(2026, 1, 31);
        QHash<QString, MovementSums> sums;
        ASSERT_TRUE(ReadMovementSums(sums, range, from, to));
        for (const QString code : {"A", "B", "C", "D"}) {
            const QString condition = ReportDateCondition(range, from, to);
            Fixed q = 0, a = 0, avg = 0;
            int n = 0;
            GetStokHareketToplam(q, a, avg, n, code, "GIREN", condition);
            EXPECT_EQ(sums.value(code).inQty, q) << code.toStdString() << range;
            EXPECT_EQ(sums.value(code).inAmount, a) << code.toStdString() << range;
            GetStokHareketToplam(q, a, avg, n, code, "CIKAN", condition);
            EXPECT_EQ(sums.value(code).outQty, q) << code.toStdString() << range;
            EXPECT_EQ(sums.value(code).outAmount, a) << code.toStdString() << range;
        }
    }
    EXPECT_EQ(errors.count(), 0);
}

TEST_P(Reports, BalancesAgainstHandSums)
{
    BalanceOptions o;
    o.tag = kBalanceCurrent;
    o.zeroRows = true;
    const std::vector<BalanceRow> all = rows(o);
    ASSERT_EQ(codes(all), QStringList({"A", "B", "C", "D"}));
    const BalanceRow &a = all[0];
    EXPECT_EQ(a.GIREN, fx(15.5));
    EXPECT_EQ(a.CIKAN, fx(5.25));
    EXPECT_EQ(a.DEVIRMIK, fx(4));
    EXPECT_EQ(a.DEVIRTUT, fx(10));
    EXPECT_EQ(a.BAKIYE, fx(4 + 15.5 - 5.25));
    EXPECT_EQ(a.GTOPLAM, fx(36.5));
    EXPECT_EQ(a.CTOPLAM, fx(23.25));
    EXPECT_EQ(a.GI_ORT_FIY, fx(2.3548)); // 36.5 / 15.5 = 2.35483..
    EXPECT_EQ(a.CI_ORT_FIY, fx(4.4286)); // 23.25 / 5.25 = 4.42857..
    EXPECT_EQ(a.KIRITIK, fx(10));
    EXPECT_EQ(a.FIYATN[3], fx(5));
    EXPECT_EQ(a.BIRIMI, "ADET");
    // No movement: averages are 0, not a division error.
    EXPECT_EQ(all[2].GI_ORT_FIY, 0);
    EXPECT_EQ(all[2].BAKIYE, fx(3));

    // The carry-over average joins the entry average: 10 / 4 = 2.5.
    o.carryAverage = true;
    EXPECT_EQ(rows(o)[0].GI_ORT_FIY, fx(2.3548 + 2.5));
    // Other reports take no averages.
    o.tag = kBalanceDetailed;
    EXPECT_EQ(rows(o)[0].GI_ORT_FIY, 0);
    // Without the year start the carry-over counts nothing.
    BalanceOptions plain;
    plain.yearStart = false;
    plain.zeroRows = true;
    const auto noYear = rows(plain);
    EXPECT_EQ(noYear[0].BAKIYE, fx(15.5 - 5.25));
    EXPECT_EQ(noYear[0].DEVIRTUT, 0);
}

TEST_P(Reports, FiltersOfTheRuns)
{
    BalanceOptions o;
    // Not above zero: D (-3) goes; C stays by its year start.
    EXPECT_EQ(codes(rows(o)), QStringList({"A", "B", "C"}));
    // The outgoing report keeps what went out.
    o.tag = kBalanceOutgoing;
    EXPECT_EQ(codes(rows(o)), QStringList({"A", "D"}));
    o.zeroRows = true;
    EXPECT_EQ(codes(rows(o)).size(), 4);

    // Critical: at or below the level plus the amount, and positive unless
    // the zero switch is on. A 14.25 > 10; B 7 > 2; C 3 <= 5; D -3 <= 0.
    o = {};
    o.tag = kBalanceCritical;
    EXPECT_EQ(codes(rows(o)), QStringList({"C"}));
    o.zeroRows = true;
    EXPECT_EQ(codes(rows(o)), QStringList({"C", "D"}));
    // With 4.25 over the level A (14.25 against 10 + 4.25) is at it, B above.
    o.criticalMargin = fx(4.25);
    EXPECT_EQ(codes(rows(o)), QStringList({"A", "C", "D"}));

    // A date range counts both of its days: 10 + 5.5 in on 1.1 and 31.1.
    o = {};
    o.zeroRows = true;
    const auto january = rows(o, true, {2026, 1, 1}, {2026, 1, 31});
    EXPECT_EQ(january[0].GIREN, fx(15.5));
    EXPECT_EQ(january[0].CIKAN, 0);
    // Movements outside the range: a card hidden by "BAKIYE > 0" unless its
    // carry-over is positive.
    o.zeroRows = false;
    EXPECT_EQ(codes(rows(o, true, {2025, 1, 1}, {2025, 12, 31})), QStringList({"A", "C"}));

    // The value report takes the chosen price.
    o = {};
    o.tag = kBalanceValue;
    o.priceIndex = 2;
    EXPECT_EQ(rows(o)[0].FIYAT, fx(4));
}

// Profit: each exit adds FIYAT × CIKAN to the turnover and (FIYAT − purchase)
// × CIKAN to the profit, rounded per exit.
TEST_P(Reports, ProfitRows)
{
    std::vector<BalanceRow> out = profit(0);
    ASSERT_EQ(codes(out), QStringList({"A", "D"}));
    EXPECT_EQ(out[0].CIKAN, fx(5.25));
    EXPECT_EQ(out[0].DEVIRTUT, fx(3 * 4 + 2.25 * 5));
    EXPECT_EQ(out[0].FIYAT, fx(3 * (4 - 2.5) + 2.25 * (5 - 2.5)));
    EXPECT_EQ(out[1].FIYAT, fx(4 * (12 - 10)));
    // Bought above the sale price: a loss.
    out = profit(3);
    EXPECT_EQ(out[0].FIYAT, fx(3 * (4 - 5) + 2.25 * (5 - 5)));
    // Only exits within the range.
    out = profit(0, {true, {2026, 2, 1}, {2026, 2, 28}});
    ASSERT_EQ(codes(out), QStringList({"A"}));
    EXPECT_EQ(out[0].CIKAN, fx(3));
}

// The profit adds rounded products: 0.3333 × 0.5 = 0.16665 rounds to
// 0.1666 (half to even) every time, three times 0.4998, not 0.49995.
TEST_P(Reports, ProfitRoundsEachExit)
{
    exec("DELETE FROM stokhareketi_001");
    for (int i = 1; i <= 3; ++i)
        insertMovement(i, "B", {2026, 1, i}, 0, 0.5, 0.3333, 0, {});
    const std::vector<BalanceRow> out = profit(1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].DEVIRTUT, 3 * 1666);
    EXPECT_EQ(out[0].STOKADI, "");
}

// Whole quantities are summed by the database, fractions row by row, in
// one result: an exit without a price sells for nothing, and the name is
// the one on the exit entered last, whatever its date.
TEST_P(Reports, ProfitOfWholeAndFractionalExits)
{
    exec("DELETE FROM stokhareketi_001");
    insertMovement(1, "A", {2026, 3, 1}, 0, 2, 4, 8, {});
    insertMovement(2, "A", {2026, 1, 1}, 0, 0.5, 0.3333, 0, {});
    insertMovement(3, "A", {2026, 2, 1}, 0, 1, 0, 0, {});
    exec("UPDATE stokhareketi_001 SET CINSI = 'Eski Kalem' WHERE GIZLI_NO = 1");
    exec("UPDATE stokhareketi_001 SET CINSI = 'Kurşun Kalem', FIYAT = NULL WHERE GIZLI_NO = 3");
    std::vector<BalanceRow> out = profit(0);
    ASSERT_EQ(codes(out), QStringList({"A"}));
    EXPECT_EQ(out[0].CIKAN, fx(3.5));
    EXPECT_EQ(out[0].DEVIRTUT, fx(8.1666));
    // (4 − 2.5) × 2, (0.3333 − 2.5) × 0.5 = −1.08335 rounded to even, (0 − 2.5) × 1.
    EXPECT_EQ(out[0].FIYAT, fx(3 - 1.0834 - 2.5));
    EXPECT_EQ(out[0].STOKADI, "Kurşun Kalem");
    // Without the fraction the database's sums stand alone.
    out = profit(0, {true, {2026, 2, 1}, {2026, 3, 31}});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].CIKAN, fx(3));
    EXPECT_EQ(out[0].DEVIRTUT, fx(8));
    EXPECT_EQ(out[0].FIYAT, fx(3 - 2.5));
}

TEST_P(Reports, ScratchTableHoldsTheRows)
{
    BalanceOptions o;
    o.zeroRows = true;
    QString error;
    qint64 written = 0;
    ASSERT_TRUE(FillBalanceReport(CardListOf(*list), o, {}, &written, &error)) << error.toStdString();
    EXPECT_EQ(written, 4);
    // A second run replaces the first.
    o.zeroRows = false;
    ASSERT_TRUE(FillBalanceReport(CardListOf(*list), o, {}, &written, &error)) << error.toStdString();
    EXPECT_EQ(written, 3);
    SqlDataSet *t = DATAMOD_TMP->TBAKIYE_;
    t->open();
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->value(0, "STOKKODU").toString(), "A");
    EXPECT_DOUBLE_EQ(t->value(0, "BAKIYE").toDouble(), 14.25);
    EXPECT_DOUBLE_EQ(t->value(0, "FIYAT4").toDouble(), 5);
    EXPECT_EQ(t->value(0, "ACIKLAMA1").toString(), "mavi");
    t->close();

    // The printed report reads the same rows back, in the order written.
    BalanceTableReader back;
    ASSERT_TRUE(back.rewind(&error)) << error.toStdString();
    BalanceRow r;
    QStringList order;
    while (back.next(r))
        order << r.STOKKODU;
    EXPECT_EQ(order, QStringList({"A", "B", "C"}));

    // The profit run replaces them too.
    ASSERT_TRUE(FillProfitReport(CardListOf(*list), 0, {}, &written, &error)) << error.toStdString();
    EXPECT_EQ(written, 2);
}

// The scratch table is written many rows a statement: every row of a run
// of any length comes back, whole and in the order written.
TEST_P(Reports, ScratchTableKeepsEveryRowOfALongRun)
{
    const auto rowOf = [](int i) {
        BalanceRow r;
        r.STOKKODU = QString("K%1").arg(i);
        r.STOKADI = QString("Ad %1 ").arg(i).leftJustified(90, u'x'); // cut to 80
        r.BIRIMI = i % 2 ? "ADET" : "";
        r.ACIKLAMA1 = QString::number(i);
        r.DEVIRMIK = i, r.DEVIRTUT = -i, r.GIREN = 2 * i, r.CIKAN = 3 * i, r.BAKIYE = 4 * i, r.FIYAT = 5 * i;
        r.GTOPLAM = 6 * i, r.CTOPLAM = 7 * i, r.GI_ORT_FIY = 8 * i, r.CI_ORT_FIY = 9 * i, r.KIRITIK = 10 * i;
        r.FIYATN = {11 * i, 12 * i, 13 * i, 14 * i};
        return r;
    };
    for (int count : {0, 1, 129, 1000}) {
        SCOPED_TRACE(count);
        QString error;
        BalanceTableWriter out;
        ASSERT_TRUE(out.begin(&error)) << error.toStdString();
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(out.add(rowOf(i))) << out.error().toStdString();
        ASSERT_TRUE(out.commit(&error)) << error.toStdString();
        EXPECT_EQ(out.rows(), count);

        BalanceTableReader back;
        ASSERT_TRUE(back.rewind(&error)) << error.toStdString();
        BalanceRow r;
        int read = 0;
        for (; back.next(r); ++read) {
            const BalanceRow w = rowOf(read);
            ASSERT_EQ(r.STOKKODU, w.STOKKODU);
            ASSERT_EQ(r.STOKADI, w.STOKADI.left(80));
            ASSERT_EQ(r.BIRIMI, w.BIRIMI);
            ASSERT_EQ(r.ACIKLAMA1, w.ACIKLAMA1);
            const Fixed got[] = {r.DEVIRMIK, r.DEVIRTUT, r.GIREN, r.CIKAN, r.BAKIYE, r.FIYAT, r.GTOPLAM,
                                 r.CTOPLAM, r.GI_ORT_FIY, r.CI_ORT_FIY, r.KIRITIK, r.FIYATN[0], r.FIYATN[1],
                                 r.FIYATN[2], r.FIYATN[3]};
            const Fixed want[] = {w.DEVIRMIK, w.DEVIRTUT, w.GIREN, w.CIKAN, w.BAKIYE, w.FIYAT, w.GTOPLAM,
                                  w.CTOPLAM, w.GI_ORT_FIY, w.CI_ORT_FIY, w.KIRITIK, w.FIYATN[0], w.FIYATN[1],
                                  w.FIYATN[2], w.FIYATN[3]};
            for (size_t n = 0; n < std::size(got); ++n)
                ASSERT_EQ(got[n], want[n]) << "row " << read << " value " << n;
        }
        EXPECT_EQ(read, count);
    }
}

// A run whose scratch table cannot be emptied writes nothing: the rows of
// the run before are never exported or printed as this run's.
TEST_P(Reports, AScratchTableThatCannotBeEmptiedStopsTheRun)
{
    BalanceOptions o;
    o.zeroRows = true;
    QString error;
    ASSERT_TRUE(FillBalanceReport(CardListOf(*list), o, {}, nullptr, &error)) << error.toStdString();
    {
        // Another program holds the scratch file.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "scratch-holder");
        other.setDatabaseName(TDATAMOD_TMP::scratchDatabase().databaseName());
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        ASSERT_TRUE(hold.exec("BEGIN EXCLUSIVE")) << hold.lastError().text().toStdString();
        o.zeroRows = false;
        bool called = false;
        EXPECT_FALSE(FillBalanceReport(CardListOf(*list), o, {}, nullptr, &error, [&] { called = true; }));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(called); // the cards were never read
        hold.exec("ROLLBACK");
        hold = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase("scratch-holder");
    BalanceTableReader back;
    ASSERT_TRUE(back.rewind(&error));
    int count = 0;
    BalanceRow r;
    while (back.next(r))
        ++count;
    EXPECT_EQ(count, 4); // the first run's rows, nothing appended
}

// The runs read the list as the browser filters and orders it, with its
// bound values.
TEST_P(Reports, RunsFollowTheListsFilterAndOrder)
{
    CardListQuery q;
    q.filter = "Where (CINSI <> :SKIP)";
    q.params = {{"SKIP", QString("Silgi")}};
    q.order = "Order By CINSI DESC;";
    BalanceOptions o;
    o.zeroRows = true;
    std::vector<BalanceRow> out;
    ASSERT_TRUE(BalanceRunRows(q, o, {}, collect(out)));
    EXPECT_EQ(codes(out), QStringList({"A", "D", "C"})); // Kalem, Defter, Cetvel
    ASSERT_TRUE(ProfitRunRows(q, 0, {}, collect(out)));
    EXPECT_EQ(codes(out), QStringList({"A", "D"}));
    q.filter = "Where (STOK_KODU = :CODE)";
    q.params = {{"CODE", QString("D")}};
    ASSERT_TRUE(ProfitRunRows(q, 0, {}, collect(out)));
    EXPECT_EQ(codes(out), QStringList({"D"}));
    EXPECT_EQ(errors.count(), 0);
}

// The sums and the profit read the covering index of the code, grouped in
// code order (no sort), with or without a date range, never the date's
// index; only the listed rows may be sorted into the list's order.
TEST_P(Reports, AggregatesGoThroughTheCoveringIndex)
{
    const QDate from(2026, 1, 1), to(2026, 12, 31);
    const struct {
        const char *name;
        QString statement;
    } statements[] = {
        {"sums in a range", MovementSumsStatement("001", true, from, to)},
        {"list with sums in a range", CardSumsStatement("001", {}, {true, from, to})},
        {"profit", ProfitStatement("001", {}, {})},
        {"profit in a range", ProfitStatement("001", {}, {true, from, to})},
    };
    QSqlQuery q(db().db());
    const bool sqlite = GetParam() == Backend::SQLite;
    // PostgreSQL plans a tiny table as it likes (a scan, or the date's index
    // and a sort or a hash); with those switched off it shows that the code's index
    // serves the range and the grouping, which it takes on the large data.
    if (!sqlite) {
        ASSERT_TRUE(q.exec("SET enable_seqscan = off"));
        ASSERT_TRUE(q.exec("SET enable_sort = off"));
        ASSERT_TRUE(q.exec("SET enable_hashagg = off"));
    }
    for (const auto &st : statements) {
        SCOPED_TRACE(st.name);
        ASSERT_TRUE(q.exec((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + st.statement))
            << q.lastError().text().toStdString();
        QStringList plan;
        while (q.next())
            plan << q.value(sqlite ? 3 : 0).toString();
        const QString text = plan.join('\n');
        EXPECT_TRUE(text.contains(sqlite ? "COVERING INDEX ix_stokhareketi_001_kod" : "using ix_stokhareketi_001_kod"))
            << text.toStdString();
        EXPECT_FALSE(text.contains("ix_stokhareketi_001_tarih")) << text.toStdString();
        EXPECT_FALSE(text.contains(sqlite ? "TEMP B-TREE FOR GROUP BY" : "Sort")) << text.toStdString();
    }
    if (!sqlite) {
        EXPECT_TRUE(q.exec("RESET enable_seqscan"));
        EXPECT_TRUE(q.exec("RESET enable_sort"));
        EXPECT_TRUE(q.exec("RESET enable_hashagg"));
    }
}

TEST_P(Reports, AFailedAggregateIsReported)
{
    exec("DROP TABLE stokhareketi_001");
    QHash<QString, MovementSums> sums;
    EXPECT_FALSE(ReadMovementSums(sums, false, {}, {}));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.shown()[0].tag, "BakiyeRaporu");
    std::vector<BalanceRow> out;
    EXPECT_FALSE(BalanceRunRows(CardListOf(*list), {}, {}, collect(out)));
    EXPECT_FALSE(ProfitRunRows(CardListOf(*list), 0, {}, collect(out)));
    EXPECT_EQ(errors.count(), 3);
}

// On PostgreSQL the sums are read serially whatever workers the server has:
// with parallel plans made cheap, the reads still plan no Gather and run
// with their own settings, which end with the report.
TEST_P(Reports, PostgresReadsTheSumsWithoutParallelWorkers)
{
    if (GetParam() != Backend::PostgreSQL) {
        // SQLite plans no parallel workers: its reads need no settings.
        EXPECT_TRUE(db().dialect().wholeTableReadSettings().isEmpty());
        return;
    }
    QSqlQuery q(db().db());
    for (const char *cheap : {"SET parallel_setup_cost = 0", "SET parallel_tuple_cost = 0",
                              "SET min_parallel_table_scan_size = 0", "SET min_parallel_index_scan_size = 0",
                              "SET max_parallel_workers_per_gather = 4"})
        ASSERT_TRUE(q.exec(cheap)) << cheap;
    const auto plan = [&](const QString &statement) {
        EXPECT_TRUE(q.exec("EXPLAIN " + statement)) << q.lastError().text().toStdString();
        QStringList lines;
        while (q.next())
            lines << q.value(0).toString();
        return lines.join('\n');
    };
    const QString sums = CardSumsStatement("001", {}, {});
    ASSERT_TRUE(plan(sums).contains("Gather")) << "the session plans in parallel";

    ASSERT_TRUE(db().db().transaction());
    for (const QString &setting : db().dialect().wholeTableReadSettings())
        ASSERT_TRUE(q.exec(setting)) << setting.toStdString();
    const QString profit = plan(ProfitStatement("001", {}, {}));
    EXPECT_FALSE(profit.contains("Gather")) << profit.toStdString();
    for (const QString &setting : db().dialect().indexGroupedSumsSettings())
        ASSERT_TRUE(q.exec(setting)) << setting.toStdString();
    // The balance's sums are grouped in the code's order: hashing every
    // movement took twice as long.
    const QString balance = plan(sums);
    EXPECT_FALSE(balance.contains("Gather")) << balance.toStdString();
    EXPECT_FALSE(balance.contains("HashAggregate")) << balance.toStdString();
    ASSERT_TRUE(db().db().rollback());

    QStringList during;
    const auto workers = [&] {
        QSqlQuery s(db().db());
        EXPECT_TRUE(s.exec("SELECT current_setting('max_parallel_workers_per_gather') || ' ' || "
                           "current_setting('enable_hashagg')") &&
                    s.next());
        return s.value(0).toString();
    };
    std::vector<BalanceRow> out;
    BalanceOptions o;
    o.zeroRows = true;
    ASSERT_TRUE(BalanceRunRows({}, o, {}, [&](const BalanceRow &) {
        during << workers();
        return true;
    }));
    ASSERT_FALSE(during.isEmpty());
    EXPECT_EQ(during.first(), "0 off");
    EXPECT_EQ(workers(), "4 on") << "the settings end with the report";
}

INSTANTIATE_TEST_SUITE_P(Db, Reports, DB_BACKENDS);
