// Printing the open group through the print menu: every layout printed to
// PDF and read back as a user would check it.
#include "support/pdf_tools.h"
#include "window_fixture.h"

#include "label/label_report.h"
#include "label/layout_file.h"
#include "platform/modal.h"
#include "platform/printing.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

const QString kText = QStringLiteral("Şişe ürün ığüşöç İĞÜ");

QString number(int i)
{
    return QStringLiteral("TR%1").arg(i, 6, 10, QChar(u'0'));
}

std::vector<LabelRecord> labels(int n)
{
    std::vector<LabelRecord> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({number(i), kText});
    return out;
}

void print(Tbarform &w, int tag)
{
    w.printActions[tag - 1]->trigger();
}

} // namespace

class PrintTest : public VovadaWindowTest
{
protected:
    void SetUp() override
    {
        VovadaWindowTest::SetUp();
        pdfs = std::make_unique<printing::PdfRecorder>(out.path());
    }
    void TearDown() override
    {
        pdfs.reset();
        VovadaWindowTest::TearDown();
    }
    // The default layout with descriptions, in a report type.
    std::unique_ptr<Tbarform> startWithLayout(int type)
    {
        auto w = start();
        w->RzBitBtn15->click(); // "Varsayılan Ayarlar"
        chooseReportType(*w, type);
        w->layoutControls->aciklamax->setChecked(true);
        return w;
    }

    QTemporaryDir out;
    std::unique_ptr<printing::PdfRecorder> pdfs;
};

struct LayoutCase {
    int type;
    double labelWidth;   // 0: as the preset or the defaults leave it
    double barcodeWidth; // 0: likewise
    int recordsPerPage;
    int copies; // labels per record
    const char *name;
};

inline void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

class TenLayouts : public PrintTest, public ::testing::WithParamInterface<LayoutCase> {};

// 23 labels in each layout: pages, labels and texts from the PDF's text,
// and the first page's barcodes read back by a scanner.
TEST_P(TenLayouts, PrintsEveryLabelReadably)
{
    const LayoutCase c = GetParam();
    auto w = startWithLayout(c.type);
    if (c.labelWidth > 0)
        w->layoutControls->ColumnWidthx->setValue(c.labelWidth);
    if (c.barcodeWidth > 0)
        w->layoutControls->RzSpinEdit2->setValue(c.barcodeWidth);
    const int records = 23;
    addLabels(*w, labels(records));

    print(*w, 2);
    ASSERT_EQ(pdfs->count(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(pdfs->requests()[0].output, printing::Output::Printer);
    const QString file = pdfs->lastFile();
    const int pages = (records + c.recordsPerPage - 1) / c.recordsPerPage;
    EXPECT_EQ(pdf::pageCount(file), pages);

    const QStringList texts = pdf::pageTexts(file);
    ASSERT_EQ(texts.size(), pages);
    for (int p = 0; p < pages; ++p) {
        const int first = p * c.recordsPerPage + 1;
        const int last = std::min(records, first + c.recordsPerPage - 1);
        for (int i = 1; i <= records; ++i) {
            const int expected = i >= first && i <= last ? c.copies : 0;
            EXPECT_EQ(pdf::occurrences(texts[p], number(i)), expected) << "page " << p + 1 << ", " << number(i).toStdString();
        }
        EXPECT_EQ(texts[p].count(kText), (last - first + 1) * c.copies) << "page " << p + 1;
    }

    // A scanner reads each copy of a row in its own strip of the page.
    QStringList onFirstPage;
    for (int i = 1; i <= std::min(records, c.recordsPerPage); ++i)
        onFirstPage << number(i);
    std::sort(onFirstPage.begin(), onFirstPage.end());
    const QImage page = pdf::render(file, 1);
    const LabelLayout l = w->layoutControls->values();
    const double stripMm = c.type == 6 ? l.RzSpinEdit2 : l.ColumnWidthx;
    const double px = 300 / 25.4;
    for (int k = 0; k < c.copies; ++k) {
        const QImage strip = c.copies == 1 ? page
                                           : page.copy(qRound((l.MarginLeftx + k * stripMm) * px), 0,
                                                       qRound(stripMm * px), page.height());
        EXPECT_EQ(pdf::scan(strip), onFirstPage) << "copy " << k + 1;
    }
    if (!qEnvironmentVariableIsEmpty("VOVADA_PRINT_SHOTS"))
        QFile::copy(file, QDir(qEnvironmentVariable("VOVADA_PRINT_SHOTS")).filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf")));
    // The records page goes back to the first label after a run.
    EXPECT_EQ(w->table()->currentRow(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TenLayouts,
    ::testing::Values(LayoutCase{0, 0, 0, 10, 2, "TwoColumnsSame"}, LayoutCase{1, 0, 0, 20, 1, "TwoColumnsDifferent"},
                      LayoutCase{2, 66, 60, 10, 3, "ThreeColumnsSame"},
                      LayoutCase{3, 66, 60, 30, 1, "ThreeColumnsDifferent"}, LayoutCase{4, 0, 0, 10, 1, "OneColumn"},
                      LayoutCase{5, 0, 0, 1, 1, "RollOne"}, LayoutCase{6, 0, 0, 1, 2, "RollTwoSame"},
                      LayoutCase{7, 0, 0, 2, 1, "RollTwoDifferent"},
                      LayoutCase{8, 49.5, 45, 10, 4, "FourColumnsSame"},
                      LayoutCase{9, 49.5, 45, 40, 1, "FourColumnsDifferent"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- geometry

namespace {

PrintSettings settingsFor(int type)
{
    PrintSettings s;
    s.layout = LabelLayout::fileDefaults();
    s.reportType = type;
    s.paperName = QStringLiteral("2 x 1");
    if (report_type::isRoll(type))
        layout_file::applyPreset(type, s.layout);
    return s;
}

QStringList names(const LabelReport &r)
{
    QStringList out;
    for (const BandBarcode &b : r.barcodes)
        out << QStringLiteral("%1@%2").arg(b.name).arg(b.box.left());
    for (const BandText &t : r.texts)
        out << QStringLiteral("%1@%2").arg(t.name).arg(t.box.left());
    return out;
}

} // namespace

struct GeometryCase {
    int type;
    int columns;
    double columnWidth;
    QStringList parts; // visible components and their left edges
};

inline void PrintTo(const GeometryCase &c, std::ostream *os)
{
    *os << "type" << c.type;
}

class LayoutGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Which barcodes and texts a band shows, where, and in how many columns.
TEST_P(LayoutGeometry, BandsAndColumns)
{
    const GeometryCase c = GetParam();
    PrintSettings s = settingsFor(c.type);
    s.layout.aciklamax = true;
    const LabelReport r = makeLabelReport(s);
    EXPECT_EQ(r.roll, report_type::isRoll(c.type));
    EXPECT_EQ(r.columns, c.columns);
    EXPECT_EQ(r.columnWidth, c.columnWidth);
    EXPECT_EQ(names(r), c.parts);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LayoutGeometry,
    ::testing::Values(
        GeometryCase{0, 1, 0, {"barkodx@1", "barkodx2@100", "aciklama@1", "aciklama2@100"}},
        GeometryCase{1, 2, 99, {"barkodx@1", "aciklama@1"}},
        GeometryCase{2, 1, 0, {"barkodx@1", "barkodx2@100", "barkodx3@199", "aciklama@1", "aciklama2@100", "aciklama3@199"}},
        GeometryCase{3, 3, 99, {"barkodx@1", "aciklama@1"}}, GeometryCase{4, 1, 0, {"barkodx@1", "aciklama@1"}},
        GeometryCase{5, 1, 0, {"argox_1@0", "argox_2@0", "argox_3@0"}},
        // The second label of a roll row stands one barcode width to the right.
        GeometryCase{6, 1, 0, {"argox_1@0", "argox_1x@50", "argox_2@0", "argox_3@0", "argox_2x@50", "argox_3x@50"}},
        GeometryCase{7, 2, 50, {"argox_1@0", "argox_2@0", "argox_3@0"}},
        GeometryCase{8, 1, 0,
                     {"barkodx@1", "barkodx2@100", "barkodx3@199", "barkodx4@298", "aciklama@1", "aciklama2@100",
                      "aciklama3@199", "aciklama4@298"}},
        GeometryCase{9, 4, 99, {"barkodx@1", "aciklama@1"}}));

TEST(LabelReportGeometry, SheetPartsFollowTheLayout)
{
    PrintSettings s = settingsFor(8);
    s.layout.aciklamax = true;
    s.symbology = 2; // EAN-13
    s.moduleMm = layout_file::moduleWidthMm(QStringLiteral("0,454"));
    s.barColor = Qt::darkBlue;
    LabelReport r = makeLabelReport(s);
    EXPECT_EQ(r.page.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(r.bandHeight, 26);
    for (const BandBarcode &b : r.barcodes) {
        const TppBarCode &bc = *b.component;
        EXPECT_EQ(bc.barCodeType(), bcEAN_13);
        EXPECT_EQ(bc.mmBarWidth(), 454) << "the chosen width, not the symbology's own";
        EXPECT_FALSE(bc.autoSize());
        EXPECT_TRUE(bc.transparent());
        EXPECT_TRUE(bc.printHumanReadable());
        EXPECT_EQ(bc.barColor(), QColor(Qt::darkBlue));
        EXPECT_EQ(b.box.top(), 1);
        EXPECT_EQ(b.box.size(), QSizeF(95, 17));
    }
    // Descriptions: 2 mm below the barcode's box with the number shown, 1 mm without.
    for (const BandText &t : r.texts) {
        EXPECT_EQ(t.box.top(), 20);
        EXPECT_EQ(t.box.size(), QSizeF(94, 4));
        EXPECT_TRUE(t.font.bold());
        EXPECT_EQ(t.font.pointSize(), 8);
    }
    s.layout.PrintHumanReadablex = false;
    r = makeLabelReport(s);
    EXPECT_EQ(r.texts.front().box.top(), 19);
    EXPECT_FALSE(r.barcodes.front().component->printHumanReadable());

    // A band grows to hold what it shows.
    s.layout.SpinEdit1 = 10;
    EXPECT_EQ(makeLabelReport(s).bandHeight, 29);
}

TEST(LabelReportGeometry, RollPageIsTheLabel)
{
    PrintSettings s = settingsFor(7);
    s.layout.aciklamax = true;
    s.layout.orientationx = 1;
    s.paperName = QStringLiteral("4 x 6");
    s.moduleMm = 0.354;
    const LabelReport r = makeLabelReport(s);
    EXPECT_EQ(r.page.pageSize().name(), QStringLiteral("4 x 6"));
    EXPECT_EQ(r.page.pageSize().size(QPageSize::Millimeter), QSizeF(106, 25));
    EXPECT_EQ(r.page.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(r.paper, QSizeF(25, 106));
    EXPECT_EQ(r.margins, QMarginsF(5, 7, 0, 0));
    ASSERT_EQ(r.barcodes.size(), 1u);
    EXPECT_EQ(r.barcodes[0].box, QRectF(0, 0, 49.5, 8));
    const TppBarCode &bc = *r.barcodes[0].component;
    EXPECT_EQ(bc.barCodeType(), bcCode128);
    EXPECT_EQ(bc.mmBarWidth(), 354);
    EXPECT_TRUE(bc.barColorIsWindowText());
    EXPECT_FALSE(bc.printHumanReadable());
    // The number 0.8 mm under the bars, the description at its own top.
    EXPECT_EQ(r.texts[0].box.topLeft(), QPointF(0, 12));
    EXPECT_EQ(r.texts[1].box.topLeft(), QPointF(0, 8.8));
    EXPECT_EQ(r.labelsPerPage(), 2);
}

TEST(LabelReportGeometry, ColumnTraversal)
{
    PrintSettings s = settingsFor(1);
    LabelReport r = makeLabelReport(s);
    ASSERT_EQ(r.bandsPerColumn(), 10); // (297 - 12) / 26
    EXPECT_EQ(r.bandOrigin(1), QPointF(6, 32));
    EXPECT_EQ(r.bandOrigin(10), QPointF(105, 6));
    EXPECT_EQ(r.bandOrigin(20), QPointF(6, 6)); // the next page
    s.layout.rColumnTraversal = 1;
    r = makeLabelReport(s);
    EXPECT_EQ(r.bandOrigin(1), QPointF(105, 6));
    EXPECT_EQ(r.bandOrigin(2), QPointF(6, 32));
}

TEST(LabelReportGeometry, ModuleWidthTextWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(layout_file::moduleWidthMm(QStringLiteral("0,454")), 0.454);
    QLocale::setDefault(QLocale(QLocale::Turkish));
    EXPECT_EQ(layout_file::moduleWidthMm(QStringLiteral("0,754")), 0.754);
    EXPECT_EQ(layout_file::moduleWidthMm(QStringLiteral("geniş")), 0.254);
    QLocale::setDefault(before);
}

TEST(SymbologyCheck, LengthsThenDigits)
{
    const struct {
        int index;
        const char *number;
        bool ok;
    } cases[] = {
        {0, "Şişe 1/2", true},  {1, "abc", true},          {2, "590123412345", true}, {2, "59012341234", false},
        {2, "59012341234A", false}, {3, "1234567", true},   {3, "123456789", false},   {4, "12345", true},
        {4, "", false},         {5, "12 3", false},        {6, "12-3", false},        {7, "01234567890", true},
        {7, "0123456789012", false}, {8, "012345", true},   {8, "01234", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(suitsSymbology(c.index, QString::fromUtf8(c.number)), c.ok) << c.index << " " << c.number;
}

// ---------------------------------------------------------------- the print menu

struct RangeCase {
    int tag;
    printing::Output output;
    QStringList numbers; // of a group of five whose third record is current
};

inline void PrintTo(const RangeCase &c, std::ostream *os)
{
    *os << "tag" << c.tag;
}

class PrintMenu : public PrintTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PrintMenu, RecordsAndOutputOfEachItem)
{
    const RangeCase c = GetParam();
    auto w = startWithLayout(4);
    addLabels(*w, labels(5));
    w->table()->moveTo(2);
    print(*w, c.tag);
    ASSERT_EQ(pdfs->count(), 1);
    EXPECT_EQ(pdfs->requests()[0].output, c.output);
    EXPECT_EQ(pdfs->requests()[0].layout.pageSize().id(), QPageSize::A4);
    QStringList printed;
    for (const LabelRecord &r : w->tbarcodeList)
        printed << r.NM;
    EXPECT_EQ(printed, c.numbers);
    const QString text = pdf::pageTexts(pdfs->lastFile()).join(QString());
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(pdf::occurrences(text, number(i)), c.numbers.contains(number(i)) ? 1 : 0) << i;
    EXPECT_EQ(w->table()->currentRow(), 0);
    EXPECT_EQ(messages.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, PrintMenu,
    ::testing::Values(RangeCase{1, printing::Output::Preview, {"TR000001", "TR000002", "TR000003", "TR000004", "TR000005"}},
                      RangeCase{2, printing::Output::Printer, {"TR000001", "TR000002", "TR000003", "TR000004", "TR000005"}},
                      RangeCase{3, printing::Output::Preview, {"TR000003"}},
                      RangeCase{4, printing::Output::Printer, {"TR000003"}},
                      RangeCase{5, printing::Output::Preview, {"TR000003", "TR000004", "TR000005"}},
                      RangeCase{6, printing::Output::Printer, {"TR000003", "TR000004", "TR000005"}}));

TEST_F(PrintTest, RefusedWithoutTheReportFileOrOverAnUnsavedChange)
{
    auto w = startWithLayout(1);
    print(*w, 2); // an empty group: nothing, silently
    EXPECT_EQ(pdfs->count(), 0);
    EXPECT_EQ(messages.count(), 0);

    addLabels(*w, labels(3));
    w->table()->setField(LabelTable::TN, QStringLiteral("değişti"));
    print(*w, 2);
    EXPECT_EQ(pdfs->count(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("\r\nAktif kayıtta değişiklik yapılmış.")));
    w->table()->cancel();

    QFile::remove(path(QStringLiteral("rapx.rtm")));
    print(*w, 2);
    EXPECT_EQ(pdfs->count(), 0);
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
    EXPECT_EQ(messages.last().text, QStringLiteral("\r\nRapor dosyası bulunamadı.\r\n\r\nLütfen programı kapatın ve "
                                                   "Programın Kurulumunu çalıştırın."));
    writeFile(QStringLiteral("RAPX.RTM"), "report"); // file names ignore case
    print(*w, 2);
    EXPECT_EQ(pdfs->count(), 1);
}

// The numbers are checked from the group's first record, whatever is to
// be printed; the first that fails becomes current.
TEST_F(PrintTest, NumbersThatDoNotSuitTheSymbologyStopTheRun)
{
    auto w = startWithLayout(1);
    addLabels(*w, {{QStringLiteral("59012341234"), {}}, {QStringLiteral("5901234123457"), {}},
                   {QStringLiteral("5901234123457"), {}}});
    w->typex->setCurrentIndex(2); // EAN-13
    w->table()->moveTo(2);
    print(*w, 4);
    EXPECT_EQ(pdfs->count(), 0);
    EXPECT_EQ(w->table()->currentRow(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Aktif satırdaki Vovada Numarası Seçmiş olduğunuz baskı türüne uygun değil.\r\nGerekli "
                             "değişiklikleri yapınız.\r\rEAN_13   0..9  Min 12 Mak 13 karakter "));

    // Digits only, after the length.
    w->table()->setField(LabelTable::NM, QStringLiteral("5901234A23457"));
    w->table()->post();
    w->table()->moveTo(2);
    print(*w, 4);
    EXPECT_EQ(w->table()->currentRow(), 0);
    EXPECT_EQ(messages.count(), 2);

    // The roll printer always prints Code 128 and checks nothing.
    chooseReportType(*w, 5);
    print(*w, 2);
    EXPECT_EQ(pdfs->count(), 1);
    EXPECT_EQ(messages.count(), 2);
}

TEST_F(PrintTest, FourSameColumnsOfEan13)
{
    auto w = startWithLayout(8);
    w->layoutControls->ColumnWidthx->setValue(49.5);
    w->layoutControls->RzSpinEdit2->setValue(45);
    addLabels(*w, {{QStringLiteral("590123412345"), QStringLiteral("Çay 500 g")},
                   {QStringLiteral("4006381333931"), QStringLiteral("Kalem")}});
    w->typex->setCurrentIndex(2);
    print(*w, 2);
    ASSERT_EQ(pdfs->count(), 1);
    const QImage page = pdf::render(pdfs->lastFile(), 1);
    const double px = 300 / 25.4;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(pdf::scan(page.copy(qRound((6 + k * 49.5) * px), 0, qRound(49.5 * px), page.height())),
                  QStringList({QStringLiteral("4006381333931"), QStringLiteral("5901234123457")}))
            << "column " << k + 1;
}

// Every run sets the report up from the page's controls alone.
TEST_F(PrintTest, ARunDoesNotDependOnTheOneBefore)
{
    auto w = startWithLayout(4);
    addLabels(*w, {{QStringLiteral("590123412345"), QStringLiteral("Çay")}});
    w->layoutControls->ComboBox1->setCurrentIndex(1); // 0,354
    print(*w, 2);
    w->typex->setCurrentIndex(2);
    print(*w, 2);
    print(*w, 2);
    ASSERT_EQ(pdfs->count(), 3);
    const QImage second = pdf::render(pdfs->files()[1], 1, 150);
    EXPECT_EQ(second, pdf::render(pdfs->files()[2], 1, 150));
    EXPECT_NE(second, pdf::render(pdfs->files()[0], 1, 150));
    EXPECT_EQ(pdf::scan(second), QStringList{QStringLiteral("5901234123457")});
}

// Data the symbology cannot carry leaves its label's barcode blank, without
// a message; the other labels print.
TEST_F(PrintTest, InvalidDataPrintsAnEmptyBarcodeSilently)
{
    auto w = startWithLayout(1);
    addLabels(*w, {{QStringLiteral("ABC-1"), QStringLiteral("bir")},
                   {QStringLiteral("ÇAY"), QStringLiteral("iki")},
                   {QStringLiteral("XYZ 2"), QStringLiteral("üç")}});
    w->typex->setCurrentIndex(1); // Code 39
    print(*w, 2);
    ASSERT_EQ(pdfs->count(), 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(pdf::scan(pdfs->lastFile(), 1), QStringList({QStringLiteral("ABC-1"), QStringLiteral("XYZ 2")}));
    const QString text = pdf::pageTexts(pdfs->lastFile()).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("iki")));
}

// ---------------------------------------------------------------- the real windows

// Without a test's printer, the preview window and the print dialog come up
// (answered here as a user would) and get the report's pages.
TEST_F(PrintTest, PreviewWindowAndPrintDialog)
{
    pdfs.reset();
    auto w = startWithLayout(1);
    addLabels(*w, labels(45));

    int previewPages = -1;
    {
        modal::ScopedHandler user([&](QDialog *d) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(d);
            EXPECT_TRUE(preview);
            if (auto *view = d->findChild<QPrintPreviewWidget *>()) {
                view->updatePreview();
                previewPages = view->pageCount();
                EXPECT_EQ(view->zoomFactor(), 1.0);
            }
            if (!qEnvironmentVariableIsEmpty("VOVADA_PRINT_SHOTS")) {
                d->resize(1000, 700);
                d->grab().save(QDir(qEnvironmentVariable("VOVADA_PRINT_SHOTS")).filePath(QStringLiteral("preview.png")));
            }
            return int(QDialog::Rejected);
        });
        print(*w, 1);
    }
    EXPECT_EQ(previewPages, 3);

    const QString file = out.filePath(QStringLiteral("dialog.pdf"));
    {
        modal::ScopedHandler user([&](QDialog *d) {
            auto *dialog = qobject_cast<QPrintDialog *>(d);
            EXPECT_TRUE(dialog);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(file);
            return int(QDialog::Accepted);
        });
        print(*w, 2);
    }
    EXPECT_EQ(pdf::pageCount(file), 3);
    EXPECT_EQ(messages.count(), 0);
}
