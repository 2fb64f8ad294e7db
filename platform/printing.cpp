#include "platform/printing.h"

#include "platform/modal.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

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
