#include "platform/printing.h"

#include "platform/modal.h"
#include "platform/print_preview.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace printing {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
}

void prepare(QPrinter &printer, const Request &request)
{
    printer.setDocName(request.title);
    printer.setPageLayout(request.layout);
}

bool preview(const Request &request, const Paint &paint, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, request);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(request.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *p) { paint(*p); });
    // Maximised at 100 %, as the labels are checked at their real size.
    dialog.setWindowState(Qt::WindowMaximized);
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    modal::exec(&dialog);
    return true;
}

bool print(const Request &request, const Paint &paint, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, request);
    QPrintDialog dialog(&printer, parent);
    if (modal::exec(&dialog) != QDialog::Accepted)
        return false;
    // Choosing another printer may bring that printer's paper: the report's
    // page wins.
    printer.setPageLayout(request.layout);
    return paint(printer);
}
bool printDirect(const Request &request, const Paint &paint)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    prepare(printer, request);
    return paint(printer);
}

int &defaultPrinterOverride()
{
    static int value = -1;
    return value;
}

} // namespace

bool hasDefaultPrinter()
{
    if (defaultPrinterOverride() >= 0)
        return defaultPrinterOverride() != 0;
    return !QPrinterInfo::defaultPrinter().isNull();
}

void setDefaultPrinterForTests(int available)
{
    defaultPrinterOverride() = available;
}

namespace {
// The PDF and print engines free the memory of each page and take it again
// for the next. With glibc's defaults that memory goes back to the system
// after every page and is faulted in anew: on 100,000 labels that cost
// three times the drawing. While pages are printed, freed memory stays with
// the program; afterwards it is given back.
class KeepFreedMemory
{
public:
    KeepFreedMemory()
    {
#ifdef __GLIBC__
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    }
    ~KeepFreedMemory()
    {
#ifdef __GLIBC__
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        malloc_trim(0);
#endif
    }
    KeepFreedMemory(const KeepFreedMemory &) = delete;
    KeepFreedMemory &operator=(const KeepFreedMemory &) = delete;
};
} // namespace

bool printPages(QPrinter &printer, const Pages &pages, const std::function<bool(int done)> &goOn)
{
    const KeepFreedMemory keep;
    QPainter p;
    if (!p.begin(&printer))
        return false;
    for (int i = 0; i < pages.count; ++i) {
        if (i > 0 && !printer.newPage())
            return false;
        pages.paint(p, i, std::nullopt);
        if (goOn && !goOn(i + 1)) {
            printer.abort();
            return false;
        }
    }
    return p.end();
}

Outcome run(const Request &request, const Pages &pages, QWidget *parent)
{
    const auto stopped = [&pages] { return pages.stopRequested && pages.stopRequested(); };
    const auto told = [&](int done) {
        if (pages.printed)
            pages.printed(done);
        return !stopped();
    };
    const auto outcome = [&](bool ok) { return ok ? Outcome::Done : stopped() ? Outcome::Cancelled : Outcome::Failed; };
    if (handler())
        return outcome(handler()(request, [&](QPrinter &printer) { return printPages(printer, pages, told); }));
    if (request.output == Output::Preview) {
        PreviewWindow window(request, pages, parent);
        modal::exec(&window);
        return Outcome::Done;
    }
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, request);
    QPrintDialog dialog(&printer, parent);
    if (modal::exec(&dialog) != QDialog::Accepted)
        return Outcome::Cancelled;
    printer.setPageLayout(request.layout);
    return outcome(printPages(printer, pages, told));
}

bool run(const Request &request, const Paint &paint, QWidget *parent)
{
    if (handler())
        return handler()(request, paint);
    switch (request.output) {
    case Output::Preview:
        return preview(request, paint, parent);
    case Output::DefaultPrinter:
        return printDirect(request, paint);
    case Output::Printer:
        break;
    }
    return print(request, paint, parent);
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

PdfRecorder::PdfRecorder(const QString &folder) : m_folder(folder)
{
    setHandler([this](const Request &r, const Paint &paint) {
        m_requests.push_back(r);
        const QString file = QDir(m_folder).filePath(QStringLiteral("job%1.pdf").arg(m_files.size() + 1));
        m_files << file;
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(m_dpi);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        prepare(printer, r);
        return paint(printer);
    });
}

PdfRecorder::~PdfRecorder()
{
    setHandler({});
}

} // namespace printing
