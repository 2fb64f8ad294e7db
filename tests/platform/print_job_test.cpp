// A print job reaches its queue or its file whole or not at all: stopped or
// failed half-way it sends nothing, leaves an earlier file as it was, and
// leaves no file of its own behind.
#include "support/pdf_tools.h"
#include "support/print_queues.h"

#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/print_preview.h"
#include "platform/printing.h"
#include "platform/scoped_handler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ScopedPrinterChoice = ScopedInstall<printing::PrinterChoice, &printing::setPrinterChoice>;

// Pages in a whole job. A Whole ending must add exactly this many logged pages to the queue, or
// give a PDF of this many pages.
constexpr int kJobPages = 6;
// Pages painted before a stop or failure. With 6 pages, stopping after 3 leaves half the job
// painted, so any partial output would show in the queue or the file.
constexpr int kStopAfter = 3;

// Every job here uses this request: printer output, A4 portrait with 10 mm margins. The
// queue-options test looks for the title "Sayfalar", set below, in the page log.
printing::Request jobRequest()
{
    printing::Request r;
    r.output = printing::Output::Printer;
    r.title = QStringLiteral("Sayfalar");
    r.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                           QPageLayout::Millimeter);
    return r;
}

// Draws the one-based page number one logical inch in from the device's top-left corner, so each
// page differs. Index 0 draws "1".
void drawPageNumber(QPainter &p, int index)
{
    QFont f = p.font();
    f.setPointSize(40);
    p.setFont(f);
    p.drawText(QPointF(p.device()->logicalDpiX(), p.device()->logicalDpiY()), QString::number(index + 1));
}

// Stopped: by the report's own stop; StoppedInPreview: with "İptal" of the
// preview window's progress.
enum class JobEnd { Whole, Stopped, StoppedInPreview, Failed };

// Prints the job to whatever the print dialog was answered with.
void printJob(JobEnd end)
{
    // Failure path, using the run overload that takes a QPrinter callback. It paints pages 0 to 2
    // and then returns false. run must then report failure.
    if (end == JobEnd::Failed) {
        // A report that fails on its fourth page, as one whose page cannot
        // be added does.
        EXPECT_FALSE(printing::run(jobRequest(), [](QPrinter &printer) {
            QPainter p(&printer);
            for (int i = 0; i < kStopAfter; ++i) {
                // The printer already starts on a page, so newPage is needed only before the
                // second and later pages. That makes exactly kStopAfter pages.
                if (i > 0)
                    printer.newPage();
                drawPageNumber(p, i);
            }
            return false;
        }));
        return;
    }
    // Page-by-page path. After each paint call, printed holds the one-based index of the page just
    // painted.
    printing::Pages pages;
    pages.count = kJobPages;
    int printed = 0;
    pages.paint = [&](QPainter &p, int index, std::optional<double>) {
        drawPageNumber(p, index);
        printed = index + 1;
    };
    // Stopped: stopRequested turns true once 3 pages are painted. run must then return Cancelled
    // with printed at 3.
    if (end == JobEnd::Stopped)
        pages.stopRequested = [&] { return printed >= kStopAfter; };
    if (end == JobEnd::StoppedInPreview) {
        printing::PreviewWindow preview(jobRequest(), pages);
        pages.paint = [&](QPainter &p, int index, std::optional<double> onScreen) {
            drawPageNumber(p, index);
            // When onScreen has a value the page was painted for the view. Such calls neither
            // count nor cancel, so only printer pages move printed forward.
            if (onScreen)
                return;
            printed = index + 1;
            // On the third printed page this cancels the progress dialog named printProgress, if
            // one exists. print() must then return false with printed still at 3.
            if (printed == kStopAfter)
                if (auto *progress = preview.findChild<QProgressDialog *>(QStringLiteral("printProgress")))
                    progress->cancel();
        };
        EXPECT_FALSE(preview.print());
        EXPECT_EQ(printed, kStopAfter);
        return;
    }
    // Whole must end Done with all 6 pages painted. Stopped must end Cancelled with exactly 3.
    EXPECT_EQ(printing::run(jobRequest(), pages),
              end == JobEnd::Whole ? printing::Outcome::Done : printing::Outcome::Cancelled);
    EXPECT_EQ(printed, end == JobEnd::Whole ? kJobPages : kStopAfter);
}

// Gives the text the user must be shown for each ending. Whole shows nothing. A stop's text
// depends on whether the target was a file or a printer. Failed has one text for both targets.
QString toldFor(JobEnd end, bool toFile)
{
    switch (end) {
    case JobEnd::Whole:
        return {};
    case JobEnd::Stopped:
    case JobEnd::StoppedInPreview:
        return toFile ? QStringLiteral("\r\nYazdırma durduruldu; hiçbir sayfa dosyaya yazılmadı.")
                      : QStringLiteral("\r\nYazdırma durduruldu; hiçbir sayfa yazıcıya gönderilmedi.");
    case JobEnd::Failed:
        return QStringLiteral("\r\nYazıcıya yazdırılamadı.");
    }
    // Not reached for any enumerator. It gives the function a return on every path.
    return {};
}

// The temporary folder of the process, pointed elsewhere for a scope.
class TempFolder
{
public:
    // Saves TMPDIR and whether it was set, then points it at m_dir. m_dir is declared first, so it
    // is built before the body reads its path.
    TempFolder() : m_before(qgetenv("TMPDIR")), m_wasSet(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    // Puts TMPDIR back as it was: a saved value is restored, and a variable that was unset is
    // removed rather than left empty. m_dir then deletes the folder as it is destroyed.
    ~TempFolder()
    {
        if (m_wasSet)
            qputenv("TMPDIR", m_before);
        else
            qunsetenv("TMPDIR");
    }
    // Not copyable: two copies would each restore TMPDIR over the other.
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    // Lists every entry, including hidden and system ones but not . and .., so an empty list means
    // the job left nothing behind.
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_before;
    bool m_wasSet;
};

// Gives the label each case shows in SCOPED_TRACE.
const char *nameOf(JobEnd end)
{
    switch (end) {
    case JobEnd::Whole:
        return "whole";
    case JobEnd::Stopped:
        return "stopped";
    case JobEnd::StoppedInPreview:
        return "stopped in the preview";
    case JobEnd::Failed:
        return "failed";
    }
    return "";
}

} // namespace

// For each queue and ending, the job runs with TMPDIR redirected and the printer choice fixed to
// that queue. The queue must then grow by one job and 6 pages for Whole, and not at all otherwise.
TEST(PrintJob, OnAQueueArrivesWholeOrNotAtAll)
{
    REQUIRE_PRINT_QUEUES();
    queues::Session session;
    ASSERT_TRUE(session.held());
    const struct {
        const char *queue;
        JobEnd end;
    } cases[] = {{"pdf", JobEnd::Stopped},
                 {"label203", JobEnd::Stopped},
                 {"label203", JobEnd::StoppedInPreview},
                 {"pdf", JobEnd::Failed},
                 {"pdf", JobEnd::Whole}};
    for (const auto &c : cases) {
        const QString queue = QString::fromLatin1(c.queue);
        SCOPED_TRACE(std::string(c.queue) + ", " + nameOf(c.end));
        // Counts are taken before each case. Comparing differences isolates this case from jobs
        // earlier cases left on the queue.
        const int jobs = queues::Session::jobCount(queue), pages = queues::Session::loggedPages(queue);
        msg::Recorder messages;
        {
            const TempFolder temp;
            // Each shown message checks that the temp folder is already empty. So the job's own
            // file must be removed before the user is told, not after.
            messages.onRequest([&temp](const msg::Request &) {
                EXPECT_EQ(temp.entries(), QStringList()) << "kept while the user is told";
            });
            // Whatever the request, the printer choice gives this case's queue.
            const ScopedPrinterChoice choice([queue](const printing::Request &) { return queue; });
            printJob(c.end);
            // Checked while TempFolder is still alive, before TMPDIR is restored.
            EXPECT_EQ(temp.entries(), QStringList()) << "the job's own file is gone";
        }
        // Waits for the queue to finish before counting, so a Whole job has been logged. If the
        // queue never goes idle, the test stops here.
        ASSERT_TRUE(queues::Session::waitIdle(queue));
        const bool whole = c.end == JobEnd::Whole;
        EXPECT_EQ(queues::Session::jobCount(queue) - jobs, whole ? 1 : 0);
        EXPECT_EQ(queues::Session::loggedPages(queue) - pages, whole ? kJobPages : 0);
        EXPECT_EQ(messages.texts(), whole ? QStringList() : QStringList{toldFor(c.end, false)});
        // The icon is read only when exactly one message came, because last() needs one. Failed
        // must show Error, and both stops must show Information.
        if (!whole && messages.count() == 1) {
            EXPECT_EQ(messages.last().icon, c.end == JobEnd::Failed ? msg::Icon::Error : msg::Icon::Information);
        }
    }
    // label203 was only ever given stopped jobs, so no output file for label printer 203 may
    // exist.
    EXPECT_FALSE(QFile::exists(queues::Session::labelFile(203))) << "nothing reached the label printer";
}

// Each ending prints over a file holding "an earlier print". Afterwards the folder must hold only
// that file: a 6-page PDF for Whole, the earlier bytes unchanged otherwise.
TEST(PrintJob, ToAFileReplacesItWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("çıktı.pdf"));
    const QByteArray earlier = "an earlier print";
    for (JobEnd end : {JobEnd::Stopped, JobEnd::StoppedInPreview, JobEnd::Failed, JobEnd::Whole}) {
        SCOPED_TRACE(nameOf(end));
        {
            // Rewritten each round, so every ending starts from the same earlier contents.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(earlier);
        }
        msg::Recorder messages;
        {
            const TempFolder temp;
            messages.onRequest([&temp](const msg::Request &) {
                EXPECT_EQ(temp.entries(), QStringList()) << "kept while the user is told";
            });
            // "Print to file" in the print dialog.
            modal::ScopedHandler user([&](QDialog *d) {
                // Answers the print dialog as a user choosing print-to-file: PDF output at the
                // target file, then accept. Any other dialog fails the expectation and is
                // rejected.
                auto *dialog = qobject_cast<QPrintDialog *>(d);
                EXPECT_TRUE(dialog);
                if (!dialog)
                    return int(QDialog::Rejected);
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(file);
                return int(QDialog::Accepted);
            });
            printJob(end);
            EXPECT_EQ(temp.entries(), QStringList()) << "the job's own file is gone";
        }
        // The target must be the only file in the folder, so no side file from the job survives
        // next to it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("çıktı.pdf")});
        if (end == JobEnd::Whole) {
            EXPECT_EQ(pdf::pageCount(file), kJobPages);
            EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), earlier);
            EXPECT_EQ(messages.texts(), QStringList{toldFor(end, true)});
        }
    }

    // Whole pages that cannot take the file's place are told with the
    // file's name, and go.
    const QString nowhere = dir.filePath(QStringLiteral("yok/çıktı.pdf"));
    // The target sits in the folder yok, which is never created, so it cannot be written. run must
    // return Failed and show one message naming the path, leave the temp folder empty, and create
    // no file.
    msg::Recorder messages;
    const TempFolder temp;
    modal::ScopedHandler user([&](QDialog *d) {
        auto *dialog = qobject_cast<QPrintDialog *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(nowhere);
        return int(QDialog::Accepted);
    });
    // Two pages that paint fully, so only the write to the file can fail.
    printing::Pages pages;
    pages.count = 2;
    pages.paint = [](QPainter &p, int index, std::optional<double>) { drawPageNumber(p, index); };
    EXPECT_EQ(printing::run(jobRequest(), pages), printing::Outcome::Failed);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("\r\nDosyaya yazılamadı:\r\n") + nowhere))
        << messages.last().text.toStdString();
    EXPECT_EQ(temp.entries(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

// Held back until whole, a job still carries what the print dialog and the
// report asked for: copies, the page's paper, the paper source, our
// position on the paper, and the title the queue shows.
TEST(PrintJob, OnAQueueKeepsTheDialogsAndTheReportsOptions)
{
    REQUIRE_PRINT_QUEUES();
    queues::Session session;
    ASSERT_TRUE(session.held());
    // Per queue: the copies the dialog sets, the request's outputBin, and what the newest job must
    // show. For pdf, copies "3" and Collate "true". For roll, one copy leaves both empty, and the
    // bin "Sürekli Rulo" must arrive as media-source main-roll.
    const struct {
        const char *queue;
        int copies;
        const char *bin;
        const char *copiesAsked, *collate, *mediaSource;
    } cases[] = {
        {"pdf", 3, "", "3", "true", ""},
        {"roll", 1, "Sürekli Rulo", "", "", "main-roll"},
    };
    for (const auto &c : cases) {
        const QString queue = QString::fromLatin1(c.queue);
        SCOPED_TRACE(c.queue);
        msg::Recorder messages;
        printing::Request request = jobRequest();
        request.outputBin = QString::fromUtf8(c.bin);
        {
            const ScopedPrinterChoice choice([queue](const printing::Request &) { return queue; });
            EXPECT_TRUE(printing::run(request, [&](QPrinter &printer) {
                // Copies are set on the printer inside the callback, after run has prepared it.
                printer.setCopyCount(c.copies); // as the print dialog sets it
                QPainter p(&printer);
                drawPageNumber(p, 0);
                // Returns the result of ending the painter, so the callback reports success only
                // if the page was finished.
                return p.end();
            }));
        }
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
        const auto attribute = [&](const char *name) {
            return queues::Session::newestJobAttribute(queue, QString::fromLatin1(name));
        };
        EXPECT_EQ(attribute("media"), QStringLiteral("A4"));
        EXPECT_EQ(attribute("copies"), QString::fromLatin1(c.copiesAsked));
        EXPECT_EQ(attribute("Collate"), QString::fromLatin1(c.collate));
        EXPECT_EQ(attribute("media-source"), QString::fromLatin1(c.mediaSource));
        // Both cases must keep the position top-left and a PDF document format.
        EXPECT_EQ(attribute("position"), QStringLiteral("top-left"));
        EXPECT_EQ(attribute("document-format"), QStringLiteral("application/pdf"));
        // Printed, the page log names the job.
        ASSERT_TRUE(queues::Session::waitIdle(queue));
        QFile log(QDir(queues::serverDir()).filePath(QStringLiteral("log/page_log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // trimmed drops the trailing newline, so the last element of the split is the final log
        // entry, not an empty string.
        const QByteArray last = log.readAll().trimmed().split('\n').last();
        // The entry must begin with the queue name and a space and contain the title with spaces
        // around it.
        EXPECT_TRUE(last.startsWith(c.queue + QByteArray(" ")) && last.contains(" Sayfalar ")) << last.toStdString();
    }
}
