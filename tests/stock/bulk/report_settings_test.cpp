// The receipt's page settings in "RepSettings.ini" and the page setup checks.
#include "stock/bulk/report_settings.h"

#include "platform/inifile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReportSettingsTest : public testing::Test
{
protected:
    // Each test has its own temporary folder, so the file starts out missing until write creates
    // it.
    QString file() const { return m_dir.path() + QStringLiteral("/RepSettings.ini"); }
    void write(const QString &text)
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QTemporaryDir m_dir;
};

// A failed read must leave the page untouched. top stays 25 both when the file is missing and when
// its section has Active=0, although that section holds Topmargin=5.
TEST_F(ReportSettingsTest, MissingFileOrInactiveSectionLeavesThePage)
{
    ReportPage page;
    page.top = 25;
    EXPECT_FALSE(ReadReportPage(file(), kReceiptSection, page));
    write("[yeni_hizli_hareket_QuickRep1]\nActive=0\nTopmargin=5\n");
    EXPECT_FALSE(ReadReportPage(file(), kReceiptSection, page));
    EXPECT_EQ(page.top, 25);
}

// "12,5" with a comma and "7.25" with a point both read as numbers. OrientationCB=5 gives
// landscape, so any non-zero value counts, not only 1.
TEST_F(ReportSettingsTest, ReadsEitherDecimalSeparatorAndAnyNonZeroOrientationIsLandscape)
{
    write("[yeni_hizli_hareket_QuickRep1]\nActive=1\nPaperSizeText=A5\nTopmargin=12,5\nBottomMargin=7.25\n"
          "OrientationCB=5\n");
    ReportPage page;
    ASSERT_TRUE(ReadReportPage(file(), kReceiptSection, page));
    EXPECT_EQ(page.paperName(), "A5");
    EXPECT_DOUBLE_EQ(page.top, 12.5);
    EXPECT_DOUBLE_EQ(page.bottom, 7.25);
    EXPECT_DOUBLE_EQ(page.left, 10); // missing keys take their defaults
    EXPECT_TRUE(page.landscape);
}

// The paper is chosen by its index in PaperSizeNames. It is written by name, and the page width
// written is A5's 148 rather than the typed 999. Reading it back gives the same index, margin and
// orientation.
TEST_F(ReportSettingsTest, WrittenPageReadsBackAndNamedPaperKeepsItsOwnSize)
{
    ReportPage page;
    page.paper = static_cast<int>(PaperSizeNames().indexOf("A5"));
    page.width = 999; // typed, but A5 has its own size
    page.left = 15;
    page.landscape = true;
    ASSERT_TRUE(WriteReportPage(file(), kReceiptSection, page));
    const IniFile ini(file());
    EXPECT_EQ(ini.readString(kReceiptSection, "PaperSizeText"), "A5");
    EXPECT_DOUBLE_EQ(ini.readFloat(kReceiptSection, "PageWidth", 0), 148);
    ReportPage back;
    ASSERT_TRUE(ReadReportPage(file(), kReceiptSection, back));
    EXPECT_EQ(back.paper, page.paper);
    EXPECT_DOUBLE_EQ(back.left, 15);
    EXPECT_TRUE(back.landscape);
}

// The dialog offers the print engine's whole list of paper sizes, the
// custom one last; a file names its paper by the engine's name, or by the
// size's key as an earlier run in another language may have written it.
TEST_F(ReportSettingsTest, EveryPaperSizeOfTheEngineIsOfferedAndReadBack)
{
    // PaperSizeNames is indexed by the page's paper field. A default page is A4, its index names
    // A4, and the custom size is the list's last entry.
    const QStringList names = PaperSizeNames();
    EXPECT_EQ(ReportPage().layout().pageSize().id(), QPageSize::A4); // the default page
    EXPECT_EQ(names.value(ReportPage().paper), QPageSize::name(QPageSize::A4));
    EXPECT_EQ(names.value(CustomPaperIndex()), QPageSize::name(QPageSize::Custom));
    EXPECT_EQ(CustomPaperIndex(), names.size() - 1);
    struct Case {
        QString text;
        QPageSize::PageSizeId id;
    } cases[] = {{QPageSize::name(QPageSize::A10), QPageSize::A10},
                 {QPageSize::name(QPageSize::EnvelopeC6), QPageSize::EnvelopeC6},
                 {QPageSize::name(QPageSize::JisB6), QPageSize::JisB6},
                 {"Letter", QPageSize::Letter}};
    // Each case writes one PaperSizeText, reads it into a fresh page and writes that page back.
    // The name written back is always the engine's name for the size, so a file that named its
    // paper by key, as "Letter" does, is rewritten in the engine's form.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        write("[yeni_hizli_hareket_QuickRep1]\nActive=1\nPaperSizeText=" + c.text + "\n");
        ReportPage page;
        ASSERT_TRUE(ReadReportPage(file(), kReceiptSection, page));
        EXPECT_EQ(page.layout().pageSize().id(), c.id);
        ASSERT_TRUE(WriteReportPage(file(), kReceiptSection, page));
        EXPECT_EQ(IniFile(file()).readString(kReceiptSection, "PaperSizeText"), QPageSize::name(c.id));
    }
}

// Every text is checked before any is applied. The "abc" length fails with an error naming
// "Yükseklik", and nothing is set: top keeps its default 10 and landscape stays off, although the
// texts hold margins of 5 and orientation 1.
TEST_F(ReportSettingsTest, PageSetupChecksEveryBoxBeforeApplyingAny)
{
    ReportPage page;
    PageSetupTexts texts{"Custom", "100", "abc", "5", "5", "5", "5", 1, "Manual"};
    QString error;
    EXPECT_FALSE(ApplyPageSetup(texts, page, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Yükseklik")));
    EXPECT_EQ(page.top, 10);
    EXPECT_FALSE(page.landscape);

    // Once the length reads as 150.5, with the comma taken as the decimal separator, every box is
    // applied. The paper becomes the custom index and the bin is chosen by its name in
    // OutputBinNames.
    texts.length = "150,5";
    ASSERT_TRUE(ApplyPageSetup(texts, page, &error));
    EXPECT_EQ(page.paper, CustomPaperIndex());
    EXPECT_DOUBLE_EQ(page.width, 100);
    EXPECT_DOUBLE_EQ(page.length, 150.5);
    EXPECT_DOUBLE_EQ(page.top, 5);
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(OutputBinNames().value(page.bin), "Manual");

    // A named paper ignores what the width and length boxes hold.
    PageSetupTexts a4{"A4", "x", "y", "8", "8", "8", "8", 0, "First"};
    // For a named paper the "x" and "y" boxes fail no check. width keeps the 100 set by the custom
    // page before, while the layout reports A4.
    ASSERT_TRUE(ApplyPageSetup(a4, page, &error));
    EXPECT_DOUBLE_EQ(page.width, 100);
    EXPECT_EQ(page.layout().pageSize().id(), QPageSize::A4);
}

} // namespace
