// The exit backup of the large stock database (stock_db.h): the whole
// backup as the exit runs it, against its floor, the consistent copy that
// SQLite's VACUUM INTO takes of the same file in the same run.
#include "stock_db.h"
#include "platform/files.h"
#include "shell/auto_backup.h"
#include "db/db_connection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include <sys/resource.h>

namespace {

using clock_type = std::chrono::steady_clock;

std::unique_ptr<DbConnection> g_connection;

QSqlDatabase database()
{
    return g_connection->db();
}

double seconds(clock_type::time_point from)
{
    return std::chrono::duration<double>(clock_type::now() - from).count();
}

// Seconds for one VACUUM INTO a fresh file in `dir`.
double vacuumInto(const QString &dir)
{
    const QString copy = dir + QStringLiteral("/copy.sqlite");
    QFile::remove(copy);
    QSqlQuery q(database());
    const auto t0 = clock_type::now();
    if (!q.exec(QStringLiteral("VACUUM INTO '") + copy + QStringLiteral("'"))) {
        std::fprintf(stderr, "VACUUM INTO: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
    const double s = seconds(t0);
    QFile::remove(copy);
    return s;
}

double peakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// The floor alone.
void BM_VacuumInto(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state)
        state.SetIterationTime(vacuumInto(dir.path()));
}
BENCHMARK(BM_VacuumInto)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The backup file of an exit, with the floor measured beside it in each
// iteration; `ratio` is backup time over VACUUM INTO time.
void BM_ExitBackup(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath(QStringLiteral("zvk001.bak"));
    const QString settings = dir.filePath(QStringLiteral("Ayarlar.ini"));
    {
        QFile ini(settings);
        ini.open(QIODevice::WriteOnly);
        ini.write("[AYARLAR]\r\nOTOYEDEK=1\r\n");
    }
    double backupTotal = 0, vacuumTotal = 0;
    for (auto _ : state) {
        vacuumTotal += vacuumInto(dir.path());
        QSqlDatabase db = database();
        QString error, written;
        const auto t0 = clock_type::now();
        if (!WriteSqliteBackupZip(db, settings, dir.path(), QByteArrayLiteral("bench"), &written, &error) ||
            !renameReplace(written, zipPath, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        const double s = seconds(t0);
        backupTotal += s;
        state.SetIterationTime(s);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["vacuum_ms"] = vacuumTotal / n * 1000;
    state.counters["ratio"] = backupTotal / vacuumTotal;
    state.counters["db_MiB"] = QFileInfo(benchdb::databaseFile()).size() / 1048576.0;
    state.counters["zip_MiB"] = QFileInfo(zipPath).size() / 1048576.0;
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_ExitBackup)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = benchdb::ensureDatabase();
    QString error;
    g_connection = DbConnection::open(DbSettings::sqlite(file), QStringLiteral("backup-bench"), &error);
    if (!g_connection) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), qPrintable(error));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_connection.reset();
    return 0;
}
