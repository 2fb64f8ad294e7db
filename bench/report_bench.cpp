// The data steps of the stock browser's balance, value and profit reports
// over the browser's unfiltered list, on the shared large database
// (bench/stock_db.h; DEPORA_BENCH_CARDS sets its size): the list's cards
// joined with their sums by one statement, each row computed and written
// into the scratch table "bakiyerporu".
//
// Beside each: the statement the step runs, prepared once through Qt and
// read (every value of every row), a hand-written join of the cards with
// their sums, and the same statement followed by the cheapest bulk insert
// of as many rows into the scratch table (the floor of the whole step). The peak
// resident memory of the process is in "peak_mb"; run one benchmark alone
// (--benchmark_filter) to read it as the step's own.
//
// SQLite by default; with --pg the database "depora_bench" of the ODBC data
// source DEPORA_PG_DSN names, as db_bench --pg loads it. --check compares
// the reports' rows with the earlier way of computing them instead of
// timing (see checkAgainstReference).
#include "bench_timing.h"
#include "qt_prepared.h"
#include "stock_db.h"

#include "db/data_tablolar.h"
#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/scratch_insert.h"
#include "db/sql_routines.h"
#include "db/table_binding.h"
#include "platform/money.h"
#include "stock/browser/browser_reports.h"

#include <QApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace benchdb;

// A year of the generated three: about a third of the movements.
const DateRange kYear{true, {2025, 1, 1}, {2025, 12, 31}};

DateRange rangeOf(const benchmark::State &state)
{
    return state.range(0) != 0 ? kYear : DateRange{};
}

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The browser's list as its window opens it: no filter, natural order.
const CardListQuery kList;

// Tag 1 keeps every row with zeroRows; tag 3 also takes a price.
BalanceOptions optionsOf(int tag)
{
    BalanceOptions o;
    o.tag = tag;
    o.zeroRows = true;
    o.priceIndex = 1;
    return o;
}

void BM_BalanceReportData(benchmark::State &state)
{
    const BalanceOptions o = optionsOf(int(state.range(1)));
    qint64 rows = 0;
    benchtiming::timed(state, [&] {
        QString error;
        if (!FillBalanceReport(kList, o, rangeOf(state), &rows, &error))
            die(QStringLiteral("balance report failed: ") + error);
    });
    state.counters["rows"] = double(rows);
    state.counters["peak_mb"] = peakMegabytes();
}
BENCHMARK(BM_BalanceReportData)
    ->ArgNames({"range", "tag"})
    ->Args({0, kBalanceDetailed})
    ->Args({1, kBalanceDetailed})
    ->Args({0, kBalanceValue})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_ProfitReportData(benchmark::State &state)
{
    qint64 rows = 0;
    benchtiming::timed(state, [&] {
        QString error;
        if (!FillProfitReport(kList, 0, rangeOf(state), &rows, &error))
            die(QStringLiteral("profit report failed: ") + error);
    });
    state.counters["rows"] = double(rows);
    state.counters["peak_mb"] = peakMegabytes();
}
BENCHMARK(BM_ProfitReportData)->ArgName("range")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The settings the balance's own read adds for sums its code's index
// covers, for the session while a floor of those sums runs (the report sets
// them for its own transaction).
class IndexGroupedSums
{
public:
    IndexGroupedSums()
    {
        for (QString setting : appdb::current()->dialect().indexGroupedSumsSettings()) {
            setting.replace(QStringLiteral("SET LOCAL "), QStringLiteral("SET "));
            exec(setting);
            m_names << setting.mid(4).section(u' ', 0, 0);
        }
    }
    ~IndexGroupedSums()
    {
        for (const QString &name : m_names)
            exec(QStringLiteral("RESET ") + name);
    }
    IndexGroupedSums(const IndexGroupedSums &) = delete;
    IndexGroupedSums &operator=(const IndexGroupedSums &) = delete;

private:
    static void exec(const QString &statement)
    {
        if (!QSqlQuery(appdb::current()->db()).exec(statement))
            die(QStringLiteral("cannot apply ") + statement);
    }
    QStringList m_names;
};

// Floor: the step's own statements, read.
void BM_Floor_BalanceStatement(benchmark::State &state)
{
    const IndexGroupedSums grouping;
    QtPrepared f(CardSumsStatement(kCompany, kList, rangeOf(state)));
    benchtiming::timed(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_BalanceStatement)->ArgName("range")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Floor_ProfitStatement(benchmark::State &state)
{
    QtPrepared f(ProfitStatement(kCompany, kList, rangeOf(state)));
    benchtiming::timed(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_ProfitStatement)->ArgName("range")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Floor: one join written by hand, the cards with the quantity sums of
// their codes, in card order.
void BM_Floor_OneJoin(benchmark::State &state)
{
    const IndexGroupedSums grouping;
    const QString where = state.range(0) != 0 ? QStringLiteral(" WHERE TARIHI BETWEEN '2025-01-01' AND '2025-12-31'")
                                              : QString();
    QtPrepared f(QStringLiteral("SELECT c.STOK_KODU, c.CINSI, c.YILB_MIK, s.GMIK, s.CMIK FROM anastokgirisi_") +
                 kCompany +
                 QStringLiteral(" c LEFT JOIN (SELECT STOK_KODU, SUM(GIREN) AS GMIK, SUM(CIKAN) AS CMIK FROM "
                                "stokhareketi_") +
                 kCompany + where + QStringLiteral(" GROUP BY STOK_KODU) s ON s.STOK_KODU = c.STOK_KODU ORDER BY c.OTOSN"));
    benchtiming::timed(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_OneJoin)->ArgName("range")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Floor of the whole step: the balance statement read, then the same
// number of rows inserted bare into the scratch table in one transaction,
// as cheaply as SQLite takes them: its own statement prepared once, 64 rows
// of values a statement, bound by position.
void BM_Floor_StatementAndInserts(benchmark::State &state)
{
    constexpr int kRows = 64;
    const IndexGroupedSums grouping;
    QtPrepared f(CardSumsStatement(kCompany, kList, rangeOf(state)));
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    QString statement = QStringLiteral("INSERT INTO bakiyerporu (STOKKODU, STOKADI, DEVIRMIK, DEVIRTUT, GIREN, "
                                       "CIKAN, BAKIYE, FIYAT, GTOPLAM, CTOPLAM, GI_ORT_FIY, CI_ORT_FIY, KIRITIK, "
                                       "BIRIMI, ACIKLAMA1, FIYAT1, FIYAT2, FIYAT3, FIYAT4) VALUES ");
    for (int i = 0; i < kRows; ++i)
        statement += (i ? QStringLiteral(", ") : QString()) +
                     QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString code = QStringLiteral("S000001"), name = QStringLiteral("Kalem kırmızı 1");
    const QString unit = QStringLiteral("ADET"), note = QStringLiteral("not");
    benchtiming::timed(state, [&] {
        const int rows = f.run();
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM bakiyerporu"));
        db.transaction();
        ScratchInsert q;
        QString error;
        if (!q.prepare(db, statement, &error))
            die(error);
        for (int i = 0; i < rows; i += kRows) { // rounded up to whole statements
            for (int r = 0, at = 0; r < kRows; ++r) {
                q.bind(at++, code);
                q.bind(at++, name);
                for (int n = 0; n < 11; ++n)
                    q.bind(at++, 1.5 * n);
                q.bind(at++, unit);
                q.bind(at++, note);
                for (int n = 0; n < 4; ++n)
                    q.bind(at++, 2.5 * n);
            }
            if (!q.run(&error))
                die(error);
        }
        db.commit();
    });
}
BENCHMARK(BM_Floor_StatementAndInserts)
    ->ArgName("range")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// --check: the rows each step wrote into the scratch table against the
// rows of the code before it, computed here the way it computed them: the
// sums of every code read into a hash, the cards read on their own, and the
// profit added up exit by exit. Prints the rows compared and how many
// differ in any value (to the ten-thousandth) for each report.
std::vector<ListCard> allCards()
{
    QSqlQuery q(appdb::current()->db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT OTOSN, STOK_KODU, CINSI, BIRIMI, ACIKLAMA1, FIYAT1, FIYAT2, FIYAT3, FIYAT4, "
                               "YILB_MIK, YILB_TUT, KRITIK FROM anastokgirisi_") +
                kCompany + QStringLiteral(" ORDER BY OTOSN")))
        die(q.lastError().text());
    std::vector<ListCard> cards;
    while (q.next()) {
        ListCard c;
        c.OTOSN = q.value(0).toInt();
        c.STOK_KODU = q.value(1).toString();
        c.CINSI = q.value(2).toString();
        c.BIRIMI = q.value(3).toString();
        c.ACIKLAMA1 = q.value(4).toString();
        for (int p = 0; p < 4; ++p)
            c.FIYAT[size_t(p)] = sqlrun::fixedOf(q.value(5 + p));
        c.YILB_MIK = sqlrun::fixedOf(q.value(9));
        c.YILB_TUT = sqlrun::fixedOf(q.value(10));
        c.KRITIK = sqlrun::fixedOf(q.value(11));
        cards.push_back(c);
    }
    return cards;
}

bool sameRow(const BalanceRow &a, const BalanceRow &b)
{
    return a.STOKKODU == b.STOKKODU && a.STOKADI == b.STOKADI && a.BIRIMI == b.BIRIMI &&
           a.ACIKLAMA1 == b.ACIKLAMA1 && a.DEVIRMIK == b.DEVIRMIK && a.DEVIRTUT == b.DEVIRTUT &&
           a.GIREN == b.GIREN && a.CIKAN == b.CIKAN && a.BAKIYE == b.BAKIYE && a.FIYAT == b.FIYAT &&
           a.GTOPLAM == b.GTOPLAM && a.CTOPLAM == b.CTOPLAM && a.GI_ORT_FIY == b.GI_ORT_FIY &&
           a.CI_ORT_FIY == b.CI_ORT_FIY && a.KIRITIK == b.KIRITIK && a.FIYATN == b.FIYATN;
}

// Compares the scratch table with the reference rows, in order.
void compare(const char *report, const std::vector<BalanceRow> &reference)
{
    BalanceTableReader back;
    QString error;
    if (!back.rewind(&error))
        die(error);
    BalanceRow r;
    qint64 rows = 0, differ = 0;
    for (; back.next(r); ++rows)
        if (size_t(rows) >= reference.size() || !sameRow(r, reference[size_t(rows)]))
            ++differ;
    differ += std::max<qint64>(0, qint64(reference.size()) - rows);
    std::printf("check %-22s rows %9lld  reference %9zu  differing %lld\n", report, rows, reference.size(), differ);
}

void checkAgainstReference(const std::vector<ListCard> &cards, const DateRange &range, const char *suffix)
{
    QString error;
    QHash<QString, MovementSums> sums;
    if (!ReadMovementSums(sums, range.on, range.start, range.end))
        die(QStringLiteral("sums failed"));
    for (int tag : {int(kBalanceDetailed), int(kBalanceValue), int(kBalanceCurrent)}) {
        BalanceOptions o = optionsOf(tag);
        o.zeroRows = tag != kBalanceCurrent; // one run that drops rows
        std::vector<BalanceRow> reference;
        BalanceRow row;
        for (const ListCard &c : cards)
            if (BalanceRowOf(c, sums.value(c.STOK_KODU), o, row))
                reference.push_back(row);
        if (!FillBalanceReport(kList, o, range, nullptr, &error))
            die(error);
        compare(qPrintable(QStringLiteral("balance tag %1%2").arg(tag).arg(QLatin1String(suffix))), reference);
    }
    sums.clear();

    // Profit, exit by exit in the order entered.
    struct Exits {
        Fixed qty = 0;
        std::vector<std::pair<Fixed, Fixed>> priceQty;
        QString name;
    };
    QHash<QString, Exits> exits;
    QSqlQuery q(appdb::current()->db());
    q.setForwardOnly(true);
    const QString dates = range.on ? QStringLiteral(" AND TARIHI BETWEEN '%1' AND '%2'")
                                         .arg(range.start.toString(Qt::ISODate), range.end.toString(Qt::ISODate))
                                   : QString();
    if (!q.exec(QStringLiteral("SELECT STOK_KODU, FIYAT, CIKAN, CINSI FROM stokhareketi_") + kCompany +
                QStringLiteral(" WHERE CIKAN <> 0") + dates + QStringLiteral(" ORDER BY GIZLI_NO")))
        die(q.lastError().text());
    while (q.next()) {
        Exits &e = exits[q.value(0).toString()];
        e.priceQty.emplace_back(sqlrun::fixedOf(q.value(1)), sqlrun::fixedOf(q.value(2)));
        e.name = q.value(3).toString();
    }
    std::vector<BalanceRow> reference;
    for (const ListCard &c : cards) {
        const auto e = exits.constFind(c.STOK_KODU);
        if (e == exits.cend())
            continue;
        BalanceRow r;
        r.STOKKODU = c.STOK_KODU;
        r.STOKADI = e->name;
        for (const auto &[price, qty] : e->priceQty) {
            r.CIKAN += qty;
            r.DEVIRTUT += fixedMul(price, qty);
            r.FIYAT += fixedMul(price - c.FIYAT[0], qty);
        }
        reference.push_back(r);
    }
    if (!FillProfitReport(kList, 0, range, nullptr, &error))
        die(error);
    compare(qPrintable(QStringLiteral("profit%1").arg(QLatin1String(suffix))), reference);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char *> args(argv, argv + argc);
    const auto pg = std::find_if(args.begin(), args.end(), [](const char *a) { return qstrcmp(a, "--pg") == 0; });
    const bool postgres = pg != args.end();
    if (postgres)
        args.erase(pg);
    const auto check = std::find_if(args.begin(), args.end(), [](const char *a) { return qstrcmp(a, "--check") == 0; });
    const bool checking = check != args.end();
    if (checking)
        args.erase(check);
    int count = static_cast<int>(args.size());

    QTemporaryDir work;
    ProgramGlobals::ActiveCompanyCode = kCompany;
    ProgramGlobals::AppDir = work.path() + u'/';
    ProgramGlobals::TmpDbDir = work.path() + QStringLiteral("/tmdb/");
    QDir().mkpath(ProgramGlobals::TmpDbDir);
    QString error;
    const DbSettings settings = postgres ? loadedPgDatabase() : DbSettings::sqlite(ensureDatabase());
    if (!appdb::open(settings, &error))
        die(QStringLiteral("cannot open the bench database: ") + error);
    if (scalar(appdb::current()->db(), QStringLiteral("SELECT COUNT(*) FROM stokhareketi_001")) != kMovements)
        die(QStringLiteral("the bench database is not complete: run db_bench (with --pg) once first"));
    // The floors read with the settings the reports read with, for the
    // whole session here (the reports set them for their own transaction).
    for (QString setting : appdb::current()->dialect().wholeTableReadSettings()) {
        setting.replace(QStringLiteral("SET LOCAL "), QStringLiteral("SET "));
        if (!QSqlQuery(appdb::current()->db()).exec(setting))
            die(QStringLiteral("cannot apply ") + setting);
    }
    auto *module = new TDATA_TABLOLAR(&app);
    auto *scratch = new TDATAMOD_TMP(&app);
    BindDataModuleToCompany(module);
    CreateTempTable(9);
    if (checking) {
        const std::vector<ListCard> cards = allCards();
        checkAgainstReference(cards, {}, "");
        checkAgainstReference(cards, kYear, ", one year");
    } else {
        benchmark::Initialize(&count, args.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    delete module;
    delete scratch;
    TDATAMOD_TMP::closeScratchDatabase();
    appdb::close();
    return 0;
}
