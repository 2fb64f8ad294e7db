// The label program's grid opening a group of 1,000,000 labels: the group
// opened, counted and its first screen painted, beside the first screen's
// statement alone on the same file; and the memory the open group holds over
// what the program held before, after the first screen and after the grid
// was scrolled to its end, and once it is closed again.
#include "label/label_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 kLabels = 1'000'000;

double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double rssAfterTrim()
{
    malloc_trim(0);
    return rssMb();
}

// The group file, written once for the whole run.
const QString &groupFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("Million.dat"));
        LabelGroup::create(p);
        LabelTable t;
        t.open(p);
        t.appendMany(kLabels, [](qint64 i) {
            return LabelRecord{QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')),
                               QStringLiteral("ŞİŞE ÇAYDANLIK %1 LT").arg(i)};
        });
        t.close();
        return p;
    }();
    return path;
}

void putMs(benchmark::State &state, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Opened (the count included) and the grid's first screen painted.
void BM_GroupFirstScreen(benchmark::State &state)
{
    const QString &path = groupFile();
    QTableView view;
    view.resize(900, 600);
    LabelTable table;
    view.setModel(&table);
    view.show();
    std::vector<double> ms;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        table.open(path);
        view.viewport()->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
        rows = table.recordCount();
        state.PauseTiming();
        table.close();
        state.ResumeTiming();
    }
    putMs(state, ms);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_GroupFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Floor: the first screen's statement and the count on the same file,
// prepared once.
void BM_Floor_GroupFirstScreen(benchmark::State &state)
{
    const QString &path = groupFile();
    std::vector<double> ms;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery first(db), count(db);
        first.setForwardOnly(true);
        count.setForwardOnly(true);
        first.prepare(QStringLiteral("SELECT rowid, NM, TN FROM labels ORDER BY rowid LIMIT 256 OFFSET 0"));
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM labels"));
        for (auto _ : state) {
            QElapsedTimer t;
            t.start();
            first.exec();
            while (first.next())
                benchmark::DoNotOptimize(first.value(2));
            count.exec();
            count.next();
            benchmark::DoNotOptimize(count.value(0));
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    putMs(state, ms);
}
BENCHMARK(BM_Floor_GroupFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Memory over the program's own before the group opened: with the first
// screen shown, after every row was looked at (the grid scrolled to the
// end), and once the group is closed.
void BM_GroupMemory(benchmark::State &state)
{
    const QString &path = groupFile();
    double first = 0, scrolled = 0, closed = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        QTableView view;
        view.resize(900, 600);
        LabelTable table;
        view.setModel(&table);
        view.show();
        // Once opened and closed first, so the plugin, fonts and caches that
        // any group loads are part of the start.
        table.open(path);
        view.viewport()->repaint();
        table.close();
        const double before = rssAfterTrim();
        table.open(path);
        view.viewport()->repaint();
        first = rssMb() - before;
        for (int r = 0; r < table.rowCount(); ++r)
            benchmark::DoNotOptimize(table.index(r, LabelTable::TN).data());
        view.scrollToBottom();
        view.viewport()->repaint();
        scrolled = rssMb() - before;
        rows = table.recordCount();
        table.close();
        closed = rssAfterTrim() - before;
    }
    state.counters["rows"] = double(rows);
    state.counters["first_screen_MB"] = first;
    state.counters["scrolled_MB"] = scrolled;
    state.counters["kept_after_close_MB"] = closed;
}
BENCHMARK(BM_GroupMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
