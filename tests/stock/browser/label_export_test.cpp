/*
 * Tests the label export: how many labels a card gets from its sums and options, the cap on that
 * count and the question naming cut cards, the price suffix added to a label's text, the records
 * built for a list of cards with or without barcodes, and the hand-over file. The counts and
 * suffixes checked first reappear in the records that LabelRecords builds, which also reports
 * barcodes too long for a record. writeHandoverFile writes such records, and parseHandover from
 * the test support reads the bytes back.
 */
#include "support/handover_builder.h"

#include "stock/browser/label_export.h"

#include "platform/codepage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a card with four prices, 12.5, 1234.567, 0 and 7, for the suffix and list tests. The id
// becomes OTOSN, the key used to look up the barcode hash.
ListCard card(const QString &code, const QString &name, int id = 1)
{
    ListCard c;
    c.OTOSN = id;
    c.STOK_KODU = code;
    c.CINSI = name;
    c.FIYAT = {toFixed(12.5), toFixed(1234.567), toFixed(0), toFixed(7)};
    return c;
}

} // namespace

TEST(LabelExport, CountsOfLabels)
{
    const auto fx = [](double v) { return toFixed(v); };
    LabelExportOptions o;
    const struct {
        const char *name;
        double in, out, yearStart;
        bool useYearStart, zeroAsOne, listOnly;
        int count;
    } cases[] = {
        {"12.5 in, 3 out, year start 1", 12.5, 3, 1, true, false, false, 10},
        {"the same without the year start", 12.5, 3, 1, false, false, false, 9},
        {"2 in, 5 out", 2, 5, 0, false, false, false, -3},
        {"2 in, 5 out, one label for zero", 2, 5, 0, false, true, false, 1},
        {"0.99 left is no label", 1, 0.01, 0, false, false, false, 0},
        {"-0.5 truncates to 0, one label for zero", 0, 0.5, 0, false, true, false, 1},
        {"a listed card without balance", 0, 9, 0, false, false, true, 1},
    };
    // One options object is reused, so each case sets all three flags that the count depends on.
    for (const auto &c : cases) {
        o.yearStart = c.useYearStart;
        o.zeroAsOne = c.zeroAsOne;
        o.listOnly = c.listOnly;
        // The count is in minus out, plus the year start when chosen, cut toward zero: 12.5 - 3 +
        // 1 = 10.5 gives 10, 2 - 5 gives -3 and 0.99 gives 0. zeroAsOne turns a count of 0 or less
        // into 1, and listOnly gives 1 whatever the balance.
        EXPECT_EQ(LabelCount(fx(c.in), fx(c.out), fx(c.yearStart), o), c.count) << c.name;
    }
}

TEST(LabelExport, ACountCutToTheMostIsToldAndNamed)
{
    LabelExportOptions o;
    // Starts true so the first check shows that LabelCount clears the flag.
    bool cut = true;
    // The count is capped at 1,000,000. The flag stays clear when the count fits exactly, is set
    // when 1,000,001 is cut, and is not set when a large negative count is held at -1,000,000.
    EXPECT_EQ(LabelCount(toFixed(1'000'000), 0, 0, o, &cut), 1'000'000);
    EXPECT_FALSE(cut) << "the most itself is not cut";
    EXPECT_EQ(LabelCount(toFixed(1'000'001), 0, 0, o, &cut), 1'000'000);
    EXPECT_TRUE(cut);
    EXPECT_EQ(LabelCount(-toFixed(5'000'000), 0, 0, o, &cut), -1'000'000);
    EXPECT_FALSE(cut) << "no labels are no labels lost";

    QStringList codes;
    for (int i = 1; i <= 12; ++i)
        codes << QString("K%1").arg(i);
    // The question writes the cap with dots between thousands, lists the first ten codes, then
    // gives the total in parentheses; K11 and K12 are not listed.
    const QString question = CutLabelsQuestion(codes);
    EXPECT_TRUE(question.contains("1.000.000")) << question.toStdString();
    EXPECT_TRUE(question.contains("K10\r\n... (12 kart)")) << question.toStdString();
    EXPECT_FALSE(question.contains("K11"));
}

TEST(LabelExport, PriceBesideTheName)
{
    const ListCard c = card("S1", "Kalem");
    const QString mask = "#,###0.##";
    const QString tl = "  TL"; // a blank and the currency symbol " TL"
    // Choice 0 adds nothing, 1 to 4 show the matching price, 5 shows the first two prices and 6
    // the last two, joined by " ; ". The mask writes a comma for decimals and dots for thousands,
    // so 1234.567 becomes 1.234,57, and the currency text is appended as given.
    EXPECT_EQ(LabelSuffix(c, 0, tl, mask), "");
    EXPECT_EQ(LabelSuffix(c, 1, tl, mask), " [12,5  TL]");
    EXPECT_EQ(LabelSuffix(c, 2, "", mask), " [1.234,57]");
    EXPECT_EQ(LabelSuffix(c, 3, tl, mask), " [0  TL]");
    EXPECT_EQ(LabelSuffix(c, 5, tl, mask), " [12,5  TL ; 1.234,57  TL]");
    EXPECT_EQ(LabelSuffix(c, 6, "", mask), " [0 ; 7]");
}

TEST(LabelExport, RecordsOfAList)
{
    const std::vector<ListCard> cards{card("S1", "Kalem", 1), card("S2", "Silgi", 2), card("S3", "Defter", 3)};
    QHash<QString, MovementSums> sums;
    sums["S1"] = {toFixed(3), 0, 0, 0};
    sums["S2"] = {toFixed(1), 0, toFixed(1), 0};
    QHash<std::int32_t, QStringList> barcodes;
    barcodes[1] = {"8690001", "8690002"};
    barcodes[2] = {"8690003"};
    LabelExportOptions o;

    // Codes: S1 three times; S2 and S3 have nothing left.
    auto records = LabelRecords(cards, sums, barcodes, o, "#,###0.##");
    // S1's in-sum of 3 gives three records. S2 and S3 give none, because zeroAsOne is off.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].LabelCode, "S1");
    EXPECT_EQ(records[2].LabelText, "Kalem");

    // Barcodes, three labels: the two numbers in database order, three times over.
    o.barcodes = true;
    o.zeroAsOne = true;
    records = LabelRecords(cards, sums, barcodes, o, "#,###0.##");
    QStringList got;
    for (const auto &r : records)
        got << r.LabelCode;
    // S2 gets one label for its zero; S3 has no barcode and gives none.
    EXPECT_EQ(got, QStringList({"8690001", "8690002", "8690001", "8690002", "8690001", "8690002", "8690003"}));

    // Resets every option before the list-only run.
    o = {};
    o.listOnly = true;
    o.priceChoice = 1;
    o.currency = "  TL";
    // List-only needs no sums or barcodes: each card gives one record, its name followed by the
    // first price.
    records = LabelRecords(cards, {}, {}, o, "#,###0.##");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].LabelText, "Silgi [12,5  TL]");
}

// Numbers that do not fit the record whole give no label; each is named once
// with its card, whatever the card's count. Codes of 22 characters fit.
TEST(LabelExport, NumbersLongerThanTheRecordAreLeftOut)
{
    // Card 2 has a code of 22 characters, which still fits, and a single 30-digit barcode, which
    // does not.
    const std::vector<ListCard> cards{card("S1", "Kalem", 1), card(QString(22, u'K'), "Silgi", 2)};
    QHash<QString, MovementSums> sums;
    sums["S1"] = {toFixed(2), 0, 0, 0};
    QHash<std::int32_t, QStringList> barcodes;
    // S1's two labels each give 8690001 and the 22-letter number, while the 23-digit number is
    // left out.
    barcodes[1] = {"8690001", QString(23, u'9'), "ÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇ"};
    barcodes[2] = {QString(30, u'8')};
    LabelExportOptions o;
    o.barcodes = true;
    o.zeroAsOne = true;
    QStringList leftOut;
    auto records = LabelRecords(cards, sums, barcodes, o, "#,###0.##", nullptr, &leftOut);
    QStringList got;
    for (const auto &r : records)
        got << r.LabelCode;
    const QString turkish = "ÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇ"; // 22 letters, one byte each
    EXPECT_EQ(got, QStringList({"8690001", turkish, "8690001", turkish}));
    // Each left-out number is named once with its card code, although S1 has two labels and card 2
    // has one from zeroAsOne.
    EXPECT_EQ(leftOut, QStringList({"S1 (" + QString(23, u'9') + ")", QString(22, u'K') + " (" + QString(30, u'8') + ")"}));

    o.barcodes = false;
    leftOut.clear();
    records = LabelRecords(cards, sums, barcodes, o, "#,###0.##", nullptr, &leftOut);
    // Without barcodes the records carry card codes: two for S1 and one for card 2, whose code
    // fits, so nothing is left out.
    EXPECT_EQ(records.size(), 3u);
    EXPECT_TRUE(leftOut.isEmpty());

    QStringList many;
    for (int i = 1; i <= 11; ++i)
        many << QString("K%1 (%2)").arg(i).arg(QString(25, u'1'));
    const QString question = LeftOutLabelsQuestion(many);
    // As with cut cards, ten entries are listed and the rest are given only as a total.
    EXPECT_TRUE(question.contains("K10 (1111111111111111111111111)\r\n... (11 numara)")) << question.toStdString();
    EXPECT_FALSE(question.contains("K11"));
}

// The file as the label program reads it: 84-byte records in Windows-1254,
// codes cut at 22 bytes and texts at 60.
TEST(LabelExport, HandOverFileByteForByte)
{
    // The file is written into a temporary directory that is removed with the test.
    QTemporaryDir dir;
    const QString path = dir.filePath("TStokEx.txt");
    const QString longCode = "123456789012345678901234567890";
    const QString longText = QString("Ölçü şişesi ").repeated(6);
    std::vector<TStokExRecord> records{{"S1", "Ölçü"}, {longCode, longText}, {"", ""}};
    QString error;
    ASSERT_TRUE(writeHandoverFile(path, records, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each expected record comes from handoverRecord: the short code and text as single bytes; the
    // 30-character code cut to 22 and the repeated text encoded and cut to 60 bytes; and an empty
    // record that is still written.
    const QByteArray expected = handoverRecord("S1", QByteArray("\xD6l\xE7\xFC")) +
                                handoverRecord(longCode.left(22).toLatin1(), cp1254::encode(longText).left(60)) +
                                handoverRecord("", "");
    EXPECT_EQ(bytes, expected);
    // Reading the bytes back gives the texts as Unicode again, cut the same way.
    const HandoverRead read = parseHandover(bytes);
    ASSERT_EQ(read.status, HandoverRead::Ok);
    ASSERT_EQ(read.labels.size(), 3u);
    EXPECT_EQ(read.labels[0].LabelText, "Ölçü");
    EXPECT_EQ(read.labels[1].LabelCode, longCode.left(22));
    EXPECT_EQ(read.labels[1].LabelText, longText.left(60));
}
