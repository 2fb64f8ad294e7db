// The label program's spreadsheet import of a large .xlsx: the sheet read
// and every row with a number appended to a label group, as the window runs
// it. Each run happens in a child process of its own, so that its peak
// resident memory (VmHWM) and what it keeps afterwards belong to it alone.
#include "label/label_table.h"
#include "label/sheet_labels.h"
#include "platform/memory.h"
#include "platform/spreadsheet.h"
#include "platform/zip_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString benchDir()
{
    QString dir = qEnvironmentVariable("DEPORA_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/depora-db-bench");
    QDir().mkpath(dir);
    return dir;
}

// A sheet as Excel writes one: shared strings, a number and a name per row.
QString workbook(int rows)
{
    const QString path = benchDir() + QStringLiteral("/labels-%1.xlsx").arg(rows);
    if (QFileInfo::exists(path))
        return path;
    std::fprintf(stderr, "generating %s ...\n", qPrintable(path));
    // In a child of its own, so the writer's memory stays out of the runs.
    const pid_t pid = ::fork();
    if (pid != 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !QFile::rename(path + QStringLiteral(".tmp"), path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        return path;
    }
    const QByteArray name = QFile::encodeName(path + QStringLiteral(".tmp"));
    lxw_workbook *wb = workbook_new(name.constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    for (int r = 0; r < rows; ++r) {
        const QByteArray code = QByteArray::number(8690000000000LL + r);
        const QByteArray text = "ÜRÜN ADI " + QByteArray::number(r) + " ŞİŞE 1,5 LT";
        worksheet_write_string(ws, static_cast<lxw_row_t>(r), 0, code.constData(), nullptr);
        worksheet_write_string(ws, static_cast<lxw_row_t>(r), 1, text.constData(), nullptr);
    }
    ::_exit(workbook_close(wb) == LXW_NO_ERROR ? 0 : 1);
}

long statusKiB(const char *field)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long value = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0) {
            value = std::atol(line + n + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// What the window does with the chosen file: the sheet streamed into the
// group, then the freed memory handed back.
qint64 importSheet(const QString &path, LabelTable &table)
{
    spreadsheet::SheetReader reader;
    if (!reader.open(path))
        return -1;
    SheetLabels labels(reader);
    const qint64 count = labels.count();
    if (!table.appendMany(count, [&](qint64) { return labels.next(); }))
        return -1;
    releaseFreedMemory();
    return table.recordCount();
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Result {
    double seconds = 0, cpu = 0;
    long rssBeforeKiB = 0, peakKiB = 0, rssAfterKiB = 0;
    qint64 labels = 0;
};

// Runs `job` on a fresh label group in a child process and measures it.
Result runInChild(const std::function<qint64(LabelTable &)> &job)
{
    int fds[2];
    if (::pipe(fds) != 0)
        std::exit(1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Result r;
        QTemporaryDir dir;
        const QString group = dir.filePath(QStringLiteral("Bench.dat"));
        LabelGroup::create(group);
        LabelTable table;
        table.open(group);
        r.rssBeforeKiB = statusKiB("VmRSS:");
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = cpuSeconds();
        r.labels = job(table);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.cpu = cpuSeconds() - cpu0;
        r.peakKiB = statusKiB("VmHWM:");
        r.rssAfterKiB = statusKiB("VmRSS:");
        if (::write(fds[1], &r, sizeof r) != sizeof r)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    Result r;
    if (::read(fds[0], &r, sizeof r) != sizeof r)
        r.labels = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return r;
}

void BM_SpreadsheetImport(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    const QString path = workbook(rows);
    Result r;
    for (auto _ : state) {
        r = runInChild([&](LabelTable &table) { return importSheet(path, table); });
        if (r.labels != rows) {
            state.SkipWithError("the import failed");
            break;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["cpu_s"] = r.cpu;
    state.counters["xlsx_MB"] = QFileInfo(path).size() / 1e6;
    state.counters["peak_MB"] = r.peakKiB * 1024 / 1e6;
    state.counters["before_MB"] = r.rssBeforeKiB * 1024 / 1e6;
    state.counters["kept_MB"] = (r.rssAfterKiB - r.rssBeforeKiB) * 1024 / 1e6;
}
BENCHMARK(BM_SpreadsheetImport)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: the workbook's two large parts (the shared strings and the
// sheet) inflated once through the same ZIP reader and thrown away, with no
// XML read and nothing stored.
void BM_InflateFloor(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    const QString path = workbook(rows);
    Result r;
    for (auto _ : state) {
        r = runInChild([&](LabelTable &) -> qint64 {
            ZipReader zip;
            if (!zip.open(path))
                return -1;
            qint64 bytes = 0;
            std::vector<char> buffer(1 << 16);
            for (const QString &part : {QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/worksheets/sheet1.xml")}) {
                std::unique_ptr<ZipReader::Stream> s = zip.stream(part);
                if (!s || !s->isOpen())
                    return -1;
                for (qint64 n; (n = s->read(buffer.data(), qint64(buffer.size()))) > 0;)
                    bytes += n;
                if (s->failed())
                    return -1;
            }
            return bytes;
        });
        if (r.labels <= 0) {
            state.SkipWithError("the inflate failed");
            break;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["inflated_MB"] = r.labels / 1e6;
    state.counters["peak_MB"] = r.peakKiB * 1024 / 1e6;
    state.counters["before_MB"] = r.rssBeforeKiB * 1024 / 1e6;
}
BENCHMARK(BM_InflateFloor)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Another big job of the window for comparison: one record copied N times,
// as "Kayıt Kopyala" runs it.
void BM_CopyRecord(benchmark::State &state)
{
    const qint64 n = state.range(0);
    const LabelRecord record{QStringLiteral("8690000000001"), QStringLiteral("ŞİŞE ÇAYDANLIK 1,5 LT")};
    Result r;
    for (auto _ : state) {
        r = runInChild([&](LabelTable &table) {
            return table.appendMany(n, [&](qint64) { return record; }) ? table.recordCount() : -1;
        });
        if (r.labels != n) {
            state.SkipWithError("the copy failed");
            break;
        }
        state.SetIterationTime(r.seconds);
    }
    state.counters["peak_MB"] = r.peakKiB * 1024 / 1e6;
    state.counters["before_MB"] = r.rssBeforeKiB * 1024 / 1e6;
    state.counters["kept_MB"] = (r.rssAfterKiB - r.rssBeforeKiB) * 1024 / 1e6;
}
BENCHMARK(BM_CopyRecord)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
