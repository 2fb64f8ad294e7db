// Labels printed through real print queues (a throw-away CUPS scheduler):
// a PDF printer and 203 and 300 dpi label printers whose raster is decoded
// back into an image, every barcode read back by a scanner.
#include "support/pdf_tools.h"
#include "support/print_queues.h"
#include "window_fixture.h"

#include "label/label_report.h"
#include "label/symbols/barcode.h"
#include "label/stop_window.h"
#include "label/symbols/drawbarcode.h"
#include "platform/modal.h"
#include "platform/printing.h"
#include "platform/scoped_handler.h"

#include <QAction>
#include <QCloseEvent>
#include <QPushButton>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

namespace {

QString number(int i)
{
    return QStringLiteral("TR%1").arg(i, 6, 10, QChar(u'0'));
}

std::vector<LabelRecord> labels(int n)
{
    std::vector<LabelRecord> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({number(i), QStringLiteral("Şişe ürün %1").arg(i)});
    return out;
}

QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << number(i);
    std::sort(out.begin(), out.end());
    return out;
}

// "Page size: 595 x 842 pts (A4)" of pdfinfo, in points.
QSizeF pageSize(const QString &file)
{
    const QString info = pdf::run(QStringLiteral("pdfinfo"), {file});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The widths of a module string's bars and spaces, from its first bar to
// its last.
std::vector<int> moduleRuns(const TppDataBits &bits)
{
    std::vector<int> out;
    const auto bar = [](char c) { return c != '0'; };
    size_t i = bits.find_first_not_of('0');
    const size_t end = bits.find_last_not_of('0') + 1;
    while (i < end) {
        size_t j = i;
        while (j < end && bar(bits[j]) == bar(bits[i]))
            ++j;
        out.push_back(static_cast<int>(j - i));
        i = j;
    }
    return out;
}

} // namespace

class PrintQueueTest : public VovadaWindowTest
{
protected:
    void SetUp() override
    {
        VovadaWindowTest::SetUp();
        REQUIRE_PRINT_QUEUES();
        session = std::make_unique<queues::Session>();
        ASSERT_TRUE(session->held());
    }
    void TearDown() override
    {
        printing::setPrinterChoice({});
        session.reset();
        VovadaWindowTest::TearDown();
    }
    // The print dialog answered with `queue`, then the print menu's
    // "Tüm Kayıtları Yazdır", until the queue has printed.
    void printAllOn(Tbarform &w, const QString &queue)
    {
        printing::setPrinterChoice([queue](const printing::Request &) { return queue; });
        w.printActions[1]->trigger();
        ASSERT_TRUE(queues::Session::waitIdle(queue));
    }
    std::unique_ptr<Tbarform> startWithLayout(int type, int records)
    {
        auto w = start();
        w->RzBitBtn15->click(); // "Varsayılan Ayarlar"
        chooseReportType(*w, type);
        addLabels(*w, labels(records));
        return w;
    }

    std::unique_ptr<queues::Session> session;
};

TEST_F(PrintQueueTest, ThreeColumnSheetOnThePdfPrinter)
{
    auto w = startWithLayout(3, 23);
    w->layoutControls->ColumnWidthx->setValue(66);
    w->layoutControls->RzSpinEdit2->setValue(60);
    printAllOn(*w, QStringLiteral("pdf"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

    const QStringList files = queues::Session::pdfs();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(pdf::pageCount(files[0]), 1);
    const QSizeF a4 = pageSize(files[0]);
    EXPECT_NEAR(a4.width(), 595, 1);
    EXPECT_NEAR(a4.height(), 842, 1);
    for (int dpi : {203, 300})
        EXPECT_EQ(pdf::scan(pdf::render(files[0], 1, dpi)), numbers(1, 23)) << dpi << " dpi";
}

TEST_F(PrintQueueTest, RollOnThePdfPrinter)
{
    auto w = startWithLayout(5, 3);
    const LabelLayout l = w->layoutControls->values();
    printAllOn(*w, QStringLiteral("pdf"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

    const QStringList files = queues::Session::pdfs();
    ASSERT_EQ(files.size(), 1);
    ASSERT_EQ(pdf::pageCount(files[0]), 3);
    // The label's size, to the whole point the print system keeps.
    const QSizeF page = pageSize(files[0]);
    EXPECT_NEAR(page.width(), l.ColumnWidthx / 25.4 * 72, 1);
    EXPECT_NEAR(page.height(), l.bilgilerxxx / 25.4 * 72, 1);
    for (int p = 1; p <= 3; ++p)
        for (int dpi : {203, 300})
            EXPECT_EQ(pdf::scan(pdf::render(files[0], p, dpi)), QStringList{number(p)}) << "page " << p << ", " << dpi;
}

TEST_F(PrintQueueTest, RollOnThe203DpiLabelPrinter)
{
    auto w = startWithLayout(5, 3);
    const LabelLayout l = w->layoutControls->values();
    printAllOn(*w, QStringLiteral("label203"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

    const std::vector<QImage> pages = queues::labelPages(203);
    ASSERT_EQ(pages.size(), 3u);
    for (size_t p = 0; p < pages.size(); ++p) {
        // The raster is the label, to a dot and the byte the driver fills.
        EXPECT_NEAR(pages[p].width(), l.ColumnWidthx / 25.4 * 203, 8);
        EXPECT_NEAR(pages[p].height(), l.bilgilerxxx / 25.4 * 203, 3);
        EXPECT_EQ(pdf::scan(pages[p]), QStringList{number(static_cast<int>(p) + 1)}) << "page " << p + 1;
    }
    // Code 128 at 0.254 mm: two dots a module, as the drawing laid it out.
    const auto report = makeLabelReport(w->printSettings());
    const TppBarCode &bc = *report.barcodes.front().component;
    TppDrawBarCode cmd = bc.propertiesToDrawCommand(number(1));
    const std::vector<int> expected = moduleRuns(cmd.createDataBits(203));
    const int barsRow = qRound((l.MarginTopx + l.RzSpinEdit3 + l.RzSpinEdit1 / 2) / 25.4 * 203);
    EXPECT_EQ(queues::runs(pages[0], barsRow), expected);
}

// The roll report asks the queue for its roll ("Sürekli Rulo") where the
// queue offers one; a queue without such a source prints it all the same.
TEST_F(PrintQueueTest, TheRollReportAsksForTheRollWhereOffered)
{
    const struct {
        const char *queue;
        const char *source;
    } cases[] = {{"roll", "main-roll"}, {"label203", ""}};
    for (const auto &c : cases) {
        auto w = startWithLayout(5, 2);
        printAllOn(*w, QString::fromLatin1(c.queue));
        EXPECT_EQ(messages.count(), 0) << c.queue << ": " << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(queues::Session::newestJobAttribute(QString::fromLatin1(c.queue), QStringLiteral("media-source")),
                  QString::fromLatin1(c.source))
            << c.queue;
    }
}

// A queue that cannot print is told, and nothing of the group changes.
struct RefusalCase {
    const char *name;
    const char *stop;    // how an administrator stops the queue
    const char *restart; // and lets it print again
    const char *queue;
    const char *told;
};

inline void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class QueueRefusal : public PrintQueueTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(QueueRefusal, IsToldAndNothingIsPrinted)
{
    const RefusalCase c = GetParam();
    const QString queue = QString::fromLatin1(c.queue);
    if (c.stop)
        queues::Session::admin(QString::fromLatin1(c.stop), queue);
    auto w = startWithLayout(5, 2);
    printing::setPrinterChoice([queue](const printing::Request &) { return queue; });
    w->printActions[1]->trigger();
    const bool pending = !pdf::run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).trimmed().isEmpty();
    queues::Session::cancelAll(queue);
    if (c.restart)
        queues::Session::admin(QString::fromLatin1(c.restart), queue);

    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains(QString::fromUtf8(c.told))) << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains(queue));
    EXPECT_FALSE(pending) << "a job waits in the stopped queue";
    EXPECT_FALSE(QFile::exists(queues::Session::labelFile(203)));
    ASSERT_EQ(w->table()->recordCount(), 2);
    EXPECT_EQ(w->table()->record(0).NM, number(1));
    EXPECT_EQ(w->table()->record(1).NM, number(2));
}

INSTANTIATE_TEST_SUITE_P(
    Queues, QueueRefusal,
    ::testing::Values(RefusalCase{"Stopped", "cupsdisable", "cupsenable", "label203", "durdurulmuş"},
                      RefusalCase{"RejectingJobs", "cupsreject", "cupsaccept", "label203", "kabul etmiyor"},
                      // Idle and accepting, but its policy forbids printing: the
                      // job itself is refused.
                      RefusalCase{"JobRefused", nullptr, nullptr, "refuse", "işi kabul etmedi"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- stopping

namespace {

// How the user stops "Tüm Kayıtları Yazdır" once `page` pages are printed.
enum class StopBy { None, StopButton, StopWindowClose, MainWindowClose };

struct StopCase {
    const char *name;
    StopBy by;
    bool toFile; // else the 203 dpi label printer
};

// Does `act` once the window's progress has reached `page`.
class AtPage
{
public:
    AtPage(Tbarform &w, int page, std::function<void()> act)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, form = &w, page, act] {
            if (form->pb1->isVisible() && form->pb1->value() >= page) {
                m_timer.stop();
                act();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

// A label print stopped at a page in the middle sends nothing to the queue
// (the scheduler knows no job and its page log no page) and leaves an
// earlier output file as it was, whichever way it was stopped; the user is
// told that nothing was printed. Not stopped, every page arrives.
TEST_F(PrintQueueTest, AStoppedPrintSendsNothing)
{
    constexpr int kLabels = 40, kStopAt = 20;
    const QString queue = QStringLiteral("label203");
    const QString file = path(QStringLiteral("etiketler.pdf"));
    const StopCase cases[] = {
        {"not stopped", StopBy::None, false},      {"İptal", StopBy::StopButton, false},
        {"stop window closed", StopBy::StopWindowClose, false},
        {"main window closed", StopBy::MainWindowClose, false},
        {"not stopped, to a file", StopBy::None, true}, {"İptal, to a file", StopBy::StopButton, true},
        {"main window closed, to a file", StopBy::MainWindowClose, true},
    };
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        writeFile(QStringLiteral("etiketler.pdf"), "an earlier print");
        const int jobs = queues::Session::jobCount(queue), pages = queues::Session::loggedPages(queue);
        auto w = start(); // the folder's default group, as the case before left it
        w->RzBitBtn15->click(); // "Varsayılan Ayarlar"
        chooseReportType(*w, 5); // a label a page
        w->table()->deleteAll();
        addLabels(*w, labels(kLabels));
        Tbarform *form = w.get();
        const AtPage stop(*w, kStopAt, [form, by = c.by] {
            auto *window = form->findChild<StopWindow *>();
            ASSERT_NE(window, nullptr);
            if (by == StopBy::StopButton) {
                window->cancelButton->click();
            } else if (by == StopBy::StopWindowClose) {
                window->close();
            } else if (by == StopBy::MainWindowClose) {
                QCloseEvent request;
                QSpontaneKeyEvent::setSpontaneous(&request);
                QCoreApplication::sendEvent(form->windowHandle(), &request);
            }
        });
        printing::setPrinterChoice({});
        if (!c.toFile)
            printing::setPrinterChoice([queue](const printing::Request &) { return queue; });
        modal::ScopedHandler user([&](QDialog *d) {
            auto *dialog = qobject_cast<QPrintDialog *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(file);
            return int(QDialog::Accepted);
        });
        w->printActions[1]->trigger();
        printing::setPrinterChoice({});
        ASSERT_TRUE(queues::Session::waitIdle(queue));
        QCoreApplication::processEvents(); // a close request closes the window now

        const bool whole = c.by == StopBy::None;
        EXPECT_EQ(queues::Session::jobCount(queue) - jobs, whole && !c.toFile ? 1 : 0);
        EXPECT_EQ(queues::Session::loggedPages(queue) - pages, whole && !c.toFile ? kLabels : 0);
        if (whole && c.toFile) {
            EXPECT_EQ(pdf::pageCount(file), kLabels);
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("an earlier print"));
        }
        EXPECT_EQ(messages.texts(),
                  whole ? QStringList()
                        : QStringList{c.toFile ? QStringLiteral("\r\nYazdırma durduruldu; hiçbir sayfa dosyaya yazılmadı.")
                                               : QStringLiteral("\r\nYazdırma durduruldu; hiçbir sayfa yazıcıya gönderilmedi.")});
        EXPECT_EQ(w->isVisible(), c.by != StopBy::MainWindowClose);
        EXPECT_EQ(w->table()->recordCount(), kLabels);
    }
    EXPECT_EQ(queues::labelPages(203).size(), size_t(kLabels)) << "only the whole run reached the label printer";
}

// ---------------------------------------------------------------- module widths

namespace {

struct Sample {
    TppBarCodeType type;
    const char *data;
};

constexpr Sample kSamples[] = {
    {bcCode128, "TR000123"}, {bcCode39, "TR123"},  {bcEAN_13, "869012345678"}, {bcEAN_8, "1234567"},
    {bcInt2of5, "123456"},   {bcMSI, "12345"},     {bcPostnet, "12345"},       {bcUPC_A, "01234567890"},
    {bcUPC_E, "123456"},
};

std::unique_ptr<TppBarCode> sampleBarcode(const Sample &s)
{
    auto bc = std::make_unique<TppBarCode>();
    bc->setPrinting(true);
    bc->setAutoSize(false);
    bc->setBarCodeType(s.type);
    bc->setPrintHumanReadable(false);
    bc->setBarWidth(0.254);
    return bc;
}

} // namespace

class LabelPrinterDots : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        REQUIRE_PRINT_QUEUES();
        session = std::make_unique<queues::Session>();
        ASSERT_TRUE(session->held());
    }
    std::unique_ptr<queues::Session> session;
};

// Every symbology, one a page, through the label printer's driver: each bar
// and space of the decoded raster is as many dots as the drawing laid out
// at the printer's resolution.
TEST_P(LabelPrinterDots, EverySymbologyKeepsItsModules)
{
    const int dpi = GetParam();
    const QString queue = QStringLiteral("label%1").arg(dpi);
    printing::Request request;
    request.output = printing::Output::Printer;
    request.title = QStringLiteral("Modüller");
    request.layout = QPageLayout(QPageSize(QSizeF(80, 20), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                 QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    request.layout.setMode(QPageLayout::FullPageMode);
    const QRectF boxMm(3, 3, 74, 14);
    std::vector<QRect> drawn(std::size(kSamples));
    std::vector<double> printedAt(std::size(kSamples));
    printing::Pages pages;
    pages.count = static_cast<int>(std::size(kSamples));
    pages.paint = [&](QPainter &p, int index, std::optional<double>) {
        const double px = p.device()->logicalDpiX() / 25.4;
        printedAt[static_cast<size_t>(index)] = p.device()->logicalDpiX();
        auto bc = sampleBarcode(kSamples[index]);
        TppDrawBarCode cmd = bc->propertiesToDrawCommand(QString::fromLatin1(kSamples[index].data));
        const DrawResult r =
            cmd.draw(p, QRectF(boxMm.x() * px, boxMm.y() * px, boxMm.width() * px, boxMm.height() * px));
        drawn[static_cast<size_t>(index)] = r.symbolRect;
    };
    printing::setPrinterChoice([queue](const printing::Request &) { return queue; });
    msg::Recorder messages;
    EXPECT_EQ(printing::run(request, pages), printing::Outcome::Done) << messages.texts().join(u'|').toStdString();
    printing::setPrinterChoice({});
    ASSERT_TRUE(queues::Session::waitIdle(queue));

    const std::vector<QImage> raster = queues::labelPages(dpi);
    ASSERT_EQ(raster.size(), std::size(kSamples));
    for (size_t i = 0; i < std::size(kSamples); ++i) {
        const Sample &s = kSamples[i];
        EXPECT_EQ(printedAt[i], dpi) << "drawn at the queue's resolution";
        auto bc = sampleBarcode(s);
        TppDrawBarCode cmd = bc->propertiesToDrawCommand(QString::fromLatin1(s.data));
        const std::vector<int> expected = moduleRuns(cmd.createDataBits(dpi));
        // Low in the bars, where POSTNET's half bars stand too.
        const QRect &r = drawn[i];
        ASSERT_FALSE(r.isEmpty()) << s.data;
        const int y = r.top() + r.height() * 9 / 10;
        EXPECT_EQ(queues::runs(raster[i], y), expected) << "symbology " << s.type << " at " << dpi << " dpi";
    }
    // What a scanner reads: all but MSI and POSTNET, which zbar does not know.
    for (size_t i = 0; i < std::size(kSamples); ++i) {
        const Sample &s = kSamples[i];
        if (s.type == bcMSI || s.type == bcPostnet)
            continue;
        EXPECT_EQ(pdf::scan(raster[i]).size(), 1) << "symbology " << s.type << " at " << dpi << " dpi";
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, LabelPrinterDots, ::testing::Values(203, 300),
                         [](const auto &info) { return std::to_string(info.param) + "dpi"; });
