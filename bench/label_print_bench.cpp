#include "label/label_report.h"
#include "label/label_table.h"
#include "label/layout_file.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A print run as the window makes it: the print list read from the group
// file, the report set up, and every label drawn on a PDF printer at a
// printer's resolution. Peak memory (VmHWM) is reported after each size, so
// that growth with the number of labels shows.

namespace {

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void BM_PrintThreeColumnSheets(benchmark::State &state)
{
    const qint64 n = state.range(0);
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Bench.dat"));
    LabelGroup::create(group);
    LabelTable table;
    table.open(group);
    table.appendMany(n, [](qint64 i) {
        return LabelRecord{QStringLiteral("869%1").arg(i, 10, 10, QChar(u'0')),
                           QStringLiteral("ŞİŞE ÇAYDANLIK 1,5 LT No %1").arg(i)};
    });

    PrintSettings s;
    s.layout = LabelLayout::fileDefaults();
    s.layout.ColumnWidthx = 66;
    s.layout.RzSpinEdit2 = 60;
    s.layout.aciklamax = true;
    s.reportType = 3; // "3 sütunlu - Farklı Kayıtlar"
    s.symbology = 0;  // Code 128
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    double listMb = 0;
    for (auto _ : state) {
        std::vector<LabelRecord> list;
        list.reserve(static_cast<size_t>(n));
        for (int row = 0; row < table.recordCount(); ++row)
            list.push_back(table.record(row));
        const LabelReport report = makeLabelReport(s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(report.page);
        if (!paintLabelReport(printer, report, list))
            state.SkipWithError("the PDF could not be written");
        listMb = 0;
        for (const LabelRecord &r : list)
            listMb += sizeof r + 2.0 * (r.NM.capacity() + r.TN.capacity()) + 2 * 16;
        listMb /= 1048576;
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
    state.counters["list_MB"] = listMb;
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_PrintThreeColumnSheets)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
