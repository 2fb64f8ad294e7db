#include "platform/printing.h"

#include "platform/files.h"
#include "platform/held_files.h"
#include "platform/print_dialog_guard.h"
#include "platform/protected_files.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/print_preview.h"
#include "platform/printing_cups.h"

#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintEngine>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <memory>

namespace printing {

namespace {
Handler &handler()
{
    static Handler h;
    return h;
}

PrinterChoice &printerChoice()
{
    static PrinterChoice c;
    return c;
}

// The paper sources of the page setup, as Qt names them, and as the print
// system's job attribute "media-source" names those it knows.
struct Bin {
    const char *name;
    QPrinter::PaperSource source;
    const char *mediaSource; // nullptr: none that matches
};
constexpr Bin kBins[] = {
    {"Upper", QPrinter::Upper, "top"},
    {"Lower", QPrinter::Lower, "bottom"},
    {"Middle", QPrinter::Middle, "middle"},
    {"Manual", QPrinter::Manual, "manual"},
    {"Envelope", QPrinter::Envelope, "envelope"},
    {"EnvManual", QPrinter::EnvelopeManual, "manual"},
    {"Auto", QPrinter::Auto, "auto"},
    {"Tractor", QPrinter::Tractor, nullptr},
    {"SmallFormat", QPrinter::SmallFormat, nullptr},
    {"LargeFormat", QPrinter::LargeFormat, nullptr},
    {"LargeCapacity", QPrinter::LargeCapacity, "large-capacity"},
    {"Cassette", QPrinter::Cassette, "main"},
    {"Last", QPrinter::FormSource, nullptr},
    // The label printer's continuous roll, as its driver names the bin.
    {"Sürekli Rulo", QPrinter::Tractor, "main-roll"},
};

const Bin *findBin(const QString &name)
{
    for (const Bin &b : kBins)
        if (name.compare(QString::fromUtf8(b.name), Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

bool isQueue(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

// Qt's print engine for CUPS takes job options as name/value pairs under
// this key, the one its own print dialog fills.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void setJobOption(QPrinter &printer, const QString &name, const QString &value)
{
    QStringList options = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == name) {
            options[i + 1] = value;
            printer.printEngine()->setProperty(kCupsOptions, options);
            return;
        }
    options << name << value;
    printer.printEngine()->setProperty(kCupsOptions, options);
}

void applyBin(QPrinter &printer, const QString &binName)
{
    const Bin *bin = findBin(binName);
    if (!bin)
        return; // "First": the printer's own
    printer.setPaperSource(bin->source);
    // Qt does not hand the paper source on to CUPS; the job asks for it,
    // where the queue has such a source.
    if (isQueue(printer) && bin->mediaSource &&
        cups::offersMediaSource(printer.printerName(), QLatin1String(bin->mediaSource)))
        setJobOption(printer, QStringLiteral("media-source"), QLatin1String(bin->mediaSource));
}

void prepare(QPrinter &printer, const Request &request)
{
    printer.setDocName(request.title);
    printer.setPageLayout(request.layout);
    applyBin(printer, request.outputBin);
}

// After the print dialog or on the default printer: a printer the user
// chose may bring its own paper, and the report's page wins.
void prepareQueue(QPrinter &printer, const Request &request)
{
    printer.setPageLayout(request.layout);
    fitToQueue(printer);
    applyBin(printer, request.outputBin);
}

void tell(const QString &text, QWidget *parent)
{
    msg::dialog(msg::Kind::Error, text, msg::Ok, msg::Ok, parent);
}

// Painting for a preview goes to Qt's preview engine, never to a printer.
bool isPreviewing(QPrinter &printer)
{
    return printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Picture;
}

// Fitting the page's width keeps the view's centre, which lies down the
// page: until the user scrolls or turns the page, every fit (the first
// showing, maximising, a resize) shows the first page from its top.
void showFirstPageFromTop(QPrintPreviewWidget &view)
{
    auto *pages = view.findChild<QGraphicsView *>();
    if (!pages)
        return;
    QScrollBar *bar = pages->verticalScrollBar();
    auto untouched = std::make_shared<bool>(true);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [untouched] { *untouched = false; });
    QObject::connect(&view, &QPrintPreviewWidget::previewChanged, bar, [&view, bar, untouched] {
        if (*untouched && view.currentPage() == 1)
            bar->setValue(bar->minimum());
    });
}

// Qt's preview dialog deletes its actions before its tool bar, and the tool
// bar, told of each removal, may reach into parts of itself already gone (a
// crash deleting a preview that was minimised and restored). The tool bar
// goes first, which leaves the actions nothing to tell.
class PreviewDialog : public QPrintPreviewDialog
{
public:
    using QPrintPreviewDialog::QPrintPreviewDialog;
    ~PreviewDialog() override { qDeleteAll(findChildren<QToolBar *>()); }
};

void setUpPreview(QPrintPreviewDialog &dialog, const Request &request, const Paint &paint)
{
    dialog.setWindowTitle(request.title);
    // From the preview the user prints on the printer of the preview's
    // print dialog; that job is checked like any other.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [request, paint, d = &dialog](QPrinter *p) {
                         if (isPreviewing(*p)) {
                             paint(*p);
                             return;
                         }
                         prepareQueue(*p, request);
                         sendJob(*p, paint, d);
                     });
    dialog.setWindowState(Qt::WindowMaximized);
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        if (request.previewFitsWidth) {
            view->setZoomMode(QPrintPreviewWidget::FitToWidth);
            showFirstPageFromTop(*view);
        } else {
            // At 100 %, as the labels are checked at their real size.
            view->setZoomMode(QPrintPreviewWidget::CustomZoom);
            view->setZoomFactor(1.0);
        }
    }
}

bool preview(const Request &request, const Paint &paint, QWidget *parent)
{
    if (request.previewStaysOpen) {
        // The window owns its printer and the report until it is closed.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        prepare(*printer, request);
        fitToQueue(*printer);
        auto *dialog = new PreviewDialog(printer.get(), parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QObject::destroyed, [printer] {});
        setUpPreview(*dialog, request, paint);
        dialog->show();
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, request);
    fitToQueue(printer);
    PreviewDialog dialog(&printer, parent);
    setUpPreview(dialog, request, paint);
    modal::exec(&dialog);
    return true;
}

bool print(const Request &request, const Paint &paint, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, request);
    if (!choosePrinter(printer, request, parent))
        return false;
    return sendJob(printer, paint, parent);
}

bool printDirect(const Request &request, const Paint &paint, QWidget *parent)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        tell(QStringLiteral("\r\nVarsayılan yazıcı bulunamadı; iş gönderilmedi."), parent);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    prepare(printer, request);
    prepareQueue(printer, request);
    return sendJob(printer, paint, parent);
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

// A job's pages go to a file of our own first, in a work folder that a
// later start removes should the program die meanwhile. Only whole, they go
// to the queue or take the place of the output file: a stopped or failed
// job sends nothing and leaves an earlier file as it was.
class HeldBackPages
{
public:
    explicit HeldBackPages(QPrinter &printer)
        : m_printer(printer), m_outputFile(printer.outputFileName()), m_folder(workDirTemplate())
    {
        // Not ".pdf": that name would turn a queue's printer into a PDF
        // writer; with any other, Qt's CUPS engine writes the job's PDF into
        // the file instead of handing it to the queue.
        if (m_folder.isValid())
            m_printer.setOutputFileName(pagesFile());
    }
    ~HeldBackPages() { giveBackPrinter(); }
    HeldBackPages(const HeldBackPages &) = delete;
    HeldBackPages &operator=(const HeldBackPages &) = delete;

    bool isReady() const { return m_folder.isValid(); }
    QString pagesFile() const { return m_folder.filePath(QStringLiteral("sayfalar")); }

    // Pages that go nowhere are not kept while the user is told why.
    void discard() { m_folder.remove(); }

    // The printer as it was handed over (its painter has ended).
    void giveBackPrinter()
    {
        if (m_printer.outputFileName() != m_outputFile)
            m_printer.setOutputFileName(m_outputFile);
    }

    // The output file replaced in one step by the whole pages.
    bool replaceOutputFile(QString *error) const
    {
        QFile pages(pagesFile());
        if (!pages.open(QIODevice::ReadOnly)) {
            *error = pages.errorString();
            return false;
        }
        QSaveFile out(m_outputFile);
        // A file the user may write in a folder he may not: written in place,
        // from pages already whole.
        out.setDirectWriteFallback(true);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            *error = out.errorString();
            return false;
        }
        QByteArray block;
        while (!(block = pages.read(1 << 20)).isEmpty())
            if (out.write(block) != block.size())
                break;
        if (pages.error() == QFileDevice::NoError && out.error() == QFileDevice::NoError && pages.atEnd() &&
            out.commit())
            return true;
        *error = out.error() != QFileDevice::NoError ? out.errorString() : pages.errorString();
        out.cancelWriting();
        return false;
    }

private:
    QPrinter &m_printer;
    const QString m_outputFile;
    QTemporaryDir m_folder;
};

// The options Qt's CUPS engine gives a job of this printer, in its order:
// the page's paper, copies, sides and orientation, then those of the print
// dialog and ours (paper source, position).
std::vector<cups::JobOption> cupsJobOptions(QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    std::vector<cups::JobOption> options;
    options.emplace_back("media", layout.pageSize().key().toUtf8());
    const int copies = printer.copyCount();
    if (copies > 1) {
        options.emplace_back("copies", QByteArray::number(copies));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (!portrait)
        options.emplace_back("landscape", "");
    const QStringList more = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < more.size(); i += 2)
        options.emplace_back(more[i].toUtf8(), more[i + 1].toUtf8());
    return options;
}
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
        // The pages so far end up in sendJob's file of its own, which goes
        // nowhere: QPrinter::abort() stops nothing on Qt's PDF and CUPS engines.
        if (goOn && !goOn(i + 1))
            return false;
    }
    return p.end();
}

void fitToQueue(QPrinter &printer)
{
    if (!isQueue(printer))
        return;
    if (const int dpi = cups::queueResolution(printer.printerName()); dpi > 0)
        printer.setResolution(dpi);
    // Qt gives the page a whole number of points and CUPS cuts the paper to
    // whole points too: a label of 50 mm is a page 142 points wide on paper
    // of 141, and a page centred on it moves by a fraction of a dot, which
    // widens every bar by one. At the paper's corner it moves by none.
    setJobOption(printer, QStringLiteral("position"), QStringLiteral("top-left"));
}

bool sendJob(QPrinter &printer, const std::function<bool(QPrinter &)> &paint, QWidget *parent,
             const std::function<bool()> &stopped)
{
    // The PDF would be written over a database or a file of the program's.
    if (protectedfiles::refuse(printer.outputFileName(), parent))
        return false;
    const bool queue = isQueue(printer);
    if (queue) {
        const QString problem = cups::queueProblem(printer.printerName());
        if (!problem.isEmpty()) {
            tell(problem, parent);
            return false;
        }
    }
    if (!queue && printer.outputFileName().isEmpty()) {
        tell(QStringLiteral("\r\nYazıcıya yazdırılamadı."), parent);
        return false;
    }
    HeldBackPages held(printer);
    if (!held.isReady()) {
        tell(QStringLiteral("\r\nGeçici dosya oluşturulamadı; hiçbir şey yazdırılmadı.\r\n\r\n") +
                 QDir::toNativeSeparators(QDir::tempPath()),
             parent);
        return false;
    }
    const bool whole = paint(printer);
    held.giveBackPrinter();
    if (!whole) {
        held.discard();
        if (stopped && stopped())
            msg::dialog(msg::Kind::Information,
                        queue ? QStringLiteral("\r\nYazdırma durduruldu; hiçbir sayfa yazıcıya gönderilmedi.")
                              : QStringLiteral("\r\nYazdırma durduruldu; hiçbir sayfa dosyaya yazılmadı."),
                        msg::Ok, msg::Ok, parent);
        else
            tell(QStringLiteral("\r\nYazıcıya yazdırılamadı."), parent);
        return false;
    }
    if (queue) {
        const QString refusal =
            cups::printFile(printer.printerName(), held.pagesFile(), printer.docName(), cupsJobOptions(printer));
        if (!refusal.isEmpty()) {
            held.discard();
            tell(QStringLiteral("\r\n\"%1\" yazıcısı işi kabul etmedi; hiçbir şey yazdırılmadı.\r\n\r\n"
                                "Yazdırma sisteminin yanıtı: %2")
                     .arg(printer.printerName(), refusal),
                 parent);
            return false;
        }
        return true;
    }
    QString error;
    if (!held.replaceOutputFile(&error)) {
        held.discard();
        tell(QStringLiteral("\r\nDosyaya yazılamadı:\r\n") + QDir::toNativeSeparators(printer.outputFileName()) +
                 QStringLiteral("\r\n\r\n") + error,
             parent);
        return false;
    }
    return true;
}

bool choosePrinter(QPrinter &printer, const Request &request, QWidget *parent)
{
    if (printerChoice()) {
        const QString name = printerChoice()(request);
        if (name.isEmpty())
            return false;
        printer.setPrinterName(name);
        if (printer.printerName() != name)
            return false;
    } else {
        QPrintDialog dialog(&printer, parent);
        printdialogguard::guard(&dialog);
        if (modal::exec(&dialog) != QDialog::Accepted)
            return false;
    }
    prepareQueue(printer, request);
    return true;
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
    if (request.output == Output::Preview && !printerChoice()) {
        PreviewWindow window(request, pages, parent);
        modal::exec(&window);
        return Outcome::Done;
    }
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, request);
    if (request.output == Output::DefaultPrinter) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            tell(QStringLiteral("\r\nVarsayılan yazıcı bulunamadı; iş gönderilmedi."), parent);
            return Outcome::Failed;
        }
        printer.setPrinterName(info.printerName());
        prepareQueue(printer, request);
    } else if (!choosePrinter(printer, request, parent)) {
        return Outcome::Cancelled;
    }
    return outcome(sendJob(printer, [&](QPrinter &p) { return printPages(p, pages, told); }, parent, stopped));
}

bool run(const Request &request, const Paint &paint, QWidget *parent)
{
    if (handler())
        return handler()(request, paint);
    if (request.output == Output::DefaultPrinter)
        return printDirect(request, paint, parent);
    if (request.output == Output::Preview && !printerChoice())
        return preview(request, paint, parent);
    return print(request, paint, parent);
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

void setPrinterChoice(PrinterChoice choice)
{
    printerChoice() = std::move(choice);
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
