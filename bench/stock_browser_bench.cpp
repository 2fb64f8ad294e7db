// The stock browser's data steps on the benchmark data (100,000 cards,
// 2,000,000 movements), on SQLite and, with $DEPORA_PG_DSN, on PostgreSQL.
//
// Each benchmark runs its subject and its floor (the bare statement the
// subject is built on, prepared once and read to its end) alternately in the
// same run; it reports the subject's median as the time, the floor's median
// as "floor_ms" and their quotient as "ratio".
#include "bench_data.h"

#include "common/handover_record.h"
#include "db/data_tablolar.h"
#include "db/datalar.h"
#include "db/datamod_tmp.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/sql_dataset.h"
#include "db/table_binding.h"
#include "shell/widgets/band_report.h"
#include "stock/browser/browser_layouts.h"
#include "stock/browser/browser_reports.h"
#include "stock/browser/critical_list.h"
#include "stock/browser/label_export.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace benchdata;

namespace {

enum Backend { kSQLite = 0, kPostgreSQL = 1 };

DbSettings g_sqlite;
std::optional<DbSettings> g_pg;
QString g_pgWhyNot;
int g_open = -1;

// Opens the backend's database as the program's connection.
bool use(benchmark::State &state, int backend)
{
    if (backend == kPostgreSQL && !g_pg) {
        state.SkipWithError(("no PostgreSQL: " + g_pgWhyNot).toStdString().c_str());
        return false;
    }
    if (g_open != backend) {
        QString error;
        if (!appdb::open(backend == kSQLite ? g_sqlite : *g_pg, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return false;
        }
        g_open = backend;
    }
    return true;
}

double seconds(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Times subject and floor alternately; the subject's time is the iteration time.
void against(benchmark::State &state, const std::function<void()> &subject, const std::function<void()> &floor)
{
    std::vector<double> s, f;
    for (auto _ : state) {
        f.push_back(seconds(floor));
        s.push_back(seconds(subject));
        state.SetIterationTime(s.back());
    }
    state.counters["floor_ms"] = median(f) * 1000;
    state.counters["median_ms"] = median(s) * 1000;
    state.counters["ratio"] = median(s) / median(f);
}

// A statement prepared once, read to its end with every column's value.
struct Floor {
    QSqlQuery q;
    explicit Floor(const QString &sql) : q(appdb::current()->db())
    {
        q.setForwardOnly(true);
        q.prepare(sql);
    }
    void operator()()
    {
        q.exec();
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
    }
};

SqlDataSet *list()
{
    return DATA_TABLOLAR->KAYIT_SORGULA;
}

// The browser's list, open and unfiltered.
void openList()
{
    list()->SQL[1] = QStringLiteral(" ");
    list()->close();
    list()->open();
}

void BM_BrowserOpen(benchmark::State &state)
{
    if (!use(state, int(state.range(0))))
        return;
    list()->SQL[1] = QStringLiteral(" ");
    Floor floor(list()->sqlText());
    against(
        state,
        [] {
            list()->close();
            list()->open();
        },
        [&] { floor(); });
    state.counters["rows"] = list()->rowCount();
}
BENCHMARK(BM_BrowserOpen)->Arg(kSQLite)->Arg(kPostgreSQL)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// 0: balances of every card, 1: a year's date range, 2: the profit report.
void BM_ReportDataStep(benchmark::State &state)
{
    if (!use(state, int(state.range(0))))
        return;
    openList();
    const int kind = int(state.range(1));
    const QDate from(2025, 1, 1), to(2025, 12, 31);
    const bool range = kind == 1;
    Floor floor(kind == 2 ? ProfitStatement(kCompany, false, {}, {})
                          : MovementSumsStatement(kCompany, range, from, to));
    std::size_t rows = 0;
    against(
        state,
        [&] {
            const std::vector<ListCard> cards = ListCards(*list());
            std::vector<BalanceRow> out;
            if (kind == 2) {
                ProfitRows(cards, 0, false, {}, {}, out);
            } else {
                QHash<QString, MovementSums> sums;
                ReadMovementSums(sums, range, from, to);
                BalanceOptions o;
                o.tag = kBalanceCurrent;
                o.zeroRows = true;
                out = BalanceRows(cards, sums, o);
            }
            rows = out.size();
        },
        [&] { floor(); });
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReportDataStep)
    ->ArgsProduct({{kSQLite, kPostgreSQL}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The scratch table of a balance run, 100,000 rows in one transaction; the
// floor writes the same rows one statement each without a transaction
// (1,000 of them, scaled to 100,000).
void BM_ScratchFill(benchmark::State &state)
{
    if (!use(state, kSQLite))
        return;
    openList();
    QHash<QString, MovementSums> sums;
    ReadMovementSums(sums, false, {}, {});
    BalanceOptions o;
    o.zeroRows = true;
    const std::vector<BalanceRow> rows = BalanceRows(ListCards(*list()), sums, o);
    const std::vector<BalanceRow> few(rows.begin(), rows.begin() + 1000);
    QString error;
    against(
        state, [&] { FillBalanceTable(rows, &error); },
        [&] {
            QSqlDatabase db = TDATAMOD_TMP::scratchDatabase();
            QSqlQuery q(db);
            q.exec(QStringLiteral("DELETE FROM bakiyerporu"));
            q.prepare(QStringLiteral("INSERT INTO bakiyerporu (STOKKODU, STOKADI, BAKIYE) VALUES (?, ?, ?)"));
            for (const BalanceRow &r : few) {
                q.bindValue(0, r.STOKKODU);
                q.bindValue(1, r.STOKADI);
                q.bindValue(2, fromFixed(r.BAKIYE));
                q.exec();
            }
        });
    // The floor here is the slow way: its time stands for 100 times as many rows.
    state.counters["floor_ms"] = state.counters["floor_ms"] * 100;
    state.counters["ratio"] = state.counters["median_ms"] / state.counters["floor_ms"];
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_ScratchFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The critical list: 0 the cards at or below their level, 1 every card;
// the floor is the bare sum of every code.
void BM_CriticalList(benchmark::State &state)
{
    if (!use(state, int(state.range(0))))
        return;
    SqlDataSet *q = DATA_TABLOLAR->KTIKLISTE;
    q->SQL[kCriticalCriterionLine] = CriticalCriterionLine(state.range(1) == 0, kCompany);
    Floor floor(QStringLiteral("SELECT STOK_KODU, SUM(GIREN) AS GMIK, SUM(CIKAN) AS CMIK, SUM(GIREN) - SUM(CIKAN) "
                               "AS KALAN FROM stokhareketi_001 GROUP BY STOK_KODU"));
    against(
        state,
        [&] {
            q->close();
            q->open();
        },
        [&] { floor(); });
    state.counters["rows"] = q->rowCount();
    q->close();
}
BENCHMARK(BM_CriticalList)
    ->ArgsProduct({{kSQLite, kPostgreSQL}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The critical list as first written (every joined movement grouped by the
// card columns), for comparison.
void BM_CriticalList_GroupedJoin(benchmark::State &state)
{
    if (!use(state, int(state.range(0))))
        return;
    const QString c = QStringLiteral("anastokgirisi_001"), m = QStringLiteral("stokhareketi_001");
    Floor grouped(QStringLiteral("SELECT ") + c + ".STOK_KODU, " + c + ".CINSI, " + c + ".KRITIK, SUM(" + m +
                  ".GIREN) AS GMIK, SUM(" + m + ".CIKAN) AS CMIK, SUM(" + m + ".GIREN) - SUM(" + m +
                  ".CIKAN) AS KALAN FROM " + c + " LEFT OUTER JOIN " + m + " ON " + c + ".STOK_KODU = " + m +
                  ".STOK_KODU GROUP BY " + c + ".STOK_KODU, " + c + ".CINSI, " + c + ".KRITIK HAVING (SUM(" + m +
                  ".GIREN) - SUM(" + m + ".CIKAN) <= " + c + ".KRITIK) ORDER BY KALAN");
    Floor floor(QStringLiteral("SELECT STOK_KODU, SUM(GIREN) AS GMIK, SUM(CIKAN) AS CMIK, SUM(GIREN) - SUM(CIKAN) "
                               "AS KALAN FROM stokhareketi_001 GROUP BY STOK_KODU"));
    against(state, [&] { grouped(); }, [&] { floor(); });
}
BENCHMARK(BM_CriticalList_GroupedJoin)->Arg(kSQLite)->Arg(kPostgreSQL)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A year's sums through the date's own index instead of the code's
// covering index (SQLite, told which index to take).
void BM_DateRangeThroughDateIndex(benchmark::State &state)
{
    if (!use(state, kSQLite))
        return;
    QString forced = MovementSumsStatement(kCompany, true, {2025, 1, 1}, {2025, 12, 31});
    forced.replace(QStringLiteral("FROM stokhareketi_001"),
                   QStringLiteral("FROM stokhareketi_001 INDEXED BY ix_stokhareketi_001_tarih"))
        .replace(QStringLiteral("+TARIHI"), QStringLiteral("TARIHI"));
    Floor dateIndex(forced);
    Floor covering(MovementSumsStatement(kCompany, true, {2025, 1, 1}, {2025, 12, 31}));
    against(state, [&] { dateIndex(); }, [&] { covering(); });
}
BENCHMARK(BM_DateRangeThroughDateIndex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The hand-over file of 10,000 listed cards, one label each; the floor
// writes the same bytes.
void BM_HandoverExport(benchmark::State &state)
{
    if (!use(state, kSQLite))
        return;
    openList();
    std::vector<ListCard> cards = ListCards(*list());
    cards.resize(10'000);
    LabelExportOptions o;
    o.listOnly = true;
    o.priceChoice = 5;
    o.currency = QStringLiteral("  TL");
    QTemporaryDir dir;
    const QString path = dir.filePath(kHandoverFileName);
    std::size_t count = 0;
    QByteArray bytes;
    for (const TStokExRecord &r : LabelRecords(cards, {}, {}, o, ProgramGlobals::GDisplayFormat))
        bytes += encodeHandoverRecord(r);
    against(
        state,
        [&] {
            const auto records = LabelRecords(cards, {}, {}, o, ProgramGlobals::GDisplayFormat);
            count = records.size();
            QString error;
            writeHandoverFile(path, records, &error);
        },
        [&] {
            QFile f(dir.filePath(QStringLiteral("floor.bin")));
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
        });
    state.counters["labels"] = double(count);
}
BENCHMARK(BM_HandoverExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Rendering, timed apart from the data: every card's balance row on PDF pages.
void BM_RenderBalanceReport(benchmark::State &state)
{
    if (!use(state, kSQLite))
        return;
    openList();
    QHash<QString, MovementSums> sums;
    ReadMovementSums(sums, false, {}, {});
    BalanceOptions o;
    o.zeroRows = true;
    const std::vector<BalanceRow> rows = BalanceRows(ListCards(*list()), sums, o);
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("rapor.pdf")));
        writer.setResolution(300);
        const BandReport report =
            BalanceReportOf(BalanceReport::Detailed, rows, {}, false, ProgramGlobals::GDisplayFormat);
        writer.setPageLayout(report.pageLayout());
        paintBandReport(writer, report);
    }
    state.counters["rows"] = double(rows.size());
    state.counters["pdf_mb"] = QFileInfo(dir.filePath(QStringLiteral("rapor.pdf"))).size() / 1e6;
}
BENCHMARK(BM_RenderBalanceReport)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_sqlite = DbSettings::sqlite(ensureSqliteDatabase());
    g_pg = ensurePostgresDatabase(&g_pgWhyNot);
    if (!g_pg)
        std::fprintf(stderr, "PostgreSQL cases skip: %s\n", qPrintable(g_pgWhyNot));
    ProgramGlobals::ActiveCompanyCode = kCompany;
    QTemporaryDir scratch;
    ProgramGlobals::TmpDbDir = scratch.path() + QStringLiteral("/tmdb/");
    ProgramGlobals::AppDir = scratch.path() + u'/';
    QObject modules;
    new TDATALAR(&modules);
    new TDATA_TABLOLAR(&modules);
    new TDATAMOD_TMP(&modules);
    PrepareDataModules();
    CreateTempTable(9);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    list()->close();
    DATA_TABLOLAR->KTIKLISTE->close();
    TDATAMOD_TMP::closeScratchDatabase();
    appdb::close();
    return 0;
}
