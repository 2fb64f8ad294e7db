// The stock browser on the shared large database (bench/stock_db.h: 100,000
// cards, 2,000,000 movements): the unfiltered list, the critical-level list,
// a date range and the hand-over export of 10,000 cards. The reports' data
// steps are in report_bench.
//
// SQLite by default (the shared file, generated once by the shared
// generator); with --pg the database "depora_bench" of the ODBC data source
// DEPORA_PG_DSN names, as db_bench --pg loads it. Each benchmark times every
// call (median and 99th percentile in the counters "median_us", "p99_us")
// and has a floor beside it: the bare statement prepared once through Qt on
// the same connection, reading the same rows.
#include "bench_timing.h"
#include "qt_prepared.h"
#include "stock_db.h"

#include "common/handover_record.h"
#include "db/data_tablolar.h"
#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/sql_literals.h"
#include "db/table_binding.h"
#include "stock/browser/browser_query.h"
#include "stock/browser/browser_reports.h"
#include "stock/browser/critical_list.h"
#include "stock/browser/label_export.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace benchdb;

// A year of the generated three: about a third of the movements.
const QDate kRangeStart(2025, 1, 1), kRangeEnd(2025, 12, 31);
constexpr int kExportCards = 10'000;

// The browser's listed cards as its reports read them: by their own
// statement, every row (the grid itself reads only what it shows).
std::unique_ptr<SqlDataSet> g_whole;

SqlDataSet *list()
{
    return g_whole.get();
}

// The browser's list unfiltered in its natural order, then every row of it.
void openList()
{
    SqlDataSet *q = DATA_TABLOLAR->KAYIT_SORGULA;
    q->close();
    q->SQL[1] = QStringLiteral(" ");
    q->SQL[2] = kNaturalOrderLine;
    q->open();
    g_whole = q->wholeList();
}

void BM_OpenList(benchmark::State &state)
{
    benchtiming::timed(state, [] {
        openList();
        benchmark::DoNotOptimize(list()->rowCount());
    });
    state.counters["rows"] = list()->rowCount();
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Floor_OpenList(benchmark::State &state)
{
    QtPrepared f(QStringLiteral("SELECT * FROM anastokgirisi_") + kCompany + QStringLiteral(" Order By OTOSN"));
    benchtiming::timed(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_OpenList)->Unit(benchmark::kMillisecond)->Iterations(5);

// For comparison: the same statement read scrollable to its end, as a list
// model over a scrollable query holds it (every value kept by the driver).
void BM_ScrollableOpenList(benchmark::State &state)
{
    const QString sql = QStringLiteral("SELECT * FROM anastokgirisi_") + kCompany + QStringLiteral(" Order By OTOSN");
    benchtiming::timed(state, [&] {
        QSqlQuery q(appdb::current()->db());
        q.setForwardOnly(false);
        if (!q.exec(sql))
            die(q.lastError().text());
        benchmark::DoNotOptimize(q.last());
        benchmark::DoNotOptimize(q.at());
    });
}
BENCHMARK(BM_ScrollableOpenList)->Unit(benchmark::kMillisecond)->Iterations(3);

// For comparison: the same range read through the date's own index, which
// leaves the grouping to a sort.
void BM_RangeThroughDateIndex(benchmark::State &state)
{
    QtPrepared f(QString(MovementSumsStatement(kCompany, false, {}, {}))
                .replace(QStringLiteral(" GROUP BY"), QStringLiteral(" WHERE ( TARIHI BETWEEN ") +
                                                          DateToSQL(kRangeStart) + QStringLiteral(" AND ") +
                                                          DateToSQL(kRangeEnd) + QStringLiteral(") GROUP BY")));
    benchtiming::timed(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_RangeThroughDateIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

// The critical-level list as its window opens it: cards at or below their
// level (1), or every card (0).
void BM_CriticalList(benchmark::State &state)
{
    SqlDataSet *q = DATA_TABLOLAR->KTIKLISTE;
    const bool criticalOnly = state.range(0) != 0;
    benchtiming::timed(state, [&] {
        q->close();
        q->SQL[kCriticalCriterionLine] = CriticalCriterionLine(criticalOnly, kCompany);
        q->SQL[kCriticalOrderLine] = CriticalOrderLine(kSortRemaining, false, kCompany);
        // The first screen, then the count the scroll bar gets.
        q->open();
        q->fetchCount();
        benchmark::DoNotOptimize(q->rowCount());
    });
    state.counters["rows"] = q->rowCount();
    q->close();
}
BENCHMARK(BM_CriticalList)->ArgName("critical")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// Floor: the bare per-code aggregate.
void BM_Floor_PerCodeSums(benchmark::State &state)
{
    QtPrepared f(QStringLiteral("SELECT STOK_KODU, SUM(GIREN) AS GMIK, SUM(CIKAN) AS CMIK FROM stokhareketi_") + kCompany +
            QStringLiteral(" GROUP BY STOK_KODU"));
    benchtiming::timed(state, [&] { benchmark::DoNotOptimize(f.run()); });
}
BENCHMARK(BM_Floor_PerCodeSums)->Unit(benchmark::kMillisecond)->Iterations(5);

// The hand-over export of 10,000 listed cards, one label each: the list's
// cards, their records and the file written.
void BM_HandoverExport(benchmark::State &state)
{
    SqlDataSet *grid = DATA_TABLOLAR->KAYIT_SORGULA;
    grid->close();
    grid->SQL[1] = QStringLiteral("WHERE OTOSN <= ") + QString::number(kExportCards);
    grid->SQL[2] = kNaturalOrderLine;
    grid->open();
    const std::unique_ptr<SqlDataSet> whole = grid->wholeList();
    SqlDataSet *q = whole.get();
    LabelExportOptions o;
    o.listOnly = true;
    o.priceChoice = 1;
    o.currency = QStringLiteral(" TL");
    size_t count = 0;
    benchtiming::timed(state, [&] {
        const std::vector<ListCard> cards = ListCards(*q);
        const std::vector<TStokExRecord> records = LabelRecords(cards, {}, {}, o, ProgramGlobals::GDisplayFormat);
        QString error;
        if (!writeHandoverFile(HandoverPath(), records, &error))
            die(error);
        count = records.size();
    });
    state.counters["records"] = double(count);
    openList();
}
BENCHMARK(BM_HandoverExport)->Unit(benchmark::kMillisecond)->Iterations(5);

// Floor: the same cards read by one statement and their 84-byte records
// written to a file at once.
void BM_Floor_HandoverExport(benchmark::State &state)
{
    QtPrepared f(QStringLiteral("SELECT * FROM anastokgirisi_") + kCompany + QStringLiteral(" WHERE OTOSN <= ") +
            QString::number(kExportCards) + QStringLiteral(" Order By OTOSN"));
    const QString path = ProgramGlobals::AppDir + QStringLiteral("floor.txt");
    benchtiming::timed(state, [&] {
        benchmark::DoNotOptimize(f.run());
        QByteArray bytes;
        for (int i = 1; i <= kExportCards; ++i) {
            TStokExRecord r;
            r.LabelCode = cardCode(i);
            r.LabelText = cardName(i);
            bytes += encodeHandoverRecord(r);
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            die(QStringLiteral("cannot write ") + path);
    });
}
BENCHMARK(BM_Floor_HandoverExport)->Unit(benchmark::kMillisecond)->Iterations(5);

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
    {
        QSqlQuery q(appdb::current()->db());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM stokhareketi_001")) || !q.next() ||
            q.value(0).toInt() != kMovements)
            die(QStringLiteral("the bench database is not complete: run db_bench (with --pg) once first"));
    }
    auto *module = new TDATA_TABLOLAR(&app);
    auto *scratch = new TDATAMOD_TMP(&app);
    BindDataModuleToCompany(module);
    CreateTempTable(9);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_whole.reset();
    delete module;
    delete scratch;
    TDATAMOD_TMP::closeScratchDatabase();
    appdb::close();
    return 0;
}
