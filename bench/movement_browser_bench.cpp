// The movement browser's lists on 2,000,000 movements, on SQLite and on
// PostgreSQL through ODBC: the newest 40, one month by date range, the
// first rows of every movement (and the memory they take), the last row of
// every movement, and the entry/exit counts.
//
// The data is db_bench's: its generator writes the SQLite file
// ($DEPORA_BENCH_DIR/Stok_DB.sqlite) on its first run. For PostgreSQL the
// ODBC data source named by DEPORA_BENCH_PG_DSN gets the same rows copied
// from that file the first time.
//
// Each figure times every call (median and 99th percentile per call) and
// sits beside its floor: the same statement, prepared once through the
// same driver, reading the same rows.
#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/program_globals.h"
#include "db/sql_dialect.h"
#include "db/sql_literals.h"
#include "db/sql_routines.h"
#include "stock/movements/movement_list_model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kMovements = 2'000'000;
const QString kCompany = QStringLiteral("001");
// One month of the generated three years (2024-2026): about 57,000 rows.
const QDate kMonthStart(2025, 3, 1), kMonthEnd(2025, 3, 31);

enum Backend { SQLite = 0, PostgreSQL = 1 };

QString sqliteFile()
{
    QString dir = qEnvironmentVariable("DEPORA_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/depora-db-bench");
    return dir + QStringLiteral("/Stok_DB.sqlite");
}

std::unique_ptr<DbConnection> connections[2];
// The backend whose connection is the program's connection now.
Backend current = SQLite;

bool use(benchmark::State &state, Backend b)
{
    if (b != current || !appdb::current()) {
        state.SkipWithError("runs in the other database's pass");
        return false;
    }
    return true;
}

long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Times each call; median and 99th percentile per call go into the counters.
template <class F>
void timed(benchmark::State &state, F body)
{
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.99))];
}

MovementListRequest lastForty()
{
    return DefaultMovementList(true);
}

MovementListRequest allMovements()
{
    return DefaultMovementList(false);
}

MovementListRequest oneMonth()
{
    MovementListRequest request;
    request.kind = MovementListRequest::Kind::Filter;
    request.filter.push_back(DateRangeLine(kMonthStart, kMonthEnd));
    return request;
}

// The floor: the list's statement prepared once; each call binds its values
// and reads `limit` rows (0: all) into values, as the list keeps them.
class PreparedList
{
public:
    PreparedList(const MovementListRequest &request, int limit)
    {
        DbConnection &c = *appdb::current();
        const MovementStatement st = MovementListStatement(request, kCompany, c.dialect());
        m_values = st.values;
        m_query = std::make_unique<QSqlQuery>(c.db());
        m_query->setForwardOnly(true);
        if (!m_query->prepare(MovementStatementSql(st, c.dialect(), 0, limit)))
            std::fprintf(stderr, "prepare: %s\n", qPrintable(m_query->lastError().text()));
    }
    int run()
    {
        for (int i = 0; i < m_values.size(); ++i)
            m_query->bindValue(i, m_values[i]);
        m_query->exec();
        const int n = m_query->record().count();
        int rows = 0;
        std::vector<QVariant> row(static_cast<size_t>(n));
        while (m_query->next()) {
            for (int i = 0; i < n; ++i)
                row[static_cast<size_t>(i)] = m_query->value(i);
            ++rows;
        }
        m_query->finish();
        return rows;
    }

private:
    std::unique_ptr<QSqlQuery> m_query;
    QVariantList m_values;
};

void BM_LastForty(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    MovementListModel list;
    timed(state, [&] { list.open(lastForty()); });
    state.counters["rows"] = list.rowCount();
}

void BM_Floor_LastForty(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    PreparedList floor(lastForty(), 40);
    int rows = 0;
    timed(state, [&] { rows = floor.run(); });
    state.counters["rows"] = rows;
}

// What the user sees: the month's list with its first rows.
void BM_MonthFirstRows(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    MovementListModel list;
    timed(state, [&] { list.open(oneMonth()); });
    state.counters["rows"] = list.rowCount();
}

void BM_Floor_MonthFirstRows(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    PreparedList floor(oneMonth(), MovementListModel::kBlock);
    int rows = 0;
    timed(state, [&] { rows = floor.run(); });
    state.counters["rows"] = rows;
}

// Every row of the month, scrolled to the end: each row is read as the
// grid gets it, the memory held to the list's cache.
void BM_MonthEveryRow(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    MovementListModel list;
    int maxCached = 0;
    timed(state, [&] {
        list.open(oneMonth());
        int r = 0;
        for (;;) {
            for (; r < list.rowCount(); ++r)
                benchmark::DoNotOptimize(list.movementId(r));
            maxCached = std::max(maxCached, list.cachedRows());
            if (!list.canFetchMore({}))
                break;
            list.fetchMore({});
        }
    });
    state.counters["rows"] = list.rowCount();
    state.counters["max_cached_rows"] = maxCached;
    state.counters["peak_rss_MB"] = static_cast<double>(statusKb("VmHWM:")) / 1024.0;
}

void BM_Floor_MonthEveryRow(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    PreparedList floor(oneMonth(), 0);
    int rows = 0;
    timed(state, [&] { rows = floor.run(); });
    state.counters["rows"] = rows;
}

// "Tüm Kayıtları Göster": the first rows, and the memory the list holds.
void BM_AllFirstRows(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    const long before = statusKb("VmRSS:");
    long growth = 0;
    {
        MovementListModel list;
        timed(state, [&] { list.open(allMovements()); });
        growth = statusKb("VmRSS:") - before;
        state.counters["rows"] = list.rowCount();
        state.counters["cached_rows"] = list.cachedRows();
    }
    state.counters["rss_growth_MB"] = static_cast<double>(growth) / 1024.0;
    state.counters["peak_rss_MB"] = static_cast<double>(statusKb("VmHWM:")) / 1024.0;
}

void BM_Floor_AllFirstRows(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    PreparedList floor(allMovements(), MovementListModel::kBlock);
    int rows = 0;
    timed(state, [&] { rows = floor.run(); });
    state.counters["rows"] = rows;
}

// The last button on every movement: the count, then the last block.
void BM_AllLastRow(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    MovementListModel list;
    timed(state, [&] {
        list.open(allMovements());
        list.fetchToEnd();
        benchmark::DoNotOptimize(list.movementId(list.rowCount() - 1));
    });
    state.counters["rows"] = list.rowCount();
    state.counters["peak_rss_MB"] = static_cast<double>(statusKb("VmHWM:")) / 1024.0;
}

// The ">>" button: entries and exits by COUNT(*), and "Hareket Sayısı".
void BM_Counts(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    MovementCounts counts;
    timed(state, [&] { counts = CountEntriesAndExits(kCompany); });
    state.counters["entries"] = static_cast<double>(counts.entries);
    state.counters["exits"] = static_cast<double>(counts.exits);
}

void BM_Floor_Counts(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    QSqlQuery q(appdb::current()->db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT COUNT(CASE WHEN GIREN <> 0 THEN 1 END), COUNT(CASE WHEN CIKAN <> 0 THEN 1 END) "
                             "FROM stokhareketi_001 WHERE COALESCE(NORMAL_DEGIL, 0) <> 1"));
    timed(state, [&] {
        q.exec();
        q.next();
        benchmark::DoNotOptimize(q.value(0).toLongLong());
        q.finish();
    });
}

void BM_TotalCount(benchmark::State &state)
{
    if (!use(state, Backend(state.range(0))))
        return;
    int n = 0;
    timed(state, [&] { n = RCRD_CNT(QStringLiteral("stokhareketi"), QString(), true); });
    state.counters["rows"] = n;
}

void registerAll()
{
    const auto both = [](benchmark::internal::Benchmark *b) {
        b->ArgName("pg")->Arg(SQLite)->Arg(PostgreSQL)->Unit(benchmark::kMillisecond);
    };
    both(benchmark::RegisterBenchmark("BM_LastForty", BM_LastForty));
    both(benchmark::RegisterBenchmark("BM_Floor_LastForty", BM_Floor_LastForty));
    both(benchmark::RegisterBenchmark("BM_MonthFirstRows", BM_MonthFirstRows));
    both(benchmark::RegisterBenchmark("BM_Floor_MonthFirstRows", BM_Floor_MonthFirstRows));
    both(benchmark::RegisterBenchmark("BM_MonthEveryRow", BM_MonthEveryRow)->Iterations(5));
    both(benchmark::RegisterBenchmark("BM_Floor_MonthEveryRow", BM_Floor_MonthEveryRow)->Iterations(5));
    both(benchmark::RegisterBenchmark("BM_AllFirstRows", BM_AllFirstRows));
    both(benchmark::RegisterBenchmark("BM_Floor_AllFirstRows", BM_Floor_AllFirstRows));
    both(benchmark::RegisterBenchmark("BM_AllLastRow", BM_AllLastRow)->Iterations(5));
    both(benchmark::RegisterBenchmark("BM_Counts", BM_Counts)->Iterations(5));
    both(benchmark::RegisterBenchmark("BM_Floor_Counts", BM_Floor_Counts)->Iterations(5));
    both(benchmark::RegisterBenchmark("BM_TotalCount", BM_TotalCount)->Iterations(5));
}

// Runs a statement on a connection; false and a message on failure.
bool run(DbConnection &c, const QString &statement)
{
    QSqlQuery q(c.db());
    if (q.exec(statement))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(statement.left(300)));
    return false;
}

// The SQLite file's movements copied into PostgreSQL, a thousand rows a
// statement, in one transaction; the indexes built afterwards.
bool copyMovements(DbConnection &from, DbConnection &to)
{
    const TableDef *table = FindTable(QStringLiteral("stokhareketi"));
    const QString name = CompanyTable(table->name, kCompany);
    for (const QString &s : CompanySchemaStatements(to.dialect(), kCompany))
        if (!run(to, s))
            return false;
    if (!run(to, QStringLiteral("DELETE FROM ") + name))
        return false;
    for (const IndexDef &ix : table->indexes)
        run(to, QStringLiteral("DROP INDEX IF EXISTS ix_%1_%2").arg(name, ix.name.mid(3)));
    QStringList columns;
    for (const ColumnDef &c : table->columns)
        columns << c.name;
    QSqlQuery read(from.db());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY GIZLI_NO").arg(columns.join(u','), name)))
        return false;
    DbTransaction t(to);
    QStringList rows;
    const auto flush = [&] {
        if (rows.isEmpty())
            return true;
        const bool ok = run(to, QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(name, columns.join(u',')) +
                                    rows.join(u','));
        rows.clear();
        return ok;
    };
    int copied = 0;
    while (read.next()) {
        QStringList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = read.value(i);
            const ColumnType type = table->columns[i].type;
            if (v.isNull())
                values << QStringLiteral("NULL");
            else if (type == ColumnType::Text)
                values << QuotedStr(v.toString());
            else if (type == ColumnType::Date)
                values << DateToSQL(v.toDate());
            else if (type == ColumnType::Float)
                values << CurrToSQL(toFixed(v.toDouble()));
            else
                values << QString::number(v.toLongLong());
        }
        rows << u'(' + values.join(u',') + u')';
        if (rows.size() == 1000 && !flush())
            return false;
        if (++copied % 200'000 == 0)
            std::fprintf(stderr, "  %d movements\n", copied);
    }
    if (!flush() || !t.commit())
        return false;
    for (const QString &s : CreateIndexStatements(to.dialect(), *table, kCompany))
        if (!run(to, s))
            return false;
    return run(to, QStringLiteral("ANALYZE ") + name);
}

int movementsIn(DbConnection &c)
{
    QSqlQuery q(c.db());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM stokhareketi_001")) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramGlobals::ActiveCompanyCode = kCompany;
    const QString file = sqliteFile();
    QString error;
    if (QFileInfo::exists(file))
        connections[SQLite] = DbConnection::open(DbSettings::sqlite(file), QStringLiteral("bench-sqlite"), &error);
    if (!connections[SQLite] || movementsIn(*connections[SQLite]) != kMovements) {
        std::fprintf(stderr, "%s does not hold the generated data: run db_bench once first.\n", qPrintable(file));
        return 1;
    }
    const QString dsn = qEnvironmentVariable("DEPORA_BENCH_PG_DSN");
    if (!dsn.isEmpty()) {
        connections[PostgreSQL] = DbConnection::open(DbSettings::odbc(dsn), QStringLiteral("bench-pg"), &error);
        if (!connections[PostgreSQL]) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(dsn), qPrintable(error));
            return 1;
        }
        if (movementsIn(*connections[PostgreSQL]) != kMovements) {
            std::fprintf(stderr, "copying the movements into %s ...\n", qPrintable(dsn));
            if (!copyMovements(*connections[SQLite], *connections[PostgreSQL]))
                return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    registerAll();
    // Each backend's benchmarks run on the program's connection, one pass
    // each; a filter of benchmark names given on the command line gets the
    // pass's "/pg:N" appended.
    std::string given = benchmark::GetBenchmarkFilter();
    if (given.empty() || given == "." || given == "all")
        given = ".*";
    // One reporter for both passes: left to itself, the library deletes its
    // default reporter at the end of the first pass and the second crashes.
    benchmark::BenchmarkReporter *display = benchmark::CreateDefaultDisplayReporter();
    for (Backend b : {SQLite, PostgreSQL}) {
        if (!connections[b])
            continue;
        current = b;
        appdb::adopt(std::move(connections[b]));
        benchmark::RunSpecifiedBenchmarks(display, given + (b == SQLite ? "/pg:0" : "/pg:1"));
        appdb::close();
    }
    benchmark::Shutdown();
    return 0;
}
