// The bulk entry's confirmation and bulk save of 1,000 lines, on SQLite and
// on PostgreSQL through ODBC, each beside its floor in the same run.
//
// Data, made afresh on every run: companies 001 and 002 with the same 10,000
// cards, 100,000 movements in 001 (the balances the critical-level check
// sums). The lines: 1,000 exits of random cards, one in ten a transfer to
// company 002, with the critical-level check on.
//
// Floors, each statement prepared once on the same connection:
// - confirmation: per distinct card its card row and its balance sum, per
//   transfer line the company row and the card count in the target;
// - save: per line its own transaction with the counter increment and read
//   and the row insert (both of them for a transfer): the same inserts, one
//   transaction per line.
//
// PostgreSQL runs when DEPORA_PG_DSN names an ODBC data source (see
// scripts/pg_test_server.sh); its database "depora_bulk_bench" is made anew.
#include "stock_db.h"

#include "db/datamod_tmp.h"
#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/sql_statements.h"
#include "stock/bulk/bulk_confirm.h"
#include "stock/bulk/bulk_save.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <set>

namespace {

using benchdb::die;
using benchdb::run;
using benchdb::scalar;

// Sizes of the generated data: card codes run from 1 to kCards, and every movement id up to
// kMovements belongs to the generated rows.
constexpr int kCards = 10'000;
constexpr int kMovements = 100'000;
constexpr int kLines = 1'000;
// isTransfer marks every tenth line, so 100 of the 1,000 lines are transfers.
constexpr int kTransferEvery = 10;

// "S" and the number zero-padded to six digits, e.g. 42 gives "S000042" and 10,000 gives
// "S010000".
QString cardCode(int i)
{
    return QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Every statement of this bench comes from the connection's prepared statements; a failed prepare
// ends the run with the statement text and the error.
QSqlQuery *prepared(DbConnection &c, const QString &text)
{
    QString error;
    QSqlQuery *q = c.prepared(text, &error);
    if (!q)
        die(text + QStringLiteral(": ") + error);
    return q;
}

// Any failed execution ends the run with the statement and the driver's error.
void execOrDie(QSqlQuery *q)
{
    if (!q->exec())
        die(q->lastQuery() + QStringLiteral(": ") + q->lastError().text());
}

// Both companies, their cards and the movements of 001, in one transaction.
void generate(DbConnection &c)
{
    // The schema and both companies exist before the transaction opens, so the inserts below go
    // into tables already made.
    if (!dbadmin::CreateDatabase(c).ok || !dbadmin::AddCompany(c, QStringLiteral("001"), QStringLiteral("Bench")).ok ||
        !dbadmin::AddCompany(c, QStringLiteral("002"), QStringLiteral("Hedef")).ok)
        die(QStringLiteral("cannot create the bench database"));
    // All generated rows go in one transaction, committed once at the end.
    DbTransaction tx(c);
    for (const QString &company : {QStringLiteral("001"), QStringLiteral("002")}) {
        // The same card statement is prepared for each company, so 001 and 002 get identical cards
        // and the transfer lines find their card in the target company.
        QSqlQuery *card = prepared(c, QStringLiteral("INSERT INTO anastokgirisi_%1 (OTOSN, STOK_KODU, CINSI, BIRIMI, "
                                                     "FIYAT1, FIYAT2, FIYAT3, FIYAT4, KRITIK, KDV, ISKONTO, YILB_MIK, "
                                                     "YILB_TUT) VALUES (?, ?, ?, 'ADET', ?, 0, 0, 0, ?, 18, 0, ?, 0)")
                                          .arg(company));
        for (int i = 1; i <= kCards; ++i) {
            // Six values for the six placeholders in order: OTOSN, code, name, FIYAT1 from 1 to
            // 100, KRITIK 50 on every seventh card and 0 otherwise, and YILB_MIK from 0 to 39;
            // e.g. card 14 gets FIYAT1 15, KRITIK 50 and YILB_MIK 14.
            const QVariantList v{i, cardCode(i), QStringLiteral("Çay bardağı %1 ŞİŞE").arg(i), 1 + i % 100, i % 7 == 0 ? 50 : 0,
                                 i % 40};
            for (int k = 0; k < v.size(); ++k)
                card->bindValue(k, v[k]);
            execOrDie(card);
        }
        // Finished before the loop prepares the next company's statement.
        card->finish();
    }
    // Movements go only into company 001, so 002 starts with no movements and removeSavedRows can
    // empty its table entirely.
    QSqlQuery *mov = prepared(c, QStringLiteral("INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, "
                                                "ISLEMYAPILAN, ACIKLAMA1, EVRAKNO, GIREN, CIKAN, FIYAT, TUTAR, ISKONTO, "
                                                "KDV, ISLEMCINSI, OZELNO, ISK_TUT, KDV_TUT, KAYNAK, KOD1, KOD2, "
                                                "NORMAL_DEGIL, BIRIMI, USATIS_SATIR_ID, MREC, KBLG_KOD) VALUES (?, ?, '', "
                                                "?, 'Bench', '', '', ?, ?, 5, 10, 0, 18, 'NORMAL', '', 0, 0, 'STOK', '', "
                                                "0, 0, 'ADET', 0, 0, '')"));
    // A fixed seed makes every run generate the same movements.
    QRandomGenerator rng(7);
    for (int id = 1; id <= kMovements; ++id) {
        // Quantities from 1 to 20; a movement is an entry or an exit with equal chance, and the
        // quantity goes into GIREN for an entry and into CIKAN for an exit, the other column being
        // 0.
        const int q = 1 + static_cast<int>(rng.bounded(20));
        const bool in = rng.bounded(2) == 0;
        // The five values for the placeholders: id, a random card code, a date within 700 days of
        // 2025-01-01, GIREN and CIKAN.
        const QVariantList v{id, cardCode(1 + static_cast<int>(rng.bounded(kCards))),
                             QDate(2025, 1, 1).addDays(static_cast<int>(rng.bounded(700))), in ? q : 0, in ? 0 : q};
        for (int k = 0; k < v.size(); ++k)
            mov->bindValue(k, v[k]);
        execOrDie(mov);
    }
    mov->finish();
    // The movement counter is set to the last generated id, so the saves take ids from kMovements
    // + 1 and removeSavedRows can tell their rows apart by id.
    run(c.db(), QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'stokhareketi'").arg(kMovements));
    if (!tx.commit())
        die(QStringLiteral("cannot commit the generated data"));
    // Run after the commit, so the statistics cover every generated row.
    run(c.db(), QStringLiteral("ANALYZE"));
}

// Always generates a fresh SQLite database; the optional only matches the PostgreSQL case, which
// can have no server.
std::optional<DbSettings> sqliteSettings()
{
    // The folder is shared with the other benches' data: this bench makes its
    // database afresh in a folder of its own inside it and removes only that
    // database's files.
    QString dir = qEnvironmentVariable("DEPORA_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/depora-bulk-bench");
    // The default folder is used only when DEPORA_BENCH_DIR is empty; the bench's own subfolder is
    // appended in either case.
    dir += QStringLiteral("/bulk_bench");
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/Stok_DB.sqlite");
    // The database file and its WAL, shared-memory and journal files are removed, so the
    // generation starts from nothing.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
    const DbSettings s = DbSettings::sqlite(file);
    QString error;
    auto c = DbConnection::open(s, QStringLiteral("bench-setup"), &error);
    if (!c)
        die(error);
    std::fprintf(stderr, "generating the SQLite bench database ...\n");
    generate(*c);
    return s;
}

// Nullopt when benchdb::pgDatabase gives no settings, and then main registers no PostgreSQL
// benchmarks.
std::optional<DbSettings> pgSettings()
{
    // The database is made anew each run, as the file's header says, and filled below.
    const std::optional<DbSettings> fresh = benchdb::pgDatabase(QStringLiteral("depora_bulk_bench"), true);
    if (!fresh)
        return std::nullopt;
    const DbSettings s = *fresh;
    QString error;
    auto c = DbConnection::open(s, QStringLiteral("bench-setup"), &error);
    if (!c)
        die(error);
    std::fprintf(stderr, "generating the PostgreSQL bench database ...\n");
    generate(*c);
    return s;
}

using benchdb::Backend;

// Each benchmark opens its own backend first, because main registers the SQLite and PostgreSQL
// benchmarks side by side in one run.
void useBackend(const Backend &b)
{
    benchdb::openAsProgram(b.settings);
}

bool isTransfer(int line)
{
    return line % kTransferEvery == kTransferEvery - 1;
}

// The same 1,000 lines for the confirmation, the save and both floors, because the seed is fixed.
bulk::BulkLines makeLines()
{
    // A seed different from the movement generator's.
    QRandomGenerator rng(11);
    bulk::BulkLines lines;
    for (int i = 0; i < kLines; ++i) {
        bulk::BulkLine l;
        const int card = 1 + static_cast<int>(rng.bounded(kCards));
        l.STOK_KODU = cardCode(card);
        l.CINSI = QStringLiteral("Çay bardağı %1 ŞİŞE").arg(card);
        // Quantities from 1 to 5, at a price of 12.5 and a tax of 18.
        l.MIKTAR = toFixed(1 + rng.bounded(5));
        l.FIYAT = toFixed(12.5);
        l.KDV = toFixed(18);
        l.BIRIMI = QStringLiteral("ADET");
        // Transfer lines name company 002 after the '#' in the counterparty text, as the floor's
        // mirror row names 001 with "Bench#001".
        l.ISLEMYAPILAN = isTransfer(i) ? QStringLiteral("Hedef#002") : QStringLiteral("Müşteri Ğ");
        l.HAREKET_TIPI = 1; // confirmed for an exit
        // Run on every line before use; the save floor reads the line's TUTAR and KDV_TUT.
        bulk::CalcSatirTutar(l);
        lines << l;
    }
    return lines;
}

// The rows a save added go again, and the counters back.
void removeSavedRows()
{
    // Brings the data back to the state generate() left, so every save iteration starts from the
    // same rows and counters; it runs with the timing paused.
    QSqlDatabase db = appdb::current()->db();
    // Only rows with ids above the generated ones, i.e. the ones a save added, leave 001.
    run(db, QStringLiteral("DELETE FROM stokhareketi_001 WHERE GIZLI_NO > %1").arg(kMovements));
    // Company 002 has no generated movements, so each of its rows comes from a transfer.
    run(db, QStringLiteral("DELETE FROM stokhareketi_002"));
    // Both counters go back: 001 to the last generated id, 002 to 0.
    run(db, QStringLiteral("UPDATE RefTbl_001 SET LRID = %1 WHERE FNM = 'stokhareketi'").arg(kMovements));
    run(db, QStringLiteral("UPDATE RefTbl_002 SET LRID = 0 WHERE FNM = 'stokhareketi'"));
}

// The progress callback handed to the confirmation and the save; it handles pending events except
// user input, and its number is ignored.
void keepAlive(int)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Times the whole confirmation as the window does it, including the write of the confirmed lines
// to the scratch table.
void confirmAs(const Backend &b, benchmark::State &state)
{
    useBackend(b);
    const bulk::BulkLines lines = makeLines();
    bulk::ConfirmOptions options;
    options.criticalCheck = true;
    movement::MovementWriter writer = movement::MovementWriter::forProgram();
    for (auto _ : state) {
        // A fresh copy each iteration, because confirmLines takes the lines by non-const
        // reference, so every iteration confirms the same input.
        bulk::BulkLines copy = lines;
        const bulk::ConfirmResult r = bulk::confirmLines(copy, bulk::Header{}, options, writer, keepAlive);
        // Critical counts as a result too: the check is on and every seventh card has a critical
        // level of 50.
        if (r.outcome != bulk::ConfirmOutcome::Accepted && r.outcome != bulk::ConfirmOutcome::Critical)
            state.SkipWithError("the confirmation refused the lines");
        // The window keeps the confirmed lines in the scratch table.
        if (!bulk::writeScratchLines(bulk::currentPlace(), copy, nullptr))
            state.SkipWithError("scratch write failed");
    }
}

// Runs the statements listed in the header's confirmation floor, each prepared once before the
// timing.
void floorConfirmAs(const Backend &b, benchmark::State &state)
{
    useBackend(b);
    DbConnection &c = *appdb::current();
    const bulk::BulkLines lines = makeLines();
    QSqlQuery *card = prepared(c, QStringLiteral("SELECT COUNT(*), MAX(KRITIK), MAX(YILB_MIK) FROM anastokgirisi_001 "
                                                 "WHERE STOK_KODU = ?"));
    QSqlQuery *balance = prepared(c, sqltext::SQL_MIKTARPrepared(QStringLiteral("001")));
    QSqlQuery *company = prepared(c, QStringLiteral("SELECT KOD FROM kblg WHERE UPPER(KOD) = ?"));
    QSqlQuery *target = prepared(c, QStringLiteral("SELECT COUNT(*) FROM anastokgirisi_002 WHERE STOK_KODU = ?"));
    // Binds the one value, runs the statement, reads every row and finishes it, so each statement
    // can be run again on the next call.
    const auto read = [](QSqlQuery *q, const QVariant &value) {
        q->bindValue(0, value);
        execOrDie(q);
        while (q->next())
            benchmark::DoNotOptimize(q->value(0));
        q->finish();
    };
    for (auto _ : state) {
        // Cleared each iteration, so every iteration reads each distinct card once, as a
        // confirmation of the lines would.
        std::set<QString> seen;
        for (int i = 0; i < lines.size(); ++i) {
            if (isTransfer(i)) {
                // The company row and the card count in company 002 are read once per transfer
                // line, even when a card repeats.
                read(company, QStringLiteral("002"));
                read(target, lines[i].STOK_KODU);
            }
            // The card row and its balance sum only for the first line of each card.
            if (seen.insert(lines[i].STOK_KODU).second) {
                read(card, lines[i].STOK_KODU);
                read(balance, lines[i].STOK_KODU);
            }
        }
    }
}

// Times what the window does on a save: reading the lines back from the scratch table, the bulk
// save, and dropping each stored line from the table.
void saveAs(const Backend &b, benchmark::State &state)
{
    useBackend(b);
    const bulk::BulkLines lines = makeLines();
    movement::MovementWriter writer = movement::MovementWriter::forProgram();
    // Written once before the loop; after that, each iteration rewrites the scratch table with the
    // timing paused.
    if (!bulk::writeScratchLines(bulk::currentPlace(), lines, nullptr))
        die(QStringLiteral("scratch write failed"));
    for (auto _ : state) {
        // As the window runs it: the lines from the scratch table, the save,
        // each stored line out of the table at once.
        bulk::BulkLines read;
        QVector<qint64> rows;
        // rows holds each read line's scratch row id in the same order as the lines, and the drop
        // callback looks it up by line index.
        if (!bulk::readScratchLines(bulk::currentPlace(), read, nullptr, &rows))
            state.SkipWithError("scratch read failed");
        const bulk::QuickScratchWrites quick;
        // Stays true only if every drop succeeds; the call comes before the && so that one failed
        // drop does not stop the rest from running.
        bool dropped = true;
        // The callback runs once for each stored line, with its index into the lines read back.
        const bulk::SaveReport r =
            bulk::saveBulkLines(read, false, QDate(2026, 5, 4), writer, keepAlive, {},
                                [&](int i) { dropped = bulk::dropScratchLine(rows[i], nullptr) && dropped; });
        // An iteration counts only when all 1,000 lines were saved and every one was dropped.
        if (r.saved != kLines || !dropped)
            state.SkipWithError("lines were not saved");
        // Removing the saved rows and restoring the scratch lines stay out of the timing.
        state.PauseTiming();
        removeSavedRows();
        bulk::writeScratchLines(bulk::currentPlace(), lines, nullptr);
        state.ResumeTiming();
    }
}

// The header's save floor: one transaction per line, with the counter increment and read, then the
// row inserts, on statements prepared once.
void floorSaveAs(const Backend &b, benchmark::State &state)
{
    useBackend(b);
    DbConnection &c = *appdb::current();
    const bulk::BulkLines lines = makeLines();
    // Index 0 is company 001 and index 1 is company 002; a transfer line uses both.
    QSqlQuery *inc[2], *readId[2], *ins[2];
    for (int k = 0; k < 2; ++k) {
        const QString company = k == 0 ? QStringLiteral("001") : QStringLiteral("002");
        inc[k] = prepared(c, QStringLiteral("UPDATE RefTbl_%1 SET LRID = LRID + 1 WHERE FNM = ?").arg(company));
        readId[k] = prepared(c, QStringLiteral("SELECT LRID FROM RefTbl_%1 WHERE FNM = ?").arg(company));
        ins[k] = prepared(c, QStringLiteral("INSERT INTO stokhareketi_%1 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, "
                                            "ISLEMYAPILAN, ACIKLAMA1, EVRAKNO, GIREN, CIKAN, FIYAT, TUTAR, ISKONTO, KDV, "
                                            "ISLEMCINSI, OZELNO, ISK_TUT, KDV_TUT, KAYNAK, KOD1, KOD2, NORMAL_DEGIL, "
                                            "BIRIMI, USATIS_SATIR_ID, MREC, KBLG_KOD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                 .arg(company));
    }
    const QDate date(2026, 5, 4);
    for (auto _ : state) {
        for (int i = 0; i < lines.size(); ++i) {
            const bulk::BulkLine &l = lines[i];
            // Two rows for a transfer (the exit in 001 and the entry in 002) and one row
            // otherwise.
            const int rows = isTransfer(i) ? 2 : 1;
            // One transaction per line, as described in the header's save floor.
            DbTransaction tx(c);
            qint64 ids[2] = {0, 0};
            // Both counters are advanced and read before any insert, so each row of a transfer can
            // hold the other row's id.
            for (int k = 0; k < rows; ++k) {
                inc[k]->bindValue(0, QStringLiteral("stokhareketi"));
                execOrDie(inc[k]);
                inc[k]->finish();
                readId[k]->bindValue(0, QStringLiteral("stokhareketi"));
                execOrDie(readId[k]);
                readId[k]->next();
                ids[k] = readId[k]->value(0).toLongLong();
                readId[k]->finish();
            }
            // Fixed values are divided by kFixedScale to give the doubles that are stored.
            for (int k = 0; k < rows; ++k) {
                const double q = static_cast<double>(l.MIKTAR) / kFixedScale;
                // Twenty-five values for the twenty-five placeholders. The 001 row is an exit,
                // with CIKAN set to the quantity; the 002 row is an entry, with GIREN set. On a
                // transfer, USATIS_SATIR_ID holds the other row's id, and only the 001 row gets
                // MREC 1 and KBLG_KOD "002".
                const QVariantList v{ids[k], l.STOK_KODU, l.CINSI, date, k == 0 ? l.ISLEMYAPILAN : QStringLiteral("Bench#001"),
                                     QString(), QString(), k == 0 ? 0.0 : q, k == 0 ? q : 0.0,
                                     static_cast<double>(l.FIYAT) / kFixedScale, static_cast<double>(l.TUTAR) / kFixedScale,
                                     0.0, 18.0, QStringLiteral("NORMAL"), QString(), 0.0,
                                     static_cast<double>(l.KDV_TUT) / kFixedScale, QStringLiteral("STOK"), QString(), 0, 0,
                                     l.BIRIMI, rows == 2 ? ids[1 - k] : 0, rows == 2 && k == 0 ? 1 : 0,
                                     rows == 2 && k == 0 ? QStringLiteral("002") : QString()};
                for (int n = 0; n < v.size(); ++n)
                    ins[k]->bindValue(n, v[n]);
                execOrDie(ins[k]);
                ins[k]->finish();
            }
            // A failed commit marks the benchmark as failed and the loop goes on.
            if (!tx.commit())
                state.SkipWithError("commit failed");
        }
        // As in saveAs, the rows are removed with the timing paused.
        state.PauseTiming();
        removeSavedRows();
        state.ResumeTiming();
    }
}

} // namespace

// Runs offscreen, so no display is needed for the windows the bulk code may use.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The scratch folder is emptied and made again before TmpDbDir points to it and the scratch
    // table is created in it.
    const QString scratch = QDir::tempPath() + QStringLiteral("/depora-bulk-bench-tmdb/");
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    ProgramGlobals::TmpDbDir = scratch;
    // The scratch table must exist before any benchmark writes or reads scratch lines.
    if (!CreateTempTable(4))
        die(QStringLiteral("cannot make the scratch table"));
    // SQLite always runs; PostgreSQL runs only when pgSettings finds a server.
    std::vector<Backend> backends;
    if (auto s = sqliteSettings())
        backends.push_back({"SQLite", *s});
    if (auto s = pgSettings())
        backends.push_back({"PostgreSQL", *s});
    for (const Backend &b : backends) {
        const std::string n = b.name;
        // Registers each benchmark under the name "name/backend", e.g. "BM_Confirm1000/SQLite".
        // The lambda holds its own copy of the backend, and each benchmark runs for at least two
        // seconds.
        const auto add = [&](const std::string &name, void (*f)(const Backend &, benchmark::State &)) {
            benchmark::RegisterBenchmark((name + "/" + n).c_str(), [b, f](benchmark::State &s) { f(b, s); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2);
        };
        add("BM_Confirm1000", confirmAs);
        add("BM_Floor_Confirm1000", floorConfirmAs);
        add("BM_BulkSave1000", saveAs);
        add("BM_Floor_BulkSave1000", floorSaveAs);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program's connection is closed only after all benchmarks have finished.
    appdb::close();
    return 0;
}
