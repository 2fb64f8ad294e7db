// Printing the open group through the print menu: every layout printed to
// PDF and read back as a user would check it.
#include "pdf_tools.h"
#include "window_fixture.h"

#include "label/label_report.h"
#include "platform/printing.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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
