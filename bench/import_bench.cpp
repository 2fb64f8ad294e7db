// The spreadsheet import of stock cards: a sheet of 10,000 rows (every row a
// new card with two barcodes and an opening quantity, five units, ten
// classes and groups) read into the scratch table and transferred, both
// passes with a progress callback that lets events run, on SQLite and on
// PostgreSQL through ODBC ($DEPORA_PG_DSN; skipped when it is not set).
//
// The floor: the same rows inserted (cards, barcodes, movements, list names,
// counters) by statements prepared once, in one transaction, on the same
// connection in the same run. Every run starts from an empty company.
#include "stock_db.h"

#include "db/datamod_tmp.h"
#include "db/db_admin.h"
#include "db/db_connection.h"
#include "db/program_globals.h"
#include "db/user_rights.h"
#include "stock/import/stock_import.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

using benchdb::die;
using benchdb::run;
using benchdb::scalar;

constexpr int kRows = 10'000;
const char *const kUnits[] = {"ADET", "KG", "PAKET", "KOLİ", "LİTRE"};

// Builds the card code zero-padded to five digits, so 42 gives "İTH-00042". The sheet and the
// floor both use it, so the two passes write the same keys.
QString code(int i)
{
    return QStringLiteral("İTH-%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Works out the working folder once per process through the static lambda. It uses
// DEPORA_BENCH_DIR when set, otherwise a subfolder of the system temp dir. The folder is created
// if missing, and the result ends in a slash so callers can append file names directly.
QString folder()
{
    static const QString dir = [] {
        QString d = qEnvironmentVariable("DEPORA_BENCH_DIR");
        if (d.isEmpty())
            d = QDir::tempPath() + QStringLiteral("/depora-import-bench");
        QDir().mkpath(d);
        return d + QStringLiteral("/");
    }();
    return dir;
}

// Writes the header at row 0 and the data at rows 1 to kRows, then returns the path. If the
// workbook cannot be closed, the run dies instead of benchmarking a partial file.
QString sheet()
{
    const QString path = folder() + QStringLiteral("stok_listesi.xlsx");
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    const char *header[] = {"Kod", "Barkod", "Adı", "Birim", "Sınıf", "Grup",
                            "F1",  "F2",     "F3",  "F4",    "KDV",   "Miktar"};
    for (int c = 0; c < 12; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), header[c], nullptr);
    for (int i = 1; i <= kRows; ++i) {
        const auto r = lxw_row_t(i);
        worksheet_write_string(ws, r, 0, code(i).toUtf8().constData(), nullptr);
        // Puts both barcodes in one cell, separated by a semicolon. arg fills both %1 markers with
        // the same padded number, so row 7 gives "86900000007;86901000007".
        worksheet_write_string(ws, r, 1, QStringLiteral("86900%1;86901%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8(),
                               nullptr);
        worksheet_write_string(ws, r, 2, QStringLiteral("Çay bardağı ığdır %1").arg(i).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 3, kUnits[i % 5], nullptr);
        worksheet_write_string(ws, r, 4, QStringLiteral("SINIF %1").arg(i % 10).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 5, QStringLiteral("GRUP %1").arg(i % 10).toUtf8().constData(), nullptr);
        for (int c = 6; c < 10; ++c)
            worksheet_write_number(ws, r, lxw_col_t(c), 10.25 + i % 100 + c, nullptr);
        worksheet_write_number(ws, r, 10, 18, nullptr);
        // Opening quantity cycles from 1 to 40, the same value the floor writes as the movement's
        // GIREN.
        worksheet_write_number(ws, r, 11, 1 + i % 40, nullptr);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        die(QStringLiteral("cannot write ") + path);
    return path;
}

using benchdb::Backend;

// Deletes the database file and its -wal and -shm side files, so every process starts SQLite on a
// fresh file.
std::optional<DbSettings> sqliteSettings()
{
    const QString file = folder() + QStringLiteral("Stok_DB.sqlite");
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    return DbSettings::sqlite(file);
}

// main registers the PostgreSQL benchmarks only when this returns a value.
std::optional<DbSettings> pgSettings()
{
    return benchdb::pgDatabase(QStringLiteral("depora_import_bench"), true);
}

// An empty company 001 on the program's connection, and an empty list.
void useBackend(const Backend &b)
{
    // Reopens the program's connection on every call, because each iteration resets the company
    // through here with timing paused.
    benchdb::openAsProgram(b.settings);
    DbConnection &c = *appdb::current();
    // Because of the short-circuit, AddCompany runs only after CreateDatabase succeeds; either
    // failure ends the run.
    if (!dbadmin::DatabaseExists(c) &&
        (!dbadmin::CreateDatabase(c).ok || !dbadmin::AddCompany(c, QStringLiteral("001"), QStringLiteral("Bench")).ok))
        die(QStringLiteral("cannot create the bench database"));
    // FormRightsTable is global state, so every entry is set to all four flags on each call.
    for (TFormRights &r : FormRightsTable.entries)
        r = {true, true, true, true};
    // Empties every table that either pass writes, so the counts checked afterwards start from
    // zero.
    for (const char *table : {"anastokgirisi_001", "anastokgirisi_bar_001", "stokhareketi_001", "birimtanimlari_001",
                              "siniflar_001", "gruplar_001"})
        run(c.db(), QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // Resets the counter that the floor sets to kRows, so each pass starts it from zero.
    run(c.db(), QStringLiteral("UPDATE RefTbl_001 SET LRID = 0"));
    // The scratch table is recreated each time; if that fails, the run dies.
    if (!CreateTempTable(12))
        die(QStringLiteral("cannot create the scratch table"));
}

// Times the two import passes separately with steady_clock inside the timed region. The counters
// keep the last iteration's seconds; with Iterations(1) set in main, that is the only one.
void importAs(const Backend &b, benchmark::State &state, const QString &path)
{
    int calls = 0;
    // Shared by both passes, so progress_calls counts calls from reading and from transfer
    // together. It always returns true.
    const auto progress = [&calls](qint64, qint64) {
        ++calls;
        QCoreApplication::processEvents();
        return true;
    };
    double readS = 0, transferS = 0;
    for (auto _ : state) {
        state.PauseTiming();
        useBackend(b);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const SheetImport read = ReadSheetIntoScratch(path, progress);
        const auto t1 = std::chrono::steady_clock::now();
        // The transfer callback takes ints, so this wrapper forwards to the same qint64 lambda to
        // keep the one counter.
        const TransferRun run =
            TransferScratchRows(false, [&progress](int done, int total) { return progress(done, total); });
        const auto t2 = std::chrono::steady_clock::now();
        // A short read or any outcome other than Done marks the benchmark as failed instead of
        // reporting its times.
        if (read.rows != kRows || run.outcome != TransferRun::Done)
            state.SkipWithError("import failed");
        readS = std::chrono::duration<double>(t1 - t0).count();
        transferS = std::chrono::duration<double>(t2 - t1).count();
    }
    // Checked on the connection left open by the last iteration: exactly kRows cards must exist.
    QSqlQuery q(appdb::current()->db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM anastokgirisi_001")) || !q.next() || q.value(0).toInt() != kRows)
        state.SkipWithError("cards missing");
    state.counters["read_s"] = readS;
    state.counters["transfer_s"] = transferS;
    state.counters["progress_calls"] = calls;
}

// The rows the import writes, straight in: one transaction, prepared once.
void floorAs(const Backend &b, benchmark::State &state)
{
    // Setup runs with timing paused. The statements are prepared once per iteration and all rows
    // go through one DbTransaction committed at the end.
    for (auto _ : state) {
        state.PauseTiming();
        useBackend(b);
        state.ResumeTiming();
        DbConnection &c = *appdb::current();
        QSqlDatabase db = c.db();
        DbTransaction tx(c);
        QSqlQuery card(db), bar(db), mov(db), list(db);
        // The eleven placeholders take the values list in order: gizli no, code, name, unit,
        // class, group, four prices, and the date last.
        card.prepare(QStringLiteral("INSERT INTO anastokgirisi_001 VALUES (?, ?, ?, ?, ?, ?, '', '', '', ?, ?, ?, ?, 0, "
                                    "18, 0, '', '', '', 0, 0, '', '', ?)"));
        bar.prepare(QStringLiteral("INSERT INTO anastokgirisi_bar_001 VALUES (?, ?, '')"));
        // Only six columns are bound: GIZLI_NO, STOK_KODU, CINSI, TARIHI, GIREN and BIRIMI.
        // Everything else is a constant.
        mov.prepare(QStringLiteral(
            "INSERT INTO stokhareketi_001 (GIZLI_NO, STOK_KODU, CINSI, TARIHI, ISLEMYAPILAN, ACIKLAMA1, EVRAKNO, "
            "GIREN, CIKAN, FIYAT, TUTAR, ISKONTO, KDV, ISLEMCINSI, OZELNO, ISK_TUT, KDV_TUT, KAYNAK, KOD1, KOD2, "
            "NORMAL_DEGIL, BIRIMI, USATIS_SATIR_ID, MREC, KBLG_KOD) VALUES (?, ?, ?, ?, 'DEVİR KAYDI', '', '', ?, 0, "
            "0, 0, 0, 18, 'NORMAL', '', 0, 0, 'STOK', '', 0, 0, ?, 0, 0, '')"));
        // Computed once, so every card and movement carries the same date.
        const QDate today = QDate::currentDate();
        bool ok = true;
        for (int i = 1; i <= kRows; ++i) {
            const QString k = code(i);
            // The floor writes the name in upper case.
            const QString name = QStringLiteral("ÇAY BARDAĞI IĞDIR %1").arg(i);
            const QString unit = QString::fromUtf8(kUnits[i % 5]);
            const QVariantList values{i, k, name, unit, QStringLiteral("SINIF %1").arg(i % 10),
                                      QStringLiteral("GRUP %1").arg(i % 10), 16.25, 17.25, 18.25, 19.25, today};
            for (int v = 0; v < values.size(); ++v)
                card.bindValue(v, values[v]);
            // After the first failure, the short-circuit skips every later exec, while values are
            // still bound for the remaining rows.
            ok = ok && card.exec();
            // Two barcode rows per card; for i = 7 they are 86900000007 and 86901000007.
            for (const char *prefix : {"86900", "86901"}) {
                bar.bindValue(0, i);
                bar.bindValue(1, QLatin1String(prefix) + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
                ok = ok && bar.exec();
            }
            // The quantity matches the sheet's last column, 1 + i % 40.
            const QVariantList m{i, k, name, today, double(1 + i % 40), unit};
            for (int v = 0; v < m.size(); ++v)
                mov.bindValue(v, m[v]);
            ok = ok && mov.exec();
        }
        // The names run from 0 to 9, the same i % 10 values that the cards reference.
        for (int i = 0; i < 10; ++i) {
            ok = ok && list.exec(QStringLiteral("INSERT INTO siniflar_001 VALUES ('SINIF %1')").arg(i)) &&
                 list.exec(QStringLiteral("INSERT INTO gruplar_001 VALUES ('GRUP %1')").arg(i));
        }
        for (const char *unit : kUnits)
            ok = ok && list.exec(QStringLiteral("INSERT INTO birimtanimlari_001 VALUES ('%1')").arg(QString::fromUtf8(unit)));
        // Leaves the counter at kRows, the value the import's counter would reach for 10,000 new
        // cards.
        ok = ok && list.exec(QStringLiteral("UPDATE RefTbl_001 SET LRID = %1").arg(kRows));
        if (!ok || !tx.commit())
            state.SkipWithError("floor inserts failed");
    }
}

} // namespace

// The offscreen platform lets QApplication start without a display. The sheet is written once,
// before registration, and shared by every backend's import benchmark.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramGlobals::AppDir = folder();
    ProgramGlobals::TmpDbDir = folder() + QStringLiteral("tmdb/");
    const QString path = sheet();
    std::vector<Backend> backends;
    if (auto s = sqliteSettings())
        backends.push_back({"SQLite", *s});
    if (auto s = pgSettings())
        backends.push_back({"PostgreSQL", *s});
    for (const Backend &b : backends) {
        const std::string n = b.name;
        // b and path are captured by value because the lambda runs after this loop has ended.
        benchmark::RegisterBenchmark(("BM_Import10k/" + n).c_str(),
                                     [b, path](benchmark::State &s) { importAs(b, s, path); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_Floor_Import10k/" + n).c_str(),
                                     [b](benchmark::State &s) { floorAs(b, s); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The program connection and the scratch database are closed only after all benchmarks have
    // finished.
    appdb::close();
    TDATAMOD_TMP::closeScratchDatabase();
    return 0;
}
