#include "label/label_report.h"
#include "label/label_table.h"
#include "label/layout_file.h"
#include "platform/print_preview.h"
#include "platform/printing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>

// A print run as the window makes it: the print list read from the group
// file, the report set up for "3 sütunlu - Farklı Kayıtlar" with Code 128,
// number and description, and every label drawn on a PDF printer at a
// printer's resolution, or shown in the preview window. Peak memory (VmHWM)
// is reset before each run, so each figure is that run's own.

namespace {

double statusMb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

double peakRssMb()
{
    return statusMb("VmHWM:");
}

// Starts the peak anew from the memory in use now.
void resetPeak()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

PrintSettings threeColumns()
{
    PrintSettings s;
    s.layout = LabelLayout::fileDefaults();
    s.layout.ColumnWidthx = 66;
    s.layout.RzSpinEdit2 = 60;
    s.layout.aciklamax = true;
    s.reportType = 3; // "3 sütunlu - Farklı Kayıtlar"
    s.symbology = 0;  // Code 128
    return s;
}

// How long reading each size's print list from the group took, as the
// window reads it before the preview opens.
std::map<qint64, double> listReadMs;

// The group file and the print list read from it, once per size.
const std::vector<LabelRecord> &printList(qint64 n)
{
    static std::map<qint64, std::vector<LabelRecord>> lists;
    auto it = lists.find(n);
    if (it != lists.end())
        return it->second;
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Bench.dat"));
    LabelGroup::create(group);
    LabelTable table;
    table.open(group);
    table.appendMany(n, [](qint64 i) {
        return LabelRecord{QStringLiteral("869%1").arg(i, 10, 10, QChar(u'0')),
                           QStringLiteral("ŞİŞE ÇAYDANLIK 1,5 LT No %1").arg(i)};
    });
    QElapsedTimer clock;
    clock.start();
    std::vector<LabelRecord> list;
    list.reserve(static_cast<size_t>(n));
    for (int row = 0; row < table.recordCount(); ++row)
        list.push_back(table.record(row));
    listReadMs[n] = clock.nsecsElapsed() / 1e6;
    return lists.emplace(n, std::move(list)).first->second;
}

void setUpPdf(QPrinter &printer, const QString &file, const LabelReport &report)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(report.page);
}

void BM_Pdf(benchmark::State &state)
{
    const qint64 n = state.range(0);
    const std::vector<LabelRecord> &list = printList(n);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    resetPeak();
    state.counters["before_MB"] = statusMb("VmRSS:");
    for (auto _ : state) {
        // As the window prints: the report's pages through the print service.
        const LabelReport report = makeLabelReport(threeColumns());
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, pdf, report);
        printing::Pages pages;
        pages.count = report.pageCount(n);
        pages.paint = [&](QPainter &p, int page, std::optional<double>) { paintLabelPage(p, report, list, page); };
        if (!printing::printPages(printer, pages))
            state.SkipWithError("the PDF could not be written");
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
    state.counters["peak_rss_MB"] = peakRssMb();
}

// One label as the PDF printer gets it: its bars (device pixels on the
// page) and the places of its two texts.
struct PaintedLabel {
    QPoint at; // the symbol's corner; its bars from there
    QVector<QRect> bars;
    QPointF numberAt, textAt;
    QString number, text;
};

// The floor: the same bars and texts of every label, laid out beforehand,
// painted with as few state changes as a page allows (each symbol's bars in
// one fill from its corner, then each font once).
void BM_PdfFloor(benchmark::State &state)
{
    const qint64 n = state.range(0);
    const std::vector<LabelRecord> &list = printList(n);
    const LabelReport report = makeLabelReport(threeColumns());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("floor.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, pdf, report);
    const double px = printer.logicalDpiX() / 25.4;
    const BandBarcode &band = report.barcodes.front();
    const BandText &text = report.texts.front();
    const int barRows = qRound(band.box.height() * px * 0.8);
    std::vector<PaintedLabel> labels;
    labels.reserve(list.size());
    for (size_t k = 0; k < list.size(); ++k) {
        const LabelRecord &r = list[k];
        TppDrawBarCode cmd = band.component->propertiesToDrawCommand(r.NM);
        const TppDataBits bits = cmd.createDataBits(printer.logicalDpiX());
        const QPointF o = report.bandOrigin(qint64(k));
        const QPoint at = ((o + band.box.topLeft()) * px).toPoint();
        PaintedLabel l;
        l.at = at;
        for (size_t i = 0; i < bits.size();) {
            size_t j = i + 1;
            while (j < bits.size() && bits[j] == bits[i])
                ++j;
            if (bits[i] == '1')
                l.bars.push_back(QRect(int(i), 0, int(j - i), barRows));
            i = j;
        }
        l.numberAt = at + QPointF(0, band.box.height() * px);
        l.textAt = (o + text.box.topLeft()) * px + QPointF(0, text.box.height() * px * 0.75);
        l.number = cmd.shownData();
        l.text = r.TN;
        labels.push_back(std::move(l));
    }
    QFont numberFont = defaultBarCodeFont();
    numberFont.setPointSize(9);
    printing::Pages pages;
    const size_t perPage = size_t(report.labelsPerPage());
    pages.count = report.pageCount(n);
    pages.paint = [&](QPainter &p, int page, std::optional<double>) {
        const size_t first = size_t(page) * perPage;
        const size_t end = std::min(labels.size(), first + perPage);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (size_t i = first; i < end; ++i) {
            p.translate(labels[i].at);
            p.drawRects(labels[i].bars);
            p.translate(-labels[i].at);
        }
        p.setPen(Qt::black);
        p.setFont(numberFont);
        for (size_t i = first; i < end; ++i)
            p.drawText(labels[i].numberAt, labels[i].number);
        p.setFont(text.font);
        for (size_t i = first; i < end; ++i)
            p.drawText(labels[i].textAt, labels[i].text);
    };
    for (auto _ : state)
        printing::printPages(printer, pages);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
}

// The preview window as the label program opens it: the first page on
// screen, then every page brought into view in turn, as a user paging to
// the end.
void BM_Preview(benchmark::State &state)
{
    const qint64 n = state.range(0);
    const std::vector<LabelRecord> &list = printList(n);
    resetPeak();
    const double before = statusMb("VmRSS:");
    int pages = 0;
    double openMs = 0;
    for (auto _ : state) {
        const LabelReport report = makeLabelReport(threeColumns());
        printing::Request request;
        request.output = printing::Output::Preview;
        request.layout = report.page;
        printing::Pages p;
        p.count = report.pageCount(n);
        p.paint = [&](QPainter &painter, int page, std::optional<double> printerPpi) {
            paintLabelPage(painter, report, list, page, printerPpi);
        };
        QElapsedTimer clock;
        clock.start();
        printing::PreviewWindow window(request, p);
        window.setWindowState(Qt::WindowNoState);
        window.resize(1000, 800);
        window.show();
        window.view()->viewport()->grab();
        openMs = clock.nsecsElapsed() / 1e6;
        for (int page = 1; page < p.count; ++page) {
            window.view()->showPage(page);
            window.view()->viewport()->grab();
        }
        pages = p.count;
    }
    // What the closed window leaves resident, nothing handed back by hand.
    QCoreApplication::processEvents();
    state.counters["kept_MB"] = statusMb("VmRSS:") - before;
    state.counters["before_MB"] = before;
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["pages"] = pages;
    state.counters["open_ms"] = openMs;
    state.counters["list_ms"] = listReadMs[n];
    state.counters["peak_rss_MB"] = peakRssMb();
}

// The usual table, then the PDF run against its floor and the preview's
// memory against the PDF run's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const std::string name = r.run_name.function_name;
            const std::string arg = r.run_name.args;
            // Processor time: other work on a shared machine stretches the
            // wall clock, not this.
            m_ms[name + "/" + arg] = r.GetAdjustedCPUTime();
            auto rss = r.counters.find("peak_rss_MB");
            if (rss != r.counters.end())
                m_rss[name + "/" + arg] = rss->second.value;
            auto open = r.counters.find("open_ms");
            if (open != r.counters.end())
                m_open[name + "/" + arg] = open->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%8s %10s %9s %6s %11s %11s %6s %10s %10s\n", "labels", "PDF cpu ms", "floor ms", "ratio",
                    "PDF peak MB", "preview MB", "ratio", "open ms", "all ms");
        for (const char *n : {"10000", "100000"}) {
            const std::string a(n);
            const double pdf = m_ms["BM_Pdf/" + a], floor = m_ms["BM_PdfFloor/" + a];
            const double pdfRss = m_rss["BM_Pdf/" + a], previewRss = m_rss["BM_Preview/" + a];
            std::printf("%8s %10.0f %9.0f %6.2f %11.1f %11.1f %6.2f %10.0f %10.0f\n", n, pdf, floor, pdf / floor,
                        pdfRss, previewRss, previewRss / pdfRss, m_open["BM_Preview/" + a], m_ms["BM_Preview/" + a]);
        }
    }

private:
    std::map<std::string, double> m_ms, m_rss, m_open;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each size in the order PDF, floor, preview.
    for (qint64 n : {10000, 100000}) {
        for (benchmark::internal::Benchmark *b : {benchmark::RegisterBenchmark("BM_Pdf", BM_Pdf),
                                                  benchmark::RegisterBenchmark("BM_PdfFloor", BM_PdfFloor),
                                                  benchmark::RegisterBenchmark("BM_Preview", BM_Preview)})
            b->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
