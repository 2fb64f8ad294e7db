// Stock lookups and the stock card windows on a large database: one company
// with 100,000 cards (varied Turkish names), 200,000 barcodes and 2,000,000
// movements over about 5,000 counterparties, one card ("S000001") carrying
// 100,000 of them. Generated once and reused: on SQLite into
// $DEPORA_BENCH_DIR (default: the temporary folder), on PostgreSQL through
// ODBC (with --pg) into the database "depora_bench" of the server that
// DEPORA_PG_DSN names.
//
// Each benchmark times every call and reports the median and the 99th
// percentile per call (counters "median_us", "p99_us"). The floors run the
// same statements prepared once through Qt on the same connection (on both
// databases); the SQLite C API figures show what Qt adds.
#include "qt_prepared.h"
#include "stock_db.h"

#include "db/data_tablolar.h"
#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/db_schema.h"
#include "db/sql_literals.h"
#include "db/program_globals.h"
#include "db/sql_routines.h"
#include "db/sql_statements.h"
#include "db/stock_lookups.h"
#include "db/table_binding.h"
#include "db/user_rights.h"
#include "stock/cards/card_store.h"
#include "stock/cards/frm_hareketten_stok_tanimlama.h"
#include "stock/cards/frm_yeni_stok_karti.h"
#include "stock/common/frm_stok_sorgulama_listesi.h"
#include "stock/common/stock_picker_filter.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "bench_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace benchdb;

// Set in main from the --pg argument; sqliteOnly reads it.
bool g_postgres = false;

// Takes the generated rows and turns them into multi-row INSERT statements of up to 1,000 rows per
// table, each value written as a literal.
class QtSink final : public RowSink
{
public:
    explicit QtSink(QSqlDatabase db) : m_db(std::move(db)) {}
    void card(int id, const QString &code, const QString &name, double price, double opening) override
    {
        // Four prices rise in tenths from the base price, e.g. a price of 10 gives 10, 11, 12 and
        // 13, written with 15 significant digits.
        QStringList v{QString::number(id), quote(code), quote(name), QStringLiteral("'ADET'")};
        for (int p = 0; p < 4; ++p)
            v << QString::number(price * (1.0 + p / 10.0), 'g', 15);
        // Then KRITIK 10, KDV 18, ISKONTO 0, the opening quantity, YILB_TUT 0 and the record date:
        // fourteen values for the fourteen columns.
        v << QStringLiteral("10") << QStringLiteral("18") << QStringLiteral("0") << QString::number(opening)
          << QStringLiteral("0") << QStringLiteral("'2025-01-01'");
        add(m_cards, QStringLiteral("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI, BIRIMI, FIYAT1, FIYAT2, "
                                    "FIYAT3, FIYAT4, KRITIK, KDV, ISKONTO, YILB_MIK, YILB_TUT, KAYIT_TARIHI) VALUES "),
            v);
    }
    void barcode(int id, const QString &number) override
    {
        add(m_bars, QStringLiteral("INSERT INTO anastokgirisi_bar_001 (OTOSN, DUDODENO, aciklama) VALUES "),
            {QString::number(id), quote(number), QStringLiteral("''")});
    }
    void movement(const Movement &m) override
    {
        // Nine values are given one by one; the last string holds nine literals at once, for the
        // columns from ISKONTO to KBLG_KOD. Together they fill the eighteen columns, since the
        // list is joined with commas.
        add(m_moves,
            QStringLiteral("INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, ISLEMYAPILAN, GIREN, "
                           "CIKAN, FIYAT, TUTAR, ISKONTO, KDV, ISLEMCINSI, ISK_TUT, KDV_TUT, KAYNAK, NORMAL_DEGIL, MREC, "
                           "KBLG_KOD) VALUES "),
            {QString::number(m.id), quote(m.code), QStringLiteral("''"), quote(m.date), quote(m.counterparty),
             QString::number(m.in), QString::number(m.out), QString::number(m.price), QString::number(m.amount),
             QStringLiteral("0, 18, 'NORMAL', 0, 0, 'STOK', 0, 0, ''")});
    }
    // Writes the rows still held in each batch; without this call, up to 999 rows per table would
    // never be inserted.
    void finish() override
    {
        for (Batch *b : {&m_cards, &m_bars, &m_moves})
            flush(*b);
    }

private:
    struct Batch {
        QString head;
        QStringList rows;
    };
    static QString quote(const QString &t) { return QuotedStr(t); }
    void add(Batch &b, const QString &head, const QStringList &values)
    {
        // The head is the same for every row of a batch, so overwriting it on each call changes
        // nothing.
        b.head = head;
        b.rows << u'(' + values.join(u',') + u')';
        // Flushed at 1,000 rows; e.g. the 2,000,000 movements go in as 2,000 statements.
        if (b.rows.size() >= 1000)
            flush(b);
    }
    void flush(Batch &b)
    {
        // An empty batch sends no statement.
        if (b.rows.isEmpty())
            return;
        QSqlQuery q(m_db);
        if (!q.exec(b.head + b.rows.join(u',')))
            die(QStringLiteral("insert: ") + q.lastError().text());
        b.rows.clear();
    }
    QSqlDatabase m_db;
    Batch m_cards, m_bars, m_moves;
};

// Loads the rows through the C API in one transaction; the movement indexes

DbSettings postgresSettings()
{
    // A missing DSN ends the run with a hint on how to start the test server.
    const QString dsn = qEnvironmentVariable("DEPORA_PG_DSN");
    if (dsn.isEmpty())
        die(QStringLiteral("--pg needs DEPORA_PG_DSN (scripts/pg_test_server.sh start DIR; . DIR/env)"));
    const QString user = qEnvironmentVariable("DEPORA_PG_USER");
    QString error;
    // The connection goes to the DSN's own database, so depora_bench can be created from it.
    auto admin = DbConnection::open(DbSettings::odbc(dsn, user), QStringLiteral("bench-admin"), &error);
    if (!admin)
        die(error);
    QSqlQuery q(admin->db());
    q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = 'depora_bench'"));
    // The database is created only when pg_database has no row for it; an existing one is kept.
    if (!q.next() && !QSqlQuery(admin->db()).exec(QStringLiteral("CREATE DATABASE depora_bench")))
        die(QStringLiteral("cannot create the database depora_bench"));
    // Later connections use the same DSN with depora_bench as their database.
    return DbSettings::odbc(dsn + QStringLiteral(";Database=depora_bench"), user);
}

// True only when the query runs and the movement count equals kMovements. The second count only
// fails the query when the version table does not exist, and that table is created in the same
// transaction as the rows.
bool completePostgres(DbConnection &c)
{
    QSqlQuery q(c.db());
    return q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM stokhareketi_001), (SELECT COUNT(*) FROM %1)")
                      .arg(kDataVersion)) &&
           q.next() && q.value(0).toInt() == kMovements;
}

// Starts from an empty public schema, loads every row in one transaction with the movement indexes
// dropped, and builds the indexes and statistics after the commit.
void generatePostgres(DbConnection &c)
{
    std::fprintf(stderr, "generating depora_bench on PostgreSQL ...\n");
    QSqlQuery q(c.db());
    q.exec(QStringLiteral("DROP SCHEMA public CASCADE"));
    q.exec(QStringLiteral("CREATE SCHEMA public"));
    if (!dbadmin::CreateDatabase(c).ok || !dbadmin::AddCompany(c, kCompany, QStringLiteral("Bench")).ok)
        die(QStringLiteral("cannot create the bench tables"));
    const auto run = [&](const QString &sql) {
        if (!QSqlQuery(c.db()).exec(sql))
            die(sql);
    };
    // Each index named in the movement table's definition is dropped before the load; its name is
    // built from the definition's name without its first three characters.
    for (const IndexDef &ix : FindTable(QStringLiteral("stokhareketi"))->indexes)
        run(QStringLiteral("DROP INDEX ix_stokhareketi_001_%1").arg(ix.name.mid(3)));
    {
        DbTransaction tx(c);
        QtSink sink(c.db());
        generateRows(sink);
        // The card and movement counters are set to the generated counts, so new ids follow the
        // loaded rows.
        run(QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'anastokgirisi'").arg(kCards));
        run(QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'stokhareketi'").arg(kMovements));
        // The version table is created inside the transaction, so it exists only after a load has
        // committed.
        run(QStringLiteral("CREATE TABLE %1 (v INTEGER)").arg(kDataVersion));
        if (!tx.commit())
            die(tx.error());
    }
    // The indexes are rebuilt for company kCompany after the commit.
    for (const QString &s : CreateIndexStatements(c.dialect(), *FindTable(QStringLiteral("stokhareketi")), kCompany))
        run(s);
    run(QStringLiteral("ANALYZE"));
}

// ---- Measuring ----

// Codes, ids and barcodes to look up, in a fixed random order.
struct Probes {
    // Twenty thousand entries each, in the same order for every benchmark; entry i of codes, ids
    // and barcodes refers to the same card.
    std::vector<QString> codes, barcodes;
    std::vector<int> ids;
    Probes()
    {
        QRandomGenerator rng(7);
        for (int i = 0; i < 20'000; ++i) {
            // Ids run from 2 to kCards, so card 1, the one with 100,000 movements, is never a
            // random probe.
            const int c = 2 + static_cast<int>(rng.bounded(kCards - 1));
            ids.push_back(c);
            codes.push_back(cardCode(c));
            // One of the card's barcodes, chosen at random.
            barcodes.push_back(barcode(c, static_cast<int>(rng.bounded(kBarcodesPerCard))));
        }
    }
};
const Probes &probes()
{
    // Built once, on first use.
    static const Probes p;
    return p;
}

sqlite3 *rawDb()
{
    // Opened once, on first use, read-write on the SQLite bench file, without going through Qt.
    static sqlite3 *db = [] {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(databaseFile().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        return h;
    }();
    return db;
}

using benchtiming::timed;

// The SQLite C API benchmarks of the lookups run on SQLite only.
bool sqliteOnly(benchmark::State &state)
{
    // Under --pg, the benchmarks that call it are skipped, because they open the SQLite file
    // directly.
    if (!g_postgres)
        return false;
    state.SkipWithError("SQLite only");
    return true;
}

// Cycles through the probe codes, with i wrapping at the end of the list.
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

// A statement prepared once; each call binds a text and steps to the end.
struct PreparedOnce {
    sqlite3_stmt *s = nullptr;
    explicit PreparedOnce(const QString &sql)
    {
        // The statement is prepared once, on the raw connection.
        sqlite3_prepare_v2(rawDb(), sql.toUtf8().constData(), -1, &s, nullptr);
    }
    ~PreparedOnce() { sqlite3_finalize(s); }
    void run(const QByteArray &value)
    {
        // SQLITE_STATIC keeps SQLite from copying the text, so the bytes must live until the reset
        // below; the caller's temporary lasts until run returns.
        sqlite3_bind_text(s, 1, value.constData(), static_cast<int>(value.size()), SQLITE_STATIC);
        while (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
        // The reset lets the statement run again on the next call.
        sqlite3_reset(s);
    }
};

// Floor: the balance sum prepared once, the code bound: the SQL work alone.
void BM_Floor_BalanceStatementPrepared(benchmark::State &state)
{
    if (sqliteOnly(state))
        return;
    const auto &codes = probes().codes;
    PreparedOnce sum(sqltext::SQL_MIKTARPrepared(kCompany));
    // Only the balance sum, one statement per call.
    timed(state, [&](size_t i) { sum.run(codes[i % codes.size()].toUtf8()); });
}
BENCHMARK(BM_Floor_BalanceStatementPrepared)->Unit(benchmark::kMicrosecond);

// Floor: GetStokMiktar's three statements prepared once, as it runs them.
void BM_Floor_GetStokMiktarStatementsPrepared(benchmark::State &state)
{
    if (sqliteOnly(state))
        return;
    const auto &codes = probes().codes;
    const QString cards = QStringLiteral("anastokgirisi"), key = QStringLiteral("STOK_KODU");
    PreparedOnce kritik(sqltext::GetFieldValueRPrepared(cards, key, QStringLiteral("KRITIK"), kCompany));
    PreparedOnce devir(sqltext::GetFieldValueRPrepared(cards, key, QStringLiteral("YILB_MIK"), kCompany));
    PreparedOnce sum(sqltext::SQL_MIKTARPrepared(kCompany));
    // The three statements run in turn for the same code.
    timed(state, [&](size_t i) {
        const QByteArray code = codes[i % codes.size()].toUtf8();
        kritik.run(code);
        devir.run(code);
        sum.run(code);
    });
}
BENCHMARK(BM_Floor_GetStokMiktarStatementsPrepared)->Unit(benchmark::kMicrosecond);

// The balance sum alone through Qt, prepared once: the cost Qt adds to
// one statement.
void BM_QtBalanceStatementPrepared(benchmark::State &state)
{
    const auto &codes = probes().codes;
    const QString text = sqltext::SQL_MIKTARPrepared(kCompany);
    timed(state, [&](size_t i) {
        QString error;
        // Goes through sqlrun::runPrepared with the same text on every call; it does not hold a
        // query of its own.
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
    timed(state, [](size_t) {
        QSqlQuery q(appdb::current()->db());
        // Forward-only, so Qt does not keep the rows for scrolling back.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT STOK_KODU, SUM(GIREN) AS G, SUM(CIKAN) AS C FROM stokhareketi_001 "
                              "GROUP BY STOK_KODU"));
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    });
}
// Five iterations, because each call reads the sums of every card.
BENCHMARK(BM_AllBalances)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- The stock card windows, each beside its floor ----


// The same, reading only the first rows, as a view over a long list does.
class QtPreparedFirst
{
public:
    explicit QtPreparedFirst(const QString &sql) : m_q(appdb::current()->db())
    {
        // Scrollable, as the list's model reads it.
        m_q.setForwardOnly(false);
        if (!m_q.prepare(sql))
            die(QStringLiteral("prepare: ") + m_q.lastError().text() + u'\n' + sql);
    }
    // Reads at most the given number of rows and every column of each, and returns how many rows
    // were read.
    int run(int rows)
    {
        if (!m_q.exec())
            die(QStringLiteral("exec: ") + m_q.lastError().text());
        const int columns = m_q.record().count();
        int n = 0;
        while (n < rows && m_q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(m_q.value(c));
            ++n;
        }
        m_q.finish();
        return n;
    }

private:
    QSqlQuery m_q;
};

// ---- The lookups beside the same statements prepared once through Qt ----

// One statement prepared once on the program's connection: bound, executed
// and its first row read on every call, as a hand-written lookup would.
class QtLookup
{
public:
    explicit QtLookup(const QString &sql) : m_q(appdb::current()->db())
    {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql))
            die(QStringLiteral("prepare: ") + m_q.lastError().text() + u'\n' + sql);
    }
    // The first column of the first row, or an invalid QVariant when no row matches.
    QVariant first(const QVariant &value)
    {
        m_q.bindValue(0, value);
        if (!m_q.exec())
            die(QStringLiteral("exec: ") + m_q.lastError().text());
        const QVariant v = m_q.next() ? m_q.value(0) : QVariant();
        m_q.finish();
        return v;
    }
    // The first two columns of the first row as doubles, or {0, 0} when no row matches.
    std::pair<double, double> sums(const QVariant &value)
    {
        m_q.bindValue(0, value);
        if (!m_q.exec())
            die(QStringLiteral("exec: ") + m_q.lastError().text());
        std::pair<double, double> v{0, 0};
        if (m_q.next())
            v = {m_q.value(0).toDouble(), m_q.value(1).toDouble()};
        m_q.finish();
        return v;
    }

private:
    QSqlQuery m_q;
};

// Floor of GetStokMiktar: its three statements (critical level, opening
// quantity, movement sums) prepared once through Qt.
void BM_Floor_GetStokMiktarQtPrepared(benchmark::State &state)
{
    const auto &codes = probes().codes;
    const QString cards = QStringLiteral("anastokgirisi"), key = QStringLiteral("STOK_KODU");
    QtLookup kritik(sqltext::GetFieldValueRPrepared(cards, key, QStringLiteral("KRITIK"), kCompany));
    QtLookup devir(sqltext::GetFieldValueRPrepared(cards, key, QStringLiteral("YILB_MIK"), kCompany));
    QtLookup sum(sqltext::SQL_MIKTARPrepared(kCompany));
    timed(state, [&](size_t i) {
        const QString &code = codes[i % codes.size()];
        benchmark::DoNotOptimize(toFixed(kritik.first(code).toDouble()));
        benchmark::DoNotOptimize(toFixed(devir.first(code).toDouble()));
        benchmark::DoNotOptimize(sum.sums(code));
    });
}
BENCHMARK(BM_Floor_GetStokMiktarQtPrepared)->Unit(benchmark::kMicrosecond);

// Floor of GetStokMiktar as it runs now: its one statement (the card
// joined with the code's sums) prepared once through Qt, every value read.
void BM_Floor_StockQuantityQtPrepared(benchmark::State &state)
{
    const auto &codes = probes().codes;
    QSqlQuery q(appdb::current()->db());
    q.setForwardOnly(true);
    // The statement takes the code twice, so the same value is bound to both placeholders.
    if (!q.prepare(sqltext::StockQuantity(QStringLiteral("?"), kCompany)))
        die(QStringLiteral("prepare: ") + q.lastError().text());
    timed(state, [&](size_t i) {
        const QString &code = codes[i % codes.size()];
        q.bindValue(0, code);
        q.bindValue(1, code);
        if (!q.exec())
            die(QStringLiteral("exec: ") + q.lastError().text());
        // All four columns of the row are read.
        if (q.next())
            for (int c = 0; c < 4; ++c)
                benchmark::DoNotOptimize(q.value(c).toDouble());
        q.finish();
    });
}
BENCHMARK(BM_Floor_StockQuantityQtPrepared)->Unit(benchmark::kMicrosecond);

// Floor of GetBar2StokNo: the barcode join prepared once through Qt.
void BM_Floor_Bar2StokNoQtPrepared(benchmark::State &state)
{
    const auto &barcodes = probes().barcodes;
    QtLookup join(sqltext::BAR2STOKNO(kCompany));
    timed(state, [&](size_t i) {
        benchmark::DoNotOptimize(join.first(barcodes[i % barcodes.size()]).toString());
    });
}
BENCHMARK(BM_Floor_Bar2StokNoQtPrepared)->Unit(benchmark::kMicrosecond);

// A lookup and its floor called alternately, so both see the same load:
// the median of each per call, and their ratio.
template <class F, class G>
void paired(benchmark::State &state, F lookup, G floor)
{
    std::vector<double> a, b;
    size_t i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            // Each iteration runs both functions with the same index, and the one that goes first
            // alternates: the lookup goes first when i is even and the floor when i is odd, so
            // neither always follows the other.
            const bool first = ((i + k) & 1) == 0;
            const auto t0 = std::chrono::steady_clock::now();
            first ? lookup(i) : floor(i);
            const auto t1 = std::chrono::steady_clock::now();
            (first ? a : b).push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        ++i;
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    state.counters["median_us"] = a[a.size() / 2];
    state.counters["floor_us"] = b[b.size() / 2];
    // The ratio of the two medians, e.g. a lookup at 30 µs and a floor at 20 µs give 1.5.
    state.counters["ratio"] = a[a.size() / 2] / b[b.size() / 2];
}

struct MiktarFloor {
    QtLookup kritik, devir, sum;
    // The three statements are prepared when the floor is constructed, before the timing.
    MiktarFloor()
        : kritik(sqltext::GetFieldValueRPrepared(QStringLiteral("anastokgirisi"), QStringLiteral("STOK_KODU"),
                                                 QStringLiteral("KRITIK"), kCompany)),
          devir(sqltext::GetFieldValueRPrepared(QStringLiteral("anastokgirisi"), QStringLiteral("STOK_KODU"),
                                                QStringLiteral("YILB_MIK"), kCompany)),
          sum(sqltext::SQL_MIKTARPrepared(kCompany))
    {
    }
    void operator()(const QString &code)
    {
        benchmark::DoNotOptimize(toFixed(kritik.first(code).toDouble()));
        benchmark::DoNotOptimize(toFixed(devir.first(code).toDouble()));
        benchmark::DoNotOptimize(sum.sums(code));
    }
};

void stokMiktar(const QString &code)
{
    Fixed qty = 0, critical = 0;
    GetStokMiktar(code, qty, critical);
    benchmark::DoNotOptimize(qty);
}

// The two lookups against their floors, call for call.
void BM_Pair_GetStokMiktar(benchmark::State &state)
{
    const auto &codes = probes().codes;
    MiktarFloor floor;
    paired(
        state, [&](size_t i) { stokMiktar(codes[i % codes.size()]); },
        [&](size_t i) { floor(codes[i % codes.size()]); });
}
BENCHMARK(BM_Pair_GetStokMiktar)->Unit(benchmark::kMicrosecond);

void BM_Pair_GetBar2StokNo(benchmark::State &state)
{
    const auto &barcodes = probes().barcodes;
    QtLookup join(sqltext::BAR2STOKNO(kCompany));
    paired(
        state, [&](size_t i) { benchmark::DoNotOptimize(GetBar2StokNo(barcodes[i % barcodes.size()])); },
        [&](size_t i) { benchmark::DoNotOptimize(join.first(barcodes[i % barcodes.size()]).toString()); });
}
BENCHMARK(BM_Pair_GetBar2StokNo)->Unit(benchmark::kMicrosecond);

// The lookups as they ran before: every statement's text built and found by
// its text among the connection's prepared statements on every call.
void BM_Before_GetStokMiktarTextEachCall(benchmark::State &state)
{
    const auto &codes = probes().codes;
    MiktarFloor floor;
    const QString cards = QStringLiteral("anastokgirisi"), key = QStringLiteral("STOK_KODU");
    const auto one = [](const QString &text, const QString &code) {
        QString error;
        QSqlQuery *q = sqlrun::runPrepared(text, {code}, &error);
        const QVariant v = q->next() ? q->value(0) : QVariant();
        q->finish();
        return v;
    };
    // The lookup builds each statement's text from ActiveCompanyCode on every call, which main
    // sets to kCompany; the floor runs the same statements from MiktarFloor.
    paired(state, [&](size_t i) {
        const QString &code = codes[i % codes.size()];
        const QString company = ProgramGlobals::ActiveCompanyCode;
        benchmark::DoNotOptimize(
            one(sqltext::GetFieldValueRPrepared(cards, key, QStringLiteral("KRITIK"), company), code));
        benchmark::DoNotOptimize(
            one(sqltext::GetFieldValueRPrepared(cards, key, QStringLiteral("YILB_MIK"), company), code));
        QString error;
        QSqlQuery *q = sqlrun::runPrepared(sqltext::SQL_MIKTARPrepared(company), {code}, &error);
        // The first column minus the second is what is kept from the sums.
        if (q->next())
            benchmark::DoNotOptimize(q->value(0).toDouble() - q->value(1).toDouble());
        q->finish();
    }, [&](size_t i) { floor(codes[i % codes.size()]); });
}
BENCHMARK(BM_Before_GetStokMiktarTextEachCall)->Unit(benchmark::kMicrosecond);

void BM_Before_Bar2StokNoTextEachCall(benchmark::State &state)
{
    const auto &barcodes = probes().barcodes;
    QtLookup join(sqltext::BAR2STOKNO(kCompany));
    paired(state, [&](size_t i) {
        QString error;
        // The text is rebuilt and looked up on every call; the floor's join is prepared once.
        QSqlQuery *q = sqlrun::runPrepared(sqltext::BAR2STOKNO(ProgramGlobals::ActiveCompanyCode),
                                           {barcodes[i % barcodes.size()]}, &error);
        benchmark::DoNotOptimize(q->next() ? q->value(0).toString() : QString());
        q->finish();
    }, [&](size_t i) { benchmark::DoNotOptimize(join.first(barcodes[i % barcodes.size()]).toString()); });
}
BENCHMARK(BM_Before_Bar2StokNoTextEachCall)->Unit(benchmark::kMicrosecond);

// The statements the editor runs to open a card, with "?" for the code;
// with a fixed card, its own texts prepared once.
struct OpenCardStatements {
    // With no card given, only the bound statements are prepared. With a card, its texts with the
    // code written in are also prepared, for runFixed; the bound statements are still built in
    // that case.
    explicit OpenCardStatements(int fixedId = 0)
    {
        if (fixedId == 0)
            return;
        const QString code = cardCode(fixedId);
        fixed = true;
        card = std::make_unique<QtPrepared>(sqltext::GetStokFieldsAllOf(QStringLiteral("OTOSN"), {}, fixedId, kCompany).shown);
        inTotals = std::make_unique<QtPrepared>(sqltext::GetStokHareketToplam(code, QStringLiteral("GIREN"), {}, kCompany).shown);
        outTotals = std::make_unique<QtPrepared>(sqltext::GetStokHareketToplam(code, QStringLiteral("CIKAN"), {}, kCompany).shown);
        lastIn = std::make_unique<QtPrepared>(sqltext::GetStokSonHareket(code, QStringLiteral("GIREN"), kCompany).shown);
        lastOut = std::make_unique<QtPrepared>(sqltext::GetStokSonHareket(code, QStringLiteral("CIKAN"), kCompany).shown);
        extremesIn = std::make_unique<QtPrepared>(sqltext::GetStokEnuEnP(code, QStringLiteral("GIREN"), kCompany).shown);
        extremesOut = std::make_unique<QtPrepared>(sqltext::GetStokEnuEnP(code, QStringLiteral("CIKAN"), kCompany).shown);
    }
    bool fixed = false;
    std::unique_ptr<QtPrepared> card, inTotals, outTotals, lastIn, lastOut, extremesIn, extremesOut;
    void runFixed()
    {
        // The card's fixed statements run with nothing bound, followed by the three list
        // statements.
        for (auto *p : {&card, &inTotals, &outTotals, &lastIn, &lastOut, &extremesIn, &extremesOut})
            (*p)->run();
        units.run();
        classes.run();
        groups.run();
    }

    QtPrepared byId{QStringLiteral(
        "SELECT OTOSN, STOK_KODU, CINSI, BIRIMI, SINIFI, GRUBU, ACIKLAMA1, ACIKLAMA2, ACIKLAMA3, FIYAT1, FIYAT2, "
        "FIYAT3, FIYAT4, KRITIK, KDV, ISKONTO, RESADI, OZELKOD1, OZELKOD2, YILB_MIK, YILB_TUT, RAFNO, GOZNO FROM "
        "AnaStokgirisi_001 where OTOSN = ?")};
    QtPrepared inTotalsBound{sqltext::GetStokHareketToplam({}, QStringLiteral("GIREN"), {}, kCompany).text};
    QtPrepared outTotalsBound{sqltext::GetStokHareketToplam({}, QStringLiteral("CIKAN"), {}, kCompany).text};
    QtPrepared lastInBound{sqltext::GetStokSonHareket({}, QStringLiteral("GIREN"), kCompany).text};
    QtPrepared lastOutBound{sqltext::GetStokSonHareket({}, QStringLiteral("CIKAN"), kCompany).text};
    QtPrepared extremesInBound{sqltext::GetStokEnuEnP({}, QStringLiteral("GIREN"), kCompany).text};
    QtPrepared extremesOutBound{sqltext::GetStokEnuEnP({}, QStringLiteral("CIKAN"), kCompany).text};
    QtPrepared units{sqltext::FillItemsFromTable(QStringLiteral("birimtanimlari"), QStringLiteral("BIRIMADI"), {},
                                                 kCompany)};
    QtPrepared classes{sqltext::FillItemsFromTable(QStringLiteral("siniflar"), QStringLiteral("SINIF"), {}, kCompany)};
    QtPrepared groups{sqltext::FillItemsFromTable(QStringLiteral("gruplar"), QStringLiteral("GRUP_ADI"), {}, kCompany)};

    void run(int id, const QString &code)
    {
        byId.run({id});
        for (QtPrepared *p : {&inTotalsBound, &outTotalsBound})
            p->run({code});
        // These two statements take the code twice.
        for (QtPrepared *p : {&lastInBound, &lastOutBound})
            p->run({code, code});
        for (QtPrepared *p : {&extremesInBound, &extremesOutBound})
            p->run({code});
        units.run();
        classes.run();
        groups.run();
    }
};

Tyeni_stok_karti *editor()
{
    static Tyeni_stok_karti *e = [] {
        // All four rights of the card form are granted before the editor is created.
        FormRightsTable[RightsForm::yeni_stok_karti] = {true, true, true, true};
        auto *w = CardEditor();
        // The editor opens once, on a new card; after that, each benchmark moves it to the cards
        // it times.
        w->openCard(NEW__);
        return w;
    }();
    return e;
}

// Opening a card in the real (offscreen) editor: the card, its lists and
// the three summary pages.
void BM_OpenCard(benchmark::State &state)
{
    const auto &ids = probes().ids;
    Tyeni_stok_karti *e = editor();
    // Moves the open editor to another probe card on every call.
    timed(state, [&](size_t i) { e->GooSRecord__(ids[i % ids.size()]); });
}
BENCHMARK(BM_OpenCard)->Unit(benchmark::kMicrosecond);

void BM_Floor_OpenCard(benchmark::State &state)
{
    const auto &p = probes();
    OpenCardStatements s;
    // The probes line up by index, so the id and the code belong to the same card.
    timed(state, [&](size_t i) { s.run(p.ids[i % p.ids.size()], p.codes[i % p.codes.size()]); });
}
BENCHMARK(BM_Floor_OpenCard)->Unit(benchmark::kMicrosecond);

// The card with 100,000 movements.
void BM_OpenHotCard(benchmark::State &state)
{
    Tyeni_stok_karti *e = editor();
    // Card 1 on every call.
    timed(state, [&](size_t) { e->GooSRecord__(1); });
}
BENCHMARK(BM_OpenHotCard)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_Floor_OpenHotCard(benchmark::State &state)
{
    OpenCardStatements s(1);
    timed(state, [&](size_t) { s.runFixed(); });
}
BENCHMARK(BM_Floor_OpenHotCard)->Unit(benchmark::kMillisecond)->Iterations(50);

// The cards the save benchmarks change, read before the timing.
const std::vector<TStokValueAllOf> &cardsToSave()
{
    // The first 2,000 probe cards, read once before any timing.
    static const std::vector<TStokValueAllOf> cards = [] {
        std::vector<TStokValueAllOf> out;
        for (size_t i = 0; i < 2'000; ++i) {
            TStokValueAllOf c;
            GetStokFieldsAllOf(QStringLiteral("OTOSN"), {}, probes().ids[i], c);
            out.push_back(c);
        }
        return out;
    }();
    return cards;
}

// Saving a changed price of a loaded card: the window's two duplicate
// counts, then the transaction with its count again and the update.
void BM_SaveCard(benchmark::State &state)
{
    const auto &cards = cardsToSave();
    timed(state, [&](size_t i) {
        const TStokValueAllOf &before = cards[i % cards.size()];
        TStokValueAllOf after = before;
        // The price changes to one of seven values depending on i; before stays the card as it was
        // read.
        after.FIYAT2 = before.FIYAT2 + 100 * Fixed(i % 7);
        benchmark::DoNotOptimize(CountCardsWithCode(after.STOK_KODU));
        benchmark::DoNotOptimize(CountCardsWithName(after.CINSI));
        // Any result other than Saved ends the run.
        if (SaveCard(after, before, {}, QString()).outcome != CardSaveResult::Saved)
            die(QStringLiteral("save failed"));
    });
}
BENCHMARK(BM_SaveCard)->Unit(benchmark::kMicrosecond);

void BM_Floor_SaveCard(benchmark::State &state)
{
    const auto &cards = cardsToSave();
    QtPrepared countCode{QStringLiteral("SELECT COUNT(*) AS RECC FROM anastokgirisi_001 WHERE STOK_KODU = ?")};
    QtPrepared countName{QStringLiteral("SELECT COUNT(*) AS RECC FROM anastokgirisi_001 WHERE CINSI = ?")};
    QSqlQuery update(appdb::current()->db());
    update.prepare(QStringLiteral("UPDATE anastokgirisi_001 SET STOK_KODU=?, CINSI=?, BIRIMI=?, SINIFI=?, GRUBU=?, "
                                  "ACIKLAMA1=?, ACIKLAMA2=?, ACIKLAMA3=?, FIYAT1=?, FIYAT2=?, FIYAT3=?, FIYAT4=?, "
                                  "KRITIK=?, KDV=?, ISKONTO=?, RESADI=?, OZELKOD1=?, OZELKOD2=?, YILB_MIK=?, "
                                  "YILB_TUT=?, RAFNO=?, GOZNO=? WHERE OTOSN = ?"));
    timed(state, [&](size_t i) {
        const TStokValueAllOf &c = cards[i % cards.size()];
        // Two counts before the transaction and one inside it, as the save comment above
        // BM_SaveCard describes.
        countCode.run({c.STOK_KODU});
        countName.run({c.CINSI});
        DbTransaction tx(*appdb::current());
        countCode.run({c.STOK_KODU});
        // Twenty-two values for the SET columns and the OTOSN key last, in the order of the
        // placeholders; FIYAT2 changes by the same amount as in BM_SaveCard.
        const QVariantList v{c.STOK_KODU, c.CINSI, c.BIRIMI, c.SINIFI, c.GRUBU, c.ACIKLAMA1, c.ACIKLAMA2,
                             c.ACIKLAMA3, fromFixed(c.FIYAT1), fromFixed(c.FIYAT2 + 100 * Fixed(i % 7)),
                             fromFixed(c.FIYAT3), fromFixed(c.FIYAT4), fromFixed(c.KRITIK), fromFixed(c.KDV),
                             fromFixed(c.ISKONTO), c.RESADI, c.OZELKOD1, c.OZELKOD2, fromFixed(c.YILB_MIK),
                             fromFixed(c.YILB_TUT), c.RAFNO, c.GOZNO, c.OTOSN};
        for (int k = 0; k < v.size(); ++k)
            update.bindValue(k, v[k]);
        // A failed update or commit ends the run.
        if (!update.exec() || !tx.commit())
            die(QStringLiteral("floor save failed: ") + update.lastError().text());
        update.finish();
    });
}
BENCHMARK(BM_Floor_SaveCard)->Unit(benchmark::kMicrosecond);

// The picker as the movement windows show it. Its list comes as the grid
// scrolls, so showing it reads the rows of one screen; the floors run the
// same statement prepared once and read as many rows.
Tstok_sorgulama_listesi *picker()
{
    static Tstok_sorgulama_listesi *p = StockPicker();
    return p;
}

// The rows read as one screen of the list.
constexpr int kScreenRows = 256;

// Rows a condition line matches, counted apart.
int matching(const QString &condition)
{
    QSqlQuery q(appdb::current()->db());
    // The condition is appended after the table name; returns -1 when the count fails.
    q.exec(QStringLiteral("SELECT COUNT(*) FROM AnaStokgirisi_001 ") + condition);
    return q.next() ? q.value(0).toInt() : -1;
}

QString pickerStatement(const QString &condition)
{
    // The second line of the picker's statement is replaced by the condition, so the statement
    // needs at least two lines.
    QStringList lines = DATA_TABLOLAR->SQLSTOKLIST->SQL;
    lines[1] = condition;
    return lines.join(QStringLiteral("\r\n"));
}

// Showing the picker: its check lists and the list of every card.
void BM_OpenPicker(benchmark::State &state)
{
    Tstok_sorgulama_listesi *p = picker();
    timed(state, [&](size_t) {
        // Each call shows the picker and closes it again.
        p->show();
        p->reject();
    });
    // The number of rows in the whole list, counted after the timing.
    state.counters["rows"] = matching(QStringLiteral(" "));
}
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Floor_OpenPicker(benchmark::State &state)
{
    QtPreparedFirst all(pickerStatement(QStringLiteral(" ")));
    QtPrepared units{sqltext::FillItemsFromTable(QStringLiteral("birimtanimlari"), QStringLiteral("BIRIMADI"), {},
                                                 kCompany)};
    QtPrepared classes{sqltext::FillItemsFromTable(QStringLiteral("siniflar"), QStringLiteral("SINIF"), {}, kCompany)};
    QtPrepared groups{sqltext::FillItemsFromTable(QStringLiteral("gruplar"), QStringLiteral("GRUP_ADI"), {}, kCompany)};
    timed(state, [&](size_t) {
        units.run();
        classes.run();
        groups.run();
        // Reads only the first screen of rows.
        all.run(kScreenRows);
    });
}
BENCHMARK(BM_Floor_OpenPicker)->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole list at once, for comparison: what the picker would cost if it
// read every card before showing.
void BM_PickerEveryRow(benchmark::State &state)
{
    QtPrepared all(pickerStatement(QStringLiteral(" ")));
    int rows = 0;
    // Reads every row and keeps the count of the last call.
    timed(state, [&](size_t) { rows = all.run(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PickerEveryRow)->Unit(benchmark::kMillisecond)->Iterations(10);

// Typing "kal" into the picker's search text with the field "CİNSİ": the
// list narrows to the names that begin with it, Turkish letters folded.
QString prefixCondition()
{
    PickerSearch s;
    s.field = 1;
    s.text = QStringLiteral("kal");
    // Search field 1, the text "kal", and a callback that returns an empty text; the condition
    // line it gives is used as the filter.
    return PickerConditionLine(s, appdb::current()->dialect(), [](const QString &) { return QString(); }).shown;
}

void BM_PickerNamePrefix(benchmark::State &state)
{
    Tstok_sorgulama_listesi *p = picker();
    p->show();
    // The picker is shown once, with the search field set to 1.
    p->SECENEKNEDIR->setCurrentIndex(1);
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        // The text is cleared with signals blocked and the timing paused, so clearing it runs no
        // search.
        p->aranan_bilgi->blockSignals(true);
        p->aranan_bilgi->clear();
        p->aranan_bilgi->blockSignals(false);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // Setting the text starts the search; that call alone is timed.
        p->aranan_bilgi->setText(QStringLiteral("kal"));
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    p->reject();
    std::sort(us.begin(), us.end());
    // The median and 99th percentile come from the times recorded here, as timed() would report
    // them.
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["rows"] = matching(prefixCondition());
}
BENCHMARK(BM_PickerNamePrefix)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Floor_PickerNamePrefix(benchmark::State &state)
{
    QtPreparedFirst search(pickerStatement(prefixCondition()));
    // Reads one screen of the matching rows.
    timed(state, [&](size_t) { search.run(kScreenRows); });
    state.counters["rows"] = matching(prefixCondition());
}
BENCHMARK(BM_Floor_PickerNamePrefix)->Unit(benchmark::kMillisecond)->Iterations(20);

// Every matching row at once, for comparison.
void BM_PickerNamePrefixEveryRow(benchmark::State &state)
{
    QtPrepared search(pickerStatement(prefixCondition()));
    int rows = 0;
    timed(state, [&](size_t) { rows = search.run(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PickerNamePrefixEveryRow)->Unit(benchmark::kMillisecond)->Iterations(20);

// The counterparty picker's list.
void BM_CounterpartyList(benchmark::State &state)
{
    SqlDataSet *ds = DATA_TABLOLAR->SQL_SAMUKO;
    int rows = 0;
    timed(state, [&](size_t) {
        // Closed and opened again on each call, so every call reads the list anew.
        ds->close();
        ds->open();
        rows = ds->rowCount();
    });
    ds->close();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_CounterpartyList)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Floor_CounterpartyList(benchmark::State &state)
{
    // The same statement text as the counterparty list, prepared once.
    QtPrepared list(DATA_TABLOLAR->SQL_SAMUKO->sqlText());
    int rows = 0;
    timed(state, [&](size_t) { rows = list.run(); });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Floor_CounterpartyList)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char *> args(argv, argv + argc);
    const auto pg = std::find_if(args.begin(), args.end(), [](const char *a) { return qstrcmp(a, "--pg") == 0; });
    g_postgres = pg != args.end();
    // --pg is removed from the arguments, so the benchmark library sees only its own flags.
    if (g_postgres)
        args.erase(pg);
    int count = static_cast<int>(args.size());

    // The active company is set before any lookup builds its statements.
    ProgramGlobals::ActiveCompanyCode = kCompany;
    ProgramGlobals::AppDir = QDir::tempPath() + QStringLiteral("/depora-db-bench/");
    QString error;
    if (g_postgres) {
        const DbSettings s = postgresSettings();
        if (!appdb::open(s, &error))
            die(QStringLiteral("cannot open depora_bench: ") + error);
        // Generated only when the database lacks a complete load.
        if (!completePostgres(*appdb::current()))
            generatePostgres(*appdb::current());
        // Only the lookup and window benchmarks that run through Qt.
    } else {
        const QString file = ensureDatabase();
        if (!appdb::open(DbSettings::sqlite(file), &error))
            die(QStringLiteral("cannot open %1: %2").arg(file, error));
    }
    // The data module is created after the connection opens and is bound to the company before any
    // benchmark runs.
    auto *module = new TDATA_TABLOLAR(&app);
    BindDataModuleToCompany(module);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows the benchmarks created are deleted first, then the data module, and the
    // connection is closed last.
    delete yeni_stok_karti.data();
    delete stok_sorgulama_listesi.data();
    delete hareketten_stok_tanimlama.data();
    delete module;
    appdb::close();
    return 0;
}
