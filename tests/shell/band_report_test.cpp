/*
 * Tests band reports printed through printing::PdfRecorder to PDF, with each page's text read back
 * through the pdf helpers. A header goes on every page, each row appears once and the summary once
 * after the last row. Painting again rewinds first. An empty report still prints its header, and
 * long cells are clipped to their column. NumberedRows supplies the row, rewind and summary
 * callbacks.
 */
#include "platform/printing.h"
#include "shell/widgets/band_report.h"
#include "support/pdf_tools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A report over `n` numbered rows that sums its second column.
struct NumberedRows {
    // next counts the rows given so far and sum adds their numbers. The summary reads sum, so it
    // is right only after all rows have been taken.
    int n = 0;
    int next = 0;
    qint64 sum = 0;

    BandReport report(const QString &title)
    {
        BandReport r;
        r.title = title;
        r.columns = {{QStringLiteral("Sıra"), 10}, {QStringLiteral("Değer"), 10, Qt::AlignRight},
                     {QStringLiteral("Açıklama"), 30}};
        r.recordCount = n;
        // The callbacks capture this, so the NumberedRows must outlive the report.
        r.rewind = [this] {
            next = 0;
            sum = 0;
        };
        r.next = [this](QStringList &cells) {
            // Returning false after n rows ends the body.
            if (next >= n)
                return false;
            ++next;
            sum += next;
            // Row i gives "R<i>", i and a fixed Turkish text, and the test counts rows by that
            // text.
            cells << QStringLiteral("R%1").arg(next) << QString::number(next) << QStringLiteral("İğüşçö satırı");
            return true;
        };
        r.summary = [this] {
            return std::vector<QStringList>{{QStringLiteral("Toplam"), QString::number(sum)}};
        };
        return r;
    }
};

} // namespace

TEST(BandReport, PagesCarryTheHeaderEveryRowAndTheSummaryOnce)
{
    QTemporaryDir out;
    printing::PdfRecorder pdfs(out.path());
    pdfs.setResolution(300);
    NumberedRows rows{120};
    BandReport report = rows.report(QStringLiteral("STOK HAREKET RAPORU"));
    ASSERT_TRUE(previewBandReport(report));
    ASSERT_EQ(pdfs.count(), 1);
    EXPECT_EQ(pdfs.requests()[0].layout.orientation(), QPageLayout::Portrait);

    const QStringList pages = pdf::pageTexts(pdfs.lastFile());
    // 120 rows do not fit on one A4 page at this size, so the header must be repeated.
    ASSERT_GE(pages.size(), 2) << "120 rows do not fit on one A4 page";
    int rowsSeen = 0;
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains("STOK HAREKET RAPORU")) << p;
        EXPECT_TRUE(pages[p].contains("Kayıt Sayısı : 120")) << p;
        EXPECT_TRUE(pages[p].contains("Rapor Tarihi :")) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Sayfa No : %1").arg(p + 1))) << p;
        EXPECT_TRUE(pages[p].contains("Açıklama")) << p;
        rowsSeen += pdf::occurrences(pages[p], "İğüşçö");
    }
    EXPECT_EQ(rowsSeen, 120);
    for (int i : {1, 60, 120})
        EXPECT_EQ(pdf::occurrences(pages.join(' '), QStringLiteral("R%1").arg(i)), 1) << i;
    // The summary comes once, after the last row.
    EXPECT_EQ(pages.join(' ').count("Toplam"), 1);
    // 7260 = 1 + 2 + … + 120 = 120 × 121 / 2.
    EXPECT_TRUE(pages.last().contains("7260"));
}

TEST(BandReport, PaintingAgainStartsFromTheFirstRow)
{
    QTemporaryDir out;
    printing::PdfRecorder pdfs(out.path());
    pdfs.setResolution(150);
    NumberedRows rows{5};
    BandReport report = rows.report(QStringLiteral("T"));
    report.orientation = QPageLayout::Landscape;
    // The same report is previewed twice, so rewind must reset next and sum, or the second file
    // would have no rows.
    ASSERT_TRUE(previewBandReport(report));
    ASSERT_TRUE(previewBandReport(report));
    ASSERT_EQ(pdfs.count(), 2);
    EXPECT_EQ(pdfs.requests()[1].layout.orientation(), QPageLayout::Landscape);
    for (const QString &file : pdfs.files()) {
        const QString text = pdf::pageTexts(file).join(' ');
        EXPECT_EQ(pdf::occurrences(text, "R5"), 1);
        // 15 = 1 + 2 + 3 + 4 + 5.
        EXPECT_TRUE(text.contains("15")) << "the sum of 1..5";
    }
}

TEST(BandReport, AnEmptyListPrintsItsHeaderAndLongTextsStayInTheirColumn)
{
    QTemporaryDir out;
    printing::PdfRecorder pdfs(out.path());
    pdfs.setResolution(150);
    // The report has no row or summary callbacks and only two narrow columns.
    BandReport report;
    report.title = QStringLiteral("BOŞ");
    report.columns = {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 1}};
    ASSERT_TRUE(previewBandReport(report));
    const QStringList pages = pdf::pageTexts(pdfs.lastFile());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("Kayıt Sayısı : 0"));

    bool given = false;
    report.next = [&given](QStringList &cells) {
        if (given)
            return false;
        given = true;
        // The 300-character cell sits in a column of width 1, so it must be clipped, and the next
        // cell must still show.
        cells << QString(300, u'X') << QStringLiteral("SAĞ");
        return true;
    };
    report.rewind = [&given] { given = false; };
    ASSERT_TRUE(previewBandReport(report));
    const QString text = pdf::pageTexts(pdfs.lastFile()).join(' ');
    EXPECT_TRUE(text.contains("SAĞ")) << "a long cell does not cover its neighbour";
    EXPECT_FALSE(text.contains(QString(300, u'X')));
}
