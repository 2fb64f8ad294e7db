// The preview window of a report painted page by page: it paints only the
// pages in view, and prints every page with a progress that can cancel.
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/print_preview.h"
#include "platform/printing.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A report of A4 pages, each with its number in large print; it records
// which pages were painted where.
struct NumberedPages {
    std::vector<int> onScreen, onPrinter;
    printing::Pages pages;

    explicit NumberedPages(int count)
    {
        pages.count = count;
        pages.paint = [this](QPainter &p, int index, std::optional<double> printerPpi) {
            (printerPpi ? onScreen : onPrinter).push_back(index);
            QFont f = p.font();
            f.setPointSize(40);
            p.setFont(f);
            p.drawText(QPointF(p.device()->logicalDpiX(), p.device()->logicalDpiY()), QString::number(index + 1));
        };
    }
};

printing::Request a4()
{
    printing::Request r;
    r.title = QStringLiteral("Önizleme");
    r.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    return r;
}

// Shows the window as the user would see it, at a known size.
void showAt(printing::PreviewWindow &w, QSize size)
{
    w.setWindowState(Qt::WindowNoState);
    w.resize(size);
    w.show();
    QApplication::processEvents();
}

} // namespace

TEST(PreviewWindow, PaintsOnlyThePagesInView)
{
    NumberedPages report(5000);
    printing::PreviewWindow w(a4(), report.pages);
    showAt(w, QSize(900, 700));
    printing::PageView *view = w.view();
    EXPECT_EQ(view->zoom(), 1.0);
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("pageCount"))->text(), QStringLiteral(" / 5000 "));

    view->viewport()->grab();
    const std::set<int> first(report.onScreen.begin(), report.onScreen.end());
    EXPECT_EQ(first, std::set<int>{0}) << "a page of A4 at 100 % fills the view";
    EXPECT_TRUE(report.onPrinter.empty());

    report.onScreen.clear();
    w.findChild<QAction *>(QStringLiteral("lastPage"))->trigger();
    view->viewport()->grab();
    const std::set<int> last(report.onScreen.begin(), report.onScreen.end());
    EXPECT_TRUE(last.count(4999)) << "the last page is painted when it comes into view";
    EXPECT_LE(last.size(), 2u);
    EXPECT_EQ(w.findChild<QSpinBox *>(QStringLiteral("pageNumber"))->value(), 5000);

    // The page number takes the view there, and the view tells the number.
    w.findChild<QSpinBox *>(QStringLiteral("pageNumber"))->setValue(1234);
    EXPECT_EQ(view->currentPage(), 1233);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 3 * (view->pageRect(0).height() + 16));
    EXPECT_EQ(w.findChild<QSpinBox *>(QStringLiteral("pageNumber"))->value(), 1237);
}

TEST(PreviewWindow, ZoomKeepsThePageAndFits)
{
    NumberedPages report(10);
    printing::PreviewWindow w(a4(), report.pages);
    showAt(w, QSize(900, 700));
    printing::PageView *view = w.view();
    const QSize real = view->pageRect(0).size();
    EXPECT_NEAR(real.width(), 210 / 25.4 * view->viewport()->logicalDpiX(), 1);

    view->showPage(6);
    view->setZoom(2);
    EXPECT_NEAR(view->pageRect(0).width(), 2 * real.width(), 2);
    EXPECT_EQ(view->currentPage(), 6);
    w.findChild<QAction *>(QStringLiteral("zoomIn"))->trigger(); // the next step, 300 %
    EXPECT_NEAR(view->zoom(), 3, 0.02);
    // The fits are whole screen dots per inch, a step of 1 % or so.
    view->setZoom(view->fitWidthZoom());
    EXPECT_LE(view->pageRect(0).width(), view->viewport()->width() - 32);
    EXPECT_GT(view->pageRect(0).width(), view->viewport()->width() - 32 - 12);
    view->setZoom(view->fitPageZoom());
    EXPECT_LE(view->pageRect(0).height(), view->viewport()->height() - 32);
    EXPECT_GT(view->pageRect(0).height(), view->viewport()->height() - 32 - 16);
}

TEST(PreviewWindow, PrintsEveryPageAndClosesThenIsDone)
{
    QTemporaryDir dir;
    NumberedPages report(7);
    printing::PreviewWindow w(a4(), report.pages);
    showAt(w, QSize(900, 700));
    modal::ScopedHandler user([&](QDialog *d) {
        auto *dialog = qobject_cast<QPrintDialog *>(d);
        EXPECT_TRUE(dialog);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(w.print());
    EXPECT_EQ(report.onPrinter, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("out.pdf"))).size(), 0);
}

// Cancelling the progress stops the pages going to the printer: nothing is
// printed (an earlier file stays as it was), and the user is told so. The
// window stays open and takes commands again. While pages print, it cannot
// close.
TEST(PreviewWindow, PrintingCanBeCancelledAndHoldsTheWindowOpen)
{
    QTemporaryDir dir;
    {
        QFile earlier(dir.filePath(QStringLiteral("out.pdf")));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    NumberedPages report(50);
    printing::PreviewWindow w(a4(), report.pages);
    showAt(w, QSize(900, 700));
    const auto paint = report.pages.paint;
    bool closedWhilePrinting = true;
    report.pages.paint = [&](QPainter &p, int index, std::optional<double> ppi) {
        paint(p, index, ppi);
        if (ppi || index != 3)
            return;
        EXPECT_TRUE(w.isPrinting());
        EXPECT_FALSE(w.findChild<QAction *>(QStringLiteral("print"))->isEnabled());
        w.close();
        w.reject();
        closedWhilePrinting = !w.isVisible();
        // The view paints its own pages meanwhile.
        w.view()->viewport()->grab();
        if (auto *progress = w.findChild<QProgressDialog *>(QStringLiteral("printProgress")))
            progress->cancel();
    };
    modal::ScopedHandler user([&](QDialog *d) {
        auto *dialog = qobject_cast<QPrintDialog *>(d);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        return int(QDialog::Accepted);
    });
    msg::Recorder messages;
    EXPECT_FALSE(w.print());
    EXPECT_FALSE(closedWhilePrinting);
    EXPECT_EQ(report.onPrinter, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isPrinting());
    EXPECT_TRUE(w.findChild<QAction *>(QStringLiteral("print"))->isEnabled());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("\r\nYazdırma durduruldu; hiçbir sayfa dosyaya yazılmadı.")});
    QFile out(dir.filePath(QStringLiteral("out.pdf")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("earlier"));
}

// Through the print service: a test's printer gets every page in order.
TEST(PreviewWindow, ServiceHandsEveryPageToATestPrinter)
{
    QTemporaryDir dir;
    NumberedPages report(3);
    int told = 0;
    report.pages.printed = [&](int done) { told = done; };
    printing::PdfRecorder pdfs(dir.path());
    printing::Request r = a4();
    r.output = printing::Output::Printer;
    EXPECT_EQ(printing::run(r, report.pages), printing::Outcome::Done);
    EXPECT_EQ(report.onPrinter, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(told, 3);
    EXPECT_EQ(pdfs.count(), 1);
}

// The page setup's output bins reach the printer as its paper source;
// "First" leaves the printer's own.
TEST(PrintOutputBin, ReachesThePrinter)
{
    const QPrinter::PaperSource own = QPrinter().paperSource();
    const struct {
        const char *bin;
        QPrinter::PaperSource source;
    } cases[] = {{"First", own}, {"", own}, {"Lower", QPrinter::Lower}, {"Manual", QPrinter::Manual},
                 {"EnvManual", QPrinter::EnvelopeManual}, {"Cassette", QPrinter::Cassette},
                 {"Sürekli Rulo", QPrinter::Tractor}};
    QTemporaryDir dir;
    printing::PdfRecorder recorder(dir.path());
    for (const auto &c : cases) {
        printing::Request r = a4();
        r.output = printing::Output::Printer;
        r.outputBin = QString::fromUtf8(c.bin);
        QPrinter::PaperSource got = QPrinter::CustomSource;
        EXPECT_TRUE(printing::run(r, [&](QPrinter &p) {
            got = p.paperSource();
            return true;
        }));
        EXPECT_EQ(got, c.source) << c.bin;
    }
}

// A preview that stays open returns at once, leaves the window under it
// usable, paints from the report it keeps and lets it go when closed.
TEST(PrintPreview, ThatStaysOpenKeepsItsReportUntilClosed)
{
    QWidget owner;
    owner.show();
    printing::Request r = a4();
    r.previewStaysOpen = true;
    auto report = std::make_shared<int>(0);
    {
        const auto kept = report;
        EXPECT_TRUE(printing::run(r, [kept](QPrinter &) {
            ++*kept;
            return true;
        }, &owner));
    }
    QPrintPreviewDialog *shown = owner.findChild<QPrintPreviewDialog *>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QApplication::processEvents();
    EXPECT_GE(*report, 1) << "painted when shown";
    EXPECT_GT(report.use_count(), 1) << "the preview keeps the report";
    shown->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owner.findChild<QPrintPreviewDialog *>(), nullptr);
    EXPECT_EQ(report.use_count(), 1) << "closing lets the report go";
}
