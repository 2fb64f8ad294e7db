/*
 * Benchmarks three bulk operations on a freshly created label group: appending one record n times,
 * appending n serial-numbered records, and replacing the whole table with records parsed from a
 * hand-over byte buffer. Group gives each run a new group file in a temporary directory, opened
 * through LabelTable. Every benchmark reports iterations times n as items processed.
 */
#include "common/handover_record.h"
#include "label/label_table.h"
#include "label/serial_numbers.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Bulk work on a real group file: copy N times, serial numbering, and the
// hand-over import, each as the window runs them (one transaction, the grid's
// row ids reloaded afterwards).

namespace {

// dir is declared before table, so the directory exists when the file is opened, and the table is
// destroyed before the directory is removed.
struct Group {
    QTemporaryDir dir;
    LabelTable table;
    Group()
    {
        const QString path = dir.filePath(QStringLiteral("Bench.dat"));
        LabelGroup::create(path);
        table.open(path);
    }
};

void BM_CopyRecord(benchmark::State &state)
{
    const qint64 n = state.range(0);
    const LabelRecord r{QStringLiteral("8690000000001"), QStringLiteral("ŞİŞE ÇAYDANLIK 1,5 LT")};
    for (auto _ : state) {
        // A new Group each iteration, so every append starts on an empty table.
        Group g;
        g.table.appendMany(n, [&](qint64) { return r; }, [](qint64) { return true; });
        benchmark::DoNotOptimize(g.table.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CopyRecord)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SerialNumbering(benchmark::State &state)
{
    const qint64 n = state.range(0);
    for (auto _ : state) {
        Group g;
        g.table.appendMany(n, [](qint64 i) {
            // Serial numbers start at 1, since i runs from 0.
            const QString t = serialNumberText(i + 1, QStringLiteral("000000"), true);
            return LabelRecord{t, t};
        });
        benchmark::DoNotOptimize(g.table.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SerialNumbering)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HandoverImport(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    QByteArray bytes;
    // Each record is zero-filled, with each field written as a length byte followed by that many
    // characters: 13 at 0 for the code, 20 at 23 for the text.
    QByteArray rec(TStokExRecord::kSize, '\0');
    rec[0] = 13;
    rec.replace(1, 13, "8690000000001");
    rec[23] = 20;
    rec.replace(24, 20, "CAYDANLIK [12,50 TL]");
    for (int i = 0; i < n; ++i)
        bytes += rec;
    // Built once outside the loop, so each iteration's replaceAll overwrites the same table, and
    // parsing is timed along with it.
    Group g;
    for (auto _ : state) {
        const HandoverRead read = parseHandover(bytes);
        std::vector<LabelRecord> labels;
        labels.reserve(read.labels.size());
        for (const TStokExRecord &r : read.labels)
            labels.push_back({r.LabelCode, r.LabelText});
        g.table.replaceAll(labels);
        benchmark::DoNotOptimize(g.table.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HandoverImport)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
