// Stock lookups on a large SQLite database: one company with 100,000 cards,
// 200,000 barcodes and 2,000,000 movements, generated once into
// $DEPORA_BENCH_DIR (default: the temporary folder) and reused.
//
// Each lookup benchmark times every call and reports the median per call
// (counter "median_us") beside Google Benchmark's mean. The floors run the
// same statement texts straight through the SQLite C API.
#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/db_schema.h"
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

constexpr int kCards = 100'000;
constexpr int kBarcodesPerCard = 2;
constexpr int kMovements = 2'000'000;
const QString kCompany = QStringLiteral("001");

QString cardCode(int i)
{
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}

QString barcode(int card, int n)
{
    return QStringLiteral("869%1").arg(qint64(card) * kBarcodesPerCard + n, 10, 10, QLatin1Char('0'));
}

QString databaseFile()
{
    QString dir = qEnvironmentVariable("DEPORA_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/depora-db-bench");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/Stok_DB.sqlite");
}

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void exec(sqlite3 *db, const QString &sql)
{
    check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db, "exec");
}

// Loads the rows through the C API in one transaction; the movement indexes
// are built after the rows, which is much faster than keeping them up.
void generate(const QString &file)
{
    std::fprintf(stderr, "generating %s ...\n", qPrintable(file));
    QFile::remove(file);
    {
        QString error;
        auto c = DbConnection::open(DbSettings::sqlite(file), QStringLiteral("bench-setup"), &error);
        if (!c || !dbadmin::CreateDatabase(*c).ok || !dbadmin::AddCompany(*c, kCompany, QStringLiteral("Bench")).ok) {
            std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(file), qPrintable(error));
            std::exit(1);
        }
    }
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db, "open");
    exec(db, QStringLiteral("DROP INDEX ix_stokhareketi_001_kod"));
    exec(db, QStringLiteral("DROP INDEX ix_stokhareketi_001_tarih"));
    exec(db, QStringLiteral("BEGIN"));
    QRandomGenerator rng(20260101);

    sqlite3_stmt *card = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI, BIRIMI, FIYAT1, FIYAT2, FIYAT3, "
                             "FIYAT4, KRITIK, KDV, ISKONTO, YILB_MIK, YILB_TUT, KAYIT_TARIHI) "
                             "VALUES (?, ?, ?, 'ADET', ?, ?, ?, ?, 10, 18, 0, ?, 0, '2025-01-01')",
                             -1, &card, nullptr),
          db, "prepare card");
    sqlite3_stmt *bar = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO anastokgirisi_bar_001 (OTOSN, DUDODENO, aciklama) VALUES (?, ?, '')",
                             -1, &bar, nullptr),
          db, "prepare barcode");
    for (int i = 1; i <= kCards; ++i) {
        const QByteArray code = cardCode(i).toUtf8();
        const QByteArray name = QStringLiteral("Stok kartı %1").arg(i).toUtf8();
        sqlite3_bind_int(card, 1, i);
        sqlite3_bind_text(card, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(card, 3, name.constData(), -1, SQLITE_TRANSIENT);
        for (int p = 0; p < 4; ++p)
            sqlite3_bind_double(card, 4 + p, (i % 1000) * (1.0 + p / 10.0));
        sqlite3_bind_double(card, 8, i % 50);
        check(sqlite3_step(card), db, "card");
        sqlite3_reset(card);
        for (int n = 0; n < kBarcodesPerCard; ++n) {
            const QByteArray b = barcode(i, n).toUtf8();
            sqlite3_bind_int(bar, 1, i);
            sqlite3_bind_text(bar, 2, b.constData(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(bar), db, "barcode");
            sqlite3_reset(bar);
        }
    }
    sqlite3_stmt *move = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, ISLEMYAPILAN, GIREN, "
                             "CIKAN, FIYAT, TUTAR, ISKONTO, KDV, ISLEMCINSI, ISK_TUT, KDV_TUT, KAYNAK, NORMAL_DEGIL, "
                             "MREC, KBLG_KOD) VALUES (?, ?, '', ?, 'Bench', ?, ?, ?, ?, 0, 18, 'NORMAL', 0, 0, "
                             "'STOK', 0, 0, '')",
                             -1, &move, nullptr),
          db, "prepare movement");
    const QDate first(2024, 1, 1);
    for (int id = 1; id <= kMovements; ++id) {
        const int c = 1 + static_cast<int>(rng.bounded(kCards));
        const QByteArray code = cardCode(c).toUtf8();
        const QByteArray date = first.addDays(rng.bounded(3 * 365)).toString(Qt::ISODate).toUtf8();
        const double qty = 1 + rng.bounded(100);
        const bool in = rng.bounded(2) == 0;
        const double price = 1 + (c % 1000);
        sqlite3_bind_int(move, 1, id);
        sqlite3_bind_text(move, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(move, 3, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(move, 4, in ? qty : 0);
        sqlite3_bind_double(move, 5, in ? 0 : qty);
        sqlite3_bind_double(move, 6, price);
        sqlite3_bind_double(move, 7, qty * price);
        check(sqlite3_step(move), db, "movement");
        sqlite3_reset(move);
    }
    sqlite3_finalize(card);
    sqlite3_finalize(bar);
    sqlite3_finalize(move);
    exec(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'anastokgirisi'").arg(kCards));
    exec(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'stokhareketi'").arg(kMovements));
    exec(db, QStringLiteral("COMMIT"));
    auto dialect = SqlDialect::create(SqlDialect::Kind::SQLite);
    for (const QString &s : CreateIndexStatements(*dialect, *FindTable(QStringLiteral("stokhareketi")), kCompany))
        exec(db, s);
    sqlite3_close(db);
}

bool complete(const QString &file)
{
    if (!QFileInfo::exists(file))
        return false;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt *s = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT (SELECT COUNT(*) FROM stokhareketi_001), (SELECT COUNT(*) FROM "
                                     "anastokgirisi_bar_001), (SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                     "'ix_stokhareketi_001_kod')",
                                 -1, &s, nullptr) == SQLITE_OK &&
              sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == kMovements &&
              sqlite3_column_int(s, 1) == kCards * kBarcodesPerCard && sqlite3_column_int(s, 2) == 1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return ok;
}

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
    const QString file = databaseFile();
    if (!complete(file))
        generate(file);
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
