// Stock lookups on the large SQLite database of stock_db.h.
//
// Each lookup benchmark times every call and reports the median per call
// (counter "median_us") beside Google Benchmark's mean. The floors run the
// same statement texts straight through the SQLite C API.
#include "stock_db.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/sql_statements.h"
#include "db/stock_lookups.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace benchdb;

// Codes and barcodes to look up, in a fixed random order.
struct Probes {
    std::vector<QString> codes, barcodes;
    Probes()
    {
        QRandomGenerator rng(7);
        for (int i = 0; i < 20'000; ++i) {
            const int c = 1 + static_cast<int>(rng.bounded(kCards));
            codes.push_back(cardCode(c));
            barcodes.push_back(barcode(c, static_cast<int>(rng.bounded(kBarcodesPerCard))));
        }
    }
};
const Probes &probes()
{
    static const Probes p;
    return p;
}

sqlite3 *rawDb()
{
    static sqlite3 *db = [] {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(databaseFile().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        return h;
    }();
    return db;
}

// Times each call of `body(i)`; the median goes into the counters.
template <class F>
void timed(benchmark::State &state, F body)
{
    std::vector<double> us;
    us.reserve(1 << 16);
    size_t i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body(i++);
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::nth_element(us.begin(), us.begin() + static_cast<long>(us.size() / 2), us.end());
    state.counters["median_us"] = us[us.size() / 2];
}

// One statement text through the C API: prepare, step to the end, finalize.
void runText(const QByteArray &sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(rawDb(), sql.constData(), static_cast<int>(sql.size()), &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
    sqlite3_finalize(s);
}

void BM_GetStokMiktar(benchmark::State &state)
{
    const auto &codes = probes().codes;
    timed(state, [&](size_t i) {
        Fixed qty = 0, critical = 0;
        GetStokMiktar(codes[i % codes.size()], qty, critical);
        benchmark::DoNotOptimize(qty);
    });
}
BENCHMARK(BM_GetStokMiktar)->Unit(benchmark::kMicrosecond);

void BM_GetBar2StokNo(benchmark::State &state)
{
    const auto &barcodes = probes().barcodes;
    timed(state, [&](size_t i) { benchmark::DoNotOptimize(GetBar2StokNo(barcodes[i % barcodes.size()])); });
}
BENCHMARK(BM_GetBar2StokNo)->Unit(benchmark::kMicrosecond);

void BM_GetRecID(benchmark::State &state)
{
    timed(state, [](size_t) { benchmark::DoNotOptimize(GetRecID(QStringLiteral("stokhareketi"))); });
}
BENCHMARK(BM_GetRecID)->Unit(benchmark::kMicrosecond);

// Floor: the balance sum of GetStokMiktar's third step, alone.
void BM_Floor_BalanceStatement(benchmark::State &state)
{
    const auto &codes = probes().codes;
    timed(state, [&](size_t i) { runText(sqltext::SQL_MIKTAR(codes[i % codes.size()], kCompany).toUtf8()); });
}
BENCHMARK(BM_Floor_BalanceStatement)->Unit(benchmark::kMicrosecond);

// Floor: the three statements GetStokMiktar runs (critical level, opening
// quantity, balance sum).
void BM_Floor_GetStokMiktarStatements(benchmark::State &state)
{
    const auto &codes = probes().codes;
    const QString cards = QStringLiteral("anastokgirisi"), key = QStringLiteral("STOK_KODU");
    timed(state, [&](size_t i) {
        const QString &code = codes[i % codes.size()];
        runText(sqltext::GetFieldValueR(cards, key, code, 0, QStringLiteral("KRITIK"), kCompany).toUtf8());
        runText(sqltext::GetFieldValueR(cards, key, code, 0, QStringLiteral("YILB_MIK"), kCompany).toUtf8());
        runText(sqltext::SQL_MIKTAR(code, kCompany).toUtf8());
    });
}
BENCHMARK(BM_Floor_GetStokMiktarStatements)->Unit(benchmark::kMicrosecond);

// A statement prepared once; each call binds a text and steps to the end.
struct PreparedOnce {
    sqlite3_stmt *s = nullptr;
    explicit PreparedOnce(const QString &sql)
    {
        sqlite3_prepare_v2(rawDb(), sql.toUtf8().constData(), -1, &s, nullptr);
    }
    ~PreparedOnce() { sqlite3_finalize(s); }
    void run(const QByteArray &value)
    {
        sqlite3_bind_text(s, 1, value.constData(), static_cast<int>(value.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
        sqlite3_reset(s);
    }
};

// Floor: the balance sum prepared once, the code bound: the SQL work alone.
void BM_Floor_BalanceStatementPrepared(benchmark::State &state)
{
    const auto &codes = probes().codes;
    PreparedOnce sum(sqltext::SQL_MIKTARPrepared(kCompany));
    timed(state, [&](size_t i) { sum.run(codes[i % codes.size()].toUtf8()); });
}
BENCHMARK(BM_Floor_BalanceStatementPrepared)->Unit(benchmark::kMicrosecond);

// Floor: GetStokMiktar's three statements prepared once, as it runs them.
void BM_Floor_GetStokMiktarStatementsPrepared(benchmark::State &state)
{
    const auto &codes = probes().codes;
    const QString cards = QStringLiteral("anastokgirisi"), key = QStringLiteral("STOK_KODU");
    PreparedOnce kritik(sqltext::GetFieldValueRPrepared(cards, key, QStringLiteral("KRITIK"), kCompany));
    PreparedOnce devir(sqltext::GetFieldValueRPrepared(cards, key, QStringLiteral("YILB_MIK"), kCompany));
    PreparedOnce sum(sqltext::SQL_MIKTARPrepared(kCompany));
    timed(state, [&](size_t i) {
        const QByteArray code = codes[i % codes.size()].toUtf8();
        kritik.run(code);
        devir.run(code);
        sum.run(code);
    });
}
BENCHMARK(BM_Floor_GetStokMiktarStatementsPrepared)->Unit(benchmark::kMicrosecond);

// Floor: the barcode join with the barcode bound, as GetBar2StokNo runs it.
void BM_Floor_Bar2StokNoStatement(benchmark::State &state)
{
    const auto &barcodes = probes().barcodes;
    const QByteArray sql = sqltext::BAR2STOKNO(kCompany).replace(QStringLiteral(":BARX"), QStringLiteral("?")).toUtf8();
    timed(state, [&](size_t i) {
        const QByteArray b = barcodes[i % barcodes.size()].toUtf8();
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(rawDb(), sql.constData(), -1, &s, nullptr);
        sqlite3_bind_text(s, 1, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    });
}
BENCHMARK(BM_Floor_Bar2StokNoStatement)->Unit(benchmark::kMicrosecond);

// The balance sum alone through Qt, prepared once: the cost Qt adds to
// one statement.
void BM_QtBalanceStatementPrepared(benchmark::State &state)
{
    const auto &codes = probes().codes;
    const QString text = sqltext::SQL_MIKTARPrepared(kCompany);
    timed(state, [&](size_t i) {
        QString error;
        QSqlQuery *q = sqlrun::runPrepared(text, {codes[i % codes.size()]}, &error);
        if (q->next())
            benchmark::DoNotOptimize(q->value(0).toDouble());
        q->finish();
    });
}
BENCHMARK(BM_QtBalanceStatementPrepared)->Unit(benchmark::kMicrosecond);

// Every card's balance in one statement, from the covering index.
void BM_AllBalances(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(appdb::current()->db());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT STOK_KODU, SUM(GIREN) AS G, SUM(CIKAN) AS C FROM stokhareketi_001 "
                              "GROUP BY STOK_KODU"));
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_AllBalances)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = ensureDatabase();
    ProgramGlobals::ActiveCompanyCode = kCompany;
    QString error;
    if (!appdb::open(DbSettings::sqlite(file), &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), qPrintable(error));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    appdb::close();
    return 0;
}
