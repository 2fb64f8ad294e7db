// The data steps of the stock browser's balance, value and profit reports
// over the browser's unfiltered list, on the shared large database
// (bench/stock_db.h; DEPORA_BENCH_CARDS sets its size): the list's cards
// joined with their sums by one statement, each row computed and written
// into the scratch table "bakiyerporu".
//
// Beside each: the statement the step runs, prepared once through Qt and
// read (every value of every row), a hand-written join of the cards with
// their sums, and the same statement followed by the bare inserts of its
// rows into the scratch table (the floor of the whole step). The peak
// resident memory of the process is in "peak_mb"; run one benchmark alone
// (--benchmark_filter) to read it as the step's own.
//
// SQLite by default; with --pg the database "depora_bench" of the ODBC data
// source DEPORA_PG_DSN names, as db_bench --pg loads it.
#include "bench_timing.h"
#include "qt_prepared.h"
#include "stock_db.h"

#include "db/data_tablolar.h"
#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/table_binding.h"
#include "stock/browser/browser_reports.h"

#include <QApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>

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

// Floor: the step's own statements, read.
void BM_Floor_BalanceStatement(benchmark::State &state)
{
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
// number of rows inserted bare, prepared once in one transaction.
void BM_Floor_StatementAndInserts(benchmark::State &state)
{
    QtPrepared f(CardSumsStatement(kCompany, kList, rangeOf(state)));
    QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
    benchtiming::timed(state, [&] {
        const int rows = f.run();
        QSqlQuery(db).exec(QStringLiteral("DELETE FROM bakiyerporu"));
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO bakiyerporu (STOKKODU, STOKADI, DEVIRMIK, DEVIRTUT, GIREN, CIKAN, "
                                 "BAKIYE, FIYAT, GTOPLAM, CTOPLAM, GI_ORT_FIY, CI_ORT_FIY, KIRITIK, BIRIMI, "
                                 "ACIKLAMA1, FIYAT1, FIYAT2, FIYAT3, FIYAT4) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const QString code = QStringLiteral("S000001"), name = QStringLiteral("Kalem kırmızı 1");
        for (int i = 0; i < rows; ++i) {
            int at = 0;
            q.bindValue(at++, code);
            q.bindValue(at++, name);
            for (int n = 0; n < 11; ++n)
                q.bindValue(at++, 1.5 * n);
            q.bindValue(at++, QStringLiteral("ADET"));
            q.bindValue(at++, QString());
            for (int n = 0; n < 4; ++n)
                q.bindValue(at++, 2.5 * n);
            if (!q.exec())
                die(q.lastError().text());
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
    auto *module = new TDATA_TABLOLAR(&app);
    auto *scratch = new TDATAMOD_TMP(&app);
    BindDataModuleToCompany(module);
    CreateTempTable(9);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete module;
    delete scratch;
    TDATAMOD_TMP::closeScratchDatabase();
    appdb::close();
    return 0;
}
