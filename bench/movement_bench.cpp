// Saving movements through the movement writer on a large database: one
// plain exit (with its checks and the critical-level lookup, as the
// movement card runs them) and one transfer with its mirrored row, on SQLite
// and on PostgreSQL through ODBC.
//
// SQLite: the database db_bench generates (100,000 cards, 2,000,000
// movements in company 001); run db_bench once first. PostgreSQL: the same
// shape generated on the server into the database "depora_bench" of the data
// source $DEPORA_PG_DSN (skipped when it is not set). Both get a company 002
// holding the same cards, the target of the transfers.
//
// Each benchmark times every save: median_us and p99_us. The floors run the
// statements a save cannot do without (counter increment and read, the
// row inserts, in one transaction), each prepared once, on the same
// connection in the same run.
#include "stock_db.h"

#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/stock_lookups.h"
#include "stock/movements/movement_writer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include "bench_timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using benchdb::die;
using benchdb::run;
using benchdb::scalar;

// kMovements is also the completeness threshold for the data and the highest GIZLI_NO the
// PostgreSQL generator writes, so every row above it came from a save in this program.
constexpr int kCards = 100'000;
constexpr int kMovements = 2'000'000;

QString cardCode(int i)
{
    // Zero-pads to six digits, so 42 gives "S000042", the same code generatePg builds with lpad.
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Company 002 with the same cards, once.
void addTargetCompany(DbConnection &c)
{
    // Company 002 is added and filled only when kblg lacks it, so later runs go straight on.
    if (scalar(c.db(), QStringLiteral("SELECT COUNT(*) FROM kblg WHERE KOD = '002'")) > 0)
        return;
    std::fprintf(stderr, "adding company 002 ...\n");
    if (!dbadmin::AddCompany(c, QStringLiteral("002"), QStringLiteral("Hedef")).ok)
        die(QStringLiteral("cannot add company 002"));
    // Copies every card of company 001 so a transfer finds the same card code in the target
    // company; SELECT * relies on AddCompany giving both tables the same columns in the same
    // order.
    run(c.db(), QStringLiteral("INSERT INTO anastokgirisi_002 SELECT * FROM anastokgirisi_001"));
}

QString sqliteFile()
{
    // DEPORA_BENCH_DIR overrides the directory; without it the temp directory's depora-db-bench is
    // used.
    QString dir = qEnvironmentVariable("DEPORA_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/depora-db-bench");
    return dir + QStringLiteral("/Stok_DB.sqlite");
}

std::optional<DbSettings> sqliteSettings()
{
    const QString file = sqliteFile();
    if (!QFileInfo::exists(file))
        die(file + QStringLiteral(" is missing: run db_bench once to generate it"));
    const DbSettings s = DbSettings::sqlite(file);
    QString error;
    auto c = DbConnection::open(s, QStringLiteral("bench-setup"), &error);
    if (!c)
        die(error);
    // Fewer rows than kMovements means an interrupted or different generation, and the run stops
    // instead of timing on other data.
    if (scalar(c->db(), QStringLiteral("SELECT COUNT(*) FROM stokhareketi_001")) < kMovements)
        die(file + QStringLiteral(" is not complete: run db_bench to generate it"));
    addTargetCompany(*c);
    return s;
}

// The data of db_bench's generator, made on the server.
void generatePg(DbConnection &c)
{
    std::fprintf(stderr, "generating the PostgreSQL bench database ...\n");
    QSqlDatabase db = c.db();
    // Either step failing ends the run, since the inserts below need company 001's tables.
    if (!dbadmin::CreateDatabase(c).ok || !dbadmin::AddCompany(c, QStringLiteral("001"), QStringLiteral("Bench")).ok)
        die(QStringLiteral("cannot create the PostgreSQL bench database"));
    // The two movement indexes go before the bulk insert and are built again after it, so two
    // million rows are not indexed one by one.
    run(db, QStringLiteral("DROP INDEX IF EXISTS ix_stokhareketi_001_kod"));
    run(db, QStringLiteral("DROP INDEX IF EXISTS ix_stokhareketi_001_tarih"));
    // Prices cycle every 1000 cards: card 1234 gets FIYAT1 234 and FIYAT2 257.4.
    run(db, QStringLiteral("INSERT INTO anastokgirisi_001 (OTOSN, STOK_KODU, CINSI, BIRIMI, FIYAT1, FIYAT2, FIYAT3, "
                           "FIYAT4, KRITIK, KDV, ISKONTO, YILB_MIK, YILB_TUT, KAYIT_TARIHI) "
                           "SELECT i, 'S' || lpad(i::text, 6, '0'), 'Stok kartı ' || i, 'ADET', (i % 1000), "
                           "(i % 1000) * 1.1, (i % 1000) * 1.2, (i % 1000) * 1.3, 10, 18, 0, i % 50, 0, "
                           "DATE '2025-01-01' FROM generate_series(1, %1) i")
                .arg(kCards));
    // Each row takes a random card c in 1..kCards, a day d up to 1094 days after 2024-01-01 and a
    // quantity q in 1..100; about half put q in GIREN, the rest in CIKAN. With c = 1500 and q = 3,
    // FIYAT is 501 and TUTAR 1503.
    run(db, QStringLiteral("INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, ISLEMYAPILAN, GIREN, "
                           "CIKAN, FIYAT, TUTAR, ISKONTO, KDV, ISLEMCINSI, ISK_TUT, KDV_TUT, KAYNAK, NORMAL_DEGIL, "
                           "MREC, KBLG_KOD) "
                           "SELECT id, 'S' || lpad(c::text, 6, '0'), '', DATE '2024-01-01' + d, 'Bench', "
                           "CASE WHEN inflag THEN q ELSE 0 END, CASE WHEN inflag THEN 0 ELSE q END, 1 + c % 1000, "
                           "q * (1 + c % 1000), 0, 18, 'NORMAL', 0, 0, 'STOK', 0, 0, '' FROM "
                           "(SELECT id, 1 + floor(random() * %2)::int AS c, floor(random() * 1095)::int AS d, "
                           "1 + floor(random() * 100) AS q, random() < 0.5 AS inflag "
                           "FROM generate_series(1, %1) id) s")
                .arg(kMovements)
                .arg(kCards));
    // The counters are set to the highest ids written, so the next save gets kMovements + 1.
    run(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'anastokgirisi'").arg(kCards));
    run(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'stokhareketi'").arg(kMovements));
    run(db, QStringLiteral("CREATE INDEX ix_stokhareketi_001_kod ON stokhareketi_001 "
                           "(STOK_KODU, TARIHI, GIREN, CIKAN, TUTAR)"));
    run(db, QStringLiteral("CREATE INDEX ix_stokhareketi_001_tarih ON stokhareketi_001 (TARIHI)"));
    run(db, QStringLiteral("ANALYZE"));
}

std::optional<DbSettings> pgSettings()
{
    const std::optional<DbSettings> found = benchdb::pgDatabase(QStringLiteral("depora_bench"), false);
    if (!found)
        return std::nullopt;
    const DbSettings s = *found;
    QString error;
    auto c = DbConnection::open(s, QStringLiteral("bench-setup"), &error);
    if (!c)
        die(error);
    // A missing database or one with too few movements is generated again.
    if (!dbadmin::DatabaseExists(*c) ||
        scalar(c->db(), QStringLiteral("SELECT COUNT(*) FROM stokhareketi_001")) < kMovements)
        generatePg(*c);
    addTargetCompany(*c);
    // Refreshes the planner statistics after company 002's cards were copied in.
    run(c->db(), QStringLiteral("ANALYZE"));
    return s;
}

// The rows a run added go again, and the counters back, so every run
// starts from the generated data.
void removeBenchRows()
{
    QSqlDatabase db = appdb::current()->db();
    const qint64 ownRows = scalar(db, QStringLiteral("SELECT COUNT(*) FROM stokhareketi_001"));
    // Saves take ids above kMovements, so this removes exactly the added rows; company 002 holds
    // only transfer rows and is emptied. The counters are then reset to match.
    run(db, QStringLiteral("DELETE FROM stokhareketi_001 WHERE GIZLI_NO > %1").arg(kMovements));
    run(db, QStringLiteral("DELETE FROM stokhareketi_002"));
    run(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'stokhareketi'").arg(kMovements));
    run(db, QStringLiteral("UPDATE RefTbl_002 SET LRID = 0 WHERE FNM = 'stokhareketi'"));
    benchmark::DoNotOptimize(ownRows);
}

using benchtiming::timed;

using benchdb::Backend;

void useBackend(const Backend &b)
{
    // The backend becomes the program's connection, which the writer, GetStokMiktar and
    // appdb::current() use; leftovers of an earlier, interrupted run are removed first.
    benchdb::openAsProgram(b.settings);
    removeBenchRows();
}

std::vector<int> probeCards()
{
    // A fixed seed gives every run and every benchmark the same card sequence; the timed loops
    // wrap round the 20,000 cards with i % size.
    QRandomGenerator rng(11);
    std::vector<int> cards;
    for (int i = 0; i < 20'000; ++i)
        cards.push_back(1 + static_cast<int>(rng.bounded(kCards)));
    return cards;
}

TStokHareketAllOf exitOf(int card, const QString &counterparty)
{
    TStokHareketAllOf m;
    m.STOK_KODU = cardCode(card);
    m.CINSI = QStringLiteral("Stok kartı %1").arg(card);
    m.TARIHI = QDate(2026, 5, 4);
    m.ISLEMYAPILAN = counterparty;
    // Two units at 12.5 make 25, the same figures the floor's insert writes as literals.
    m.CIKAN = toFixed(2);
    m.FIYAT = toFixed(12.5);
    m.TUTAR = toFixed(25);
    m.ISLEMCINSI = QStringLiteral("NORMAL");
    m.KAYNAK = QStringLiteral("STOK");
    m.BIRIMI = QStringLiteral("ADET");
    return m;
}

// A save as the movement card runs it: checks, the critical level of an
// exit, then the writer's transaction.
void saveAs(const Backend &b, benchmark::State &state, const QString &counterparty)
{
    useBackend(b);
    const std::vector<int> cards = probeCards();
    // The writer is made once, outside the timed calls.
    movement::MovementWriter writer = movement::MovementWriter::forProgram();
    timed(state, [&](size_t i) {
        const TStokHareketAllOf m = exitOf(cards[i % cards.size()], counterparty);
        // The critical-level questions are only computed, as the card does before asking, and
        // their result kept from being optimised away.
        const movement::Checked checked = writer.check(m);
        Fixed balance = 0, critical = 0;
        GetStokMiktar(m.STOK_KODU, balance, critical);
        benchmark::DoNotOptimize(movement::criticalLevelQuestions(m.STOK_KODU, balance, critical, m.CIKAN));
        // Insert runs only when the check passed; either failing marks the benchmark with an
        // error.
        if (!checked.ok || !writer.insert(m, checked.target).ok)
            state.SkipWithError("save failed");
    });
    removeBenchRows();
}

// The floor: counter increment and read, and the row inserts, prepared once,
// in one transaction.
void floorAs(const Backend &b, benchmark::State &state, bool transfer)
{
    useBackend(b);
    DbConnection &c = *appdb::current();
    QString error;
    // Eight placeholders: id, code, name, date, counterparty, then USATIS_SATIR_ID, MREC and
    // KBLG_KOD; the rest are exitOf's fixed values.
    const QString insert = QStringLiteral(
        "INSERT INTO stokhareketi_%1 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, ISLEMYAPILAN, ACIKLAMA1, EVRAKNO, GIREN, "
        "CIKAN, FIYAT, TUTAR, ISKONTO, KDV, ISLEMCINSI, OZELNO, ISK_TUT, KDV_TUT, KAYNAK, KOD1, KOD2, NORMAL_DEGIL, "
        "BIRIMI, USATIS_SATIR_ID, MREC, KBLG_KOD) VALUES (?, ?, ?, ?, ?, '', '', 0, 2, 12.5, 25, 0, 0, 'NORMAL', '', 0, "
        "0, 'STOK', '', 0, 0, 'ADET', ?, ?, ?)");
    const auto prepared = [&](const QString &text) {
        QSqlQuery *q = c.prepared(text, &error);
        if (!q)
            die(error);
        return q;
    };
    // Index 0 is company 001, index 1 company 002; all six statements are prepared before timing
    // starts.
    QSqlQuery *inc[2], *read[2], *ins[2];
    for (int k = 0; k < 2; ++k) {
        const QString company = k == 0 ? QStringLiteral("001") : QStringLiteral("002");
        inc[k] = prepared(QStringLiteral("UPDATE RefTbl_%1 SET LRID = LRID + 1 WHERE FNM = 'stokhareketi'").arg(company));
        read[k] = prepared(QStringLiteral("SELECT LRID FROM RefTbl_%1 WHERE FNM = 'stokhareketi'").arg(company));
        ins[k] = prepared(insert.arg(company));
    }
    const std::vector<int> cards = probeCards();
    timed(state, [&](size_t i) {
        const int card = cards[i % cards.size()];
        DbTransaction tx(c);
        qint64 ids[2] = {0, 0};
        // Both counters are taken before either insert, because each row of a transfer stores the
        // other row's id; an exit uses only company 001.
        for (int k = 0; k < (transfer ? 2 : 1); ++k) {
            inc[k]->exec();
            inc[k]->finish();
            read[k]->exec();
            read[k]->next();
            ids[k] = read[k]->value(0).toLongLong();
            read[k]->finish();
        }
        for (int k = 0; k < (transfer ? 2 : 1); ++k) {
            // For the first transfer the ids are 2,000,001 and 1: the 001 row gets USATIS_SATIR_ID
            // 1, MREC 1 and KBLG_KOD "002", the 002 row gets 2,000,001, 0 and "". An exit stores
            // ids[1], which stays 0.
            const QVariantList values{ids[k], cardCode(card), QStringLiteral("Stok kartı %1").arg(card),
                                      QDate(2026, 5, 4), QStringLiteral("Karşı#002"), ids[1 - k], k == 0 && transfer ? 1 : 0,
                                      k == 0 && transfer ? QStringLiteral("002") : QStringLiteral("")};
            // Values bind by position in the placeholders' order.
            for (int v = 0; v < values.size(); ++v)
                ins[k]->bindValue(v, values[v]);
            if (!ins[k]->exec())
                state.SkipWithError(qPrintable(ins[k]->lastError().text()));
            ins[k]->finish();
        }
        // The counter updates and the inserts become visible together at this commit.
        tx.commit();
    });
    removeBenchRows();
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<Backend> backends;
    // sqliteSettings stops the program when its file is missing or incomplete; pgSettings may come
    // back empty, and then PostgreSQL has no benchmarks.
    if (auto s = sqliteSettings())
        backends.push_back({"SQLite", *s});
    if (auto s = pgSettings())
        backends.push_back({"PostgreSQL", *s});
    for (const Backend &b : backends) {
        // Each lambda copies the Backend, so it holds the settings after the loop ends.
        const std::string n = b.name;
        benchmark::RegisterBenchmark(("BM_SaveExit/" + n).c_str(),
                                     [b](benchmark::State &s) { saveAs(b, s, QStringLiteral("Ahmet")); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Floor_SaveExit/" + n).c_str(),
                                     [b](benchmark::State &s) { floorAs(b, s, false); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_SaveTransfer/" + n).c_str(),
                                     [b](benchmark::State &s) { saveAs(b, s, QStringLiteral("Hedef#002")); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_Floor_SaveTransfer/" + n).c_str(),
                                     [b](benchmark::State &s) { floorAs(b, s, true); })
            ->Unit(benchmark::kMicrosecond);
    }
    // Initialize reads the command-line filters, which then apply to the names registered above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program's connection is closed only after every benchmark ran on it.
    appdb::close();
    return 0;
}
