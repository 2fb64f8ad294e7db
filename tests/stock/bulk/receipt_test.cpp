// The receipt rendered to PDF and read back.
#include "stock/bulk/receipt.h"

#include "support/pdf_tools.h"

#include <QPdfWriter>

namespace {

// Builds one receipt line with the unit fixed to "ADET". Quantity and total go through toFixed, so
// the figures the tests expect are those of the fixed-point values, not of the raw doubles.
bulk::BulkLine receiptLine(const QString &name, double quantity, double total)
{
    bulk::BulkLine l;
    l.CINSI = name;
    l.MIKTAR = toFixed(quantity);
    l.BIRIMI = QStringLiteral("ADET");
    l.TUTAR = toFixed(total);
    return l;
}

// The two totals add to 10 + 0.125 = 10.125. The receipt must print that as "10,13" in figures and
// "On TL OnÜç KR" in words, with a comma as the decimal separator, as the quantity "2,5" also
// shows.
TEST(Receipt, PrintsHeaderLinesAndTheTotalInFiguresAndWords)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("fis.pdf");
    bulk::Receipt r;
    r.header = {"Çınar Ticaret", "Atatürk Cad. 5", "İzmir", "0232 000 00 00"};
    r.printedAt = QDateTime(QDate(2026, 3, 9), QTime(14, 5));
    r.lines = {receiptLine("Şişe kapağı", 2.5, 10), receiptLine("Kalem", 1, 0.125)};
    {
        // The writer lives in its own block, so it is destroyed and the file finished before
        // pageTexts reads it back.
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        ASSERT_TRUE(bulk::paintReceipt(pdf, r));
    }
    const QString text = pdf::pageTexts(file).join('\n');
    for (const char *part : {"Çınar Ticaret", "İzmir", "09.03.2026 14:05", "Şişe kapağı", "2,5", "ADET",
                             "KDv Dahil Toplam :", "10,13", "On TL OnÜç KR"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

// 150 lines of one unit each total 150, which is spelled "YüzElli TL". The total belongs only on
// the last page, so the first page must not carry the "KDv Dahil" label.
TEST(Receipt, ManyLinesRunOverPagesWithTheTotalOnTheLast)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("fis.pdf");
    bulk::Receipt r;
    for (int i = 0; i < 150; ++i)
        r.lines << receiptLine(QStringLiteral("Ürün %1").arg(i), 1, 1);
    {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        ASSERT_TRUE(bulk::paintReceipt(pdf, r));
    }
    const QStringList pages = pdf::pageTexts(file);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.last().contains("Ürün 149"));
    EXPECT_TRUE(pages.last().contains("YüzElli TL"));
    EXPECT_FALSE(pages.first().contains("KDv Dahil"));
}

} // namespace
