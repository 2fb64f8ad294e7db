// Printing the open group through the print menu: every layout printed to
// PDF and read back as a user would check it.
#include "support/pdf_tools.h"
#include "fixtures.h"
#include "window_fixture.h"

#include "label/label_report.h"
#include "label/layout_file.h"
#include "platform/modal.h"
#include "platform/print_preview.h"
#include "platform/printing.h"

#include <QAction>
#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// The description given to every test label, made of Turkish letters such as dotless and dotted i
// and cedillas; PrintsEveryLabelReadably counts how often this exact string appears in each page's
// extracted text.
const QString kText = QStringLiteral("Şişe ürün ığüşöç İĞÜ");

// Zero-pads to six digits: number(7) gives "TR000007" and number(41) gives "TR000041". Because the
// width is fixed, sorting these strings or comparing them with EXPECT_GE follows numeric order.
QString number(int i)
{
    return QStringLiteral("TR%1").arg(i, 6, 10, QChar(u'0'));
}

// Builds records 1 to n, each with its own number and the shared kText description; n of zero or
// less gives an empty list.
std::vector<LabelRecord> labels(int n)
{
    std::vector<LabelRecord> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({number(i), kText});
    return out;
}

// The tag is the 1-based menu item, so tag 1 triggers printActions[0]. Nothing checks the bound.
// The PrintMenu cases show the pattern: odd tags preview and even tags print, tags 1 and 2 cover
// all records, 3 and 4 the current one, and 5 and 6 run from the current record to the end.
void print(Tbarform &w, int tag)
{
    w.printActions[tag - 1]->trigger();
}

} // namespace

// Tests read pdfs->count(), requests() and lastFile() to see what each print run produced. `out`
// is the directory the recorder writes into.
class PrintTest : public VovadaWindowTest
{
protected:
    void SetUp() override
    {
        VovadaWindowTest::SetUp();
        // The recorder is created after the base setup, inside the temporary directory the `out`
        // member already holds.
        pdfs = std::make_unique<printing::PdfRecorder>(out.path());
    }
    void TearDown() override
    {
        // The recorder goes before the base fixture tears down, undoing SetUp in reverse order.
        pdfs.reset();
        VovadaWindowTest::TearDown();
    }
    // The default layout with descriptions, in a report type.
    std::unique_ptr<Tbarform> startWithLayout(int type)
    {
        // Pressing "Varsayılan Ayarlar" first means the chosen type starts from the default
        // values, not from whatever the folder held before.
        auto w = start();
        w->RzBitBtn15->click(); // "Varsayılan Ayarlar"
        chooseReportType(*w, type);
        // Descriptions are switched on so that kText reaches the page; the text counts in
        // PrintsEveryLabelReadably depend on it.
        w->layoutControls->aciklamax->setChecked(true);
        return w;
    }

    // Holds the recorded PDFs, and in PreviewWindowAndPrintDialog the files written through the
    // real dialogs. QTemporaryDir removes the directory when the fixture is destroyed.
    QTemporaryDir out;
    std::unique_ptr<printing::PdfRecorder> pdfs;
};

// One print layout under test. recordsPerPage gives the expected page count, and copies gives both
// how often each number appears on its page and how many vertical strips are scanned.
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
    // This is ceiling division. For example, 23 records at 10 a page give (23 + 9) / 10 = 3 pages,
    // at 1 a page they give 23 pages, and at 40 a page they give 1.
    const int pages = (records + c.recordsPerPage - 1) / c.recordsPerPage;
    EXPECT_EQ(pdf::pageCount(file), pages);

    const QStringList texts = pdf::pageTexts(file);
    ASSERT_EQ(texts.size(), pages);
    for (int p = 0; p < pages; ++p) {
        // These are the records page p holds. With 10 a page and p = 2, first is 21 and last is
        // min(23, 30) = 23.
        const int first = p * c.recordsPerPage + 1;
        const int last = std::min(records, first + c.recordsPerPage - 1);
        for (int i = 1; i <= records; ++i) {
            // Every number is checked on every page, so a number printed on the wrong page fails
            // as well: it must appear zero times off its own page.
            const int expected = i >= first && i <= last ? c.copies : 0;
            EXPECT_EQ(pdf::occurrences(texts[p], number(i)), expected) << "page " << p + 1 << ", " << number(i).toStdString();
        }
        // One description is expected per printed label. On that last page with 2 copies this is
        // (23 - 21 + 1) × 2 = 6.
        EXPECT_EQ(texts[p].count(kText), (last - first + 1) * c.copies) << "page " << p + 1;
    }

    // A scanner reads each copy of a row in its own strip of the page.
    QStringList onFirstPage;
    for (int i = 1; i <= std::min(records, c.recordsPerPage); ++i)
        onFirstPage << number(i);
    // The list is sorted because the scanner's result is compared in sorted order.
    std::sort(onFirstPage.begin(), onFirstPage.end());
    // The strip arithmetic below takes this render to be 300 dpi, which is about 11.81 px per mm.
    const QImage page = pdf::render(file, 1);
    const LabelLayout l = w->layoutControls->values();
    // In RollTwoSame the second label sits one barcode width to the right (see the type 6 geometry
    // case), so its strips are barcode-wide. Every other type uses the label width.
    const double stripMm = c.type == 6 ? l.RzSpinEdit2 : l.ColumnWidthx;
    const double px = 300 / 25.4;
    for (int k = 0; k < c.copies; ++k) {
        // Strip k starts at the left margin plus k strip widths. For ThreeColumnsSame with a 6 mm
        // margin, strip 1 starts at (6 + 66) × 11.81 ≈ 850 px and is 780 px wide. A single copy
        // scans the whole page.
        const QImage strip = c.copies == 1 ? page
                                           : page.copy(qRound((l.MarginLeftx + k * stripMm) * px), 0,
                                                       qRound(stripMm * px), page.height());
        EXPECT_EQ(pdf::scan(strip), onFirstPage) << "copy " << k + 1;
    }
    // If VOVADA_PRINT_SHOTS names a folder, each layout's PDF is kept there under the case's name
    // so it can be viewed by eye. QFile::copy does not overwrite a file that already exists.
    if (!qEnvironmentVariableIsEmpty("VOVADA_PRINT_SHOTS"))
        QFile::copy(file, QDir(qEnvironmentVariable("VOVADA_PRINT_SHOTS")).filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf")));
    // The records page goes back to the first label after a run.
    EXPECT_EQ(w->table()->currentRow(), 0);
}

// The "Same" types repeat each record across the columns, so their copies equal the column count
// with 10 records a page. The "Different" types fill 10 rows times the column count. The widths 66
// and 49.5 fill A4 exactly: 3 × 66 + 12 = 210 and 4 × 49.5 + 12 = 210.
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

// Builds report settings without a window. It starts from the file defaults, and only the roll
// types get their preset applied on top. The paper name is a roll size that RollPageIsTheLabel
// replaces.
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

// Lists "name@left" for each barcode and then each text, in the report's own order, for example
// "barkodx2@100".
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

// columnWidth is the report's column pitch, and it is 0 for layouts that lay out as a single
// column.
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
    // The report is built from the settings alone, so these geometry checks need no window and no
    // printing.
    const LabelReport r = makeLabelReport(s);
    EXPECT_EQ(r.roll, report_type::isRoll(c.type));
    EXPECT_EQ(r.columns, c.columns);
    EXPECT_EQ(r.columnWidth, c.columnWidth);
    EXPECT_EQ(names(r), c.parts);
}

// The "Same" sheets place each copy as its own component 99 mm apart (left edges 1, 100, 199, 298)
// in one column. The "Different" sheets have a single component and repeat it through r.columns at
// 99 mm pitch.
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
    // Index 2 selects EAN-13, the same index the window's typex combo uses for it.
    s.symbology = 2; // EAN-13
    // The comma text "0,454" becomes 0.454 mm, and the component then reports mmBarWidth 454.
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
        // The barcode box is 95 × 17 mm. The description box below is 94 mm wide, one millimetre
        // narrower than the barcode.
        EXPECT_EQ(b.box.size(), QSizeF(95, 17));
    }
    // Descriptions: 2 mm below the barcode's box with the number shown, 1 mm without.
    for (const BandText &t : r.texts) {
        // Worked from the barcode box: top 1 + height 17 + 2 mm gap = 20. Without the
        // human-readable number the gap is 1 mm, which gives 19.
        EXPECT_EQ(t.box.top(), 20);
        EXPECT_EQ(t.box.size(), QSizeF(94, 4));
        EXPECT_TRUE(t.font.bold());
        EXPECT_EQ(t.font.pointSize(), 8);
    }
    s.layout.PrintHumanReadablex = false;
    r = makeLabelReport(s);
    EXPECT_EQ(r.texts.front().box.top(), 19);
    EXPECT_FALSE(r.barcodes.front().component->printHumanReadable());

    // Rows stand one label height apart whatever a band shows; what reaches
    // below is cut at the band's edge.
    EXPECT_FALSE(r.clipBands);
    // A description height of 10 makes the text reach 20 + 10 = 30 mm, past the 26 mm band. The
    // band height stays 26 and clipping is switched on instead.
    s.layout.SpinEdit1 = 10;
    r = makeLabelReport(s);
    EXPECT_EQ(r.bandHeight, 26);
    EXPECT_TRUE(r.clipBands);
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
    // The page size is stored as 106 × 25 mm with landscape orientation, while paper reports the
    // swapped pair 25 × 106.
    EXPECT_EQ(r.page.pageSize().size(QPageSize::Millimeter), QSizeF(106, 25));
    EXPECT_EQ(r.page.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(r.paper, QSizeF(25, 106));
    EXPECT_EQ(r.margins, QMarginsF(5, 7, 0, 0));
    ASSERT_EQ(r.barcodes.size(), 1u);
    // Boxes are relative to the band origin, so the roll barcode starts at 0,0 and the margins
    // hold the page offset.
    EXPECT_EQ(r.barcodes[0].box, QRectF(0, 0, 49.5, 8));
    const TppBarCode &bc = *r.barcodes[0].component;
    EXPECT_EQ(bc.barCodeType(), bcCode128);
    EXPECT_EQ(bc.mmBarWidth(), 354);
    EXPECT_TRUE(bc.barColorIsWindowText());
    EXPECT_FALSE(bc.printHumanReadable());
    // The number 0.8 mm under the bars, the description at its own top.
    EXPECT_EQ(r.texts[0].box.topLeft(), QPointF(0, 12));
    // texts[1] is the number, placed at 8 mm of bars plus 0.8 = 8.8. texts[0] is the description
    // at its own top of 12.
    EXPECT_EQ(r.texts[1].box.topLeft(), QPointF(0, 8.8));
    EXPECT_EQ(r.labelsPerPage(), 2);
}

TEST(LabelReportGeometry, ColumnTraversal)
{
    PrintSettings s = settingsFor(1);
    LabelReport r = makeLabelReport(s);
    // Down a column the default traversal gives origins at 6 + 26k mm. Column two starts at 6 + 99
    // = 105, and index 20 wraps to a new page because 10 rows × 2 columns fit on one.
    ASSERT_EQ(r.bandsPerColumn(), 10); // (297 - 12) / 26
    EXPECT_EQ(r.bandOrigin(1), QPointF(6, 32));
    EXPECT_EQ(r.bandOrigin(10), QPointF(105, 6));
    EXPECT_EQ(r.bandOrigin(20), QPointF(6, 6)); // the next page
    // With traversal set to 1, labels go across a row first: index 1 takes the second column and
    // index 2 starts the next row.
    s.layout.rColumnTraversal = 1;
    r = makeLabelReport(s);
    EXPECT_EQ(r.bandOrigin(1), QPointF(105, 6));
    EXPECT_EQ(r.bandOrigin(2), QPointF(6, 32));
}

TEST(LabelReportGeometry, ModuleWidthTextWhateverTheLocale)
{
    // The default locale is saved and restored at the end. Failed EXPECTs do not stop the test, so
    // the restore still runs.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(layout_file::moduleWidthMm(QStringLiteral("0,454")), 0.454);
    QLocale::setDefault(QLocale(QLocale::Turkish));
    EXPECT_EQ(layout_file::moduleWidthMm(QStringLiteral("0,754")), 0.754);
    // Text that is no number at all falls back to 0.254 mm.
    EXPECT_EQ(layout_file::moduleWidthMm(QStringLiteral("geniş")), 0.254);
    QLocale::setDefault(before);
}

TEST(SymbologyCheck, LengthsThenDigits)
{
    // The index is the symbology combo's index. The cases show the rules: Code 128 (0) and Code 39
    // (1) accept anything here, EAN-13 (2) needs 12 or 13 digits, and length is judged before
    // digits, so "59012341234A" fails on its letter.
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
    // These are the numbers the run should print from TR000001 to TR000005, with TR000003 current.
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
    // Rows are zero-based, so row 2 is the third record.
    w->table()->moveTo(2);
    print(*w, c.tag);
    ASSERT_EQ(pdfs->count(), 1);
    EXPECT_EQ(pdfs->requests()[0].output, c.output);
    EXPECT_EQ(pdfs->requests()[0].layout.pageSize().id(), QPageSize::A4);
    QStringList printed;
    // tbarcodeList holds the records the run printed, in order, so it shows which range the menu
    // item chose.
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
    // A group with no records produces neither output nor a message.
    print(*w, 2); // an empty group: nothing, silently
    EXPECT_EQ(pdfs->count(), 0);
    EXPECT_EQ(messages.count(), 0);

    addLabels(*w, labels(3));
    // Editing a field without posting leaves an unsaved change, and the run is refused with a
    // message. cancel() then drops the edit so later prints are not blocked by it.
    w->table()->setField(LabelTable::TN, QStringLiteral("değişti"));
    print(*w, 2);
    EXPECT_EQ(pdfs->count(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("\r\nAktif kayıtta değişiklik yapılmış.")));
    w->table()->cancel();

    // With the report file gone, the run stops with the "Hata" error. Writing it again under an
    // upper-case name is enough for printing to work again.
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
    // The first record has 11 digits, too few for EAN-13, while the two after it are valid.
    addLabels(*w, {{QStringLiteral("59012341234"), {}}, {QStringLiteral("5901234123457"), {}},
                   {QStringLiteral("5901234123457"), {}}});
    w->typex->setCurrentIndex(2); // EAN-13
    w->table()->moveTo(2);
    // Only the current (third) record is to be printed, yet the check starts from record one,
    // stops there, and makes row 0 current.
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

// A block of the list that cannot be read stops the run with the reason:
// no blank labels for the records that were not read, whether the list
// itself or the check of the numbers meets it.
TEST_F(PrintTest, AListThatCannotBeReadIsNotPrintedBlank)
{
    const struct {
        const char *what;
        int tag;
        int symbology;
    } cases[] = {{"print all, Code 128", 2, 0}, {"preview all", 1, 0}, {"the current record, EAN-13", 4, 2}};
    for (const auto &c : cases) {
        auto w = startWithLayout(4);
        w->table()->deleteAll();
        // 3000 identical, valid records, so nothing but the damage made by breakReading can stop
        // the run.
        addLabels(*w, std::vector<LabelRecord>(3000, {QStringLiteral("5901234123457"), kText}));
        w->typex->setCurrentIndex(c.symbology);
        ASSERT_TRUE(breakReading(w->table()->group())) << c.what;
        // Messages from loading and setup are cleared, so exactly the run's own message is
        // counted.
        messages.clear();
        print(*w, c.tag);
        EXPECT_EQ(pdfs->count(), 0) << c.what;
        ASSERT_EQ(messages.count(), 1) << c.what;
        EXPECT_EQ(messages.last().title, QStringLiteral("Hata")) << c.what;
        EXPECT_TRUE(messages.last().text.startsWith(
            QStringLiteral("\r\nGrubun kayıtları okunamadı; hiçbir etiket basılmadı.\r\n\r\n")))
            << c.what << ": " << messages.last().text.toStdString();
    }
}

// The roll report feeds from the label printer's roll; the sheets from the
// printer's own paper source.
TEST_F(PrintTest, TheRollReportAsksForTheRoll)
{
    const struct {
        int type;
        const char *bin;
    } cases[] = {{5, "Sürekli Rulo"}, {6, "Sürekli Rulo"}, {7, "Sürekli Rulo"}, {0, ""}, {1, ""}, {4, ""}};
    for (const auto &c : cases) {
        auto w = startWithLayout(c.type);
        w->table()->deleteAll();
        addLabels(*w, labels(2));
        // The recorder counts across iterations, so each case checks for exactly one new request.
        const int before = pdfs->count();
        print(*w, 2);
        ASSERT_EQ(pdfs->count(), before + 1) << c.type << messages.texts().join(u'|').toStdString();
        // Roll types 5 to 7 ask for the "Sürekli Rulo" bin, and the sheet types ask for none.
        EXPECT_EQ(pdfs->requests().back().outputBin, QString::fromUtf8(c.bin)) << c.type;
    }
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
    // The first run uses module 0,354 with the symbology the window starts with. The symbology
    // then changes before the second and third runs.
    w->layoutControls->ComboBox1->setCurrentIndex(1); // 0,354
    print(*w, 2);
    w->typex->setCurrentIndex(2);
    print(*w, 2);
    print(*w, 2);
    ASSERT_EQ(pdfs->count(), 3);
    // Rendering at 150 dpi is enough to compare whole pages: the two EAN-13 runs must match and
    // differ from the first.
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
    // Code 39 cannot carry "ÇAY", so that label's barcode stays empty. Its description "iki" is
    // still in the text, and the two other barcodes scan.
    w->typex->setCurrentIndex(1); // Code 39
    print(*w, 2);
    ASSERT_EQ(pdfs->count(), 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(pdf::scan(pdfs->lastFile(), 1), QStringList({QStringLiteral("ABC-1"), QStringLiteral("XYZ 2")}));
    const QString text = pdf::pageTexts(pdfs->lastFile()).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("iki")));
}

// ---------------------------------------------------------------- told before printing

namespace {
// Every layout problem message is this opening, then "- " and the problem, then kCorrect.
// EveryProblemOfTheLayoutIsListed shows that several problems are joined with a line break before
// each "- ".
const QString kCannotPrint = QStringLiteral("\r\nEtiketler bu ayarlarla basılamaz:\r\n\r\n");
const QString kCorrect = QStringLiteral("\r\n\r\n\"Yazıcı & Rapor Ayarları\" sayfasındaki değerleri düzeltin.");
} // namespace

// One paper fit case: the sizes to set, the orientation, and the expected problem line. An empty
// problem means both runs must succeed.
struct FitCase {
    int type;
    double labelWidth, barcodeWidth, labelHeight; // 0: as the defaults or the preset leave it
    bool landscape;
    const char *problem; // the message's line; empty when the labels fit
    const char *name;
};

inline void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.name;
}

class LayoutFit : public PrintTest, public ::testing::WithParamInterface<FitCase> {};

// Columns, widths and margins that do not fit the paper are told with their
// numbers before a preview or a print, and nothing is drawn.
TEST_P(LayoutFit, ColumnsMustFitThePaper)
{
    const FitCase c = GetParam();
    auto w = startWithLayout(c.type);
    if (c.labelWidth > 0)
        w->layoutControls->ColumnWidthx->setValue(c.labelWidth);
    if (c.barcodeWidth > 0)
        w->layoutControls->RzSpinEdit2->setValue(c.barcodeWidth);
    if (c.labelHeight > 0)
        w->layoutControls->bilgilerxxx->setValue(c.labelHeight);
    // Button 0 of the orientation group is portrait and button 1 is landscape.
    w->layoutControls->orientationx->button(c.landscape ? 1 : 0)->click();
    addLabels(*w, labels(5));
    // A preview and then a print: both are refused (two messages, no PDF) or both produce a PDF.
    print(*w, 1);
    print(*w, 2);
    const QString problem = QString::fromUtf8(c.problem);
    if (problem.isEmpty()) {
        EXPECT_EQ(pdfs->count(), 2);
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
        return;
    }
    EXPECT_EQ(pdfs->count(), 0);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().title, QStringLiteral("Dikkat"));
    EXPECT_EQ(messages.last().text, kCannotPrint + QStringLiteral("- ") + problem + kCorrect);
}

// The numbers are the layout's sums: 4 × 99 + 12 = 408 and 3 × 70 + 12 = 222 exceed 210. Four
// columns of 70 in landscape need 292 of 297. On the roll, 2 × 60 + 5 = 125 exceeds the 106 mm
// label, using the barcode width.
INSTANTIATE_TEST_SUITE_P(
    Paper, LayoutFit,
    ::testing::Values(
        FitCase{9, 0, 0, 0, false,
                "4 etiket × 99 mm (\"Etiken Genişliği\"), sol ve sağ boşlukla (6 + 6 mm) 408 mm tutuyor; sayfanın "
                "genişliği 210 mm.",
                "FourColumnsOf99"},
        FitCase{3, 0, 0, 0, false,
                "3 etiket × 99 mm (\"Etiken Genişliği\"), sol ve sağ boşlukla (6 + 6 mm) 309 mm tutuyor; sayfanın "
                "genişliği 210 mm.",
                "ThreeColumnsOf99"},
        FitCase{8, 49.5, 45, 0, true, "", "FourSameOf49_5Landscape"},
        FitCase{2, 70, 65, 0, false,
                "3 etiket × 70 mm (\"Etiken Genişliği\"), sol ve sağ boşlukla (6 + 6 mm) 222 mm tutuyor; sayfanın "
                "genişliği 210 mm.",
                "ThreeSameOf70"},
        FitCase{9, 70, 65, 0, true, "", "FourColumnsOf70Landscape"},
        FitCase{1, 0, 0, 0, false, "", "TwoColumnsOf99FillThePage"},
        FitCase{4, 0, 0, 300, false,
                "\"Etiket Yüksekliği\" 300 mm, üst ve alt boşlukla (6 + 6 mm) 312 mm tutuyor; sayfa yüksekliği 297 "
                "mm.",
                "TallerThanThePage"},
        FitCase{7, 0, 60, 0, false,
                "2 etiket × 60 mm (\"Vovada Genişliği\"), sol ve sağ boşlukla (5 + 0 mm) 125 mm tutuyor; etiketin "
                "genişliği 106 mm.",
                "RollTwoOf60"},
        FitCase{6, 0, 0, 0, false, "", "RollTwoPreset"}),
    [](const auto &info) { return std::string(info.param.name); });

// A fresh install has no layout file: it prints with the default layout
// instead of blank pages.
TEST_F(PrintTest, AFreshInstallPrintsReadableLabels)
{
    auto w = start();
    // start() is called without "Varsayılan Ayarlar", so the run uses whatever the window begins
    // with.
    addLabels(*w, labels(3));
    print(*w, 2);
    ASSERT_EQ(pdfs->count(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(pdf::scan(pdfs->lastFile(), 1), QStringList({number(1), number(2), number(3)}));
}

struct DrawCase {
    const char *name;
    // The lambdas in the instantiation capture nothing, so each converts to this plain function
    // pointer. Each one changes a single control of the panel.
    void (*change)(LayoutPanel &);
    const char *problem;
};

inline void PrintTo(const DrawCase &c, std::ostream *os)
{
    *os << c.name;
}

class UndrawableLayout : public PrintTest, public ::testing::WithParamInterface<DrawCase> {};

// A layout whose barcodes or texts cannot be drawn is told before printing,
// never found out while drawing.
TEST_P(UndrawableLayout, IsToldBeforePrinting)
{
    const DrawCase c = GetParam();
    auto w = startWithLayout(4);
    c.change(*w->layoutControls);
    addLabels(*w, labels(2));
    print(*w, 2);
    EXPECT_EQ(pdfs->count(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, kCannotPrint + QStringLiteral("- ") + QString::fromUtf8(c.problem) + kCorrect);
}

// The "DescriptionWidth" case sets a 0.5 mm barcode width, which is more than zero but leaves a
// description width of 0.5 - 1 mm, below zero. The other cases each put one field to zero.
INSTANTIATE_TEST_SUITE_P(
    Boxes, UndrawableLayout,
    ::testing::Values(
        DrawCase{"LabelHeight", [](LayoutPanel &p) { p.bilgilerxxx->setValue(0); },
                 "\"Etiket Yüksekliği\" 0 mm: etiket çizilemez."},
        DrawCase{"BarcodeHeight", [](LayoutPanel &p) { p.RzSpinEdit1->setValue(0); },
                 "\"Vovada Yüksekliği\" 0 mm: çubuklara yer kalmıyor."},
        DrawCase{"BarcodeWidth", [](LayoutPanel &p) { p.RzSpinEdit2->setValue(0); },
                 "\"Vovada Genişliği\" 0 mm: barkod çizilemez."},
        DrawCase{"DescriptionHeight", [](LayoutPanel &p) { p.SpinEdit1->setValue(0); },
                 "\"Açıklama Yüks.\" 0 mm: açıklama basılamaz."},
        DrawCase{"DescriptionWidth", [](LayoutPanel &p) { p.RzSpinEdit2->setValue(0.5); },
                 "\"Vovada Genişliği\" 0,5 mm: açıklamaya yer kalmıyor (açıklama barkoddan 1 mm dardır)."},
        DrawCase{"FontSize", [](LayoutPanel &p) { p.RzSpinEdit5->setValue(0); },
                 "\"Yazı Boyutu\" 0: yazılar basılamaz."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintTest, EveryProblemOfTheLayoutIsListed)
{
    auto w = startWithLayout(9);
    // LabelLayout::initial() leaves the heights, widths and font size at zero, which the expected
    // message reflects. Setting the description height to 0 as well adds its line, and each
    // problem is listed in a fixed order.
    LabelLayout l = LabelLayout::initial();
    l.aciklamax = true;
    l.SpinEdit1 = 0;
    w->layoutControls->setValues(l);
    addLabels(*w, labels(2));
    print(*w, 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              kCannotPrint +
                  QStringLiteral("- \"Etiket Yüksekliği\" 0 mm: etiket çizilemez.\r\n"
                                 "- \"Etiken Genişliği\" 0 mm: yan yana etiketler üst üste basılır.\r\n"
                                 "- \"Vovada Yüksekliği\" 0 mm: çubuklara yer kalmıyor.\r\n"
                                 "- \"Vovada Genişliği\" 0 mm: barkod çizilemez.\r\n"
                                 "- \"Açıklama Yüks.\" 0 mm: açıklama basılamaz.\r\n"
                                 "- \"Yazı Boyutu\" 0: yazılar basılamaz.") +
                  kCorrect);
    EXPECT_EQ(pdfs->count(), 0);
}

// A description taller than the label is cut at the label's edge: the rows
// stay one label height apart, as the labels of a cut sheet are.
TEST_F(PrintTest, RowsStandOneLabelHeightApart)
{
    auto w = startWithLayout(4);
    // A description height of 10 reaches 30 mm while the label is 26 mm.
    w->layoutControls->SpinEdit1->setValue(10); // reaches 30 mm, the label is 26
    addLabels(*w, labels(20));
    print(*w, 2);
    ASSERT_EQ(pdfs->count(), 1);
    // Type 4 fits ten 26 mm rows on A4, so 20 records take exactly two pages.
    EXPECT_EQ(pdf::pageCount(pdfs->lastFile()), 2) << "ten rows of 26 mm on a page";
    // The tops of the barcodes' first bar (the only ink longer than 5 mm
    // down that line), down the page.
    const QImage page = pdf::render(pdfs->lastFile(), 1).convertToFormat(QImage::Format_Grayscale8);
    const double px = 300 / 25.4;
    // The x position of 7.2 mm falls inside each barcode's first bar: 6 mm margin + 1 mm box
    // offset, plus 0.2.
    const int x = qRound(7.2 * px);
    std::vector<double> tops;
    // The loop walks runs of dark pixels (below 128) in that column. A light pixel advances y by
    // one, a dark run jumps past its end, and only runs longer than 5 mm (about 59 px) count as
    // bar tops.
    for (int y = 0; y < page.height();) {
        int end = y;
        while (end < page.height() && page.constScanLine(end)[x] < 128)
            ++end;
        if (end - y > 5 * px)
            tops.push_back(y / px);
        y = end + 1;
    }
    ASSERT_EQ(tops.size(), 10u);
    for (size_t k = 0; k < tops.size(); ++k)
        EXPECT_NEAR(tops[k], 6 + 1 + 26.0 * k, 0.2) << "row " << k + 1;
}

struct BlankCase {
    int type;
    int symbology;
    const char *number;
    const char *name;
};

inline void PrintTo(const BlankCase &c, std::ostream *os)
{
    *os << c.name;
}

class UndrawableNumber : public PrintTest, public ::testing::WithParamInterface<BlankCase> {};

// A number that gives no barcode at all stops the run before anything is
// drawn, and its row becomes current.
TEST_P(UndrawableNumber, StopsTheRunAtItsRow)
{
    const BlankCase c = GetParam();
    auto w = startWithLayout(c.type);
    w->typex->setCurrentIndex(c.symbology);
    // The middle record carries the number under test, so the run must stop at row 1, not row 0 or
    // row 2.
    addLabels(*w, {{QStringLiteral("AB-1"), {}}, {QString::fromUtf8(c.number), QStringLiteral("boş")},
                   {QStringLiteral("AB-3"), {}}});
    print(*w, 1);
    EXPECT_EQ(pdfs->count(), 0);
    EXPECT_EQ(w->table()->currentRow(), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Hata"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Aktif satırdaki Vovada Numarasından barkod çizilemiyor: numara yalnızca boşluklardan ya "
                             "da barkoda girmeyen karakterlerden oluşuyor.\r\nGerekli değişiklikleri yapınız."));

    // Only what is printed is checked: the current record alone prints.
    w->table()->moveTo(2);
    print(*w, 4);
    EXPECT_EQ(pdfs->count(), 1);
    EXPECT_EQ(messages.count(), 1);
}

// The cases cover blanks in Code 128 and Code 39, blanks on the roll, and "ÇĞ", of which Code 128
// carries no character.
INSTANTIATE_TEST_SUITE_P(Numbers, UndrawableNumber,
                         ::testing::Values(BlankCase{4, 0, "   ", "BlanksInCode128"},
                                           BlankCase{4, 1, " ", "BlanksInCode39"},
                                           BlankCase{5, 0, "  ", "BlanksOnTheRoll"},
                                           BlankCase{1, 0, "ÇĞ", "NothingCode128Carries"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Code 128 leaves out what it cannot carry; the user is told how many
// labels lose characters, with an example, and goes on or goes back.
TEST_F(PrintTest, Code128LossesAreToldBeforePrinting)
{
    auto w = startWithLayout(4);
    // Records 1 and 3 lose characters in Code 128: "ÇĞİÖŞÜ-1" keeps only "-1" and "şişe-3" keeps
    // "ie-3". That makes 2 labels, the count in the question.
    addLabels(*w, {{QStringLiteral("ÇĞİÖŞÜ-1"), {}}, {QStringLiteral("AB-2"), {}}, {QStringLiteral("şişe-3"), {}}});
    const QString question = QStringLiteral("\r\n2 etiketin barkoduna, Code 128'in taşıyamadığı karakterler "
                                            "girmeyecek.\r\nÖrneğin \"ÇĞİÖŞÜ-1\" barkoda \"-1\" olarak girer.\r\n\r\n"
                                            "Devam edilsin mi?");
    // The recorded answer is given to the next question. No means the run stops before anything is
    // drawn, and No is also the default button.
    messages.answer(msg::No);
    print(*w, 2);
    EXPECT_EQ(pdfs->count(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Doğrulama"));
    EXPECT_EQ(messages.last().text, question);
    EXPECT_EQ(messages.last().buttons, msg::Yes | msg::No);
    EXPECT_EQ(messages.last().defaultButton, msg::No);

    messages.answer(msg::Yes);
    print(*w, 2);
    ASSERT_EQ(pdfs->count(), 1);
    // After Yes the labels print with the shortened data, read back sorted.
    EXPECT_EQ(pdf::scan(pdfs->lastFile(), 1),
              QStringList({QStringLiteral("-1"), QStringLiteral("AB-2"), QStringLiteral("ie-3")}));

    // The roll printer's barcodes are Code 128 too; Code 39 asks nothing.
    chooseReportType(*w, 5);
    messages.answer(msg::No);
    print(*w, 1);
    EXPECT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.last().text, question);
    chooseReportType(*w, 4);
    // The sheet layout is reset to the file defaults with descriptions after the roll type. With
    // Code 39 selected the preview then runs with no question, so the message count stays 3.
    w->layoutControls->setValues([&] {
        LabelLayout l = LabelLayout::fileDefaults();
        l.aciklamax = true;
        return l;
    }());
    w->typex->setCurrentIndex(1);
    print(*w, 1);
    EXPECT_EQ(messages.count(), 3);
    EXPECT_EQ(pdfs->count(), 2);
}

// ---------------------------------------------------------------- the real windows

// Without a test's printer, the preview window and the print dialog come up
// (answered here as a user would). The preview shows any page at once, at
// the labels' real size, and prints every page.
TEST_F(PrintTest, PreviewWindowAndPrintDialog)
{
    // Without the recorder, the real preview window and print dialog come up and are answered by
    // the handlers below.
    pdfs.reset();
    auto w = startWithLayout(1);
    addLabels(*w, labels(45));

    int previewPages = -1;
    QStringList onLastPage;
    const QString fromPreview = out.filePath(QStringLiteral("preview.pdf"));
    // Answers a print dialog by pointing its printer at a PDF file and accepting.
    auto toPdf = [](QPrintDialog *dialog, const QString &file) {
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(file);
        return int(QDialog::Accepted);
    };
    {
        // The handler is called for each modal dialog that opens, and its return value becomes
        // that dialog's result. Calling preview->print() opens a print dialog, which comes back
        // into this same handler's first branch.
        modal::ScopedHandler user([&](QDialog *d) {
            if (auto *dialog = qobject_cast<QPrintDialog *>(d))
                return toPdf(dialog, fromPreview); // "Yazdır..." of the preview
            auto *preview = qobject_cast<printing::PreviewWindow *>(d);
            EXPECT_TRUE(preview);
            if (!preview)
                return int(QDialog::Rejected);
            EXPECT_EQ(preview->windowTitle(), QStringLiteral("Vovada - Default.DAT"));
            printing::PageView *view = preview->view();
            previewPages = view->pageCount();
            // The preview opens at zoom 1.0, which is the labels' real size.
            EXPECT_EQ(view->zoom(), 1.0);
            preview->setWindowState(Qt::WindowNoState);
            preview->resize(1500, 1100);
            // Leaving the maximized state, resizing and processing events lets the new size take
            // effect before the view is grabbed.
            QApplication::processEvents();
            if (!qEnvironmentVariableIsEmpty("VOVADA_PRINT_SHOTS"))
                preview->grab().save(QDir(qEnvironmentVariable("VOVADA_PRINT_SHOTS")).filePath(QStringLiteral("preview.png")));
            // The last page at 300 %: a scanner reads its labels off the screen.
            view->setZoom(3);
            preview->findChild<QAction *>(QStringLiteral("lastPage"))->trigger();
            // At 300 % zoom on the last page, the grabbed viewport holds only that page's labels
            // for the scanner.
            onLastPage = pdf::scan(view->viewport()->grab().toImage());
            EXPECT_TRUE(preview->print());
            // The preview's own result code is returned as the answer to the dialog.
            return preview->result();
        });
        print(*w, 1);
    }
    // Type 1 holds 20 records a page, so 45 records make 3 pages and the last page holds TR000041
    // to TR000045.
    EXPECT_EQ(previewPages, 3);
    EXPECT_TRUE(onLastPage.contains(number(41))) << onLastPage.join(u' ').toStdString();
    for (const QString &n : onLastPage)
        EXPECT_GE(n, number(41)) << "only the last page's labels";
    EXPECT_EQ(pdf::pageCount(fromPreview), 3);
    // The PDF printed from the preview contains every page, with the last number appearing exactly
    // once.
    EXPECT_EQ(pdf::occurrences(pdf::pageTexts(fromPreview).join(QString()), number(45)), 1);

    const QString file = out.filePath(QStringLiteral("dialog.pdf"));
    {
        modal::ScopedHandler user([&](QDialog *d) {
            auto *dialog = qobject_cast<QPrintDialog *>(d);
            EXPECT_TRUE(dialog);
            return dialog ? toPdf(dialog, file) : int(QDialog::Rejected);
        });
        // Print all goes straight to the print dialog, which this handler sends to dialog.pdf.
        print(*w, 2);
    }
    EXPECT_EQ(pdf::pageCount(file), 3);
    EXPECT_EQ(messages.count(), 0);
}
