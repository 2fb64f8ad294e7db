#pragma once
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

// Previewing and printing of the programs' reports. A report paints itself
// on whatever printer it is handed; tests replace the preview window and the
// print dialog with PDF files.
namespace printing {

// DefaultPrinter prints on the system's default printer without a dialog.
enum class Output { Preview, Printer, DefaultPrinter };

struct Request {
    Output output = Output::Preview;
    QString title;      // the document's name in the print queue
    QPageLayout layout; // the page the report asked for
    // The paper source by its name in the page setup ("Upper", "Manual",
    // ..., "Sürekli Rulo" for a label printer's roll); empty or "First": the
    // printer's own. A print queue is asked for it when it offers it.
    QString outputBin = {};
    // The preview opens showing the page's whole width (else at 100 %).
    bool previewFitsWidth = false;
    // The preview leaves the window under it usable and stays open beside
    // it; the request's paint is kept until the preview is closed.
    bool previewStaysOpen = false;
};

// Paints every page of the report on the printer; false when it stopped.
using Paint = std::function<bool(QPrinter &)>;

// Preview: the preview window, from which the user may print. Printer: the
// print dialog (any printer the system knows, or a PDF file), then the
// report. DefaultPrinter: the system's default printer. False when the user
// cancelled or the job did not reach the printer; the user has been told
// why it did not.
bool run(const Request &request, const Paint &paint, QWidget *parent = nullptr);

// Whether the system has a default printer (tests may decide it).
bool hasDefaultPrinter();
void setDefaultPrinterForTests(int available); // -1 asks the system again

// A report painted one page at a time, in any order: its preview paints only
// the pages in view, so a report of any length opens at once and the
// preview's memory does not grow with its pages.
struct Pages {
    int count = 0;
    // Paints page `index` (from 0) with the painter on its device, which may
    // be translated to show part of the page. `printerPpi` is set when the
    // device is not the printer (a preview on screen): the printer's
    // resolution, at which what must look as printed is laid out.
    std::function<void(QPainter &, int index, std::optional<double> printerPpi)> paint;
    // Told how many pages are done while they go to the printer.
    std::function<void(int done)> printed;
    // Asked after each page on the printer; true abandons the job, which
    // then ends as Cancelled with nothing printed.
    std::function<bool()> stopRequested;
};

enum class Outcome { Done, Cancelled, Failed };

// Preview: the preview window, which pages through the report and may print
// it. Printer: the print dialog, then every page. Failed: the job did not
// reach the printer, and the user has been told why.
Outcome run(const Request &request, const Pages &pages, QWidget *parent = nullptr);

// Readies a printer for a job on the queue it names: the report is drawn at
// the queue's resolution (what must land on whole printer dots, a barcode's
// bars, is laid out on them) and its page keeps to the paper's corner.
// Does nothing on a printer that writes a PDF file.
void fitToQueue(QPrinter &printer);

// The print dialog (or the choice a test made in its place), then the
// printer readied for the chosen queue and the request's page; false when
// the user cancelled.
bool choosePrinter(QPrinter &printer, const Request &request, QWidget *parent);

// The job of `paint` on a printer, checked with the print system before
// and after: a stopped or refusing queue and a refused job are told to the
// user (parent of the message) and give false. The pages reach the queue,
// or replace the output file, only when `paint` has done them all: a paint
// that failed or ended early sends nothing and leaves an earlier file as it
// was. When `stopped` says the user stopped it, he is told that nothing was
// printed rather than of a failure.
bool sendJob(QPrinter &printer, const std::function<bool(QPrinter &)> &paint, QWidget *parent,
             const std::function<bool()> &stopped = {});

// Every page on the printer, in order; false when the printer failed or
// `goOn` (told how many pages are done) said stop, which abandons the job
// (sendJob then sends none of it).
bool printPages(QPrinter &printer, const Pages &pages, const std::function<bool(int done)> &goOn = {});

// Takes the place of the preview window and the print dialog.
using Handler = std::function<bool(const Request &, const Paint &)>;
void setHandler(Handler handler);

// Takes the place of the print dialog only, as a user who picks a printer
// there (from the preview too, which then is not shown): the printer's name,
// or empty to cancel. The job goes to that printer as it would for the user.
using PrinterChoice = std::function<QString(const Request &)>;
void setPrinterChoice(PrinterChoice choice);

// Prints every request to a PDF file of its own in a folder (job1.pdf,
// job2.pdf, ...) and keeps the requests, for tests and benchmarks.
class PdfRecorder
{
public:
    explicit PdfRecorder(const QString &folder);
    ~PdfRecorder();
    PdfRecorder(const PdfRecorder &) = delete;
    PdfRecorder &operator=(const PdfRecorder &) = delete;

    const std::vector<Request> &requests() const { return m_requests; }
    const QStringList &files() const { return m_files; }
    int count() const { return static_cast<int>(m_files.size()); }
    QString lastFile() const { return m_files.isEmpty() ? QString() : m_files.last(); }
    // Resolution of the PDF printer (1200 by default, as a printer's).
    void setResolution(int dpi) { m_dpi = dpi; }

private:
    QString m_folder;
    std::vector<Request> m_requests;
    QStringList m_files;
    int m_dpi = 1200;
};

} // namespace printing
