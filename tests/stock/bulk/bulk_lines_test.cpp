// Line totals, typed codes, header values and the scratch table of the lines.
#include "bulk_fixture.h"

#include "db/datamod_tmp.h"

#include <QSqlQuery>

using namespace bulk;

namespace {

TEST(BulkLineRules, LineTotalsInFixedPointRoundEachStep)
{
    const struct {
        double price, quantity, discount, vat;
        double discountAmount, vatAmount, total;
    } cases[] = {
        {12.5, 3, 10, 18, 3.75, 6.075, 39.825},
        {2.5, 4, 0, 8, 0, 0.8, 10.8},
        {3.33, 2.5, 10, 18, 0.8325, 1.3486, 8.8411}, // 1.34865 rounds half to even
        {0, 7, 10, 18, 0, 0, 0},
        {1.2345, 3, 0, 0, 0, 0, 3.7035},
        {10, -2, 0, 18, 0, -3.6, -23.6}, // a negative quantity as typed
    };
    for (const auto &c : cases) {
        BulkLine l;
        l.FIYAT = toFixed(c.price);
        l.MIKTAR = toFixed(c.quantity);
        l.ISKONTO = toFixed(c.discount);
        l.KDV = toFixed(c.vat);
        l.ISK_TUT = toFixed(99); // a typed amount is replaced
        CalcSatirTutar(l);
        EXPECT_EQ(l.ISK_TUT, toFixed(c.discountAmount)) << c.price << " x " << c.quantity;
        EXPECT_EQ(l.KDV_TUT, toFixed(c.vatAmount)) << c.price << " x " << c.quantity;
        EXPECT_EQ(l.TUTAR, toFixed(c.total)) << c.price << " x " << c.quantity;
    }
}

TEST(BulkLineRules, TypedCodesFollowTheCardKeyRule)
{
    const struct {
        const char *typed, *code;
    } cases[] = {
        {"şişe", "ŞİŞE"}, {"ığdır", "IĞDIR"}, {"a'b", "A B"}, {"x!y%z*", "XYZ"},
        {" kod ", "KOD"}, {"ab/c-d_e", "AB/C-D_E"}, {"1234567890123456789012345", "1234567890123456789012"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TypedStockCode(QString::fromUtf8(c.typed)), QString::fromUtf8(c.code)) << c.typed;
}

TEST(BulkLineRules, HeaderReplacesOnlyWithTextThatIsNotBlank)
{
    BulkLine l;
    l.ACIKLAMA1 = "satır";
    l.ISLEMYAPILAN = "Müşteri";
    l.EVRAKNO = "E1";
    l.OZELNO = "OZ";
    applyHeader(l, {"   ", "", " Yeni ", "ÖZELKOD9"});
    EXPECT_EQ(l.ACIKLAMA1, "satır");
    EXPECT_EQ(l.ISLEMYAPILAN, "Müşteri");
    EXPECT_EQ(l.EVRAKNO, " Yeni "); // the value written is the untrimmed text
    EXPECT_EQ(l.OZELNO, "ÖZELKO"); // cut to its 6 characters
}

TEST(BulkLineRules, SumsOverAllLines)
{
    BulkLines lines(3);
    for (int i = 0; i < 3; ++i) {
        lines[i].FIYAT = toFixed(3.33);
        lines[i].MIKTAR = toFixed(2.5);
        lines[i].ISKONTO = toFixed(10);
        lines[i].KDV = toFixed(18);
        CalcSatirTutar(lines[i]);
    }
    const LineSums s = sumLines(lines);
    EXPECT_EQ(s.discount, toFixed(2.4975));
    EXPECT_EQ(s.vat, toFixed(4.0458));
    EXPECT_EQ(s.total, toFixed(26.5233));
}

class BulkScratchTest : public BulkDb
{
};

TEST_P(BulkScratchTest, LinesGoThroughTheScratchTableUnchanged)
{
    ASSERT_TRUE(CreateTempTable(4));
    BulkLines lines{line("KALEM", 3.3333), line("ŞİŞE", 1, "İki#002")};
    lines[1].CINSI = QString(90, u'Ç'); // longer than its column
    lines[1].KRITIK = true;
    QString error;
    ASSERT_TRUE(writeScratchLines(currentPlace(), lines, &error)) << error.toStdString();
    BulkLines back;
    ASSERT_TRUE(readScratchLines(currentPlace(), back, &error)) << error.toStdString();
    lines[1].CINSI.truncate(80);
    EXPECT_EQ(back, lines);
    // Written again, the table holds only the new lines.
    ASSERT_TRUE(writeScratchLines(currentPlace(), {line("DEFTER", 1)}, &error));
    ASSERT_TRUE(readScratchLines(currentPlace(), back, &error));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].STOK_KODU, "DEFTER");
}

// A scratch file of an older layout keeps the lines an older version kept
// (marked, with or without a direction) and they name no place: no place
// reads them until one takes them; the typed ones go. Lines confirmed for a
// direction wait only in that direction's window of their own place.
TEST_P(BulkScratchTest, KeptLinesWaitInTheWindowOfTheirPlaceAndDirection)
{
    ASSERT_TRUE(CreateTempTable(4));
    QSqlQuery older(TDATAMOD_TMP::scratchDatabase());
    ASSERT_TRUE(older.exec("DROP TABLE HizliHarket"));
    ASSERT_TRUE(older.exec("CREATE TABLE HizliHarket(DUDODENO VARCHAR(25), STOK_KODU VARCHAR(22), CINSI VARCHAR(80), "
                           "ACIKLAMA1 VARCHAR(40), ISLEMYAPILAN VARCHAR(40), EVRAKNO VARCHAR(15), MIKTAR REAL, "
                           "BIRIMI VARCHAR(30), FIYAT REAL, TUTAR REAL, ISKONTO REAL, KDV REAL, ISK_TUT REAL, "
                           "KDV_TUT REAL, OZELNO VARCHAR(6), DRM SMALLINT, KRITIK SMALLINT, HAREKET_TIPI SMALLINT)"));
    ASSERT_TRUE(older.exec("INSERT INTO HizliHarket (STOK_KODU, MIKTAR, DRM, HAREKET_TIPI) "
                           "VALUES ('ESKI', 4, 1, NULL), ('YAZILAN', 1, 0, NULL), ('ONAYLI', 2, 0, 1)"));
    older.finish();
    QString error;
    ASSERT_TRUE(ensureScratchTable(&error)) << error.toStdString();
    const Place here = currentPlace();
    BulkLines table;
    ASSERT_TRUE(readScratchLines(here, table, &error)) << error.toStdString();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(placelessKeptLines(&error), 2) << error.toStdString();
    ASSERT_TRUE(adoptPlacelessLines(here, &error)) << error.toStdString();
    EXPECT_EQ(placelessKeptLines(&error), 0);
    ASSERT_TRUE(readScratchLines(here, table, &error)) << error.toStdString();
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0].MIKTAR, toFixed(4));
    EXPECT_EQ(table[0].HAREKET_TIPI, -1);
    EXPECT_EQ(table[1].HAREKET_TIPI, 1);

    const auto confirmed = [](const char *code, int direction, bool failed) {
        BulkLine l = line(code, 1);
        l.HAREKET_TIPI = direction;
        l.DRM = failed;
        return l;
    };
    // The same company of another database, another company of this one:
    // each keeps its own lines whatever the others write.
    const Place elsewhere[] = {{here.database + "-kopya", here.company}, {here.database, "002"}};
    for (const Place &p : elsewhere)
        ASSERT_TRUE(writeScratchLines(p, {confirmed("BASKA", 0, true)}, &error)) << error.toStdString();
    // Confirmed and stopped before the save, failed in the save, of each direction.
    table << confirmed("GIRIS", 0, false) << confirmed("CIKIS", 1, true);
    ASSERT_TRUE(writeScratchLines(here, table, &error)) << error.toStdString();
    ASSERT_TRUE(readScratchLines(here, table, &error));
    const auto codes = [](const BulkLines &lines) {
        QStringList out;
        for (const BulkLine &l : lines) {
            EXPECT_TRUE(l.DRM) << l.STOK_KODU.toStdString();
            out << l.STOK_KODU;
        }
        return out;
    };
    const KeptLines entry = keptLinesFor(table, 0), exit = keptLinesFor(table, 1);
    EXPECT_EQ(codes(entry.mine), QStringList({"ESKI", "GIRIS"}));
    EXPECT_EQ(codes(entry.others), QStringList({"ONAYLI", "CIKIS"}));
    EXPECT_EQ(codes(exit.mine), QStringList({"ESKI", "ONAYLI", "CIKIS"}));
    EXPECT_EQ(codes(exit.others), QStringList({"GIRIS"}));
    for (const Place &p : elsewhere) {
        BulkLines theirs;
        ASSERT_TRUE(readScratchLines(p, theirs, &error));
        EXPECT_EQ(codes(theirs), QStringList({"BASKA"})) << p.company.toStdString();
    }
    // A line is never written without a place.
    EXPECT_FALSE(writeScratchLines({here.database, ""}, table, &error));
    EXPECT_FALSE(writeScratchLines({"", here.company}, table, &error));
}

INSTANTIATE_TEST_SUITE_P(Db, BulkScratchTest, DB_BACKENDS);

} // namespace
